#pragma once
// TBackAccount: the modal dialog behind "备份帐户" and "还原帐户". It backs up every file lying
// directly in Data/Account/ into one archive (TBackupFile), or restores such an archive into that
// folder, showing the archive's progress. Restored names are reduced to their file part by the
// archive, so nothing lands outside Data/Account/. The restore itself is a transaction of its own
// (RestoreAccountArchive, uAccountRestore.h): nothing is replaced until the whole archive was read,
// and a step that fails puts back what was placed.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QProgressBar;
class QPushButton;
class TBackupFile;
struct TRestoreResult;

// The archive's error text as the dialog shows it: the Chinese text with the archive's own
// English text beside it ("无法读取备份文件（Cannot read archive）"); other texts unchanged.
QString ArchiveErrorText(const std::string& Text);

class TBackAccount : public QDialog {
    Q_OBJECT
public:
    explicit TBackAccount(QWidget* Owner = nullptr);

    // 1 backup, 2 restore: caption, button text and the starting path.
    void SetMode(int Mode);
    void GetFilePathClick();
    void BackupRestoreClick();
    void CancelClick();
    // The archive's progress event: moves the bar; never stops the run.
    void DispProgress(TBackupFile* Sender, const std::string& Filename, int Percent, bool& Continue);

    int32_t Mode = 0;
    std::string BackupPath;
    std::string RestorePath;

    QPushButton* GetFilePath = nullptr;
    QLineEdit* EditFilePath = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* BackupRestore = nullptr;
    QPushButton* Cancel = nullptr;

    // Asks for the archive's file name (Save true: where to write it); "" when cancelled. The
    // default shows the save or open file dialog; tests replace it.
    using TChooseFile = std::function<std::string(bool Save, const std::string& StartFolder,
                                                  const std::string& FileName, const QString& Filter)>;
    TChooseFile ChooseFile;
};

// Adds every file lying directly in Folder (ending in '/') to List as Folder + its name; folders
// and entries that are not files are skipped, subfolders are not searched. Temporary files of
// atomic writes and lock files are left out.
void CollectAccountFiles(const std::string& Folder, std::vector<std::string>& List);

extern const char* const BackupOkText;
extern const char* const BackupFailedText;
extern const char* const RestoreOkText;
// A restore while another program writes the account list or an account: nothing restored.
extern const char* const AccountsBusyText;
// 开始恢复 before an archive was chosen.
extern const char* const ChooseArchiveText;
extern const char* const RestoreFailedText;
extern const char* const NothingRestoredText;
extern const char* const DamagedListText;

// The message a restore's result is told with: success, nothing changed and why, or which files
// were and were not restored.
QString RestoreResultText(const TRestoreResult& Result);
