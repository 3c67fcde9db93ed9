#include "SampleData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "SampleWorld.h"
#include "base/AtomicFile.h"
#include "base/uCommonFuncs.h"
#include "container/uZLibCompress.h"

const std::vector<SampleFund>& SampleFunds() {
    static const std::vector<SampleFund> funds = {
        {1, "000001", "示例成长混合", 1},
        {500001, "500001", "示例封闭基金", 2},
        {3003, "003003", "示例货币A", 3},
    };
    return funds;
}

std::vector<SampleEntry>& SampleWriters() {
    static std::vector<SampleEntry> writers;
    return writers;
}

SampleRegistrar::SampleRegistrar(const char* name, int order, SampleWriter writer) {
    SampleWriters().push_back({name, order, std::move(writer)});
}

static void WriteBelow(const std::string& root, const std::string& rel, const std::vector<uint8_t>& payload, bool packed) {
    std::string path = root + rel;
    std::vector<uint8_t> bytes = packed ? PackContainer(payload.data(), payload.size()) : payload;
    if (!WriteFileAtomic(path, bytes)) throw std::runtime_error("cannot write " + path);
}

void WriteServerFile(const SampleContext& ctx, const std::string& rel, const std::vector<uint8_t>& payload, bool packed) {
    WriteBelow(ctx.ServerRoot, rel, payload, packed);
}

// The program folder may be the user's own (./run.sh runs on the build's program folder): a file
// that is there already, changed by the user or not, is never replaced.
void WriteProgramFile(const SampleContext& ctx, const std::string& rel, const std::vector<uint8_t>& payload, bool packed) {
    if (ProgramFileExists(ctx, rel)) return;
    WriteBelow(ctx.ProgramRoot, rel, payload, packed);
}

bool ProgramFileExists(const SampleContext& ctx, const std::string& rel) {
    return FileExists(ctx.ProgramRoot + rel);
}

int main(int argc, char** argv) {
    SampleContext ctx;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--server") == 0 && i + 1 < argc) ctx.ServerRoot = argv[++i];
        else if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc) ctx.ProgramRoot = argv[++i];
        else if (std::strcmp(argv[i], "--small") == 0) SetSampleWorldSmall(true);
        else {
            std::fprintf(stderr, "usage: SampleData --server DIR --program DIR [--small]\n");
            return 2;
        }
    }
    if (ctx.ServerRoot.empty() || ctx.ProgramRoot.empty()) {
        std::fprintf(stderr, "usage: SampleData --server DIR --program DIR [--small]\n");
        return 2;
    }
    ctx.ServerRoot = IncludeTrailingSlash(ctx.ServerRoot);
    ctx.ProgramRoot = IncludeTrailingSlash(ctx.ProgramRoot);
    EnsureDirectory(ctx.ServerRoot);
    EnsureDirectory(ctx.ProgramRoot);
    auto writers = SampleWriters();
    std::stable_sort(writers.begin(), writers.end(), [](const SampleEntry& a, const SampleEntry& b) {
        return a.Order != b.Order ? a.Order < b.Order : a.Name < b.Name;
    });
    try {
        for (auto& w : writers) w.Writer(ctx);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "SampleData: %s\n", e.what());
        return 1;
    }
    std::printf("sample data written: %zu families\n", writers.size());
    return 0;
}
