#pragma once
// TF10File: the class-procedure base of the record readers. The period readers of the pages
// call ReadDateList with their own group code.
#include <cstdint>

class TMemoryStream;
struct TF10DateListRec;

class TF10File {
public:
    TF10File() = delete;
    // Reads a date list from an unpacked payload. A header of kind other than 13 (or no header)
    // leaves the record empty; Group is not compared (the caller tested it). First is kept.
    static void ReadDateList(uint8_t Group, TMemoryStream& Stream, TF10DateListRec& Rec);
    static void ClearDateList(TF10DateListRec& Rec);
};
