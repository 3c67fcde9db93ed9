// Kill and failure points of the account list's writes: whichever write of an add, a password change
// or a delete fails (EIO) or is the last one before the process dies, every listed account opens
// afterwards with exactly its password (the old or the new one for the account being changed), never
// with an empty one, and the next write clears the temporary files the dead writer left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "AccountFixture.h"
#include "uAccountFiles.h"
#include "uAccountList.h"

namespace {

using AccountListCrash = AccountFolderTest;

std::atomic<int> GStep{0};
std::atomic<int> GTarget{-1};
std::atomic<bool> GKill{false};

bool StepHook(TAtomicStep, const std::string&) {
    const int step = GStep.fetch_add(1);
    if (step != GTarget.load()) return true;
    if (GKill.load()) _exit(77);
    return false;
}

void ArmHook(int Target, bool Kill) {
    GStep = 0;
    GTarget = Target;
    GKill = Kill;
    SetAtomicWriteHook(&StepHook);
}

// Account.dat laid out by hand (56-byte records), clear-text passwords as an older version wrote them.
void WriteAccountDatByHand(const std::vector<std::pair<std::string, std::string>>& Accounts) {
    ByteBuilder b;
    for (size_t i = 0; i < Accounts.size(); ++i) {
        const size_t base = i * 56;
        b.at(base).text(16, Accounts[i].first).at(base + 17).text(16, Accounts[i].second).at(base + 34).u8(0)
            .at(base + 35).text(20, "2007-1-1 8:00:00");
    }
    WriteForeign(AccountDatFileName(), b.take());
}

// alice and bob with keys, carol from an older version (clear text, no key yet).
void WriteStartingBook() {
    static const std::vector<TAccountKey> keys = {{"alice", HashPassword("alice-pw")}, {"bob", HashPassword("bob-pw")}};
    ASSERT_TRUE(SavePayload(AccountKeyFileName(), WriteAccountKeyPayload(keys)));
    WriteAccountDatByHand({{"alice", ""}, {"bob", ""}, {"carol", "carol-pw"}});
}

struct TCase {
    const char* Name;
    std::function<TAccountResult(TAccountBook&)> Op;
    // The passwords each account may open with afterwards (exactly one of them must).
    std::map<std::string, std::vector<std::string>> Passwords;
    // Accounts that must still be listed.
    std::set<std::string> MustList;
};

const TCase& Case(const std::string& Name) {
    static const std::vector<TCase> cases = {
        {"add", [](TAccountBook& b) { return b.AddAccount("dave", "dave-pw", 0); },
         {{"alice", {"alice-pw"}}, {"bob", {"bob-pw"}}, {"carol", {"carol-pw"}}, {"dave", {"dave-pw"}}},
         {"alice", "bob", "carol"}},
        {"change", [](TAccountBook& b) { return b.ChangePassword(0, "alice-pw", "alice-new", 0); },
         {{"alice", {"alice-pw", "alice-new"}}, {"bob", {"bob-pw"}}, {"carol", {"carol-pw"}}},
         {"alice", "bob", "carol"}},
        {"delete", [](TAccountBook& b) { return b.DeleteAccount(1, "bob-pw"); },
         {{"alice", {"alice-pw"}}, {"bob", {"bob-pw"}}, {"carol", {"carol-pw"}}},
         {"alice", "carol"}},
    };
    for (const TCase& c : cases)
        if (Name == c.Name) return c;
    throw std::logic_error("no such case");
}

void ExpectEveryAccountOpensWithItsPassword(const TCase& C, const std::string& Where) {
    TAccountBook book;
    ASSERT_NO_THROW(book.Load()) << Where;
    std::set<std::string> listed;
    for (size_t i = 0; i < book.Accounts().size(); ++i) {
        const std::string name = book.Accounts()[i].AccountName;
        listed.insert(name);
        auto it = C.Passwords.find(name);
        ASSERT_NE(it, C.Passwords.end()) << Where << ": unexpected account " << name;
        EXPECT_FALSE(book.CheckPassword(i, "")) << Where << ": " << name << " opens without a password";
        int opening = 0;
        for (const std::string& pw : it->second) opening += book.CheckPassword(i, pw) ? 1 : 0;
        EXPECT_EQ(opening, 1) << Where << ": " << name;
    }
    for (const std::string& name : C.MustList) EXPECT_TRUE(listed.count(name)) << Where << ": " << name << " lost";
}

void RunEveryWritePoint(const AccountFolderTest&, const std::string& Name) {
    const TCase& c = Case(Name);
    // How many write steps the operation takes when nothing goes wrong.
    WriteStartingBook();
    int steps = 0;
    {
        TAccountBook book;
        book.Load();
        ArmHook(-1, false);
        ASSERT_EQ(c.Op(book), TAccountResult::Ok);
        steps = GStep.load();
        SetAtomicWriteHook(nullptr);
        ExpectEveryAccountOpensWithItsPassword(c, Name + " without faults");
    }
    ASSERT_GE(steps, 4);   // at least two files, each written and renamed

    const std::string folder = AccountFolder();
    for (int target = 0; target < steps; ++target) {
        for (bool kill : {false, true}) {
            const std::string where = Name + (kill ? " killed at step " : " failing at step ") + std::to_string(target);
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            WriteStartingBook();
            if (kill) {
                const pid_t pid = fork();
                ASSERT_GE(pid, 0);
                if (pid == 0) {
                    ArmHook(target, true);
                    TAccountBook book;
                    book.Load();
                    c.Op(book);
                    _exit(0);
                }
                int status = 0;
                ASSERT_EQ(waitpid(pid, &status, 0), pid);
                ASSERT_TRUE(WIFEXITED(status));
                EXPECT_EQ(WEXITSTATUS(status), 77) << where << ": the step was never reached";
            } else {
                TAccountBook book;
                book.Load();
                ArmHook(target, false);
                const TAccountResult result = c.Op(book);
                SetAtomicWriteHook(nullptr);
                EXPECT_TRUE(result == TAccountResult::Ok || result == TAccountResult::WriteFailed) << where;
            }
            ExpectEveryAccountOpensWithItsPassword(c, where);

            // The next write (a login that turns the remember flag over) clears what the dead writer
            // left and keeps every password.
            TAccountBook next;
            next.Load();
            ASSERT_FALSE(next.Accounts().empty());
            const std::string first = next.Accounts()[0].AccountName;
            const bool remember = next.Accounts()[0].RememberPassword == 0;
            bool loggedIn = false;
            for (const std::string& pw : c.Passwords.at(first))
                loggedIn = loggedIn || next.Login(0, pw, remember) == TAccountResult::Ok;
            EXPECT_TRUE(loggedIn) << where;
            for (const auto& e : std::filesystem::directory_iterator(folder))
                EXPECT_FALSE(IsAtomicTempName(e.path().string())) << where << ": " << e.path();
            ExpectEveryAccountOpensWithItsPassword(c, where + ", then a login");
        }
    }
}

TEST_F(AccountListCrash, AddSurvivesEveryWritePoint) { RunEveryWritePoint(*this, "add"); }
TEST_F(AccountListCrash, ChangeSurvivesEveryWritePoint) { RunEveryWritePoint(*this, "change"); }
TEST_F(AccountListCrash, DeleteSurvivesEveryWritePoint) { RunEveryWritePoint(*this, "delete"); }

// A listed account whose key is gone opens only through a non-empty clear text of an older version.
TEST_F(AccountListCrash, KeylessAccountNeedsItsClearText) {
    // "lost": its key is gone and its clear text empty, as this version writes it; "old": clear text.
    WriteAccountDatByHand({{"lost", ""}, {"old", "old-pw"}});
    TAccountBook book;
    book.Load();
    EXPECT_FALSE(book.CheckPassword(0, ""));
    EXPECT_EQ(book.Login(0, "", false), TAccountResult::WrongPassword);
    EXPECT_EQ(book.Login(1, "", false), TAccountResult::WrongPassword);
    ASSERT_EQ(book.Login(1, "old-pw", false), TAccountResult::Ok);
    // The upgrade hashed the one clear text there was and gave the lost account no key.
    std::vector<uint8_t> payload;
    ASSERT_TRUE(LoadPayload(AccountKeyFileName(), payload));
    const auto keys = ReadAccountKeyPayload(payload);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].AccountName, "old");
    TAccountBook again;
    again.Load();
    EXPECT_FALSE(again.CheckPassword(0, ""));
    EXPECT_TRUE(again.CheckPassword(1, "old-pw"));
}

// Temporary files of a writer that no longer runs are removed by the next write in their folder;
// those of a running writer, and files that only look alike, stay.
TEST_F(AccountListCrash, StaleTemporaryFilesGoWithTheNextWrite) {
    const std::string folder = AccountFolder();
    const pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    const std::string stale = folder + "Account.dat.tmp" + std::to_string(dead) + "_3_1a2b";
    const std::string live = folder + "Account.key.tmp" + std::to_string(getpid()) + "_9_ff";
    const std::string lookalike = folder + "notes.tmp" + std::to_string(dead) + "_x";
    for (const std::string& f : {stale, live, lookalike}) ASSERT_TRUE(WriteFileAtomic(f, std::vector<uint8_t>{1}));
    EXPECT_TRUE(IsAtomicTempName(stale));
    EXPECT_FALSE(IsAtomicTempName(lookalike));
    EXPECT_FALSE(IsAtomicTempName("Account.dat"));
    ASSERT_TRUE(WriteFileAtomic(folder + "other.dat", std::vector<uint8_t>{2}));
    EXPECT_FALSE(FileExists(stale));
    EXPECT_TRUE(FileExists(live));
    EXPECT_TRUE(FileExists(lookalike));
}

}  // namespace
