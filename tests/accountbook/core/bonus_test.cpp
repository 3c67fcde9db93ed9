// Dividend and split records found from the dividend table: the records of each kind and share
// group, figures worked by hand through the holdings fold, idempotence, the status file, and what a
// missing, damaged or foreign table or trade file does (nothing to the trade file).
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "TradeRecords.h"
#include "AccountFixture.h"
#include "base/TMemoryStream.h"
#include "uAccountFiles.h"
#include "uBonusRecords.h"
#include "records/uFundSsgk.h"
#include "uHoldings.h"

namespace {

TAllRecord Buy(const char* code, int32_t date, double shares, int32_t mode, double feeRate = 0) {
    return MakeTrade(ttPurchaseFront, code, "Fund", date, 1.0, shares, feeRate, mode);
}

struct Event {
    int32_t date, kind;
    double value, nav;
};
struct Fund {
    const char* code;
    std::vector<Event> events;
};

// FundBonus.F10 laid out by hand: header, lead, fund count, then per fund lead, code (text 8), name
// (text 20), type, status, third value, event count and 24-byte events.
std::vector<uint8_t> HandBonus(const std::vector<Fund>& funds, uint8_t kind = 47) {
    ByteBuilder b;
    b.header(1, 7, 36, kind).at(11).u32(1).u32(uint32_t(funds.size()));
    int status = 1;
    for (const Fund& f : funds) {
        b.u32(0).text(8, f.code).text(20, std::string("Name") + f.code).i32(22).i32(status++).i32(7);
        b.u32(uint32_t(f.events.size()));
        for (const Event& e : f.events) b.i32(e.date).i32(e.kind).f64(e.value).f64(e.nav);
    }
    return b.take();
}

TFundBonus ReadHand(const std::vector<uint8_t>& payload) {
    TFundBonus bonus;
    ReadFundBonus(TMemoryStream(payload), bonus, true);
    return bonus;
}

TEST(BonusDetection, RecordsOfEachKindAndGroup) {
    struct Case {
        const char* what;
        TArrAllRecord trades;
        std::vector<Event> events;
        // type, mode, shares of the records added; held of their rows
        std::vector<std::tuple<int32_t, int32_t, double, double>> added;
    } cases[] = {
        {"reinvested", {Buy("000001", 20070101, 1000, 1)}, {{20070628, 1, 0.05, 1.25}}, {{8, 1, 40.00, 1000}}},
        {"cash", {Buy("000001", 20070101, 1000, 2)}, {{20070628, 1, 0.05, 1.25}}, {{9, 2, 50.00, 1000}}},
        {"both groups",
         {Buy("000001", 20070101, 1000, 1), Buy("000001", 20070102, 600, 2)},
         {{20070628, 1, 0.05, 1.25}},
         {{8, 1, 40.00, 1000}, {9, 2, 30.00, 600}}},
        // A split sets the group's shares; the later dividend counts from them.
        {"split then dividend",
         {Buy("000001", 20070101, 1000, 1)},
         {{20070301, 2, 1.5, 0.8}, {20070628, 1, 0.1, 1.0}},
         {{10, 1, 1500.00, 1000}, {8, 1, 150.00, 1500}}},
        // A purchase on the event's date does not share in it; a redemption before it does reduce it.
        {"same-day purchase and a redemption",
         {Buy("000001", 20070101, 1000, 1), Buy("000001", 20070628, 500, 1),
          [] { TAllRecord r = Buy("000001", 20070301, 200, 1); r.TradeType = ttRedeem; return r; }()},
         {{20070628, 1, 0.05, 1.25}},
         {{8, 1, 32.00, 800}}},
        // Reinvested shares are rounded to cents, halves to even: 1 x 0.0125 / 1 = 0.0125 -> 0.01.
        {"rounding", {Buy("000001", 20070101, 1, 1)}, {{20070628, 1, 0.0125, 1.0}}, {{8, 1, 0.01, 1}}},
        // Events the account did not hold shares for, and impossible events, record nothing.
        {"before the first purchase", {Buy("000001", 20070701, 1000, 1)}, {{20070628, 1, 0.05, 1.25}}, {}},
        {"impossible events",
         {Buy("000001", 20070101, 1000, 1)},
         {{20070231, 1, 0.05, 1.25}, {20070628, 3, 0.05, 1.25}, {20070628, 1, -1, 1.25}, {20070628, 1, 0.05, 0}},
         {}},
    };
    for (Case& c : cases) {
        TArrAllRecord trades = c.trades;
        std::vector<TFundSsgk_Fund> status;
        const auto rows = DetectBonus(trades, ReadHand(HandBonus({{"000001", c.events}})), status);
        ASSERT_EQ(rows.size(), c.added.size()) << c.what;
        ASSERT_EQ(trades.size(), c.trades.size() + c.added.size()) << c.what;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto [type, mode, shares, held] = c.added[i];
            EXPECT_EQ(rows[i].TradeType, type) << c.what;
            EXPECT_EQ(rows[i].DividendMode, mode) << c.what;
            EXPECT_DOUBLE_EQ(rows[i].Held, held) << c.what;
            // The trade record with the same type and mode.
            bool found = false;
            for (const TAllRecord& t : trades)
                if (t.TradeType == type && t.DividendMode == mode && t.TradeDate == rows[i].Date) {
                    found = true;
                    EXPECT_DOUBLE_EQ(t.Shares, shares) << c.what;
                    EXPECT_EQ(t.FeeMode, 1);
                    EXPECT_EQ(t.DeductMode, 1);
                    EXPECT_EQ(t.Mark, 1);
                    EXPECT_EQ(t.Nav, rows[i].Nav);
                    EXPECT_EQ(t.Name, "Name000001");
                }
            EXPECT_TRUE(found) << c.what << " " << i;
        }
        // Oldest first and renumbered.
        for (size_t i = 0; i < trades.size(); ++i) {
            EXPECT_EQ(trades[i].Seq, int32_t(i));
            if (i) {
                EXPECT_LE(trades[i - 1].TradeDate, trades[i].TradeDate);
            }
        }
    }
}

TEST(BonusDetection, TheRowFigures) {
    TArrAllRecord trades{Buy("000001", 20070101, 1000, 1), Buy("000001", 20070101, 333, 2)};
    std::vector<TFundSsgk_Fund> status;
    const auto rows = DetectBonus(trades, ReadHand(HandBonus({{"000001", {{20070628, 1, 0.0333, 1.3}, {20070901, 2, 1.1, 1.0}}}})), status);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_DOUBLE_EQ(rows[0].Reinvested, 1000 * 0.0333 / 1.3);   // 25.615..., not rounded in the row
    EXPECT_DOUBLE_EQ(rows[0].PerUnit, 0.0333);
    EXPECT_EQ(rows[0].Ratio, 0);
    EXPECT_DOUBLE_EQ(rows[1].Cash, 333 * 0.0333);                 // 11.0889
    EXPECT_EQ(rows[1].Reinvested, 0);
    EXPECT_DOUBLE_EQ(rows[2].AfterSplit, (1000 + 25.62) * 1.1);   // the reinvested shares count
    EXPECT_DOUBLE_EQ(rows[2].Ratio, 1.1);
    EXPECT_DOUBLE_EQ(rows[3].AfterSplit, 333 * 1.1);
}

// Dividends and a split folded into holdings, worked by hand:
// 1000 reinvest-group shares at 1.0 with a 1.5 % fee, 600 cash-group shares at 1.0 without fee;
// dividend 0.05 at 1.25: 1000 x 0.05 / 1.25 = 40 shares reinvested, 600 x 0.05 = 30 yuan in cash;
// split 2 : the reinvest group 1040 -> 2080, the cash group 600 -> 1200.
TEST(BonusDetection, FoldedIntoHoldings) {
    TArrAllRecord trades{Buy("000001", 20070101, 1000, 1, 1.5), Buy("000001", 20070102, 600, 2)};
    std::vector<TFundSsgk_Fund> status;
    DetectBonus(trades, ReadHand(HandBonus({{"000001", {{20070628, 1, 0.05, 1.25}, {20071015, 2, 2.0, 1.3}}}})), status);
    const TArrCCMXRecord h = FoldHoldings(trades);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_DOUBLE_EQ(h[0].Shares, 3280);
    EXPECT_DOUBLE_EQ(h[0].Invested, 1000 * 1.015 + 600);
    EXPECT_DOUBLE_EQ(h[0].CashDividends, 30);
}

TEST(BonusDetection, OnlyHeldFundsButEveryStatus) {
    TArrAllRecord trades{Buy("000001", 20070101, 1000, 1)};
    std::vector<TFundSsgk_Fund> status;
    const auto rows = DetectBonus(
        trades, ReadHand(HandBonus({{"000002", {{20070628, 1, 0.05, 1.25}}}, {"000001", {{20070628, 1, 0.05, 1.25}}}})),
        status);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Code, "000001");
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0].Code, "000002");
    EXPECT_EQ(status[0].Status, 1);
    EXPECT_EQ(status[1].Code, "000001");
    EXPECT_EQ(status[1].Status, 2);
    EXPECT_EQ(status[1].Extra, 7);
}

class BonusFiles : public AccountFolderTest {
protected:
    void SetUp() override {
        AccountFolderTest::SetUp();
        prefix_ = Prefix("alice");
        ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, {Buy("000001", 20070101, 1000, 1), Buy("000003", 20070101, 10, 2)}));
        tradeBytes_ = FileBytes(TradeFileName(prefix_));
    }
    std::string prefix_;
    std::vector<uint8_t> tradeBytes_;
};

TEST_F(BonusFiles, SecondRunAddsNothing) {
    WriteForeign(FundBonusFileName(), HandBonus({{"000001", {{20070628, 1, 0.05, 1.25}}}, {"000003", {{20070301, 2, 2, 1}}}}));
    std::vector<TBonusRow> rows;
    EXPECT_EQ(DetectBonusRecords(prefix_, rows), TBonusOutcome::Added);
    EXPECT_EQ(rows.size(), 2u);
    AccountHeader h;
    TArrAllRecord trades;
    ASSERT_TRUE(LoadTrades(prefix_, h, trades));
    EXPECT_EQ(h.RecordCount, 4);
    const auto after = FileBytes(TradeFileName(prefix_));
    EXPECT_EQ(DetectBonusRecords(prefix_, rows), TBonusOutcome::NothingNew);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(FileBytes(TradeFileName(prefix_)), after);
    // The status file holds the table's funds, 21 bytes each.
    TFundSsgkData ssgk;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(FundSsgkFileName(), bytes));
    ReadFundSsgkBytes(bytes, ssgk);
    ASSERT_EQ(ssgk.Funds.size(), 2u);
    EXPECT_EQ(ssgk.Funds[1].Code, "000003");
}

TEST_F(BonusFiles, NoUsableTableLeavesTheTradeFile) {
    const std::vector<uint8_t> ssgk{1, 2, 3};
    ASSERT_TRUE(WriteFileAtomic(FundSsgkFileName(), ssgk));
    struct Case {
        const char* what;
        std::function<void()> put;
        TBonusOutcome outcome;
        bool tableStays;
    } cases[] = {
        {"missing", [] {}, TBonusOutcome::NoTable, false},
        {"damaged", [] { ASSERT_TRUE(WriteFileAtomic(FundBonusFileName(), std::vector<uint8_t>{40, 0, 0, 0, 7, 7})); },
         TBonusOutcome::BadTable, false},
        {"foreign", [] { WriteForeign(FundBonusFileName(), HandBonus({{"000001", {{20070628, 1, 0.05, 1.25}}}}, 48)); },
         TBonusOutcome::BadTable, false},
    };
    for (const Case& c : cases) {
        DeleteFileIfExists(FundBonusFileName());
        c.put();
        std::vector<TBonusRow> rows;
        EXPECT_EQ(DetectBonusRecords(prefix_, rows), c.outcome) << c.what;
        EXPECT_TRUE(rows.empty());
        EXPECT_EQ(FileBytes(TradeFileName(prefix_)), tradeBytes_) << c.what;
        EXPECT_EQ(FileBytes(FundSsgkFileName()), ssgk) << c.what;
        EXPECT_EQ(FileExists(FundBonusFileName()), c.tableStays) << c.what;
    }
}

TEST_F(BonusFiles, ADamagedTradeFileIsNotTouched) {
    WriteForeign(FundBonusFileName(), HandBonus({{"000001", {{20070628, 1, 0.05, 1.25}}}}));
    const std::vector<uint8_t> junk{9, 0, 0, 0, 1, 2, 3};
    ASSERT_TRUE(WriteFileAtomic(TradeFileName(prefix_), junk));
    std::vector<TBonusRow> rows;
    EXPECT_EQ(DetectBonusRecords(prefix_, rows), TBonusOutcome::BadTrades);
    EXPECT_EQ(FileBytes(TradeFileName(prefix_)), junk);
    EXPECT_TRUE(FileExists(FundBonusFileName()));
}

}  // namespace
