// The sample account of SampleData opens, folds and dumps like any account.
#if defined(SAMPLEDATA_PATH) && defined(F10DUMP_PATH)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>

#include "AccountFixture.h"
#include "RunTool.h"
#include "SampleWorldFixture.h"
#include "uAccountFiles.h"
#include "uAccountList.h"
#include "uHoldings.h"

namespace {

using SampleAccount = AccountFolderTest;

TEST_F(SampleAccount, OpensFoldsAndDumps) {
    ASSERT_TRUE(TSampleWorld::CopyProgramInto(home_.string()));
    TAccountBook book;
    book.Load();
    ASSERT_EQ(book.Accounts().size(), 1u);
    EXPECT_EQ(book.Login(0, "123456", false), TAccountResult::Ok);
    std::string prefix;
    ASSERT_TRUE(MakeAccountPrefix(book.Accounts()[0].AccountName, prefix));
    EXPECT_FALSE(MigrateInnOut(prefix));
    EXPECT_FALSE(MigrateOldRecords(prefix));

    AccountHeader h;
    TArrAllRecord trades;
    ASSERT_TRUE(LoadTrades(prefix, h, trades));
    std::set<int32_t> types;
    for (const auto& t : trades) types.insert(t.TradeType);
    EXPECT_EQ(types.size(), 11u);   // every trade type
    const TArrCCMXRecord holdings = FoldHoldings(prefix);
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

    for (const char* ext : {".rec", ".din", ".our"}) {
        auto d = RunTool(std::string(F10DUMP_PATH) + " --json '" + prefix + ext + "'");
        EXPECT_EQ(d.exitCode, 0) << ext << d.out;
    }
    for (const char* f : {"Account.dat", "Account.key"}) {
        auto d = RunTool(std::string(F10DUMP_PATH) + " --json '" + Account(f) + "'");
        EXPECT_EQ(d.exitCode, 0) << f << d.out;
    }
}

// Under the usual umask the sample program folder's account folder is the owner's alone, and so is
// every file in it: the account the sample user logs into is never readable by others.
TEST_F(SampleAccount, TheAccountFolderIsPrivate) {
    const mode_t oldMask = ::umask(022);
    std::filesystem::remove_all(home_ / "Data");
    auto r = RunTool(std::string(SAMPLEDATA_PATH) + " --server '" + (home_ / "server").string() + "' --program '" +
                     home_.string() + "'");
    ::umask(oldMask);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto mode = [](const std::filesystem::path& f) {
        struct stat st {};
        return ::stat(f.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    EXPECT_EQ(mode(home_ / "Data" / "Account"), 0700);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(home_ / "Data" / "Account")) {
        if (!e.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(mode(e.path()), 0600) << e.path();
    }
    EXPECT_GE(files, 5u);   // Account.dat, Account.key and the sample account's files at least
}

// Every regular file below a folder with its bytes, by path relative to the folder.
std::map<std::string, std::vector<uint8_t>> Snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[std::filesystem::relative(e.path(), root).string()] = FileBytes(e.path().string());
    return files;
}

// A second start over a program folder the user has changed: a new account with its trades,
// other watched and followed funds, changed settings. Nothing of the user's is replaced, no
// sample account comes back, and only a file that went missing is written again.
TEST_F(SampleAccount, ASecondStartKeepsEveryUserFile) {
    const std::string sample = std::string(SAMPLEDATA_PATH) + " --server '" + (home_ / "server").string() +
                               "' --program '" + home_.string() + "'";
    ASSERT_EQ(RunTool(sample).exitCode, 0);

    TAccountBook book;
    book.Load();
    ASSERT_EQ(book.Accounts().size(), 1u);
    std::string samplePrefix;
    ASSERT_TRUE(MakeAccountPrefix(book.Accounts()[0].AccountName, samplePrefix));
    // The user's changes, as the programs would write them.
    const std::vector<uint8_t> userBytes{'u', 's', 'e', 'r'};
    for (const std::string rel : {"Data/Account/Account.dat", "Data/Account/Account.key", "System/Attention.our",
                                  "Data/Account/ForeCast.dat"}) {
        ASSERT_TRUE(std::filesystem::exists(home_ / rel)) << rel;
        ASSERT_TRUE(WriteFileAtomic((home_ / rel).string(), userBytes)) << rel;
    }
    ASSERT_TRUE(WriteFileAtomic(samplePrefix + ".rec", userBytes));
    ASSERT_TRUE(WriteFileAtomic(Account("我的帐户.rec"), userBytes));
    ASSERT_TRUE(WriteFileAtomic((home_ / "System/config.ini").string(), userBytes));
    std::filesystem::remove(home_ / "System/FundCodeTable.F10");
    std::filesystem::remove(samplePrefix + ".our");
    const auto before = Snapshot(home_ / "Data" / "Account");
    const auto systemBefore = Snapshot(home_ / "System");

    ASSERT_EQ(RunTool(sample).exitCode, 0);

    // The account folder is exactly as the user left it: the removed .our of an account the user
    // keeps is the user's business too, since the account list is theirs now.
    EXPECT_EQ(Snapshot(home_ / "Data" / "Account"), before);
    const auto systemAfter = Snapshot(home_ / "System");
    for (const auto& [rel, bytes] : systemBefore) EXPECT_EQ(systemAfter.at(rel), bytes) << rel;
    // A file the user never had (here: removed) is written again.
    EXPECT_TRUE(std::filesystem::exists(home_ / "System/FundCodeTable.F10"));
}

}  // namespace
#endif
