#pragma once
// A plan for the atomic writer's hook: at which step of a write it acts and whether it fails the
// step (as an I/O error would) or kills the writing process there (as a crash or a power loss
// would). A kill runs in a forked child, so the test sees what a dead writer left on disk; the wait
// for the child polls its state with a bound, and a child that overstays is killed and reported.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>

#include "base/AtomicFile.h"

// One case of a table of planned steps.
struct TWriteStepCase {
    TAtomicStep Step;
    bool Kill;
    const char* What;
};

struct TWriteStepPlan {
    TAtomicStep Step = TAtomicStep::Write;
    bool Kill = false;
    // The only file the hook acts on; empty: every file.
    std::string Target;
    // How often the hook was asked about the target.
    std::atomic<int> Asked{0};
};
inline TWriteStepPlan GWriteStepPlan;

// Plans the next writes; the hook acts once set with SetAtomicWriteHook(&WriteStepPlanHook).
inline void PlanWriteStep(TAtomicStep Step, bool Kill, const std::string& Target = "") {
    GWriteStepPlan.Step = Step;
    GWriteStepPlan.Kill = Kill;
    GWriteStepPlan.Target = Target;
    GWriteStepPlan.Asked = 0;
}

inline bool WriteStepPlanHook(TAtomicStep Step, const std::string& FileName) {
    if (!GWriteStepPlan.Target.empty() && FileName != GWriteStepPlan.Target) return true;
    ++GWriteStepPlan.Asked;
    if (Step != GWriteStepPlan.Step) return true;
    if (GWriteStepPlan.Kill) ::kill(::getpid(), SIGKILL);
    return false;
}

// The planned hook set for the life of the scope, in this process (for planned failures).
struct TWriteStepHookScope {
    TWriteStepHookScope() { SetAtomicWriteHook(&WriteStepPlanHook); }
    ~TWriteStepHookScope() { SetAtomicWriteHook(nullptr); }
    TWriteStepHookScope(const TWriteStepHookScope&) = delete;
    TWriteStepHookScope& operator=(const TWriteStepHookScope&) = delete;
};

// Runs Write in a forked child with the planned hook set, and succeeds when the hook killed the
// child. The child is waited for at most BoundSeconds.
inline ::testing::AssertionResult KilledInTheHook(const std::function<void()>& Write, int BoundSeconds = 120) {
    const pid_t pid = ::fork();
    if (pid == -1) return ::testing::AssertionFailure() << "no child could be forked";
    if (pid == 0) {
        SetAtomicWriteHook(&WriteStepPlanHook);
        Write();
        ::_exit(3);  // the hook should have ended this process
    }
    int status = 0;
    for (int i = 0; i < BoundSeconds * 100; ++i) {
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid) {
            if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "the writer ended without being killed: status " << status;
        }
        if (got < 0) return ::testing::AssertionFailure() << "the writer could not be waited for";
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return ::testing::AssertionFailure() << "the writer did not end within " << BoundSeconds << " s";
}
