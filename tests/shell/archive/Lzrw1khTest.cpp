// The LZRW1-KH decoder against blocks laid out by hand item by item.
#include <gtest/gtest.h>

#include "ArchiveTestUtil.h"
#include "uLzrw1kh.h"

using namespace archtest;

namespace {
// Returns "<damaged>" when the decoder refuses the block; callers that must tell a refusal apart
// from that text pass ok.
std::string Decode(const std::string& block, bool* ok = nullptr) {
    std::vector<uint8_t> out;
    bool r = Lzrw1khDecompress(reinterpret_cast<const uint8_t*>(block.data()), block.size(), out);
    if (ok) *ok = r;
    return r ? std::string(out.begin(), out.end()) : "<damaged>";
}
// Each int is cut to one char, so values 128 to 255 keep their bit patterns.
std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += char(b);
    return s;
}
LzItem LzLit(char c) { return {LzItem::Literal, uint8_t(c), 0, 0}; }
LzItem LzCopy(int off, int len) { return {LzItem::Copy, 0, off, len}; }
LzItem LzRun(char c, int n) { return {LzItem::Run, uint8_t(c), 0, n}; }
}

TEST(Lzrw1kh, DecodesHandLaidBlocks) {
    // A set control bit, read from the highest bit down, marks a copy or run: 0x20 marks the third
    // item, and the copy bytes 0x00 0x23 give offset 0 * 16 + 2 = 2 and length 3 + 3 = 6.
    struct Case {
        const char* what;
        std::string block;
        std::string expected;
    } cases[] = {
        {"stored block", B({128, 'a', 'b', 'c'}), "abc"},
        {"stored block without data", B({128}), ""},
        {"control word only", B({0x40, 0, 0}), ""},
        {"literals", B({0x40, 0x00, 0x00, 'h', 'i'}), "hi"},
        // control 0010 0000 ...: two literals, then a copy at offset 2 of 6 bytes overlapping itself
        {"overlapping copy", B({0x40, 0x20, 0x00, 'a', 'b', 0x00, 0x23}), "abababab"},
        // b0 = 0 and b1 < 16 give offset 0: a run of b3, (b1*256 + b2) + 16 times
        {"run item", B({0x40, 0x80, 0x00, 0x00, 0x01, 0x02, 'z'}), std::string(256 + 2 + 16, 'z')},
        {"shortest run", B({0x40, 0x80, 0x00, 0x00, 0x00, 0x00, 'q'}), std::string(16, 'q')},
        // any first byte but 128 means items follow
        {"flag byte other than 0x40", B({0x00, 0x00, 0x00, 'x'}), "x"},
    };
    // A refused block decodes to "<damaged>", so it shows up as a text mismatch.
    for (const auto& c : cases) EXPECT_EQ(Decode(c.block), c.expected) << c.what;
}

TEST(Lzrw1kh, ControlWordsAcrossTheSixteenItemBoundary) {
    // 16 literals under the first control word, then a second control word whose first item is a
    // copy reaching back 16 bytes, then a literal: the second word sits between item 16 and 17.
    std::string block = B({0x40, 0x00, 0x00});
    std::string lits = "ABCDEFGHIJKLMNOP";
    block += lits;
    block += B({0x80, 0x00});            // control word for items 17..
    block += B({0x01, 0x00 | (18 - 3)}); // copy: offset 16 (b0=1, b1 high nibble 0), length 18
    block += "!";
    // The copy of 18 bytes from 16 back reads its own output: 16 bytes repeat the letters, then
    // the last two are "AB" again.
    std::string expected = lits + lits + "AB" + "!";
    EXPECT_EQ(Decode(block), expected);
    // The same through the test encoder's layout, with a run and copies among 40 items.
    std::vector<LzItem> items;
    std::string want;
    for (int i = 0; i < 20; ++i) {
        items.push_back(LzLit(char('a' + i)));
        want += char('a' + i);
    }
    items.push_back(LzRun('-', 40));
    want += std::string(40, '-');
    items.push_back(LzCopy(60, 18));
    // Taken before the copy is added, when want holds 20 letters and 40 dashes, so offset 60
    // reaches its start and copies "abcdefghijklmnopqr"; the 40 items need three control words.
    want += want.substr(want.size() - 60, 18);
    for (int i = 0; i < 18; ++i) {
        items.push_back(LzLit(char('0' + i % 10)));
        want += char('0' + i % 10);
    }
    EXPECT_EQ(Decode(LzBlock(items)), want);
}

TEST(Lzrw1kh, TrailingControlWordAfterAFullGroupEndsTheBlock) {
    std::vector<LzItem> items;
    for (int i = 0; i < 32; ++i) items.push_back(LzLit(char('a' + i % 26)));
    std::string block = LzBlock(items, /*trailingControl=*/true);
    // Flag byte, two groups of a control word and 16 literals, then the trailing control word: 39
    // bytes.
    ASSERT_EQ(block.size(), 1u + 2 + 16 + 2 + 16 + 2);
    EXPECT_EQ(Decode(block), "abcdefghijklmnopqrstuvwxyzabcdef");
}

// Every field at its top: offset 255 * 16 + 15 = 4095, copy length 15 + 3 = 18, run count 15 * 256
// + 255 + 16 = 4111.
TEST(Lzrw1kh, FarthestCopyAndLongestItems) {
    std::string head = Random(4095, 7);
    std::vector<LzItem> items;
    for (char c : head) items.push_back(LzLit(c));
    items.push_back(LzCopy(4095, 18));
    items.push_back(LzRun('r', 4111));
    EXPECT_EQ(Decode(LzBlock(items)), head + head.substr(0, 18) + std::string(4111, 'r'));
}

TEST(Lzrw1kh, RefusesDamagedBlocks) {
    std::string full16;
    for (int i = 0; i < 16; ++i) full16 += char('a' + i);
    std::string manyRuns = B({0x40, 0xFF, 0x00});
    // Control 0xFF 0x00 marks these eight items as copies or runs; b0 = 0 and b1 = 0x0F make each
    // one a run of 4111.
    for (int i = 0; i < 8; ++i) manyRuns += B({0x00, 0x0F, 0xFF, 'x'});  // 8 x 4111 > 32768
    std::string copyOverflow;
    {
        std::vector<LzItem> items{LzRun('a', 4111), LzRun('a', 4111), LzRun('a', 4111), LzRun('a', 4111),
                                  LzRun('a', 4111), LzRun('a', 4111), LzRun('a', 4111), LzRun('a', 4111 - 15)};
        items.push_back(LzCopy(1, 18));  // 32762 + 18 > 32768
        copyOverflow = LzBlock(items);
    }
    // In "copy before any output", b1 = 0x10 is not below 16, so the item is a copy of offset 1
    // and length 3 with nothing decoded yet.
    struct Case {
        const char* what;
        std::string block;
    } cases[] = {
        {"empty", ""},
        {"flag without control word", B({0x40})},
        {"half a control word", B({0x40, 0x00})},
        {"copy before any output", B({0x40, 0x80, 0x00, 0x00, 0x10})},
        {"copy reaching before the start", B({0x40, 0x40, 0x00, 'a', 0x00, 0x20})},
        {"copy cut short", B({0x40, 0x80, 0x00, 0x05})},
        {"run cut short", B({0x40, 0x80, 0x00, 0x00, 0x05, 0x01})},
        {"next control word cut short", B({0x40, 0x00, 0x00}) + full16 + B({0x00})},
        {"runs beyond the block size", manyRuns},
        {"copy beyond the block size", copyOverflow},
        {"block larger than the maximum", LzStored(std::string(Lzrw1khMaxBlock, 'x'))},
    };
    // ok starts true, so each case passes only when Decode reports a refusal.
    for (const auto& c : cases) {
        bool ok = true;
        Decode(c.block, &ok);
        EXPECT_FALSE(ok) << c.what;
    }
}

TEST(Lzrw1kh, EncodedTestDataComesBackUnchanged) {
    const std::string inputs[] = {Text(16384), Random(3000, 3), std::string(20000, '\0') + "tail",
                                  Text(500) + Random(700, 9) + Text(900)};
    for (const auto& in : inputs) {
        std::string block = LzEncode(in);
        // Even the random input and the 20000 zero bytes must come out of LzEncode within the
        // maximum block.
        ASSERT_LE(block.size(), Lzrw1khMaxBlock);
        EXPECT_EQ(Decode(block), in);
    }
}
