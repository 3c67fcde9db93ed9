#include "SampleData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "SampleWorld.h"
#include "base/AtomicFile.h"
#include "base/uCommonFuncs.h"
#include "container/uZLibCompress.h"

#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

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

static void WriteBelow(const std::string& root, const std::string& rel, const std::vector<uint8_t>& payload, bool packed,
                       TDurability durability) {
    std::string path = root + rel;
    std::vector<uint8_t> bytes = packed ? PackContainer(payload.data(), payload.size()) : payload;
    if (!WriteFileAtomic(path, bytes.data(), bytes.size(), durability)) throw std::runtime_error("cannot write " + path);
}

// The server tree's files are flushed to disk all at once, before its stamp is written (one flush
// instead of one per file: the tree holds thousands of them).
void WriteServerFile(const SampleContext& ctx, const std::string& rel, const std::vector<uint8_t>& payload, bool packed) {
    if (ctx.ServerCurrent) return;
    WriteBelow(ctx.ServerRoot, rel, payload, packed, TDurability::Unsynced);
}

std::string GeneratorStamp() {
    std::vector<uint8_t> self;
    if (!ReadWholeFile("/proc/self/exe", self, 1u << 30) || self.empty()) return {};
    uLong crc = crc32(0L, Z_NULL, 0);
    // crc32 takes at most a uInt at a time.
    for (size_t at = 0; at < self.size(); at += 1u << 30)
        crc = crc32(crc, self.data() + at, uInt(std::min<size_t>(self.size() - at, 1u << 30)));
    char text[48];
    std::snprintf(text, sizeof text, "%zu-%08lx\n", self.size(), static_cast<unsigned long>(crc));
    return text;
}

// The program folder may be the user's own (./run.sh runs on the build's program folder): a file
// that is there already, changed by the user or not, is never replaced.
void WriteProgramFile(const SampleContext& ctx, const std::string& rel, const std::vector<uint8_t>& payload, bool packed) {
    if (ProgramFileExists(ctx, rel)) return;
    WriteBelow(ctx.ProgramRoot, rel, payload, packed, TDurability::Synced);
}

bool ProgramFileExists(const SampleContext& ctx, const std::string& rel) {
    return FileExists(ctx.ProgramRoot + rel);
}

// Flushes every file written below Folder (its whole file system) to disk.
static bool SyncFileSystemOf(const std::string& Folder) {
    const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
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
    // The server tree is written again only when it was not written whole by this build: a
    // missing or other stamp. The stamp goes first, so a run that stops half-way leaves none.
    const std::string stamp = GeneratorStamp();
    const std::string stampFile = ctx.ServerRoot + kGeneratorStampFile;
    std::vector<uint8_t> written;
    ctx.ServerCurrent = !stamp.empty() && ReadWholeFile(stampFile, written, 4096) &&
                        std::string(written.begin(), written.end()) == stamp;
    if (!ctx.ServerCurrent) DeleteFileIfExists(stampFile);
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
    if (!ctx.ServerCurrent && !SyncFileSystemOf(ctx.ServerRoot)) {
        std::fprintf(stderr, "SampleData: cannot flush %s to disk\n", ctx.ServerRoot.c_str());
        return 1;
    }
    if (!ctx.ServerCurrent && !stamp.empty() && !WriteFileAtomic(stampFile, stamp.data(), stamp.size())) {
        std::fprintf(stderr, "SampleData: cannot write %s\n", stampFile.c_str());
        return 1;
    }
    std::printf(ctx.ServerCurrent ? "sample data: server tree current, %zu families checked\n"
                                  : "sample data written: %zu families\n",
                writers.size());
    return 0;
}
