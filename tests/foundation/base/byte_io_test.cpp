// The one byte reader and writer every record goes through.
#include <gtest/gtest.h>

#include "ByteBuilder.h"
#include "base/ByteReader.h"
#include "base/PayloadLimits.h"

namespace {

TEST(ByteReader, ShortPayloadsReadAsZerosAndTextsAreClamped) {
    ByteBuilder b;
    b.u32(7).text(4, "AB" + gbk::kJiJin, 200).u16(9);  // length byte 200 clamped to 4
    TByteReader r(b.bytes());
    EXPECT_EQ(r.U32(), 7u);
    EXPECT_EQ(r.Text(4), "AB基");
    EXPECT_EQ(r.Pos(), 9u);
    EXPECT_EQ(r.U16(), 9u);
    EXPECT_EQ(r.U32(), 0u);   // past the end
    EXPECT_EQ(r.F64(), 0.0);
    EXPECT_EQ(r.Text(10), "");

    // A field that runs past the end takes the bytes that are there, the rest zero.
    const std::vector<uint8_t> three{1, 2, 3};
    TByteReader s(three);
    EXPECT_EQ(s.U32(), 0x030201u);
    EXPECT_EQ(s.Pos(), 4u);
    TByteReader t(three, 1);
    EXPECT_EQ(t.U16(), 0x0302u);
    EXPECT_EQ(t.U64(), 0u);

    ByteBuilder partial;
    partial.u8(5).raw("ab");  // length 5, only 2 bytes present
    TByteReader p(partial.bytes());
    EXPECT_EQ(p.TextRaw(10), "ab");
    EXPECT_EQ(p.Pos(), 11u);
}

// A record's strings are decoded into in place: whatever the string held before (a longer text, a
// text of other characters) the field's own text is what it holds after, the same as Text(Width).
TEST(ByteReader, TextsDecodedIntoAStringReplaceWhatItHeld) {
    const std::string longName = "A" + gbk::kHuaXia + "1" + gbk::kJiJin + std::string(20, 'z');
    ByteBuilder b;
    b.text(10, "000001", 6).text(30, gbk::kHuaXia + gbk::kJiJin, 8).text(30, longName, 30).text(4, "", 0).text(6, "A\xBB", 2);
    struct Case {
        size_t width;
        std::string held;
        std::string expected;
    };
    const Case cases[] = {
        {10, std::string(40, 'x'), "000001"},
        {30, "华夏华夏华夏华夏华夏华夏华夏华夏", "华夏基金"},
        {30, "", "A华夏1基金" + std::string(20, 'z')},
        {4, "stale", ""},
        {6, "华", "A\xEF\xBF\xBD"},   // a cut character: iconv's replacement, as Text gives it
    };
    TByteReader r(b.bytes()), again(b.bytes());
    for (const Case& c : cases) {
        std::string into = c.held;
        r.Text(c.width, into);
        EXPECT_EQ(into, c.expected) << c.expected;
        EXPECT_EQ(again.Text(c.width), c.expected);
        EXPECT_EQ(r.Pos(), again.Pos());
    }
}

TEST(ByteReader, BlocksAndHugeCounts) {
    ByteBuilder b;
    b.block("hello").u32(0xFFFFFFFF);
    TByteReader r(b.bytes());
    EXPECT_EQ(r.Block(), "hello");
    EXPECT_THROW(r.Block(), EF10DataError);
    EXPECT_THROW(TByteReader::CheckAlloc(20'000'000, 8), EF10DataError);
    EXPECT_NO_THROW(TByteReader::CheckAlloc(65535, 4));
}

TEST(ByteWriter, WritesFieldsTheReaderReadsBack) {
    std::vector<uint8_t> out;
    TByteWriter w(out);
    w.U32(0x01020304);
    w.Text("华夏基金", 5);  // 8 GBK bytes cut to 4 (two characters)
    w.F64(1.25);
    ASSERT_EQ(out.size(), 4u + 6u + 8u);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[4], 4);   // length byte
    EXPECT_EQ(out[9], 0);   // padding
    TByteReader r(out);
    r.Skip(4);
    EXPECT_EQ(r.Text(5), "华夏");
    EXPECT_EQ(r.F64(), 1.25);
}

}  // namespace
