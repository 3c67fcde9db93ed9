#pragma once
// The calls each record family's file class offers (read a whole file's record, clear it, read
// the family's date list), made once for every described record. A family's class binds its own
// names to them, e.g.
//
//   struct TFundJJGKFile {
//       static constexpr auto& ReadJJGKData = f10rec::ReadF10Record<TFundJJGKData>;
//       static constexpr auto& ClearJJGKData = f10rec::ClearRecord<TFundJJGKData>;
//   };
//
// so that TFundJJGKFile::ReadJJGKData(Stream, Rec) and &TFundJJGKFile::ClearJJGKData work as
// plain functions do.
#include <cstdint>

#include "container/uF10DiskFiles.h"
#include "container/uF10RecordIO.h"

namespace f10rec {

template <class R>
void ClearRecord(R& Rec) {
    Rec = R{};
}

// The date list (kind 13) of the family stored under Group.
template <uint8_t Group>
void ReadGroupDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(Group, Stream, Rec);
}

}  // namespace f10rec
