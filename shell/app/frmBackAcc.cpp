#include "frmBackAcc.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/AtomicFile.h"
#include "MessageService.h"
#include "uBackupFile.h"
#include "base/uCommonFuncs.h"
#include "base/uFileLock.h"
#include "base/PayloadLimits.h"
#include "uAccountFiles.h"
#include "uAccountList.h"

#include <memory>
#include <set>

const char* const BackupOkText = "帐户备份成功!";
const char* const BackupFailedText = "帐户备份出错，请检查!";
const char* const RestoreOkText = "帐户恢复成功!";
const char* const RestoreFailedText = "帐户恢复出错，请检查!";
const char* const AccountsBusyText = "帐户文件正被另一个程序写入，请稍后再恢复。";
const char* const NothingRestoredText = "没有恢复任何文件，帐户保持恢复前的样子。";
const char* const DamagedListText = "备份文件中的帐户列表已损坏。";
const char* const AccountListName = "帐户列表和密码（Account.dat、Account.key）";

namespace {
QString Q(const char* Utf8) { return QString::fromUtf8(Utf8); }
const char* const ZrwFilter = "ZRW files (*.zrw *.ZRW)";

std::string DefaultChooseFile(bool Save, const std::string& StartFolder, const std::string& FileName,
                              const QString& Filter) {
    const QString start = QString::fromStdString(StartFolder + FileName);
    const QString chosen = Save ? QFileDialog::getSaveFileName(nullptr, QString(), start, Filter)
                                : QFileDialog::getOpenFileName(nullptr, QString(), start, Filter);
    return chosen.toStdString();
}

}  // namespace

QString ArchiveErrorText(const std::string& Text) {
    static const struct {
        const char* English;
        const char* Chinese;
    } texts[] = {
        {"Cannot read file", "无法读取文件"},
        {"Overwriting file failed", "覆盖文件失败"},
        {"Cannot read archive", "无法读取备份文件"},
        {"Cannot write to archive", "无法写入备份文件"},
        {"Invalid archive type", "备份文件类型无效"},
        {"Compression error", "压缩出错"},
        {"Cannot create temporary file to save the file IDs", "无法创建保存文件列表的临时文件"},
    };
    for (const auto& t : texts)
        if (Text == t.English) return Q(t.Chinese) + Q("（") + Q(t.English) + Q("）");
    return QString::fromStdString(Text);
}

namespace {
// The archive's message boxes go through the suite's message service: errors with the error
// icon, the volume question as a Yes/No question.
void WireArchive(TBackupFile& Archive, TBackAccount* Dialog) {
    Archive.OnProgress = [Dialog](TBackupFile* Sender, const std::string& Name, TPercentage Percent, bool& Continue) {
        Dialog->DispProgress(Sender, Name, Percent, Continue);
    };
    Archive.MessageBox = [](const std::string& Text, bool Question) {
        if (Question) return MessageService::current().question(Q("提示"), QString::fromStdString(Text));
        MessageService::current().message(Q("提示"), ArchiveErrorText(Text), MessageService::Icon::Error);
        return true;
    };
    // Repaints the bar between blocks; input waits, so nothing can start a second run meanwhile.
    Archive.ProcessMessages = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
}
}  // namespace

bool IsLockFileName(const std::string& Name) {
    return Name.size() > 5 && Name.compare(Name.size() - 5, 5, ".lock") == 0;
}

void CollectAccountFiles(const std::string& Folder, std::vector<std::string>& List) {
    std::error_code ec;
    std::filesystem::directory_iterator it(Folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        if (!it->is_regular_file(fe) || fe) continue;
        const std::string name = it->path().filename().string();
        // Temporary files of interrupted atomic writes are not backed up, nor the lock files, which
        // hold nothing (a lock file restored by a rename would no longer be the one writers lock).
        if (IsAtomicTempName(name) || IsLockFileName(name)) continue;
        List.push_back(Folder + name);
    }
}

namespace {
std::string AsciiLower(std::string S) {
    std::transform(S.begin(), S.end(), S.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return S;
}
}  // namespace

std::string AccountFileCase(const std::string& Folder, const std::string& FileName) {
    std::error_code ec;
    if (std::filesystem::exists(Folder + FileName, ec)) return FileName;
    const std::string lower = AsciiLower(FileName);
    std::filesystem::directory_iterator it(Folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code fe;
        if (AsciiLower(name) == lower && it->is_regular_file(fe)) return name;
    }
    for (const char* known : {"Account.dat", "Account.key"})
        if (lower == AsciiLower(known)) return known;
    return FileName;
}

TBackAccount::TBackAccount(QWidget* Owner) : QDialog(Owner) {
    setObjectName("BackAccount");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(419, 252);
    ChooseFile = DefaultChooseFile;

    GetFilePath = new QPushButton(Q("请选择备份文件的存放位置"), this);
    GetFilePath->setObjectName("GetFilePath");
    EditFilePath = new QLineEdit(this);
    EditFilePath->setObjectName("EditFilePath");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    BackupRestore = new QPushButton(this);
    BackupRestore->setObjectName("BackupRestore");
    Cancel = new QPushButton(Q("取消操作"), this);
    Cancel->setObjectName("Cancel");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(GetFilePath);
    layout->addWidget(EditFilePath);
    layout->addWidget(ProgressBar1);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BackupRestore);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons);

    connect(GetFilePath, &QPushButton::clicked, this, &TBackAccount::GetFilePathClick);
    connect(BackupRestore, &QPushButton::clicked, this, &TBackAccount::BackupRestoreClick);
    connect(Cancel, &QPushButton::clicked, this, &TBackAccount::CancelClick);
}

void TBackAccount::SetMode(int NewMode) {
    Mode = NewMode;
    if (Mode == 1) {
        setWindowTitle(Q("投资管理帐户备份"));
        BackupPath = ProgramFolder() + "BackFile.zrw";
        EditFilePath->setText(QString::fromStdString(BackupPath));
        BackupRestore->setText(Q("开始备份"));
    } else if (Mode == 2) {
        setWindowTitle(Q("投资管理帐户恢复"));
        RestorePath.clear();
        EditFilePath->clear();
        BackupRestore->setText(Q("开始恢复"));
    }
}

void TBackAccount::GetFilePathClick() {
    if (Mode == 1) {
        const std::string chosen = ChooseFile(true, ProgramFolder(), "BackFile.zrw", Q(ZrwFilter));
        if (chosen.empty()) return;
        BackupPath = chosen;
        EditFilePath->setText(QString::fromStdString(BackupPath));
    } else if (Mode == 2) {
        const std::string chosen = ChooseFile(false, ProgramFolder(), "", Q(ZrwFilter));
        if (chosen.empty()) return;
        RestorePath = chosen;
        EditFilePath->setText(QString::fromStdString(RestorePath));
    }
}

void TBackAccount::DispProgress(TBackupFile*, const std::string&, int Percent, bool&) {
    if (ProgressBar1->isVisible()) ProgressBar1->setValue(Percent);
}

void TBackAccount::CancelClick() { close(); }

void TBackAccount::BackupRestoreClick() {
    BackupRestore->setEnabled(false);
    const std::string folder = AccountFolder();
    try {
        if (Mode == 1) {
            std::vector<std::string> list;
            CollectAccountFiles(folder, list);
            TBackupFile archive;
            archive.SetBackupMode(bmAll);
            archive.CompressionLevel = clMax;
            archive.SaveFileID = true;
            WireArchive(archive, this);
            const bool ok = archive.Backup(list, BackupPath);
            MessageService::current().information(Q(ok ? BackupOkText : BackupFailedText));
        } else if (Mode == 2) {
            TBackupFile archive;
            WireArchive(archive, this);
            MessageService::current().information(RestoreAccountArchive(archive, RestorePath, folder));
        }
    } catch (const EBackupError& e) {
        // An archive that cannot be read at all goes to the standard error report; the restore
        // replaced nothing, since no file is put in place before the whole archive was read.
        MessageService::current().error(ArchiveErrorText(e.what()) +
                                        (Mode == 2 ? "\n" + Q(NothingRestoredText) : QString()));
    } catch (const std::exception& e) {
        MessageService::current().error(QString::fromStdString(e.what()));
    }
    ProgressBar1->setValue(0);
    BackupRestore->setEnabled(true);
}

namespace {
bool HasAccountFileExtension(const std::string& Name, std::string& Stem) {
    const size_t dot = Name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return false;
    const std::string ext = Name.substr(dot);
    for (const char* known : {".rec", ".din", ".our", ".inn", ".out"})
        if (ext == known) {
            Stem = Name.substr(0, dot);
            return true;
        }
    return false;
}

QString JoinNames(const std::vector<QString>& Names) {
    QStringList list;
    for (const QString& n : Names) list << n;
    return list.isEmpty() ? Q("无") : list.join(Q("、"));
}
}  // namespace

QString PutRestoredInPlace(TBackupFile& Archive, const std::string& Folder) {
    const std::vector<std::string> targets = Archive.RestoredTargets();
    const std::string datName = Folder + "Account.dat", keyName = Folder + "Account.key";
    std::string datTemp, keyTemp;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i] == datName) datTemp = Archive.RestoredTempPath(i);
        if (targets[i] == keyName) keyTemp = Archive.RestoredTempPath(i);
    }
    const bool listInArchive = !datTemp.empty() || !keyTemp.empty();

    // The backup's list and keys are read before anything changes: a list that cannot be read
    // would leave accounts without their passwords, so then nothing is restored at all.
    TAccountList accounts, current;
    std::vector<TAccountKey> keys, currentKeys;
    if (listInArchive) {
        try {
            ReadAccountFiles(datTemp.empty() ? datName : datTemp, keyTemp, accounts, keys);
        } catch (const std::exception&) {
            return Q(RestoreFailedText) + "\n" + Q(DamagedListText) + Q(NothingRestoredText);
        }
    }
    try {
        ReadAccountFiles(datName, keyName, current, currentKeys);
    } catch (const std::exception&) {
        // A damaged or unreadable list now: the accounts of the backup and its files are locked all the same.
    }

    // Every account's own lock as well as the list's (held by the caller): no trade, plan or
    // followed-funds write of any account runs while its files are replaced, and the next one
    // reads what the restore left.
    std::set<std::string> lockFiles;
    auto lockAccount = [&](const std::string& Name) {
        std::string prefix;
        if (MakeAccountPrefix(Name, prefix)) lockFiles.insert(AccountLockFileName(prefix));
    };
    for (const TAccountRecord& a : accounts) lockAccount(a.AccountName);
    for (const TAccountRecord& a : current) lockAccount(a.AccountName);
    for (const std::string& t : targets) {
        std::string stem;
        if (HasAccountFileExtension(t.substr(Folder.size()), stem)) lockFiles.insert(AccountLockFileName(Folder + stem));
    }
    std::vector<std::unique_ptr<TFileLock>> locks;
    for (const std::string& f : lockFiles) {
        locks.push_back(std::make_unique<TFileLock>(f));
        if (!locks.back()->Locked()) return Q(AccountsBusyText) + "\n" + Q(NothingRestoredText);
    }

    // The accounts' own files first, then the list and keys in the order that keeps a key for every
    // listed account at each step: an account the new list names finds its files and its key.
    std::vector<QString> placed, missed;
    bool failed = false;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i] == datName || targets[i] == keyName) continue;
        const QString name = QString::fromStdString(targets[i].substr(Folder.size()));
        if (!failed && Archive.PlaceRestored(i)) {
            placed.push_back(name);
        } else {
            failed = true;
            missed.push_back(name);
        }
    }
    if (listInArchive) {
        TAccountBook book;
        if (failed || book.ReplaceUnderHeldLock(std::move(accounts), std::move(keys)) != TAccountResult::Ok) {
            failed = true;
            missed.push_back(Q(AccountListName));
        } else {
            placed.push_back(Q(AccountListName));
        }
    }
    if (!failed) return Q(RestoreOkText);
    return Q(RestoreFailedText) + "\n" + Q("已恢复：") + JoinNames(placed) + "\n" + Q("未恢复：") + JoinNames(missed);
}

QString RestoreAccountArchive(TBackupFile& Archive, const std::string& ArchiveName, const std::string& Folder) {
    EnsureDirectory(Folder);
    // The account list changes only under its lock, in every program: while the restore replaces
    // Account.dat and Account.key nobody else writes them, and the account book's next change
    // reads what the restore left instead of writing an older list back.
    TFileLock listLock(LockFileNameFor(Folder + "Account.dat"));
    if (!listLock.Locked()) return Q(AccountsBusyText);
    Archive.RestoreMode = rmAll;
    // Every file is decoded whole before any replaces its target (PutRestoredInPlace).
    Archive.KeepRestored = true;
    // Only the file part changes, to a name in the same folder, so the target stays inside it.
    Archive.OnRestoreFile = [&Folder](TBackupFile*, std::string& Target, uint32_t, bool& DoRestore) {
        const size_t slash = Target.find_last_of('/');
        if (slash == std::string::npos || Target.compare(0, slash + 1, Folder) != 0) return;
        // A lock file from an older archive is never put over the one that writers lock.
        if (IsLockFileName(Target.substr(slash + 1))) {
            DoRestore = false;
            return;
        }
        Target = Folder + AccountFileCase(Folder, Target.substr(slash + 1));
    };
    // An empty path would make the archive read the current folder's notion of a file; no chosen
    // archive simply fails like a missing one.
    if (ArchiveName.empty() || !Archive.Restore(ArchiveName, Folder))
        return Q(RestoreFailedText) + "\n" + Q(NothingRestoredText);
    return PutRestoredInPlace(Archive, Folder);
}
