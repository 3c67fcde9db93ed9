#pragma once
// A second process of the suite for tests that need one (a second copy of a program writing the
// same account): forked at construction, while the test has not yet made the windows whose helper
// threads (file watchers, download workers) hold locks of their own — a fork after that can copy a
// lock another thread holds into the child, which then waits for ever. The child runs its job only
// when told to, so the test decides exactly when the other process acts; the wait for its end is
// bounded, and a child that overstays is killed and reported.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

class TOtherProcess {
public:
    // Job runs in the child; its result is the child's exit status (true: success).
    explicit TOtherProcess(std::function<bool()> Job) {
        int go[2];
        if (::pipe(go) != 0) return;
        FPid = ::fork();
        if (FPid == 0) {
            ::close(go[1]);
            char c = 0;
            ssize_t n;
            while ((n = ::read(go[0], &c, 1)) < 0) {
            }
            // End of the pipe without a byte: the test ended without running the job.
            ::_exit(n == 1 && Job() ? 0 : 1);
        }
        ::close(go[0]);
        FGo = go[1];
        if (FPid < 0) {
            ::close(FGo);
            FGo = -1;
        }
    }
    ~TOtherProcess() {
        if (FGo >= 0) ::close(FGo);
        if (FPid > 0) {
            ::kill(FPid, SIGKILL);
            int status = 0;
            ::waitpid(FPid, &status, 0);
        }
    }
    TOtherProcess(const TOtherProcess&) = delete;
    TOtherProcess& operator=(const TOtherProcess&) = delete;

    // Tells the child to run its job and waits for its end, at most TimeoutMs. True when the job
    // ran and succeeded; false when it failed, the child could not be made, or it overstayed (then
    // it is killed).
    bool Run(int TimeoutMs = 60000) {
        if (FPid <= 0 || FGo < 0) return false;
        const char go = 1;
        const bool told = ::write(FGo, &go, 1) == 1;
        ::close(FGo);
        FGo = -1;
        if (!told) return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
        int status = 0;
        for (;;) {
            const pid_t r = ::waitpid(FPid, &status, WNOHANG);
            if (r == FPid) break;
            if (r < 0 || std::chrono::steady_clock::now() >= deadline) {
                ::kill(FPid, SIGKILL);
                ::waitpid(FPid, &status, 0);
                FPid = -1;
                return false;
            }
            ::poll(nullptr, 0, 5);
        }
        FPid = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t FPid = -1;
    int FGo = -1;
};
