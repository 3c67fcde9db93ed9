// The account book: the holdings fold (run on every refresh; linear in the trades whatever the
// number of funds), a whole trade file written and read back, and one password hash.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "uAccountFiles.h"
#include "uAccountList.h"
#include "base/uCommonFuncs.h"
#include "uHoldings.h"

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
    ->Unit(benchmark::kMillisecond);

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

}  // namespace

BENCHMARK_MAIN();
