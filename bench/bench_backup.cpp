// Backup archive throughput: writing and reading back 4 MiB of account-like data through
// memory streams (so the disk is not measured), and decoding one old-style LZRW1-KH block.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/AtomicFile.h"
#include "base/TMemoryStream.h"
#include "uBackupFile.h"
#include "uLzrw1kh.h"

namespace {

// Builds the same text on every run (fixed seed 11): tab-separated lines whose only varying field
// is a number below 100000, appended until the text reaches Size, then truncated, so the last line
// may be cut mid-way.
std::string RecordLikeText(size_t size) {
    std::string s;
    std::mt19937 rng(11);
    while (s.size() < size) s += "000001\t" + std::to_string(rng() % 100000) + "\t2026-12-13\tpurchase\r\n";
    s.resize(size);
    return s;
}

struct Source {
    std::string folder, file;
    Source() {
        char tmpl[] = "/tmp/bench_backup_XXXXXX";
        // mkdtemp fills in the XXXXXX of tmpl in place, so each Source gets a folder of its own.
        folder = mkdtemp(tmpl);
        file = folder + "/Account.dat";
        // 4u << 20 is 4,194,304 bytes, the same figure the benchmarks pass to SetBytesProcessed.
        std::string data = RecordLikeText(4u << 20);
        WriteFileAtomic(file, data.data(), data.size());
    }
    // The file goes first because rmdir only removes an empty folder.
    ~Source() {
        DeleteFileIfExists(file);
        rmdir(folder.c_str());
    }
};

void BM_BackupToStream(benchmark::State& state) {
    // Made before the loop, so writing the source file is not timed.
    Source src;
    for (auto _ : state) {
        // A new stream and TBackupFile each iteration, so every Backup writes a fresh archive.
        TMemoryStream out;
        TBackupFile b;
        b.CompressionLevel = TCompressionLevel(state.range(0));
        b.BackupStream = &out;
        benchmark::DoNotOptimize(b.Backup({src.file}, ":STREAM"));
    }
    // Throughput counts the source bytes, not the archive's size.
    state.SetBytesProcessed(int64_t(state.iterations()) * (4 << 20));
}
BENCHMARK(BM_BackupToStream)->Arg(clFastest)->Arg(clMax)->Unit(benchmark::kMillisecond);

void BM_ListFromStream(benchmark::State& state) {
    Source src;
    // The archive is built once, at clMax, outside the timing; each iteration only lists it.
    TMemoryStream archive;
    TBackupFile b;
    b.CompressionLevel = clMax;
    b.BackupStream = &archive;
    b.Backup({src.file}, ":STREAM");
    for (auto _ : state) {
        TMemoryStream in(archive.Bytes());
        TBackupFile r;
        r.RestoreStream = &in;
        std::vector<TBackupEntry> entries;
        benchmark::DoNotOptimize(r.List(":STREAM", entries));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (4 << 20));
}
BENCHMARK(BM_ListFromStream)->Unit(benchmark::kMillisecond);

void BM_Lzrw1khDecodeRuns(benchmark::State& state) {
    // A block of 16 literals, then copies of 18 bytes at offset 16 up to the maximum output.
    std::vector<uint8_t> block = {0x40, 0x00, 0x00};
    for (int i = 0; i < 16; ++i) block.push_back(uint8_t('a' + i));
    size_t produced = 16;
    // Each pass adds 16 copies of 18 bytes, 288 output bytes: from 16, produced grows 304, 592, …
    // while it stays within Lzrw1khMaxBlock.
    while (produced + 18 * 16 <= Lzrw1khMaxBlock) {
        block.push_back(0xFF);
        block.push_back(0xFF);
        for (int i = 0; i < 16; ++i) {
            block.push_back(0x01);
            block.push_back(0x0F);
        }
        produced += 18 * 16;
    }
    std::vector<uint8_t> out;
    for (auto _ : state) benchmark::DoNotOptimize(Lzrw1khDecompress(block.data(), block.size(), out));
    // Throughput counts the decoded bytes (produced), not the block's size.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(produced));
}
BENCHMARK(BM_Lzrw1khDecodeRuns);

}  // namespace

BENCHMARK_MAIN();
