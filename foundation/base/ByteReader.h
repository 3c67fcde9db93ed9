#pragma once
// Little-endian field reader over an unpacked payload. Every read past the end yields zero
// for the missing bytes (a short file reads as zeros), never fails. Text fields are GBK on
// disk and UTF-8 in memory; their length byte is clamped to the field width. Arrays and text
// blocks whose size would pass MaxContainerPayload fail with EF10DataError ("cannot be allocated").
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class TMemoryStream;

class TByteReader {
public:
    TByteReader(const uint8_t* Data, size_t Size, size_t Pos = 0) : FData(Data), FSize(Size), FPos(Pos) {}
    explicit TByteReader(const TMemoryStream& Stream, size_t Pos = 0);
    explicit TByteReader(const std::vector<uint8_t>& Bytes, size_t Pos = 0)
        : FData(Bytes.data()), FSize(Bytes.size()), FPos(Pos) {}

    size_t Pos() const { return FPos; }
    void Seek(size_t Pos) { FPos = Pos; }
    void Skip(size_t Count) { FPos += Count; }
    size_t Size() const { return FSize; }
    // Bytes left from the position (0 when past the end).
    size_t Remaining() const { return FPos < FSize ? FSize - FPos : 0; }
    bool AtEnd() const { return FPos >= FSize; }

    // Inline: the market tables read hundreds of thousands of fields per file. A field wholly
    // inside the payload is copied straight out; one that runs past the end takes the
    // zero-filling path.
    uint8_t U8() {
        const uint8_t b = FPos < FSize ? FData[FPos] : 0;
        ++FPos;
        return b;
    }
    int8_t I8() { return static_cast<int8_t>(U8()); }
    uint16_t U16() { return Fixed<uint16_t>(); }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() { return Fixed<uint32_t>(); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint64_t U64() { return Fixed<uint64_t>(); }
    int64_t I64() { return static_cast<int64_t>(U64()); }
    float F32() {
        const uint32_t u = U32();
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    double F64() {
        const uint64_t u = U64();
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }
    // Raw copy of Count bytes (zero-filled past the end).
    void Bytes(void* Dest, size_t Count);
    std::vector<uint8_t> Bytes(size_t Count);

    // Fixed text field for at most Width characters: one length byte and Width bytes (Width+1
    // in all), GBK decoded to UTF-8. Always advances by Width+1.
    std::string Text(size_t Width);
    // The same field decoded straight into Out (a record's own string).
    void Text(size_t Width, std::string& Out);
    // The same field decoded into a buffer of Capacity bytes (a text held inside its record);
    // returns the bytes written, the text cut on a character boundary where it would not fit.
    size_t Text(size_t Width, char* Out, size_t Capacity);
    // Same field, raw GBK bytes (for fields compared byte-wise or written back unchanged).
    std::string TextRaw(size_t Width);
    // Text block: uint32 byte count, then that many GBK bytes, decoded to UTF-8.
    std::string Block();
    std::string BlockRaw();

    // Throws EF10DataError when Count elements of ElemSize bytes would pass the allocation cap.
    static void CheckAlloc(uint64_t Count, uint64_t ElemSize);

private:
    // A fixed text field's bytes as its length byte gives them (Width+1 in all, the reader moved
    // past them): a view into the payload, or into Scratch for a field that runs past the end.
    std::string_view TextBytes(size_t Width, std::string& Scratch) {
        // A field wholly inside the payload is decoded straight from it, without a raw copy first.
        if (FPos < FSize && FSize - FPos > Width) {
            const uint8_t len = FData[FPos];
            const size_t n = len < Width ? len : Width;
            const std::string_view bytes(reinterpret_cast<const char*>(FData + FPos + 1), n);
            FPos += 1 + Width;
            return bytes;
        }
        return TextBytesPastEnd(Width, Scratch);
    }
    std::string_view TextBytesPastEnd(size_t Width, std::string& Scratch);

    // Little-endian unsigned integer of sizeof(T) bytes; missing bytes read as zero.
    template <class T>
    T Fixed() {
        uint8_t b[sizeof(T)];
        if (FPos <= FSize && FSize - FPos >= sizeof(T)) {
            std::memcpy(b, FData + FPos, sizeof(T));
            FPos += sizeof(T);
        } else {
            Bytes(b, sizeof(T));
        }
        T v = 0;
        for (size_t i = 0; i < sizeof(T); ++i) v |= T(b[i]) << (8 * i);
        return v;
    }

    const uint8_t* FData;
    size_t FSize;
    size_t FPos;
};

// The counterpart for writers: little-endian fields appended to a byte vector.
class TByteWriter {
public:
    explicit TByteWriter(std::vector<uint8_t>& Out) : FOut(Out) {}
    void U8(uint8_t V) { FOut.push_back(V); }
    void U16(uint16_t V);
    void U32(uint32_t V);
    void I32(int32_t V) { U32(static_cast<uint32_t>(V)); }
    void U64(uint64_t V);
    void F32(float V);
    void F64(double V);
    void Bytes(const void* Data, size_t Count);
    void Zeros(size_t Count) { FOut.insert(FOut.end(), Count, 0); }
    // UTF-8 text encoded to GBK, cut to Width bytes on a character boundary, written as a
    // Width+1 field (length byte, bytes, zero padding).
    void Text(const std::string& Utf8, size_t Width);
    void TextRaw(const std::string& Gbk, size_t Width);
    // uint32 byte count then the GBK bytes.
    void Block(const std::string& Utf8);
    size_t Size() const { return FOut.size(); }

private:
    std::vector<uint8_t>& FOut;
};
