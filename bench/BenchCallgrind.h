#pragma once
// Instruction counts beside the times: callgrind (valgrind) runs a process and counts what it
// executes, a figure a loaded machine does not move.
//   CallgrindCount: the instructions callgrind counted in one process it ran. Command is the whole
//     command line (valgrind --tool=callgrind ... program arguments, with its own output
//     redirected); its error output, where valgrind reports "Collected : N", goes to a log of its
//     own. -1 on failure.
//   NoValgrind: true, and the benchmark skipped with the reason, where valgrind is not installed.
//   ToggleCount: turns the count on or off in the counted process itself, for a span that no one
//     function holds (from an event to a paint the event loop delivers later): run the process
//     with --collect-atstart=no and call it at both ends. Outside callgrind it does nothing.
//   RunSideCounted, CountSideRuns: one side of a comparison counted in a fresh process of the
//     benchmark itself. The process runs its side kWarmRuns times uncounted (tables built, the
//     heap holding the blocks a run takes), then kCountedRuns times within CountedRuns, where
//     alone callgrind collects; CountSideRuns starts it with Arguments and gives one run's count.
//   CountTwoSides: a benchmark of both sides' counts, reported as First_Minstr, Second_Minstr and
//     the first over the second (ratio).
#include <benchmark/benchmark.h>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace bench {

// A span for a sampling profiler: with TIRROWAN_PERF_CTL_FD and TIRROWAN_PERF_ACK_FD naming the
// descriptors of `perf record --control fd:CTL,ACK -D -1`, the profile holds only what runs while
// a ProfilerWindow lives (each command waits for perf's acknowledgement). Without them, nothing.
class ProfilerWindow {
public:
    ProfilerWindow() { Say("enable\n"); }
    ~ProfilerWindow() { Say("disable\n"); }
    ProfilerWindow(const ProfilerWindow&) = delete;
    ProfilerWindow& operator=(const ProfilerWindow&) = delete;

private:
    static int Descriptor(const char* Name) {
        const char* v = std::getenv(Name);
        return v ? std::atoi(v) : -1;
    }
    static void Say(const char* Command) {
        static const int ctl = Descriptor("TIRROWAN_PERF_CTL_FD"), ack = Descriptor("TIRROWAN_PERF_ACK_FD");
        if (ctl < 0 || ::write(ctl, Command, std::strlen(Command)) < 0 || ack < 0) return;
        char reply[16];
        if (::read(ack, reply, sizeof reply) < 0) return;
    }
};

inline double CallgrindCount(const std::string& Command) {
    const std::string log =
        (std::filesystem::temp_directory_path() / ("tirrowan_bench_callgrind_" + std::to_string(::getpid()) + ".log")).string();
    const std::string command = Command + " 2>'" + log + "'";
    double count = -1;
    if (std::system(command.c_str()) == 0) {
        if (FILE* f = std::fopen(log.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, f))
                if (const char* p = std::strstr(line, "Collected :")) count = std::strtod(p + 11, nullptr);
            std::fclose(f);
        }
    }
    std::remove(log.c_str());
    return count;
}

inline bool NoValgrind(benchmark::State& State) {
    if (std::system("valgrind --version >/dev/null 2>&1") == 0) return false;
    State.SkipWithError("valgrind is not installed (tools/deps.sh's test packages)");
    return true;
}

inline void ToggleCount() {
#ifdef CALLGRIND_TOGGLE_COLLECT
    CALLGRIND_TOGGLE_COLLECT;
#endif
}

constexpr int kWarmRuns = 3, kCountedRuns = 4;

template <class TFn>
[[gnu::noinline]] void CountedRuns(TFn&& Side) {
    for (int i = 0; i < kCountedRuns; ++i) Side();
}

template <class TFn>
void RunSideCounted(TFn&& Side) {
    for (int i = 0; i < kWarmRuns; ++i) Side();
    CountedRuns(Side);
}

inline double CountSideRuns(const std::string& Arguments) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const double count = CallgrindCount("valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='*CountedRuns*' '" +
                                        self + "' " + Arguments + " >/dev/null");
    return count > 0 ? count / kCountedRuns : -1;
}

inline void CountTwoSides(benchmark::State& State, const std::string& First, const std::string& FirstArguments,
                          const std::string& Second, const std::string& SecondArguments) {
    if (NoValgrind(State)) return;
    double first = -1, second = -1;
    for (auto _ : State) {
        first = CountSideRuns(FirstArguments);
        second = CountSideRuns(SecondArguments);
        if (first <= 0 || second <= 0) {
            State.SkipWithError("a process under callgrind did not report its count");
            return;
        }
        State.SetIterationTime(first / 1e9);
    }
    State.counters[First + "_Minstr"] = first / 1e6;
    State.counters[Second + "_Minstr"] = second / 1e6;
    State.counters["ratio"] = first / second;
}

}  // namespace bench
