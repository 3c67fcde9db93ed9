// The restore of the account folder as one transaction: the backup's accounts come back with their
// passwords; at every point where a restore is killed, every listed account opens and the backup's
// list never stands over files the backup did not put there yet; at every point where a step
// fails, the folder is as it was before, byte for byte, modes and times too; no temporary file
// outlives a restore; locks that cannot be had are named as what they are.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>

#include "AccountFixture.h"
#include "LiveProcess.h"
#include "LoopbackServer.h"
#include "WriteStepPlan.h"
#include "base/AtomicFile.h"
#include "uAccountFiles.h"
#include "uAccountList.h"
#include "uAccountRestore.h"
#include "uBackupFile.h"

namespace {

// The Nth step of one kind (counted over every file written) fails or ends the process; with Nth
// 0 the hook only counts. Where Sabotage is set it runs inside the failing step.
struct TNthStep {
    TAtomicStep Step = TAtomicStep::Rename;
    int Nth = 0;
    bool Kill = false;
    std::atomic<int> Seen{0};
    void (*Sabotage)() = nullptr;
};
TNthStep GNthStep;

bool NthStepHook(TAtomicStep Step, const std::string&) {
    if (Step != GNthStep.Step) return true;
    if (++GNthStep.Seen != GNthStep.Nth) return true;
    if (GNthStep.Kill) ::kill(::getpid(), SIGKILL);
    if (GNthStep.Sabotage) GNthStep.Sabotage();
    return false;
}

void PlanNthStep(TAtomicStep Step, int Nth, bool Kill) {
    GNthStep.Step = Step;
    GNthStep.Nth = Nth;
    GNthStep.Kill = Kill;
    GNthStep.Seen = 0;
    GNthStep.Sabotage = nullptr;
}

// One file of the folder as a test compares it.
struct TFileState {
    std::string Bytes;
    int Mode = 0;
    int64_t MTimeNs = 0;
    bool operator==(const TFileState&) const = default;
};

std::string ReadText(const std::string& Path) {
    std::ifstream f(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Every file of Folder but the lock files (which a restore may create and leaves in place on purpose).
std::map<std::string, TFileState> FolderState(const std::string& Folder) {
    std::map<std::string, TFileState> state;
    for (const auto& e : std::filesystem::directory_iterator(Folder)) {
        const std::string name = e.path().filename().string();
        if (IsLockFileName(name)) continue;
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        state[name] = {ReadText(e.path().string()), int(st.st_mode & 07777),
                       int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    return state;
}

std::vector<std::string> TempFiles(const std::string& Folder) {
    std::vector<std::string> temps;
    for (const auto& e : std::filesystem::directory_iterator(Folder))
        if (IsAtomicTempName(e.path().filename().string())) temps.push_back(e.path().filename().string());
    return temps;
}

// The archive holds 甲 and 乙 with their first passwords and files; since then 乙's password
// changed, 甲 was deleted (its .inn and .our gone) and 丙 added, and 乙.rec changed and was made
// readable by others, as an older version left it. A restore brings back 甲 and 乙 as archived and
// drops 丙.
class RestoreAccountsTest : public AccountFolderTest {
protected:
    void SetUp() override {
        AccountFolderTest::SetUp();
        TAccountBook book;
        book.Load();
        ASSERT_EQ(book.AddAccount("甲", "jia-old", 0), TAccountResult::Ok);
        ASSERT_EQ(book.AddAccount("乙", "yi-old", 0), TAccountResult::Ok);
        WriteText("甲.our", "甲 archived");
        WriteText("乙.rec", "乙 archived");
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(Folder()))
            if (!IsLockFileName(e.path().filename().string())) files.push_back(e.path().string());
        TBackupFile writer;
        writer.SaveFileID = true;
        ASSERT_TRUE(writer.Backup(files, Archive()));

        ASSERT_EQ(book.ChangePassword(size_t(book.FindAccount("乙")), "yi-old", "yi-new", 0), TAccountResult::Ok);
        ASSERT_EQ(book.DeleteAccount(size_t(book.FindAccount("甲")), "jia-old"), TAccountResult::Ok);
        ASSERT_EQ(book.AddAccount("丙", "bing-new", 0), TAccountResult::Ok);
        std::filesystem::remove(Account("甲.our"));
        WriteText("乙.rec", "乙 now");
        ::chmod(Account("乙.rec").c_str(), 0644);
        std::filesystem::copy(Folder(), (home_ / "now").string());
    }
    std::string Folder() const { return Account(""); }
    std::string Archive() const { return (home_ / "accounts.zrw").string(); }
    void WriteText(const std::string& Name, const std::string& Text) {
        ASSERT_TRUE(WriteFileAtomic(Account(Name), std::vector<uint8_t>(Text.begin(), Text.end())));
    }
    // The folder as it was before the restore.
    void ResetFolder() {
        std::filesystem::remove_all(Folder());
        std::filesystem::copy((home_ / "now").string(), Folder());
        ::chmod(Folder().c_str(), 0700);
    }
    // Restores the archive; the temporary files in the folder are taken while the archive still lives.
    TRestoreResult Restore() {
        TBackupFile archive;
        const TRestoreResult result = RestoreAccountArchive(archive, Archive(), Folder());
        TempsAfter = TempFiles(Folder());
        return result;
    }
    std::vector<std::string> Listed() {
        TAccountList list;
        std::vector<TAccountKey> keys;
        ReadAccountFiles(Account("Account.dat"), Account("Account.key"), list, keys);
        std::vector<std::string> names;
        for (const auto& a : list) names.push_back(a.AccountName);
        std::sort(names.begin(), names.end());
        return names;
    }
    bool ListIsTheArchives() { return Listed() == std::vector<std::string>{"乙", "甲"}; }
    // The backup's own files of the two accounts are all in place.
    bool FilesAreTheArchives() {
        return ReadText(Account("甲.our")) == "甲 archived" && ReadText(Account("乙.rec")) == "乙 archived" &&
               FileExists(Account("甲.inn")) && FileExists(Account("乙.inn"));
    }
    // Every listed account opens with its password from before or from the archive: none is
    // listed without a way in (which also means it can be deleted and its name used again).
    void ExpectEveryListedAccountOpens(const std::string& What) {
        const std::map<std::string, std::vector<std::string>> passwords = {
            {"甲", {"jia-old"}}, {"乙", {"yi-old", "yi-new"}}, {"丙", {"bing-new"}}};
        TAccountList list;
        std::vector<TAccountKey> keys;
        ASSERT_NO_THROW(ReadAccountFiles(Account("Account.dat"), Account("Account.key"), list, keys)) << What;
        EXPECT_FALSE(list.empty()) << What;
        for (const TAccountRecord& a : list) {
            ASSERT_TRUE(passwords.count(a.AccountName)) << What << " " << a.AccountName;
            const TAccountKey* key = nullptr;
            for (const auto& k : keys)
                if (k.AccountName == a.AccountName) key = &k;
            bool opens = false;
            for (const std::string& p : passwords.at(a.AccountName))
                opens = opens || (key ? Verified(key->Hash, p) : !a.Password.empty() && a.Password == p);
            EXPECT_TRUE(opens) << What << ": " << a.AccountName << " is listed but no password opens it";
        }
    }
    // Checking a hash takes long; the same few hashes come back at every step.
    bool Verified(const std::string& Hash, const std::string& Password) {
        const auto key = Hash + '\n' + Password;
        auto it = FVerified.find(key);
        if (it == FVerified.end()) it = FVerified.emplace(key, VerifyPasswordHash(Hash, Password)).first;
        return it->second;
    }
    std::map<std::string, bool> FVerified;
    std::vector<std::string> TempsAfter;
};

TEST_F(RestoreAccountsTest, RestoreBringsBackTheArchivedAccountsWithTheirPasswordsAndLeavesNoTemporaryFile) {
    EXPECT_EQ(Restore().Outcome, TRestoreOutcome::Restored);
    EXPECT_EQ(TempsAfter, std::vector<std::string>{});
    EXPECT_TRUE(ListIsTheArchives());
    TAccountBook book;
    book.Load();
    EXPECT_TRUE(book.CheckPassword(size_t(book.FindAccount("甲")), "jia-old"));
    EXPECT_TRUE(book.CheckPassword(size_t(book.FindAccount("乙")), "yi-old"));
    EXPECT_FALSE(book.CheckPassword(size_t(book.FindAccount("乙")), "yi-new"));
    EXPECT_TRUE(FilesAreTheArchives());
}

// Killed at any step of any file it writes, a restore leaves every listed account opening with
// one of its passwords, and the backup's list only over the backup's files: the accounts' files
// are placed before the list. Failing at any step, it puts back what it placed: the folder is as
// before, byte for byte, modes and times too, and no temporary file is left; or, where only the
// removal of the keys of accounts no longer listed failed, the restore stands whole.
TEST_F(RestoreAccountsTest, AKilledRestoreKeepsTheOrderAndAFailedOneLeavesTheFolderAsBefore) {
    std::map<TAtomicStep, int> steps;
    for (TAtomicStep step : {TAtomicStep::Write, TAtomicStep::Rename}) {
        ResetFolder();
        PlanNthStep(step, 0, false);
        SetAtomicWriteHook(&NthStepHook);
        EXPECT_EQ(Restore().Outcome, TRestoreOutcome::Restored);
        SetAtomicWriteHook(nullptr);
        steps[step] = GNthStep.Seen;
    }
    // Each file of the archive is written and renamed, the list and its keys are written last.
    ASSERT_GE(steps[TAtomicStep::Rename], 5);
    int stands = 0;
    for (const auto& [step, count] : steps) {
        for (int nth = 1; nth <= count; ++nth) {
            for (bool kill : {true, false}) {
                const std::string what = std::string(step == TAtomicStep::Write ? "write " : "rename ") +
                                         std::to_string(nth) + (kill ? " killed" : " failed");
                ResetFolder();
                const auto before = FolderState(Folder());
                PlanNthStep(step, nth, kill);
                if (kill) {
                    ASSERT_TRUE(KilledInTheHook([&] {
                        SetAtomicWriteHook(&NthStepHook);
                        Restore();
                    })) << what;
                    if (ListIsTheArchives()) {
                        EXPECT_TRUE(FilesAreTheArchives()) << what << ": the list came before the files";
                    }
                } else {
                    SetAtomicWriteHook(&NthStepHook);
                    const TRestoreResult result = Restore();
                    SetAtomicWriteHook(nullptr);
                    EXPECT_EQ(TempsAfter, std::vector<std::string>{}) << what;
                    if (result.Outcome == TRestoreOutcome::Restored) {
                        EXPECT_TRUE(ListIsTheArchives() && FilesAreTheArchives()) << what;
                        ++stands;
                    } else {
                        // A file the archive could not decode fails the archive itself; a later step is put back.
                        EXPECT_TRUE(result.Outcome == TRestoreOutcome::ArchiveFailed ||
                                    (result.Outcome == TRestoreOutcome::PutBack && !result.Failed.empty()))
                            << what << " " << int(result.Outcome);
                        EXPECT_TRUE(FolderState(Folder()) == before) << what << ": the folder is not as before";
                    }
                }
                ExpectEveryListedAccountOpens(what);
            }
        }
    }
    EXPECT_LE(stands, 2);
}

// Where a file placed cannot be put back after a later step failed, the answer says which files
// hold the backup's bytes and which hold what they held before.
TEST_F(RestoreAccountsTest, AFileThatCannotBePutBackIsNamed) {
    // The list's step fails, and at that moment the kept copy of 乙.rec has gone.
    ResetFolder();
    PlanNthStep(TAtomicStep::Rename, 0, false);
    SetAtomicWriteHook(&NthStepHook);
    ASSERT_EQ(Restore().Outcome, TRestoreOutcome::Restored);
    SetAtomicWriteHook(nullptr);
    const int lastRename = GNthStep.Seen;
    ResetFolder();
    const auto before = FolderState(Folder());
    // The renames of the keys (with every old key), the list and the final keys come last.
    PlanNthStep(TAtomicStep::Rename, lastRename - 1, false);
    GNthStep.Sabotage = [] {
        const std::string folder = AccountFolder();
        for (const std::string& t : TempFiles(folder))
            if (t.rfind("乙.rec.tmp", 0) == 0) std::filesystem::remove(folder + t);
    };
    SetAtomicWriteHook(&NthStepHook);
    const TRestoreResult result = Restore();
    SetAtomicWriteHook(nullptr);
    EXPECT_EQ(result.Outcome, TRestoreOutcome::Partial);
    EXPECT_EQ(result.Failed, "Account.dat");
    EXPECT_EQ(result.Placed, std::vector<std::string>{"乙.rec"});
    EXPECT_EQ(std::count(result.Missed.begin(), result.Missed.end(), "甲.our"), 1);
    EXPECT_EQ(ReadText(Account("乙.rec")), "乙 archived");
    auto now = FolderState(Folder());
    auto expected = before;
    now.erase("乙.rec");
    expected.erase("乙.rec");
    EXPECT_TRUE(now == expected);
    EXPECT_EQ(TempsAfter, std::vector<std::string>{});
}

// An account file that is a symbolic link (to a file kept elsewhere) is put back as that link
// when a later step fails; the file it leads to is never written.
TEST_F(RestoreAccountsTest, ALinkPlacedOverComesBackAsTheLink) {
    ResetFolder();
    const std::string elsewhere = (home_ / "elsewhere.rec").string();
    std::filesystem::rename(Account("乙.rec"), elsewhere);
    std::filesystem::create_symlink(elsewhere, Account("乙.rec"));
    PlanWriteStep(TAtomicStep::Rename, false, Account("Account.dat"));
    SetAtomicWriteHook(&WriteStepPlanHook);
    const TRestoreResult result = Restore();
    SetAtomicWriteHook(nullptr);
    EXPECT_EQ(result.Outcome, TRestoreOutcome::PutBack);
    EXPECT_EQ(result.Failed, "Account.dat");
    EXPECT_TRUE(std::filesystem::is_symlink(Account("乙.rec")));
    EXPECT_EQ(std::filesystem::read_symlink(Account("乙.rec")).string(), elsewhere);
    EXPECT_EQ(ReadText(elsewhere), "乙 now");
    EXPECT_EQ(TempsAfter, std::vector<std::string>{});
}

// A restore takes every account's own lock: while another program writes one account (the list's
// lock free), nothing is restored, so that writer can never put an older file back. A lock file
// that cannot be created (its name taken by a folder, which nobody, root included, can open as a
// file) is named as such, and nothing is restored either.
TEST_F(RestoreAccountsTest, LocksThatCannotBeHadRestoreNothingAndAreNamed) {
    for (const char* name : {"甲", "丙"}) {
        ResetFolder();
        std::string prefix;
        ASSERT_TRUE(MakeAccountPrefix(name, prefix));
        TRestoreResult result;
        {
            TLiveProcess holder(TLiveProcess::HoldingLock(AccountLockFileName(prefix)));
            ASSERT_TRUE(holder.Start() && holder.WaitPaused());
            result = Restore();
        }
        EXPECT_EQ(result.Outcome, TRestoreOutcome::Busy) << name;
        EXPECT_EQ(result.LockFile, AccountLockFileName(prefix)) << name;
        EXPECT_EQ(ReadText(Account("乙.rec")), "乙 now") << name;
        EXPECT_EQ(Listed(), (std::vector<std::string>{"丙", "乙"})) << name;
    }
    std::string prefix;
    ASSERT_TRUE(MakeAccountPrefix("甲", prefix));
    for (const std::string& lock : {AccountListLockFileName(), AccountLockFileName(prefix)}) {
        ResetFolder();
        std::filesystem::remove(lock);
        std::filesystem::create_directories(lock);
        const auto before = FolderState(Folder());
        const TRestoreResult result = Restore();
        EXPECT_EQ(result.Outcome, TRestoreOutcome::NoLock) << lock;
        EXPECT_EQ(result.LockFile, lock);
        EXPECT_TRUE(FolderState(Folder()) == before) << lock;
        EXPECT_EQ(TempsAfter, std::vector<std::string>{}) << lock;
    }
}

TEST(AccountFileCaseTest, NamesTakeTheCaseOfExistingOrKnownFiles) {
    TempFolder dir;
    std::ofstream(dir.Path() + "Li.our") << "x";
    std::ofstream(dir.Path() + "exact.dat") << "x";
    std::filesystem::create_directories(dir.Path() + "Sub");
    const std::pair<const char*, const char*> cases[] = {
        {"li.our", "Li.our"},           {"LI.OUR", "Li.our"},   {"exact.dat", "exact.dat"},
        {"account.dat", "Account.dat"}, {"ACCOUNT.KEY", "Account.key"}, {"other.our", "other.our"},
        {"sub", "sub"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(AccountFileCase(dir.Path(), in), out) << in;
}

}  // namespace
