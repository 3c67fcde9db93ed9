#pragma once
// Small pieces shared by the series, market and document readers: the header test every reader
// makes before it touches its record, and the loop that reads a counted array of fixed-size
// elements. Kept inline: each is a few lines, used in hot loops of the market tables.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "container/uF10DataTypes.h"

namespace fundread {

// Reads the header at the start of the payload; true when at least one header byte came back
// and the group and kind are the expected ones.
inline bool HeaderIs(TMemoryStream& Stream, uint8_t Group, uint8_t Kind) {
    TF10Header h;
    if (ReadF10Header(Stream, h) < 1) return false;
    return h.Group == Group && h.Kind == Kind;
}

// Sizes Out to Count zeroed elements and reads each through ReadOne(reader, element), which
// starts at the element's first byte and may read any part of its ElemSize bytes. The reader
// ends after the whole array as stored, whether or not the payload supplied all of it; once the
// payload is exhausted the remaining elements are left zero without being visited. Throws
// EF10DataError when the array would pass the allocation cap.
template <class T, class F>
void ReadArray(TByteReader& r, uint64_t Count, size_t ElemSize, std::vector<T>& Out, F&& ReadOne) {
    TByteReader::CheckAlloc(Count, ElemSize);
    TByteReader::CheckAlloc(Count, sizeof(T));
    Out.clear();
    Out.resize(static_cast<size_t>(Count));
    const size_t start = r.Pos();
    for (size_t i = 0; i < Out.size(); ++i) {
        const size_t base = start + i * ElemSize;
        if (base >= r.Size()) break;
        r.Seek(base);
        ReadOne(r, Out[i]);
    }
    r.Seek(start + static_cast<size_t>(Count) * ElemSize);
}

}  // namespace fundread
