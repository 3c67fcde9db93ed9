// Unpacking a data file against a bare zlib inflate of the same bytes, and reading a date list.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "TMemoryStream.h"
#include "uF10DataTypes.h"
#include "uF10DiskFiles.h"
#include "uZLibCompress.h"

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

BENCHMARK_MAIN();
