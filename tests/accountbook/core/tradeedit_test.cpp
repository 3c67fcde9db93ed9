// What the trade dialogs and the trade list compute from the trades: holding lines per fund and
// dividend group, the per-trade figures, the filters, and the modify and delete of one trade.
#include <gtest/gtest.h>

#include "TradeRecords.h"
#include "AccountFixture.h"
#include "uAccountFiles.h"
#include "uAccountRecords.h"
#include "uTradeEdit.h"

namespace {

TAllRecord T(const char* code, int32_t type, int32_t date, double shares, int32_t mode = 1, double nav = 1.0,
             double fee = 0) {
    return MakeTrade(type, code, std::string("N") + code, date, nav, shares, fee, mode, 0);
}

TEST(HoldingLines, OneLinePerFundAndGroupReinvestedFirst) {
    TArrAllRecord trades = {
        T("000002", ttPurchaseFront, 20070101, 200, 2),
        T("000001", ttPurchaseFront, 20070101, 1000, 1),
        T("000002", ttPurchaseFront, 20070102, 1000, 1),
        T("000003", ttSubscribeBack, 20070103, 100),
        T("000003", ttRedeem, 20070104, 99.5),           // 0.5 left: listed, not offered
        T("000004", ttPurchaseFront, 20070105, 100),
        T("000004", ttSplit, 20070106, 250),             // the split sets the count
        T("000004", ttSwitchOut, 20070107, 50),
        T("000005", ttPurchaseFront, 20070108, 100),
        T("000005", ttRedeem, 20070109, 100),            // redeemed: no line
    };
    const auto lines = HoldingLines(trades);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].Code, "000002");
    EXPECT_EQ(lines[0].DividendMode, 1);
    EXPECT_EQ(lines[0].Shares, 1000);
    EXPECT_EQ(lines[1].Code, "000002");
    EXPECT_EQ(lines[1].DividendMode, 2);
    EXPECT_EQ(lines[1].Shares, 200);
    EXPECT_EQ(lines[2].Code, "000001");
    EXPECT_EQ(lines[3].Code, "000003");
    EXPECT_DOUBLE_EQ(lines[3].Shares, 0.5);
    EXPECT_EQ(lines[4].Shares, 200);
    const auto offered = OfferedLines(lines);
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_EQ(offered[3].Code, "000004");
    EXPECT_EQ(FundEntryText(lines[0].Code, lines[0].Name), "N000002（000002）");
}

TEST(TradeFigures, ByTradeType) {
    struct Case {
        TAllRecord trade;
        double latest;
        bool amount, cost, latestValue;
        double expAmount, expFee, expCost, expBreakEven, expLatestValue;
    } cases[] = {
        // A purchase of 1000 shares at 1.2000 with 1.5 %: amount 1218, fee 18, cost 1.218, break-even 1.224.
        {T("000001", ttPurchaseFront, 20070101, 1000, 1, 1.2, 1.5), 1.3, true, true, true, 1218, 18, 1.218, 1.224, 1300},
        {T("000001", ttPlanPurchase, 20070101, 100, 1, 1.0, 1.0), 0, true, true, false, 101, 1, 1.01, 1.015, 0},
        // Sells show the money at the net value, without the fee.
        {T("000001", ttRedeem, 20070101, 1000, 1, 1.2, 0.5), 1.3, true, false, true, 1200, 6, 0, 0, 1300},
        {T("000001", ttSwitchOut, 20070101, 1000, 1, 1.2, 0.5), 0, true, false, false, 1200, 6, 0, 0, 0},
        {T("000001", ttSwitchIn, 20070101, 1000, 1, 1.0, 0.5), 2, true, false, true, 1005, 5, 0, 0, 2000},
        // A cash dividend's shares are money: no amount, no value at a net value.
        {T("000001", ttCashDividend, 20070101, 25, 2, 1.1), 1.3, false, false, false, 0, 0, 0, 0, 0},
        // Without a net value there is no amount and no fee.
        {T("000001", ttSplit, 20070101, 2000, 1, 0.0), 1.0, false, false, true, 0, 0, 0, 0, 2000},
    };
    for (const Case& c : cases) {
        const TTradeFigures f = TradeFigures(c.trade, c.latest);
        SCOPED_TRACE(c.trade.TradeType);
        EXPECT_EQ(f.HasAmount, c.amount);
        EXPECT_EQ(f.HasCost, c.cost);
        EXPECT_EQ(f.HasLatestValue, c.latestValue);
        if (c.amount) {
            EXPECT_NEAR(f.Amount, c.expAmount, 1e-9);
        }
        if (f.HasFee) {
            EXPECT_NEAR(f.Fee, c.expFee, 1e-9);
        }
        if (c.cost) {
            EXPECT_NEAR(f.CostNav, c.expCost, 1e-12);
            EXPECT_NEAR(f.BreakEvenNav, c.expBreakEven, 1e-12);
        }
        if (c.latestValue) {
            EXPECT_NEAR(f.LatestValue, c.expLatestValue, 1e-9);
        }
    }
}

TEST(TradeFilter, FundTypeAndPeriod) {
    const TAllRecord t = T("000001", ttRedeem, 20070320, 10);
    struct Case {
        const char* fund;
        const char* type;
        int32_t from, to;
        bool passes;
    } cases[] = {
        {"所有基金", "所有交易", 20070101, 20071231, true},
        {"N000001", "赎回", 20070320, 20070320, true},   // both ends included
        {"N000002", "所有交易", 20070101, 20071231, false},
        {"所有基金", "申购前端", 20070101, 20071231, false},
        {"所有基金", "所有交易", 20070321, 20071231, false},
        {"所有基金", "所有交易", 20070101, 20070319, false},
    };
    for (const Case& c : cases) {
        TTradeFilter f{c.fund, c.type, c.from, c.to};
        EXPECT_EQ(f.Passes(t), c.passes) << c.fund << " " << c.type << " " << c.from << "-" << c.to;
    }
}

// Without a dividend table no record can be counted again: every other record stays.
TEST(TradeChanges, ModifyAndDeleteKeepWhatNoTableRebuildsAndRenumber) {
    TArrAllRecord trades = {
        T("000001", ttPurchaseFront, 20070101, 100),
        T("000002", ttPurchaseFront, 20070101, 100),
        T("000001", ttDividendReinvest, 20070401, 5),
        T("000001", ttSplit, 20070601, 300),
        T("000002", ttCashDividend, 20070601, 3, 2),
        T("000001", ttCashDividend, 20070301, 2, 2),
        T("000001", ttRedeem, 20070201, 10),     // appended late: out of date order
    };
    for (size_t i = 0; i < trades.size(); ++i) trades[i].Seq = int32_t(i);

    TArrAllRecord deleted = trades;
    std::vector<TAffectedRecord> affected;
    ASSERT_TRUE(DeleteTrade(deleted, 6, nullptr, &affected));
    // The redemption goes; the fund's three later records are touched and kept, in date order.
    EXPECT_EQ(affected.size(), 3u);
    ASSERT_EQ(deleted.size(), 6u);
    const int32_t kept[] = {20070101, 20070101, 20070301, 20070401, 20070601, 20070601};
    for (size_t i = 0; i < deleted.size(); ++i) {
        EXPECT_EQ(deleted[i].TradeDate, kept[i]) << i;
        EXPECT_EQ(deleted[i].Seq, int32_t(i));
    }
    EXPECT_EQ(deleted[5].Code, "000002");

    TArrAllRecord modified = trades;
    TAllRecord split = trades[3];
    split.Shares = 400;
    ASSERT_TRUE(ModifyTrade(modified, 3, split));
    // A split edited in place drops nothing of its own date; the trades come in date order, and
    // trades of one date keep their order.
    ASSERT_EQ(modified.size(), 7u);
    const int32_t dates[] = {20070101, 20070101, 20070201, 20070301, 20070401, 20070601, 20070601};
    for (size_t i = 0; i < modified.size(); ++i) {
        EXPECT_EQ(modified[i].TradeDate, dates[i]) << i;
        EXPECT_EQ(modified[i].Seq, int32_t(i));
    }
    EXPECT_EQ(modified[0].Code, "000001");
    EXPECT_EQ(modified[5].Shares, 400);
    EXPECT_EQ(modified[6].Code, "000002");

    EXPECT_FALSE(DeleteTrade(modified, 7));
    EXPECT_FALSE(ModifyTrade(modified, 99, split));
    EXPECT_EQ(modified.size(), 7u);
}

using SavedNav = AccountFolderTest;

TEST_F(SavedNav, DayOfTheSavedYearFile) {
    double nav = 0;
    EXPECT_FALSE(SavedDayNav("000001", 20070330, nav));   // no file
    EXPECT_FALSE(SavedDayNav("12345", 20070330, nav));
    ByteBuilder b;
    b.header(1, 7, 32, 43).at(11).u32(1).u8(0).u16(2007).text(20, "x").u16(2);
    b.i32(20070330).f32(1.3f).f32(2.3f).f32(0).f32(0);
    b.i32(20070329).f32(1.29f).f32(2.29f).f32(0).f32(0);
    const std::string dir = (home_ / "Data/F10/Fund/LSJJJZ/000001").string();
    std::filesystem::create_directories(dir);
    WriteForeign(dir + "/000001_2007.F10", b.take());
    ASSERT_TRUE(SavedDayNav("000001", 20070329, nav));
    EXPECT_FLOAT_EQ(float(nav), 1.29f);
    EXPECT_FALSE(SavedDayNav("000001", 20070331, nav));
    // A file that does not unpack is deleted.
    ASSERT_TRUE(WriteFileAtomic(dir + "/000001_2007.F10", std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(SavedDayNav("000001", 20070329, nav));
    EXPECT_FALSE(FileExists(dir + "/000001_2007.F10"));
}

}  // namespace
