// The profit history of one fund, worked by hand: a purchase, a cash dividend, a split, a switch
// out and a redemption of one fund, and the rows of the days between; zero cost and zero shares;
// the saved history read in the order of the date list.
#include <gtest/gtest.h>

#include "TradeRecords.h"
#include "AccountFixture.h"
#include "uAccountFiles.h"
#include "base/uFormat.h"
#include "uProfitHistory.h"
#include "container/uZLibCompress.h"

namespace {

TAllRecord T(int32_t type, const std::string& code, int32_t date, double nav, double shares, double fee, int32_t mode = 1) {
    return MakeTrade(type, code, "基金" + code, date, nav, shares, fee, mode, 0);
}

TFundLSJJJZ_List E(int32_t date, float nav, float change = 0, float growth = 0) { return {date, nav, nav + 1, change, growth}; }

std::string F2(double v) { return FormatF(v, 2); }

// Stored out of date order on purpose (a dividend record appended after later trades).
TArrAllRecord HandAccount() {
    return {
        T(ttPurchaseFront, "000001", 20070105, 1.0, 1000, 1.5),    // 1000 shares, 1015.00 put in
        T(ttSplit, "000001", 20070110, 0.55, 2000, 0),             // 2000 shares
        T(ttSwitchOut, "000001", 20070112, 0.60, 500, 0.5),        // 1500 shares, 298.50 switched out (fee off)
        T(ttRedeem, "000001", 20070115, 0.70, 1500, 0.5),          // 0 shares, 1044.75 taken out
        T(ttSwitchIn, "000002", 20070112, 0.30, 1005, 0.5),        // another fund: ignored
        T(ttCashDividend, "000001", 20070108, 0, 20, 0, 2),        // 20.00 in cash
    };
}

TEST(ProfitHistory, RowsOfTheHandAccount) {
    // Newest first, as the year files list them.
    const std::vector<TFundLSJJJZ_List> entries = {
        E(20070116, 0.71f), E(20070115, 0.70f), E(20070112, 0.60f, -0.01f, -0.0164f), E(20070110, 0.55f),
        E(20070109, 1.02f), E(20070108, 1.04f, 0.04f, 0.04f), E(20070105, 1.0f), E(20070104, 0.99f)};
    const auto rows = ProfitHistory(HandAccount(), "000001", entries, 20070101, 20071231);
    // Before the purchase and from the redemption on nothing is held.
    ASSERT_EQ(rows.size(), 5u);
    struct Want {
        int32_t date;
        double shares;
        const char* profit;
        const char* yield;
        const char* dayProfit;
    };
    const Want want[] = {
        {20070112, 1500, "203.50", "20.05", "-15.00"},   // 1500 x 0.60 + 298.50 + 20 - 1015
        {20070110, 2000, "105.00", "10.34", "0.00"},     // split: 2000 x 0.55 + 20 - 1015
        {20070109, 1000, "25.00", "2.46", "0.00"},
        {20070108, 1000, "45.00", "4.43", "40.00"},      // dividend day: 1040 + 20 - 1015
        {20070105, 1000, "-15.00", "-1.48", "0.00"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].Date);
        EXPECT_EQ(rows[i].Date, want[i].date);
        EXPECT_DOUBLE_EQ(rows[i].Shares, want[i].shares);
        EXPECT_DOUBLE_EQ(rows[i].Invested, 1015);
        EXPECT_EQ(F2(rows[i].TotalProfit()), want[i].profit);
        ASSERT_TRUE(rows[i].HasTotalYield());
        EXPECT_EQ(F2(rows[i].TotalYield()), want[i].yield);
        EXPECT_EQ(F2(rows[i].DayProfit()), want[i].dayProfit);
    }
    EXPECT_DOUBLE_EQ(rows[0].SwitchedOut, 298.5);
    EXPECT_DOUBLE_EQ(rows[0].CashDividends, 20);
    EXPECT_EQ(F2(rows[0].DayYield()), "-1.64");
}

TEST(ProfitHistory, QueryBoundsAreInclusive) {
    const std::vector<TFundLSJJJZ_List> entries = {E(20070112, 0.6f), E(20070110, 0.55f), E(20070109, 1.02f), E(20070108, 1.04f)};
    const auto rows = ProfitHistory(HandAccount(), "000001", entries, 20070109, 20070110);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Date, 20070110);
    EXPECT_EQ(rows[1].Date, 20070109);
}

TEST(ProfitHistory, ZeroCostAndZeroOrNegativeShares) {
    const std::vector<TFundLSJJJZ_List> entries = {E(20070110, 1.1f), E(20070105, 1.0f)};
    // Shares from a reinvested dividend only: held, but nothing was put in, so no return.
    auto rows = ProfitHistory({T(ttDividendReinvest, "000003", 20070105, 1.0, 100, 0)}, "000003", entries, 0, 99999999);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].HasTotalYield());
    EXPECT_EQ(F2(rows[0].TotalProfit()), "110.00");
    // More redeemed than held: the fund holds nothing from that day on.
    rows = ProfitHistory({T(ttPurchaseFront, "000004", 20070105, 1.0, 100, 0), T(ttRedeem, "000004", 20070110, 1.0, 150, 0)},
                         "000004", entries, 0, 99999999);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Date, 20070105);
    // No trade of the fund at all.
    EXPECT_TRUE(ProfitHistory(HandAccount(), "000009", entries, 0, 99999999).empty());
}

using SavedHistory = AccountFolderTest;

std::vector<uint8_t> YearPayload(uint16_t year, const std::vector<int32_t>& dates, uint8_t kind = 43) {
    ByteBuilder b;
    b.header(1, 7, 32, kind).at(11).u32(1).u8(0).u16(year).text(20, "").u16(uint16_t(dates.size()));
    for (int32_t d : dates) b.i32(d).f32(1.5f).f32(2.5f).f32(0.01f).f32(0.002f);
    return b.take();
}

void PutPacked(const std::string& file, const std::vector<uint8_t>& payload) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    ASSERT_TRUE(WriteFileAtomic(file, PackContainer(payload.data(), payload.size())));
}

TEST_F(SavedHistory, YearsInDateListOrderAndDamagedFilesDeleted) {
    const std::string dir = (home_ / "Data/F10/Fund/LSJJJZ/000001/").string();
    ByteBuilder list;
    list.header(1, 7, 32, 13).at(11).u32(1).u16(3).u32(2007).u32(2006).u32(2005);
    PutPacked(dir + "000001_DateList.F10", list.take());
    PutPacked(dir + "000001_2007.F10", YearPayload(2007, {20070105, 20070104}));
    PutPacked(dir + "000001_2006.F10", YearPayload(2006, {20061229}, 42));   // another kind: no entries
    PutPacked(dir + "000001_2005.F10", YearPayload(2005, {20051230}));
    TF10DateListRec dates;
    ASSERT_TRUE(LoadNavDateList("000001", dates));
    ASSERT_EQ(dates.Dates, (std::vector<uint32_t>{2007, 2006, 2005}));
    std::vector<TFundLSJJJZ_List> entries;
    ASSERT_TRUE(LoadNavHistory("000001", dates.Dates, entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Date, 20070105);
    EXPECT_EQ(entries[2].Date, 20051230);
    EXPECT_FLOAT_EQ(entries[0].Change, 0.01f);
    EXPECT_FLOAT_EQ(entries[0].GrowthRate, 0.002f);

    const std::vector<uint8_t> junk{1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(WriteFileAtomic(dir + "000001_2006.F10", junk));
    EXPECT_FALSE(LoadNavHistory("000001", dates.Dates, entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(FileExists(dir + "000001_2006.F10"));
    // No path for a code that is not six digits.
    EXPECT_FALSE(LoadNavDateList("../x", dates));
    EXPECT_EQ(NavDateListFileName("00001"), "");
}

}  // namespace
