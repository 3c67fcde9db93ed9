// The account backup dialog: modes and paths, backing up and restoring Data/Account/ through the
// real archive, the messages of every outcome, and restores that must stay inside the folder.
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <fstream>
#include <random>

#include "LoopbackServer.h"
#include "ShellFixture.h"
#include "frmBackAcc.h"
#include "uBackupFile.h"
#include "base/uFileLock.h"
#include "WriteStepPlan.h"
#include "uAccountFiles.h"
#include "uAccountList.h"

#include <atomic>
#include <map>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

// Another program holding a lock file for as long as this object lives.
class TLockHolder {
public:
    explicit TLockHolder(const std::string& LockFile) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        FPid = ::fork();
        if (FPid == 0) {
            TFileLock lock(LockFile);
            const char held = lock.Locked() ? 1 : 0;
            (void)!::write(ready[1], &held, 1);
            ::pause();
            ::_exit(0);
        }
        char held = 0;
        FHeld = FPid > 0 && ::read(ready[0], &held, 1) == 1 && held == 1;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~TLockHolder() {
        if (FPid <= 0) return;
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
    }
    TLockHolder(const TLockHolder&) = delete;
    TLockHolder& operator=(const TLockHolder&) = delete;
    bool Held() const { return FHeld; }

private:
    pid_t FPid = -1;
    bool FHeld = false;
};

class BackupDialogTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        std::filesystem::create_directories(Folder / "Data/Account");
    }
    std::string Account(const std::string& name) const { return Path("Data/Account/" + name); }
    std::string ReadText(const std::string& path) const {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Names stored in an archive (file list entry left out), file parts only.
    std::vector<std::string> StoredNames(const std::string& archive) {
        TBackupFile reader;
        std::vector<TBackupEntry> entries;
        EXPECT_TRUE(reader.List(archive, entries));
        std::vector<std::string> names;
        for (const auto& e : entries) names.push_back(std::filesystem::path(e.Name).filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A real account list with one account (张三, password "pw").
    void MakeAccountList() {
        TAccountBook book;
        book.Load();
        ASSERT_EQ(book.AddAccount("张三", "pw", 0), TAccountResult::Ok);
    }
    // True when the account list names exactly 张三 and "pw" opens it.
    bool ListHoldsZhang() {
        TAccountBook book;
        try {
            book.Load();
        } catch (const std::exception&) {
            return false;
        }
        return book.Accounts().size() == 1 && book.FindAccount("张三") == 0 && book.CheckPassword(0, "pw");
    }
    std::vector<QString> Texts() const {
        std::vector<QString> t;
        for (const auto& e : Messages.entries) t.push_back(e.text);
        return t;
    }
};

TEST_F(BackupDialogTest, ModesSetCaptionButtonAndPath) {
    TBackAccount dialog;
    EXPECT_EQ(dialog.GetFilePath->text(), Q("请选择备份文件的存放位置"));
    EXPECT_EQ(dialog.Cancel->text(), Q("取消操作"));
    EXPECT_EQ(dialog.ProgressBar1->minimum(), 0);
    EXPECT_EQ(dialog.ProgressBar1->maximum(), 100);
    dialog.SetMode(1);
    EXPECT_EQ(dialog.windowTitle(), Q("投资管理帐户备份"));
    EXPECT_EQ(dialog.BackupRestore->text(), Q("开始备份"));
    EXPECT_EQ(dialog.BackupPath, ProgramFolder() + "BackFile.zrw");
    EXPECT_EQ(dialog.EditFilePath->text().toStdString(), dialog.BackupPath);
    dialog.SetMode(2);
    EXPECT_EQ(dialog.windowTitle(), Q("投资管理帐户恢复"));
    EXPECT_EQ(dialog.BackupRestore->text(), Q("开始恢复"));
    EXPECT_TRUE(dialog.RestorePath.empty());
    EXPECT_TRUE(dialog.EditFilePath->text().isEmpty());
}

TEST_F(BackupDialogTest, FileDialogSetsThePathAndCancelKeepsIt) {
    struct Case {
        int mode;
        std::string answer;
        bool expectChange;
    };
    const Case cases[] = {{1, "/x/a.zrw", true}, {1, "", false}, {2, "/y/b.zrw", true}, {2, "", false}};
    for (const auto& c : cases) {
        TBackAccount dialog;
        dialog.SetMode(c.mode);
        bool asked = false;
        dialog.ChooseFile = [&](bool save, const std::string& start, const std::string& name, const QString& filter) {
            asked = true;
            EXPECT_EQ(save, c.mode == 1);
            EXPECT_EQ(start, ProgramFolder());
            if (c.mode == 1) {
                EXPECT_EQ(name, "BackFile.zrw");
            }
            EXPECT_TRUE(filter.contains("*.zrw"));
            return c.answer;
        };
        const std::string before = c.mode == 1 ? dialog.BackupPath : dialog.RestorePath;
        dialog.GetFilePathClick();
        EXPECT_TRUE(asked);
        const std::string after = c.mode == 1 ? dialog.BackupPath : dialog.RestorePath;
        EXPECT_EQ(after, c.expectChange ? c.answer : before) << c.mode << " " << c.answer;
        EXPECT_EQ(dialog.EditFilePath->text().toStdString(), after);
    }
}

TEST_F(BackupDialogTest, BackupStoresTheFilesOfTheFolderOnlyAndRestoreBringsThemBack) {
    MakeAccountList();
    WriteText("Data/Account/张三.our", "trades");
    std::filesystem::create_directories(Folder / "Data/Account/sub");
    WriteText("Data/Account/sub/deep.dat", "not stored");
    // A big incompressible file so that the progress bar moves through several blocks.
    std::string big(200000, '\0');
    std::mt19937 rng(7);
    for (auto& ch : big) ch = static_cast<char>(rng());
    WriteText("Data/Account/big.bin", big);

    TBackAccount dialog;
    dialog.SetMode(1);
    dialog.show();
    QSignalSpy progress(dialog.ProgressBar1, &QProgressBar::valueChanged);
    dialog.BackupRestoreClick();
    ASSERT_EQ(Texts(), std::vector<QString>{Q(BackupOkText)});
    EXPECT_EQ(Messages.entries[0].caption, Q("提示"));
    EXPECT_EQ(Messages.entries[0].icon, MessageService::Icon::Information);
    EXPECT_GE(progress.count(), 3);
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    EXPECT_TRUE(dialog.BackupRestore->isEnabled());
    const std::string archive = Path("BackFile.zrw");
    EXPECT_EQ(StoredNames(archive),
              (std::vector<std::string>{"Account.dat", "Account.key", "big.bin", "张三.inn", "张三.our"}));

    // Restore over changed files: every stored file is overwritten, others stay.
    WriteText("Data/Account/Account.dat", "accounts v2");
    WriteText("Data/Account/other.txt", "mine");
    std::filesystem::remove(Account("Account.key"));
    Messages.entries.clear();
    TBackAccount restore;
    restore.SetMode(2);
    restore.ChooseFile = [&](bool, const std::string&, const std::string&, const QString&) { return archive; };
    restore.GetFilePathClick();
    restore.BackupRestoreClick();
    ASSERT_EQ(Texts(), std::vector<QString>{Q(RestoreOkText)});
    EXPECT_TRUE(ListHoldsZhang());
    EXPECT_EQ(ReadText(Account("张三.our")), "trades");
    EXPECT_EQ(ReadText(Account("big.bin")), big);
    EXPECT_EQ(ReadText(Account("other.txt")), "mine");
    EXPECT_TRUE(restore.BackupRestore->isEnabled());
}

TEST_F(BackupDialogTest, EmptyFolderAndArchiveInsideTheFolder) {
    TBackAccount dialog;
    dialog.SetMode(1);
    dialog.BackupRestoreClick();
    EXPECT_EQ(Texts(), std::vector<QString>{Q(BackupOkText)});
    EXPECT_TRUE(StoredNames(Path("BackFile.zrw")).empty());

    // The archive placed inside the account folder, an older copy already there: not stored in itself.
    WriteText("Data/Account/Account.dat", "a");
    WriteText("Data/Account/BackFile.zrw", "old archive");
    Messages.entries.clear();
    dialog.ChooseFile = [&](bool, const std::string&, const std::string&, const QString&) {
        return Account("BackFile.zrw");
    };
    dialog.GetFilePathClick();
    dialog.BackupRestoreClick();
    EXPECT_EQ(Texts(), std::vector<QString>{Q(BackupOkText)});
    EXPECT_EQ(StoredNames(Account("BackFile.zrw")), std::vector<std::string>{"Account.dat"});
}

TEST_F(BackupDialogTest, FailuresReportTheArchiveErrorThenTheDialogMessage) {
    WriteText("Data/Account/Account.dat", "a");
    {
        // A folder that does not exist: the archive reports, then the dialog.
        TBackAccount dialog;
        dialog.SetMode(1);
        dialog.BackupPath = Path("missing/folder/x.zrw");
        dialog.BackupRestoreClick();
        ASSERT_EQ(Messages.entries.size(), 2);
        EXPECT_EQ(Messages.entries[0].icon, MessageService::Icon::Error);
        // In Chinese, the archive's own text beside it.
        EXPECT_EQ(Messages.entries[0].text, Q("无法写入备份文件（Cannot write to archive）"));
        EXPECT_EQ(Messages.entries[1].text, Q(BackupFailedText));
        EXPECT_TRUE(dialog.BackupRestore->isEnabled());
    }
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {{"nothing chosen", ""}, {"missing file", Path("nowhere.zrw")}};
    for (const auto& c : cases) {
        Messages.entries.clear();
        TBackAccount dialog;
        dialog.SetMode(2);
        dialog.RestorePath = c.path;
        dialog.BackupRestoreClick();
        EXPECT_EQ(Texts(), std::vector<QString>{Q(RestoreFailedText) + "\n" + Q(NothingRestoredText)}) << c.what;
        EXPECT_EQ(ReadText(Account("Account.dat")), "a");
    }
}

TEST_F(BackupDialogTest, UnreadableArchiveGoesToTheErrorReport) {
    WriteText("Data/Account/Account.dat", "a");
    const std::pair<const char*, std::string> archives[] = {
        {"not an archive", "hello, this is text"},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : archives) {
        Messages.entries.clear();
        WriteText("bad.zrw", bytes);
        TBackAccount dialog;
        dialog.SetMode(2);
        dialog.RestorePath = Path("bad.zrw");
        dialog.BackupRestoreClick();
        ASSERT_EQ(Messages.entries.size(), 1) << what;
        EXPECT_EQ(Messages.entries[0].icon, MessageService::Icon::Error) << what;
        EXPECT_EQ(Messages.entries[0].text, Q("无法读取备份文件（Cannot read archive）\n") + Q(NothingRestoredText)) << what;
        EXPECT_TRUE(dialog.BackupRestore->isEnabled());
        EXPECT_EQ(dialog.ProgressBar1->value(), 0);
        EXPECT_EQ(ReadText(Account("Account.dat")), "a");
    }
}

TEST_F(BackupDialogTest, RestoreNeverWritesOutsideTheAccountFolder) {
    // Files whose names hold separators and parent steps (a backslash is a name character here).
    const auto source = Folder / "elsewhere";
    std::filesystem::create_directories(source);
    const std::string evil = (source / "..\\..\\System\\evil.txt").string();
    std::ofstream(evil) << "evil";
    TBackupFile writer;
    writer.SaveFileID = true;
    ASSERT_TRUE(writer.Backup({evil}, Path("hostile.zrw")));
    std::filesystem::remove(evil);

    TBackAccount dialog;
    dialog.SetMode(2);
    dialog.RestorePath = Path("hostile.zrw");
    dialog.BackupRestoreClick();
    EXPECT_EQ(Texts(), std::vector<QString>{Q(RestoreOkText)});
    EXPECT_EQ(ReadText(Account("evil.txt")), "evil");
    EXPECT_FALSE(std::filesystem::exists(Folder / "System/evil.txt"));
    // Nothing beside the folder either.
    for (const auto& e : std::filesystem::recursive_directory_iterator(Folder)) {
        if (!e.is_regular_file()) continue;
        const std::string p = e.path().string();
        const bool allowed = p.rfind(Account(""), 0) == 0 || p == Path("hostile.zrw") ||
                             p == Path("System/config.ini");
        EXPECT_TRUE(allowed) << p;
    }
}

TEST_F(BackupDialogTest, RestoreCreatesTheMissingAccountFolder) {
    MakeAccountList();
    TBackAccount backup;
    backup.SetMode(1);
    backup.BackupRestoreClick();
    std::filesystem::remove_all(Folder / "Data");
    Messages.entries.clear();
    TBackAccount restore;
    restore.SetMode(2);
    restore.RestorePath = Path("BackFile.zrw");
    restore.BackupRestoreClick();
    EXPECT_EQ(Texts(), std::vector<QString>{Q(RestoreOkText)});
    EXPECT_TRUE(ListHoldsZhang());
}

// Whatever the umask and the modes the files had, the archive and everything a restore writes are
// the owner's alone; lock files are neither stored nor restored (a restored lock file would not be
// the one that writers lock); and a restore waits for no list being written: while another program
// holds the account list's lock, it restores nothing and says so.
TEST_F(BackupDialogTest, ArchiveAndRestoredFilesArePrivate) {
    const mode_t oldMask = ::umask(022);
    auto mode = [](const std::string& f) {
        struct stat st {};
        return ::stat(f.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    MakeAccountList();
    WriteText("Data/Account/Account.dat.lock", "");
    WriteText("Data/Account/张三.lock", "");
    TBackAccount backup;
    backup.SetMode(1);
    backup.BackupRestoreClick();
    EXPECT_EQ(mode(Path("BackFile.zrw")), 0600);
    EXPECT_EQ(StoredNames(Path("BackFile.zrw")), (std::vector<std::string>{"Account.dat", "Account.key", "张三.inn"}));

    // Into a missing folder, and over files others could read.
    for (bool existing : {false, true}) {
        std::filesystem::remove_all(Folder / "Data");
        if (existing) {
            WriteText("Data/Account/Account.dat", "old");
            ::chmod(Account("Account.dat").c_str(), 0644);
            ::chmod((Folder / "Data/Account").c_str(), 0755);
        }
        Messages.entries.clear();
        TBackAccount restore;
        restore.SetMode(2);
        restore.RestorePath = Path("BackFile.zrw");
        restore.BackupRestoreClick();
        EXPECT_EQ(Texts(), std::vector<QString>{Q(RestoreOkText)});
        EXPECT_TRUE(ListHoldsZhang()) << existing;
        EXPECT_EQ(mode(Path("Data/Account")), 0700) << existing;
        for (const char* f : {"Account.dat", "Account.key", "张三.inn"}) EXPECT_EQ(mode(Account(f)), 0600) << f << existing;
    }

    // Another program holds the list's lock: nothing is restored.
    WriteText("Data/Account/Account.dat", "new");
    {
        TLockHolder holder(Account("Account.dat.lock"));
        ASSERT_TRUE(holder.Held());
        Messages.entries.clear();
        TBackAccount blocked;
        blocked.SetMode(2);
        blocked.RestorePath = Path("BackFile.zrw");
        blocked.BackupRestoreClick();
    }
    EXPECT_EQ(Texts(), std::vector<QString>{Q(AccountsBusyText)});
    EXPECT_EQ(ReadText(Account("Account.dat")), "new");
    ::umask(oldMask);
}

TEST_F(BackupDialogTest, MenuCommandsOpenTheDialogModallyInTheirMode) {
    StartWindow();
    std::vector<std::pair<QString, QString>> seen;
    Window->ShowModal = [&](QDialog& d) {
        auto& dialog = dynamic_cast<TBackAccount&>(d);
        EXPECT_EQ(dialog.parent(), Window.get());
        seen.push_back({dialog.windowTitle(), dialog.BackupRestore->text()});
        return 0;
    };
    Trigger("BackAcc");
    Trigger("RestoreAcc");
    const std::vector<std::pair<QString, QString>> expected = {{Q("投资管理帐户备份"), Q("开始备份")},
                                                               {Q("投资管理帐户恢复"), Q("开始恢复")}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(Window->findChildren<TBackAccount*>().isEmpty());
}

TEST(CollectAccountFilesTest, FilesDirectlyInTheFolderOnly) {
    const auto dir = std::filesystem::temp_directory_path() / ("collect_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "a.dat") << "1";
    std::ofstream(dir / "b.our") << "2";
    std::ofstream(dir / "sub/c.dat") << "3";
    std::filesystem::create_symlink(dir / "gone", dir / "dangling");
    std::vector<std::string> list{"kept"};
    CollectAccountFiles(dir.string() + "/", list);
    std::sort(list.begin() + 1, list.end());
    EXPECT_EQ(list, (std::vector<std::string>{"kept", dir.string() + "/a.dat", dir.string() + "/b.our"}));
    std::vector<std::string> none;
    CollectAccountFiles((dir / "missing/").string(), none);
    EXPECT_TRUE(none.empty());
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST_F(BackupDialogTest, LowerCaseNamesOfWindowsArchivesMeetTheAccountBooksFiles) {
    // A Windows archive stores lower-case names.
    const auto source = Folder / "windows";
    std::filesystem::create_directories(source);
    MakeAccountList();
    std::filesystem::rename(Account("Account.dat"), source / "account.dat");
    std::filesystem::rename(Account("Account.key"), source / "account.key");
    for (const char* name : {"zhang.our", "new.our"}) std::ofstream(source / name) << "from archive " << name;
    TBackupFile writer;
    writer.SaveFileID = true;
    ASSERT_TRUE(writer.Backup({(source / "*.*").string()}, Path("win.zrw")));

    WriteText("Data/Account/Zhang.our", "local");
    TBackAccount dialog;
    dialog.SetMode(2);
    dialog.RestorePath = Path("win.zrw");
    dialog.BackupRestoreClick();
    EXPECT_EQ(Texts(), std::vector<QString>{Q(RestoreOkText)});
    EXPECT_TRUE(ListHoldsZhang());
    EXPECT_EQ(ReadText(Account("Zhang.our")), "from archive zhang.our");
    EXPECT_EQ(ReadText(Account("new.our")), "from archive new.our");
    for (const char* name : {"account.dat", "account.key", "zhang.our"})
        EXPECT_FALSE(std::filesystem::exists(Account(name))) << name;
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

// ---- a restore replaces the account list all at once ------------------------------------------

namespace {

// The Nth step of one kind (counted over every file written) fails or ends the process; with Nth
// 0 the hook only counts.
struct TNthStep {
    TAtomicStep Step = TAtomicStep::Rename;
    int Nth = 0;
    bool Kill = false;
    std::atomic<int> Seen{0};
};
TNthStep GNthStep;

bool NthStepHook(TAtomicStep Step, const std::string&) {
    if (Step != GNthStep.Step) return true;
    if (++GNthStep.Seen != GNthStep.Nth) return true;
    if (GNthStep.Kill) ::kill(::getpid(), SIGKILL);
    return false;
}

void PlanNthStep(TAtomicStep Step, int Nth, bool Kill) {
    GNthStep.Step = Step;
    GNthStep.Nth = Nth;
    GNthStep.Kill = Kill;
    GNthStep.Seen = 0;
}

// The archive holds 甲 and 乙 with their first passwords and files; since then 乙's password
// changed, 甲 was deleted and 丙 added. A restore brings back 甲 and 乙 as archived and drops 丙.
class RestoreAccountsTest : public BackupDialogTest {
protected:
    void SetUp() override {
        BackupDialogTest::SetUp();
        TAccountBook book;
        book.Load();
        ASSERT_EQ(book.AddAccount("甲", "jia-old", 0), TAccountResult::Ok);
        ASSERT_EQ(book.AddAccount("乙", "yi-old", 0), TAccountResult::Ok);
        WriteText("Data/Account/甲.our", "甲 archived");
        WriteText("Data/Account/乙.rec", "乙 archived");
        std::vector<std::string> files;
        CollectAccountFiles(AccountFolder(), files);
        TBackupFile writer;
        writer.SaveFileID = true;
        ASSERT_TRUE(writer.Backup(files, Archive()));

        ASSERT_EQ(book.ChangePassword(size_t(book.FindAccount("乙")), "yi-old", "yi-new", 0), TAccountResult::Ok);
        ASSERT_EQ(book.DeleteAccount(size_t(book.FindAccount("甲")), "jia-old"), TAccountResult::Ok);
        ASSERT_EQ(book.AddAccount("丙", "bing-new", 0), TAccountResult::Ok);
        WriteText("Data/Account/乙.rec", "乙 now");
        std::filesystem::copy(Folder / "Data/Account", Folder / "now");
    }
    std::string Archive() const { return Path("accounts.zrw"); }
    // The folder as it was before the restore.
    void ResetFolder() {
        std::filesystem::remove_all(Folder / "Data/Account");
        std::filesystem::copy(Folder / "now", Folder / "Data/Account");
    }
    QString Restore() {
        TBackupFile archive;
        return RestoreAccountArchive(archive, Archive(), AccountFolder());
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
};

TEST_F(RestoreAccountsTest, RestoreBringsBackTheArchivedAccountsWithTheirPasswords) {
    EXPECT_EQ(Restore(), Q(RestoreOkText));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"乙", "甲"}));
    TAccountBook book;
    book.Load();
    EXPECT_TRUE(book.CheckPassword(size_t(book.FindAccount("甲")), "jia-old"));
    EXPECT_TRUE(book.CheckPassword(size_t(book.FindAccount("乙")), "yi-old"));
    EXPECT_FALSE(book.CheckPassword(size_t(book.FindAccount("乙")), "yi-new"));
    EXPECT_EQ(ReadText(Account("乙.rec")), "乙 archived");
    EXPECT_EQ(ReadText(Account("甲.our")), "甲 archived");
}

// Killed at any step of any file it writes, or failing there, a restore leaves every listed
// account opening with one of its passwords; a failure names what was and was not restored.
TEST_F(RestoreAccountsTest, EveryListedAccountOpensWhereverARestoreIsCutShort) {
    std::map<TAtomicStep, int> steps;
    for (TAtomicStep step : {TAtomicStep::Write, TAtomicStep::Rename}) {
        ResetFolder();
        PlanNthStep(step, 0, false);
        SetAtomicWriteHook(&NthStepHook);
        EXPECT_EQ(Restore(), Q(RestoreOkText));
        SetAtomicWriteHook(nullptr);
        steps[step] = GNthStep.Seen;
    }
    // Each file of the archive is written and renamed, the list and its keys are written last.
    ASSERT_GE(steps[TAtomicStep::Rename], 5);
    int unsaid = 0;
    for (const auto& [step, count] : steps) {
        for (int nth = 1; nth <= count; ++nth) {
            for (bool kill : {true, false}) {
                const std::string what = std::string(step == TAtomicStep::Write ? "write " : "rename ") +
                                         std::to_string(nth) + (kill ? " killed" : " failed");
                ResetFolder();
                PlanNthStep(step, nth, kill);
                if (kill) {
                    ASSERT_TRUE(KilledInTheHook([&] {
                        SetAtomicWriteHook(&NthStepHook);
                        Restore();
                    })) << what;
                } else {
                    SetAtomicWriteHook(&NthStepHook);
                    const QString text = Restore();
                    SetAtomicWriteHook(nullptr);
                    // What is said matches what was done. Only the removal of the keys of accounts
                    // no longer listed may fail unsaid: they are left over and harmless.
                    const bool listed = Listed() == std::vector<std::string>{"乙", "甲"};
                    if (text == Q(RestoreOkText)) {
                        EXPECT_TRUE(listed) << what;
                        ++unsaid;
                    } else {
                        EXPECT_TRUE(text.startsWith(Q(RestoreFailedText))) << what;
                        const bool nothing = text.contains(Q(NothingRestoredText));
                        EXPECT_TRUE(nothing || text.contains(Q("未恢复："))) << what;
                        const bool saidListMissed = nothing || text.section(Q("未恢复："), 1).contains(Q(AccountListName));
                        EXPECT_EQ(saidListMissed, !listed) << what << " " << text.toStdString();
                    }
                }
                ExpectEveryListedAccountOpens(what);
            }
        }
    }
    EXPECT_LE(unsaid, 2);
}

// A restore takes every account's own lock: while another program writes one account (the list's
// lock free), nothing is restored, so that writer can never put an older file back.
TEST_F(RestoreAccountsTest, RestoreWaitsForNoAccountBeingWritten) {
    for (const char* name : {"甲", "丙"}) {
        ResetFolder();
        std::string prefix;
        ASSERT_TRUE(MakeAccountPrefix(name, prefix));
        QString text;
        {
            TLockHolder holder(AccountLockFileName(prefix));
            ASSERT_TRUE(holder.Held());
            text = Restore();
        }
        EXPECT_TRUE(text.startsWith(Q(AccountsBusyText))) << name;
        EXPECT_EQ(ReadText(Account("乙.rec")), "乙 now") << name;
        EXPECT_EQ(Listed(), (std::vector<std::string>{"丙", "乙"})) << name;
    }
}

}  // namespace
