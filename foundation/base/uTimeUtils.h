#pragma once
// Conversions between yyyymmdd integer dates, date values (days since 1899-12-30 as a double)
// and the texts the pages show. Dates outside 19000101..20991231, or not a calendar date, map
// to 1900-01-01, which every text routine shows as "-".
#include <cstdint>
#include <string>

using TDateTime = double;

class TTimeUtil {
public:
    TTimeUtil() = delete;
    static TDateTime IntToDate(int32_t Value);
    // "2007年03月31日"; 1900-01-01 gives "-".
    static std::string DateToText(TDateTime Date);
    // "2007-03-31" with Sep '-'; 1900-01-01 gives "-".
    static std::string DateToSepText(char Sep, TDateTime Date);
    // "2007.03"
    static std::string DateToYearMonthText(TDateTime Date);
    static std::string IntToYearMonthText(int32_t Value);
};

// Free forms kept by the account book and the net-value dialog.
inline TDateTime IntToDate(int32_t Value) { return TTimeUtil::IntToDate(Value); }
inline std::string DateToCnText(TDateTime Date) { return TTimeUtil::DateToText(Date); }
inline std::string DateToSepText(char Sep, TDateTime Date) { return TTimeUtil::DateToSepText(Sep, Date); }

// Calendar helpers over date values (proleptic Gregorian, day 0 = 1899-12-30).
bool IsValidDate(int Year, int Month, int Day);
bool IsLeapYear(int Year);
int DaysInMonth(int Year, int Month);
// Encodes a valid calendar date; callers check IsValidDate first.
TDateTime EncodeDate(int Year, int Month, int Day);
// Decodes the whole-day part (fractions dropped toward minus infinity). Values outside
// 0001-01-01..9999-12-31 or not finite decode as 1899-12-30.
void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day);
// yyyymmdd of a date value (0 for values that DecodeDate refuses).
int32_t DateToInt(TDateTime Date);
// Day of week 1 = Sunday .. 7 = Saturday, as the original's DayOfWeek.
int DayOfWeek(TDateTime Date);
// Date value of today (local time) and the current time as a date value with fraction.
TDateTime Today();
TDateTime Now();
// Fixed texts standing in for the Windows short formats: "yyyy-M-d" and "yyyy-M-d H:mm:ss".
std::string FormatShortDate(TDateTime Date);
std::string FormatShortDateTime(TDateTime DateTime);
