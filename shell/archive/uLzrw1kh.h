#pragma once
// Decoding of LZRW1-KH blocks, the compression of the older backup archives ("ECS" data
// segments). Only decoding is offered: the suite writes zlib blocks ("EC2") and reads the old
// kind so that archives made by earlier versions can still be restored.
//
// A block is at most Lzrw1khMaxBlock bytes. Its first byte 128 marks a stored block (the rest is
// the data). Otherwise a 16-bit big-endian control word sits in bytes 1 and 2 and items follow
// from byte 3; each control word governs the next 16 items, highest bit first, and a fresh one
// precedes every further group of 16. Bit 0: one literal byte. Bit 1: two bytes b0 b1 giving an
// offset of b0*16 + b1/16 back into the output already produced and a length of (b1 % 16) + 3;
// an offset of 0 instead makes a four-byte run item b0 b1 b2 b3 that repeats b3
// (b1*256 + b2) + 16 times.
#include <cstddef>
#include <cstdint>
#include <vector>

// Largest block on disk, and the most output one block may produce.
constexpr size_t Lzrw1khMaxBlock = 32768;

// Decodes one block into Out (its previous content is replaced). Returns false for a damaged
// block: empty or larger than Lzrw1khMaxBlock, an item or control word cut short by the end of
// the block, a copy reaching back before the start of the output, or output that would pass
// Lzrw1khMaxBlock. Out holds nothing of use after a false return.
bool Lzrw1khDecompress(const uint8_t* Source, size_t SourceSize, std::vector<uint8_t>& Out);
