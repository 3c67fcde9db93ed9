#pragma once
// Sample data for trying and testing the suite: `SampleData --server DIR --program DIR` writes a
// data server tree (F10DATA/...) below the first folder and a program folder (System/, Data/)
// below the second (--small: a small world, see SetSampleWorldSmall). Each file family adds a sample_<family>.cpp that registers a writer:
//
//   static SampleRegistrar reg("date lists", 10, [](SampleContext& ctx) { ... });
//
// Writers run in ascending order (ties by name). Files go through the same container code as the
// suite (PackContainer) unless written unpacked on purpose.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SampleFund {
    uint32_t Code;
    const char* CodeText;
    const char* Name;     // UTF-8
    int Kind;             // 1 open-end, 2 closed-end, 3 money-market
};

// The handful of sample funds every family writes files for.
const std::vector<SampleFund>& SampleFunds();

struct SampleContext {
    std::string ServerRoot;   // with trailing '/'; the server serves paths below it (F10DATA/...)
    std::string ProgramRoot;  // with trailing '/'; System/, Data/ below it
    // True when the server tree was written whole by this very build of the generator: its files
    // are then not written again (a second start of the suite only checks the program folder).
    bool ServerCurrent = false;
};

// The stamp of this build of the generator (a checksum of its own executable), written beside the
// server tree once every file of it is written; empty when the executable cannot be read.
std::string GeneratorStamp();
// The name of the stamp file below the server root.
inline constexpr const char* kGeneratorStampFile = ".sample-generator";

// Write a file below the server root or the program root (relative path with '/'), creating
// folders. Packed: the payload is wrapped in the data-file container first. Throws on failure.
void WriteServerFile(const SampleContext& ctx, const std::string& rel, const std::vector<uint8_t>& payload, bool packed = true);
// A program file that exists already is left as it is (the user's data), so writing the sample
// program folder again only adds what is missing.
void WriteProgramFile(const SampleContext& ctx, const std::string& rel, const std::vector<uint8_t>& payload, bool packed = true);
bool ProgramFileExists(const SampleContext& ctx, const std::string& rel);

// A date list's payload (kind 13) of the given group: the dates (or categories) it offers.
std::vector<uint8_t> SampleDateList(uint8_t Group, const std::vector<uint32_t>& Dates);

using SampleWriter = std::function<void(SampleContext&)>;
struct SampleRegistrar {
    SampleRegistrar(const char* name, int order, SampleWriter writer);
};

struct SampleEntry {
    std::string Name;
    int Order;
    SampleWriter Writer;
};
std::vector<SampleEntry>& SampleWriters();
