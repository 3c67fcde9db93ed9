// Every account-book reader over mutated bytes: it may throw EF10DataError, never crash or hang.
// Then the same through the files: damaged account files make loads fail cleanly and the
// conversions change nothing.
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "Mutate.h"
#include "uAccountFiles.h"
#include "uAccountList.h"
#include "uHoldings.h"
#include "container/uZLibCompress.h"

namespace {

std::vector<uint8_t> Seed(int32_t count, size_t recordSize) {
    ByteBuilder b;
    HandHeader(b, count, "pw");
    for (int32_t i = 0; i < count; ++i) {
        const size_t r = 51 + size_t(i) * recordSize;
        b.at(r).i32(i).at(r + 4).text(8, "000001").at(r + 13).text(20, gbk::kHuaXiaJiJin);
        b.at(r + recordSize - 1).u8(0);
    }
    return b.take();
}

template <typename F>
void Guarded(F f) {
    try {
        f();
    } catch (const EF10DataError&) {
    }
}

TEST(AccountMutation, PayloadReaders) {
    const std::vector<std::vector<uint8_t>> seeds = {Seed(2, 320), Seed(2, 299), Seed(2, 115),
                                                     Seed(2, 160), Seed(2, 99)};
    ForEachMutation(seeds, 1500, [](const std::vector<uint8_t>& bytes) {
        AccountHeader h;
        Guarded([&] {
            TArrAllRecord t = ReadTradesPayload(bytes, h);
            // What a damaged file holds still sorts, folds and values without harm.
            SortTrades(t, int(t.size()) - 1, tkDateOldest);
            TArrCCMXRecord hold = FoldHoldings(t);
            for (auto& r : hold) ValueHolding(r);
        });
        Guarded([&] { ReadPlansPayload(bytes, h); });
        Guarded([&] { ReadInnPayload(bytes, h); });
        Guarded([&] { ReadOutPayload(bytes, h); });
        Guarded([&] {
            if (IsOldTradesPayload(bytes)) ReadOldTradesPayload(bytes, h);
        });
        Guarded([&] { ReadAccountDat(bytes); });
        Guarded([&] { ReadAccountKeyPayload(bytes); });
    });
}

using AccountFileMutation = AccountFolderTest;

TEST_F(AccountFileMutation, DamagedFilesFailCleanly) {
    const std::string prefix = Prefix("alice");
    ByteBuilder buy;
    HandHeader(buy, 1).at(51).text(8, "000001").at(51 + 70).text(20, "2007/1/2").at(51 + 114).u8(0);
    const std::vector<uint8_t> inn = ForeignPack(buy.bytes());
    ForEachMutation({ForeignPack(Seed(2, 320))}, 300, [&](const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(WriteFileAtomic(TradeFileName(prefix), bytes));
        ASSERT_TRUE(WriteFileAtomic(InnFileName(prefix), inn));
        AccountHeader h;
        TArrAllRecord t;
        bool loaded = false;
        try {
            loaded = LoadTrades(prefix, h, t);
        } catch (const EF10DataError&) {
        }
        if (!loaded) {
            // A trade file that does not unpack: the conversions fail and leave every file alone.
            EXPECT_ANY_THROW(MigrateInnOut(prefix));
            EXPECT_EQ(FileBytes(TradeFileName(prefix)), bytes);
            EXPECT_EQ(FileBytes(InnFileName(prefix)), inn);
        }
    });
}

}  // namespace
