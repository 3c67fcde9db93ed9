#pragma once
// Registry of the file families that f10dump understands. Each family lives in its own
// dump_*.cpp in this folder and registers itself with a static F10DumpRegistrar:
//
//   static F10DumpRegistrar reg({.Name = "date list", .Group = -1, .Kind = 13, .Dump = &DumpDateList});
//
// Dispatch: a dumper with MatchName is chosen first when it accepts the file's base name
// (for files stored without the container or without the F10 header); otherwise the first
// dumper whose Group (or -1 for any) and Kind match the header of the unpacked payload.
#include <functional>
#include <string>
#include <vector>

#include "Json.h"
#include "base/TMemoryStream.h"
#include "container/uF10DataTypes.h"

struct DumpInput {
    std::string Path;
    std::string BaseName;     // file name without folders
    std::vector<uint8_t> Raw; // the file as stored
    TMemoryStream Payload;    // unpacked payload (or the raw bytes for unpacked files), position 0
    bool HasHeader = false;   // the payload begins with the 11-byte F10 header
    TF10Header Header;
};

struct FileDumper {
    const char* Name = "";
    // Name-matched files: true when this dumper handles the base name.
    std::function<bool(const std::string& baseName)> MatchName;
    bool Packed = true;       // name-matched files: stored in the container
    bool HasHeader = true;    // name-matched files: payload begins with the F10 header
    int Group = -1;           // header dispatch: group code or -1 for any
    int Kind = -1;            // header dispatch: kind code or -1 for any
    // Fills the record object; throws (EF10DataError or std::exception) on damage.
    std::function<void(DumpInput& in, Json& record)> Dump;
};

void RegisterDumper(FileDumper d);
const std::vector<FileDumper>& Dumpers();

struct F10DumpRegistrar {
    explicit F10DumpRegistrar(FileDumper d) { RegisterDumper(std::move(d)); }
};

// Case-insensitive comparison of a base name with a fixed name or a suffix (".rec").
bool NameIs(const std::string& baseName, const char* name);
bool NameEndsWith(const std::string& baseName, const char* suffix);
