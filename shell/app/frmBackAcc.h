#pragma once
// TBackAccount: the modal dialog behind "备份帐户" and "还原帐户". It backs up every file lying
// directly in Data/Account/ into one archive (TBackupFile), or restores such an archive into that
// folder, showing the archive's progress. Restored names are reduced to their file part by the
// archive, so nothing lands outside Data/Account/. A restore replaces nothing until the whole
// archive was read (RestoreAccountArchive).
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QProgressBar;
class QPushButton;
class TBackupFile;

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

// The name a restored file takes in Folder (ending in '/'): archives made on Windows store names in
// lower case ("account.dat") while the account book opens "Account.dat", and Windows matched them
// without regard to case. A name that differs only in ASCII case from a file already in the folder
// takes that file's name; else "account.dat" and "account.key" take the account book's spelling;
// any other name stays as stored.
std::string AccountFileCase(const std::string& Folder, const std::string& FileName);
// True for the name of a lock file ("….lock"): never backed up nor restored.
bool IsLockFileName(const std::string& Name);

extern const char* const BackupOkText;
extern const char* const BackupFailedText;
extern const char* const RestoreOkText;
// A restore while another program writes the account list: nothing restored.
extern const char* const AccountsBusyText;
extern const char* const RestoreFailedText;
extern const char* const NothingRestoredText;
extern const char* const DamagedListText;
// The name a failure report gives the account list and its keys.
extern const char* const AccountListName;

// Puts the files a restore decoded (Archive with KeepRestored, into Folder, whose list lock the
// caller holds) in place: under every account's own lock, the accounts' files first, then the list
// and keys through the account book, so that each listed account opens with one password at every
// point. A backup whose list or keys cannot be read restores nothing. Returns the message to show:
// success, or which files were and were not restored.
QString PutRestoredInPlace(TBackupFile& Archive, const std::string& Folder);
// The whole restore of ArchiveName into the account folder Folder (ending in '/') under the
// list's lock: nothing while another program holds it (AccountsBusyText), nothing when the archive
// fails before its end, else PutRestoredInPlace. Throws EBackupError for an unreadable archive
// (nothing restored). Archive brings the caller's progress and message events.
QString RestoreAccountArchive(TBackupFile& Archive, const std::string& ArchiveName, const std::string& Folder);
