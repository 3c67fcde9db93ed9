// Golden tests of the three statement records: every double of the record gets a value of its
// own, and each is checked through the offset tables the pages use.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "Mutate.h"
#include "GoldenPayloads.h"
#include "ReaderFixtures.h"
#include "container/uF10DataTypes.h"
#include "records/uFundFinanceFiles.h"
#include "container/uZLibCompress.h"

namespace {

using namespace golden;

// The first two arguments are the group and kind each reader checks, and the third is the record
// length in bytes. 120 holds the lead plus the doubles at offsets 8 to 112.
TEST(FinanceFiles, CWZBGoldenThroughLabelTable) {
    auto s = StreamOf(StatementBytes(18, 25, 120));
    TFundCWZBData r;
    ASSERT_TRUE(TFundCWZBFile::ReadCWZBData(s, r));
    EXPECT_EQ(r.Lead, 0x0A0B0C0Du);
    EXPECT_EQ(r.ReportDate, 20071231u);
    // Each double holds ValueFor of its own offset, so a field read from the wrong place shows.
    // Offset 8 gives 1008.25 and offset 112 gives 1112.25.
    for (const auto& f : CWZBFields) EXPECT_EQ(r.ValueAt(f.Offset), ValueFor(f.Offset)) << f.Label;
    EXPECT_EQ(r.ValueAt(8), 1008.25);
    EXPECT_EQ(r.ValueAt(112), 1112.25);
    EXPECT_STREQ(CWZBFields[5].Label, "可分配收益率");
    EXPECT_EQ(CWZBFields[5].Offset, 48);
}

TEST(FinanceFiles, ZCFZGoldenThroughLabelTable) {
    auto s = StreamOf(StatementBytes(13, 20, 320));
    TFundZCFZData r;
    ASSERT_TRUE(TFundZCFZFile::ReadZCFZData(s, r));
    EXPECT_EQ(r.ReportDate, 20071231u);
    for (const auto& f : ZCFZFields) EXPECT_EQ(r.ValueAt(f.Offset), ValueFor(f.Offset)) << f.Label;
    // The table covers every double of the record exactly once, in record order.
    for (size_t i = 0; i < ZCFZFields.size(); ++i) EXPECT_EQ(ZCFZFields[i].Offset, 8 + 8 * i);
    // The field at index ZCFZAssetCount sits at 176 = 8 + 8 * 21, so 21 asset rows come before it.
    EXPECT_STREQ(ZCFZFields[ZCFZAssetCount - 1].Label, "*基金资产净值");
    EXPECT_EQ(ZCFZFields[ZCFZAssetCount].Offset, 176);
    EXPECT_STREQ(ZCFZFields.back().Label, "*基金单位净值");
}

TEST(FinanceFiles, LRFPGoldenRows) {
    auto s = StreamOf(StatementBytes(14, 21, 728));
    TFundLRFPData r;
    ASSERT_TRUE(TFundLRFPFile::ReadLRFPData(s, r));
    for (size_t row = 0; row < LRFPRowCount; ++row) {
        // Row r keeps this year at 8 + 16r and last year at 16 + 16r. Row 44's last-year double
        // sits at 720 and ends at 728, the record length.
        EXPECT_EQ(r.ValueAt(LRFPThisYearOffset(row)), ValueFor(8 + 16 * row));
        EXPECT_EQ(r.ValueAt(LRFPLastYearOffset(row)), ValueFor(16 + 16 * row));
    }
    EXPECT_EQ(LRFPLastYearOffset(44) + 8, 728u);
    EXPECT_STREQ(LRFPRowLabels[0], "一、收入");
    EXPECT_STREQ(LRFPRowLabels[36], "        基金份额调整影响数");
    EXPECT_STREQ(LRFPRowLabels[44], " 期末基金未分配净收益");
}

TEST(FinanceFiles, FieldNamesAreUnique) {
    std::set<std::string> names;
    // The prefixes c and z keep the two tables apart, so only a name repeated within one table
    // fails.
    for (const auto& f : CWZBFields) EXPECT_TRUE(names.insert(std::string("c") + f.Name).second) << f.Name;
    for (const auto& f : ZCFZFields) EXPECT_TRUE(names.insert(std::string("z") + f.Name).second) << f.Name;
}

TEST(FinanceFiles, WrongGroupOrKindAndShortRecords) {
    auto s = StreamOf(StatementBytes(13, 20, 320));
    TFundLRFPData l;
    l.Lead = 42;
    // Statement bytes with group 13 and kind 20 are refused by the LRFP reader, and Lead keeps its
    // 42.
    EXPECT_FALSE(TFundLRFPFile::ReadLRFPData(s, l));
    EXPECT_EQ(l.Lead, 42u);
    TFundCWZBData c;
    EXPECT_FALSE(TFundCWZBFile::ReadCWZBData(s, c));

    auto full = StatementBytes(18, 25, 120);
    ExpectCutReadsAsZeros<TFundCWZBData>(full, &TFundCWZBFile::ReadCWZBData);
    ExpectCutReadsAsZeros<TFundZCFZData>(StatementBytes(13, 20, 320), &TFundZCFZFile::ReadZCFZData);
    ExpectCutReadsAsZeros<TFundLRFPData>(StatementBytes(14, 21, 728), &TFundLRFPFile::ReadLRFPData);
    // Cut in the middle of the double at offset 64: it and all after it are zero.
    full.resize(11 + 64 + 3);
    auto cs = StreamOf(full);
    ASSERT_TRUE(TFundCWZBFile::ReadCWZBData(cs, c));
    EXPECT_EQ(c.ValueAt(56), ValueFor(56));
    EXPECT_EQ(c.ValueAt(64), 0);
    EXPECT_EQ(c.ValueAt(112), 0);
}

// Each mutated buffer is fed to all three readers; results are ignored, only a crash fails.
TEST(FinanceFiles, Fuzz) {
    std::vector<std::vector<uint8_t>> seeds = {StatementBytes(18, 25, 120), StatementBytes(13, 20, 320),
                                               StatementBytes(14, 21, 728)};
    ForEachMutation(seeds, 2000, [](const std::vector<uint8_t>& d) {
        TMemoryStream a(d), b(d), c(d);
        TFundCWZBData x;
        TFundZCFZData y;
        TFundLRFPData z;
        TFundCWZBFile::ReadCWZBData(a, x);
        TFundZCFZFile::ReadZCFZData(b, y);
        TFundLRFPFile::ReadLRFPData(c, z);
    });
}

}  // namespace
