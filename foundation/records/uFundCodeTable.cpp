/*
 * Reads and writes the unpacked code table: a uint32 count in a 16-byte head, one 38-byte block
 * per record holding its code and name, and then, when present, one int32 kind per record.
 * LoadFundCodeTable unpacks the file into memory and hands the payload to the reader, turning any
 * exception into false with an empty list.
 */
#include "records/uFundCodeTable.h"

#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "container/uZLibCompress.h"

std::vector<TCodeTableRec> ReadFundCodeTable(const std::vector<uint8_t>& Payload) {
    TByteReader r(Payload);
    uint32_t count = r.U32();
    // The count is checked against the allocation cap before the vector is sized, so a damaged
    // count throws here and never makes a huge allocation.
    TByteReader::CheckAlloc(count, CodeTableRecordSize);
    std::vector<TCodeTableRec> recs(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Each record is reached by seeking to its fixed offset, e.g. record 2 at 16 + 2 * 38 =
        // 92, so no stray bytes after a name shift the next record.
        size_t at = CodeTableHeaderSize + size_t(i) * CodeTableRecordSize;
        r.Seek(at);
        recs[i].Code = r.U32();
        recs[i].Name = r.Text(CodeTableNameWidth);
    }
    // The kinds start right after the last record; with 3 records that is 16 + 3 * 38 = 130, and
    // they are read only when the payload holds at least 142 bytes.
    size_t kinds = CodeTableHeaderSize + size_t(count) * CodeTableRecordSize;
    // The kinds follow only in tables written with them.
    if (Payload.size() >= kinds + size_t(count) * 4) {
        r.Seek(kinds);
        for (auto& rec : recs) rec.Kind = r.I32();
    }
    return recs;
}

std::vector<uint8_t> WriteFundCodeTable(const std::vector<TCodeTableRec>& Records) {
    std::vector<uint8_t> out;
    TByteWriter w(out);
    w.U32(static_cast<uint32_t>(Records.size()));
    // The count takes 4 bytes, so 12 zero bytes bring the first record to offset 16.
    w.Zeros(CodeTableHeaderSize - 4);
    for (const auto& rec : Records) {
        w.U32(rec.Code);
        w.Text(rec.Name, CodeTableNameWidth);
    }
    for (const auto& rec : Records) w.I32(rec.Kind);
    return out;
}

bool LoadFundCodeTable(const std::string& FileName, std::vector<TCodeTableRec>& Records) {
    Records.clear();
    try {
        TMemoryStream payload;
        if (!LoadPackedFile(FileName, payload)) return false;
        Records = ReadFundCodeTable(payload.Bytes());
        return true;
    } catch (...) {
        Records.clear();
        return false;
    }
}
