// Start-up to a window's first paint, as fresh processes: one new process per iteration and side,
// the sides taking turns at going first. A side's time runs from the spawn of the process until it
// reports the first paint of its window (BenchFirstPaint.h).
//   bare:   a program of QApplication and one plain QWidget (bare_window --bare), nothing else linked;
//   anchor: the same window showing one line of Chinese text in the application's font
//           (bare_window --chinese): what showing any Chinese text costs;
//   login:  the main program's start (olvenar_first_paint: the main program's main.cpp, linked as
//           the main program is) up to the first paint of the login form, over a program folder
//           as ./run.sh leaves it: the sample generator's files and a System/config.ini naming a
//           data server (none answers; the login form asks nothing before the user does). Any
//           other modal window painting first (a message box of the start-up) fails the benchmark.
// The platform is offscreen unless QT_QPA_PLATFORM names another (xcb under Xvfb, say).
// BM_FirstPaint reports each side's minimum and median milliseconds (bare_ms, anchor_ms, login_ms),
// the shared objects each had loaded at its first paint (*_objects), the median of each side's
// processor time in the kernel and in the program (*_sys_ms, *_user_ms: the process to its end
// right after the first paint) and of its minor page faults (*_minflt), and the login side's
// ratios to the anchor and to the bare window (vs_anchor_*, vs_bare_*).
//
// BM_FirstPaintInstructions runs each side once under callgrind (valgrind) and reports the
// instructions executed up to the same first paint (bare_Minstr, anchor_Minstr, login_Minstr) and
// the same ratios: a count a loaded machine does not move. Skipped when valgrind is missing.
//
// BM_ProgramPages compares the data pages' library of this build with that of the user's build
// (./run.sh's build-run/bin, named by TIRROWAN_RUN_BIN; skipped without it): a fresh process per
// iteration loads the library, shows the 10,000-fund table and five pages from saved files and
// reports the time of each show and its peak resident memory; the two builds take turns.
//
// BM_FirstPageAfterLogin/<N>ms/<page> is the first page a user meets after the login, in the main
// program's own process (olvenar_first_paint): the login form cancelled N ms after its first paint
// (0, 200, 1000), the page opened at once when the form is gone, timed from the page command to
// the window's paint with the page's posted work done; in turns with the same page after the
// whole warm-up (warm_ms, vs_warm). It reports the turn in which the login returned (return_ms:
// the start-up's remaining steps), the warm-up steps run before the page and the longest step.
// BM_FirstPageAfterLoginInstructions/<page> counts the same show under callgrind, the login
// closed at its first paint and after the whole warm-up.
//
// The figures, a command each (build-bench/bench/bench_startup):
//   start-up to the login's first paint against the anchor, time and instructions:
//       bench_startup --benchmark_filter='BM_FirstPaint'   (time alone: 'BM_FirstPaint/')
//   the same on X (xcb on Xvfb):
//       xvfb-run -a -s '-screen 0 1280x800x24' env QT_QPA_PLATFORM=xcb bench_startup --benchmark_filter='BM_FirstPaint'
//   the first page after a login closed at once or soon, against the same page after the warm-up:
//       bench_startup --benchmark_filter='BM_FirstPageAfterLogin'
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchCallgrind.h"
#include "BenchProgramFolder.h"
#include "BenchTimes.h"
#include "base/AtomicFile.h"
#include "base/MemoryReuse.h"
#include "interfaces/uPublicInterface.h"
#include "base/uCommonFuncs.h"
#include "window/uF10Exports.h"

#ifndef BARE_WINDOW_PATH
#define BARE_WINDOW_PATH "bare_window"
#endif
#ifndef OLVENAR_FIRST_PAINT_PATH
#define OLVENAR_FIRST_PAINT_PATH "olvenar_first_paint"
#endif

extern char** environ;
namespace fs = std::filesystem;

namespace {

// The three sides of the start-up benchmarks: the program and its one argument (none when empty).
struct TStartSide {
    const char* Name;
    const char* Program;
    const char* Mode;
};
constexpr TStartSide kSides[] = {
    {"bare", BARE_WINDOW_PATH, "--bare"},
    {"anchor", BARE_WINDOW_PATH, "--chinese"},
    {"login", OLVENAR_FIRST_PAINT_PATH, ""},
};
enum { Bare, Anchor, Login, SideCount };

std::string gSelf;
std::string gPagesRoot;   // the program folder of BM_ProgramPages

// The pages BM_ProgramPages shows after the navigation page: the 10,000-fund table first.
constexpr int kProgramPages[] = {26, 1, 4, 6, 12, 27};

int32_t CodeOf(int Page) { return Page == 26 ? 101010 : 1; }

long PeakResidentKiB() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld", &kib) == 1) break;
    std::fclose(f);
    return kib;
}

// Handles what the pages posted, then the paint the window asked for if it is still waiting:
// what the user sees, painted once.
void Settle(QWidget&) {
    bench::Drain();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// A fresh process of BM_ProgramPages: prints the milliseconds of each page's show, then the peak
// resident memory in KiB, on one line.
int RunPages(int argc, char** argv, const std::string& Root) {
    KeepFreedMemoryForReuse();   // as the main program starts
    // The library keeps a program folder of its own: it takes it from TIRROWAN_HOME.
    const std::string program = (std::filesystem::path(Root) / "program").string();
    ::setenv("TIRROWAN_HOME", program.c_str(), 1);
    QApplication app(argc, argv);
    SetProgramFolder(program);
    bench::WorkCounter counter;
    bench::gCounter = &counter;
    app.installEventFilter(&counter);
    IIstravel* table = CreateIstravelObject();
    table->LoadFromFile((std::filesystem::path(Root) / "program" / "System" / "FundCodeTable.F10").string().c_str());
    QWidget host;
    host.resize(966, 744);
    host.show();
    F10Initialization(&host, &host, table, nullptr);
    F10ShowCodeNum(1, 0);
    Settle(host);
    for (int page : kProgramPages) {
        const auto t0 = std::chrono::steady_clock::now();
        F10ShowCodeNum(CodeOf(page), uint8_t(page));
        Settle(host);
        std::printf("%.3f ", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf("%ld\n", PeakResidentKiB());
    std::fflush(stdout);
    std::_Exit(0);
}

// Spawns Program (with Mode, when not empty) and returns the milliseconds until it wrote its first
// line (negative when it wrote none), which goes to Output. Launcher, when given, is the command
// line that runs Program (valgrind and its options); its error output goes to Errors.
// Usage, when given, receives the process's own resource use (processor times, page faults).
double TimeProcess(const std::string& Program, const char* Mode, std::string& Output, char** Environment = environ,
                   const std::vector<std::string>& Launcher = {}, const std::string& Errors = {},
                   pid_t* Spawned = nullptr, rusage* Usage = nullptr) {
    Output.clear();
    int out[2];
    if (::pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (!Errors.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, Errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const std::string& a : Launcher) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(const_cast<char*>(Program.c_str()));
    if (*Mode) args.push_back(const_cast<char*>(Mode));
    args.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int rc = Launcher.empty() ? posix_spawn(&pid, Program.c_str(), &actions, nullptr, args.data(), Environment)
                                    : posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), Environment);
    posix_spawn_file_actions_destroy(&actions);
    if (Spawned) *Spawned = pid;
    ::close(out[1]);
    double ms = -1;
    if (rc == 0) {
        char buf[512];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n > 0) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            Output.assign(buf, size_t(n));
            // The rest of the line, where it came in pieces.
            while (Output.back() != '\n') {
                const ssize_t m = ::read(out[0], buf, sizeof buf);
                if (m <= 0) break;
                Output.append(buf, size_t(m));
            }
        }
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        if (Usage) *Usage = usage;
    }
    ::close(out[0]);
    return ms;
}

// The shared objects a side reported with its first paint ("painted N"); -1 when it reported
// anything else (another window painted first).
int PaintedObjects(const std::string& Line) {
    int objects = -1;
    return std::sscanf(Line.c_str(), "painted %d", &objects) == 1 ? objects : -1;
}

// One side's start in a fresh process: its milliseconds to the first paint, the shared objects it
// had loaded then and its resource use; false when it did not report its first paint.
bool StartSide(const TStartSide& Side, double& Ms, int& Objects, rusage& Usage) {
    std::string line;
    Ms = TimeProcess(Side.Program, Side.Mode, line, environ, {}, {}, nullptr, &Usage);
    Objects = PaintedObjects(line);
    return Ms >= 0 && Objects >= 0;
}

double Seconds(const timeval& Time) { return double(Time.tv_sec) + double(Time.tv_usec) / 1e6; }

// The login side's ratios to the anchor and to the bare window, from a figure of each side.
void ReportRatios(benchmark::State& State, const std::string& Suffix, const double (&Figure)[SideCount]) {
    State.counters["vs_anchor" + Suffix] = Figure[Login] / Figure[Anchor];
    State.counters["vs_bare" + Suffix] = Figure[Login] / Figure[Bare];
}

void BM_FirstPaint(benchmark::State& State) {
    TIterationTimes times[SideCount], kernel[SideCount], user[SideCount], faults[SideCount];
    int objects[SideCount] = {};
    int turn = 0;
    for (auto _ : State) {
        double ms[SideCount];
        rusage usage[SideCount];
        bool ok = true;
        // The side that goes first moves on by one each iteration.
        for (int i = 0; i < SideCount && ok; ++i) {
            const int side = (turn + i) % SideCount;
            ok = StartSide(kSides[side], ms[side], objects[side], usage[side]);
        }
        ++turn;
        if (!ok) {
            State.SkipWithError("a fresh process did not report its first paint (or another window painted first)");
            break;
        }
        State.SetIterationTime(ms[Login] / 1e3);
        for (int side = 0; side < SideCount; ++side) {
            times[side].Add(ms[side] / 1e3);
            kernel[side].Add(Seconds(usage[side].ru_stime));
            user[side].Add(Seconds(usage[side].ru_utime));
            faults[side].Add(double(usage[side].ru_minflt));
        }
    }
    if (times[Login].Empty()) return;
    double mins[SideCount], medians[SideCount];
    for (int side = 0; side < SideCount; ++side) {
        times[side].Report(State, std::string(kSides[side].Name) + "_ms", 1e3);
        State.counters[std::string(kSides[side].Name) + "_objects"] = objects[side];
        State.counters[std::string(kSides[side].Name) + "_sys_ms"] = kernel[side].Median() * 1e3;
        State.counters[std::string(kSides[side].Name) + "_user_ms"] = user[side].Median() * 1e3;
        State.counters[std::string(kSides[side].Name) + "_minflt"] = faults[side].Median();
        mins[side] = times[side].Min();
        medians[side] = times[side].Median();
    }
    ReportRatios(State, "_min", mins);
    ReportRatios(State, "_median", medians);
}
BENCHMARK(BM_FirstPaint)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

// The instructions callgrind counted in process Pid, from its log Log, which goes then (-1 when
// not found): "==pid== Collected : N" of the spawned process itself (valgrind runs the program in
// its own process); a child it forks (a desktop bus launcher, say) reports under its own pid.
double CollectedBy(const std::string& Log, pid_t Pid) {
    double count = -1;
    const std::string own = "==" + std::to_string(Pid) + "== Collected :";
    if (FILE* f = std::fopen(Log.c_str(), "r")) {
        char text[512];
        while (std::fgets(text, sizeof text, f))
            if (const char* p = std::strstr(text, own.c_str())) count = std::strtod(p + own.size(), nullptr);
        std::fclose(f);
    }
    std::remove(Log.c_str());
    return count;
}

// The instructions one side executes up to its first paint, counted by callgrind (-1 on failure).
double CountInstructions(const TStartSide& Side) {
    const std::string log = (fs::temp_directory_path() / ("tirrowan_bench_callgrind_" + std::to_string(::getpid()))).string();
    const std::vector<std::string> launcher{"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"};
    pid_t pid = -1;
    std::string line;
    const double ms = TimeProcess(Side.Program, Side.Mode, line, environ, launcher, log, &pid);
    const double count = CollectedBy(log, pid);
    return ms < 0 || PaintedObjects(line) < 0 ? -1 : count;
}

void BM_FirstPaintInstructions(benchmark::State& State) {
    if (bench::NoValgrind(State)) return;
    double count[SideCount] = {};
    for (auto _ : State) {
        for (int side = 0; side < SideCount; ++side) {
            count[side] = CountInstructions(kSides[side]);
            if (count[side] <= 0) {
                State.SkipWithError("a process under callgrind did not report its first paint");
                return;
            }
        }
        State.SetIterationTime(count[Login] / 1e9);
    }
    for (int side = 0; side < SideCount; ++side) State.counters[std::string(kSides[side].Name) + "_Minstr"] = count[side] / 1e6;
    ReportRatios(State, "", count);
}
BENCHMARK(BM_FirstPaintInstructions)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The first page after the login, in the main program's own process (olvenar_first_paint with
// TIRROWAN_BENCH_PAGE): the login form cancelled Close milliseconds after its first paint ("warm":
// once the data pages' warm-up has ended), the page opened at once when the form is gone. The
// environment of such a process.
std::vector<std::string> PageRunEnvironment(const std::string& Close, int Page) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "TIRROWAN_BENCH_", 15) != 0) env.emplace_back(*e);
    env.push_back("TIRROWAN_BENCH_PAGE=" + std::to_string(Page));
    env.push_back("TIRROWAN_BENCH_LOGIN_MS=" + Close);
    return env;
}

struct TPageRunResult {
    double Ms = -1;         // the page's show
    double ReturnMs = -1;   // the turn in which the login returned
    int Steps = -1;         // warm-up steps run before the page
    double LongestStepMs = -1;
    double LongestStartStepMs = -1;   // the main window's start-up steps behind the login
};

// One fresh process of the first page after the login (Launcher: valgrind and its options).
TPageRunResult RunPageAfterLogin(const std::string& Close, int Page, const std::vector<std::string>& Launcher = {},
                                 const std::string& Errors = {}, pid_t* Spawned = nullptr) {
    std::vector<std::string> env = PageRunEnvironment(Close, Page);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string line;
    TPageRunResult r;
    if (TimeProcess(OLVENAR_FIRST_PAINT_PATH, "", line, envp.data(), Launcher, Errors, Spawned) < 0) return r;
    if (std::sscanf(line.c_str(), "page %lf %lf %d %lf %lf", &r.Ms, &r.ReturnMs, &r.Steps, &r.LongestStepMs,
                    &r.LongestStartStepMs) != 5)
        r.Ms = -1;
    return r;
}

// Fresh processes in turns: the page after a login closed after Close ms, and the same page after
// the whole warm-up. Reports each side's minimum and median (ms_*, warm_ms_*), the ratio
// (vs_warm_*), the turn of the login's return (return_ms_*), the warm-up steps run before the
// page (steps_median), the longest of them (step_ms_max) and the longest of the main window's
// start-up steps behind the login (start_step_ms_max), over both sides.
void BM_FirstPageAfterLogin(benchmark::State& State, std::string Close, int Page) {
    TIterationTimes times, warm, returns, steps;
    double longestStep = 0, longestStartStep = 0;
    const bool ok = TimeInTurns(
        State,
        [&] {
            const TPageRunResult r = RunPageAfterLogin(Close, Page);
            if (r.Ms < 0) return -1.0;
            returns.Add(r.ReturnMs / 1e3);
            steps.Add(r.Steps);
            longestStep = std::max(longestStep, r.LongestStepMs);
            longestStartStep = std::max(longestStartStep, r.LongestStartStepMs);
            return r.Ms / 1e3;
        },
        times,
        [&] {
            const TPageRunResult r = RunPageAfterLogin("warm", Page);
            if (r.Ms < 0) return -1.0;
            longestStep = std::max(longestStep, r.LongestStepMs);
            longestStartStep = std::max(longestStartStep, r.LongestStartStepMs);
            return r.Ms / 1e3;
        },
        warm);
    if (!ok) {
        State.SkipWithError("a fresh process did not report its page after the login");
        return;
    }
    times.Report(State, "ms", 1e3);
    warm.Report(State, "warm_ms", 1e3);
    ::ReportRatios(State, "vs_warm", times, warm);
    returns.Report(State, "return_ms", 1e3);
    State.counters["steps_median"] = steps.Median();
    State.counters["step_ms_max"] = longestStep;
    State.counters["start_step_ms_max"] = longestStartStep;
    State.counters["page"] = Page;
}

// The same page's show counted by callgrind, after a login closed at its first paint (no warm-up
// step run) and after the whole warm-up: Minstr of each and their ratio.
void BM_FirstPageAfterLoginInstructions(benchmark::State& State, int Page) {
    if (bench::NoValgrind(State)) return;
    const std::vector<std::string> launcher{"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", "--collect-atstart=no"};
    const std::string log = (fs::temp_directory_path() / ("tirrowan_bench_callgrind_" + std::to_string(::getpid()))).string();
    const auto count = [&](const std::string& Close) {
        pid_t pid = -1;
        const TPageRunResult r = RunPageAfterLogin(Close, Page, launcher, log, &pid);
        const double n = CollectedBy(log, pid);
        return r.Ms < 0 ? -1 : n;
    };
    double cold = -1, warm = -1;
    for (auto _ : State) {
        cold = count("0");
        warm = count("warm");
        if (cold <= 0 || warm <= 0) {
            State.SkipWithError("a process under callgrind did not report its page after the login");
            return;
        }
        State.SetIterationTime(cold / 1e9);
    }
    State.counters["closed_at_once_Minstr"] = cold / 1e6;
    State.counters["warm_Minstr"] = warm / 1e6;
    State.counters["ratio"] = cold / warm;
    State.counters["page"] = Page;
}

void RegisterPagesAfterLogin() {
    for (const char* close : {"0", "200", "1000"})
        for (int page : {26, 1, 27}) {
            const std::string name = std::string("BM_FirstPageAfterLogin/") + close + "ms/" + std::to_string(page);
            benchmark::RegisterBenchmark(name.c_str(), BM_FirstPageAfterLogin, std::string(close), page)
                ->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
        }
    for (int page : {26, 1, 27}) {
        const std::string name = "BM_FirstPageAfterLoginInstructions/" + std::to_string(page);
        benchmark::RegisterBenchmark(name.c_str(), BM_FirstPageAfterLoginInstructions, page)
            ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    }
}

// One fresh process of the pages run, with the libraries of Bin (empty: this build's own).
bool RunProgramPages(const std::string& Bin, std::vector<double>& Pages, long& PeakKiB) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    if (!Bin.empty()) env.push_back("LD_LIBRARY_PATH=" + Bin);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string out;
    const std::string mode = "--pages=" + gPagesRoot;
    if (TimeProcess(gSelf, mode.c_str(), out, envp.data()) < 0) return false;
    Pages.clear();
    char* p = out.data();
    for (size_t i = 0; i < std::size(kProgramPages); ++i) Pages.push_back(std::strtod(p, &p));
    PeakKiB = std::strtol(p, &p, 10);
    return PeakKiB > 0;
}

void BM_ProgramPages(benchmark::State& State) {
    const char* runBin = std::getenv("TIRROWAN_RUN_BIN");
    if (!runBin || !*runBin) {
        State.SkipWithError("TIRROWAN_RUN_BIN (the user's build's bin folder) is not set");
        return;
    }
    // Laid out here, not at the start: the start-up benchmarks do not need it.
    if (!fs::exists(gPagesRoot)) {
        const bool prepared = bench::PrepareProgramFolder(gPagesRoot);
        SetProgramFolder("");
        if (!prepared) {
            State.SkipWithError("the pages' program folder could not be prepared");
            return;
        }
    }
    // Per page and build: the times; per build: the peak memory.
    std::vector<TIterationTimes> bench(std::size(kProgramPages)), run(std::size(kProgramPages));
    TIterationTimes benchTotal, runTotal, benchPeak, runPeak;
    int turn = 0;
    for (auto _ : State) {
        std::vector<double> a, b;
        long peakA = 0, peakB = 0;
        const bool first = turn++ % 2 == 0;
        bool ok = first ? RunProgramPages("", a, peakA) && RunProgramPages(runBin, b, peakB)
                        : RunProgramPages(runBin, b, peakB) && RunProgramPages("", a, peakA);
        if (!ok) {
            State.SkipWithError("a fresh process did not report its pages");
            break;
        }
        double sumA = 0, sumB = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            bench[i].Add(a[i] / 1e3);
            run[i].Add(b[i] / 1e3);
            sumA += a[i];
            sumB += b[i];
        }
        benchTotal.Add(sumA / 1e3);
        runTotal.Add(sumB / 1e3);
        benchPeak.Add(double(peakA));
        runPeak.Add(double(peakB));
        State.SetIterationTime(sumB / 1e3);
    }
    if (benchTotal.Empty()) return;
    for (size_t i = 0; i < std::size(kProgramPages); ++i) {
        const std::string page = std::to_string(kProgramPages[i]);
        bench[i].Report(State, "bench_p" + page + "_ms", 1e3);
        run[i].Report(State, "run_p" + page + "_ms", 1e3);
    }
    benchTotal.Report(State, "bench_pages_ms", 1e3);
    runTotal.Report(State, "run_pages_ms", 1e3);
    State.counters["bench_peak_MiB"] = benchPeak.Median() / 1024;
    State.counters["run_peak_MiB"] = runPeak.Median() / 1024;
    State.counters["pages_ratio_median"] = runTotal.Median() / benchTotal.Median();
    State.counters["peak_ratio"] = runPeak.Median() / benchPeak.Median();
}
BENCHMARK(BM_ProgramPages)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is asked for (QT_QPA_PLATFORM=xcb under a display, say).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--pages=", 0) == 0) return RunPages(argc, argv, a.substr(8));
    }
    // The program folder of the login side: the sample generator's, with no server reachable.
    const fs::path root = fs::temp_directory_path() / ("tirrowan_bench_startup_" + std::to_string(::getpid()));
    const std::string cmd = std::string(SAMPLEDATA_PATH) + " --server " + (root / "server").string() + " --program " +
                            (root / "program").string() + " >/dev/null";
    if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "bench_startup: the sample data could not be prepared\n");
        return 1;
    }
    // As ./run.sh leaves it: the proxy off and the server's address (nothing listens there; the
    // start-up never asks it anything before the user logs in).
    const std::string config = "[Proxy]\nProxyActive=0\n[Server]\nHost=http://127.0.0.1:9\nWebHost=http://127.0.0.1:9\n";
    if (!WriteFileAtomic((root / "program" / "System" / "config.ini").string(), config.data(), config.size())) {
        std::fprintf(stderr, "bench_startup: System/config.ini could not be written\n");
        return 1;
    }
    ::setenv("TIRROWAN_HOME", (root / "program").c_str(), 1);
    gPagesRoot = (root / "pages").string();
    SetProgramFolder("");
    std::error_code ec;
    gSelf = fs::read_symlink("/proc/self/exe", ec).string();
    RegisterPagesAfterLogin();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(root, ec);
    return 0;
}
