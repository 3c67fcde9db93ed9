#pragma once
// Helpers for the reader tests: payload streams, junk-filled padding, and the check that a
// payload cut at any byte reads exactly like the same payload completed with zeros.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "ByteBuilder.h"
#include "base/TMemoryStream.h"

inline TMemoryStream StreamOf(const std::vector<uint8_t>& Bytes) { return TMemoryStream(Bytes); }

// Fills [Off, Off+N) with a junk byte, so that a reader that takes padding for a field, or
// reads a field at a slipped offset, sees a value that no test expects.
inline void Junk(ByteBuilder& B, size_t Off, size_t N, uint8_t V = 0xA5) {
    B.at(Off);
    for (size_t i = 0; i < N; ++i) B.u8(V);
}

// Reads every prefix of Full with Read and compares the record with the one read from that
// prefix padded with zeros to the full length: what a short payload does not supply is zero.
template <typename TRec>
void ExpectCutReadsAsZeros(const std::vector<uint8_t>& Full, const std::function<bool(TMemoryStream&, TRec&)>& Read) {
    for (size_t n = 0; n <= Full.size(); ++n) {
        std::vector<uint8_t> Cut(Full.begin(), Full.begin() + n);
        std::vector<uint8_t> Padded = Cut;
        Padded.resize(Full.size(), 0);
        TMemoryStream A(Cut), B(Padded);
        TRec RA, RB;
        bool OkA = Read(A, RA);
        bool OkB = Read(B, RB);
        ASSERT_EQ(OkA, OkB) << "cut at " << n;
        ASSERT_TRUE(RA == RB) << "cut at " << n;
    }
}
