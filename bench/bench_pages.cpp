// Every page of the F10 window shown from the local cache, inside the real window, through the
// exported page command: the sample data tree is laid out as saved downloads below a program
// folder of its own (the latest net-value table holds 10,000 funds), no server is configured, so
// every page reads only saved files. A show is timed from the page command until the window's
// posted messages have all been handled and the window has been painted once.
//   first: the page's frame is built (the navigation page was shown before);
//   later: the same page shown again, its frame kept;
//   process: the first page a fresh process shows after its navigation page (fonts, glyph caches
//            and chart classes met for the first time), one new process per iteration.
// Each reports the minimum and the median of its iterations (ms_min, ms_median).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "base/ByteReader.h"
#include "BenchTimes.h"
#include "window/FrmF10.h"
#include "window/frmFund.h"
#include "base/uCommonFuncs.h"
#include "window/uControlCenter.h"
#include "container/uF10DataTypes.h"
#include "window/uF10Exports.h"
#include "records/uFundMarketFiles.h"
#include "window/uPageRegistry.h"
#include "interfaces/uPublicInterface.h"
#include "container/uZLibCompress.h"
#include "base/AtomicFile.h"
#include "base/MemoryReuse.h"

#ifndef SAMPLEDATA_PATH
#define SAMPLEDATA_PATH "SampleData"
#endif

namespace fs = std::filesystem;

namespace {

constexpr int kWideFunds = 10000;

// Counts the deliveries that mean more page work may follow: the frames' messages and queued calls.
class WorkCounter : public QObject {
public:
    int Work = 0;
    bool SentinelArrived = false;
    static constexpr QEvent::Type Sentinel = QEvent::Type(QEvent::User + 777);

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override {
        const int t = int(e->type());
        if (t >= 1124 && t <= 1126) ++Work;
        if (t == QEvent::MetaCall || t == QEvent::DeferredDelete) ++Work;
        return QObject::eventFilter(Watched, e);
    }
    bool event(QEvent* e) override {
        if (e->type() == Sentinel) {
            SentinelArrived = true;
            return true;
        }
        return QObject::event(e);
    }
};

WorkCounter* gCounter = nullptr;

// Handles posted events round after round until a round handles no page work.
void Drain() {
    for (int round = 0; round < 100; ++round) {
        gCounter->Work = 0;
        gCounter->SentinelArrived = false;
        QCoreApplication::postEvent(gCounter, new QEvent(WorkCounter::Sentinel), Qt::LowEventPriority);
        while (!gCounter->SentinelArrived) QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (gCounter->Work == 0) return;
    }
}

TF10Frm* Window() { return TControlCenterFactory::GetControlCenter()->FundForm; }

void Show(int32_t Code, uint8_t Page) {
    F10ShowCodeNum(Code, Page);
    Drain();
    QPixmap shot = Window()->grab();   // lays out and paints the page as shown
    benchmark::DoNotOptimize(shot.width());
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

void BM_PageShow(benchmark::State& State, uint8_t Page, bool First) {
    using Clock = std::chrono::steady_clock;
    const int32_t code = CodeOfPage(Page);
    TIterationTimes times;
    for (auto _ : State) {
        if (First) {
            Show(1, 0);   // another page first: the page's frame is built anew
        } else {
            Show(code, Page);
        }
        const auto t0 = Clock::now();
        Show(code, Page);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        State.SetIterationTime(seconds);
        times.Add(seconds);
    }
    State.counters["page"] = Page;
    times.Report(State, "ms", 1e3);
}

// The path of this program and its prepared program folder, for the fresh processes.
std::string gSelf, gRoot;

// One fresh process per iteration: it shows the navigation page, then Page, and prints the time
// of that show in milliseconds.
void BM_ProcessFirstPage(benchmark::State& State, uint8_t Page) {
    TIterationTimes times;
    for (auto _ : State) {
        const std::string cmd = gSelf + " --fresh-page=" + std::to_string(Page) + " --root=" + gRoot;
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

// A latest net-value table of kWideFunds funds for one category, as the server sends it.
std::vector<uint8_t> WideNetTable(uint32_t Category) {
    std::mt19937 rng(Category);
    std::vector<uint8_t> out;
    WriteF10Header(out, 1, 8, SSJJJZGroup, SSJJJZKind);
    TByteWriter w(out);
    w.U32(1);
    w.U32(Category);
    w.U32(20070615);
    w.U32(20070614);
    w.Text("2007-06-15 20:30:00", 20);
    w.U16(kWideFunds);
    static const char* houses[] = {"华夏", "嘉实", "南方", "博时", "易方达", "广发", "富国", "大成"};
    static const char* styles[] = {"成长", "价值", "精选", "优势", "稳健", "红利"};
    static const char* kinds[] = {"混合", "股票", "债券", "指数增强"};
    for (int i = 0; i < kWideFunds; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 100 + i);
        w.Text(code, 10);
        w.Text(std::string(houses[rng() % 8]) + styles[rng() % 6] + kinds[rng() % 4], 30);
        const float unit = 0.5f + float(rng() % 25000) / 10000.0f;
        const float growth = (float(rng() % 2000) - 1000.0f) / 10000.0f;
        w.F32(unit);
        w.F32(unit + 1);
        w.F32(unit - growth);
        w.F32(unit + 1 - growth);
        w.F32(growth);
        w.F32(growth * 10);
    }
    return out;
}

// The sample data: the server tree's files become saved downloads below Data/F10/.
bool PrepareProgramFolder(const fs::path& Root) {
    const fs::path server = Root / "server", program = Root / "program";
    const std::string cmd = std::string(SAMPLEDATA_PATH) + " --server " + server.string() + " --program " +
                            program.string() + " >/dev/null";
    if (std::system(cmd.c_str()) != 0) return false;
    std::error_code ec;
    fs::create_directories(program / "Data" / "F10", ec);
    fs::copy(server / "F10DATA" / "XFile", program / "Data" / "F10",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    const fs::path net = program / "Data" / "F10" / "Fund" / "SSJJJZ" / "101010";
    for (const auto& e : fs::directory_iterator(net, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("101010_", 0) != 0 || name.find("DateList") != std::string::npos) continue;
        const uint32_t category = uint32_t(std::stoul(name.substr(7)));
        const std::vector<uint8_t> payload = WideNetTable(category);
        if (!WriteFileAtomic(e.path().string(), PackContainer(payload.data(), payload.size()))) return false;
    }
    SetProgramFolder(program.string());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();   // as the main program starts
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A fresh process of BM_ProcessFirstPage: --fresh-page=N --root=DIR (the prepared folder).
    int freshPage = -1;
    std::string freshRoot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--fresh-page=", 0) == 0) freshPage = std::atoi(a.c_str() + 13);
        if (a.rfind("--root=", 0) == 0) freshRoot = a.substr(7);
    }
    QApplication app(argc, argv);
    const bool fresh = freshPage >= 0;
    const fs::path root = fresh ? fs::path(freshRoot) : fs::temp_directory_path() / ("tirrowan_bench_pages_" + std::to_string(::getpid()));
    if (fresh) {
        SetProgramFolder((root / "program").string());
    } else if (!PrepareProgramFolder(root)) {
        std::fprintf(stderr, "bench_pages: the sample data could not be prepared\n");
        return 1;
    }
    WorkCounter counter;
    gCounter = &counter;
    app.installEventFilter(&counter);

    IIstravel* table = CreateIstravelObject();
    table->LoadFromFile((root / "program" / "System" / "FundCodeTable.F10").string().c_str());
    QWidget host;
    host.resize(966, 744);   // the F10 window takes the host's client area less 3 x 21
    host.show();
    F10Initialization(&host, &host, table, nullptr);
    Show(1, 0);
    if (fresh) {
        const auto t0 = std::chrono::steady_clock::now();
        Show(CodeOfPage(uint8_t(freshPage)), uint8_t(freshPage));
        std::printf("%.3f\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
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
    // The pages whose first show was slowest as a process's first page, the large table among them.
    for (int page : {1, 4, 6, 12, 26, 27}) {
        const std::string name = "BM_PageShow/process/" + std::to_string(page);
        benchmark::RegisterBenchmark(name.c_str(), BM_ProcessFirstPage, uint8_t(page))
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyF10();
    table->Release();
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
