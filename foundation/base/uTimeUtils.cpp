/*
 * Converts between calendar dates and date values (days from 1899-12-30, with the time of day as a
 * fraction) by shifting Unix-epoch day counts by 25569, and formats them as text. Integer yyyymmdd
 * dates enter through IntToDate, which maps anything out of range or invalid to 1900-01-01, and
 * DateToText and DateToSepText show that value as "-".
 */
#include "base/uTimeUtils.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// Days from 1970-01-01 to a civil date (Howard Hinnant's algorithm), valid for any year.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Counts the year from March, so February's leap day ends the year and January and February
    // belong to the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March is month 0 here, so 1970-01-01 (month 10 of 1969) gives (153*10+2)/5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 days separate 0000-03-01 from 1970-01-01, so that date returns 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    // Undoes DaysFromCivil: it counts 400-year eras from 0000-03-01, then finds the year, the day
    // of the year and the March-based month.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yy + (m <= 2));
}

// 1899-12-30 is day 0 of date values; it lies 25569 days before 1970-01-01.
constexpr long long kUnixEpochDay = 25569;
// Date values of 0001-01-01 and 9999-12-31.
constexpr double kMinDateValue = -693593.0;
constexpr double kMaxDateValue = 2958465.0;

bool Is1900Jan1(TDateTime Date) {
    int y, m, d;
    DecodeDate(Date, y, m, d);
    return y == 1900 && m == 1 && d == 1;
}

}  // namespace

bool IsLeapYear(int Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

int DaysInMonth(int Year, int Month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12) return 0;
    return Month == 2 && IsLeapYear(Year) ? 29 : days[Month - 1];
}

bool IsValidDate(int Year, int Month, int Day) {
    // 2000-02-29 passes and 1900-02-29 does not; a bad month gives 0 days, so every day fails.
    return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month);
}

TDateTime EncodeDate(int Year, int Month, int Day) {
    return double(DaysFromCivil(Year, unsigned(Month), unsigned(Day)) + kUnixEpochDay);
}

void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day) {
    // Checked before the cast to an integer, which is undefined for values outside the integer's
    // range.
    if (!std::isfinite(Date) || Date < kMinDateValue || Date >= kMaxDateValue + 1) {
        Year = 1899; Month = 12; Day = 30;
        return;
    }
    long long days = static_cast<long long>(std::trunc(Date));
    CivilFromDays(days - kUnixEpochDay, Year, Month, Day);
}

int32_t DateToInt(TDateTime Date) {
    // 2007-03-31 gives 20070331; refused values give 0, not the 18991230 that DecodeDate's
    // fallback would give.
    if (!std::isfinite(Date) || Date < kMinDateValue || Date >= kMaxDateValue + 1) return 0;
    int y, m, d;
    DecodeDate(Date, y, m, d);
    return y * 10000 + m * 100 + d;
}

int DayOfWeek(TDateTime Date) {
    long long days = static_cast<long long>(std::trunc(Date));
    // Day 0 (1899-12-30) was a Saturday.
    long long w = ((days % 7) + 7 + 6) % 7;  // 0 = Sunday
    // Day 0 gives (0+13)%7 = 6, returned as 7; the added 7 keeps negative remainders in range, so
    // day -1 gives 5, a Friday.
    return int(w) + 1;
}

TDateTime Now() {
    std::time_t t = std::time(nullptr);
    std::tm lt{};
    localtime_r(&t, &lt);
    // Only whole seconds count, so noon adds 43200/86400 = 0.5.
    return EncodeDate(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday) +
           (lt.tm_hour * 3600 + lt.tm_min * 60 + lt.tm_sec) / 86400.0;
}

TDateTime Today() { return std::floor(Now()); }

TDateTime TTimeUtil::IntToDate(int32_t Value) {
    // Impossible dates such as 20070231 become 1900-01-01 too, while 20070331 splits into 2007, 3
    // and 31.
    if (Value < 19000101 || Value > 20991231) return EncodeDate(1900, 1, 1);
    int y = Value / 10000, m = Value / 100 % 100, d = Value % 100;
    if (!IsValidDate(y, m, d)) return EncodeDate(1900, 1, 1);
    return EncodeDate(y, m, d);
}

std::string TTimeUtil::DateToText(TDateTime Date) {
    if (Is1900Jan1(Date)) return "-";
    int y, m, d;
    DecodeDate(Date, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d年%02d月%02d日", y, m, d);
    return buf;
}

std::string TTimeUtil::DateToSepText(char Sep, TDateTime Date) {
    if (Is1900Jan1(Date)) return "-";
    int y, m, d;
    DecodeDate(Date, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%4d%c%02d%c%02d", y, Sep, m, Sep, d);
    return buf;
}

std::string TTimeUtil::DateToYearMonthText(TDateTime Date) {
    int y, m, d;
    DecodeDate(Date, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d.%02d", y, m);
    return buf;
}

std::string TTimeUtil::IntToYearMonthText(int32_t Value) { return DateToYearMonthText(IntToDate(Value)); }

std::string FormatShortDate(TDateTime Date) {
    int y, m, d;
    DecodeDate(Date, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d-%d-%d", y, m, d);
    return buf;
}

std::string FormatShortDateTime(TDateTime DateTime) {
    double frac = DateTime - std::floor(DateTime);
    if (!std::isfinite(frac)) frac = 0;
    // 0.99999 of a day rounds to 86400 seconds and is held at 86399, so the text never reads
    // 24:00:00.
    long long secs = static_cast<long long>(std::llround(frac * 86400.0));
    if (secs >= 86400) secs = 86399;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %lld:%02lld:%02lld", FormatShortDate(std::floor(DateTime)).c_str(), secs / 3600,
                  secs / 60 % 60, secs % 60);
    return buf;
}
