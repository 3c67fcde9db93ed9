// Two processes change the same file at the same moment: the first is stopped in the middle of its
// read-modify-write, holding the lock, when the second starts its own change. The second must wait
// for the lock (not read the file the first is about to replace), and once both are done the file
// holds both changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AccountFixture.h"
#include "LiveProcess.h"
#include "TradeRecords.h"
#include "base/AtomicFile.h"
#include "uAccountFiles.h"
#include "uAccountList.h"

namespace {

using LiveLocks = AccountFolderTest;

// Every wait of these tests: far beyond what a change takes on a busy machine, and below the
// time a change waits for a held lock before it gives up (5 s) where the second writer waits.
constexpr int kBound = 30000;

// Stops the process when it is about to write Account.key: it has read the list and holds its lock.
bool PauseBeforeKeyWrite(TAtomicStep Step, const std::string& FileName) {
    if (Step == TAtomicStep::Write && FileName == AccountKeyFileName()) TLiveProcess::Pause();
    return true;
}

bool Opens(const std::string& Name, const std::string& Password) {
    TAccountBook book;
    book.Load();
    const int i = book.FindAccount(Name);
    return i >= 0 && book.CheckPassword(size_t(i), Password);
}

bool HoldsTrade(const std::string& Prefix, const TAllRecord& Trade) {
    AccountHeader header;
    TArrAllRecord trades;
    LoadTrades(Prefix, header, trades);
    for (const TAllRecord& t : trades)
        if (SameTrade(t, Trade)) return true;
    return false;
}

// A trade write that adds Trade to the file as it is now, stopping (under the account's lock)
// after the file was read when Pause is set.
bool AddTrade(const std::string& Prefix, const TAllRecord& Trade, bool Pause) {
    return UpdateTrades(Prefix, [&](TArrAllRecord& trades) {
        trades.push_back(Trade);
        trades.back().Seq = int32_t(trades.size() - 1);
        if (Pause) TLiveProcess::Pause();
        return true;
    }) == TUpdateResult::Written;
}

TEST_F(LiveLocks, TheSecondWriterWaitsAndNeitherChangeIsLost) {
    {
        TAccountBook setup;
        setup.Load();
        ASSERT_EQ(setup.AddAccount("示例帐户", "123456", 39000), TAccountResult::Ok);
    }
    const std::string prefix = Prefix("示例帐户");
    const TAllRecord tradeOne = MakeTrade(ttPurchaseFront, "000001", "基金一", 20070110, 1.2, 1000, 1.5);
    const TAllRecord tradeTwo = MakeTrade(ttRedeem, "000002", "基金二", 20070320, 1.12, 300, 0.5);
    const TAllRecord kept = MakeTrade(ttSubscribeFront, "000003", "基金三", 20070105, 1.0, 5000, 1.0);
    ASSERT_TRUE(SaveTrades(prefix, AccountHeader{}, {kept}));

    struct Case {
        const char* name;
        std::string lockFile;
        std::function<bool()> first;    // stops in the middle of its change
        std::function<bool()> second;   // starts while the first is stopped
        std::function<bool()> bothKept;
    };
    const Case cases[] = {
        {"two accounts added at once", AccountListLockFileName(),
         [] {
             SetAtomicWriteHook(PauseBeforeKeyWrite);
             TAccountBook book;
             return book.AddAccount("甲", "jia", 39001) == TAccountResult::Ok;
         },
         [] {
             TAccountBook book;
             return book.AddAccount("乙", "yi", 39002) == TAccountResult::Ok;
         },
         [] { return Opens("甲", "jia") && Opens("乙", "yi") && Opens("示例帐户", "123456"); }},
        {"two trade writes to one account at once", AccountLockFileName(prefix),
         [&] { return AddTrade(prefix, tradeOne, true); }, [&] { return AddTrade(prefix, tradeTwo, false); },
         [&] { return HoldsTrade(prefix, kept) && HoldsTrade(prefix, tradeOne) && HoldsTrade(prefix, tradeTwo); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLiveProcess one(c.first);
        TLiveProcess two(c.second);
        ASSERT_TRUE(one.Start());
        ASSERT_TRUE(one.WaitPaused(kBound)) << "the first writer never got into its change";
        ASSERT_TRUE(two.Start());
        // The second writer either queues for the lock or (when the lock does not keep it out)
        // makes its change and ends while the first is still in the middle of its own.
        ASSERT_TRUE(TLiveProcess::WaitUntil([&] { return WaitsAtLock(c.lockFile) || two.Ended(); }, kBound))
            << "the second writer neither queued for the lock nor ended";
        EXPECT_FALSE(two.Ended()) << "the second writer changed the file while the first held it";
        ASSERT_TRUE(one.Resume());
        EXPECT_TRUE(one.Succeeded(kBound));
        EXPECT_TRUE(two.Succeeded(kBound));
        EXPECT_TRUE(c.bothKept()) << "a change of one writer was undone by the other";
    }
}

}  // namespace
