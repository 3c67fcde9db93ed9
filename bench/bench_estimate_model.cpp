// The estimate list of 10,000 funds: parsing the unpacked Estimate.F10, filling the list model
// (one reset over all records, as every ten-second refresh does), the followed-funds list of 500
// funds, and the texts of one screenful of rows as the view asks for them.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <random>

#include "records/uEstimateFiles.h"
#include "uEstimateListModel.h"

namespace {

// Fund count shared by the data, the list sizes and the items-processed figures.
constexpr int kFunds = 10000;

// Same data on every run (fixed seed 7): codes 100000 to 109999, PrevNav between 1.000 and 1.999,
// EstNav 1% above it, TodayNav set only when i % 3 == 0 and zero otherwise, and each minute value
// 0 to 1.99% above PrevNav.
TAFundEstimateData MakeData() {
    std::mt19937 rng(7);
    TAFundEstimateData d;
    d.Info.UpdateTime = 46367.6;
    for (int i = 0; i < kFunds; ++i) {
        TAEstimate_Lists r;
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 100000 + i);
        r.Code = code;
        r.Name = "示例基金" + std::to_string(i);
        r.PrevNav = 1.0f + float(rng() % 1000) / 1000.0f;
        r.EstNav = r.PrevNav * 1.01f;
        r.EstGrowth = 1.0f;
        r.TodayNav = i % 3 ? 0.0f : r.PrevNav;
        r.LastMinute = 240;
        for (auto& v : r.MinuteNav) v = r.PrevNav * (1.0f + float(rng() % 200) / 10000.0f);
        d.Lists.push_back(std::move(r));
    }
    // Count is kept equal to the number of records pushed into Lists.
    d.Count = kFunds;
    return d;
}

// Built once on first call and shared by every benchmark; the first call comes before each timed
// loop.
const TAFundEstimateData& Data() {
    static const TAFundEstimateData d = MakeData();
    return d;
}

void BM_ParseEstimatePayload(benchmark::State& state) {
    // The payload is written once outside the loop, so only ReadEstimatePayload is timed.
    const auto payload = WriteEstimatePayload(Data());
    for (auto _ : state) {
        // A fresh record each iteration, so every read starts from empty lists.
        TAFundEstimateData d;
        ReadEstimatePayload(payload, d);
        benchmark::DoNotOptimize(d.Lists.data());
    }
    state.SetItemsProcessed(state.iterations() * kFunds);
}
BENCHMARK(BM_ParseEstimatePayload)->Unit(benchmark::kMillisecond);

void BM_FillEstimateModel(benchmark::State& state) {
    TEstimateListModel model;
    TFundSSJJGSData followed;
    // Every 19th fund from the start: indices 0, 19, … 9481, all below kFunds.
    for (int i = 0; i < 500; ++i) followed.Funds.push_back({Data().Lists[size_t(i * 19)].Code, ""});
    TBFundEstimateData selection;
    selection.Lists.resize(10);
    // Ten selected codes at indices 0, 997, … 8973.
    for (int i = 0; i < 10; ++i) selection.Lists[size_t(i)].Est.Code = Data().Lists[size_t(i * 997)].Code;
    for (auto _ : state) {
        // Third argument false; BM_FillFollowedOnly500 times the same call with true and an empty
        // selection.
        model.Refresh(&Data(), followed, false, selection);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * kFunds);
}
BENCHMARK(BM_FillEstimateModel)->Unit(benchmark::kMicrosecond);

void BM_FillFollowedOnly500(benchmark::State& state) {
    TEstimateListModel model;
    TFundSSJJGSData followed;
    // Every 19th fund counted back from the end: indices 9999, 9980, … 518.
    for (int i = 0; i < 500; ++i) followed.Funds.push_back({Data().Lists[size_t(kFunds - 1 - i * 19)].Code, ""});
    for (auto _ : state) {
        model.Refresh(&Data(), followed, true, TBFundEstimateData{});
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_FillFollowedOnly500)->Unit(benchmark::kMicrosecond);

void BM_FillAndPaintTexts(benchmark::State& state) {
    TEstimateListModel model;
    for (auto _ : state) {
        // No followed funds and no selection, so only the full list is filled.
        model.Refresh(&Data(), TFundSSJJGSData{}, false, TBFundEstimateData{});
        // One screenful: 30 rows of 11 cells, display text and raw value.
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < TEstimateListModel::ColumnCount; ++c) {
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
                benchmark::DoNotOptimize(model.data(model.index(r, c), TRecordTableModel::RawRole));
            }
    }
}
BENCHMARK(BM_FillAndPaintTexts)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Made first and kept for the whole run, so every model built in a benchmark exists alongside
    // a Qt application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
