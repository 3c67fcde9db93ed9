#pragma once
// Small helpers shared by the record readers of the fund pages: the header test every reader
// makes before it reads a body, fixed-width element blocks read at their stated offsets, text
// blocks whose stored length is honoured without trusting it, and stored counts sized under
// the allocation cap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteReader.h"

class TMemoryStream;

// True when the payload holds at least one header byte and its group and kind are the given
// ones. Readers call it first and leave their record alone when it fails.
bool MatchF10Header(TMemoryStream& Stream, uint8_t Group, uint8_t Kind);

// Fixed text field for at most Width characters (Width+1 bytes). Like a text block, the text
// ends at its first zero byte, so a field cut short by the payload's end reads as the same text
// as the field completed with zeros.
std::string ReadText(TByteReader& R, size_t Width);

// Text block: uint32 byte count L, then L GBK bytes. The record keeps it as a zero-terminated
// buffer of L+1 bytes, so the text ends at its first zero byte; bytes that a short payload does
// not supply are zero. Only the bytes present are copied (a stored length far beyond the payload
// costs nothing), but L+1 must still pass the allocation cap, or EF10DataError is thrown.
std::string ReadTextBlock(TByteReader& R);

// Reads one element stored as a block of Size bytes: Fn reads its fields at offsets relative to
// the block's start (BlockField), then the reader moves to the end of the block.
class TBlockReader {
public:
    TBlockReader(TByteReader& R, size_t Size) : FR(R), FStart(R.Pos()), FSize(Size) {}
    ~TBlockReader() { FR.Seek(FStart + FSize); }
    TBlockReader(const TBlockReader&) = delete;
    TBlockReader& operator=(const TBlockReader&) = delete;
    // The reader positioned at Offset within the block.
    TByteReader& At(size_t Offset) { FR.Seek(FStart + Offset); return FR; }

private:
    TByteReader& FR;
    size_t FStart;
    size_t FSize;
};

