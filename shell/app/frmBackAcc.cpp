/*
 * Implements the backup and restore dialog and the helpers it shares with callers. SetMode chooses
 * the behaviour, and it must be called first: with Mode 0 the path and start buttons do nothing.
 * GetFilePathClick picks a path through ChooseFile. BackupRestoreClick then builds a local
 * TBackupFile that WireArchive connects to DispProgress and to the message service. For a backup,
 * it archives the list from CollectAccountFiles. For a restore, it hands the archive to
 * RestoreAccountArchive and turns that result into a message with RestoreResultText.
 * ArchiveErrorText translates the archive's known English error texts.
 */
#include "frmBackAcc.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "base/AtomicFile.h"
#include "MessageService.h"
#include "uBackupFile.h"
#include "base/uCommonFuncs.h"
#include "base/PayloadLimits.h"
#include "uAccountRestore.h"


// These texts are exported through the header so other code can compare shown messages with them;
// each is converted with Q where it is used.
const char* const BackupOkText = "帐户备份成功!";
const char* const BackupFailedText = "帐户备份出错，请检查!";
const char* const RestoreOkText = "帐户恢复成功!";
const char* const RestoreFailedText = "帐户恢复出错，请检查!";
const char* const AccountsBusyText = "帐户文件正被另一个程序写入，请稍后再恢复。";
const char* const ChooseArchiveText = "请先点击“请选择备份文件的存放位置”，选择要恢复的备份文件。";
const char* const NothingRestoredText = "没有恢复任何文件，帐户保持恢复前的样子。";
const char* const DamagedListText = "备份文件中的帐户列表已损坏。";

namespace {
QString Q(const char* Utf8) { return QString::fromUtf8(Utf8); }
// Both cases of the extension are listed so the file dialog's filter matches either spelling.
const char* const ZrwFilter = "ZRW files (*.zrw *.ZRW)";

std::string DefaultChooseFile(bool Save, const std::string& StartFolder, const std::string& FileName,
                              const QString& Filter) {
    // StartFolder must end in a separator, e.g. "/opt/app/" + "BackFile.zrw"; with an empty
    // FileName the dialog just starts in the folder.
    const QString start = QString::fromStdString(StartFolder + FileName);
    const QString chosen = Save ? QFileDialog::getSaveFileName(nullptr, QString(), start, Filter)
                                : QFileDialog::getOpenFileName(nullptr, QString(), start, Filter);
    // A cancelled dialog gives an empty QString and so "", which callers treat as no choice.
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
    // Only an exact match is translated: "Cannot read archive" becomes the Chinese text, then the
    // English text in full-width parentheses.
    for (const auto& t : texts)
        if (Text == t.English) return Q(t.Chinese) + Q("（") + Q(t.English) + Q("）");
    // Unknown texts, e.g. the message of a system error, are shown unchanged.
    return QString::fromStdString(Text);
}

namespace {
// The archive's message boxes go through the suite's message service: errors with the error
// icon, the volume question as a Yes/No question.
void WireArchive(TBackupFile& Archive, TBackAccount* Dialog) {
    // The pointer capture is sound here because each archive is a local of BackupRestoreClick and
    // never outlives the dialog.
    Archive.OnProgress = [Dialog](TBackupFile* Sender, const std::string& Name, TPercentage Percent, bool& Continue) {
        Dialog->DispProgress(Sender, Name, Percent, Continue);
    };
    // A question returns the user's answer; an error is shown and then answered with true.
    Archive.MessageBox = [](const std::string& Text, bool Question) {
        if (Question) return MessageService::current().question(Q("提示"), QString::fromStdString(Text));
        MessageService::current().message(Q("提示"), ArchiveErrorText(Text), MessageService::Icon::Error);
        return true;
    };
    // Repaints the bar between blocks; input waits, so nothing can start a second run meanwhile.
    Archive.ProcessMessages = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
}
}  // namespace

void CollectAccountFiles(const std::string& Folder, std::vector<std::string>& List) {
    std::error_code ec;
    // The error_code overloads mean an unreadable or missing folder ends the scan quietly, leaving
    // List as far as it got, instead of throwing.
    std::filesystem::directory_iterator it(Folder, ec), end;
    // increment(ec) sets ec on a failed step, which ends the loop.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        // Directories and entries whose status cannot be read are skipped.
        if (!it->is_regular_file(fe) || fe) continue;
        const std::string name = it->path().filename().string();
        // Temporary files of interrupted atomic writes are not backed up, nor the lock files, which
        // hold nothing (a lock file restored by a rename would no longer be the one writers lock).
        if (IsAtomicTempName(name) || IsLockFileName(name)) continue;
        // Paths are built by concatenation, so Folder must end in '/'.
        List.push_back(Folder + name);
    }
}

TBackAccount::TBackAccount(QWidget* Owner) : QDialog(Owner) {
    setObjectName("BackAccount");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(419, 252);
    // The default opens the real file dialogs; ChooseFile is a public member, so it can be
    // replaced.
    ChooseFile = DefaultChooseFile;

    GetFilePath = new QPushButton(Q("请选择备份文件的存放位置"), this);
    GetFilePath->setObjectName("GetFilePath");
    EditFilePath = new QLineEdit(this);
    EditFilePath->setObjectName("EditFilePath");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    // The range is 0 to 100, matching the percentage the archive reports.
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

// Mode 1 resets BackupPath to the default file on every call. Mode 2 clears RestorePath, so each
// restore needs a fresh choice. Any other value only stores Mode.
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
        // Cancelling keeps the path chosen before.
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

// Continue is left untouched, so progress never stops a run; a hidden bar is not updated.
void TBackAccount::DispProgress(TBackupFile*, const std::string&, int Percent, bool&) {
    if (ProgressBar1->isVisible()) ProgressBar1->setValue(Percent);
}

void TBackAccount::CancelClick() { close(); }

void TBackAccount::BackupRestoreClick() {
    // Disabled for the whole run and re-enabled only at the end, so the start button cannot begin
    // a second run.
    BackupRestore->setEnabled(false);
    // The same folder is the source of a backup and the destination of a restore.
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
            // Backup reports failure by returning false; unreadable archives throw and are caught
            // below.
            const bool ok = archive.Backup(list, BackupPath);
            MessageService::current().information(Q(ok ? BackupOkText : BackupFailedText));
        } else if (Mode == 2 && RestorePath.empty()) {
            // Nothing to restore from yet: the user is asked for the archive, the folder is not touched.
            MessageService::current().information(Q(ChooseArchiveText));
        } else if (Mode == 2) {
            TBackupFile archive;
            WireArchive(archive, this);
            // An empty RestorePath never reaches here; it is handled by the branch above.
            MessageService::current().information(RestoreResultText(RestoreAccountArchive(archive, RestorePath, folder)));
        }
    } catch (const EBackupError& e) {
        // An archive that cannot be read at all goes to the standard error report; the restore
        // changed nothing, since no file is put in place before the whole archive was read.
        MessageService::current().error(ArchiveErrorText(e.what()) +
                                        (Mode == 2 ? "\n" + Q(NothingRestoredText) : QString()));
    } catch (const std::exception& e) {
        // Any other exception is shown with its raw text.
        MessageService::current().error(QString::fromStdString(e.what()));
    }
    // Reached after success and after every caught exception, so the bar and the button are always
    // reset.
    ProgressBar1->setValue(0);
    BackupRestore->setEnabled(true);
}

namespace {
QString JoinNames(const std::vector<std::string>& Names) {
    QStringList list;
    for (const std::string& n : Names) list << QString::fromStdString(n);
    // An empty list shows a placeholder word rather than nothing; names are joined with the
    // Chinese enumeration comma.
    return list.isEmpty() ? Q("无") : list.join(Q("、"));
}
}  // namespace

QString RestoreResultText(const TRestoreResult& Result) {
    const QString failed = Q(RestoreFailedText) + "\n";
    const QString nothing = Q(NothingRestoredText);
    // Every outcome except Restored and NoArchive states what failed. Partial lists the placed and
    // missed files; each other failure adds that nothing changed.
    switch (Result.Outcome) {
    case TRestoreOutcome::Restored: return Q(RestoreOkText);
    case TRestoreOutcome::NoArchive: return Q(ChooseArchiveText);
    case TRestoreOutcome::ArchiveFailed: return failed + nothing;
    case TRestoreOutcome::Busy: return Q(AccountsBusyText) + "\n" + nothing;
    case TRestoreOutcome::NoLock:
        return failed + Q("无法创建锁文件") + QString::fromStdString(Result.LockFile) +
               Q("（文件夹不可写或磁盘已满）。") + nothing;
    case TRestoreOutcome::DamagedList: return failed + Q(DamagedListText) + nothing;
    case TRestoreOutcome::PutBack:
        return failed + Q("未能写入") + QString::fromStdString(Result.Failed) + Q("。") + nothing;
    case TRestoreOutcome::Partial:
        return failed + Q("未能写入") + QString::fromStdString(Result.Failed) + Q("，且有已恢复的文件未能放回原处。\n") +
               Q("已恢复：") + JoinNames(Result.Placed) + "\n" + Q("未恢复：") + JoinNames(Result.Missed);
    }
    // Reached only for an Outcome value outside the cases above.
    return failed;
}
