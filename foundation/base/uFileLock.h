#pragma once
// An exclusive lock on a small lock file beside a file that several programs rewrite whole
// (System/Attention.our). Each writer takes the lock, re-reads the file, changes it and writes it
// atomically before it lets go, so two writers never lose each other's change. The lock is an
// advisory lock (open-file-description record locks) on "<file>.lock"; it is released when the
// object dies or the process ends, so a crashed writer never leaves the file locked. It is fair:
// writers pass a turnstile before the lock, so a writer that waits is served before a writer that
// just let go takes it again, however tight that writer's loop. The lock file itself is left in place on purpose:
// deleting it would let a waiting writer lock a file that a newer writer no longer sees.
#include <stdexcept>
#include <string>

class TFileLock {
public:
    // Waits up to TimeoutMs for the lock (a writer holds it only for one read-modify-write), so a
    // stuck program can never hang the caller's window thread for long. Creates the folder when missing.
    explicit TFileLock(const std::string& LockFileName, int TimeoutMs = 5000);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    bool Locked() const { return FFd >= 0; }
    // True when the lock file could not be opened or created (a read-only folder, a full disk, no
    // descriptor left): nobody holds the lock, it simply cannot be had.
    bool Unavailable() const { return FUnavailable; }

private:
    int FFd = -1;
    bool FUnavailable = false;
};

// A lock that was not had: another writer held it past the wait (Unavailable false), or the lock
// file could not be made at all (Unavailable true). Nothing was written.
class EFileLockError : public std::runtime_error {
public:
    EFileLockError(const std::string& What, bool Unavailable) : std::runtime_error(What), Unavailable(Unavailable) {}
    bool Unavailable;
};

// "<FileName>.lock": the lock file that guards FileName.
std::string LockFileNameFor(const std::string& FileName);
