// The code lookup's pinyin initials come from a table made when the library is built: they are
// the transliterator's for every Han character of GB2312 and every name of the sample code table,
// so the first typed key needs no transliterator.
#include <gtest/gtest.h>

#include <unicode/utf8.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "SampleWorldFixture.h"
#include "PinyinInitial.h"
#include "records/uFundCodeTable.h"

TEST(PinyinInitials, TheTableGivesWhatTheTransliteratorGives) {
    int characters = 0;
    ForEachGb2312Han([&](UChar32 c) {
        ++characters;
        const char table = TablePinyinInitial(char32_t(c));
        ASSERT_NE(table, 0) << "U+" << std::hex << c << " is not in the table";
        EXPECT_EQ(table == '-' ? 0 : table, IcuPinyinInitial(c)) << "U+" << std::hex << c;
    });
    EXPECT_EQ(characters, 6763);   // every Han character of GB2312
    // Every Han character of the sample code table's names is in the table.
    std::vector<TCodeTableRec> funds;
    ASSERT_TRUE(LoadFundCodeTable(TSampleWorld::ProgramTree() + "System/FundCodeTable.F10", funds));
    int named = 0;
    for (const TCodeTableRec& f : funds)
        for (int32_t i = 0; i < int32_t(f.Name.size());) {
            UChar32 c = 0;
            U8_NEXT(f.Name.data(), i, int32_t(f.Name.size()), c);
            UErrorCode status = U_ZERO_ERROR;
            if (uscript_getScript(c, &status) != USCRIPT_HAN) continue;
            ++named;
            const char table = TablePinyinInitial(char32_t(c));
            EXPECT_NE(table, 0) << f.Name;
            EXPECT_EQ(table == '-' ? 0 : table, IcuPinyinInitial(c)) << f.Name;
        }
    EXPECT_GT(named, 100);
}
