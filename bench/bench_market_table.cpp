// Reading a market table of 10,000 funds (unpack the container and parse every entry), set
// against bare zlib inflate of the same file: the parse should cost little beside the inflate.
// Each read benchmark times the read and a bare inflate of the same bytes in every iteration, in
// alternating order, and reports the minimum and median of each side and their ratios
// ("ratio_min", "ratio_median": read time over inflate time), side by side.
//
// BM_ReadSSJJJZInstructions counts the instructions of one SSJJJZ read and of one bare inflate of
// the same bytes under callgrind (valgrind), each in a fresh process of this program that first
// runs its side a few times uncounted: read_Minstr, inflate_Minstr and their ratio, a figure a
// loaded machine does not move. Skipped when valgrind is missing.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "BenchCallgrind.h"
#include "BenchTimes.h"
#include "base/ByteReader.h"
#include "base/MemoryReuse.h"
#include "base/TMemoryStream.h"
#include "container/uF10DataTypes.h"
#include "records/uFundMarketFiles.h"
#include "container/uZLibCompress.h"

namespace {

constexpr int kFunds = 10000;

std::string FundName(std::mt19937& rng) {
    static const char* houses[] = {"华夏", "嘉实", "南方", "博时", "易方达", "广发", "富国", "大成"};
    static const char* styles[] = {"成长", "价值", "精选", "优势", "稳健", "红利"};
    static const char* kinds[] = {"混合", "股票", "债券", "指数增强"};
    return std::string(houses[rng() % 8]) + styles[rng() % 6] + kinds[rng() % 4];
}

// A packed SSJJJZ (Wide = false) or SSJJCP (Wide = true) table file of kFunds funds.
std::vector<uint8_t> MakeTable(bool Wide) {
    std::mt19937 rng(42);
    std::vector<uint8_t> out;
    WriteF10Header(out, 1, 8, Wide ? SSJJCPGroup : SSJJJZGroup, Wide ? SSJJCPKind : SSJJJZKind);
    TByteWriter w(out);
    w.U32(1);
    w.U32(7000);
    w.U32(20070615);
    if (Wide)
        w.Zeros(28);
    else
        w.U32(20070614);
    w.Text("2007-06-15 20:30:00", 20);
    w.U16(kFunds);
    for (int i = 0; i < kFunds; ++i) {
        char code[12];
        std::snprintf(code, sizeof code, "%06d", 100 + i);
        w.Text(code, 10);
        w.Text(FundName(rng), 30);
        const int values = Wide ? 27 : 6;
        for (int k = 0; k < values; ++k) w.F32(float(rng() % 40000) / 10000.0f);
    }
    return PackContainer(out.data(), out.size());
}

const std::vector<uint8_t>& Table(bool Wide) {
    static const std::vector<uint8_t> narrow = MakeTable(false), wide = MakeTable(true);
    return Wide ? wide : narrow;
}

// Bare inflate of the container's zlib stream into a buffer of the declared length.
void Inflate(const std::vector<uint8_t>& File, std::vector<uint8_t>& Out) {
    const uint32_t len = uint32_t(File[0]) | uint32_t(File[1]) << 8 | uint32_t(File[2]) << 16 | uint32_t(File[3]) << 24;
    Out.resize(len);
    uLongf outLen = len;
    if (uncompress(Out.data(), &outLen, File.data() + 4, uLong(File.size() - 4)) != Z_OK || outLen != len)
        std::abort();
}

void BM_BareInflate(benchmark::State& state) {
    const bool wide = state.range(0) != 0;
    std::vector<uint8_t> out;
    for (auto _ : state) {
        Inflate(Table(wide), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

// One read as a page reads a table: the container unpacked from the file's bytes, every entry read
// into Rec (a fresh record; its freeing is not part of the read).
template <class Data, bool (*Read)(TMemoryStream&, Data&)>
[[gnu::noinline]] void ReadOnce(const std::vector<uint8_t>& File, Data& Rec) {
    TMemoryStream stream(UnpackContainer(File.data(), File.size()));
    Read(stream, Rec);
    benchmark::DoNotOptimize(Rec.Funds.data());
}

// The bare side inflates into one kept buffer: inflate at its best, the mark the read is set against.
[[gnu::noinline]] void InflateOnce(const std::vector<uint8_t>& File, std::vector<uint8_t>& Out) {
    Inflate(File, Out);
    benchmark::DoNotOptimize(Out.data());
}

template <class Data, bool (*Read)(TMemoryStream&, Data&)>
void ReadTable(benchmark::State& state, bool Wide) {
    using Clock = std::chrono::steady_clock;
    TIterationTimes read, bare;
    size_t funds = 0;
    std::vector<uint8_t> out;
    const auto readOnce = [&] {
        Data rec;
        const auto t0 = Clock::now();
        ReadOnce<Data, Read>(Table(Wide), rec);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        funds = rec.Funds.size();
        return seconds;
    };
    const auto inflateOnce = [&] {
        const auto t0 = Clock::now();
        InflateOnce(Table(Wide), out);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    TimeInTurns(state, readOnce, read, inflateOnce, bare);
    if (funds != size_t(kFunds)) state.SkipWithError("table not read whole");
    state.counters["funds"] = double(funds);
    read.Report(state, "read_us", 1e6);
    bare.Report(state, "inflate_us", 1e6);
    ReportRatios(state, "ratio", read, bare);
}

void BM_ReadSSJJJZ(benchmark::State& state) { ReadTable<TFundSSJJJZData, &TFundSSJJJZFile::ReadSSJJJZData>(state, false); }
void BM_ReadSSJJCP(benchmark::State& state) { ReadTable<TFundSSJJCPData, &TFundSSJJCPFile::ReadSSJJCPData>(state, true); }

BENCHMARK(BM_BareInflate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSSJJJZ)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSSJJCP)->Unit(benchmark::kMicrosecond);

// A process started by BM_ReadSSJJJZInstructions: "read" or "inflate" of the SSJJJZ table.
int RunCountedSide(std::string_view Side) {
    std::vector<uint8_t> out;
    // Each run reads into a record of its own that outlives the count, as the timed read leaves
    // its record's freeing out.
    std::vector<TFundSSJJJZData> recs(bench::kWarmRuns + bench::kCountedRuns);
    size_t next = 0;
    if (Side == "read")
        bench::RunSideCounted([&] { ReadOnce<TFundSSJJJZData, &TFundSSJJJZFile::ReadSSJJJZData>(Table(false), recs[next++]); });
    else
        bench::RunSideCounted([&] { InflateOnce(Table(false), out); });
    return 0;
}

void BM_ReadSSJJJZInstructions(benchmark::State& State) {
    bench::CountTwoSides(State, "read", "--count-side=read", "inflate", "--count-side=inflate");
}
BENCHMARK(BM_ReadSSJJJZInstructions)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The heap policy of the suite's programs (see MemoryReuse.h), so the reads run as they do there.
int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    if (argc == 2 && std::string_view(argv[1]).starts_with("--count-side="))
        return RunCountedSide(std::string_view(argv[1]).substr(std::strlen("--count-side=")));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
