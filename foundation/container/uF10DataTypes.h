#pragma once
// The 11-byte header of every unpacked data file and the date list shared by the period pages.
#include <cstddef>
#include <cstdint>
#include <vector>

class TMemoryStream;

struct TF10Header {
    uint8_t Lead[7] = {};   // not interpreted
    uint8_t VerMajor = 0;
    uint8_t VerMinor = 0;
    uint8_t Group = 0;
    uint8_t Kind = 0;
};
constexpr size_t F10HeaderSize = 11;
constexpr uint8_t F10KindDateList = 13;

// Reads the header at position 0; returns the number of header bytes present (0..11). Missing
// bytes stay zero. The stream position is left after the header.
size_t ReadF10Header(TMemoryStream& Stream, TF10Header& Header);
// A payload is current when VerMajor > 1 or VerMinor >= 7 (unsigned bytes).
inline bool IsCurrentF10Version(const TF10Header& H) { return H.VerMajor > 1 || H.VerMinor >= 7; }
// Header bytes as a writer lays them out (lead bytes zero unless given).
void WriteF10Header(std::vector<uint8_t>& Out, uint8_t VerMajor, uint8_t VerMinor, uint8_t Group, uint8_t Kind);

struct TF10DateListRec {
    uint32_t First = 0;            // not interpreted by any caller
    uint16_t Count = 0;
    std::vector<uint32_t> Dates;   // Count entries, newest first
};
