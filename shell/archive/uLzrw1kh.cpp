/*
 * Decodes one LZRW1-KH block item by item, consuming one control bit per item and appending
 * literals, runs and back-copies to Out. Every read of Source and every growth of Out is bounded
 * first, so damaged input ends with false rather than a read or write out of range.
 */
#include "uLzrw1kh.h"

namespace {
constexpr uint8_t kStoredFlag = 128;
constexpr size_t kItemsPerControl = 16;
constexpr size_t kMinCopy = 3;
constexpr size_t kMinRun = 16;
}

bool Lzrw1khDecompress(const uint8_t* Source, size_t SourceSize, std::vector<uint8_t>& Out) {
    Out.clear();
    if (SourceSize == 0 || SourceSize > Lzrw1khMaxBlock) return false;
    // This check comes before the size test below because a stored block may be a single byte
    // holding no data.
    if (Source[0] == kStoredFlag) {
        Out.assign(Source + 1, Source + SourceSize);
        return true;
    }
    if (SourceSize < 3) return false;
    Out.reserve(Lzrw1khMaxBlock);

    uint16_t control = uint16_t((Source[1] << 8) | Source[2]);
    size_t itemsLeft = kItemsPerControl;
    size_t pos = 3;
    while (pos < SourceSize) {
        if (itemsLeft == 0) {
            // The writer reserves the next control word as soon as a group of 16 is full, so a
            // block may end with a control word that governs nothing.
            if (SourceSize - pos < 2) return false;
            control = uint16_t((Source[pos] << 8) | Source[pos + 1]);
            pos += 2;
            itemsLeft = kItemsPerControl;
            if (pos == SourceSize) break;
        }
        const bool coded = (control & 0x8000) != 0;
        control = uint16_t(control << 1);
        --itemsLeft;

        if (!coded) {
            if (Out.size() >= Lzrw1khMaxBlock) return false;
            Out.push_back(Source[pos++]);
            continue;
        }
        if (SourceSize - pos < 2) return false;
        const size_t b0 = Source[pos], b1 = Source[pos + 1];
        // Example: b0 = 1, b1 = 37 gives offset 1*16 + 2 = 18 and length 37 % 16 + 3 = 8. An
        // offset of 0 needs b0 = 0 and b1 < 16.
        const size_t offset = b0 * 16 + b1 / 16;
        if (offset == 0) {
            if (SourceSize - pos < 4) return false;
            // The count reaches at most 15*256 + 255 + 16 = 4111; b1 = 0, b2 = 4 repeats the value
            // 20 times.
            const size_t count = b1 * 256 + Source[pos + 2] + kMinRun;
            const uint8_t value = Source[pos + 3];
            pos += 4;
            if (count > Lzrw1khMaxBlock - Out.size()) return false;
            Out.insert(Out.end(), count, value);
            continue;
        }
        const size_t length = b1 % 16 + kMinCopy;
        pos += 2;
        if (offset > Out.size()) return false;
        if (length > Lzrw1khMaxBlock - Out.size()) return false;
        // Byte by byte: a copy may overlap the bytes it produces (offset < length).
        size_t from = Out.size() - offset;
        // Reading by index as the output grows lets a short offset repeat a pattern: offset 1 with
        // length 5 writes the last byte five more times.
        for (size_t k = 0; k < length; ++k) {
            const uint8_t b = Out[from + k];
            Out.push_back(b);
        }
    }
    return true;
}
