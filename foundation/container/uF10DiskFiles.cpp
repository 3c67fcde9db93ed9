/*
 * Reads a payload's kind-13 date list after its header: a 32-bit First, a 16-bit count, then that
 * many 32-bit dates.
 */
#include "container/uF10DiskFiles.h"

#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "container/uF10DataTypes.h"

void TF10File::ClearDateList(TF10DateListRec& Rec) {
    Rec.First = 0;
    Rec.Count = 0;
    Rec.Dates.clear();
    Rec.Dates.shrink_to_fit();
}

void TF10File::ReadDateList(uint8_t /*Group*/, TMemoryStream& Stream, TF10DateListRec& Rec) {
    Rec.Count = 0;
    Rec.Dates.clear();
    TF10Header h;
    if (ReadF10Header(Stream, h) < 1 || h.Kind != F10KindDateList) return;
    TByteReader r(Stream, F10HeaderSize);
    Rec.First = r.U32();
    uint16_t count = r.U16();
    // At most 65535 entries of 4 bytes: always allocatable. Entries the file lacks stay zero.
    Rec.Dates.resize(count);
    for (uint16_t i = 0; i < count; ++i) Rec.Dates[i] = r.U32();
    // A stored count of 3 with two entries present gives three dates, the last one zero.
    Rec.Count = count;
    // Leaves the stream after the list, never past its end.
    Stream.Seek(r.Pos() < Stream.Size() ? r.Pos() : Stream.Size());
}
