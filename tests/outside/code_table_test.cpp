// The code table file and our stand-in code table library.
#include <gtest/gtest.h>

#include "base/AtomicFile.h"
#include "ByteBuilder.h"
#include "base/GbkCodec.h"
#include "LoopbackServer.h"
#include "Mutate.h"
#include "records/uFundCodeTable.h"
#include "interfaces/uPublicInterface.h"
#include "container/uZLibCompress.h"

namespace {

// Writes the records, packs them into a container under System/ and loads a new library object
// from that file, so every lookup test goes through write, pack and load.
TIntfPtr<IIstravel> TableFrom(const std::vector<TCodeTableRec>& recs, TempFolder& tmp) {
    auto payload = WriteFundCodeTable(recs);
    std::string file = tmp.Path() + "System/FundCodeTable.F10";
    EXPECT_TRUE(WriteFileAtomic(file, PackContainer(payload.data(), payload.size())));
    auto table = TIntfPtr<IIstravel>::Adopt(CreateIstravelObject());
    table->LoadFromFile(file.c_str());
    return table;
}

const std::vector<TCodeTableRec> Funds = {
    {1, "华夏成长", CodeTypeOpenEnd},        // HXCZ
    {500001, "基金金泰", CodeTypeClosedEnd},  // JJJT
    {3003, "华夏现金增利", CodeTypeMoneyMarket},
    {510050, "上证50ETF", CodeTypeOpenEnd},
    {202001, "南方稳健成长", CodeTypeOpenEnd},
};

}  // namespace

// The layout is a 4-byte count, 12 unread bytes, then 38-byte records (a 4-byte code and a 34-byte
// text), and after all records one 4-byte kind per record. That puts record 1 at 16 + 38 = 54 and
// the kinds at 16 + 2 * 38 = 92.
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
    // For one record this is 16 + 38 + 4 = 58 bytes, with its kind at 16 + 38 = 54.
    ASSERT_EQ(written.size(), 16u + 38u + 4u);
    EXPECT_EQ(written[16], 1);
    // Byte 20 holds the name's length and the GBK name bytes follow from 21.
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
    // With a count of 3 and no record bytes, the reader returns three records with every field
    // zero.
    c.at(0).u32(3);
    recs = ReadFundCodeTable(c.bytes());
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[2].Code, 0u);
    // A count past the allocation cap fails the read.
    ByteBuilder d;
    // A count of 0xFFFFFFFF records is above the allocation cap, so the read throws EF10DataError.
    d.at(0).u32(0xFFFFFFFF);
    EXPECT_THROW(ReadFundCodeTable(d.bytes()), EF10DataError);
    // Mutated copies of a valid payload may read normally or throw EF10DataError; any other
    // exception leaves the lambda and fails the test.
    ForEachMutation({WriteFundCodeTable(Funds)}, 2000, [](const std::vector<uint8_t>& bytes) {
        try {
            ReadFundCodeTable(bytes);
        } catch (const EF10DataError&) {
        }
    });
}

// IndexOfCode gives the position in file order, or -1 when the code is absent. GetCodeText pads to
// six digits, even for codes not in the table, and gives "" for a negative code or one with seven
// digits.
TEST(Istravel, LooksUpCodesEntriesAndKinds) {
    TempFolder tmp;
    auto table = TableFrom(Funds, tmp);
    EXPECT_EQ(table->GetCount(), 5);
    EXPECT_EQ(table->IndexOfCode(500001), 1);
    EXPECT_EQ(table->IndexOfCode(999999), -1);
    EXPECT_EQ(table->GetCodeType(500001), CodeTypeClosedEnd);
    EXPECT_EQ(table->GetCodeType(1), CodeTypeOpenEnd);
    EXPECT_EQ(table->GetCodeType(424242), CodeTypeNone);
    EXPECT_STREQ(table->GetCodeText(1), "000001");
    EXPECT_STREQ(table->GetCodeText(101010), "101010");  // a pseudo-code gives its own digits
    EXPECT_STREQ(table->GetCodeText(1234567), "");
    EXPECT_STREQ(table->GetCodeText(-5), "");
    TCodeTableEntry e;
    ASSERT_TRUE(table->GetEntry(2, &e));
    EXPECT_EQ(e.Code, 3003);
    EXPECT_STREQ(e.Name, "华夏现金增利");
    // An index past the end returns false and leaves the entry zeroed, as Code 0 shows.
    EXPECT_FALSE(table->GetEntry(5, &e));
    EXPECT_EQ(e.Code, 0);
    EXPECT_FALSE(table->GetEntry(-1, &e));
}

// Search returns a comma-separated code list. Digits match the start of the six-digit code,
// letters match the name's initials in either case, and Chinese text matches within the name. A
// kind of -1 allows every kind, while any other kind keeps only codes of that kind.
TEST(Istravel, SearchByDigitsInitialsAndName) {
    TempFolder tmp;
    auto table = TableFrom(Funds, tmp);
    struct Case {
        const char* text;
        int32_t kind;
        const char* expect;
    } cases[] = {
        {"0000", -1, "000001"},
        {"00", -1, "000001,003003"},
        {"5", -1, "500001,510050"},
        {"51", -1, "510050"},
        {"hx", -1, "000001,003003"},
        {"HXCZ", -1, "000001"},
        {"hxxj", -1, "003003"},
        {"szo", -1, ""},
        {"SZ50", -1, "510050"},
        {"jjjt", -1, "500001"},
        {"nfwjcz", -1, "202001"},
        {"成长", -1, "000001,202001"},
        {"hx", CodeTypeMoneyMarket, "003003"},
        {"5", CodeTypeClosedEnd, "500001"},
        {"", -1, ""},
        {"  ", -1, ""},
        {"zzzz", -1, ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(table->Search(c.text, c.kind), c.expect) << c.text << " kind " << c.kind;
    // A null text gives an empty list.
    EXPECT_STREQ(table->Search(nullptr, -1), "");
}

TEST(Istravel, MissingOrDamagedFileLeavesTheTableEmpty) {
    TempFolder tmp;
    auto table = TableFrom(Funds, tmp);
    std::string damaged = tmp.Path() + "damaged.F10";
    // Six bytes of 9 do not form a container, so the load fails.
    WriteFileAtomic(damaged, std::vector<uint8_t>{9, 9, 9, 9, 9, 9});
    table->LoadFromFile(damaged.c_str());
    // A failed load also empties a table that was loaded before.
    EXPECT_EQ(table->GetCount(), 0);
    EXPECT_STREQ(table->Search("hx", -1), "");
    table->LoadFromFile((tmp.Path() + "missing.F10").c_str());
    EXPECT_EQ(table->GetCount(), 0);
    table->LoadFromFile(nullptr);
    // Code text still works on an empty table, because it only formats the number.
    EXPECT_STREQ(table->GetCodeText(12), "000012");
}
