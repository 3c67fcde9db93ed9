// Unpacking a data file against a bare zlib inflate of the same bytes, and reading a date list.
// BM_PagePathVsInflate times the page path (a data item's LoadFromFile: read the saved file,
// unpack, test the header, hand the payload to ParseData) and a bare read-and-inflate of the same
// file side by side in each iteration, the side that goes first changing every iteration; it
// reports the minimum and median of each (page_us_*, inflate_us_*) and the page path's time over
// the bare side's (ratio_min, ratio_median). The bare side does what unpacking a saved file needs
// at the least and nothing more: the file read whole with one read into a buffer of its size,
// inflated into a buffer of the declared length that nothing fills before; as on the page path,
// its buffers are fresh and freed within its time.
// BM_PagePathVsInflateInstructions counts the instructions of one run of each side under callgrind
// (valgrind), each in a fresh process of this program that first runs its side a few times
// uncounted: page_Minstr, inflate_Minstr and their ratio. Skipped when valgrind is missing.
//   bench_container --benchmark_filter='PagePathVsInflate'
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "BenchCallgrind.h"
#include "BenchTimes.h"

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

// A saved file of Size payload bytes (a current header at the front) in a folder of its own, for
// the unpack comparison; the folder goes with the object.
class TSavedFile {
public:
    explicit TSavedFile(size_t Size) {
        std::vector<uint8_t> payload;
        WriteF10Header(payload, 1, 8, 31, 41);
        const std::vector<uint8_t> body = RecordLikePayload(Size - payload.size());
        payload.insert(payload.end(), body.begin(), body.end());
        const std::vector<uint8_t> packed = PackContainer(payload.data(), payload.size());
        FDir = std::filesystem::temp_directory_path() / ("tirrowan_bench_unpack_" + std::to_string(getpid()) + "_" + std::to_string(Size));
        std::filesystem::create_directories(FDir);
        Name = (FDir / "000001_7000.F10").string();
        Written = WriteFileAtomic(Name, packed);
    }
    ~TSavedFile() {
        std::error_code ec;
        std::filesystem::remove_all(FDir, ec);
    }
    std::string Name;
    bool Written = false;

private:
    std::filesystem::path FDir;
};

// The page path: a data item's load of the saved file (the item kept, as a page keeps its items).
// Returns the payload bytes it parsed.
[[gnu::noinline]] size_t PagePathLoad(TProbeItem& Item, const std::string& File) {
    Item.Parsed = 0;
    Item.LoadFromFile(File);
    return Item.Parsed;
}

// The bare side: open, one read of the whole file, inflate into an unfilled buffer of the declared
// length, both buffers freed. Returns the payload bytes inflated (0 on any failure).
[[gnu::noinline]] size_t BareReadAndInflate(const std::string& File) {
    const int fd = ::open(File.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 4) {
        ::close(fd);
        return 0;
    }
    const size_t size = size_t(st.st_size);
    const auto raw = std::make_unique_for_overwrite<uint8_t[]>(size);
    size_t got = 0;
    while (got < size) {
        const ssize_t r = ::read(fd, raw.get() + got, size - got);
        if (r <= 0) break;
        got += size_t(r);
    }
    ::close(fd);
    if (got != size) return 0;
    const uint32_t len = uint32_t(raw[0]) | uint32_t(raw[1]) << 8 | uint32_t(raw[2]) << 16 | uint32_t(raw[3]) << 24;
    const auto out = std::make_unique_for_overwrite<uint8_t[]>(len);
    uLongf outLen = len;
    if (uncompress(out.get(), &outLen, raw.get() + 4, uLong(size - 4)) != Z_OK) return 0;
    benchmark::DoNotOptimize(out.get());
    return size_t(outLen);
}

void BM_PagePathVsInflate(benchmark::State& state) {
    const size_t size = size_t(state.range(0));
    const TSavedFile file(size);
    if (!file.Written) {
        state.SkipWithError("cannot write the file");
        return;
    }
    using Clock = std::chrono::steady_clock;
    TIterationTimes page, bare;
    TProbeItem item;
    size_t parsed = 0, inflated = 0;
    const auto pageOnce = [&] {
        const auto t0 = Clock::now();
        parsed = PagePathLoad(item, file.Name);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    const auto bareOnce = [&] {
        const auto t0 = Clock::now();
        inflated = BareReadAndInflate(file.Name);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    TimeInTurns(state, pageOnce, page, bareOnce, bare);
    if (parsed != size) state.SkipWithError("page path did not parse the payload");
    if (inflated != size) state.SkipWithError("the bare side did not inflate the payload");
    page.Report(state, "page_us", 1e6);
    bare.Report(state, "inflate_us", 1e6);
    ReportRatios(state, "ratio", page, bare);
}
BENCHMARK(BM_PagePathVsInflate)->Arg(64 * 1024)->Arg(660 * 1000)->Unit(benchmark::kMicrosecond);

// A process started by BM_PagePathVsInflateInstructions: --count-side=page|inflate --size=N.
int RunCountedSide(std::string_view Side, size_t Size) {
    const TSavedFile file(Size);
    if (!file.Written) return 1;
    TProbeItem item;
    size_t done = 0;
    if (Side == "page")
        bench::RunSideCounted([&] { done = PagePathLoad(item, file.Name); });
    else
        bench::RunSideCounted([&] { done = BareReadAndInflate(file.Name); });
    return done == Size ? 0 : 1;
}

void BM_PagePathVsInflateInstructions(benchmark::State& State) {
    const std::string size = " --size=" + std::to_string(State.range(0));
    bench::CountTwoSides(State, "page", "--count-side=page" + size, "inflate", "--count-side=inflate" + size);
}
BENCHMARK(BM_PagePathVsInflateInstructions)->Arg(64 * 1024)->Arg(660 * 1000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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
    std::string_view side;
    size_t size = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with("--count-side=")) side = a.substr(std::strlen("--count-side="));
        if (a.starts_with("--size=")) size = size_t(std::strtoull(argv[i] + std::strlen("--size="), nullptr, 10));
    }
    if (!side.empty()) return RunCountedSide(side, size);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
