// Every page of the F10 window shown from the local cache, inside the real window, through the
// exported page command: the sample data tree is laid out as saved downloads below a program
// folder of its own (the latest net-value table holds 10,000 funds), no server is configured, so
// every page reads only saved files. A show is timed from the page command until the window's
// posted messages have all been handled and the window has been painted once.
//   first: the page's frame is built (the navigation page was shown before);
//   later: the same page shown again, its frame kept;
//   process-cold: the first page a fresh process shows after its navigation page, no warm-up
//            having run (fonts, glyph caches and chart classes met for the first time: a user who
//            asks for a page before the warm-up is through), one new process per iteration;
//   process-warm: the same after the window's warm-up has run to its end.
// Each reports the minimum and the median of its iterations (ms_min, ms_median).
//   warm-up: a fresh process builds the window, whose warm-up readies the pages in steps, one
//            step per turn of the event loop; a key typed meanwhile waits behind the whole turn
//            its step runs in (the step and whatever else that turn handles). Reports the longest
//            turn (the iteration's time, turn_ms), the longest step alone (step_ms) and the whole
//            warm-up (total_ms); the label names the step of the turn that was longest most often.
//   code lookup: a fresh process's first search of its freshly loaded code table by a letter, as
//            the code wizard's first typed key asks it (BM_CodeLookupFirstKey).
//   instructions: the process-cold, process-warm and later shows (a fresh process that shows the
//            page, then shows it again) of the market pages and of the industry and asset pages
//            with their charts, and the lookup's first search, each counted by callgrind
//            (valgrind) in one fresh process (BM_PageInstructions: Minstr), a figure a loaded
//            machine does not move. Skipped when valgrind is missing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "base/ByteReader.h"
#include "BenchCallgrind.h"
#include "BenchProgramFolder.h"
#include "BenchTimes.h"
#include "window/FrmF10.h"
#include "window/frmFund.h"
#include "base/uCommonFuncs.h"
#include "window/uControlCenter.h"
#include "container/uF10DataTypes.h"
#include "window/uF10Exports.h"
#include "records/uFundMarketFiles.h"
#include "kit/uPageRegistry.h"
#include "window/uPageWarmUp.h"
#include "interfaces/uPublicInterface.h"
#include "container/uZLibCompress.h"
#include "base/AtomicFile.h"
#include "base/MemoryReuse.h"


namespace fs = std::filesystem;

namespace {

TF10Frm* Window() { return TControlCenterFactory::GetControlCenter()->FundForm; }

void Show(int32_t Code, uint8_t Page) {
    F10ShowCodeNum(Code, Page);
    bench::Drain();
    // The paint the window asked for, if the last round left it waiting: what the user sees, once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

int32_t CodeOfPage(uint8_t Page) {
    switch (Page) {
    case 26: case 30: return 101010;
    case 28: return 101030;
    case 29: return 101040;
    case 31: return 202020;
    case 32: return 303030;
    default: return 1;
    }
}

// One timed show in seconds; a function of its own, so a profiler can collect only the timed shows
// (valgrind --tool=callgrind --toggle-collect='*TimeShow*' ... --benchmark_filter=...).
[[gnu::noinline]] double TimeShow(int32_t Code, uint8_t Page) {
    const auto t0 = std::chrono::steady_clock::now();
    Show(Code, Page);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PageShow(benchmark::State& State, uint8_t Page, bool First) {
    const int32_t code = CodeOfPage(Page);
    TIterationTimes times;
    for (auto _ : State) {
        if (First) {
            Show(1, 0);   // another page first: the page's frame is built anew
        } else {
            Show(code, Page);
        }
        const double seconds = TimeShow(code, Page);
        State.SetIterationTime(seconds);
        times.Add(seconds);
    }
    State.counters["page"] = Page;
    times.Report(State, "ms", 1e3);
}

// The fresh process's page show in milliseconds; a function of its own, so a profiler can collect
// only this show (valgrind --tool=callgrind --toggle-collect='*TimeFreshPage*').
[[gnu::noinline]] double TimeFreshPage(uint8_t Page) {
    const auto t0 = std::chrono::steady_clock::now();
    Show(CodeOfPage(Page), Page);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A fresh process of BM_WarmUpSteps: builds the window and runs its warm-up to the end, timing
// every turn of the event loop (each processEvents pass: what a typed key waits behind) and every
// step; prints the longest turn's milliseconds, the longest step's, the whole warm-up's and the
// name of the step that ran in the longest turn.
int RunWarmUp(IIstravel* Table) {
    using Clock = std::chrono::steady_clock;
    double longestStep = 0, total = 0, longestTurn = 0;
    QString turnSteps, longestTurnSteps;
    bool done = false;
    SetWarmUpStepObserver([&](const QString& Step, double Ms) {
        if (Step.isEmpty()) done = true;
        total += Ms;
        longestStep = std::max(longestStep, Ms);
        if (!Step.isEmpty()) turnSteps += (turnSteps.isEmpty() ? QString() : QStringLiteral("+")) + Step;
    });
    QWidget host;
    host.resize(966, 744);
    host.show();
    F10Initialization(&host, &host, Table, nullptr);   // starts the window's warm-up
    while (!done) {
        turnSteps.clear();
        const auto t0 = Clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (ms > longestTurn) {
            longestTurn = ms;
            longestTurnSteps = turnSteps;
        }
    }
    if (longestTurnSteps.isEmpty()) longestTurnSteps = QStringLiteral("-");
    std::printf("%.3f %.3f %.3f %s\n", longestTurn, longestStep, total, longestTurnSteps.toUtf8().constData());
    std::fflush(stdout);
    SetWarmUpStepObserver({});
    DestroyF10();
    return 0;
}

// Holds back the window's warm-up (its steps are queued calls to the window) in a process that
// shows its first page before any warm-up step: counts what it held back.
class TNoWarmUp : public QObject {
public:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::MetaCall && Window() && Watched == Window()) {
            ++Held;
            return true;
        }
        return false;
    }
    int Held = 0;
};

// The code lookup's first typed key in a fresh process: the first search of a freshly loaded code
// table by a letter (the pinyin initials of every name are needed), in milliseconds; a function of
// its own for a profiler (--toggle-collect='*TimeFirstSearch*').
[[gnu::noinline]] double TimeFirstSearch(IIstravel* Table) {
    const auto t0 = std::chrono::steady_clock::now();
    const char* found = Table->Search("H", -1);
    benchmark::DoNotOptimize(found);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The path of this program and its prepared program folder, for the fresh processes.
std::string gSelf, gRoot;

// One fresh process per iteration: it shows the navigation page, then Page, and prints the time
// of that show in milliseconds; Cold: no warm-up ran before, else the warm-up ran to its end.
void BM_ProcessFirstPage(benchmark::State& State, uint8_t Page, bool Cold) {
    TIterationTimes times;
    for (auto _ : State) {
        const std::string cmd = gSelf + " --fresh-page=" + std::to_string(Page) + (Cold ? " --cold" : "") + " --root=" + gRoot;
        double ms = -1;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            if (std::fscanf(p, "%lf", &ms) != 1) ms = -1;
            ::pclose(p);
        }
        if (ms < 0) {
            State.SkipWithError("the fresh process did not report its page");
            break;
        }
        State.SetIterationTime(ms / 1e3);
        times.Add(ms / 1e3);
    }
    State.counters["page"] = Page;
    times.Report(State, "ms", 1e3);
}

// One fresh process per iteration: the code table's first search.
void BM_CodeLookupFirstKey(benchmark::State& State) {
    TIterationTimes times;
    for (auto _ : State) {
        const std::string cmd = gSelf + " --first-search --root=" + gRoot;
        double ms = -1;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            if (std::fscanf(p, "%lf", &ms) != 1) ms = -1;
            ::pclose(p);
        }
        if (ms < 0) {
            State.SkipWithError("the fresh process did not report its search");
            break;
        }
        State.SetIterationTime(ms / 1e3);
        times.Add(ms / 1e3);
    }
    times.Report(State, "ms", 1e3);
}

// One fresh process per iteration: the window's warm-up, turn by turn.
void BM_WarmUpSteps(benchmark::State& State) {
    TIterationTimes turns, steps, total;
    std::map<std::string, int> names;
    for (auto _ : State) {
        const std::string cmd = gSelf + " --warm-up --root=" + gRoot;
        double turn = -1, step = -1, all = -1;
        char name[128] = "";
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            if (std::fscanf(p, "%lf %lf %lf %127[^\n]", &turn, &step, &all, name) < 3) turn = -1;
            ::pclose(p);
        }
        if (turn < 0) {
            State.SkipWithError("the fresh process did not report its warm-up");
            break;
        }
        State.SetIterationTime(turn / 1e3);
        turns.Add(turn / 1e3);
        steps.Add(step / 1e3);
        total.Add(all / 1e3);
        ++names[name];
    }
    turns.Report(State, "turn_ms", 1e3);
    steps.Report(State, "step_ms", 1e3);
    total.Report(State, "total_ms", 1e3);
    std::string most;
    int count = 0;
    for (const auto& [n, c] : names)
        if (c > count) most = n, count = c;
    State.SetLabel("longest turn: " + most);
}

// The instructions of one fresh process's timed call (the function Toggle names), counted by
// callgrind; -1 on failure.
double CountFresh(const std::string& Arguments, const char* Toggle) {
    return bench::CallgrindCount("valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='" + std::string(Toggle) +
                                 "' '" + gSelf + "' " + Arguments + " --root='" + gRoot + "' >/dev/null");
}

// Mode: "cold", "warm" or "later" for a page's show, "first-search" for the lookup's first key.
void BM_PageInstructions(benchmark::State& State, std::string Mode, uint8_t Page) {
    if (std::system("valgrind --version >/dev/null 2>&1") != 0) {
        State.SkipWithError("valgrind is not installed (tools/deps.sh's test packages)");
        return;
    }
    const bool search = Mode == "first-search";
    const std::string args = search ? std::string("--first-search")
                                    : "--fresh-page=" + std::to_string(Page) + (Mode == "cold" ? " --cold" : Mode == "later" ? " --later" : "");
    double count = -1;
    for (auto _ : State) {
        count = CountFresh(args, search ? "*TimeFirstSearch*" : "*TimeFreshPage*");
        if (count <= 0) {
            State.SkipWithError("a process under callgrind did not report its count");
            return;
        }
        State.SetIterationTime(count / 1e9);
    }
    if (!search) State.counters["page"] = Page;
    State.counters["Minstr"] = count / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();   // as the main program starts
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A fresh process of BM_ProcessFirstPage: --fresh-page=N --root=DIR (the prepared folder).
    // --prepare-root=DIR only lays out the program folder in DIR and keeps it, so a profiler can
    // run a fresh process over it.
    int freshPage = -1;
    bool warmUp = false, cold = false, firstSearch = false, later = false;
    std::string freshRoot, prepareRoot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--fresh-page=", 0) == 0) freshPage = std::atoi(a.c_str() + 13);
        if (a.rfind("--root=", 0) == 0) freshRoot = a.substr(7);
        if (a == "--warm-up") warmUp = true;
        if (a == "--cold") cold = true;
        if (a == "--later") later = true;
        if (a == "--first-search") firstSearch = true;
        if (a.rfind("--prepare-root=", 0) == 0) prepareRoot = a.substr(15);
    }
    if (!prepareRoot.empty()) return bench::PrepareProgramFolder(prepareRoot) ? 0 : 1;
    QApplication app(argc, argv);
    const bool fresh = freshPage >= 0 || warmUp || firstSearch;
    const fs::path root = fresh ? fs::path(freshRoot) : fs::temp_directory_path() / ("tirrowan_bench_pages_" + std::to_string(::getpid()));
    if (fresh) {
        SetProgramFolder((root / "program").string());
    } else if (!bench::PrepareProgramFolder(root)) {
        std::fprintf(stderr, "bench_pages: the sample data could not be prepared\n");
        return 1;
    }
    bench::WorkCounter counter;
    bench::gCounter = &counter;
    app.installEventFilter(&counter);

    IIstravel* table = CreateIstravelObject();
    table->LoadFromFile((root / "program" / "System" / "FundCodeTable.F10").string().c_str());
    if (firstSearch) {
        std::printf("%.3f\n", TimeFirstSearch(table));
        std::fflush(stdout);
        table->Release();
        return 0;
    }
    if (warmUp) return RunWarmUp(table);
    TNoWarmUp noWarmUp;
    if (fresh && cold) app.installEventFilter(&noWarmUp);
    int steps = 0;
    bool warmedUp = false;
    SetWarmUpStepObserver([&](const QString& Step, double) {
        if (Step.isEmpty()) warmedUp = true;
        else ++steps;
    });
    QWidget host;
    host.resize(966, 744);   // the F10 window takes the host's client area less 3 x 21
    host.show();
    F10Initialization(&host, &host, table, nullptr);
    Show(1, 0);
    // A warm process: the warm-up through to its end before the page.
    while (!cold && !warmedUp) QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (fresh) {
        // A later show: the page shown once untimed, then the same page again.
        if (later) Show(CodeOfPage(uint8_t(freshPage)), uint8_t(freshPage));
        const double ms = TimeFreshPage(uint8_t(freshPage));
        // Held back: the warm-up's first call alone (the page's own calls to the window went through).
        if (cold && (steps > 0 || noWarmUp.Held != 1)) {
            std::fprintf(stderr, "bench_pages: the warm-up was not held back alone (%d steps ran, %d calls held)\n", steps, noWarmUp.Held);
            return 1;
        }
        std::printf("%.3f\n", ms);
        std::fflush(stdout);
        DestroyF10();
        table->Release();
        return 0;
    }
    std::error_code selfError;
    gSelf = fs::read_symlink("/proc/self/exe", selfError).string();
    gRoot = root.string();

    for (int page = 0; page <= 32; ++page) {
        if (!FindPage(uint8_t(page))) continue;
        for (bool first : {true, false}) {
            if (page == 0 && first) continue;   // the navigation page is where every first show starts
            const std::string name = std::string("BM_PageShow/") + (first ? "first/" : "later/") + std::to_string(page);
            benchmark::RegisterBenchmark(name.c_str(), BM_PageShow, uint8_t(page), first)
                ->UseManualTime()
                ->Iterations(12)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // The pages whose first show was slowest as a process's first page, the market tables among them.
    for (int page : {1, 4, 6, 12, 26, 27, 28, 29})
        for (bool cold : {true, false}) {
            const std::string name = std::string("BM_PageShow/") + (cold ? "process-cold/" : "process-warm/") + std::to_string(page);
            benchmark::RegisterBenchmark(name.c_str(), BM_ProcessFirstPage, uint8_t(page), cold)
                ->UseManualTime()
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::RegisterBenchmark("BM_CodeLookupFirstKey", BM_CodeLookupFirstKey)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WarmUpSteps", BM_WarmUpSteps)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    // The market tables, and the industry and asset pages with their charts.
    for (int page : {26, 28, 29, 3, 4})
        for (const char* mode : {"cold", "warm", "later"}) {
            const std::string name = std::string("BM_PageInstructions/") + mode + "/" + std::to_string(page);
            benchmark::RegisterBenchmark(name.c_str(), BM_PageInstructions, std::string(mode), uint8_t(page))
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::RegisterBenchmark("BM_PageInstructions/first-search", BM_PageInstructions, std::string("first-search"), uint8_t(0))
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyF10();
    table->Release();
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
