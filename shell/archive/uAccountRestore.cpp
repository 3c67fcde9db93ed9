#include "uAccountRestore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "base/AtomicFile.h"
#include "base/uCommonFuncs.h"
#include "base/uFileLock.h"
#include "uAccountFiles.h"
#include "uAccountList.h"
#include "uBackupFile.h"

bool IsLockFileName(const std::string& Name) {
    return Name.size() > 5 && Name.compare(Name.size() - 5, 5, ".lock") == 0;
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

namespace {

// What one target held before the restore placed a file over it, kept until the restore is
// through so that it can be put back. Normally a hard link to the very file (its bytes, mode and
// time stay as they were); where the file system has no hard links, a copy through the atomic
// writer, finished beside the target and renamed back over it only to put it back. A target that
// did not exist is put back by removing what the restore placed. The kept file has the name of a
// temporary file of an atomic write, so one that a crash leaves behind is removed by the next
// write in the folder, and no backup takes it.
class TPriorFile {
public:
    explicit TPriorFile(std::string Target) : FTarget(std::move(Target)) {}
    ~TPriorFile() { Drop(); }
    TPriorFile(const TPriorFile&) = delete;
    TPriorFile& operator=(const TPriorFile&) = delete;

    // False when the target exists but cannot be kept: then it must not be replaced.
    bool Keep() {
        struct stat st {};
        if (::lstat(FTarget.c_str(), &st) != 0) return errno == ENOENT;
        // A link is kept as the link itself (link() does not follow it), so it comes back as it was.
        const bool symlink = S_ISLNK(st.st_mode);
        if (!S_ISREG(st.st_mode) && !symlink) return false;
        FExisted = true;
        FTimes[0] = st.st_atim;
        FTimes[1] = st.st_mtim;
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::string link = MakeTempNameBeside(FTarget);
            if (::link(FTarget.c_str(), link.c_str()) == 0) {
                FLink = link;
                return true;
            }
            if (errno != EEXIST) break;
        }
        if (symlink) return false;
        std::vector<uint8_t> bytes;
        FCopied = ReadWholeFile(FTarget, bytes) && FCopy.Begin(FTarget) && FCopy.Write(bytes.data(), bytes.size()) &&
                  FCopy.Finish();
        if (!FCopied) FCopy.Cancel();
        return FCopied;
    }

    // Puts the target back as it was; false when that failed (the target then holds what the
    // restore placed, or is gone where nothing was there before).
    bool PutBack() {
        if (!FLink.empty()) {
            // Renaming a link over the same file (the restore's step failed before replacing it)
            // changes nothing and leaves the link, which Drop removes.
            const bool ok = ::rename(FLink.c_str(), FTarget.c_str()) == 0;
            if (ok) Drop();
            return ok;
        }
        if (FCopied) {
            FCopied = false;
            if (!FCopy.Commit()) return false;
            ::utimensat(AT_FDCWD, FTarget.c_str(), FTimes, 0);
            return true;
        }
        if (FExisted) return false;
        return ::unlink(FTarget.c_str()) == 0 || errno == ENOENT;
    }

    // The kept file goes (the restore stands).
    void Drop() {
        if (!FLink.empty()) ::unlink(FLink.c_str());
        FLink.clear();
        FCopy.Cancel();
        FCopied = false;
    }

    const std::string& Target() const { return FTarget; }

private:
    std::string FTarget;
    bool FExisted = false;
    std::string FLink;
    TAtomicWriter FCopy;
    bool FCopied = false;
    struct timespec FTimes[2] {};
};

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

// Makes the renames of a put-back durable.
void SyncFolder(const std::string& Folder) {
    const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A lock that could not be had, said as what it is.
TRestoreResult LockResult(const TFileLock& Lock, const std::string& LockFile) {
    TRestoreResult r;
    r.Outcome = Lock.Unavailable() ? TRestoreOutcome::NoLock : TRestoreOutcome::Busy;
    r.LockFile = LockFile;
    return r;
}

// The files the archive decoded, put in place under the locks, in order, and put back when a step fails.
class TPlacement {
public:
    TPlacement(TBackupFile& Archive, const std::string& Folder) : A(Archive), FFolder(Folder) {}
    TRestoreResult Run();

private:
    std::string NameOf(const std::string& Target) const { return Target.substr(FFolder.size()); }
    // Keeps what Target holds now (once per target, the state before the restore); false when it cannot be kept.
    bool KeepPrior(const std::string& Target);
    // Puts every placed file back, the list first and then the accounts' files in the reverse
    // order of their placing, and says what holds afterwards.
    TRestoreResult PutBack(const std::string& FailedTarget);

    TBackupFile& A;
    const std::string FFolder;
    // In the order they were kept; a target is kept once.
    std::vector<std::unique_ptr<TPriorFile>> FPriors;
    std::set<std::string> FKept;
};

bool TPlacement::KeepPrior(const std::string& Target) {
    if (FKept.count(Target)) return true;
    auto prior = std::make_unique<TPriorFile>(Target);
    if (!prior->Keep()) return false;
    FKept.insert(Target);
    FPriors.push_back(std::move(prior));
    return true;
}

TRestoreResult TPlacement::PutBack(const std::string& FailedTarget) {
    TRestoreResult r;
    r.Failed = NameOf(FailedTarget);
    std::vector<std::string> notBack;
    // The list was kept last: going backwards puts the old list back before any account's file,
    // so the backup's list never stands over the old files.
    for (auto it = FPriors.rbegin(); it != FPriors.rend(); ++it)
        if (!(*it)->PutBack()) notBack.push_back((*it)->Target());
    SyncFolder(FFolder);
    if (notBack.empty()) {
        r.Outcome = TRestoreOutcome::PutBack;
        return r;
    }
    r.Outcome = TRestoreOutcome::Partial;
    for (const auto& p : FPriors) {
        const bool placed = std::find(notBack.begin(), notBack.end(), p->Target()) != notBack.end();
        (placed ? r.Placed : r.Missed).push_back(NameOf(p->Target()));
    }
    return r;
}

TRestoreResult TPlacement::Run() {
    const std::vector<std::string> targets = A.RestoredTargets();
    const std::string datName = FFolder + "Account.dat", keyName = FFolder + "Account.key";
    std::string datTemp, keyTemp;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i] == datName) datTemp = A.RestoredTempPath(i);
        if (targets[i] == keyName) keyTemp = A.RestoredTempPath(i);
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
            TRestoreResult r;
            r.Outcome = TRestoreOutcome::DamagedList;
            return r;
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
        if (HasAccountFileExtension(NameOf(t), stem)) lockFiles.insert(AccountLockFileName(FFolder + stem));
    }
    std::vector<std::unique_ptr<TFileLock>> locks;
    for (const std::string& f : lockFiles) {
        locks.push_back(std::make_unique<TFileLock>(f));
        if (!locks.back()->Locked()) return LockResult(*locks.back(), f);
    }

    // The accounts' own files first, each one's prior state kept before it is replaced.
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i] == datName || targets[i] == keyName) continue;
        if (!KeepPrior(targets[i]) || !A.PlaceRestored(i)) return PutBack(targets[i]);
    }
    // Then the list and keys, in the account book's order that keeps a key for every listed
    // account at each step: an account the new list names finds its files and its key.
    if (listInArchive) {
        // Kept keys first, so that putting back (backwards) restores the old list before its keys.
        if (!KeepPrior(keyName)) return PutBack(keyName);
        if (!KeepPrior(datName)) return PutBack(datName);
        TAccountBook book;
        if (book.ReplaceUnderHeldLock(std::move(accounts), std::move(keys)) != TAccountResult::Ok)
            return PutBack(datName);
    }
    FPriors.clear();  // the restore stands: the kept files go
    return TRestoreResult{};
}

}  // namespace

TRestoreResult RestoreAccountArchive(TBackupFile& Archive, const std::string& ArchiveName, const std::string& Folder) {
    if (ArchiveName.empty()) {
        TRestoreResult r;
        r.Outcome = TRestoreOutcome::NoArchive;
        return r;
    }
    EnsureDirectory(Folder);
    // The account list changes only under its lock, in every program: while the restore replaces
    // Account.dat and Account.key nobody else writes them, and the account book's next change
    // reads what the restore left instead of writing an older list back.
    const std::string listLockFile = LockFileNameFor(Folder + "Account.dat");
    TFileLock listLock(listLockFile);
    if (!listLock.Locked()) return LockResult(listLock, listLockFile);

    Archive.RestoreMode = rmAll;
    // Every file is decoded whole before any replaces its target.
    Archive.KeepRestored = true;
    // Whatever way the call ends, the decoded files not placed (the backup's list and keys, read
    // but written through the account book; every file of a failed step) go with it.
    struct TDiscard {
        TBackupFile& A;
        ~TDiscard() { A.DiscardRestored(); }
    } discard{Archive};
    // Only the file part changes, to a name in the same folder, so the target stays inside it.
    Archive.OnRestoreFile = [Folder](TBackupFile*, std::string& Target, uint32_t, bool& DoRestore) {
        const size_t slash = Target.find_last_of('/');
        if (slash == std::string::npos || Target.compare(0, slash + 1, Folder) != 0) return;
        // A lock file from an older archive is never put over the one that writers lock.
        if (IsLockFileName(Target.substr(slash + 1))) {
            DoRestore = false;
            return;
        }
        Target = Folder + AccountFileCase(Folder, Target.substr(slash + 1));
    };
    if (!Archive.Restore(ArchiveName, Folder)) {
        TRestoreResult r;
        r.Outcome = TRestoreOutcome::ArchiveFailed;
        return r;
    }
    return TPlacement(Archive, Folder).Run();
}
