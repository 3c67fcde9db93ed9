#pragma once
// DOS date-time values as the backup archive stores file dates: the date in the high 16 bits
// (years since 1980 << 9 | month << 5 | day), the time in the low 16 bits (hour << 11 |
// minute << 5 | seconds / 2), local time. As 32-bit unsigned values a larger one is newer.
#include <cstdint>
#include <ctime>
#include <string>

// DOS date-time of a moment (local time). Moments before 1980 give 1980-01-01 00:00:00, after
// 2107 the last representable second, since the format holds nothing outside that range.
uint32_t UnixToDosDateTime(time_t Moment);
// The moment of a DOS date-time (local time); false when the value is not a calendar date and
// time (month 0, 31 February, hour 24 ...), which a damaged archive may well hold.
bool DosDateTimeToUnix(uint32_t DosDateTime, time_t& Moment);
// "yyyy-mm-dd hh:mm:ss" of the stored fields as they are, valid or not.
std::string FormatDosDateTime(uint32_t DosDateTime);
