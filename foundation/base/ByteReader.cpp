/*
 * Holds the out-of-line parts of the little-endian reader and writer: zero-filling raw copies,
 * fixed-width and length-prefixed text fields with GBK conversion, and the allocation check. Reads
 * past the payload's end give zeros rather than failing. Each read moves the position by the
 * field's full declared size, however many bytes were really there.
 */
#include "base/ByteReader.h"

#include <cstring>

#include "base/GbkCodec.h"
#include "base/TMemoryStream.h"
#include "base/PayloadLimits.h"

TByteReader::TByteReader(const TMemoryStream& Stream, size_t Pos)
    : FData(Stream.Memory()), FSize(Stream.Size()), FPos(Pos) {}

void TByteReader::Bytes(void* Dest, size_t Count) {
    size_t avail = Remaining();
    size_t n = Count < avail ? Count : avail;
    if (n) std::memcpy(Dest, FData + FPos, n);
    if (n < Count) std::memset(static_cast<uint8_t*>(Dest) + n, 0, Count - n);
    // Advancing by Count even when fewer bytes existed keeps later fields at their layout offsets;
    // Remaining is 0 from then on.
    FPos += Count;
}

std::vector<uint8_t> TByteReader::Bytes(size_t Count) {
    // Count may come from the file, so it is checked before the vector is allocated.
    CheckAlloc(Count, 1);
    std::vector<uint8_t> v(Count);
    Bytes(v.data(), Count);
    return v;
}

std::string TByteReader::TextRaw(size_t Width) {
    size_t start = FPos;
    uint8_t len = U8();
    size_t n = len < Width ? len : Width;
    std::string s(n, '\0');
    Bytes(s.data(), n);
    // The position moves by Width, not by the length byte, so a length of 200 with Width 10 still
    // advances exactly 11 bytes.
    FPos = start + 1 + Width;
    // A short file supplies fewer bytes than the length byte promised: keep only what is there.
    size_t present = start + 1 < FSize ? FSize - (start + 1) : 0;
    if (present < n) s.resize(present);
    return s;
}

std::string TByteReader::Text(size_t Width) {
    std::string s;
    Text(Width, s);
    return s;
}

std::string_view TByteReader::TextBytesPastEnd(size_t Width, std::string& Scratch) {
    Scratch = TextRaw(Width);
    return Scratch;
}

void TByteReader::Text(size_t Width, std::string& Out) {
    std::string scratch;
    GbkToUtf8(TextBytes(Width, scratch), Out);
}

size_t TByteReader::Text(size_t Width, char* Out, size_t Capacity) {
    std::string scratch;
    return GbkToUtf8(TextBytes(Width, scratch), Out, Capacity);
}

std::string TByteReader::BlockRaw() {
    uint32_t n = U32();
    CheckAlloc(n, 1);
    size_t present = Remaining() < n ? Remaining() : n;
    std::string s(present, '\0');
    Bytes(s.data(), present);
    // The declared bytes missing from the payload are skipped too, so the position ends at the
    // block's declared end.
    FPos += n - present;
    return s;
}

std::string TByteReader::Block() { return GbkToUtf8(BlockRaw()); }

void TByteReader::CheckAlloc(uint64_t Count, uint64_t ElemSize) {
    if (ElemSize != 0 && Count > PayloadAllocationCap() / ElemSize)
        throw EF10DataError("array or text cannot be allocated");
}

void TByteWriter::U16(uint16_t V) {
    FOut.push_back(uint8_t(V));
    FOut.push_back(uint8_t(V >> 8));
}

void TByteWriter::U32(uint32_t V) {
    for (int i = 0; i < 4; ++i) FOut.push_back(uint8_t(V >> (8 * i)));
}

void TByteWriter::U64(uint64_t V) {
    U32(uint32_t(V));
    U32(uint32_t(V >> 32));
}

void TByteWriter::F32(float V) {
    uint32_t u;
    std::memcpy(&u, &V, 4);
    U32(u);
}

void TByteWriter::F64(double V) {
    uint64_t u;
    std::memcpy(&u, &V, 8);
    U64(u);
}

void TByteWriter::Bytes(const void* Data, size_t Count) {
    const uint8_t* p = static_cast<const uint8_t*>(Data);
    FOut.insert(FOut.end(), p, p + Count);
}

void TByteWriter::TextRaw(const std::string& Gbk, size_t Width) {
    // The cut is capped at 255 so the length fits its one byte. CutGbk keeps double-byte
    // characters whole, and Zeros pads the field out to Width.
    std::string cut = CutGbk(Gbk, Width < 255 ? Width : 255);
    FOut.push_back(uint8_t(cut.size()));
    Bytes(cut.data(), cut.size());
    Zeros(Width - cut.size());
}

void TByteWriter::Text(const std::string& Utf8, size_t Width) { TextRaw(Utf8ToGbk(Utf8), Width); }

void TByteWriter::Block(const std::string& Utf8) {
    std::string gbk = Utf8ToGbk(Utf8);
    U32(uint32_t(gbk.size()));
    Bytes(gbk.data(), gbk.size());
}
