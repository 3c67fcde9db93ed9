// Unpacking a data file against a bare zlib inflate of the same bytes, and reading a date list.
// BM_PagePathVsInflate times the page path (a data item's LoadFromFile: read the saved file,
// unpack, test the header, hand the payload to ParseData) and a bare read-and-inflate of the same
// file side by side in each iteration; "speed_vs_inflate" is bare time over page-path time.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "base/AtomicFile.h"
#include "base/MemoryReuse.h"
#include "base/TMemoryStream.h"
#include "items/uF10DataItem.h"
#include "container/uF10DataTypes.h"
#include "container/uF10DiskFiles.h"
#include "container/uZLibCompress.h"

namespace {

// A payload that compresses like a real record file: repeated fixed-size records with varying numbers.
std::vector<uint8_t> RecordLikePayload(size_t size) {
    std::vector<uint8_t> p(size);
    std::mt19937 rng(7);
    for (size_t i = 0; i < size; ++i) p[i] = (i % 64 < 16) ? uint8_t(rng() % 16) : uint8_t(i % 64);
    return p;
}

const std::vector<uint8_t>& Packed64K() {
    static const std::vector<uint8_t> packed = [] {
        auto p = RecordLikePayload(64 * 1024);
        return PackContainer(p.data(), p.size());
    }();
    return packed;
}

void BM_DecompressMemStream(benchmark::State& state) {
    const auto& packed = Packed64K();
    for (auto _ : state) {
        TMemoryStream s(packed.data(), packed.size());
        DecompressMemStream(s);
        benchmark::DoNotOptimize(s.Memory());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 64 * 1024);
}
BENCHMARK(BM_DecompressMemStream);

void BM_BareInflate(benchmark::State& state) {
    const auto& packed = Packed64K();
    std::vector<uint8_t> out(64 * 1024);
    for (auto _ : state) {
        uLongf len = out.size();
        uncompress(out.data(), &len, packed.data() + 4, packed.size() - 4);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 64 * 1024);
}
BENCHMARK(BM_BareInflate);

// A data item whose parse only looks at the payload, so the page path's own cost shows.
class TProbeItem : public TF10DataItem {
public:
    TProbeItem() : TF10DataItem(nullptr) {}
    void Clear() override {}
    void ParseData(TMemoryStream& Stream) override {
        Parsed = Stream.Size();
        benchmark::DoNotOptimize(Stream.Memory());
    }
    void Refresh() override {}
    size_t Parsed = 0;
};

void BM_PagePathVsInflate(benchmark::State& state) {
    const size_t size = size_t(state.range(0));
    std::vector<uint8_t> payload;
    WriteF10Header(payload, 1, 8, 31, 41);   // a current header at the front
    const std::vector<uint8_t> body = RecordLikePayload(size - payload.size());
    payload.insert(payload.end(), body.begin(), body.end());
    const std::vector<uint8_t> packed = PackContainer(payload.data(), payload.size());
    const auto dir = std::filesystem::temp_directory_path() / ("tirrowan_bench_unpack_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "000001_7000.F10").string();
    if (!WriteFileAtomic(file, packed)) state.SkipWithError("cannot write the file");
    TProbeItem item;
    using Clock = std::chrono::steady_clock;
    double pageNs = 0, bareNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        item.LoadFromFile(file);
        const auto t1 = Clock::now();
        std::vector<uint8_t> raw;
        ReadWholeFile(file, raw);
        std::vector<uint8_t> out(size);
        uLongf len = uLongf(size);
        uncompress(out.data(), &len, raw.data() + 4, uLong(raw.size() - 4));
        benchmark::DoNotOptimize(out.data());
        const auto t2 = Clock::now();
        pageNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    if (item.Parsed != size) state.SkipWithError("page path did not parse the payload");
    state.counters["page_us"] = pageNs / double(state.iterations()) / 1000;
    state.counters["inflate_us"] = bareNs / double(state.iterations()) / 1000;
    state.counters["speed_vs_inflate"] = pageNs > 0 ? bareNs / pageNs : 0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PagePathVsInflate)->Arg(64 * 1024)->Arg(660 * 1000)->Unit(benchmark::kMicrosecond);

void BM_ReadDateList500(benchmark::State& state) {
    std::vector<uint8_t> payload;
    WriteF10Header(payload, 1, 8, 9, 13);
    payload.insert(payload.end(), {1, 0, 0, 0, 0xF4, 0x01});
    for (uint32_t i = 0; i < 500; ++i) {
        uint32_t v = 20260000 + i;
        for (int b = 0; b < 4; ++b) payload.push_back(uint8_t(v >> (8 * b)));
    }
    TMemoryStream s(payload.data(), payload.size());
    TF10DateListRec rec;
    for (auto _ : state) {
        TF10File::ReadDateList(9, s, rec);
        benchmark::DoNotOptimize(rec.Dates.data());
    }
}
BENCHMARK(BM_ReadDateList500);

}  // namespace

// The heap policy of the suite's programs (see MemoryReuse.h), so the reads run as they do there.
int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
