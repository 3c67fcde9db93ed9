#include "records/uFundXszgFile.h"

#include "base/AtomicFile.h"
#include "base/TMemoryStream.h"
#include "container/uF10RecordIO.h"
#include "container/uZLibCompress.h"

bool TFundXszgFile::ReadXszgData(TMemoryStream& Stream, TFundBasicInfo& Rec) {
    ClearXszgData(Rec);
    // Read aside, so that entries refused by the allocation cap leave the record cleared.
    TFundBasicInfo rec;
    if (!f10rec::ReadF10Record(Stream, rec)) return false;
    Rec = std::move(rec);
    return true;
}

TXszgLoadResult LoadSalesAgencyFile(const std::string& FileName, TFundBasicInfo& Rec) {
    TFundXszgFile::ClearXszgData(Rec);
    if (!FileExists(FileName)) return TXszgLoadResult::Missing;
    std::vector<uint8_t> raw;
    TMemoryStream payload;
    try {
        switch (ReadSavedFile(FileName, raw)) {
        case TReadOutcome::Missing: return TXszgLoadResult::Missing;
        case TReadOutcome::Unreadable: return TXszgLoadResult::Unreadable;
        case TReadOutcome::TooLarge: throw EF10DataError("too large");
        case TReadOutcome::Read: break;
        }
        payload.Bytes() = UnpackContainer(raw.data(), raw.size());
    } catch (const EF10DataError&) {
        // Only damaged bytes cost the file: the next opening downloads it again.
        DeleteFileIfExists(FileName);
        return TXszgLoadResult::Damaged;
    } catch (const std::exception&) {
        // No memory for it (or a read that threw): the file may be good, it stays.
        return TXszgLoadResult::Unreadable;
    }
    payload.Seek(0);
    try {
        if (!TFundXszgFile::ReadXszgData(payload, Rec)) return TXszgLoadResult::OtherHeader;
    } catch (const EF10DataError&) {
        // Entries that cannot be allocated: treated like any damaged file, but the file unpacked
        // and is left alone.
        TFundXszgFile::ClearXszgData(Rec);
        return TXszgLoadResult::OtherHeader;
    }
    return TXszgLoadResult::Loaded;
}
