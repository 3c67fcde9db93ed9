#pragma once
// Seed corpora made at fuzz time from the sample writer's output: when the environment variable
// TIRROWAN_FUZZ_SEEDS names a folder of sample files and TIRROWAN_FUZZ_CORPUS a corpus folder,
// a target's LLVMFuzzerInitialize turns every sample file it can use into one seed file there.
// tools/fuzz.sh writes the samples with SampleData --small (a handful of funds, a few records per
// file), so that every seed runs in well under a millisecond.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "container/uZLibCompress.h"

namespace fuzzseeds {

// Every reader allocates against a cap of 32 KiB instead of 64 MiB: an input whose count asks for
// more takes the same "cannot be allocated" path, and no run spends its time filling memory.
inline void SmallAllocations() { SetPayloadAllocationCap(32u << 10); }

// Calls Make for every regular file below the seed folder; Make returns the seed for that file
// ("" bytes: none). Seeds are written to the corpus folder as seed-<n>.
inline void MakeSeeds(const std::function<std::vector<uint8_t>(const std::string& Path,
                                                               const std::vector<uint8_t>& Bytes)>& Make) {
    const char* from = std::getenv("TIRROWAN_FUZZ_SEEDS");
    const char* to = std::getenv("TIRROWAN_FUZZ_CORPUS");
    if (!from || !to || !*from || !*to) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(to, ec);
    int n = 0;
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        if (!it->is_regular_file(fe)) continue;
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(it->path().string(), bytes, 4u << 20)) continue;
        std::vector<uint8_t> seed = Make(it->path().string(), bytes);
        if (seed.empty()) continue;
        WriteFileAtomic(std::string(to) + "/seed-" + std::to_string(n++), seed);
    }
    std::fprintf(stderr, "seeds: %d from %s\n", n, from);
}

// Writes seeds made in the target itself (a header and a few records, as the suite's own writer lays
// them out) to the corpus folder as own-<n>, for parsers that no sample file feeds.
inline void WriteSeeds(const std::vector<std::vector<uint8_t>>& Seeds) {
    const char* to = std::getenv("TIRROWAN_FUZZ_CORPUS");
    if (!to || !*to) return;
    std::error_code ec;
    std::filesystem::create_directories(to, ec);
    int n = 0;
    for (const auto& seed : Seeds) WriteFileAtomic(std::string(to) + "/own-" + std::to_string(n++), seed);
    std::fprintf(stderr, "seeds: %d of its own\n", n);
}

}  // namespace fuzzseeds
