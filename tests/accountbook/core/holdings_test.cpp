// Trade insertion, the sorts, the holdings fold with its amount rules, the valuation, the latest
// net values, the history lookup and the plan shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "TradeRecords.h"
#include "AccountFixture.h"
#include "uAccountFiles.h"
#include "uBonusRecords.h"
#include "uDefTypes.h"
#include "base/uFormat.h"
#include "uHoldings.h"
#include "container/uZLibCompress.h"

namespace {

TAllRecord T(const char* code, int32_t type, int32_t date, double nav = 1.0, double shares = 0, double fee = 0,
             int32_t mode = 1) {
    return MakeTrade(type, code, std::string("N") + code, date, nav, shares, fee, mode, 0);
}

TEST(TradeInsertion, ANewTradeTouchesTheLaterDividendsOfItsFund) {
    TArrAllRecord trades = {
        T("000001", ttDividendReinvest, 20070601),   // later dividend of the fund: touched
        T("000001", ttCashDividend, 20070401),       // earlier: not
        T("000001", ttSplit, 20070510),              // same day, not later: not
        T("000001", ttSplit, 20070511),              // later split: touched
        T("000001", ttPurchaseFront, 20070701),      // later purchase: not
        T("000002", ttDividendReinvest, 20070601),   // another fund: not
    };
    const std::vector<TAffectedRecord> touched = TouchedRecords(trades, {{"000001", 20070510}}, nullptr);
    ASSERT_EQ(touched.size(), 2u);
    EXPECT_EQ(touched[0].Record.TradeDate, 20070601);
    EXPECT_EQ(touched[1].Record.TradeDate, 20070511);
    // Without a dividend table none of them can be counted again: all stay, and wait for a table.
    std::vector<TAffectedRecord> affected;
    InsertTrades(trades, {T("000001", ttPurchaseFront, 20070510)}, nullptr, &affected);
    EXPECT_EQ(trades.size(), 7u);
    ASSERT_EQ(affected.size(), 2u);
    for (const TAffectedRecord& a : affected) EXPECT_EQ(a.Fate, TRecordFate::NoTable);
    size_t waiting = 0;
    for (const TAllRecord& t : trades) waiting += AwaitsRecount(t);
    EXPECT_EQ(waiting, 2u);
}

TEST(TradeInsertion, InsertRenumbersInDateOrderAndAppends) {
    TArrAllRecord trades = {T("000001", 1, 20070301), T("000002", 1, 20070101), T("000003", 1, 20070201),
                            T("000004", ttDividendReinvest, 20070601)};
    TAllRecord out = T("000004", ttSwitchOut, 20070401, 1.0, 10);
    TAllRecord in = T("000005", ttSwitchIn, 20070401, 1.0, 10);
    InsertTrades(trades, {out, in});
    ASSERT_EQ(trades.size(), 6u);   // the switch-out fund's later dividend, not in a table, stays
    const char* codes[] = {"000002", "000003", "000001", "000004", "000004", "000005"};
    for (size_t i = 0; i < trades.size(); ++i) {
        EXPECT_EQ(trades[i].Code, codes[i]) << i;
        EXPECT_EQ(trades[i].Seq, int32_t(i)) << i;
    }
    EXPECT_EQ(trades[4].TradeType, ttSwitchOut);
    // A single record keeps its Seq when sorted.
    TArrAllRecord one = {T("000001", 1, 20070101)};
    one[0].Seq = 42;
    SortTrades(one, 0, tkDateOldest);
    EXPECT_EQ(one[0].Seq, 42);
}

TEST(TradeSorts, EqualKeysKeepTheStoredOrder) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + int(rng() % 60);
        TArrAllRecord trades;
        for (int k = 0; k < n; ++k) {
            TAllRecord t = T(rng() % 2 ? "000001" : (rng() % 2 ? "000010" : "00001"), 1, 20070100 + int(rng() % 5));
            t.Extra1 = k;   // identity
            trades.push_back(t);
        }
        for (int key : {tkCode, tkDateNewest, tkDateOldest}) {
            TArrAllRecord ours = trades, ref = trades;
            SortTrades(ours, n - 1, key);
            auto before = [key](const TAllRecord& a, const TAllRecord& b) {
                if (key == tkCode) return a.Code.compare(b.Code) > 0;
                if (key == tkDateNewest) return a.TradeDate > b.TradeDate;
                return a.TradeDate < b.TradeDate;
            };
            // Stable: trades of one date (or code) keep the order in which they were stored.
            std::stable_sort(ref.begin(), ref.end(), before);
            for (int k = 0; k < n; ++k) {
                ASSERT_EQ(ours[size_t(k)].Extra1, ref[size_t(k)].Extra1) << "round " << round << " key " << key;
                if (n > 1) {
                    ASSERT_EQ(ours[size_t(k)].Seq, k);
                }
            }
        }
    }
    // Text keys: byte by byte, then the longer text first; larger first.
    TArrAllRecord t = {T("00001", 1, 1), T("000010", 1, 1), T("000001", 1, 1), T("1", 1, 1)};
    SortTrades(t, 3, tkCode);
    EXPECT_EQ(t[0].Code, "1");
    EXPECT_EQ(t[1].Code, "000010");
    EXPECT_EQ(t[2].Code, "00001");
    EXPECT_EQ(t[3].Code, "000001");
}

TEST(TradeSorts, HoldingKeysLargerFirst) {
    TArrCCMXRecord h(3);
    for (int i = 0; i < 3; ++i) {
        h[size_t(i)].Code = "00000" + std::to_string(i);
        h[size_t(i)].Nav = i;
        h[size_t(i)].AccNav = 2 - i;
        h[size_t(i)].TotalYield = (i == 1) ? 9 : 0;
    }
    SortHoldings(h, 2, 2);
    EXPECT_EQ(h[0].Code, "000002");
    SortHoldings(h, 2, 12);
    EXPECT_EQ(h[0].Code, "000000");
    SortHoldings(h, 2, 7);
    EXPECT_EQ(h[0].Code, "000001");
    SortHoldings(h, 2, 1);
    EXPECT_EQ(h[0].Code, "000002");
    EXPECT_EQ(h[2].Code, "000000");
}

TCCMXRecord* Find(TArrCCMXRecord& h, const char* code) {
    for (auto& r : h)
        if (r.Code == code) return &r;
    return nullptr;
}

TEST(HoldingsFold, PurchaseAndRedemptionFigures) {
    TArrCCMXRecord h = FoldHoldings(TArrAllRecord{T("000001", ttPurchaseFront, 20070101, 1.0, 100, 1.5),
                                                  T("000001", ttRedeem, 20070201, 1.2, 100, 0.5)});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].Shares, 0);
    EXPECT_EQ(h[0].Valid, 1);
    EXPECT_NEAR(h[0].Invested, 101.5, 1e-9);
    EXPECT_NEAR(h[0].Redeemed, 119.4, 1e-9);
    h[0].Nav = 1.25;
    ValueHolding(h[0]);
    EXPECT_NEAR(h[0].TotalProfit, 17.9, 1e-9);
    EXPECT_NEAR(h[0].TotalYield, 17.9 / 101.5, 1e-12);
}

TEST(HoldingsFold, SplitsSetTheirOwnDividendGroup) {
    // Purchases of 1000 in all, then a split to 2000, then 100 more.
    TArrAllRecord trades = {T("000001", ttPurchaseFront, 20070101, 1.0, 600), T("000001", ttSubscribeBack, 20070102, 1.0, 400),
                            T("000001", ttSplit, 20070201, 1.0, 2000), T("000001", ttPurchaseBack, 20070301, 1.0, 100)};
    TArrCCMXRecord h = FoldHoldings(trades);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].Shares, 2100);
    // 1000 reinvested and 500 cash-dividend shares; the split of the reinvested ones to 1500
    // leaves the cash group as it was.
    trades = {T("000002", ttPurchaseFront, 20070101, 1.0, 1000, 0, 1), T("000002", ttPurchaseFront, 20070102, 1.0, 500, 0, 2),
              T("000002", ttSplit, 20070201, 1.0, 1500, 0, 1)};
    h = FoldHoldings(trades);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].Shares, 2000);
}

// The fold counts in date order whatever order the array holds (trades of one date as stored):
// the same trades in date order, with one trade out of place late in the array (after a walk in
// stored order has begun), early, or all reversed date by date, fold to the same holdings. A
// split between purchases makes the counting order show in the shares.
TEST(HoldingsFold, AnyStoredOrderFoldsAsTheDateOrder) {
    const TArrAllRecord dated = {
        T("000001", ttPurchaseFront, 20070101, 1.0, 600, 1.5), T("000002", ttPurchaseFront, 20070102, 1.0, 300),
        T("000001", ttSplit, 20070201, 1.0, 1200),             T("000001", ttPurchaseFront, 20070201, 1.0, 50),
        T("000002", ttRedeem, 20070215, 1.1, 100, 0.5),       T("000001", ttCashDividend, 20070301, 1.0, 12),
        T("000001", ttRedeem, 20070401, 1.2, 200, 0.5),       T("000002", ttSplit, 20070501, 1.0, 400),
    };
    const TArrCCMXRecord expected = FoldHoldings(dated);
    ASSERT_EQ(expected.size(), 2u);
    // Split to 1200, then the 50 bought that day, less 200 redeemed.
    EXPECT_EQ(expected[0].Code == "000001" ? expected[0].Shares : expected[1].Shares, 1050);

    auto moved = [&](size_t From, size_t To) {
        TArrAllRecord t = dated;
        const TAllRecord r = t[From];
        t.erase(t.begin() + std::ptrdiff_t(From));
        t.insert(t.begin() + std::ptrdiff_t(To), r);
        return t;
    };
    // Dates newest first; the two trades of 20070201 keep their stored order.
    TArrAllRecord reversed = dated;
    std::stable_sort(reversed.begin(), reversed.end(),
                     [](const TAllRecord& A, const TAllRecord& B) { return A.TradeDate > B.TradeDate; });
    const std::vector<std::pair<const char*, TArrAllRecord>> arrangements = {
        {"a trade moved late, after the stored order held for a while", moved(4, 7)},
        {"a late trade moved to the front", moved(6, 0)},
        {"an early trade moved to the end", moved(1, 7)},
        {"dates newest first", reversed},
    };
    for (const auto& [name, trades] : arrangements) {
        SCOPED_TRACE(name);
        const TArrCCMXRecord h = FoldHoldings(trades);
        ASSERT_EQ(h.size(), expected.size());
        for (size_t i = 0; i < h.size(); ++i) {
            EXPECT_EQ(h[i].Code, expected[i].Code);
            EXPECT_NEAR(h[i].Shares, expected[i].Shares, 1e-9);
            EXPECT_NEAR(h[i].Invested, expected[i].Invested, 1e-9);
            EXPECT_NEAR(h[i].Redeemed, expected[i].Redeemed, 1e-9);
            EXPECT_NEAR(h[i].CashDividends, expected[i].CashDividends, 1e-9);
        }
    }
}

TEST(HoldingsFold, AmountRulesByType) {
    TArrAllRecord trades = {
        T("000001", ttSwitchOut, 20070101, 1.0, 0, 1.0),
        T("000002", ttPurchaseFront, 20070101, 1.0, 1000, 1.0),
        T("000002", ttSwitchOut, 20070201, 1.0, 1000, 1.0),        // worth 1000 less 1 % fee
        T("000003", ttSwitchIn, 20070201, 2.0, 500, 1.0),          // invested without the fee
        T("000003", ttDividendReinvest, 20070301, 2.0, 10, 1.0),   // shares, no amount
        T("000003", ttCashDividend, 20070302, 2.0, 25, 1.0),       // cash, no shares
        T("000003", ttPlanPurchase, 20070315, 2.0, 100, 1.5),
        T("000004", ttPurchaseFront, 20070101, 1.0, 100),
        T("000004", ttRedeem, 20070201, 1.0, 100.01),              // more than held: left out
    };
    trades[7].Name = "first name";
    trades[8].Name = "last name";
    TArrCCMXRecord h = FoldHoldings(trades);
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].Code, "000003");   // larger code first
    EXPECT_EQ(h[2].Code, "000001");
    EXPECT_EQ(Find(h, "000004"), nullptr);
    const TCCMXRecord* two = Find(h, "000002");
    EXPECT_EQ(two->Shares, 0);
    EXPECT_NEAR(two->Invested, 1010, 1e-9);
    EXPECT_NEAR(two->SwitchedOut, 990, 1e-9);
    const TCCMXRecord* three = Find(h, "000003");
    EXPECT_EQ(three->Shares, 610);
    EXPECT_NEAR(three->Invested, 1000 + 100 * 2.0 * 1.015, 1e-9);
    EXPECT_EQ(three->CashDividends, 25);
    EXPECT_EQ(three->Redeemed, 0);

    trades = {T("000004", ttPurchaseFront, 20070101, 1.0, 100), T("000004", ttRedeem, 20070201, 1.0, 40)};
    trades[0].Name = "first name";
    trades[1].Name = "last name";
    h = FoldHoldings(trades);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].Name, "last name");
    EXPECT_EQ(h[0].Shares, 60);
}

// Lots redeemed in full sum to a few 1e-12 either side of zero; such a fund is held out (shares 0)
// and keeps its realised profit, it is not dropped as if more were redeemed than held.
TEST(HoldingsFold, FullyRedeemedInSeveralLotsStaysHeldOut) {
    struct Case {
        std::vector<double> Redeemed;
        bool Kept;
    } cases[] = {
        {{8885.99, 8412.36}, true},            // sums to about -1.8e-12
        {{8412.36, 8885.99}, true},
        {{8885.99, 8412.36, 0.01}, false},     // one hundredth too many: really negative
    };
    for (const Case& c : cases) {
        TArrAllRecord trades = {T("000001", ttPurchaseFront, 20070101, 1.0, 17298.35)};
        for (double shares : c.Redeemed) trades.push_back(T("000001", ttRedeem, 20070201, 1.5, shares));
        TArrCCMXRecord h = FoldHoldings(trades);
        ASSERT_EQ(h.size(), c.Kept ? 1u : 0u) << c.Redeemed.size();
        if (!c.Kept) continue;
        EXPECT_EQ(h[0].Shares, 0);
        h[0].Nav = 1.6;
        const THoldingValue v = ValueHolding(h[0]);
        EXPECT_FALSE(v.HasMarketValue);
        TAccountTotals totals;
        totals.Add(h[0], v);
        EXPECT_EQ(FormatF(h[0].TotalProfit, 2), "8649.18");
        EXPECT_EQ(FormatF(totals.TotalProfit, 2), "8649.18");
    }
}

using HoldingsFile = AccountFolderTest;

TEST_F(HoldingsFile, FoldFromTheTradeFile) {
    std::string prefix;
    ASSERT_TRUE(MakeAccountPrefix("alice", prefix));
    EXPECT_TRUE(FoldHoldings(prefix).empty());   // no file: no holdings
    ASSERT_TRUE(SaveTrades(prefix, AccountHeader{}, {T("000001", 1, 20070101, 1.0, 5)}));
    EXPECT_EQ(FoldHoldings(prefix).size(), 1u);
    ASSERT_TRUE(WriteFileAtomic(TradeFileName(prefix), std::vector<uint8_t>{9, 0, 0, 0, 1}));
    EXPECT_THROW(FoldHoldings(prefix), EF10DataError);
}

TEST(Valuation, LatestNavAndTotals) {
    TArrCCMXRecord h = FoldHoldings(TArrAllRecord{T("000001", 1, 20070101, 1.0, 1000, 1.0),
                                                  T("000002", 1, 20070101, 2.0, 500, 0.0),
                                                  T("000003", 1, 20070101, 1.0, 100, 0.0)});
    h[2].Nav = 9;   // a fund without an entry goes back to 0
    TLatestNavTable table;
    table.NavDate = 20070330;
    table.Funds = {{"000001 ", 1.25f, 3.5f, 1.2f, 3.4f}, {"000002", 2.5f, 2.5f, 0, 0}, {"000001", 9, 9, 9, 9}};
    EXPECT_EQ(ApplyLatestNav(h, table), 20070330);
    TCCMXRecord& a = *Find(h, "000001");
    EXPECT_EQ(a.Nav, double(1.25f));
    EXPECT_EQ(a.AccNav, double(3.5f));
    EXPECT_EQ(a.PrevNav, double(1.2f));
    EXPECT_EQ(a.PrevAccNav, double(3.4f));
    EXPECT_EQ(Find(h, "000003")->Nav, 0);

    TAccountTotals totals;
    for (TCCMXRecord& r : h) totals.Add(r, ValueHolding(r));
    THoldingValue va = ValueHolding(a);
    EXPECT_TRUE(va.HasMarketValue);
    EXPECT_NEAR(va.MarketValue, 1250, 1e-9);
    EXPECT_TRUE(va.HasDayGain);
    EXPECT_NEAR(va.DayProfit, (1.25 - double(1.2f)) * 1000, 1e-6);
    EXPECT_NEAR(va.DayYield, (1.25 - double(1.2f)) * 100 / double(1.2f), 1e-6);
    THoldingValue vb = ValueHolding(*Find(h, "000002"));
    EXPECT_TRUE(vb.HasMarketValue);
    EXPECT_FALSE(vb.HasDayGain);   // no previous value
    TCCMXRecord& c = *Find(h, "000003");
    THoldingValue vc = ValueHolding(c);
    EXPECT_FALSE(vc.HasMarketValue);
    EXPECT_EQ(c.TotalProfit, 0);    // no net value: no profit figures
    EXPECT_EQ(c.TotalYield, 0);

    EXPECT_EQ(totals.Shares, 1600);
    EXPECT_NEAR(totals.MarketValue, 1250 + 1250, 1e-9);
    EXPECT_NEAR(totals.Invested, 1010 + 1000 + 100, 1e-9);
    EXPECT_NEAR(totals.TotalProfit, (1250 - 1010) + (1250 - 1000), 1e-9);
    ASSERT_TRUE(totals.HasYields());
    EXPECT_NEAR(totals.TotalYield(), totals.TotalProfit * 100 / 2110, 1e-9);
    EXPECT_NEAR(totals.DayYield(), totals.DayProfit * 100 / 2110, 1e-9);
    EXPECT_FALSE(TAccountTotals{}.HasYields());
    EXPECT_EQ(TAccountTotals{}.TotalYield(), 0);
}

TEST(PlanShares, Table) {
    struct { double amount, rate, nav; int32_t feeMode, deduct; double shares; } cases[] = {
        {1000, 1.5, 1.2345, 1, 1, 798.07},   // front-end, external: fee 14.7783
        {1000, 1.5, 1.2345, 1, 2, 797.89},   // front-end, internal: fee 15
        {1000, 1.5, 1.2345, 2, 1, 810.04},   // back-end: no fee now
        {1000, 1.5, 1.2345, 0, 1, 810.04},
        {1000, 1.5, 0, 1, 1, 0},             // no net value
        {1000, -100, 1.0, 1, 1, 0},          // 1 + r = 0
        {0.001, 0, 1.0, 1, 1, 0},            // rounds to nothing
        {0.005, 0, 1.0, 1, 1, 0},            // half to even
        {0.015, 0, 1.0, 1, 1, 0.02},
    };
    for (auto c : cases) {
        TAllRecord t;
        t.PlanAmount = c.amount;
        t.FeeRate = c.rate;
        t.Nav = c.nav;
        t.FeeMode = c.feeMode;
        t.DeductMode = c.deduct;
        EXPECT_EQ(CalcPlanShares(t), c.shares) << c.amount << " " << c.rate << " " << c.feeMode << c.deduct;
    }
    EXPECT_NEAR(0.015 * (1000 / 1.015), 14.7783, 5e-5);
}

TEST(HistoryLookup, EntryWalk) {
    // Newest first, as the server sends a year.
    const std::vector<TFundLSJJJZ_List> year = {
        {20070330, 1.30f, 0, 0, 0}, {20070329, 1.29f, 0, 0, 0}, {20070326, 1.26f, 0, 0, 0}, {20070301, 1.23456f, 0, 0, 0}};
    struct { int32_t date; double nav; int32_t dateAfter; } cases[] = {
        {20070329, 1.29, 20070329},     // an entry of its own
        {20070328, 1.29, 20070329},     // between two entries: the later one
        {20070315, 1.26, 20070326},
        {20070331, 0, 20070331},        // after the newest value: nothing published yet
        {20070430, 0, 20070430},
        {20070215, 1.2346, 20070301},   // before every entry: the last (oldest) one; four decimals
        {20070330, 1.30, 20070330},
    };
    for (auto c : cases) {
        TAllRecord t = T("000001", ttPlanPurchase, c.date, 7.7);
        TAllRecord r = PickHistoricalNav(t, year);
        EXPECT_EQ(r.Nav, c.nav) << c.date;
        EXPECT_EQ(r.TradeDate, c.dateAfter) << c.date;
        EXPECT_EQ(r.Code, "000001");
    }
    EXPECT_EQ(PickHistoricalNav(T("000001", 11, 20070301, 7.7), {}).Nav, 0);
}

std::vector<uint8_t> HandYear(uint16_t year, uint8_t kind = 43) {
    ByteBuilder b;
    b.header(1, 7, 32, kind).at(11).u32(1).u8(0).u16(year).text(20, "x").u16(2);
    b.i32(20070330).f32(1.3f).f32(2.3f).f32(0.01f).f32(0.0077f);
    b.i32(20070329).f32(1.29f).f32(2.29f).f32(0.0f).f32(0.0f);
    return b.take();
}

class HistoryFile : public AccountFolderTest {
protected:
    std::string YearFile(const std::string& code, int year) {
        return (home_ / "Data" / "F10" / "Fund" / "LSJJJZ" / code / (code + "_" + std::to_string(year) + ".F10")).string();
    }
};

TEST_F(HistoryFile, LookupReadsTheSavedYear) {
    EXPECT_EQ(NavHistoryFileName("000001", 2007), YearFile("000001", 2007));
    EXPECT_EQ(NavHistoryFileName("../../x", 2007), "");
    TAllRecord t = T("000001", ttPlanPurchase, 20070329, 5.0);
    EXPECT_EQ(LookupHistoricalNav(t).Nav, 0);   // no file yet
    WriteForeign(YearFile("000001", 2007), HandYear(2007));
    TAllRecord r = LookupHistoricalNav(t);
    EXPECT_EQ(r.Nav, 1.29);
    r = LookupHistoricalNav(T("000001", ttPlanPurchase, 20070101, 5.0));
    EXPECT_EQ(r.Nav, 1.29);
    EXPECT_EQ(r.TradeDate, 20070329);
    EXPECT_EQ(LookupHistoricalNav(T("000001", ttPlanPurchase, 20080101)).Nav, 0);   // no 2008 file

    // A file holding another year, or another kind, gives no value.
    WriteForeign(YearFile("000001", 2007), HandYear(2006));
    EXPECT_EQ(LookupHistoricalNav(t).Nav, 0);
    WriteForeign(YearFile("000001", 2007), HandYear(2007, 42));
    EXPECT_EQ(LookupHistoricalNav(t).Nav, 0);
    // A file that does not unpack is deleted, to be fetched again.
    ASSERT_TRUE(WriteFileAtomic(YearFile("000001", 2007), std::vector<uint8_t>{50, 0, 0, 0, 1, 2}));
    EXPECT_EQ(LookupHistoricalNav(t).Nav, 0);
    EXPECT_FALSE(FileExists(YearFile("000001", 2007)));
    // A code that is not six digits never reaches a path.
    TAllRecord bad = T("00001", ttPlanPurchase, 20070329, 5.0);
    EXPECT_EQ(LookupHistoricalNav(bad).Nav, 0);
}

}  // namespace

namespace {

// The latest net-value table as the server saves it below Data/Account/, laid out by hand.
std::vector<uint8_t> HandLatestTable(uint8_t group = 31, uint8_t kind = 41) {
    ByteBuilder b;
    b.header(1, 7, group, kind).at(11).u32(1).u32(7000).u32(20070330).u32(20070329).text(20, "2007-3-30 18:00").u16(2);
    const size_t e = b.pos();
    b.at(e).text(10, "000001").at(e + 11).text(30, gbk::kJiJin).at(e + 42).f32(1.25f).f32(3.5f).f32(1.2f).f32(3.4f)
        .f32(0.05f).f32(4.17f);
    b.at(e + 66).text(10, "000002").at(e + 77).text(30, gbk::kHuaXia).at(e + 108).f32(2.5f).f32(2.75f).f32(2.4f)
        .f32(2.65f).f32(0.1f).f32(4.0f);
    return b.take();
}

using LatestNavFile = AccountFolderTest;

TEST_F(LatestNavFile, SavedTableValuesTheHoldings) {
    TArrCCMXRecord h = FoldHoldings(TArrAllRecord{T("000001", 1, 20070101, 1.0, 100), T("000003", 1, 20070101, 1.0, 100)});
    EXPECT_EQ(ApplyLatestNav(h), 0);   // no table yet: nothing changes
    EXPECT_EQ(h[1].Nav, 0);

    WriteForeign(LatestNavFileName(), HandLatestTable());
    EXPECT_EQ(ApplyLatestNav(h), 20070330);
    const TCCMXRecord& a = *Find(h, "000001");
    EXPECT_EQ(a.Nav, double(1.25f));
    EXPECT_EQ(a.AccNav, double(3.5f));
    EXPECT_EQ(a.PrevNav, double(1.2f));
    EXPECT_EQ(a.PrevAccNav, double(3.4f));
    EXPECT_EQ(Find(h, "000003")->Nav, 0);

    // Another table (the closed-end one) leaves the values as they are, and the file stays.
    WriteForeign(LatestNavFileName(), HandLatestTable(40, 51));
    EXPECT_EQ(ApplyLatestNav(h), 0);
    EXPECT_EQ(Find(h, "000001")->Nav, double(1.25f));
    EXPECT_TRUE(FileExists(LatestNavFileName()));
    // A file that does not unpack is deleted.
    ASSERT_TRUE(WriteFileAtomic(LatestNavFileName(), std::vector<uint8_t>{70, 0, 0, 0, 0x78, 0xDA, 3}));
    EXPECT_EQ(ApplyLatestNav(h), 0);
    EXPECT_FALSE(FileExists(LatestNavFileName()));
    EXPECT_EQ(Find(h, "000001")->Nav, double(1.25f));
}

}  // namespace
