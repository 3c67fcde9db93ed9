// The switch dialog over a dividend table whose funds all share switch group 0, so every fund but
// the one switched out is a candidate: 9,000 funds (the sample table) and 65,000 (more than the
// market will list). Timed on the offscreen platform over files in a temporary program folder:
// - BM_SwitchDialogInit: InitDialog alone (the holdings read, the table read, both lists filled);
// - BM_SwitchDialogOpen: a fresh dialog initialised, shown and painted once, what the user waits for;
// - BM_SwitchOutFundChange: another out fund chosen, the in list rebuilt;
// - BM_SwitchInListPopup: the in list opened and closed in the shown dialog.
// BM_SwitchDialogInitInstructions counts the instructions of one InitDialog under callgrind
// (valgrind) in a fresh process of this program that first runs it uncounted: a figure a loaded
// machine does not move. Skipped when valgrind is missing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "BenchCallgrind.h"
#include "base/AtomicFile.h"
#include "base/uCommonFuncs.h"
#include "container/uZLibCompress.h"
#include "frmZhuanTou.h"
#include "records/uFundSsgk.h"
#include "uAccountFiles.h"

namespace {

// Names as long as the market's: a house, a style and a kind, some with a share class.
std::string FundName(int Index) {
    static const char* houses[] = {"华夏", "嘉实", "南方", "博时", "易方达", "广发", "富国", "大成", "汇添富"};
    static const char* styles[] = {"成长", "价值精选", "优势", "稳健收益", "红利", "中证五百指数"};
    static const char* kinds[] = {"混合", "股票", "债券", "增强", "联接"};
    static const char* classes[] = {"", "A", "C", "", "E"};
    return std::string(houses[Index % 9]) + styles[Index / 9 % 6] + kinds[Index / 54 % 5] + classes[Index / 270 % 5];
}

// An account holding two funds, and a dividend table of Funds funds in switch group 0.
struct TSwitchFolder {
    explicit TSwitchFolder(int Funds) {
        dir = std::filesystem::temp_directory_path() / ("tirrowan_bench_switch_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        SetProgramFolder(dir.string());
        EnsureAccountFolder();
        MakeAccountPrefix("bench", prefix);
        TArrAllRecord trades(2);
        for (int i = 0; i < 2; ++i) {
            TAllRecord& t = trades[size_t(i)];
            t.Seq = i;
            t.Code = FormatFundCode(1 + i);
            t.Name = FundName(i);
            t.TradeType = ttPurchaseFront;
            t.TradeDate = 20070105;
            t.Nav = 1.0;
            t.Shares = 1000;
            t.FeeRate = 1.5;
            t.DividendMode = 1;
            t.Mark = 1;
        }
        TFundBonus bonus;
        bonus.Funds.resize(size_t(Funds));
        for (int i = 0; i < Funds; ++i) {
            TFundBonusInfoRec& f = bonus.Funds[size_t(i)];
            f.Code = FormatFundCode(1 + i);
            f.Name = FundName(i);
            f.FundType = 22;
            f.Status = 1;
        }
        const std::vector<uint8_t> payload = WriteFundBonusPayload(bonus);
        if (!SaveTrades(prefix, AccountHeader{}, trades) ||
            !WriteFileAtomic(FundBonusFileName(), PackContainer(payload.data(), payload.size()))) {
            std::fprintf(stderr, "bench_switch_dialog: the account could not be saved\n");
            std::exit(1);
        }
    }
    ~TSwitchFolder() {
        SetProgramFolder("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string prefix;
};

void CheckFilled(benchmark::State& State, const TAddZhuanTou& Dialog) {
    State.counters["candidates"] = Dialog.ZhuanRuCodeName->count();
    if (Dialog.ZhuanRuCodeName->count() != State.range(0) - 1) State.SkipWithError("the in list is not whole");
}

// Argument: funds in the dividend table.
void BM_SwitchDialogInit(benchmark::State& State) {
    TSwitchFolder folder(int(State.range(0)));
    TAddZhuanTou d;
    d.AccountPrefix = folder.prefix;
    for (auto _ : State) d.InitDialog();
    CheckFilled(State, d);
}
BENCHMARK(BM_SwitchDialogInit)->Arg(9000)->Arg(65000)->Unit(benchmark::kMillisecond);

void BM_SwitchDialogOpen(benchmark::State& State) {
    TSwitchFolder folder(int(State.range(0)));
    int candidates = 0;
    for (auto _ : State) {
        TAddZhuanTou d;
        d.AccountPrefix = folder.prefix;
        d.InitDialog();
        d.show();
        QPixmap shot = d.grab();
        benchmark::DoNotOptimize(shot.width());
        candidates = d.ZhuanRuCodeName->count();
    }
    State.counters["candidates"] = candidates;
}
BENCHMARK(BM_SwitchDialogOpen)->Arg(9000)->Arg(65000)->Unit(benchmark::kMillisecond);

void BM_SwitchOutFundChange(benchmark::State& State) {
    TSwitchFolder folder(int(State.range(0)));
    TAddZhuanTou d;
    d.AccountPrefix = folder.prefix;
    d.InitDialog();
    int out = 0;
    for (auto _ : State) {
        out = 1 - out;
        d.ZhuanChuCodeNameChange(out);
    }
    CheckFilled(State, d);
}
BENCHMARK(BM_SwitchOutFundChange)->Arg(9000)->Arg(65000)->Unit(benchmark::kMillisecond);

// The in list opened (its popup shown and closed) in a shown dialog, as the user looks for a fund.
void BM_SwitchInListPopup(benchmark::State& State) {
    TSwitchFolder folder(int(State.range(0)));
    TAddZhuanTou d;
    d.AccountPrefix = folder.prefix;
    d.InitDialog();
    d.show();
    for (auto _ : State) {
        d.ZhuanRuCodeName->showPopup();
        QPixmap shot = d.ZhuanRuCodeName->view()->grab();
        benchmark::DoNotOptimize(shot.width());
        d.ZhuanRuCodeName->hidePopup();
    }
    CheckFilled(State, d);
}
BENCHMARK(BM_SwitchInListPopup)->Arg(9000)->Arg(65000)->Unit(benchmark::kMillisecond);

// The counted process runs InitDialog once uncounted (fonts and glyphs loaded, the heap grown),
// then this many times counted.
constexpr int kCountedRuns = 2;

// The counted runs; callgrind collects only within this function (--toggle-collect).
[[gnu::noinline]] void CountedInitRuns(TAddZhuanTou& Dialog) {
    for (int i = 0; i < kCountedRuns; ++i) Dialog.InitDialog();
}

// A process started by BM_SwitchDialogInitInstructions: InitDialog over Funds funds.
int RunCountedInit(int Funds) {
    TSwitchFolder folder(Funds);
    TAddZhuanTou d;
    d.AccountPrefix = folder.prefix;
    d.InitDialog();
    CountedInitRuns(d);
    return d.ZhuanRuCodeName->count() == Funds - 1 ? 0 : 1;
}

void BM_SwitchDialogInitInstructions(benchmark::State& State) {
    if (std::system("valgrind --version >/dev/null 2>&1") != 0) {
        State.SkipWithError("valgrind is not installed (tools/deps.sh's test packages)");
        return;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    double count = -1;
    for (auto _ : State) {
        count = bench::CallgrindCount(
            "valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='*CountedInitRuns*' '" + self +
            "' --count-init=" + std::to_string(State.range(0)) + " >/dev/null");
        if (count <= 0) {
            State.SkipWithError("the process under callgrind did not report its count");
            return;
        }
        State.SetIterationTime(count / kCountedRuns / 1e9);
    }
    State.counters["init_Minstr"] = count / kCountedRuns / 1e6;
    State.counters["Minstr_per_1000_candidates"] = count / kCountedRuns / 1e6 / (double(State.range(0)) / 1000);
}
BENCHMARK(BM_SwitchDialogInitInstructions)
    ->Arg(9000)
    ->Arg(65000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 2 && std::string_view(argv[1]).starts_with("--count-init="))
        return RunCountedInit(std::atoi(argv[1] + std::strlen("--count-init=")));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
