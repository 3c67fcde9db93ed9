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
#include "LiveProcess.h"
#include "WriteStepPlan.h"
#include "uAccountFiles.h"
#include "uAccountList.h"
#include "uAccountRestore.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a UTF-8 literal into a QString so the Chinese texts the dialog sets can be compared
// directly with widget texts and message entries.
QString Q(const char* s) { return QString::fromUtf8(s); }

// Adds helpers for the account folder, for archive contents and for the recorded messages to the
// shell fixture's Folder, Path, WriteText and Messages.
class BackupDialogTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Every test starts with an existing, empty Data/Account folder. Tests that need the
        // folder absent remove Data themselves.
        std::filesystem::create_directories(Folder / "Data/Account");
    }
    // Passes a relative path that ends in the file name. Account("") therefore passes
    // "Data/Account/", which the outside-the-folder test uses as a prefix.
    std::string Account(const std::string& name) const { return Path("Data/Account/" + name); }
    std::string ReadText(const std::string& path) const {
        // Binary mode makes the random bytes of big.bin compare exactly. A file that cannot be
        // opened gives an empty string rather than an error.
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Names stored in an archive (file list entry left out), file parts only.
    std::vector<std::string> StoredNames(const std::string& archive) {
        // The archive is read back through TBackupFile itself. A List failure is recorded, but the
        // names gathered so far are still returned.
        TBackupFile reader;
        std::vector<TBackupEntry> entries;
        EXPECT_TRUE(reader.List(archive, entries));
        std::vector<std::string> names;
        // Only the last path component is kept, so directory prefixes stored in the archive do not
        // affect the comparison. The sort removes any dependence on storage order.
        for (const auto& e : entries) names.push_back(std::filesystem::path(e.Name).filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A real account list with one account (张三, password "pw").
    void MakeAccountList() {
        TAccountBook book;
        // The book is loaded before the account is added, so the account is written through the
        // book's own files. The later archives list Account.dat, Account.key and the account's
        // .inn file.
        book.Load();
        ASSERT_EQ(book.AddAccount("张三", "pw", 0), TAccountResult::Ok);
    }
    // True when the account list names exactly 张三 and "pw" opens it.
    bool ListHoldsZhang() {
        TAccountBook book;
        try {
            // Load may throw on a list it cannot read. That case counts as not holding the
            // account, so it does not end the test.
            book.Load();
        } catch (const std::exception&) {
            return false;
        }
        // All three conditions must hold: there is one account, it sits at index 0, and the
        // password check passes.
        return book.Accounts().size() == 1 && book.FindAccount("张三") == 0 && book.CheckPassword(0, "pw");
    }
    std::vector<QString> Texts() const {
        // Captions and icons are dropped, so outcome checks compare only the message texts, in the
        // order they were shown.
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
    // Backup mode proposes BackFile.zrw in the program folder. Restore mode, below, leaves the
    // path empty so that a file must be chosen.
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
    // An empty answer stands for cancelling the file dialog. In both modes it must leave the
    // current path unchanged.
    const Case cases[] = {{1, "/x/a.zrw", true}, {1, "", false}, {2, "/y/b.zrw", true}, {2, "", false}};
    for (const auto& c : cases) {
        TBackAccount dialog;
        dialog.SetMode(c.mode);
        bool asked = false;
        // The hook replaces the real file dialog. It expects the save form only in backup mode,
        // always starts in the program folder, and checks the suggested name only when backing up.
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
        // The edit box follows the path after both a choice and a cancel.
        EXPECT_EQ(dialog.EditFilePath->text().toStdString(), after);
    }
}

TEST_F(BackupDialogTest, BackupStoresTheFilesOfTheFolderOnlyAndRestoreBringsThemBack) {
    MakeAccountList();
    WriteText("Data/Account/张三.our", "trades");
    // A file in a subfolder must not be stored. The expected name list below leaves deep.dat out.
    std::filesystem::create_directories(Folder / "Data/Account/sub");
    WriteText("Data/Account/sub/deep.dat", "not stored");
    // A big incompressible file so that the progress bar moves through several blocks.
    std::string big(200000, '\0');
    // The fixed seed 7 gives the same bytes on every run.
    std::mt19937 rng(7);
    for (auto& ch : big) ch = static_cast<char>(rng());
    WriteText("Data/Account/big.bin", big);

    TBackAccount dialog;
    dialog.SetMode(1);
    dialog.show();
    // The spy counts each value change. At least three changes are required, and the bar must end
    // back at 0 with the button enabled again.
    QSignalSpy progress(dialog.ProgressBar1, &QProgressBar::valueChanged);
    dialog.BackupRestoreClick();
    // ASSERT stops the test here, so the index into Messages.entries below cannot run past the
    // end.
    ASSERT_EQ(Texts(), std::vector<QString>{Q(BackupOkText)});
    EXPECT_EQ(Messages.entries[0].caption, Q("提示"));
    EXPECT_EQ(Messages.entries[0].icon, MessageService::Icon::Information);
    EXPECT_GE(progress.count(), 3);
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    EXPECT_TRUE(dialog.BackupRestore->isEnabled());
    const std::string archive = Path("BackFile.zrw");
    // The .inn, .dat and .key names come from the account list made above. The subfolder's file is
    // absent.
    EXPECT_EQ(StoredNames(archive),
              (std::vector<std::string>{"Account.dat", "Account.key", "big.bin", "张三.inn", "张三.our"}));

    // Restore over changed files: every stored file is overwritten, others stay.
    WriteText("Data/Account/Account.dat", "accounts v2");
    WriteText("Data/Account/other.txt", "mine");
    // Deleting the key checks that a restore recreates a stored file that no longer exists.
    std::filesystem::remove(Account("Account.key"));
    Messages.entries.clear();
    TBackAccount restore;
    restore.SetMode(2);
    // Here the restore path is set through the file chooser, as a user would set it. Later tests
    // set RestorePath directly.
    restore.ChooseFile = [&](bool, const std::string&, const std::string&, const QString&) { return archive; };
    restore.GetFilePathClick();
    restore.BackupRestoreClick();
    ASSERT_EQ(Texts(), std::vector<QString>{Q(RestoreOkText)});
    // This passes only if the changed Account.dat was overwritten by the stored one and the
    // deleted key was written back.
    EXPECT_TRUE(ListHoldsZhang());
    EXPECT_EQ(ReadText(Account("张三.our")), "trades");
    EXPECT_EQ(ReadText(Account("big.bin")), big);
    // A file that is not in the archive is left alone. A restore does not empty the folder first.
    EXPECT_EQ(ReadText(Account("other.txt")), "mine");
    EXPECT_TRUE(restore.BackupRestore->isEnabled());
}

TEST_F(BackupDialogTest, EmptyFolderAndArchiveInsideTheFolder) {
    TBackAccount dialog;
    dialog.SetMode(1);
    // With nothing in the folder, a backup still succeeds and writes an archive that has no
    // entries.
    dialog.BackupRestoreClick();
    EXPECT_EQ(Texts(), std::vector<QString>{Q(BackupOkText)});
    EXPECT_TRUE(StoredNames(Path("BackFile.zrw")).empty());

    // The archive placed inside the account folder, an older copy already there: not stored in itself.
    WriteText("Data/Account/Account.dat", "a");
    // The chosen archive path is inside the folder and already holds an older file. Only
    // Account.dat may be stored, so neither the old copy nor the archive being written ends up
    // inside itself.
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
        // The folders in this path do not exist, and nothing creates them. The archive's own write
        // error is therefore the first message.
        dialog.BackupPath = Path("missing/folder/x.zrw");
        dialog.BackupRestoreClick();
        // Exactly two messages are required, in this order: the archive's error text with the
        // Error icon, then the dialog's failure text.
        ASSERT_EQ(Messages.entries.size(), 2);
        EXPECT_EQ(Messages.entries[0].icon, MessageService::Icon::Error);
        // In Chinese, the archive's own text beside it.
        EXPECT_EQ(Messages.entries[0].text, Q("无法写入备份文件（Cannot write to archive）"));
        EXPECT_EQ(Messages.entries[1].text, Q(BackupFailedText));
        EXPECT_TRUE(dialog.BackupRestore->isEnabled());
    }
    // 开始恢复 before a file was chosen asks for one; a chosen file that is missing restores nothing.
    struct Case {
        const char* what;
        std::string path;
        QString text;
    };
    // An empty path asks for a file and touches nothing. A path to a file that does not exist
    // gives the failure text and the nothing-restored text, joined by a newline.
    const Case cases[] = {{"nothing chosen", "", Q("请先点击“请选择备份文件的存放位置”，选择要恢复的备份文件。")},
                          {"missing file", Path("nowhere.zrw"), Q(RestoreFailedText) + "\n" + Q(NothingRestoredText)}};
    for (const auto& c : cases) {
        Messages.entries.clear();
        TBackAccount dialog;
        dialog.SetMode(2);
        dialog.RestorePath = c.path;
        dialog.BackupRestoreClick();
        EXPECT_EQ(Texts(), std::vector<QString>{c.text}) << c.what;
        // In every case Account.dat keeps its original content.
        EXPECT_EQ(ReadText(Account("Account.dat")), "a");
        EXPECT_TRUE(dialog.BackupRestore->isEnabled());
    }
}

TEST_F(BackupDialogTest, UnreadableArchiveGoesToTheErrorReport) {
    WriteText("Data/Account/Account.dat", "a");
    // Plain text and a zero-length file both count as unreadable. Each gives one error message and
    // leaves the bar at 0.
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
    // The file is created with that whole string as its name inside "elsewhere", so the archive
    // stores a name made of parent steps.
    const std::string evil = (source / "..\\..\\System\\evil.txt").string();
    std::ofstream(evil) << "evil";
    TBackupFile writer;
    writer.SaveFileID = true;
    ASSERT_TRUE(writer.Backup({evil}, Path("hostile.zrw")));
    // The source is removed, so the only evil.txt that can exist later is one written by the
    // restore.
    std::filesystem::remove(evil);

    TBackAccount dialog;
    dialog.SetMode(2);
    dialog.RestorePath = Path("hostile.zrw");
    dialog.BackupRestoreClick();
    EXPECT_EQ(Texts(), std::vector<QString>{Q(RestoreOkText)});
    // The restore keeps only the last backslash-separated part, evil.txt, and writes it inside the
    // account folder.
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
    // Removing all of Data also removes the Account folder, so the restore has to create both.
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
    // A 022 mask would leave new files at 0644. Expecting 0600 and 0700 therefore shows that the
    // modes are set by the code, not by the mask.
    const mode_t oldMask = ::umask(022);
    // The lambda returns the permission bits, or -1 if stat fails. A missing file then fails the
    // comparison.
    auto mode = [](const std::string& f) {
        struct stat st {};
        return ::stat(f.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    MakeAccountList();
    // Both lock files exist while the backup runs. The expected names show that neither is stored.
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
        // The other process holds the lock on Account.dat.lock before the click. The block ends
        // the holder object before the checks below.
        TLiveProcess holder(TLiveProcess::HoldingLock(Account("Account.dat.lock")));
        ASSERT_TRUE(holder.Start() && holder.WaitPaused());
        Messages.entries.clear();
        TBackAccount blocked;
        blocked.SetMode(2);
        blocked.RestorePath = Path("BackFile.zrw");
        blocked.BackupRestoreClick();
    }
    // The busy text and the nothing-restored text are joined by a newline, and Account.dat keeps
    // the content written before the attempt.
    EXPECT_EQ(Texts(), std::vector<QString>{Q(AccountsBusyText) + "\n" + Q(NothingRestoredText)});
    EXPECT_EQ(ReadText(Account("Account.dat")), "new");

    // A lock file that cannot be created (its name taken by a folder, which nobody, root included,
    // can open as a file) is said as what it is, not as another program writing.
    std::filesystem::remove(Account("Account.dat.lock"));
    // A folder now takes the lock file's name, so the lock cannot be created as a file.
    std::filesystem::create_directories(Account("Account.dat.lock"));
    Messages.entries.clear();
    TBackAccount noLock;
    noLock.SetMode(2);
    noLock.RestorePath = Path("BackFile.zrw");
    noLock.BackupRestoreClick();
    // The lock message names the full lock path and is followed directly by the nothing-restored
    // text, with no newline between them.
    EXPECT_EQ(Texts(), std::vector<QString>{Q(RestoreFailedText) + "\n" + Q("无法创建锁文件") +
                                            QString::fromStdString(Account("Account.dat.lock")) +
                                            Q("（文件夹不可写或磁盘已满）。") + Q(NothingRestoredText)});
    EXPECT_EQ(ReadText(Account("Account.dat")), "new");
    ::umask(oldMask);
}

// A restore whose list cannot be written puts back the files it placed and says that nothing was
// restored, naming the file it could not write.
TEST_F(BackupDialogTest, AFailedRestoreSaysWhatFailedAndThatNothingWasRestored) {
    MakeAccountList();
    WriteText("Data/Account/张三.our", "archived");
    TBackAccount backup;
    backup.SetMode(1);
    backup.BackupRestoreClick();
    WriteText("Data/Account/张三.our", "now");
    Messages.entries.clear();
    TBackAccount restore;
    restore.SetMode(2);
    restore.RestorePath = Path("BackFile.zrw");
    {
        // A failing rename is planned for Account.dat. It applies only while the hook scope lives,
        // which is just this one click.
        PlanWriteStep(TAtomicStep::Rename, false, Account("Account.dat"));
        TWriteStepHookScope failing;
        restore.BackupRestoreClick();
    }
    EXPECT_EQ(Texts(), std::vector<QString>{Q(RestoreFailedText) + "\n" + Q("未能写入Account.dat。") + Q(NothingRestoredText)});
    // The .our file was placed before the list failed. It is back to "now", so files already
    // written were put back.
    EXPECT_EQ(ReadText(Account("张三.our")), "now");
    EXPECT_TRUE(ListHoldsZhang());
}

TEST_F(BackupDialogTest, MenuCommandsOpenTheDialogModallyInTheirMode) {
    StartWindow();
    std::vector<std::pair<QString, QString>> seen;
    // The hook records each dialog instead of running it, and checks that the main window is its
    // parent.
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
    // After both commands, no dialog is left as a child of the main window.
    EXPECT_TRUE(Window->findChildren<TBackAccount*>().isEmpty());
}

TEST(CollectAccountFilesTest, FilesDirectlyInTheFolderOnly) {
    // The process id in the folder name keeps concurrent runs apart.
    const auto dir = std::filesystem::temp_directory_path() / ("collect_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "a.dat") << "1";
    std::ofstream(dir / "b.our") << "2";
    std::ofstream(dir / "sub/c.dat") << "3";
    std::filesystem::create_symlink(dir / "gone", dir / "dangling");
    std::vector<std::string> list{"kept"};
    // The list already holds "kept", so only the appended part is sorted. Files in subfolders and
    // the dangling link are not added.
    CollectAccountFiles(dir.string() + "/", list);
    std::sort(list.begin() + 1, list.end());
    EXPECT_EQ(list, (std::vector<std::string>{"kept", dir.string() + "/a.dat", dir.string() + "/b.our"}));
    std::vector<std::string> none;
    // A folder that does not exist adds nothing and raises no error.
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
    // The book's files are moved out under lower-case names, so the archive holds only lower-case
    // names.
    std::filesystem::rename(Account("Account.dat"), source / "account.dat");
    std::filesystem::rename(Account("Account.key"), source / "account.key");
    for (const char* name : {"zhang.our", "new.our"}) std::ofstream(source / name) << "from archive " << name;
    TBackupFile writer;
    writer.SaveFileID = true;
    ASSERT_TRUE(writer.Backup({(source / "*.*").string()}, Path("win.zrw")));

    // A local file whose name differs from the archived zhang.our only in letter case.
    WriteText("Data/Account/Zhang.our", "local");
    TBackAccount dialog;
    dialog.SetMode(2);
    dialog.RestorePath = Path("win.zrw");
    dialog.BackupRestoreClick();
    EXPECT_EQ(Texts(), std::vector<QString>{Q(RestoreOkText)});
    EXPECT_TRUE(ListHoldsZhang());
    // The restore writes into the existing names that match ignoring case. A name with no local
    // match keeps its own spelling, and no lower-case duplicates are left behind.
    EXPECT_EQ(ReadText(Account("Zhang.our")), "from archive zhang.our");
    EXPECT_EQ(ReadText(Account("new.our")), "from archive new.our");
    for (const char* name : {"account.dat", "account.key", "zhang.our"})
        EXPECT_FALSE(std::filesystem::exists(Account(name))) << name;
}

}  // namespace
