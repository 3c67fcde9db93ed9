// The code table file: records at their offsets, the kinds after them, short payloads and counts.
#include <gtest/gtest.h>

#include "ByteBuilder.h"
#include "base/GbkCodec.h"
#include "base/PayloadLimits.h"
#include "Mutate.h"
#include "records/uFundCodeTable.h"
#include "interfaces/uPublicInterface.h"

namespace {

const std::vector<TCodeTableRec> Funds = {
    {1, "华夏成长", CodeTypeOpenEnd},
    {500001, "基金金泰", CodeTypeClosedEnd},
    {3003, "华夏现金增利", CodeTypeMoneyMarket},
};

}  // namespace

TEST(CodeTableFile, ReadsRecordsLaidOutByHand) {
    std::string name1 = Utf8ToGbk("华夏成长");
    ByteBuilder b;
    b.at(0).u32(2);                                  // count; bytes 4..15 not read
    b.at(4).u32(0xFFFFFFFF);
    b.at(16).u32(1).at(20).text(33, name1);          // record 0
    b.at(54).u32(500001).at(58).text(33, "ABC", 40); // record 1, length byte past the width
    b.at(92).i32(10).i32(20);                        // the kinds after the records
    auto recs = ReadFundCodeTable(b.bytes());
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].Code, 1u);
    EXPECT_EQ(recs[0].Name, "华夏成长");
    EXPECT_EQ(recs[0].Kind, 10);
    EXPECT_EQ(recs[1].Code, 500001u);
    EXPECT_EQ(recs[1].Name.substr(0, 3), "ABC");
    EXPECT_EQ(recs[1].Name.size(), 33u);  // clamped to the field
    EXPECT_EQ(recs[1].Kind, 20);

    // Our writer lays the same offsets out.
    auto written = WriteFundCodeTable({{1, "华夏成长", 10}});
    ASSERT_EQ(written.size(), 16u + 38u + 4u);
    EXPECT_EQ(written[16], 1);
    EXPECT_EQ(written[20], name1.size());
    EXPECT_EQ(std::string(written.begin() + 21, written.begin() + 21 + name1.size()), name1);
    EXPECT_EQ(written[54], 10);
}

TEST(CodeTableFile, ShortPayloadsAndHugeCounts) {
    // Without the kinds (the layout the account book reads) every kind is 0.
    ByteBuilder b;
    b.at(0).u32(1).at(16).u32(7).at(20).text(33, "X");
    auto recs = ReadFundCodeTable(b.bytes());
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].Kind, 0);
    // A count the payload does not supply reads as zero records.
    ByteBuilder c;
    c.at(0).u32(3);
    recs = ReadFundCodeTable(c.bytes());
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[2].Code, 0u);
    // A count past the allocation cap fails the read.
    ByteBuilder d;
    d.at(0).u32(0xFFFFFFFF);
    EXPECT_THROW(ReadFundCodeTable(d.bytes()), EF10DataError);
    ForEachMutation({WriteFundCodeTable(Funds)}, 2000, [](const std::vector<uint8_t>& bytes) {
        try {
            ReadFundCodeTable(bytes);
        } catch (const EF10DataError&) {
        }
    });
}
