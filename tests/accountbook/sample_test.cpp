// The sample account of SampleData opens, folds and dumps like any account.
#if defined(SAMPLEDATA_PATH) && defined(F10DUMP_PATH)
#include <gtest/gtest.h>

#include <set>

#include "AccountFixture.h"
#include "RunTool.h"
#include "uAccountFiles.h"
#include "uAccountList.h"
#include "uHoldings.h"

namespace {

using SampleAccount = AccountFolderTest;

TEST_F(SampleAccount, OpensFoldsAndDumps) {
    // The tool writes the sample account with the fixture's home as both server and program
    // folder, so the TAccountBook loaded next finds exactly that one account.
    auto r = RunTool(std::string(SAMPLEDATA_PATH) + " --server '" + (home_ / "server").string() + "' --program '" +
                     home_.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    TAccountBook book;
    book.Load();
    ASSERT_EQ(book.Accounts().size(), 1u);
    EXPECT_EQ(book.Login(0, "123456", false), TAccountResult::Ok);
    std::string prefix;
    ASSERT_TRUE(MakeAccountPrefix(book.Accounts()[0].AccountName, prefix));
    // The sample must already be in the current layout: both migrations are expected to report
    // false.
    EXPECT_FALSE(MigrateInnOut(prefix));
    EXPECT_FALSE(MigrateOldRecords(prefix));

    AccountHeader h;
    TArrAllRecord trades;
    ASSERT_TRUE(LoadTrades(prefix, h, trades));
    std::set<int32_t> types;
    for (const auto& t : trades) types.insert(t.TradeType);
    // Eleven distinct TradeType values must appear among the loaded trades.
    EXPECT_EQ(types.size(), 11u);   // every trade type
    const TArrCCMXRecord holdings = FoldHoldings(prefix);
    // Folding gives three holding lines in a fixed order: 500001 first with 1000 shares, 000001
    // last with some shares left.
    ASSERT_EQ(holdings.size(), 3u);
    EXPECT_EQ(holdings[0].Code, "500001");
    EXPECT_EQ(holdings[0].Shares, 1000);
    EXPECT_EQ(holdings[2].Code, "000001");
    EXPECT_GT(holdings[2].Shares, 0);
    TArrDinTouRecord plans;
    ASSERT_TRUE(LoadPlans(prefix, h, plans));
    EXPECT_EQ(plans.size(), 1u);
    TAttentionFile followed;
    ASSERT_TRUE(LoadOurFunds(prefix, followed));
    EXPECT_EQ(followed.Records.size(), 3u);

    // Each per-account file (prefix plus extension) and each shared account file must be read by
    // the dump tool with exit code 0.
    for (const char* ext : {".rec", ".din", ".our"}) {
        auto d = RunTool(std::string(F10DUMP_PATH) + " --json '" + prefix + ext + "'");
        EXPECT_EQ(d.exitCode, 0) << ext << d.out;
    }
    for (const char* f : {"Account.dat", "Account.key"}) {
        auto d = RunTool(std::string(F10DUMP_PATH) + " --json '" + Account(f) + "'");
        EXPECT_EQ(d.exitCode, 0) << f << d.out;
    }
}

}  // namespace
#endif
