#pragma once
// The restore of a backup archive into the account folder (Data/Account/), as one transaction.
//
// Under the account list's lock the archive is decoded whole, each file into a temporary file
// beside its target (TBackupFile::KeepRestored), so a damaged archive changes nothing. Then, under
// every account's own lock as well, the files go in place in one order: the accounts' own files
// first, the list and its keys last, through the account book (TAccountBook::ReplaceUnderHeldLock).
// So at every point a listed account finds its files and opens with one of its passwords, and the
// backup's list is on disk only once all the backup's files are.
//
// Before a file is placed, what its target held is kept (a hard link to it, or a copy where the
// file system has none); a step that fails puts every placed file back, the list first, so a
// failed restore leaves the folder as it was, bytes, modes and times. Only a crash can leave a
// restore half done, and then with the old list over a mix of old and restored files. No
// temporary file outlives the call on any path: the decoded files and the kept ones go before it
// returns (a crash leaves them as temporary files of dead writers, which the next write removes).
//
// Pure C++: the dialog turns the result into its message.
#include <string>
#include <vector>

class TBackupFile;

enum class TRestoreOutcome {
    Restored,       // every file of the archive is in place
    NoArchive,      // no archive named: nothing done
    ArchiveFailed,  // the archive is missing or failed before its end (it reported its error): nothing changed
    Busy,           // another program held a lock (LockFile) too long: nothing changed
    NoLock,         // a lock file (LockFile) could not be created (read-only folder, full disk): nothing changed
    DamagedList,    // the backup's account list or keys cannot be read: nothing changed
    PutBack,        // a step failed (Failed); every file placed was put back: the folder is as before
    Partial,        // a step failed (Failed) and not every file could be put back: Placed and Missed say which
};

struct TRestoreResult {
    TRestoreOutcome Outcome = TRestoreOutcome::Restored;
    // The lock file that could not be had (Busy, NoLock).
    std::string LockFile;
    // The file name (in the folder) whose step failed (PutBack, Partial).
    std::string Failed;
    // Partial: the file names that hold the backup's bytes now, and those that hold what they held
    // before (or could not be restored at all).
    std::vector<std::string> Placed;
    std::vector<std::string> Missed;
};

// The whole restore of ArchiveName into Folder (ending in '/'), which is created when missing.
// Archive brings the caller's progress and message events; its restore settings are the
// transaction's. Throws EBackupError for an archive that cannot be read at all (nothing changed).
TRestoreResult RestoreAccountArchive(TBackupFile& Archive, const std::string& ArchiveName, const std::string& Folder);

// The name a restored file takes in Folder (ending in '/'): archives made on Windows store names in
// lower case ("account.dat") while the account book opens "Account.dat", and Windows matched them
// without regard to case. A name that differs only in ASCII case from a file already in the folder
// takes that file's name; else "account.dat" and "account.key" take the account book's spelling;
// any other name stays as stored.
std::string AccountFileCase(const std::string& Folder, const std::string& FileName);
// True for the name of a lock file ("….lock"): never backed up nor restored (a lock file put in
// place by a rename would no longer be the one writers lock).
bool IsLockFileName(const std::string& Name);
