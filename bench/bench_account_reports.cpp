// The account book's report windows over an account of 10,000 trades in ten funds over ten
// years: the profit history of one fund (its ten saved year files read, the holding folded for
// every day, the table filled, the curve drawn, table and chart painted) and the holdings detail
// (the trade file read and folded, valued at the latest net values, filled and painted). Both run
// on the offscreen platform over files in a temporary program folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QChartView>
#include <QPixmap>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "frmCCMX.h"
#include "frmLSYK.h"
#include "uAccountFiles.h"
#include "base/uCommonFuncs.h"
#include "container/uF10DataTypes.h"
#include "uHoldings.h"
#include "uRecordTreeView.h"
#include "container/uZLibCompress.h"

namespace {

constexpr int kFunds = 10;
constexpr int kTrades = 10000;
constexpr int kFirstYear = 2000, kYears = 10;

std::string Code(int Fund) { return FormatFundCode(1 + Fund); }

void SavePacked(const std::string& FileName, const std::vector<uint8_t>& Payload) {
    EnsureDirectory(std::filesystem::path(FileName).parent_path().string() + "/");
    WriteFileAtomic(FileName, PackContainer(Payload.data(), Payload.size()));
}

// A trade every few days through ten years, round the ten funds: mostly purchases and plan
// purchases, some redemptions and dividends.
TArrAllRecord MakeTrades() {
    TArrAllRecord trades;
    for (int i = 0; i < kTrades; ++i) {
        TAllRecord t;
        t.Seq = i;
        t.Code = Code(i % kFunds);
        t.Name = "示例基金" + std::to_string(i % kFunds);
        const int day = i * (kYears * 365) / kTrades;
        const int year = kFirstYear + day / 365;
        const int doy = day % 365;
        t.TradeDate = year * 10000 + (1 + doy / 31 % 12) * 100 + 1 + doy % 28;
        const int kind = (i / kFunds) % 20;
        t.TradeType = kind < 12 ? ttPurchaseFront : kind < 15 ? ttPlanPurchase : kind < 17 ? ttRedeem
                    : kind < 19 ? ttCashDividend : ttDividendReinvest;
        t.Nav = 1.0 + (i % 37) * 0.01;
        t.Shares = t.TradeType == ttRedeem ? 50 : 100 + i % 50;
        t.FeeRate = 1.5;
        t.DividendMode = 1;
        t.Mark = 1;
        trades.push_back(t);
    }
    return trades;
}

// Working days of the ten years, newest first per year, as the server lists them.
void WriteHistory(const std::string& CodeText) {
    const std::string dir = F10DataFolder() + "Fund/LSJJJZ/" + CodeText + "/";
    std::vector<uint8_t> list;
    WriteF10Header(list, 1, 8, 32, F10KindDateList);
    TByteWriter lw(list);
    lw.U32(1);
    lw.U16(kYears);
    for (int y = kFirstYear + kYears - 1; y >= kFirstYear; --y) lw.U32(uint32_t(y));
    SavePacked(dir + CodeText + "_DateList.F10", list);
    for (int y = kFirstYear; y < kFirstYear + kYears; ++y) {
        std::vector<int32_t> days;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 28; ++d)
                if ((m * 31 + d) % 7 < 5) days.push_back(y * 10000 + m * 100 + d);
        std::vector<uint8_t> out;
        WriteF10Header(out, 1, 8, 32, 43);
        TByteWriter w(out);
        w.U32(1);
        w.U8(0);
        w.U16(uint16_t(y));
        w.Zeros(21);
        w.U16(uint16_t(days.size()));
        for (size_t i = days.size(); i-- > 0;) {
            const float v = 1.0f + 0.0004f * float(i) + 0.1f * float(y - kFirstYear);
            w.I32(days[i]);
            w.F32(v);
            w.F32(v + 0.1f);
            w.F32(0.0004f);
            w.F32(0.0004f / v);
        }
        SavePacked(dir + CodeText + "_" + std::to_string(y) + ".F10", out);
    }
}

// The latest net-value table with the ten funds among 2,000 others.
void WriteLatestTable() {
    std::vector<uint8_t> out;
    WriteF10Header(out, 1, 8, 31, 41);
    TByteWriter w(out);
    w.U32(1);
    w.U32(7000);
    w.U32(20091231);
    w.U32(20091230);
    const std::string time = "2009-12-31 18:00";
    w.U8(uint8_t(time.size()));
    w.Bytes(time.data(), time.size());
    w.Zeros(20 - time.size());
    const int count = 2000;
    w.U16(count);
    for (int i = 0; i < count; ++i) {
        const std::string code = FormatFundCode(1 + i);
        w.U8(uint8_t(code.size()));
        w.Bytes(code.data(), code.size());
        w.Zeros(10 - code.size());
        w.Zeros(31);
        for (float v : {1.5f, 2.5f, 1.49f, 2.49f, 0.01f, 0.67f}) w.F32(v);
    }
    SavePacked(LatestNavFileName(), out);
}

struct TAccountFolder {
    TAccountFolder() {
        dir = std::filesystem::temp_directory_path() / ("tirrowan_bench_reports_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        SetProgramFolder(dir.string());
        MakeAccountPrefix("bench", prefix);
        trades = MakeTrades();
        // Without the account's trades every figure below would time an empty book.
        if (!SaveTrades(prefix, AccountHeader{}, trades)) {
            std::fprintf(stderr, "bench_account_reports: the trades could not be saved\n");
            std::exit(1);
        }
        WriteHistory(Code(0));
        WriteLatestTable();
    }
    ~TAccountFolder() {
        SetProgramFolder("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string prefix;
    TArrAllRecord trades;
};

void BM_ProfitHistoryFillAndPaint(benchmark::State& State) {
    TAccountFolder account;
    TLSYK w;
    w.resize(868, 646);
    w.show();
    w.Trades = account.trades;
    w.FundCode = Code(0);
    w.StartDate = kFirstYear * 10000 + 101;
    w.EndDate = 20991231;
    w.LoadNavDateList(false);
    for (auto _ : State) {
        w.LoadNavYears();   // reads the year files, folds every day, fills and draws
        QPixmap table = w.TLInfo->viewport()->grab();
        QPixmap chart = w.LineChart->grab();
        benchmark::DoNotOptimize(table.width() + chart.width());
    }
    State.counters["rows"] = w.Model->rowCount();
}
BENCHMARK(BM_ProfitHistoryFillAndPaint)->Unit(benchmark::kMillisecond);

// The computation alone: the fold of every day over the fund's 1,000 trades.
void BM_ProfitHistoryRows(benchmark::State& State) {
    TAccountFolder account;
    TF10DateListRec list;
    LoadNavDateList(Code(0), list);
    std::vector<TFundLSJJJZ_List> entries;
    LoadNavHistory(Code(0), list.Dates, entries);
    for (auto _ : State) benchmark::DoNotOptimize(ProfitHistory(account.trades, Code(0), entries, 0, 20991231).size());
    State.counters["entries"] = double(entries.size());
}
BENCHMARK(BM_ProfitHistoryRows)->Unit(benchmark::kMillisecond);

void BM_HoldingsDetailFillAndPaint(benchmark::State& State) {
    TAccountFolder account;
    TCCMX w;
    w.resize(1000, 600);
    w.show();
    for (auto _ : State) {
        w.Entry(account.prefix);   // reads and folds the trade file, values and fills the table
        QPixmap table = w.TLInfo->viewport()->grab();
        benchmark::DoNotOptimize(table.width());
    }
    State.counters["rows"] = w.Model->rowCount();
}
BENCHMARK(BM_HoldingsDetailFillAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
