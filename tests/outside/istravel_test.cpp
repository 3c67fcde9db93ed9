// Our stand-in code table library: look-ups, search and a missing or damaged file.
#include <gtest/gtest.h>

#include "base/AtomicFile.h"
#include "LoopbackServer.h"
#include "records/uFundCodeTable.h"
#include "interfaces/uPublicInterface.h"
#include "container/uZLibCompress.h"

namespace {

// Packs the records into System/FundCodeTable.F10 of the folder and loads them into a new table. A
// failed write is reported but the load still runs.
TIntfPtr<IIstravel> TableFrom(const std::vector<TCodeTableRec>& recs, TempFolder& tmp) {
    auto payload = WriteFundCodeTable(recs);
    std::string file = tmp.Path() + "System/FundCodeTable.F10";
    EXPECT_TRUE(WriteFileAtomic(file, PackContainer(payload.data(), payload.size())));
    auto table = TIntfPtr<IIstravel>::Adopt(CreateIstravelObject());
    table->LoadFromFile(file.c_str());
    return table;
}

// The order fixes the indexes: 500001 is at 1 and 3003 at 2.
const std::vector<TCodeTableRec> Funds = {
    {1, "华夏成长", CodeTypeOpenEnd},        // HXCZ
    {500001, "基金金泰", CodeTypeClosedEnd},  // JJJT
    {3003, "华夏现金增利", CodeTypeMoneyMarket},
    {510050, "上证50ETF", CodeTypeOpenEnd},
    {202001, "南方稳健成长", CodeTypeOpenEnd},
};

}  // namespace

TEST(Istravel, LooksUpCodesEntriesAndKinds) {
    TempFolder tmp;
    auto table = TableFrom(Funds, tmp);
    EXPECT_EQ(table->GetCount(), 5);
    EXPECT_EQ(table->IndexOfCode(500001), 1);
    EXPECT_EQ(table->IndexOfCode(999999), -1);
    EXPECT_EQ(table->GetCodeType(500001), CodeTypeClosedEnd);
    EXPECT_EQ(table->GetCodeType(1), CodeTypeOpenEnd);
    EXPECT_EQ(table->GetCodeType(424242), CodeTypeNone);
    // Codes print as six digits with leading zeros; codes below 0 or above six digits give an
    // empty text.
    EXPECT_STREQ(table->GetCodeText(1), "000001");
    EXPECT_STREQ(table->GetCodeText(101010), "101010");  // a pseudo-code gives its own digits
    EXPECT_STREQ(table->GetCodeText(1234567), "");
    EXPECT_STREQ(table->GetCodeText(-5), "");
    TCodeTableEntry e;
    ASSERT_TRUE(table->GetEntry(2, &e));
    EXPECT_EQ(e.Code, 3003);
    EXPECT_STREQ(e.Name, "华夏现金增利");
    // Index 5 is one past the end. A failed GetEntry clears the entry, so Code reads 0 afterwards.
    EXPECT_FALSE(table->GetEntry(5, &e));
    EXPECT_EQ(e.Code, 0);
    EXPECT_FALSE(table->GetEntry(-1, &e));
}

// Digits match the start of the six-digit code, so "00" finds 000001 and 003003 but not 500001.
// Letters match name initials, case-insensitively. Chinese text matches within the name. A kind
// other than -1 filters the results. Hits are joined by commas in table order.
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
    // A null text is treated like an empty one.
    EXPECT_STREQ(table->Search(nullptr, -1), "");
}

// A damaged or missing file empties a table that was already loaded, rather than keeping the old
// records.
TEST(Istravel, MissingOrDamagedFileLeavesTheTableEmpty) {
    TempFolder tmp;
    auto table = TableFrom(Funds, tmp);
    std::string damaged = tmp.Path() + "damaged.F10";
    WriteFileAtomic(damaged, std::vector<uint8_t>{9, 9, 9, 9, 9, 9});
    table->LoadFromFile(damaged.c_str());
    EXPECT_EQ(table->GetCount(), 0);
    EXPECT_STREQ(table->Search("hx", -1), "");
    table->LoadFromFile((tmp.Path() + "missing.F10").c_str());
    EXPECT_EQ(table->GetCount(), 0);
    // Even with no table loaded, code text still formats the digits, giving "000012" for 12.
    table->LoadFromFile(nullptr);
    EXPECT_STREQ(table->GetCodeText(12), "000012");
}
