// Filling and showing the latest net-value table with 10,000 funds: the frame copies the item's
// record, builds its status and watched lookups and resets its model (Fill); then the table view
// lays out and paints its visible rows (FillAndPaint). Both run on the offscreen platform.
// FillAndPaint shows the frame inside an F10 window of the real size, so the frame's height comes
// from the window's scroll box and stays the same from one iteration to the next.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>

#include "window/frmFund.h"
#include "base/uCommonFuncs.h"
#include "market/uFrameFundSSJJJZ.h"
#include "items/uFundMarketDataItems.h"

namespace {

constexpr int kFunds = 10000;

void Load(TFundSSJJJZFrame& Frame) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(0.5f, 3.0f), growth(-0.1f, 0.1f);
    TFundSSJJJZData d;
    d.Lead = 1;
    d.TodayDate = 20070615;
    d.PrevDate = 20070614;
    d.UpdateTime = "2007-06-15 20:30:00";
    TFundSsgkData ssgk;
    TFundHighLightData watched;
    for (int i = 0; i < kFunds; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 100 + i);
        TFundSSJJJZ_Fund f;
        f.Code = code;
        f.Name = "示例成长混合" + std::to_string(i % 100);
        f.UnitValue = value(rng);
        f.TotalValue = f.UnitValue + 1;
        f.GrowthValue = growth(rng);
        f.GrowthRate = f.GrowthValue * 10;
        f.PrevUnitValue = f.UnitValue - f.GrowthValue;
        f.PrevTotalValue = f.TotalValue - f.GrowthValue;
        d.Funds.push_back(f);
        ssgk.Funds.push_back({code, 21 + i % 9, 1 + i % 9, 0});
        if (i % 50 == 0) watched.Funds.push_back({AttentionMark, code, "x"});
    }
    ssgk.Count = int32_t(ssgk.Funds.size());
    watched.Count = uint16_t(watched.Funds.size());
    std::lock_guard<std::recursive_mutex> lock(Frame.Item()->Lock());
    Frame.Item()->Data = std::make_shared<const TFundSSJJJZData>(std::move(d));
    Frame.Item()->Ssgk = std::move(ssgk);
    Frame.Item()->Attention = std::move(watched);
    Frame.Item()->Period = 1000;
}

void BM_Fill(benchmark::State& State) {
    TFundSSJJJZFrame frame;
    Load(frame);
    for (auto _ : State) {
        frame.FillData();
        benchmark::DoNotOptimize(frame.RowCount());
    }
    State.counters["rows"] = frame.RowCount();
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

void BM_FillAndPaint(benchmark::State& State) {
    TFundFrm window;
    window.resize(963, 723);
    auto* frame = new TFundSSJJJZFrame(nullptr);
    window.SetFrame(frame);
    window.show();
    QCoreApplication::processEvents();
    Load(*frame);
    frame->FillData();
    const QSize size = frame->size();
    for (auto _ : State) {
        frame->FillData();
        QPixmap shot = frame->TLInfo->viewport()->grab();   // lays out and paints the visible rows
        benchmark::DoNotOptimize(shot.width());
    }
    if (frame->size() != size) State.SkipWithError("the frame changed its size between iterations");
    State.counters["frame_height"] = frame->height();
    State.counters["rows"] = frame->RowCount();
}
BENCHMARK(BM_FillAndPaint)->Unit(benchmark::kMillisecond);

// Every cell text of the table once, as the clipboard text builds them.
void BM_AllTexts(benchmark::State& State) {
    TFundSSJJJZFrame frame;
    Load(frame);
    frame.FillData();
    for (auto _ : State) benchmark::DoNotOptimize(frame.ExportLines(false).size());
}
BENCHMARK(BM_AllTexts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A frame in a window takes a code and builds its folders: they go to a folder of our own.
    const auto root = std::filesystem::temp_directory_path() / ("tirrowan_bench_market_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    SetProgramFolder(root.string());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetProgramFolder("");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return 0;
}
