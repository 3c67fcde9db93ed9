// Two processes on one account list: the first reads the list, a second process makes its change,
// then the first makes its own from the copy it read. Nothing the second did is undone, and after
// a password change only the new password opens the account.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AccountFixture.h"
#include "LiveProcess.h"
#include "uAccountFiles.h"
#include "uAccountList.h"

namespace {

using AccountListProcesses = AccountFolderTest;

// Runs Change on a book of its own in a second process; true when the child's change answered Ok.
bool InAnotherProcess(const std::function<TAccountResult(TAccountBook&)>& Change) {
    TLiveProcess other([&Change] {
        try {
            TAccountBook book;
            book.Load();
            return Change(book) == TAccountResult::Ok;
        } catch (...) {
            return false;
        }
    });
    return other.Run();
}

size_t IndexOf(const TAccountBook& Book, const std::string& Name) {
    const int i = Book.FindAccount(Name);
    return i < 0 ? Book.Accounts().size() : size_t(i);
}

// What the files hold now, read by a fresh book.
TAccountBook OnDisk() {
    TAccountBook book;
    book.Load();
    return book;
}

bool Opens(const std::string& Name, const std::string& Password) {
    const TAccountBook book = OnDisk();
    const int i = book.FindAccount(Name);
    return i >= 0 && book.CheckPassword(size_t(i), Password);
}

TEST_F(AccountListProcesses, NothingTheOtherProcessDidIsUndone) {
    {
        TAccountBook setup;
        setup.Load();
        ASSERT_EQ(setup.AddAccount("示例帐户", "123456", 39000), TAccountResult::Ok);
        ASSERT_EQ(setup.AddAccount("甲", "jia", 39000), TAccountResult::Ok);
    }

    // A logs in with "remember" while B adds 新帐户.
    TAccountBook a;
    a.Load();
    ASSERT_TRUE(InAnotherProcess([](TAccountBook& b) { return b.AddAccount("新帐户", "xin", 39001); }));
    EXPECT_EQ(a.Login(IndexOf(a, "示例帐户"), "123456", true), TAccountResult::Ok);
    EXPECT_TRUE(Opens("新帐户", "xin"));
    EXPECT_EQ(OnDisk().Accounts()[IndexOf(OnDisk(), "示例帐户")].RememberPassword, 1);
    // The window's copy is what the files hold now.
    EXPECT_GE(a.FindAccount("新帐户"), 0);

    // A adds 另一帐户 while B changes 示例帐户's password.
    a.Load();
    ASSERT_TRUE(InAnotherProcess([](TAccountBook& b) {
        return b.ChangePassword(IndexOf(b, "示例帐户"), "123456", "654321", 39002);
    }));
    EXPECT_EQ(a.AddAccount("另一帐户", "ling", 39002), TAccountResult::Ok);
    EXPECT_TRUE(Opens("示例帐户", "654321"));
    EXPECT_FALSE(Opens("示例帐户", "123456"));
    EXPECT_TRUE(Opens("另一帐户", "ling"));
    EXPECT_TRUE(Opens("新帐户", "xin"));

    // A deletes 甲 while B adds 乙: 乙 stays listed, with its key.
    a.Load();
    ASSERT_TRUE(InAnotherProcess([](TAccountBook& b) { return b.AddAccount("乙", "yi", 39003); }));
    EXPECT_EQ(a.DeleteAccount(IndexOf(a, "甲"), "jia"), TAccountResult::Ok);
    EXPECT_LT(OnDisk().FindAccount("甲"), 0);
    EXPECT_TRUE(Opens("乙", "yi"));
}

// A login or a change made with a password checked against a copy that is no longer what the files
// hold says so and writes nothing: the old password never opens an account whose password changed,
// and an account deleted meanwhile is not listed again.
TEST_F(AccountListProcesses, AStaleCheckWritesNothing) {
    {
        TAccountBook setup;
        setup.Load();
        ASSERT_EQ(setup.AddAccount("示例帐户", "123456", 39000), TAccountResult::Ok);
        ASSERT_EQ(setup.AddAccount("甲", "jia", 39000), TAccountResult::Ok);
    }
    struct Case {
        const char* name;
        std::function<TAccountResult(TAccountBook&)> other;   // B, in its own process
        std::function<TAccountResult(TAccountBook&)> mine;    // A, from the copy read before
        TAccountResult expected;
    };
    const Case cases[] = {
        {"login after a password change",
         [](TAccountBook& b) { return b.ChangePassword(IndexOf(b, "示例帐户"), "123456", "654321", 39001); },
         [](TAccountBook& a) { return a.Login(IndexOf(a, "示例帐户"), "123456", true); }, TAccountResult::KeyChanged},
        {"password change of a deleted account",
         [](TAccountBook& b) { return b.DeleteAccount(IndexOf(b, "甲"), "jia"); },
         [](TAccountBook& a) { return a.ChangePassword(IndexOf(a, "甲"), "jia", "new", 39002); },
         TAccountResult::NotListed},
    };
    for (const Case& c : cases) {
        TAccountBook a;
        a.Load();
        ASSERT_TRUE(InAnotherProcess(c.other)) << c.name;
        const auto dat = FileBytes(AccountDatFileName());
        const auto key = FileBytes(AccountKeyFileName());
        EXPECT_EQ(c.mine(a), c.expected) << c.name;
        EXPECT_EQ(FileBytes(AccountDatFileName()), dat) << c.name;
        EXPECT_EQ(FileBytes(AccountKeyFileName()), key) << c.name;
    }
    EXPECT_TRUE(Opens("示例帐户", "654321"));
    EXPECT_FALSE(Opens("示例帐户", "123456"));
    EXPECT_LT(OnDisk().FindAccount("甲"), 0);
}

}  // namespace
