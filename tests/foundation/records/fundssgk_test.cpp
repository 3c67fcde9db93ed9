// Purchase-status files: FundBonus.F10 -> FundSsgk.F10, reading the status file, and the texts.
#include <atomic>
#include <gtest/gtest.h>

#include "ByteBuilder.h"
#include "base/TMemoryStream.h"
#include "WatchedFixture.h"
#include "records/uFundSsgk.h"

namespace {

TEST(FundSsgkTexts, TypeAndStatusTexts) {
    const std::pair<int32_t, const char*> types[] = {
        {10, "封闭型"}, {21, "股票型"}, {22, "积极配置型"}, {23, "保守配置型"}, {24, "普通债券型"},
        {25, "短债型"}, {26, "保本型"}, {27, "LOF型"}, {28, "ETF型"}, {29, "QDII型"}, {60, "货币型"},
        {0, ""}, {11, ""}, {20, ""}, {30, ""}, {61, ""}, {-21, ""},
    };
    for (const auto& [code, text] : types) EXPECT_EQ(FundTypeText(code), text) << code;

    const struct {
        int32_t status;
        const char* purchase;
        const char* redeem;
    } statuses[] = {
        {1, "开放", "开放"}, {2, "开放", "暂停"}, {3, "开放", "封闭"}, {4, "暂停", "开放"}, {5, "暂停", "暂停"},
        {6, "暂停", "封闭"}, {7, "封闭", "开放"}, {8, "封闭", "暂停"}, {9, "封闭", "封闭"},
        {0, "", ""}, {10, "", ""}, {-1, "", ""}, {-2147483647 - 1, "", ""},
    };
    for (const auto& s : statuses) {
        EXPECT_EQ(PurchaseStatusText(s.status), s.purchase) << s.status;
        EXPECT_EQ(RedeemStatusText(s.status), s.redeem) << s.status;
    }
}

TEST(FundSsgkLookup, LastMatchCountsAndMissingFundIsStockFundOpen) {
    TFundSsgkData d;
    d.Funds = {{"000001", 27, 6, 0}, {"00001", 60, 9, 0}, {"000001", 28, 5, 0}};
    d.Count = 3;
    int32_t type = 0, status = 0;
    FundSsgkCodes(d, "000001", type, status);
    EXPECT_EQ(type, 28);
    EXPECT_EQ(status, 5);
    FundSsgkCodes(d, "0000010", type, status);   // same start, other length: no entry
    EXPECT_EQ(type, 21);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(FundTypeText(type) + PurchaseStatusText(status) + RedeemStatusText(status), "股票型开放开放");
    EXPECT_EQ(FindFundSsgk(d, "00001")->FundType, 60);
    EXPECT_EQ(FindFundSsgk(TFundSsgkData{}, "000001"), nullptr);
}

class FundSsgkFileTest : public ProgramFolderTest {};

// Two 21-byte records laid out by hand, 42 bytes.
std::vector<uint8_t> TwoStatusRecords() {
    ByteBuilder b;
    b.at(0).text(8, "000001").at(9).i32(27).at(13).i32(6).at(17).i32(5);
    b.at(21).text(8, "500001").at(30).i32(10).at(34).i32(9).at(38).i32(-1);
    return b.take();
}

TEST_F(FundSsgkFileTest, RecordCountIsSizeOver21RoundedWithoutCap) {
    const auto two = TwoStatusRecords();
    const struct {
        size_t length;
        int32_t count;
    } cases[] = {{0, 0}, {10, 0}, {11, 1}, {21, 1}, {31, 1}, {32, 2}, {42, 2}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes(two.begin(), two.begin() + c.length);
        WriteRaw("Data/Account/FundSsgk.F10", bytes);
        TFundSsgkData d;
        LoadFundSsgk(d);
        ASSERT_EQ(d.Count, c.count) << c.length;
        ASSERT_EQ(d.Funds.size(), size_t(c.count));
        if (c.length >= 21) {
            EXPECT_EQ(d.Funds[0].Code, "000001");
            EXPECT_EQ(d.Funds[0].FundType, 27);
            EXPECT_EQ(d.Funds[0].Status, 6);
            EXPECT_EQ(d.Funds[0].Extra, 5);
        }
        if (c.length == 32) {   // second record: its code, then zero where the file ends
            EXPECT_EQ(d.Funds[1].Code, "500001");
            EXPECT_EQ(d.Funds[1].FundType, 10);   // the type's first two bytes are present
            EXPECT_EQ(d.Funds[1].Status, 0);
            EXPECT_EQ(d.Funds[1].Extra, 0);
        }
    }
    // Every fund's status counts: no 500-entry cap here.
    std::vector<TFundSsgk_Fund> many;
    for (int i = 0; i < 600; ++i) many.push_back({FormatFundCode(i), 21, 1, 0});
    WriteRaw("Data/Account/FundSsgk.F10", WriteFundSsgkRecords(many));
    TFundSsgkData d;
    LoadFundSsgk(d);
    EXPECT_EQ(d.Count, 600);
    EXPECT_EQ(d.Funds[599].Code, "000599");

    std::remove(Path("Data/Account/FundSsgk.F10").c_str());
    LoadFundSsgk(d);
    EXPECT_EQ(d.Count, 0);
    EXPECT_TRUE(d.Funds.empty());
}

// FundBonus.F10 payload laid out by hand: two funds, the first with two events.
ByteBuilder BonusBytes(uint8_t group = 36, uint8_t kind = 47, uint32_t fundCount = 2) {
    ByteBuilder b;
    b.header(1, 7, group, kind);
    b.at(11).u32(0x11).at(15).u32(fundCount);
    // fund 1 at 19: lead, code(9), name(21), type, status, extra, M, 2 x 24 bytes of events
    b.at(19).u32(0xAABBCCDD).at(23).text(8, "000001").at(32).text(20, gbk::kHuaXia + gbk::kJiJin);
    b.at(53).i32(27).at(57).i32(6).at(61).i32(5).at(65).u32(2);
    b.at(69).i32(20070630).at(73).i32(1).at(77).f64(0.05).at(85).f64(1.234);
    b.at(93).i32(20071231).at(97).i32(2).at(101).f64(2.0).at(109).f64(0.987);
    // fund 2 at 117
    b.at(117).u32(0).at(121).text(8, "500001").at(130).text(20, "B");
    b.at(151).i32(10).at(155).i32(9).at(159).i32(-1).at(163).u32(0);
    return b;
}

TEST_F(FundSsgkFileTest, ConvertWritesOne21ByteRecordPerFundAndKeepsTheDividendTable) {
    WritePacked("Data/Account/FundBonus.F10", BonusBytes().bytes());
    TFundSsgkData d;
    LoadFundSsgk(d);
    EXPECT_EQ(ReadRaw("Data/Account/FundSsgk.F10"), TwoStatusRecords());
    EXPECT_TRUE(FileExists(Path("Data/Account/FundBonus.F10")));
    ASSERT_EQ(d.Count, 2);
    EXPECT_EQ(d.Funds[1].Code, "500001");
    EXPECT_EQ(d.Funds[1].Extra, -1);

    TMemoryStream payload(BonusBytes().take());
    TFundBonus bonus;
    ReadFundBonus(payload, bonus, true);
    ASSERT_EQ(bonus.Funds.size(), 2u);
    EXPECT_EQ(bonus.First, 0x11u);
    EXPECT_EQ(bonus.Funds[0].Lead, 0xAABBCCDDu);
    EXPECT_EQ(bonus.Funds[0].Name, "华夏基金");
    ASSERT_EQ(bonus.Funds[0].Events.size(), 2u);
    EXPECT_EQ(bonus.Funds[0].Events[1].Date, 20071231);
    EXPECT_EQ(bonus.Funds[0].Events[1].Kind, 2);
    EXPECT_DOUBLE_EQ(bonus.Funds[0].Events[1].Value, 2.0);
    EXPECT_DOUBLE_EQ(bonus.Funds[0].Events[1].Nav, 0.987);
    // Our writer lays out the same bytes.
    EXPECT_EQ(WriteFundBonusPayload(bonus), BonusBytes().bytes());
}

// Every show of a market table loads the statuses. While neither the dividend table nor the status
// file changed since the last conversion, the table is not read again; a change of either converts
// again, so the status file always follows the dividend table.
std::atomic<int> GBonusReads{0};
bool CountBonusReads(const std::string& FileName) {
    if (FileName.size() >= 13 && FileName.compare(FileName.size() - 13, 13, "FundBonus.F10") == 0) ++GBonusReads;
    return true;
}

TEST_F(FundSsgkFileTest, TheStatusFileFollowsTheDividendTableWithoutReadingItAtEveryLoad) {
    SetReadFileHook(&CountBonusReads);
    struct Unhook {
        ~Unhook() { SetReadFileHook(nullptr); }
    } unhook;
    WritePacked("Data/Account/FundBonus.F10", BonusBytes().bytes());
    TFundSsgkData d;
    LoadFundSsgk(d);
    ASSERT_EQ(ReadRaw("Data/Account/FundSsgk.F10"), TwoStatusRecords());
    GBonusReads = 0;
    for (int i = 0; i < 3; ++i) LoadFundSsgk(d);
    EXPECT_EQ(GBonusReads, 0) << "an unchanged dividend table read again";
    EXPECT_EQ(d.Count, 2);

    // The status file changed by something else: converted again from the table.
    WriteRaw("Data/Account/FundSsgk.F10", {1, 2, 3});
    LoadFundSsgk(d);
    EXPECT_EQ(ReadRaw("Data/Account/FundSsgk.F10"), TwoStatusRecords());
    EXPECT_EQ(d.Count, 2);

    // A new dividend table of the same size: its statuses, at the next load.
    auto changed = BonusBytes();
    changed.at(57).i32(4);
    WritePacked("Data/Account/FundBonus.F10", changed.bytes());
    LoadFundSsgk(d);
    ASSERT_EQ(d.Count, 2);
    EXPECT_EQ(d.Funds[0].Status, 4);

    // The status file removed: written again.
    std::remove(Path("Data/Account/FundSsgk.F10").c_str());
    LoadFundSsgk(d);
    EXPECT_EQ(d.Count, 2);
    EXPECT_TRUE(FileExists(Path("Data/Account/FundSsgk.F10")));
}

TEST_F(FundSsgkFileTest, DamagedOrForeignDividendTableIsDeletedAndStatusFileKept) {
    auto hugeEvents = BonusBytes();
    hugeEvents.at(65).u32(0xFFFFFFFF);   // 4 G events cannot be allocated
    const struct {
        const char* what;
        std::vector<uint8_t> raw;
    } cases[] = {
        {"kind 48", PackContainer(BonusBytes(36, 48).bytes().data(), BonusBytes(36, 48).size())},
        {"group 35", PackContainer(BonusBytes(35, 47).bytes().data(), BonusBytes(35, 47).size())},
        {"short payload", PackContainer((const uint8_t*)"abcde", 5)},
        {"damaged container", {200, 0, 0, 0, 0x78, 0xDA, 9, 9, 9}},
        {"empty file", {}},
        {"huge event count", PackContainer(hugeEvents.bytes().data(), hugeEvents.size())},
        {"huge fund count", PackContainer(BonusBytes(36, 47, 0xFFFFFFFF).bytes().data(), BonusBytes().size())},
    };
    const std::vector<uint8_t> previous = {1, 2, 3};
    for (const auto& c : cases) {
        WriteRaw("Data/Account/FundSsgk.F10", previous);
        WriteRaw("Data/Account/FundBonus.F10", c.raw);
        TFundSsgkData d;
        LoadFundSsgk(d);
        EXPECT_FALSE(FileExists(Path("Data/Account/FundBonus.F10"))) << c.what;
        EXPECT_EQ(ReadRaw("Data/Account/FundSsgk.F10"), previous) << c.what;
    }
}

TEST_F(FundSsgkFileTest, CountBeyondTheFileStopsAtItsEnd) {
    // A million funds promised, two present: two records, at once.
    WritePacked("Data/Account/FundBonus.F10", BonusBytes(36, 47, 1000000).bytes());
    TFundSsgkData d;
    LoadFundSsgk(d);
    EXPECT_EQ(ReadRaw("Data/Account/FundSsgk.F10"), TwoStatusRecords());
    EXPECT_EQ(d.Count, 2);
}

}  // namespace
