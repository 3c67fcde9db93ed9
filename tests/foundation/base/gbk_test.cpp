// GBK texts: decoded as GB18030, encoded as GBK, cut on character boundaries.
#include <gtest/gtest.h>
#include <iconv.h>

#include "ByteBuilder.h"
#include "base/GbkCodec.h"

namespace {

TEST(Gbk, DecodesEncodesAndCutsOnCharacterBoundaries) {
    const std::string gbk = "A" + gbk::kHuaXia + "1" + gbk::kJiJin;  // "A华夏1基金"
    EXPECT_EQ(GbkToUtf8(gbk), "A华夏1基金");
    EXPECT_EQ(Utf8ToGbk("A华夏1基金"), gbk);
    EXPECT_EQ(CutGbk(gbk, 2), "A");                      // would split 华
    EXPECT_EQ(CutGbk(gbk, 3), "A" + gbk::kHuaXia.substr(0, 2));
    EXPECT_EQ(CutGbk(gbk, 100), gbk);
    EXPECT_EQ(Utf8ToGbkCut("华夏", 3), gbk::kHuaXia.substr(0, 2));
    // A lone lead byte at the end and invalid bytes never throw.
    EXPECT_EQ(GbkToUtf8("A\xBB"), "A\xEF\xBF\xBD");
    // A character GBK lacks is an error for whatever is written; only texts that are not stored
    // (a search term) may carry a '?' for it.
    EXPECT_THROW(Utf8ToGbk("x\xF0\x9F\x98\x80y"), EGbkEncodeError);
    EXPECT_EQ(Utf8ToGbkLossy("x\xF0\x9F\x98\x80y"), "x?y");
}

// Two-byte characters are decoded through a table: each must come out as iconv alone decodes it,
// wherever it stands in a text; anything the table does not hold goes through iconv as before.
TEST(Gbk, EveryTwoByteCharacterDecodesAsIconvDoes) {
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    ASSERT_NE(cd, (iconv_t)-1);
    int checked = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            char in[2] = {char(lead), char(trail)}, out[8];
            char* ip = in;
            char* op = out;
            size_t il = 2, ol = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1)) continue;
            const std::string one(out, size_t(op - out));
            ASSERT_EQ(GbkToUtf8("A" + std::string(in, 2) + "b" + std::string(in, 2)), "A" + one + "b" + one)
                << std::hex << lead << " " << trail;
            ++checked;
        }
    iconv_close(cd);
    EXPECT_GT(checked, 20000);
    struct { const char* gbk; const char* utf8; } cases[] = {
        {"\x81\x30\x81\x30", "\xC2\x80"},                 // a four-byte character
        {"\xBB\xAA\x81\x30\x81\x30" "A", "华\xC2\x80" "A"},  // after a table character
        {"\xBB\xAA\xBB", "华\xEF\xBF\xBD"},                 // a cut character at the end
        {"\xBB\xAA\x80" "A", "华\xEF\xBF\xBD" "A"},          // a stray byte
    };
    for (const auto& c : cases) EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.utf8;
}

// The encoder reads the decode table backwards: what it writes decodes to what was written, and a
// character GBK lacks is an error, never the UTF-8 bytes.
TEST(GbkEncoder, RoundTripAndRefusal) {
    const std::string text = "示例成长混合·华夏基金（000001）ＡＢ";
    std::string gbk;
    ASSERT_TRUE(TryUtf8ToGbk(text, gbk));
    EXPECT_EQ(GbkToUtf8(gbk), text);
    EXPECT_EQ(Utf8ToGbk("示"), "\xCA\xBE");
    EXPECT_THROW(Utf8ToGbk("基金😀"), EGbkEncodeError);
    EXPECT_THROW(Utf8ToGbk("\xE7\xA4"), EGbkEncodeError);   // a cut UTF-8 character
    EXPECT_EQ(Utf8ToGbkLossy("基😀"), Utf8ToGbk("基") + "?");
}

// Decoding into a buffer of a given size (a text held inside its record): in place where the buffer
// has the room, whole through the slower way where it only has room for the result, and cut on a
// character boundary, never past the buffer, where the result is longer; short and long texts into
// a string come out alike.
TEST(Gbk, DecodesIntoABufferWholeOrCutOnACharacterBoundary) {
    const std::string huaxia = gbk::kHuaXia;          // 华夏: 4 bytes, 6 in UTF-8
    struct Case {
        std::string gbk;
        size_t capacity;
        std::string utf8;
    } cases[] = {
        {"A" + huaxia, 9, "A华夏"},                      // in place (room 3*5/2+2 = 9)
        {"A" + huaxia, 7, "A华夏"},                      // exactly the result
        {"A" + huaxia, 6, "A华"},                        // would split 夏
        {"A" + huaxia, 1, "A"},
        {"A" + huaxia, 0, ""},
        {std::string(3, '\x80'), 9, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // three bytes for each stray byte
        {std::string(3, '\x80'), 8, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\x81\x30\x81\x30" "B", 9, "\xC2\x80" "B"},    // a four-byte character
        {"", 4, ""},
    };
    for (const Case& c : cases) {
        std::string out(c.capacity + 8, '#');
        const size_t n = GbkToUtf8(c.gbk, out.data(), c.capacity);
        EXPECT_EQ(out.substr(0, n), c.utf8) << c.utf8 << " in " << c.capacity;
        EXPECT_EQ(out.substr(c.capacity), std::string(8, '#')) << "written past the buffer: " << c.utf8;
    }
    std::string longText, longUtf8;
    for (int i = 0; i < 40; ++i) {
        longText += huaxia + "x";
        longUtf8 += "华夏x";
    }
    EXPECT_EQ(GbkToUtf8(longText), longUtf8);
    EXPECT_EQ(GbkToUtf8(longText + "\x80"), longUtf8 + "\xEF\xBF\xBD");
    EXPECT_EQ(GbkToUtf8(std::string(100, 'a')), std::string(100, 'a'));
    std::string reused = std::string(50, 'z');
    GbkToUtf8("000001", reused);
    EXPECT_EQ(reused, "000001");
}

}  // namespace
