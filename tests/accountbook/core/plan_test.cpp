// Purchases generated from regular-investment plans: the plan days of a plan window, the history
// lookup over weekends, holidays, short months, year ends and values not published yet, the priced
// record, idempotence on the trade file, the years fetched, and a crash while the file is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <map>
#include <set>

#include "AccountFixture.h"
#include "uAccountFiles.h"
#include "uHoldings.h"
#include "uPlanPurchases.h"
#include "base/uTimeUtils.h"

// The fault injection of files_test.cpp: the process ends inside rename().
extern volatile bool g_crashInRename;

namespace {

TDinTouRecord Plan(int32_t start, int32_t end, int32_t day, double amount = 1000, const char* code = "000001") {
    TDinTouRecord p;
    p.Code = code;
    p.Name = "Fund";
    p.TradeType = ttPlanPurchase;
    p.FeeMode = 1;
    p.DeductMode = 1;
    p.StartMonth = start;
    p.EndMonth = end;
    p.DayOfMonth = day;
    p.Amount = amount;
    p.FeeRate = 1.5;
    p.RedeemFeeRate = 0.5;
    p.DividendMode = 2;
    return p;
}

TEST(PlanDays, DueDatesOfAPlan) {
    struct Case {
        int32_t start, end, day, today;
        std::vector<int32_t> dates;
    } cases[] = {
        {200701, 200703, 15, 20070320, {20070115, 20070215, 20070315}},
        {200701, 200703, 15, 20070310, {20070115, 20070215}},
        {200701, 200703, 15, 20991231, {20070115, 20070215, 20070315}},
        {200612, 200702, 10, 20070301, {20061210, 20070110, 20070210}},   // across a year end
        {200705, 200712, 15, 20070320, {}},                               // first day in the future
        {200703, 200703, 20, 20070319, {}},
        // Day 31: February and April take the day after the month's last day.
        {200701, 200704, 31, 20070601, {20070131, 20070301, 20070331, 20070501}},
        {200702, 200702, 29, 20070601, {20070301}},
        {200802, 200802, 29, 20080601, {20080229}},                       // leap year
        {200802, 200802, 30, 20080601, {20080301}},
        {200711, 200712, 31, 20080601, {20071201, 20071231}},
        {200703, 200703, 31, 20070330, {}},                               // today before the plan day
        // Plans no calendar can hold have no plan days.
        {200713, 200801, 1, 20090101, {}},
        {200703, 200701, 1, 20090101, {}},
        {200701, 200703, 0, 20090101, {}},
        {200701, 200703, 32, 20090101, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanDueDates(Plan(c.start, c.end, c.day), c.today), c.dates)
            << c.start << "-" << c.end << " day " << c.day << " on " << c.today;
}

// The saved history of fund 000001: every weekday of a year except the holidays, up to the last
// published day, newest first; a day's unit value is 1 + month / 10 + day / 1000.
class PlanHistory : public AccountFolderTest {
protected:
    std::set<int32_t> holidays_{20070101, 20070219, 20070220, 20070221, 20070222, 20070223, 20071231, 20080101};

    static float ValueOf(int32_t date) { return float(1 + (date / 100 % 100) / 10.0 + (date % 100) / 1000.0); }
    static double Four(float v) { return std::round(double(v) * 10000) / 10000; }

    void SaveYear(int year, int32_t publishedThrough, const char* code = "000001") {
        std::vector<int32_t> days;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= DaysInMonth(year, m); ++d) {
                const int32_t date = year * 10000 + m * 100 + d;
                const int dow = DayOfWeek(EncodeDate(year, m, d));
                if (dow != 1 && dow != 7 && !holidays_.count(date) && date <= publishedThrough) days.push_back(date);
            }
        ByteBuilder b;
        b.header(1, 7, 32, 43).at(11).u32(1).u8(0).u16(uint16_t(year)).text(20, "x").u16(uint16_t(days.size()));
        for (auto it = days.rbegin(); it != days.rend(); ++it) b.i32(*it).f32(ValueOf(*it)).f32(2).f32(0).f32(0);
        const std::string file = NavHistoryFileName(code, year);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        WriteForeign(file, b.take());
    }
    std::vector<int32_t> Dates(const std::vector<TAllRecord>& records) {
        std::vector<int32_t> d;
        for (const TAllRecord& r : records) d.push_back(r.TradeDate);
        return d;
    }
};

TEST_F(PlanHistory, PurchasesAtTheNextTradingDay) {
    SaveYear(2007, 20071228);
    SaveYear(2008, 20080131);
    struct Case {
        int32_t start, end, day, today;
        std::vector<int32_t> recorded;
    } cases[] = {
        // Weekends and the spring holiday move to the next trading day.
        {200701, 200712, 20, 20070320, {20070122, 20070226, 20070320}},
        // Day 31: February is valued on the first trading day of March; March 31 is a Saturday.
        {200701, 200704, 31, 20070601, {20070131, 20070301, 20070402, 20070501}},
        // December 31 is a holiday and the year's last entry lies before it: the first trading day of
        // the next year values it.
        {200712, 200801, 31, 20080215, {20080102, 20080131}},
        // Plan days in the future record nothing.
        {200711, 200712, 15, 20071114, {}},
    };
    for (const Case& c : cases) {
        TArrAllRecord trades;
        const auto added = AddDuePlanPurchases(trades, {Plan(c.start, c.end, c.day)}, c.today, false);
        EXPECT_EQ(Dates(added), c.recorded) << c.start << " day " << c.day;
        for (const TAllRecord& r : added) EXPECT_EQ(r.Nav, Four(ValueOf(r.TradeDate))) << r.TradeDate;
    }
}

TEST_F(PlanHistory, UnpublishedDaysWaitAndNothingIsRecordedTwice) {
    // Values published up to Friday, March 16; today is Tuesday, March 20.
    SaveYear(2007, 20070316);
    TArrAllRecord trades;
    const TArrDinTouRecord plans{Plan(200701, 200712, 20)};
    EXPECT_EQ(Dates(AddDuePlanPurchases(trades, plans, 20070320, false)), (std::vector<int32_t>{20070122, 20070226}));
    EXPECT_TRUE(PlanPurchasesMissing(trades, plans[0], 20070320));
    EXPECT_TRUE(AddDuePlanPurchases(trades, plans, 20070320, false).empty());
    // Monday's and Tuesday's values arrive.
    SaveYear(2007, 20070320);
    EXPECT_EQ(Dates(AddDuePlanPurchases(trades, plans, 20070320, false)), (std::vector<int32_t>{20070320}));
    EXPECT_FALSE(PlanPurchasesMissing(trades, plans[0], 20070320));
    EXPECT_TRUE(AddDuePlanPurchases(trades, plans, 20070325, false).empty());
    ASSERT_EQ(trades.size(), 3u);
    for (size_t i = 0; i < trades.size(); ++i) EXPECT_EQ(trades[i].Seq, int32_t(i));
}

TEST_F(PlanHistory, ThePricedRecord) {
    SaveYear(2007, 20071228);
    TArrAllRecord trades;
    TDinTouRecord p = Plan(200703, 200703, 15);
    const auto added = AddDuePlanPurchases(trades, {p}, 20070320, false);
    ASSERT_EQ(added.size(), 1u);
    const TAllRecord& r = added[0];
    EXPECT_EQ(r.Code, "000001");
    EXPECT_EQ(r.Name, "Fund");
    EXPECT_EQ(r.TradeType, ttPlanPurchase);
    EXPECT_EQ(r.FeeMode, 1);
    EXPECT_EQ(r.DeductMode, 1);
    EXPECT_EQ(r.TradeDate, 20070315);
    EXPECT_EQ(r.Nav, 1.315);
    EXPECT_EQ(r.PlanAmount, 1000);
    EXPECT_EQ(r.FeeRate, 1.5);
    EXPECT_EQ(r.RedeemFeeRate, 0.5);
    EXPECT_EQ(r.DividendMode, 2);
    EXPECT_EQ(r.Mark, 1);
    // fee = 1000 x 0.015 / 1.015 = 14.7783; (1000 - 14.7783) / 1.315 = 749.22
    EXPECT_DOUBLE_EQ(r.Shares, 749.22);
}

TEST_F(PlanHistory, ZeroSharesSkipOrEndTheRun) {
    SaveYear(2007, 20071228);
    // Back-end charging, 0.007 yuan a month: January to March (values 1.115 to 1.315) buy 0.01
    // shares each, April (April 16, 1.416) to June buy 0.00.
    auto tiny = [](int32_t start, int32_t end) {
        TDinTouRecord p = Plan(start, end, 15, 0.007);
        p.FeeMode = 2;
        return p;
    };
    TArrAllRecord skipped, ended;
    EXPECT_EQ(AddDuePlanPurchases(skipped, {tiny(200704, 200704), tiny(200701, 200706)}, 20070801, false).size(), 3u);
    // Ending the run at the first purchase without shares leaves the later plans too.
    EXPECT_TRUE(AddDuePlanPurchases(ended, {tiny(200704, 200704), tiny(200701, 200706)}, 20070801, true).empty());
}

// Without a dividend table to count it again, the fund's later dividend record stays, waits for a
// table, and the run says it touched it.
TEST_F(PlanHistory, InsertionTouchesLaterDividendRecordsOfTheFund) {
    SaveYear(2007, 20071228);
    TAllRecord dividend;
    dividend.Code = "000001";
    dividend.TradeType = ttDividendReinvest;
    dividend.TradeDate = 20070301;
    dividend.Shares = 5;
    dividend.Mark = 1;
    TAllRecord other = dividend;
    other.Code = "000002";
    TArrAllRecord trades{dividend, other};
    std::vector<TAffectedRecord> affected;
    AddDuePlanPurchases(trades, {Plan(200702, 200702, 15)}, 20070320, false, nullptr, &affected);
    ASSERT_EQ(trades.size(), 3u);
    EXPECT_EQ(trades[2].TradeDate, 20070215);
    ASSERT_EQ(affected.size(), 1u);
    EXPECT_EQ(affected[0].Record.Code, "000001");
    EXPECT_EQ(affected[0].Fate, TRecordFate::NoTable);
    // It waits for a table to be counted from; the other fund's record was not touched.
    EXPECT_TRUE(AwaitsRecount(trades[0]));
    EXPECT_FALSE(AwaitsRecount(trades[1]));
}

TEST(PlanDays, ThePlanMonthOfAPurchase) {
    struct Case {
        int32_t day, date, month;
    } cases[] = {
        {15, 20070614, 200705}, {15, 20070615, 200706}, {15, 20070618, 200706},
        {15, 20070114, 0},                                  // before the first plan day
        {15, 20080301, 200712},                             // after the last one
        // Day 31: February's plan day is March 1, March's is March 31.
        {31, 20070301, 200702}, {31, 20070330, 200702}, {31, 20070402, 200703}, {31, 20070501, 200704},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanMonthOf(Plan(200701, 200712, c.day), c.date), c.month) << "day " << c.day << " on " << c.date;
}

// A plan whose day moves keeps the months it has bought: only months it has not bought yet get a
// purchase, on the new day. Before the change it bought January to June on the 15th (six
// purchases); moved to the 20th it bought five more months, all of them bought already.
TEST_F(PlanHistory, AMovedDayBuysNoMonthAgain) {
    SaveYear(2007, 20071228);
    struct Case {
        int32_t oldDay, newDay, today;           // the plan's change happens on today
        size_t bought;                           // purchases under the old day by then
        std::vector<int32_t> atOnce;             // recorded on today under the new day
        int32_t later;
        std::vector<int32_t> byThen;             // recorded on a later day
    } cases[] = {
        {15, 20, 20070618, 6, {}, 20070620, {}},
        {15, 20, 20070618, 6, {}, 20070720, {20070720}},
        // Moved earlier before June's purchase: June is bought on its new day, once.
        {15, 10, 20070612, 5, {20070611}, 20070620, {}},
        // Day 31: April's purchase is dated May 1; May is still to buy on the 10th.
        {31, 10, 20070520, 4, {20070510}, 20070615, {20070611}},
    };
    for (const Case& c : cases) {
        TArrAllRecord trades;
        const TDinTouRecord before = Plan(200701, 200712, c.oldDay);
        ASSERT_EQ(AddDuePlanPurchases(trades, {before}, c.today, false).size(), c.bought) << c.oldDay;
        TDinTouRecord moved = before;
        moved.DayOfMonth = c.newDay;
        const TDinTouRecord stored = WithSettledMonths(moved, &before, trades);
        EXPECT_EQ(Dates(AddDuePlanPurchases(trades, {stored}, c.today, false)), c.atOnce) << c.oldDay << "->" << c.newDay;
        EXPECT_EQ(Dates(AddDuePlanPurchases(trades, {stored}, c.later, false)), c.byThen) << c.oldDay << "->" << c.newDay;
    }
}

// A plan purchase the user deleted settles its month: the next runs do not record it again, and
// the months after it are bought as before.
TEST_F(PlanHistory, ADeletedPurchaseIsNotRecordedAgain) {
    SaveYear(2007, 20071228);
    TArrDinTouRecord plans{Plan(200701, 200712, 15)};
    TArrAllRecord trades;
    ASSERT_EQ(AddDuePlanPurchases(trades, plans, 20070618, false).size(), 6u);
    for (int32_t month : {3, 6}) {
        const auto it = std::find_if(trades.begin(), trades.end(),
                                     [month](const TAllRecord& t) { return t.TradeDate / 100 % 100 == month; });
        ASSERT_NE(it, trades.end());
        EXPECT_TRUE(SettleDeletedPurchase(plans, *it));
        trades.erase(it);
    }
    EXPECT_EQ(plans[0].DoneMonth, 200706);
    EXPECT_TRUE(AddDuePlanPurchases(trades, plans, 20070618, false).empty());
    EXPECT_FALSE(PlanPurchasesMissing(trades, plans[0], 20070618));
    EXPECT_EQ(Dates(AddDuePlanPurchases(trades, plans, 20070716, false)), (std::vector<int32_t>{20070716}));
    // Another fund's purchase, or a trade that is no plan purchase, settles nothing.
    TAllRecord other = trades.back();
    other.Code = "000002";
    EXPECT_FALSE(SettleDeletedPurchase(plans, other));
    other = trades.back();
    other.TradeType = ttPurchaseFront;
    EXPECT_FALSE(SettleDeletedPurchase(plans, other));
}

// A new plan for a fund with plan purchases (its earlier plan deleted) starts after the month of
// the fund's last plan purchase, whatever its day.
TEST_F(PlanHistory, ANewPlanStartsAfterTheFundsLastPlanPurchase) {
    SaveYear(2007, 20071228);
    TArrAllRecord trades;
    ASSERT_EQ(AddDuePlanPurchases(trades, {Plan(200701, 200712, 15)}, 20070618, false).size(), 6u);
    for (int32_t day : {10, 20}) {
        TArrAllRecord t = trades;
        const TDinTouRecord fresh = WithSettledMonths(Plan(200701, 200712, day), nullptr, t);
        EXPECT_EQ(fresh.DoneMonth, 200706) << day;
        EXPECT_TRUE(AddDuePlanPurchases(t, {fresh}, 20070625, false).empty()) << day;
    }
    // A fund without plan purchases: nothing is settled.
    EXPECT_EQ(WithSettledMonths(Plan(200701, 200712, 20, 1000, "000002"), nullptr, trades).DoneMonth, 0);
}

TEST_F(PlanHistory, YearsToFetch) {
    SaveYear(2006, 20061229);
    const TDinTouRecord p = Plan(200605, 200802, 15);
    // 2006 is saved and over; 2007 is missing; 2008 is the current year, fetched every time.
    EXPECT_EQ(PlanYearsToRequest(p, 20080220), (std::vector<int>{2007, 2008}));
    // The year after the plan's last year, while it is not in the future.
    EXPECT_EQ(PlanYearsToRequest(Plan(200701, 200712, 15), 20090101), (std::vector<int>{2007, 2008}));
    EXPECT_EQ(PlanYearsToRequest(Plan(200701, 200712, 15), 20070320), (std::vector<int>{2007}));
    EXPECT_TRUE(PlanYearsToRequest(Plan(200705, 200712, 15), 20070320).empty());
    EXPECT_TRUE(PlanYearsToRequest(Plan(200701, 200712, 15, 1000, "../x"), 20070320).empty());
}

TEST_F(PlanHistory, TheTradeFileRunIsIdempotent) {
    SaveYear(2007, 20071228);
    const std::string prefix = Prefix("alice");
    const TArrDinTouRecord plans{Plan(200701, 200712, 15)};
    AccountHeader h;
    TArrAllRecord trades;
    // No trade file yet: the purchases start one.
    TPlanRunResult run = AddDuePlanPurchasesToFile(prefix, plans, 20070620, false, h, trades);
    EXPECT_TRUE(run.Written);
    EXPECT_EQ(run.Added.size(), 6u);
    EXPECT_EQ(trades.size(), 6u);
    const auto bytes = FileBytes(TradeFileName(prefix));
    run = AddDuePlanPurchasesToFile(prefix, plans, 20070620, false, h, trades);
    EXPECT_TRUE(run.Added.empty());
    EXPECT_EQ(FileBytes(TradeFileName(prefix)), bytes);
    ASSERT_TRUE(LoadTrades(prefix, h, trades));
    EXPECT_EQ(h.RecordCount, 6);
}

TEST_F(PlanHistory, ADamagedTradeFileIsLeftAlone) {
    SaveYear(2007, 20071228);
    const std::string prefix = Prefix("alice");
    const std::vector<uint8_t> junk{9, 0, 0, 0, 1, 2, 3};
    ASSERT_TRUE(WriteFileAtomic(TradeFileName(prefix), junk));
    AccountHeader h;
    TArrAllRecord trades;
    EXPECT_ANY_THROW(AddDuePlanPurchasesToFile(prefix, {Plan(200701, 200712, 15)}, 20070620, false, h, trades));
    EXPECT_EQ(FileBytes(TradeFileName(prefix)), junk);
}

TEST_F(PlanHistory, CrashWhileRecordingKeepsTheOldTradeFile) {
    GTEST_FLAG_SET(death_test_style, "fast");
    SaveYear(2007, 20071228);
    const std::string prefix = Prefix("alice");
    const TArrDinTouRecord plans{Plan(200701, 200712, 15)};
    AccountHeader h;
    TArrAllRecord trades;
    ASSERT_TRUE(AddDuePlanPurchasesToFile(prefix, plans, 20070320, false, h, trades).Written);
    const auto before = FileBytes(TradeFileName(prefix));
    EXPECT_EXIT(
        {
            g_crashInRename = true;
            AccountHeader ch;
            TArrAllRecord ct;
            (void)AddDuePlanPurchasesToFile(prefix, plans, 20071231, false, ch, ct);
            _exit(0);
        },
        ::testing::ExitedWithCode(77), "");
    EXPECT_EQ(FileBytes(TradeFileName(prefix)), before);
    ASSERT_TRUE(LoadTrades(prefix, h, trades));
    EXPECT_EQ(trades.size(), 3u);
    // The next run records what the crashed one could not.
    EXPECT_EQ(AddDuePlanPurchasesToFile(prefix, plans, 20071231, false, h, trades).Added.size(), 9u);
}

}  // namespace
