/*
 * Tests the packed container: a 4-byte length field declaring the payload size, then a zlib
 * stream. The tests round-trip it through both the in-place calls (CompressMemStream,
 * DecompressMemStream) and the stream-to-stream calls (CompressStream, DecompressStream). They
 * check that containers built with plain zlib read back, and that each damaged container throws
 * EF10DataError and leaves the stream untouched. Random mutations of a real container must either
 * throw or yield a payload that the header and date-list readers can parse without crashing. A
 * final test saves and loads a packed file on disk.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "base/AtomicFile.h"
#include "ByteBuilder.h"
#include "Mutate.h"
#include "base/TMemoryStream.h"
#include "container/uF10DataTypes.h"
#include "container/uF10DiskFiles.h"
#include "container/uZLibCompress.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A container built with bare zlib, independently of PackContainer.
std::vector<uint8_t> ZlibContainer(const std::vector<uint8_t>& payload, uint32_t declared) {
    // compress2 shrinks n from the worst-case bound to the real compressed size, which the resize
    // then keeps. Level 6 gives a different zlib header from the 0x78 0xDA that PackContainer
    // writes.
    uLongf n = compressBound(payload.size());
    std::vector<uint8_t> z(n);
    compress2(z.data(), &n, payload.data(), payload.size(), 6);
    z.resize(n);
    ByteBuilder b;
    // The declared length is taken as given rather than from payload.size(), so tests can build
    // containers whose length field disagrees with the stream.
    b.u32(declared).raw(std::string(z.begin(), z.end()));
    return b.take();
}

TEST(Container, EmptyPayloadPacksToLengthZeroAndEmptyStream) {
    TMemoryStream s;
    CompressMemStream(s);
    ASSERT_GE(s.Size(), 6u);
    EXPECT_EQ(s.Memory()[0], 0);
    EXPECT_EQ(s.Memory()[1], 0);
    EXPECT_EQ(s.Memory()[2], 0);
    EXPECT_EQ(s.Memory()[3], 0);
    DecompressMemStream(s);
    EXPECT_EQ(s.Size(), 0u);
}

TEST(Container, AbcUsesBestCompressionHeader) {
    TMemoryStream s(Bytes("abc").data(), 3);
    CompressMemStream(s);
    ASSERT_GE(s.Size(), 6u);
    EXPECT_EQ(std::vector<uint8_t>(s.Memory(), s.Memory() + 6), (std::vector<uint8_t>{3, 0, 0, 0, 0x78, 0xDA}));
    DecompressMemStream(s);
    EXPECT_EQ(s.Bytes(), Bytes("abc"));
    EXPECT_EQ(s.Position(), 0u);
}

TEST(Container, ReadsContainersWrittenByOtherZlibSettings) {
    std::vector<uint8_t> payload(5000);
    // i * 7 wraps modulo 256, giving 5000 bytes of repeating but non-constant data.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i * 7);
    auto packed = ZlibContainer(payload, uint32_t(payload.size()));
    EXPECT_EQ(UnpackContainer(packed.data(), packed.size()), payload);
}

TEST(Container, DecompressStreamAppendsAtDestPosition) {
    auto packed = PackContainer(reinterpret_cast<const uint8_t*>("xyz"), 3);
    TMemoryStream src(packed.data(), packed.size());
    // DecompressStream reads the whole source, so moving its position to 5 must not change the
    // result.
    src.Seek(5);  // the source position does not matter
    TMemoryStream dst(Bytes("head").data(), 4);
    dst.Seek(4);
    DecompressStream(src, dst);
    EXPECT_EQ(dst.Bytes(), Bytes("headxyz"));
}

TEST(Container, CompressStreamAppendsAndRoundTrips) {
    TMemoryStream src(Bytes("payload").data(), 7);
    TMemoryStream dst(Bytes("ab").data(), 2);
    dst.Seek(2);
    CompressStream(src, dst);
    // Skips the 2 bytes "ab" that were already in dst, leaving only what CompressStream appended.
    TMemoryStream packed(dst.Memory() + 2, dst.Size() - 2);
    DecompressMemStream(packed);
    EXPECT_EQ(packed.Bytes(), Bytes("payload"));
}

TEST(Container, DamagedContainersFailAndLeaveStreamUnchanged) {
    std::vector<uint8_t> payload(300, 'q');
    auto good = ZlibContainer(payload, 300);
    auto truncated = good;
    // Dropping the last 6 bytes cuts off the 4-byte zlib checksum and part of the deflate data.
    truncated.resize(good.size() - 6);
    auto damaged = good;
    // Bytes 6 and 7 are the first deflate bytes, just past the 4-byte length field and the 2-byte
    // zlib header.
    damaged[6] ^= 0xFF;
    damaged[7] ^= 0x55;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"shorter than length field", {1, 0}},
        {"declared longer than inflates", ZlibContainer(payload, 301)},
        {"declared 0xFFFFFFFF", ZlibContainer(payload, 0xFFFFFFFFu)},
        {"declared past the cap", ZlibContainer(payload, uint32_t(MaxContainerPayload + 1))},
        {"truncated stream", truncated},
        {"damaged stream", damaged},
        {"no zlib header", {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'}},
    };
    // Each case is tried both in place and as a stream-to-stream call. Both must throw, and
    // neither the source stream nor the "keep" destination may change.
    for (auto& c : cases) {
        TMemoryStream s(c.bytes.data(), c.bytes.size());
        EXPECT_THROW(DecompressMemStream(s), EF10DataError) << c.name;
        EXPECT_EQ(s.Bytes(), c.bytes) << c.name;
        TMemoryStream dst(Bytes("keep").data(), 4);
        dst.Seek(4);
        EXPECT_THROW(DecompressStream(TMemoryStream(c.bytes.data(), c.bytes.size()), dst), EF10DataError) << c.name;
        EXPECT_EQ(dst.Bytes(), Bytes("keep")) << c.name;
    }
}

TEST(Container, DeclaredShorterThanStreamTakesExactlyDeclaredBytes) {
    // Declared 3 with 6 bytes in the stream returns the first 3 bytes, not an error.
    auto packed = ZlibContainer(Bytes("abcdef"), 3);
    EXPECT_EQ(UnpackContainer(packed.data(), packed.size()), Bytes("abc"));
}

TEST(Container, MutatedContainersNeverCrash) {
    std::vector<uint8_t> payload;
    WriteF10Header(payload, 1, 8, 9, 13);
    for (int i = 0; i < 40; ++i) payload.push_back(uint8_t(i));
    auto packed = PackContainer(payload.data(), payload.size());
    // Makes 3000 mutations of one packed container. A mutation that decompresses is fed on to the
    // readers, and the only requirement is that the date list's length matches its count.
    ForEachMutation({packed}, 3000, [](const std::vector<uint8_t>& d) {
        TMemoryStream s(d.data(), d.size());
        try {
            DecompressMemStream(s);
        } catch (const EF10DataError&) {
            return;
        }
        TF10Header h;
        ReadF10Header(s, h);
        TF10DateListRec rec;
        TF10File::ReadDateList(h.Group, s, rec);
        EXPECT_EQ(rec.Dates.size(), rec.Count);
    });
}

TEST(Container, PackedFileRoundTripAndMissingFile) {
    // The process id keeps concurrent test runs from sharing a directory.
    auto dir = std::filesystem::temp_directory_path() / ("tirrowan_container_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The "sub" directory is never created here, so the passing ASSERT on SavePackedFile shows
    // that it makes missing parent directories.
    std::string file = (dir / "sub" / "x.F10").string();
    TMemoryStream payload(Bytes("data").data(), 4);
    ASSERT_TRUE(SavePackedFile(file, payload));
    TMemoryStream back;
    ASSERT_TRUE(LoadPackedFile(file, back));
    EXPECT_EQ(back.Bytes(), Bytes("data"));
    EXPECT_FALSE(LoadPackedFile((dir / "missing.F10").string(), back));
    std::vector<uint8_t> junk = {9, 9, 9};
    // Three bytes are shorter than the 4-byte length field, so the load must report false instead
    // of throwing.
    ASSERT_TRUE(WriteFileAtomic(file, junk));
    EXPECT_FALSE(LoadPackedFile(file, back));
    std::filesystem::remove_all(dir);
}

}  // namespace
