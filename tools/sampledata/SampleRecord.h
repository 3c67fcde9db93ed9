#pragma once
// A sample file's payload from a described record: the header (version 1.8) under the record's
// header codes, or under the ones given for a record stored under more than one pair, then the
// record as its description lays it out.
#include <cstdint>
#include <vector>

#include "base/ByteReader.h"
#include "container/uF10DataTypes.h"
#include "container/uF10RecordIO.h"

template <class TRec, uint8_t Group = f10rec::TRecordDesc<TRec>::Group, uint8_t Kind = f10rec::TRecordDesc<TRec>::Kind>
std::vector<uint8_t> RecordFile(const TRec& Rec) {
    std::vector<uint8_t> out;
    WriteF10Header(out, 1, 8, Group, Kind);
    TByteWriter w(out);
    f10rec::WriteFields(w, Rec);
    return out;
}
