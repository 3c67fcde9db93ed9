#pragma once
// Whole-file reads and atomic whole-file writes: the bytes go to a unique temporary file in the
// same folder, are flushed to disk, then renamed over the target, so a crash leaves either the
// old file or the new one, never a torn file. Missing parent folders are created.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

bool WriteFileAtomic(const std::string& FileName, const void* Data, size_t Size);
inline bool WriteFileAtomic(const std::string& FileName, const std::vector<uint8_t>& Bytes) {
    return WriteFileAtomic(FileName, Bytes.data(), Bytes.size());
}
// WriteFileAtomic, unless the file already holds exactly these bytes: then nothing is written or
// synced and the answer is true. For files saved again and again with mostly the same content.
bool WriteFileIfChanged(const std::string& FileName, const void* Data, size_t Size);
inline bool WriteFileIfChanged(const std::string& FileName, const std::vector<uint8_t>& Bytes) {
    return WriteFileIfChanged(FileName, Bytes.data(), Bytes.size());
}
// Reads at most MaxSize bytes (default: the container cap); false when missing, unreadable or larger.
bool ReadWholeFile(const std::string& FileName, std::vector<uint8_t>& Bytes, size_t MaxSize = 64u * 1024u * 1024u);
bool FileExists(const std::string& FileName);
bool DeleteFileIfExists(const std::string& FileName);
// A unique temporary file name next to FileName (same folder), not yet created.
std::string MakeTempNameBeside(const std::string& FileName);
