// The account list and its passwords: hashes in Account.key, nothing in the clear, legacy clear-text
// passwords accepted once and then kept only as hashes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "AccountFixture.h"
#include "uAccountFiles.h"
#include "uAccountList.h"
#include "base/uTimeUtils.h"
#include "container/uZLibCompress.h"

namespace {

using AccountList = AccountFolderTest;

bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

std::vector<uint8_t> Payload(const std::string& file) {
    std::vector<uint8_t> p;
    LoadPayload(file, p);
    return p;
}

// An Account.dat written by an older version: passwords in the clear, no Account.key.
std::vector<uint8_t> LegacyAccountDat() {
    ByteBuilder b;
    b.at(0).text(16, "alice").at(17).text(16, "Secret1").at(34).u8(1).at(35).text(20, "2007-1-1 8:00:00")
        .at(56).text(16, "bob").at(73).text(16, "Other22").at(90).u8(0).at(91).text(20, "2007-1-2 8:00:00");
    return b.take();
}

TEST_F(AccountList, LegacyPasswordLogsInOnceThenOnlyTheHashRemains) {
    WriteForeign(AccountDatFileName(), LegacyAccountDat());
    TAccountBook book;
    book.Load();
    ASSERT_EQ(book.Accounts().size(), 2u);
    EXPECT_EQ(book.FindAccount("ALICE"), 0);
    EXPECT_EQ(book.Login(0, "secret1", false), TAccountResult::WrongPassword);   // case-sensitive
    EXPECT_FALSE(FileExists(AccountKeyFileName()));                             // nothing written
    EXPECT_EQ(book.Login(0, "Secret1", true), TAccountResult::Ok);

    // No clear text anywhere on disk any more, for either account.
    const std::vector<uint8_t> dat = Payload(AccountDatFileName());
    const std::vector<uint8_t> key = Payload(AccountKeyFileName());
    for (const char* pw : {"Secret1", "Other22"}) {
        EXPECT_FALSE(Contains(dat, pw)) << pw;
        EXPECT_FALSE(Contains(key, pw)) << pw;
    }
    for (size_t i = 17; i < 34; ++i) EXPECT_EQ(dat[i], 0) << i;
    EXPECT_EQ(dat[34], 1);   // remember flag kept, no password to fill in
    auto keys = ReadAccountKeyPayload(key);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_TRUE(keys[0].Hash.starts_with("$argon2id$"));

    // A fresh start: both accounts open with their old passwords, through the hashes only.
    TAccountBook again;
    again.Load();
    EXPECT_EQ(again.Accounts()[0].Password, "");
    EXPECT_TRUE(again.CheckPassword(0, "Secret1"));
    EXPECT_TRUE(again.CheckPassword(1, "Other22"));
    EXPECT_FALSE(again.CheckPassword(1, ""));
    EXPECT_FALSE(again.CheckPassword(0, "Other22"));
    EXPECT_EQ(again.Login(1, "Other22", false), TAccountResult::Ok);
}

TEST_F(AccountList, AddChangeAndDeleteAccounts) {
    TAccountBook book;
    book.Load();   // no files: no accounts
    EXPECT_TRUE(book.Accounts().empty());
    const TDateTime now = EncodeDate(2007, 5, 10) + 0.5;
    EXPECT_EQ(book.AddAccount("../evil", "x", now), TAccountResult::InvalidName);
    EXPECT_EQ(book.AddAccount("", "x", now), TAccountResult::InvalidName);
    EXPECT_FALSE(FileExists(AccountDatFileName()));

    ASSERT_EQ(book.AddAccount("一二三四五六七八九", "", now), TAccountResult::Ok);   // cut to 16 bytes
    ASSERT_EQ(book.AddAccount("Alice", "pw", now), TAccountResult::Ok);
    EXPECT_EQ(book.AddAccount("一二三四五六七八", "x", now), TAccountResult::NameExists);
    ASSERT_EQ(book.AddAccount("alice", "pw2", now), TAccountResult::Ok);   // differs in case only
    ASSERT_EQ(book.Accounts().size(), 3u);
    EXPECT_EQ(book.Accounts()[0].AccountName, "一二三四五六七八");
    EXPECT_EQ(book.Accounts()[1].CreateTime, "2007-5-10 12:00:00");
    EXPECT_EQ(book.FindAccount("ALICE"), 1);   // the first listed
    EXPECT_TRUE(book.CheckPassword(0, ""));    // an empty password may be set
    // Each new account has its empty .inn, with no password in its header.
    std::string prefix;
    ASSERT_TRUE(MakeAccountPrefix("Alice", prefix));
    EXPECT_EQ(Payload(InnFileName(prefix)), std::vector<uint8_t>(51, 0));

    TAccountBook reloaded;
    reloaded.Load();
    ASSERT_EQ(reloaded.Accounts().size(), 3u);
    EXPECT_TRUE(reloaded.CheckPassword(2, "pw2"));
    EXPECT_FALSE(reloaded.CheckPassword(2, "pw"));

    // Change: the old password must match; remember flag and time are reset.
    ASSERT_EQ(book.Login(1, "pw", true), TAccountResult::Ok);
    EXPECT_EQ(book.Accounts()[1].RememberPassword, 1);
    EXPECT_EQ(book.ChangePassword(1, "wrong", "new", now + 1), TAccountResult::WrongPassword);
    EXPECT_TRUE(book.CheckPassword(1, "pw"));
    ASSERT_EQ(book.ChangePassword(1, "pw", "new", now + 1), TAccountResult::Ok);
    EXPECT_EQ(book.Accounts()[1].RememberPassword, 0);
    EXPECT_EQ(book.Accounts()[1].CreateTime, "2007-5-11 12:00:00");
    EXPECT_FALSE(book.CheckPassword(1, "pw"));
    EXPECT_TRUE(book.CheckPassword(1, "new"));
    EXPECT_TRUE(book.CheckPassword(2, "pw2"));   // the other Alice is untouched

    // Delete: asks for the password; removes .inn, record and key; leaves the account's files.
    ASSERT_TRUE(SaveTrades(prefix, AccountHeader{}, {}));
    EXPECT_EQ(book.DeleteAccount(1, "pw"), TAccountResult::WrongPassword);
    EXPECT_EQ(book.Accounts().size(), 3u);
    ASSERT_EQ(book.DeleteAccount(1, "new"), TAccountResult::Ok);
    ASSERT_EQ(book.Accounts().size(), 2u);
    EXPECT_EQ(book.Accounts()[1].AccountName, "alice");
    EXPECT_FALSE(FileExists(InnFileName(prefix)));
    EXPECT_TRUE(FileExists(TradeFileName(prefix)));
    auto keys = ReadAccountKeyPayload(Payload(AccountKeyFileName()));
    ASSERT_EQ(keys.size(), 2u);
    for (const auto& k : keys) EXPECT_NE(k.AccountName, "Alice");
    EXPECT_EQ(book.DeleteAccount(5, "x"), TAccountResult::NoSuchAccount);
}

// A list that cannot be written changes nothing in memory.
TEST_F(AccountList, FailedWriteKeepsTheList) {
    TAccountBook book;
    book.Load();
    ASSERT_EQ(book.AddAccount("alice", "pw", 0), TAccountResult::Ok);
    // Every write of the list fails as an I/O error would.
    SetAtomicWriteHook([](TAtomicStep, const std::string& File) { return File.find("Account.dat") == std::string::npos; });
    EXPECT_EQ(book.AddAccount("bob", "pw", 0), TAccountResult::WriteFailed);
    EXPECT_EQ(book.Accounts().size(), 1u);
    std::string bob;
    ASSERT_TRUE(MakeAccountPrefix("bob", bob));
    EXPECT_FALSE(FileExists(InnFileName(bob)));
    // A login only reads: the flag that could not be written waits for the next login.
    EXPECT_EQ(book.Login(0, "pw", true), TAccountResult::Ok);
    EXPECT_EQ(book.Accounts()[0].RememberPassword, 0);
    SetAtomicWriteHook(nullptr);
    // A list that cannot even be read (its name taken by a folder) is not written over either.
    std::filesystem::remove(AccountDatFileName());
    std::filesystem::create_directories(AccountDatFileName());
    EXPECT_EQ(book.AddAccount("bob", "pw", 0), TAccountResult::Unreadable);
    EXPECT_FALSE(FileExists(InnFileName(bob)));
}

// On a full disk or in a folder where no file can be made, the accounts still open: a login reads,
// and what it would write (the remember flag, the hash of a legacy password) waits for a login that
// can write it. A change that must write says that the lock file cannot be made, not that another
// program is writing. The lock file's name taken by a folder stands for a folder nobody, root
// included, can create a file in; the write hook for a full disk.
TEST_F(AccountList, ALoginOpensWhereNothingCanBeWritten) {
    WriteForeign(AccountDatFileName(), LegacyAccountDat());
    const std::vector<uint8_t> before = FileBytes(AccountDatFileName());
    struct Case {
        const char* what;
        bool noLockFile;
        bool diskFull;
    } cases[] = {{"no lock file", true, false}, {"disk full", false, true}, {"both", true, true}};
    for (const Case& c : cases) {
        if (c.noLockFile) std::filesystem::create_directories(AccountListLockFileName());
        if (c.diskFull) SetAtomicWriteHook([](TAtomicStep, const std::string&) { return false; });
        TAccountBook book;
        book.Load();
        EXPECT_EQ(book.Login(0, "Secret1", true), TAccountResult::Ok) << c.what;
        EXPECT_EQ(book.Login(1, "Other22", false), TAccountResult::Ok) << c.what;
        EXPECT_EQ(book.Login(1, "other22", false), TAccountResult::WrongPassword) << c.what;
        EXPECT_EQ(FileBytes(AccountDatFileName()), before) << c.what;
        EXPECT_FALSE(FileExists(AccountKeyFileName())) << c.what;
        EXPECT_EQ(book.AddAccount("carol", "pw", 0), c.noLockFile ? TAccountResult::NoLock : TAccountResult::WriteFailed)
            << c.what;
        SetAtomicWriteHook(nullptr);
        std::filesystem::remove(AccountListLockFileName());
    }
    // Once the folder takes writes again, the next login turns the clear texts into hashes.
    TAccountBook book;
    book.Load();
    EXPECT_EQ(book.Login(0, "Secret1", true), TAccountResult::Ok);
    EXPECT_TRUE(FileExists(AccountKeyFileName()));
    EXPECT_EQ(book.Accounts()[0].RememberPassword, 1);
}

TEST_F(AccountList, DamagedFilesAreErrors) {
    ASSERT_TRUE(WriteFileAtomic(AccountDatFileName(), std::vector<uint8_t>{80, 0, 0, 0, 0x78, 0xDA, 0}));
    TAccountBook book;
    EXPECT_THROW(book.Load(), EF10DataError);
    TAccountList list;
    EXPECT_THROW(LoadAccountList(list), EF10DataError);
    std::filesystem::remove(AccountDatFileName());
    ASSERT_TRUE(WriteFileAtomic(AccountKeyFileName(), std::vector<uint8_t>{1, 2, 3}));
    EXPECT_THROW(book.Load(), EF10DataError);
    EXPECT_FALSE(VerifyPasswordHash("", ""));
    EXPECT_FALSE(VerifyPasswordHash("$argon2id$garbage", "x"));
    EXPECT_FALSE(VerifyPasswordHash(std::string(300, '$'), "x"));
}

// The hashing library is opened when a password is first hashed, not when a program starts (each
// test runs in a process of its own); a hash made then checks against its password only.
TEST(AccountPasswords, TheHashingLibraryLoadsAtTheFirstPassword) {
    EXPECT_EQ(dlopen("libsodium.so.23", RTLD_LAZY | RTLD_NOLOAD), nullptr);
    const std::string hash = HashPassword("Secret1");
    ASSERT_FALSE(hash.empty());
    EXPECT_TRUE(VerifyPasswordHash(hash, "Secret1"));
    EXPECT_FALSE(VerifyPasswordHash(hash, "Secret2"));
    void* loaded = dlopen("libsodium.so.23", RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr);
    if (loaded) dlclose(loaded);
}

}  // namespace
