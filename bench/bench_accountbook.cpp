// The account book: the holdings fold (run on every refresh; linear in the trades whatever the
// number of funds, 10,000 to 1,000,000 trades, over trades out of date order and over a trade file
// as stored, in date order), the profit history of one fund holding all the trades (one row per
// day of its net-value history, 10,000 to 1,000,000 trades), a whole trade file written and read
// back (and its payload alone laid out and read), and one password hash.
//
// BM_FoldHoldingsInstructions counts the instructions of one whole FoldHoldings call under callgrind
// (valgrind), in a fresh process of this program that first folds the same trades once uncounted,
// as each timed iteration follows the one before (the thread's buffers kept): Minstr and
// instr_per_trade, beside the time of BM_FoldHoldings and BM_FoldHoldingsInDateOrder at the same
// trades. The count is checked against the difference of two whole-process counts, with and without
// the counted fold; a count that leaves part of the call out fails the benchmark. Skipped when
// valgrind is missing.
//   bench_accountbook --benchmark_filter='FoldHoldings.*/1000000'    time and instructions at 1M trades
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "uAccountFiles.h"
#include "uBonusRecords.h"
#include "uAccountList.h"
#include "base/uCommonFuncs.h"
#include "uHoldings.h"
#include "uProfitHistory.h"
#include "BenchCallgrind.h"

namespace {

// Count trades spread round-robin over Funds funds.
TArrAllRecord MakeTrades(int count, int funds = 40) {
    TArrAllRecord trades;
    for (int i = 0; i < count; ++i) {
        TAllRecord t;
        t.Seq = i;
        t.Code = FormatFundCode(1 + i % funds);
        t.Name = "示例基金";
        t.TradeType = 1 + i % 11;
        t.TradeDate = 20070101 + i % 28;
        t.Nav = 1.0 + (i % 17) * 0.01;
        t.Shares = 100 + i % 50;
        t.FeeRate = 1.5;
        t.DividendMode = 1 + i % 2;
        t.Mark = 1;
        trades.push_back(t);
    }
    return trades;
}

// Arguments: trades, funds.
void BM_FoldHoldings(benchmark::State& state) {
    const TArrAllRecord trades = MakeTrades(int(state.range(0)), int(state.range(1)));
    size_t held = 0;
    for (auto _ : state) {
        TArrCCMXRecord h = FoldHoldings(trades);
        held = h.size();
        benchmark::DoNotOptimize(h.data());
    }
    state.counters["holdings"] = double(held);
}
BENCHMARK(BM_FoldHoldings)
    ->Args({100, 40})
    ->Args({2000, 40})
    ->Args({10000, 40})
    ->Args({10000, 1000})
    ->Args({10000, 10000})
    ->Args({100000, 40})
    ->Args({1000000, 40})
    ->Unit(benchmark::kMillisecond);

// One fund with Count trades spread over ten years, dated in order as a trade file keeps them:
// purchases and plan purchases, some redemptions, cash and reinvested dividends and now and then a
// split.
TArrAllRecord OneFundTrades(int Count) {
    TArrAllRecord trades;
    trades.reserve(size_t(Count));
    for (int i = 0; i < Count; ++i) {
        TAllRecord t;
        t.Seq = i;
        t.Code = "000001";
        t.Name = "示例基金";
        const int day = int(int64_t(i) * 3650 / Count);
        t.TradeDate = (2000 + day / 365) * 10000 + (1 + day % 365 / 31 % 12) * 100 + 1 + day % 365 % 28;
        const int kind = i % 40;
        t.TradeType = kind < 24 ? ttPurchaseFront : kind < 30 ? ttPlanPurchase : kind < 36 ? ttRedeem
                    : kind < 38 ? ttCashDividend : kind < 39 ? ttDividendReinvest : ttSplit;
        t.Nav = 1.0 + (i % 37) * 0.01;
        t.Shares = t.TradeType == ttRedeem ? 50 : t.TradeType == ttSplit ? 1000.0 * (1 + i % 7) : 100 + i % 50;
        t.FeeRate = 1.5;
        t.DividendMode = 1;
        t.Mark = 1;
        trades.push_back(t);
    }
    SortTrades(trades, int(trades.size()) - 1, tkDateOldest);
    return trades;
}

// Every working day of the ten years, newest first within a year and the years newest first, as
// the saved year files list them.
std::vector<TFundLSJJJZ_List> TenYearsOfNav() {
    std::vector<TFundLSJJJZ_List> entries;
    for (int y = 2009; y >= 2000; --y)
        for (int m = 12; m >= 1; --m)
            for (int d = 28; d >= 1; --d) {
                if ((d % 7) == 0 || (d % 7) == 6) continue;
                TFundLSJJJZ_List e;
                e.Date = y * 10000 + m * 100 + d;
                e.UnitValue = 1.0f + float(d) * 0.01f;
                e.Change = 0.01f;
                e.GrowthRate = 0.001f;
                entries.push_back(e);
            }
    return entries;
}

// Argument: the fund's trades.
void BM_ProfitHistoryOneFund(benchmark::State& state) {
    const TArrAllRecord trades = OneFundTrades(int(state.range(0)));
    const std::vector<TFundLSJJJZ_List> entries = TenYearsOfNav();
    size_t rows = 0;
    for (auto _ : state) {
        std::vector<TProfitDay> days = ProfitHistory(trades, "000001", entries, 20000101, 20091231);
        rows = days.size();
        benchmark::DoNotOptimize(days.data());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ProfitHistoryOneFund)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The fold over a trade file as it is stored (date order, oldest first): the walk needs no sort.
// Argument: trades of ten funds.
TArrAllRecord DatedTrades(int Count) {
    TArrAllRecord trades = OneFundTrades(Count);
    for (size_t i = 0; i < trades.size(); ++i) trades[i].Code = FormatFundCode(1 + int(i % 10));
    return trades;
}

void BM_FoldHoldingsInDateOrder(benchmark::State& state) {
    const TArrAllRecord trades = DatedTrades(int(state.range(0)));
    size_t held = 0;
    for (auto _ : state) {
        TArrCCMXRecord h = FoldHoldings(trades);
        held = h.size();
        benchmark::DoNotOptimize(h.data());
    }
    state.counters["holdings"] = double(held);
}
BENCHMARK(BM_FoldHoldingsInDateOrder)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The floor under the fold: one pass over the same trades that only reads each record's figures.
// The fold's time divided by this one shows what the fold adds per trade, apart from the memory
// the records take (which outgrows the caches between 100,000 and 1,000,000 trades).
void BM_ReadTrades(benchmark::State& state) {
    const TArrAllRecord trades = MakeTrades(int(state.range(0)));
    for (auto _ : state) {
        double sum = 0;
        for (const TAllRecord& t : trades) sum += t.Shares * t.Nav + t.TradeDate + double(t.Code.size());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadTrades)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_InsertTrade(benchmark::State& state) {
    const TArrAllRecord trades = MakeTrades(int(state.range(0)));
    TAllRecord add = trades.front();
    add.TradeDate = 20070115;
    for (auto _ : state) {
        TArrAllRecord copy = trades;
        InsertTrades(copy, {add});
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_InsertTrade)->Arg(100)->Arg(500);

// A trade file's payload laid out and read back field by field, without the container: what a
// load costs beside inflating.
void BM_WriteTradesPayload(benchmark::State& state) {
    const TArrAllRecord trades = MakeTrades(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(WriteTradesPayload(AccountHeader{}, trades));
}
BENCHMARK(BM_WriteTradesPayload)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadTradesPayload(benchmark::State& state) {
    const std::vector<uint8_t> payload = WriteTradesPayload(AccountHeader{}, MakeTrades(int(state.range(0))));
    for (auto _ : state) {
        AccountHeader h;
        benchmark::DoNotOptimize(ReadTradesPayload(payload, h));
    }
}
BENCHMARK(BM_ReadTradesPayload)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoadTrades(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("tirrowan_bench_account_" + std::to_string(getpid()));
    SetProgramFolder(dir.string());
    std::string prefix;
    MakeAccountPrefix("bench", prefix);
    const TArrAllRecord trades = MakeTrades(int(state.range(0)));
    for (auto _ : state) {
        if (!SaveTrades(prefix, AccountHeader{}, trades)) state.SkipWithError("save failed");
        AccountHeader h;
        TArrAllRecord back;
        LoadTrades(prefix, h, back);
        benchmark::DoNotOptimize(back);
    }
    SetProgramFolder("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveAndLoadTrades)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_HashPassword(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(HashPassword("123456"));
}
BENCHMARK(BM_HashPassword)->Unit(benchmark::kMillisecond);

// The counted call: callgrind collects only within it (--toggle-collect), so the count is the whole
// FoldHoldings call and the move of its result, whatever the fold inlines or calls.
[[gnu::noinline]] void CountedFold(const TArrAllRecord& Trades, TArrCCMXRecord& Holdings) { Holdings = FoldHoldings(Trades); }

// The trades of a counted fold, by their set: "mixed,TRADES,FUNDS" as BM_FoldHoldings makes them
// (out of date order), "dated,TRADES" as BM_FoldHoldingsInDateOrder does. Empty when Set names
// neither.
TArrAllRecord CountedTrades(const std::string& Set) {
    int count = 0, funds = 0;
    if (std::sscanf(Set.c_str(), "mixed,%d,%d", &count, &funds) == 2 && count > 0 && funds > 0) return MakeTrades(count, funds);
    if (std::sscanf(Set.c_str(), "dated,%d", &count) == 1 && count > 0) return DatedTrades(count);
    return {};
}

// A process started by BM_FoldHoldingsInstructions: --count-fold=SET folds the trades once
// uncounted, then once in CountedFold; with --skip-counted it leaves the counted fold out (the
// other half of the check). Prints the holdings of the last fold.
int RunCountedFold(const std::string& Set, bool SkipCounted) {
    const TArrAllRecord trades = CountedTrades(Set);
    if (trades.empty()) return 2;
    TArrCCMXRecord first = FoldHoldings(trades);
    TArrCCMXRecord counted;
    if (!SkipCounted) CountedFold(trades, counted);
    std::printf("%zu\n", SkipCounted ? first.size() : counted.size());
    return 0;
}

// Instructions callgrind collected in one process of this program (-1 on failure): only within
// CountedFold when Toggled, else the whole process.
double CountFoldProcess(const std::string& Set, bool Toggled, bool SkipCounted) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return bench::CallgrindCount(std::string("valgrind --tool=callgrind --callgrind-out-file=/dev/null ") +
                                 (Toggled ? "--toggle-collect='*CountedFold*' " : "") + "'" + self + "' --count-fold=" + Set +
                                 (SkipCounted ? " --skip-counted" : "") + " >/dev/null");
}

// Set: as CountedTrades takes it; Trades: how many it makes.
void BM_FoldHoldingsInstructions(benchmark::State& State, std::string Set, int Trades) {
    if (bench::NoValgrind(State)) return;
    double count = -1;
    for (auto _ : State) {
        count = CountFoldProcess(Set, true, false);
        const double with = CountFoldProcess(Set, false, false), without = CountFoldProcess(Set, false, true);
        if (count <= 0 || with <= 0 || without <= 0) {
            State.SkipWithError("a process under callgrind did not report its count");
            return;
        }
        // The whole call is what the process with it executes beyond the process without it; the
        // two differ otherwise only by the few instructions of the call's own frame and result.
        State.counters["whole_process_Minstr"] = (with - without) / 1e6;
        if (std::fabs(count - (with - without)) > std::max(0.01 * count, 50e3)) {
            const std::string error = "the counted region is not the whole fold: it counts " + std::to_string(count / 1e6) +
                                      "M, the process executes " + std::to_string((with - without) / 1e6) + "M more with it";
            State.SkipWithError(error.c_str());
            return;
        }
        State.SetIterationTime(count / 1e9);
    }
    State.counters["Minstr"] = count / 1e6;
    State.counters["instr_per_trade"] = count / Trades;
}

}  // namespace

int main(int argc, char** argv) {
    std::string countFold;
    bool skipCounted = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with("--count-fold=")) countFold = std::string(a.substr(13));
        if (a == "--skip-counted") skipCounted = true;
    }
    if (!countFold.empty()) return RunCountedFold(countFold, skipCounted);
    // Named after the timed benchmark of the same trades.
    struct TCounted {
        const char* Name;
        const char* Set;
        int Trades;
    };
    for (const TCounted& c : {TCounted{"BM_FoldHoldingsInstructions/10000/40", "mixed,10000,40", 10000},
                              TCounted{"BM_FoldHoldingsInstructions/1000000/40", "mixed,1000000,40", 1000000},
                              TCounted{"BM_FoldHoldingsInDateOrderInstructions/1000000", "dated,1000000", 1000000}})
        benchmark::RegisterBenchmark(c.Name, BM_FoldHoldingsInstructions, std::string(c.Set), c.Trades)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
