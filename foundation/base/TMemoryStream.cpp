/*
 * Backs the stream with one byte vector and a position that may lie past its end: reads are
 * clamped to the bytes present, writes grow the vector, and whole-file load and save go through
 * the atomic file helpers.
 */
#include "base/TMemoryStream.h"

#include <cstring>

#include "base/AtomicFile.h"

TMemoryStream::TMemoryStream(const void* data, size_t size)
    : FData(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {}

size_t TMemoryStream::Read(void* Buffer, size_t Count) {
    // A position past the end leaves nothing to read rather than an underflowed count.
    size_t avail = FPos < FData.size() ? FData.size() - FPos : 0;
    size_t n = Count < avail ? Count : avail;
    if (n) std::memcpy(Buffer, FData.data() + FPos, n);
    if (n < Count) std::memset(static_cast<uint8_t*>(Buffer) + n, 0, Count - n);
    FPos += n;
    return n;
}

void TMemoryStream::Write(const void* Buffer, size_t Count) {
    if (Count == 0) return;
    // With size 4 and position 10, a 2-byte write resizes to 12, and bytes 4 to 9 are zero.
    if (FData.size() < FPos + Count) FData.resize(FPos + Count, 0);
    std::memcpy(FData.data() + FPos, Buffer, Count);
    FPos += Count;
}

void TMemoryStream::SetSize(size_t NewSize) {
    FData.resize(NewSize, 0);
    if (FPos > NewSize) FPos = NewSize;
}

void TMemoryStream::Clear() {
    FData.clear();
    FData.shrink_to_fit();
    FPos = 0;
}

bool TMemoryStream::LoadFromFile(const std::string& FileName) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(FileName, bytes)) return false;
    FData = std::move(bytes);
    FPos = 0;
    return true;
}

bool TMemoryStream::SaveToFile(const std::string& FileName) const {
    return WriteFileAtomic(FileName, FData.data(), FData.size());
}
