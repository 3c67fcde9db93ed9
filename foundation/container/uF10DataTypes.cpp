/*
 * Reads and writes the 11-byte data-file header: seven lead bytes, then version major, version
 * minor, group and kind, one byte each.
 */
#include "container/uF10DataTypes.h"

#include <cstring>

#include "base/TMemoryStream.h"

size_t ReadF10Header(TMemoryStream& Stream, TF10Header& Header) {
    uint8_t b[F10HeaderSize];
    Stream.Seek(0);
    size_t n = Stream.Read(b, F10HeaderSize);
    std::memcpy(Header.Lead, b, 7);
    Header.VerMajor = b[7];
    Header.VerMinor = b[8];
    Header.Group = b[9];
    Header.Kind = b[10];
    // A count below 11 tells callers the stream held no full header, and 0 means it was empty.
    return n;
}

void WriteF10Header(std::vector<uint8_t>& Out, uint8_t VerMajor, uint8_t VerMinor, uint8_t Group, uint8_t Kind) {
    Out.insert(Out.end(), 7, 0);
    Out.push_back(VerMajor);
    Out.push_back(VerMinor);
    Out.push_back(Group);
    Out.push_back(Kind);
}
