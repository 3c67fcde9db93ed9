// The holdings do not depend on the order in which the user entered, edited or listed things: a
// trade that enters, moves or leaves a fund's history before a recorded dividend or split makes
// that record stale on every fund it touches, and the next detection counts the event again as if
// the trades had been entered in date order; a dividend table counts its events in date order.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "TradeRecords.h"
#include "uBonusRecords.h"
#include "uDefTypes.h"
#include "uHoldings.h"
#include "uTradeEdit.h"

namespace {

constexpr const char* kA = "000001";
constexpr const char* kB = "000002";

TAllRecord Trade(const char* Code, int32_t Type, int32_t Date, double Shares, double Nav = 1.0) {
    return MakeTrade(Type, Code, Code, Date, Nav, Shares);
}

// A table of one fund's events: (date, kind 1 dividend / 2 split, value, net value), in the order given.
TFundBonus Table(const char* Code, const std::vector<std::tuple<int32_t, int32_t, double, double>>& Events) {
    TFundBonus bonus;
    TFundBonusInfoRec fund;
    fund.Code = Code;
    fund.Name = Code;
    for (const auto& [date, kind, value, nav] : Events) fund.Events.push_back({date, kind, value, nav});
    fund.EventCount = uint32_t(fund.Events.size());
    bonus.Funds.push_back(fund);
    return bonus;
}

double SharesOf(const TArrAllRecord& Trades, const std::string& Code) {
    for (const TCCMXRecord& h : FoldHoldings(Trades))
        if (h.Code == Code) return h.Shares;
    return -1;
}

size_t EventRecords(const TArrAllRecord& Trades, const std::string& Code) {
    size_t n = 0;
    for (const TAllRecord& t : Trades)
        n += t.Code == Code && (t.TradeType == ttDividendReinvest || t.TradeType == ttCashDividend || t.TradeType == ttSplit);
    return n;
}

// Runs the detection as the user's next press of "分红拆分" would.
void Detect(TArrAllRecord& Trades, const TFundBonus& Bonus) {
    std::vector<TFundSsgk_Fund> status;
    DetectBonus(Trades, Bonus, status);
}

// A switch into B dated before B's recorded split (or reinvested dividend) drops B's record as a
// purchase would; the next detection gives what entering the trades in date order gives.
TEST(StaleRecords, SwitchIntoAFundBeforeItsRecordedEvent) {
    struct Case {
        const char* name;
        std::tuple<int32_t, int32_t, double, double> event;
        double expected;   // B after the detection: 1500 x 2 for the split, 1500 + 150 for the dividend
    };
    const Case cases[] = {
        {"split x2", {20070301, 2, 2.0, 1.0}, 3000},
        {"dividend 0.1 at 1.0", {20070301, 1, 0.1, 1.0}, 1650},
    };
    for (const Case& c : cases) {
        const TFundBonus table = Table(kB, {c.event});
        TArrAllRecord trades = {Trade(kA, ttPurchaseFront, 20070105, 1000), Trade(kB, ttPurchaseFront, 20070105, 1000)};
        Detect(trades, table);
        ASSERT_EQ(EventRecords(trades, kB), 1u) << c.name;

        // 500 of A into B on 02-01 (both at 1.0, no fee): B's event was counted without them.
        InsertTrades(trades, {Trade(kA, ttSwitchOut, 20070201, 500), Trade(kB, ttSwitchIn, 20070201, 500)});
        EXPECT_EQ(EventRecords(trades, kB), 0u) << c.name;
        Detect(trades, table);
        EXPECT_DOUBLE_EQ(SharesOf(trades, kB), c.expected) << c.name;
        EXPECT_DOUBLE_EQ(SharesOf(trades, kA), 500) << c.name;

        // The same trades entered in date order give the same holdings.
        TArrAllRecord inOrder = {Trade(kA, ttPurchaseFront, 20070105, 1000), Trade(kB, ttPurchaseFront, 20070105, 1000)};
        InsertTrades(inOrder, {Trade(kA, ttSwitchOut, 20070201, 500), Trade(kB, ttSwitchIn, 20070201, 500)});
        Detect(inOrder, table);
        EXPECT_DOUBLE_EQ(SharesOf(inOrder, kB), c.expected) << c.name;
    }
}

// A purchase or a redemption moved later past a recorded dividend drops it: the record was counted
// with the trade where it was. Either date counts, and a trade moved earlier drops the events it
// now precedes.
TEST(StaleRecords, AnEditedDateDropsTheEventsOfEitherDate) {
    const TFundBonus table = Table(kA, {{20070301, 1, 0.1, 1.0}});
    struct Case {
        const char* name;
        TArrAllRecord trades;   // before the detection; the edited trade is the last one
        int32_t newDate;
        double before;          // A after the first detection
        double after;           // A after the edit and the next detection
    };
    const std::vector<Case> cases = {
        // 1000 bought, the dividend 100 reinvested; moved to 06-01 the purchase predates nothing.
        {"purchase moved later", {Trade(kA, ttPurchaseFront, 20070105, 1000)}, 20070601, 1100, 1000},
        // 1000 held, 500 redeemed on 01-10: 50 reinvested; moved to 06-01: 100 reinvested.
        {"redemption moved later",
         {Trade(kA, ttPurchaseFront, 20070105, 1000), Trade(kA, ttRedeem, 20070110, 500)}, 20070601, 550, 600},
        // 1000 bought on 01-05, 1000 more on 06-01 (no dividend on them), moved to 01-10: 200 reinvested.
        {"purchase moved earlier",
         {Trade(kA, ttPurchaseFront, 20070105, 1000), Trade(kA, ttPurchaseFront, 20070601, 1000)}, 20070110, 2100, 2200},
    };
    for (const Case& c : cases) {
        TArrAllRecord trades = c.trades;
        Detect(trades, table);
        ASSERT_DOUBLE_EQ(SharesOf(trades, kA), c.before) << c.name;
        // The edited trade, found again after the detection's sort.
        const TAllRecord& last = c.trades.back();
        size_t at = 0;
        while (!(trades[at].TradeType == last.TradeType && trades[at].TradeDate == last.TradeDate &&
                 trades[at].Shares == last.Shares))
            ++at;
        TAllRecord edited = trades[at];
        edited.TradeDate = c.newDate;
        ASSERT_TRUE(ModifyTrade(trades, at, edited));
        EXPECT_EQ(EventRecords(trades, kA), 0u) << c.name;
        Detect(trades, table);
        EXPECT_DOUBLE_EQ(SharesOf(trades, kA), c.after) << c.name;
    }
}

// An edit that moves a trade to another fund makes the events of both funds stale; a delete those
// of its own fund.
TEST(StaleRecords, AnEditOfTheFundAndADelete) {
    TArrAllRecord trades = {Trade(kA, ttPurchaseFront, 20070105, 1000), Trade(kB, ttPurchaseFront, 20070105, 1000),
                            Trade(kA, ttDividendReinvest, 20070301, 100), Trade(kB, ttDividendReinvest, 20070301, 100)};
    TAllRecord moved = trades[0];
    moved.Code = kB;
    ASSERT_TRUE(ModifyTrade(trades, 0, moved));
    EXPECT_EQ(EventRecords(trades, kA), 0u);
    EXPECT_EQ(EventRecords(trades, kB), 0u);

    trades = {Trade(kA, ttPurchaseFront, 20070105, 1000), Trade(kB, ttPurchaseFront, 20070105, 1000),
              Trade(kA, ttDividendReinvest, 20070301, 100), Trade(kB, ttDividendReinvest, 20070301, 100)};
    ASSERT_TRUE(DeleteTrade(trades, 0));
    EXPECT_EQ(EventRecords(trades, kA), 0u);
    EXPECT_EQ(EventRecords(trades, kB), 1u);
}

// 1000 shares, 0.1 a unit reinvested at 1.0 on 03-01 and 05-01: 1100, then 1210, whichever order
// the table lists the two events in (newest first would give 1200).
TEST(DividendTable, EventsInDateOrder) {
    const std::vector<std::tuple<int32_t, int32_t, double, double>> oldestFirst = {{20070301, 1, 0.1, 1.0},
                                                                                  {20070501, 1, 0.1, 1.0}};
    const std::vector<std::tuple<int32_t, int32_t, double, double>> newestFirst = {oldestFirst[1], oldestFirst[0]};
    for (const auto& events : {oldestFirst, newestFirst}) {
        TArrAllRecord trades = {Trade(kA, ttPurchaseFront, 20070105, 1000)};
        std::vector<TFundSsgk_Fund> status;
        const std::vector<TBonusRow> rows = DetectBonus(trades, Table(kA, events), status);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].Date, 20070301);
        EXPECT_DOUBLE_EQ(rows[1].Held, 1100);
        EXPECT_DOUBLE_EQ(SharesOf(trades, kA), 1210);
    }
}

}  // namespace
