/*
 * Packs and unpacks the data-file container, a 4-byte little-endian payload length followed by a
 * zlib stream, and wraps that in stream, file and probe helpers. UnpackContainer and PackContainer
 * do all the byte work. The stream and file functions only move the resulting buffers and set
 * positions, and the file helpers return false where unpacking or packing throws. ProbeContainer
 * checks a container by inflating it through a fixed chunk, and IsDownloadOfFamily adds the header
 * test to that check.
 */
#include "container/uZLibCompress.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/AtomicFile.h"
#include "base/TMemoryStream.h"
#include "container/uF10DataTypes.h"

std::vector<uint8_t> UnpackContainer(const uint8_t* Data, size_t Size) {
    if (Size < 4) throw EF10DataError("container too short");
    // The length is assembled byte by byte, so host byte order does not matter: bytes 10 27 00 00
    // give 10000.
    uint32_t len = uint32_t(Data[0]) | uint32_t(Data[1]) << 8 | uint32_t(Data[2]) << 16 | uint32_t(Data[3]) << 24;
    // Checked before allocating, so a declared length cannot request an oversized buffer.
    if (len > PayloadAllocationCap()) throw EF10DataError("payload length cannot be allocated");
    std::vector<uint8_t> out(len);

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) throw EF10DataError("inflater cannot be created");
    zs.next_in = const_cast<Bytef*>(Data + 4);
    // avail_in is a 32-bit count, so input beyond 4 GiB is not offered to the inflater.
    zs.avail_in = uInt(std::min<size_t>(Size - 4, 0xFFFFFFFFu));
    zs.next_out = out.data();
    zs.avail_out = uInt(len);
    int rc = Z_OK;
    // The stream must deliver exactly len bytes; it may not end early nor be damaged. Bytes
    // beyond len (a longer stream) are not read, as the original read exactly len bytes.
    while (zs.avail_out > 0) {
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) break;
        // Z_BUF_ERROR, which inflate returns when it can make no progress, also ends the loop
        // here.
        if (rc != Z_OK) break;
    }
    bool short_read = zs.avail_out != 0;
    // Released before any throw, so the inflater is freed on every path.
    inflateEnd(&zs);
    if (short_read) {
        // Stream end or buffer error with output still owed means the input ran out; any other
        // code means the data itself is damaged.
        if (rc == Z_STREAM_END || rc == Z_BUF_ERROR) throw EF10DataError("container ends before its declared length");
        throw EF10DataError("damaged zlib stream");
    }
    return out;
}

std::vector<uint8_t> PackContainer(const uint8_t* Data, size_t Size) {
    uLong bound = compressBound(uLong(Size));
    // compressBound is the worst-case deflate size, so one compress2 call always has room; the
    // vector is trimmed afterwards.
    std::vector<uint8_t> out(4 + bound);
    uint32_t len = uint32_t(Size);  // the low 32 bits, as the format stores them
    out[0] = uint8_t(len);
    out[1] = uint8_t(len >> 8);
    out[2] = uint8_t(len >> 16);
    out[3] = uint8_t(len >> 24);
    uLongf destLen = bound;
    if (compress2(out.data() + 4, &destLen, Data, uLong(Size), Z_BEST_COMPRESSION) != Z_OK)
        throw EF10DataError("deflate failed");
    out.resize(4 + destLen);
    return out;
}

void DecompressMemStream(TMemoryStream& Stream) {
    std::vector<uint8_t> payload = UnpackContainer(Stream.Memory(), Stream.Size());
    Stream.Bytes() = std::move(payload);
    Stream.Seek(0);
}

void DecompressStream(const TMemoryStream& Source, TMemoryStream& Dest) {
    std::vector<uint8_t> payload = UnpackContainer(Source.Memory(), Source.Size());
    // A stream with content or a position takes the payload through Write, appended at its
    // position.
    if (Dest.Size() == 0 && Dest.Position() == 0) {
        // The usual case, a fresh stream: it takes the payload's buffer instead of a copy.
        const size_t n = payload.size();
        Dest.Bytes() = std::move(payload);
        // Left at the end, as Write would leave it.
        Dest.Seek(n);
        return;
    }
    Dest.Write(payload.data(), payload.size());
}

void CompressMemStream(TMemoryStream& Stream) {
    std::vector<uint8_t> packed = PackContainer(Stream.Memory(), Stream.Size());
    Stream.Bytes() = std::move(packed);
    Stream.Seek(Stream.Size());
}

void CompressStream(const TMemoryStream& Source, TMemoryStream& Dest) {
    std::vector<uint8_t> packed = PackContainer(Source.Memory(), Source.Size());
    Dest.Write(packed.data(), packed.size());
}

bool LoadPackedFile(const std::string& FileName, TMemoryStream& Payload) {
    std::vector<uint8_t> raw;
    if (!ReadWholeFile(FileName, raw)) return false;
    try {
        // Assigned only after unpacking succeeds, so a damaged file leaves Payload as it was.
        Payload.Bytes() = UnpackContainer(raw.data(), raw.size());
        Payload.Seek(0);
        return true;
    } catch (const EF10DataError&) {
        return false;
    }
}

bool SavePackedFile(const std::string& FileName, const TMemoryStream& Payload) {
    try {
        std::vector<uint8_t> packed = PackContainer(Payload.Memory(), Payload.Size());
        return WriteFileAtomic(FileName, packed);
    } catch (const std::exception&) {
        return false;
    }
}

bool ProbeContainer(const uint8_t* Data, size_t Size, uint8_t (&Header)[11], size_t& HeaderBytes) {
    HeaderBytes = 0;
    if (Size < 4) return false;
    const uint32_t declared = uint32_t(Data[0]) | uint32_t(Data[1]) << 8 | uint32_t(Data[2]) << 16 | uint32_t(Data[3]) << 24;
    if (declared > PayloadAllocationCap()) return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(Data + 4);
    z.avail_in = static_cast<uInt>(std::min<size_t>(Size - 4, UINT32_MAX));
    // One 16 KiB chunk is reused every round, which keeps memory fixed.
    uint8_t chunk[16384];
    uint64_t total = 0;
    // As the unpacking itself: exactly the declared number of bytes must come out; what the
    // stream holds beyond them is not read.
    while (total < declared) {
        z.next_out = chunk;
        // Each round asks for at most the bytes still owed: a declared 40000 is read as 16384,
        // 16384, then 7232.
        z.avail_out = static_cast<uInt>(std::min<uint64_t>(sizeof chunk, declared - total));
        const int rc = inflate(&z, Z_NO_FLUSH);
        const size_t got = static_cast<size_t>(z.next_out - chunk);
        // Header fills from the start of the output, spanning rounds if the first one returned
        // fewer bytes.
        for (size_t i = 0; i < got && HeaderBytes < sizeof Header; ++i) Header[HeaderBytes++] = chunk[i];
        total += got;
        // Any other code ends the loop; success rests on the total alone.
        if (rc != Z_OK) break;
    }
    inflateEnd(&z);
    return total == declared;
}

bool IsHeaderOfFamily(const uint8_t (&Header)[11], size_t HeaderBytes, uint8_t Group, uint8_t Kind) {
    // Bytes 9 and 10 are compared only once a whole header was captured.
    return HeaderBytes >= F10HeaderSize && Header[9] == Group && Header[10] == Kind;
}

bool IsDownloadOfFamily(const uint8_t* Data, size_t Size, uint8_t Group, uint8_t Kind) {
    uint8_t header[11] = {};
    size_t headerBytes = 0;
    return ProbeContainer(Data, Size, header, headerBytes) && IsHeaderOfFamily(header, headerBytes, Group, Kind);
}
