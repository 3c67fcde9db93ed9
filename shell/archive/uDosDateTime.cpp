/*
 * Converts between time_t moments and DOS date-time values in local time, and formats them. Split
 * unpacks the bit fields that both the calendar check in DosDateTimeToUnix and FormatDosDateTime
 * read.
 */
#include "uDosDateTime.h"

#include <cstdio>

namespace {
struct DosFields {
    int Year, Month, Day, Hour, Minute, Second;
};

// Example: (44<<25)|(3<<21)|(15<<16)|(10<<11)|(30<<5)|7 splits into 2024-03-15 10:30:14, since the
// stored seconds field counts two-second steps.
DosFields Split(uint32_t v) {
    return {int(1980 + (v >> 25)), int((v >> 21) & 15), int((v >> 16) & 31),
            int((v >> 11) & 31), int((v >> 5) & 63), int((v & 31) * 2)};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int MonthDays(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
}

uint32_t UnixToDosDateTime(time_t Moment) {
    std::tm t{};
    // A moment that localtime_r cannot convert gets the same floor value as moments before 1980.
    if (!localtime_r(&Moment, &t)) return (0u << 25) | (1u << 21) | (1u << 16);
    int year = t.tm_year + 1900;
    if (year < 1980) return (1u << 21) | (1u << 16);
    if (year > 2107) return (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
    int sec = t.tm_sec > 59 ? 59 : t.tm_sec;  // a leap second folds into the last even second
    return (uint32_t(year - 1980) << 25) | (uint32_t(t.tm_mon + 1) << 21) | (uint32_t(t.tm_mday) << 16) |
           (uint32_t(t.tm_hour) << 11) | (uint32_t(t.tm_min) << 5) | uint32_t(sec / 2);
}

bool DosDateTimeToUnix(uint32_t DosDateTime, time_t& Moment) {
    DosFields f = Split(DosDateTime);
    // This checks first because mktime would quietly normalise out-of-range fields, turning 31
    // February into early March. A seconds field of 30 or 31 gives 60 or 62, which is refused
    // below.
    if (f.Month < 1 || f.Month > 12 || f.Day < 1 || f.Day > MonthDays(f.Year, f.Month)) return false;
    if (f.Hour > 23 || f.Minute > 59 || f.Second > 59) return false;
    std::tm t{};
    t.tm_year = f.Year - 1900;
    t.tm_mon = f.Month - 1;
    t.tm_mday = f.Day;
    t.tm_hour = f.Hour;
    t.tm_min = f.Minute;
    t.tm_sec = f.Second;
    t.tm_isdst = -1;
    time_t m = mktime(&t);
    if (m == time_t(-1)) return false;
    Moment = m;
    return true;
}

std::string FormatDosDateTime(uint32_t DosDateTime) {
    DosFields f = Split(DosDateTime);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.Year, f.Month, f.Day, f.Hour, f.Minute,
                  f.Second);
    return buf;
}
