#pragma once
// A second process that acts at the same moment as the test: forked at construction (before the
// test makes windows whose helper threads hold locks of their own), it runs its job when Start()
// tells it to and the test goes on at once. Inside its job the child may stop at Pause(), so the
// test knows it is in the middle of a change, holding whatever lock that change holds, and lets it
// go on with Resume(). Every wait is bounded; a child that overstays is killed and reported.
// Run() starts the job and waits for its end (a second copy of a program making its change);
// HoldingLock() is the job of another program that holds a lock file's lock until resumed.
//
// WaitsAtLock tells whether some writer is queued for a lock file of the suite's file lock.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "base/uFileLock.h"

class TLiveProcess {
public:
    // Job runs in the child; its result is the child's exit status (true: success).
    explicit TLiveProcess(std::function<bool()> Job) {
        int go[2], reached[2];
        if (::pipe(go) != 0) return;
        if (::pipe(reached) != 0) {
            ::close(go[0]);
            ::close(go[1]);
            return;
        }
        FPid = ::fork();
        if (FPid == 0) {
            ::close(go[1]);
            ::close(reached[0]);
            ChildGo() = go[0];
            ChildReached() = reached[1];
            // End of the pipe without a byte: the test ended without starting the job.
            ::_exit(NextByte() && Job() ? 0 : 1);
        }
        ::close(go[0]);
        ::close(reached[1]);
        FGo = go[1];
        FReached = reached[0];
        if (FPid < 0) Close();
    }
    ~TLiveProcess() {
        Close();
        if (FPid > 0) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, &FStatus, 0);
        }
    }
    TLiveProcess(const TLiveProcess&) = delete;
    TLiveProcess& operator=(const TLiveProcess&) = delete;

    // Tells the child to run its job; false when there is no child.
    bool Start() { return Send(); }
    // Waits at most TimeoutMs for the child's job to reach Pause().
    bool WaitPaused(int TimeoutMs = 60000) {
        if (FReached < 0) return false;
        pollfd p{FReached, POLLIN, 0};
        if (::poll(&p, 1, TimeoutMs) != 1) return false;
        char c = 0;
        return ::read(FReached, &c, 1) == 1;
    }
    // Lets the paused child go on.
    bool Resume() { return Send(); }
    // Tells the child to run its job and waits at most TimeoutMs for its end: true when the job ran
    // and succeeded; false when there is no child, the job failed or it overstayed (then it is killed).
    bool Run(int TimeoutMs = 60000) { return Start() && Succeeded(TimeoutMs); }

    // True once the child has ended (without waiting).
    bool Ended() {
        if (FPid <= 0) return true;
        if (::waitpid(FPid, &FStatus, WNOHANG) != FPid) return false;
        FPid = -1;
        return true;
    }
    // Waits at most TimeoutMs for the child's end. True when its job ran and succeeded; false when
    // it failed or overstayed (then it is killed).
    bool Succeeded(int TimeoutMs = 60000) {
        if (!WaitUntil([this] { return Ended(); }, TimeoutMs)) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, &FStatus, 0);
            FPid = -1;
            return false;
        }
        return WIFEXITED(FStatus) && WEXITSTATUS(FStatus) == 0;
    }

    // In the child, inside its job: tells the test it got here and waits for Resume(). A test that
    // ends meanwhile ends the child.
    static void Pause() {
        const char one = 1;
        if (::write(ChildReached(), &one, 1) != 1 || !NextByte()) ::_exit(1);
    }

    // The job of another program holding LockFile's lock, taken as every program of the suite takes
    // it (TFileLock): once Start() and WaitPaused() are true the lock is held; Resume() and
    // Succeeded(), or the end of the process object, let it go. The job fails without the lock.
    static std::function<bool()> HoldingLock(const std::string& LockFile) {
        return [LockFile] {
            TFileLock lock(LockFile);
            if (!lock.Locked()) return false;
            Pause();
            return true;
        };
    }

    // Polls Done every few milliseconds until it holds or TimeoutMs passes.
    static bool WaitUntil(const std::function<bool()>& Done, int TimeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
        while (!Done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            ::poll(nullptr, 0, 2);
        }
        return true;
    }

private:
    static int& ChildGo() {
        static int fd = -1;
        return fd;
    }
    static int& ChildReached() {
        static int fd = -1;
        return fd;
    }
    static bool NextByte() {
        char c = 0;
        ssize_t n;
        while ((n = ::read(ChildGo(), &c, 1)) < 0) {
        }
        return n == 1;
    }
    bool Send() {
        const char one = 1;
        return FGo >= 0 && ::write(FGo, &one, 1) == 1;
    }
    void Close() {
        if (FGo >= 0) ::close(FGo);
        if (FReached >= 0) ::close(FReached);
        FGo = FReached = -1;
    }

    pid_t FPid = -1;
    int FGo = -1;
    int FReached = -1;
    int FStatus = 0;
};

// True while some writer waits for the lock of LockFile. A writer of the suite's file lock holds
// byte 0 of the lock file (its turnstile) from the moment it asks until it has the lock (byte 1),
// so byte 0 is held only by a writer that is kept waiting.
inline bool WaitsAtLock(const std::string& LockFile) {
    const int fd = ::open(LockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    const bool waiting = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return waiting;
}
