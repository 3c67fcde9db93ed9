#include "container/uF10RecordRead.h"

#include <algorithm>

#include "base/GbkCodec.h"
#include "base/TMemoryStream.h"
#include "container/uF10DataTypes.h"

bool MatchF10Header(TMemoryStream& Stream, uint8_t Group, uint8_t Kind) {
    TF10Header H;
    if (ReadF10Header(Stream, H) < 1) return false;
    return H.Group == Group && H.Kind == Kind;
}

static void CutAtZero(std::string& Raw) {
    const size_t Nul = Raw.find('\0');
    if (Nul != std::string::npos) Raw.resize(Nul);
}

std::string ReadText(TByteReader& R, size_t Width) {
    std::string Raw = R.TextRaw(Width);
    CutAtZero(Raw);
    return GbkToUtf8(Raw);
}

std::string ReadTextBlock(TByteReader& R) {
    const uint32_t Len = R.U32();
    TByteReader::CheckAlloc(uint64_t(Len) + 1, 1);
    const size_t Present = std::min<size_t>(Len, R.Remaining());
    std::string Raw(Present, '\0');
    if (Present) R.Bytes(Raw.data(), Present);
    R.Skip(Len - Present);
    // The record's buffer is zero-terminated: the text ends at its first zero byte, and the
    // bytes past the payload's end are zero anyway.
    CutAtZero(Raw);
    return GbkToUtf8(Raw);
}
