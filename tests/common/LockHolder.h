#pragma once
// Another program holding a lock file's lock (TFileLock, as every program of the suite takes it)
// for as long as this object lives: a forked child that takes the lock, says so and waits.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "base/uFileLock.h"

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
