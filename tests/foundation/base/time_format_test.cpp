// Dates, fund codes and numbers formatted with fixed separators, whatever the locale.
#include <gtest/gtest.h>

#include <cmath>

#include "base/uCommonFuncs.h"
#include "base/uFormat.h"
#include "base/uTimeUtils.h"

namespace {

TEST(TimeUtil, IntToDateAndTexts) {
    // Each case is a yyyymmdd integer and its two expected texts; "-" stands for anything before
    // 1900-01-02, after 2099-12-31, or not a real calendar day.
    struct { int32_t value; const char* text; const char* dashed; } cases[] = {
        {20070331, "2007年03月31日", "2007-03-31"},
        {19000101, "-", "-"},
        {19000102, "1900年01月02日", "1900-01-02"},
        {20991231, "2099年12月31日", "2099-12-31"},
        {20991232, "-", "-"},
        {21000101, "-", "-"},
        {18991231, "-", "-"},
        {0, "-", "-"},
        {-20070331, "-", "-"},
        {20070231, "-", "-"},    // no such day
        {20080229, "2008年02月29日", "2008-02-29"},
        {20070229, "-", "-"},
        {20000229, "2000年02月29日", "2000-02-29"},
        {20071301, "-", "-"},
        {20070100, "-", "-"},
    };
    // Both formats must agree on which values are valid, so each case checks both of them.
    for (auto c : cases) {
        TDateTime d = TTimeUtil::IntToDate(c.value);
        EXPECT_EQ(TTimeUtil::DateToText(d), c.text) << c.value;
        EXPECT_EQ(TTimeUtil::DateToSepText('-', d), c.dashed) << c.value;
    }
    // The separator can be any character, and IntToYearMonthText keeps only the year and month of
    // the integer.
    EXPECT_EQ(TTimeUtil::DateToSepText('.', TTimeUtil::IntToDate(20070331)), "2007.03.31");
    EXPECT_EQ(TTimeUtil::IntToYearMonthText(20070331), "2007.03");
    EXPECT_DOUBLE_EQ(TTimeUtil::IntToDate(19000101), 2.0);   // 1900-01-01 is day 2 of date values
    // With 1900-01-01 as 2, day 0 is 1899-12-30, which puts 2007-03-31 at 39172.
    EXPECT_DOUBLE_EQ(TTimeUtil::IntToDate(20070331), 39172.0);
}

TEST(TimeUtil, CalendarHelpers) {
    EXPECT_EQ(DateToInt(EncodeDate(2026, 12, 13)), 20261213);
    // DayOfWeek counts Sunday as 1.
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 13)), 1);  // a Sunday
    // DateToInt gives 0 for NaN and for a value far beyond any calendar date.
    EXPECT_EQ(DateToInt(std::nan("")), 0);
    EXPECT_EQ(DateToInt(1e300), 0);
    // The short formats drop leading zeros from month and day, and the .5 fraction of a day shows
    // as 12:00:00.
    EXPECT_EQ(FormatShortDate(EncodeDate(2007, 3, 1)), "2007-3-1");
    EXPECT_EQ(FormatShortDateTime(EncodeDate(2007, 3, 1) + 0.5), "2007-3-1 12:00:00");
    int y, m, d;
    // A huge negative date value still decodes, with the year coming out as 1899.
    DecodeDate(-1e308, y, m, d);
    EXPECT_EQ(y, 1899);
}

TEST(FundCode, FormatAndValidate) {
    // Codes 0 to 999999 are padded to six digits, while negative or seven-digit codes give an
    // empty text.
    struct { int64_t code; const char* text; } cases[] = {
        {0, "000000"}, {1, "000001"}, {500001, "500001"}, {999999, "999999"},
        {1000000, ""}, {1234567, ""}, {-1, ""},
    };
    for (auto c : cases) EXPECT_EQ(FormatFundCode(c.code), c.text) << c.code;
    EXPECT_TRUE(IsSixDigitCode("000001"));
    // Only exactly six ASCII digits pass; short, long, lettered, path-like, spaced and full-width
    // inputs all fail.
    for (const char* bad : {"", "00001", "0000001", "00000a", "../../", "12 456", "１２３４５６"})
        EXPECT_FALSE(IsSixDigitCode(bad)) << bad;
}

TEST(Format, NumbersWithFixedSeparators) {
    // FormatN uses comma groups and a dot, whatever the locale, so 999.999 at two decimals carries
    // into a new group as 1,000.00.
    EXPECT_EQ(FormatN(1234567.891, 2), "1,234,567.89");
    EXPECT_EQ(FormatN(-1234.5, 2), "-1,234.50");
    EXPECT_EQ(FormatN(999.999, 2), "1,000.00");
    EXPECT_EQ(FormatN(0, 4), "0.0000");
    EXPECT_EQ(FormatN(123, 0), "123");
    EXPECT_EQ(FormatN(1000, 0), "1,000");
    EXPECT_EQ(FormatF(1.005, 2), "1.00");  // binary value just below 1.005
    EXPECT_EQ(FormatF(0.0, 0), "0");
    // A value that rounds to zero from below is zero, like its neighbours.
    EXPECT_EQ(FormatN(-0.001, 2), "0.00");
    EXPECT_EQ(FormatF(-0.4, 0), "0");
    // -0.005001 lies past the half-way point, so it keeps its sign as -0.01.
    EXPECT_EQ(FormatN(-0.005001, 2), "-0.01");
    // 100 - 99.999999999 is about 1e-9 plus binary noise, which rounds to zero at two decimals.
    EXPECT_TRUE(RoundsToZero(100 - 99.999999999, 2));
    EXPECT_FALSE(RoundsToZero(0.005001, 2));
    // Exact halves go to the even neighbour, for negatives too, and NaN gives 0.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
}

// The pieces the figure patterns of the charts share with FormatN: grouping, rounding at a
// number of decimals, and the 1-2-5 axis step.
TEST(Format, GroupingRoundingAndAxisSteps) {
    // A comma goes in every three digits counted from the right.
    for (const auto& [digits, grouped] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"7", "7"}, {"123", "123"}, {"1234", "1,234"}, {"123456", "123,456"}, {"1234567", "1,234,567"}})
        EXPECT_EQ(GroupThousands(digits), grouped) << digits;
    struct TRound {
        double Value;
        int Decimals;
        double Rounded;
    };
    // 0.125 is an exact binary half, so it goes to the even 0.12, while 0.375 goes to 0.38.
    for (const TRound& c : {TRound{0.125, 2, 0.12}, TRound{0.375, 2, 0.38}, TRound{-0.125, 2, -0.12}, TRound{2.5, 0, 2},
                            TRound{1234.5678, 3, 1234.568}})
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.Value, c.Decimals), c.Rounded) << c.Value << " at " << c.Decimals;
    // The first of Base x 1, 2, 5, 10, 20, 50, ... that is enough; the last one tried when none is.
    struct TStep {
        double Base, Least, Step;
    };
    // For base 3 the steps tried are 3, 6, 15, 30, 60 and 150, so 150 is the first that reaches
    // 100.
    for (const TStep& c : {TStep{1, 0.5, 1}, TStep{1, 1, 1}, TStep{1, 1.5, 2}, TStep{1, 3, 5}, TStep{1, 7, 10}, TStep{1, 11, 20},
                           TStep{0.01, 0.3, 0.5}, TStep{3, 100, 150}})
        EXPECT_DOUBLE_EQ(NiceStep(c.Base, [&](double s) { return s >= c.Least; }), c.Step) << c.Base << " " << c.Least;
    // When no step is ever enough, the search for base 1 stops at 1e10.
    EXPECT_DOUBLE_EQ(NiceStep(1, [](double) { return false; }), 1e10);
}

}  // namespace
