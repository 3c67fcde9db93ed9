/*
 * Checks that decompressing a three-byte buffer that begins with 128 succeeds.
 */
#include <gtest/gtest.h>
#include "uLzrw1kh.h"
TEST(Lzrw, Stored) {
    std::vector<uint8_t> in = {128, 'a', 'b'}, out;
    ASSERT_TRUE(Lzrw1khDecompress(in.data(), in.size(), out));
}
