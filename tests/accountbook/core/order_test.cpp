// The holdings do not depend on the order in which the user entered, edited or listed things: a
// trade that enters, moves or leaves a fund's history before a recorded dividend or split makes
// that record stale on every fund it touches; where the dividend table rebuilds it, it is counted
// again at once as if the trades had been entered in date order. A record the table cannot rebuild
// (its event is not in the table, its amount was corrected by hand) is kept. A dividend table
// counts its events in date order, and a deleted half of a mixed dividend comes back.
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

        // 500 of A into B on 02-01 (both at 1.0, no fee): B's event was counted without them, and
        // is counted again at once.
        InsertTrades(trades, {Trade(kA, ttSwitchOut, 20070201, 500), Trade(kB, ttSwitchIn, 20070201, 500)}, &table);
        EXPECT_EQ(EventRecords(trades, kB), 1u) << c.name;
        EXPECT_DOUBLE_EQ(SharesOf(trades, kB), c.expected) << c.name;
        Detect(trades, table);
        EXPECT_DOUBLE_EQ(SharesOf(trades, kB), c.expected) << c.name;
        EXPECT_DOUBLE_EQ(SharesOf(trades, kA), 500) << c.name;

        // The same trades entered in date order give the same holdings.
        TArrAllRecord inOrder = {Trade(kA, ttPurchaseFront, 20070105, 1000), Trade(kB, ttPurchaseFront, 20070105, 1000)};
        InsertTrades(inOrder, {Trade(kA, ttSwitchOut, 20070201, 500), Trade(kB, ttSwitchIn, 20070201, 500)}, &table);
        Detect(inOrder, table);
        EXPECT_DOUBLE_EQ(SharesOf(inOrder, kB), c.expected) << c.name;
    }
}

// A purchase or a redemption moved later past a recorded dividend recounts it: the record was
// counted with the trade where it was. Either date counts, and a trade moved earlier recounts the
// events it now precedes.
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
        ASSERT_TRUE(ModifyTrade(trades, at, edited, &table));
        EXPECT_DOUBLE_EQ(SharesOf(trades, kA), c.after) << c.name;
        Detect(trades, table);
        EXPECT_DOUBLE_EQ(SharesOf(trades, kA), c.after) << c.name;
    }
}

// An edit that moves a trade to another fund touches the events of both funds; a delete those of
// its own fund. 100 reinvested on 1000 at 0.1 a unit is what the table gives: both are recounted.
TEST(StaleRecords, AnEditOfTheFundAndADelete) {
    TFundBonus table = Table(kA, {{20070301, 1, 0.1, 1.0}});
    table.Funds.push_back(Table(kB, {{20070301, 1, 0.1, 1.0}}).Funds[0]);
    const TArrAllRecord start = {Trade(kA, ttPurchaseFront, 20070105, 1000), Trade(kB, ttPurchaseFront, 20070105, 1000),
                                 Trade(kA, ttDividendReinvest, 20070301, 100), Trade(kB, ttDividendReinvest, 20070301, 100)};
    TArrAllRecord trades = start;
    TAllRecord moved = trades[0];
    moved.Code = kB;
    std::vector<TAffectedRecord> affected;
    ASSERT_TRUE(ModifyTrade(trades, 0, moved, &table, &affected));
    EXPECT_EQ(affected.size(), 2u);
    EXPECT_EQ(EventRecords(trades, kA), 0u);   // A held nothing before the dividend any more
    EXPECT_DOUBLE_EQ(SharesOf(trades, kB), 2200);

    trades = start;
    ASSERT_TRUE(DeleteTrade(trades, 0, &table, &affected));
    ASSERT_EQ(affected.size(), 1u);
    EXPECT_EQ(affected[0].Record.Code, kA);
    EXPECT_EQ(EventRecords(trades, kA), 0u);
    EXPECT_EQ(EventRecords(trades, kB), 1u);
}

// Only a record the table can count is dropped: a split the table does not hold, a dividend the
// user corrected and every record without a table stay with their shares, and the change says which
// records it touched and what became of them. A figure that differs from the table is no
// correction by itself: only the user's edit marks one.
TEST(StaleRecords, WhatTheTableCannotRebuildIsKept) {
    // 5000 subscribed; a split of 1.1 on 04-02 (5500) that only the account records; a dividend of
    // 0.01 a unit at 1.0 on 05-30, which the table holds: 55 reinvested on 5500.
    const TFundBonus table = Table(kA, {{20070530, 1, 0.01, 1.0}});
    const TArrAllRecord start = {Trade(kA, ttSubscribeFront, 20070115, 5000), Trade(kA, ttSplit, 20070402, 5500),
                                 Trade(kA, ttDividendReinvest, 20070530, 55)};
    TAllRecord plan = Trade(kA, ttPlanPurchase, 20070315, 100);
    const TAllRecord buy = Trade(kA, ttPurchaseFront, 20070301, 200);
    struct Case {
        const char* name;
        TArrAllRecord trades;
        const TFundBonus* table;
        std::vector<TAllRecord> added;    // inserted one after the other
        std::vector<TRecordFate> fates;   // of the split and the dividend, in date order
        double split;                     // the split record's shares afterwards
        double dividend;                  // the dividend record's shares afterwards
    };
    // The user's own figure, saved through the trade list's edit.
    TArrAllRecord corrected = start;
    TAllRecord edited = corrected[2];
    edited.Shares = 60;
    ASSERT_TRUE(ModifyTrade(corrected, 2, edited, &table));
    ASSERT_TRUE(IsHandCorrected(corrected[2]));
    // The same figure written by another program, or counted from other trades: nobody corrected it.
    TArrAllRecord differing = start;
    differing[2].Shares = 60;
    const std::vector<Case> cases = {
        // The split stays at 5500 and sets the count; the dividend counts from it again: 55.
        {"split not in the table", start, &table, {buy, plan}, {TRecordFate::NotInTable, TRecordFate::Recounted}, 5500, 55},
        {"corrected dividend", corrected, &table, {buy, plan}, {TRecordFate::NotInTable, TRecordFate::Corrected}, 5500, 60},
        {"differing dividend", differing, &table, {buy, plan}, {TRecordFate::NotInTable, TRecordFate::Recounted}, 5500, 55},
        {"no table", start, nullptr, {buy}, {TRecordFate::NoTable, TRecordFate::NoTable}, 5500, 55},
    };
    for (const Case& c : cases) {
        TArrAllRecord trades = c.trades;
        std::vector<TAffectedRecord> all;
        for (const TAllRecord& r : c.added) {
            std::vector<TAffectedRecord> affected;
            InsertTrades(trades, {r}, c.table, &affected);
            MergeAffected(all, affected);
        }
        ASSERT_EQ(all.size(), c.fates.size()) << c.name;
        for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].Fate, c.fates[i]) << c.name << " " << i;
        double split = -1, dividend = -1;
        for (const TAllRecord& t : trades) {
            if (t.TradeType == ttSplit) split = t.Shares;
            if (t.TradeType == ttDividendReinvest) dividend = t.Shares;
        }
        EXPECT_DOUBLE_EQ(split, c.split) << c.name;
        EXPECT_DOUBLE_EQ(dividend, c.dividend) << c.name;
        EXPECT_EQ(trades.size(), c.trades.size() + c.added.size()) << c.name;
        // The warning names every touched record.
        const std::string text = AffectedRecordsText(all);
        EXPECT_NE(text.find("拆分"), std::string::npos) << c.name;
        EXPECT_NE(text.find("保留原值"), std::string::npos) << c.name;
    }
}

// A rebuildable record the change touches is counted again at once with the new trade, and the
// change says so with the new amount; a preview before the trades are known says it will be.
TEST(StaleRecords, ARebuildableRecordIsCountedAgainAtOnce) {
    const TFundBonus table = Table(kA, {{20070402, 2, 1.1, 1.0}, {20070530, 1, 0.01, 1.0}});
    TArrAllRecord trades = {Trade(kA, ttSubscribeFront, 20070115, 5000)};
    Detect(trades, table);
    ASSERT_DOUBLE_EQ(SharesOf(trades, kA), 5555);
    EXPECT_EQ(TouchedRecords(trades, {{kA, 20070301}}, &table).size(), 2u);
    EXPECT_DOUBLE_EQ(TouchedRecords(trades, {{kA, 20070301}}, &table)[0].Shares, -1);
    std::vector<TAffectedRecord> affected;
    InsertTrades(trades, {Trade(kA, ttPurchaseFront, 20070301, 1000)}, &table, &affected);
    ASSERT_EQ(affected.size(), 2u);
    EXPECT_EQ(affected[0].Fate, TRecordFate::Recounted);
    EXPECT_DOUBLE_EQ(affected[0].Shares, 6600);
    EXPECT_DOUBLE_EQ(affected[1].Shares, 66);
    EXPECT_DOUBLE_EQ(SharesOf(trades, kA), 6666);
    EXPECT_NE(AffectedRecordsText(affected).find("重新计算为 6600.00"), std::string::npos);
    // Recounted, they are the table's own again: the next change recounts them as well.
    InsertTrades(trades, {Trade(kA, ttRedeem, 20070420, 600)}, &table, &affected);
    ASSERT_EQ(affected.size(), 1u);
    EXPECT_EQ(affected[0].Fate, TRecordFate::Recounted);
    EXPECT_DOUBLE_EQ(SharesOf(trades, kA), 6060);
}

// A change made while no dividend table is saved keeps the records it touches and says why; they
// wait, and once a table is there they are counted from it, except the ones the user corrected
// meanwhile. 1000 and 500 bought before a split of 2 (3000 after it), the 500 deleted without a
// table: 3000 stays for now, 2000 once the table is there. A reinvested dividend of 0.1 a unit on
// 05-01 (300 on 3000) is counted again too, unless the user edited it.
TEST(StaleRecords, RecordsKeptWithoutATableAreCountedOnceATableIsThere) {
    const TFundBonus table = Table(kA, {{20070301, 2, 2.0, 1.0}, {20070501, 1, 0.1, 1.0}});
    for (const bool userEditsDividend : {false, true}) {
        const char* name = userEditsDividend ? "dividend edited" : "dividend untouched";
        TArrAllRecord trades = {Trade(kA, ttPurchaseFront, 20070105, 1000), Trade(kA, ttPurchaseFront, 20070110, 500)};
        Detect(trades, table);
        ASSERT_DOUBLE_EQ(SharesOf(trades, kA), 3300) << name;
        if (userEditsDividend) {
            size_t at = 0;
            while (trades[at].TradeType != ttDividendReinvest) ++at;
            TAllRecord edited = trades[at];
            edited.Shares = 310;
            ASSERT_TRUE(ModifyTrade(trades, at, edited, &table));
        }

        std::vector<TAffectedRecord> affected;
        ASSERT_TRUE(DeleteTrade(trades, 1, nullptr, &affected));
        ASSERT_EQ(affected.size(), 2u) << name;
        EXPECT_EQ(affected[0].Fate, TRecordFate::NoTable) << name;
        EXPECT_EQ(affected[1].Fate, userEditsDividend ? TRecordFate::Corrected : TRecordFate::NoTable) << name;
        // The question says there is no table, not that the table lacks the event.
        const std::string said = AffectedRecordsText(affected);
        EXPECT_NE(said.find("拆分 3000.00：尚未取得分红表"), std::string::npos) << said;
        EXPECT_EQ(said.find("分红表中没有这一事件"), std::string::npos) << said;
        EXPECT_DOUBLE_EQ(SharesOf(trades, kA), userEditsDividend ? 3310 : 3300) << name;

        // A second change without a table touches them again and they go on waiting; then the
        // table arrives.
        InsertTrades(trades, {Trade(kA, ttRedeem, 20070111, 0.01)}, nullptr, &affected);
        ASSERT_EQ(affected.size(), 2u) << name;
        size_t redemption = 0;
        while (trades[redemption].TradeType != ttRedeem) ++redemption;
        ASSERT_TRUE(DeleteTrade(trades, redemption, nullptr));
        const std::vector<TAffectedRecord> counted = RecountAwaitingRecords(trades, table);
        ASSERT_EQ(counted.size(), userEditsDividend ? 1u : 2u) << name;
        EXPECT_EQ(counted[0].Fate, TRecordFate::Recounted) << name;
        EXPECT_DOUBLE_EQ(counted[0].Shares, 2000) << name;
        // Split 2000, then 200 reinvested; the user's 310 stays.
        EXPECT_DOUBLE_EQ(SharesOf(trades, kA), userEditsDividend ? 2310 : 2200) << name;
        for (const TAllRecord& t : trades) EXPECT_FALSE(AwaitsRecount(t)) << name << " " << t.TradeType;
        for (size_t i = 0; i < trades.size(); ++i) EXPECT_EQ(trades[i].Seq, int32_t(i)) << name;
        // Counted once: nothing waits any more.
        EXPECT_TRUE(RecountAwaitingRecords(trades, table).empty()) << name;
    }
}

// The detection counts the waiting records too, and a waiting record whose event the table does
// not hold is kept, said once, and waits no more.
TEST(StaleRecords, TheDetectionCountsWaitingRecords) {
    const TFundBonus table = Table(kA, {{20070301, 2, 2.0, 1.0}});
    TArrAllRecord trades = {Trade(kA, ttPurchaseFront, 20070105, 1000), Trade(kA, ttPurchaseFront, 20070110, 500),
                            Trade(kA, ttSplit, 20070301, 3000), Trade(kA, ttSplit, 20070601, 3300)};
    ASSERT_TRUE(DeleteTrade(trades, 1, nullptr));
    std::vector<TFundSsgk_Fund> status;
    std::vector<TAffectedRecord> recounted;
    EXPECT_TRUE(DetectBonus(trades, table, status, &recounted).empty());
    ASSERT_EQ(recounted.size(), 2u);
    EXPECT_EQ(recounted[0].Fate, TRecordFate::Recounted);
    EXPECT_EQ(recounted[1].Fate, TRecordFate::NotInTable);
    EXPECT_TRUE(AnyKept(recounted));
    EXPECT_DOUBLE_EQ(SharesOf(trades, kA), 3300);   // the 06-01 split the table does not hold sets the count
    for (const TAllRecord& t : trades) EXPECT_FALSE(AwaitsRecount(t)) << t.TradeDate;
    EXPECT_TRUE(DetectBonus(trades, table, status, &recounted).empty());
    EXPECT_TRUE(recounted.empty());
}

// A fund held in both dividend groups gets a reinvested and a cash record of one dividend; the
// half the user deleted comes back at the next detection, and only that half.
TEST(BonusDetection, ADeletedHalfOfAMixedDividendComesBack) {
    const TFundBonus table = Table(kA, {{20070301, 1, 0.1, 1.0}});
    TArrAllRecord trades = {MakeTrade(ttPurchaseFront, kA, kA, 20070105, 1.0, 1000, 0, 1),
                            MakeTrade(ttPurchaseFront, kA, kA, 20070106, 1.0, 600, 0, 2)};
    Detect(trades, table);
    ASSERT_EQ(EventRecords(trades, kA), 2u);
    for (int32_t type : {ttCashDividend, ttDividendReinvest}) {
        TArrAllRecord t = trades;
        size_t at = 0;
        while (t[at].TradeType != type) ++at;
        const double amount = t[at].Shares;
        ASSERT_TRUE(DeleteTrade(t, at, &table));
        ASSERT_EQ(EventRecords(t, kA), 1u);
        std::vector<TFundSsgk_Fund> status;
        const std::vector<TBonusRow> rows = DetectBonus(t, table, status);
        ASSERT_EQ(rows.size(), 1u) << type;
        EXPECT_EQ(rows[0].TradeType, type);
        EXPECT_EQ(EventRecords(t, kA), 2u);
        for (const TAllRecord& r : t)
            if (r.TradeType == type) EXPECT_DOUBLE_EQ(r.Shares, amount) << type;
    }
    // A record whose mode covers the other group too (the user deleted the reinvested record and
    // gave the cash one the reinvested mode) leaves nothing to add.
    TArrAllRecord edited;
    for (TAllRecord r : trades) {
        if (r.TradeType == ttDividendReinvest) continue;
        if (r.TradeType == ttCashDividend) r.DividendMode = 1;
        edited.push_back(r);
    }
    std::vector<TFundSsgk_Fund> status;
    EXPECT_TRUE(DetectBonus(edited, table, status).empty());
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
