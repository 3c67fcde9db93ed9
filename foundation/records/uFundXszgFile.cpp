#include "records/uFundXszgFile.h"

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "container/uFundReadHelpers.h"
#include "container/uZLibCompress.h"

bool TFundXszgFile::ReadXszgData(TMemoryStream& Stream, TFundBasicInfo& Rec) {
    ClearXszgData(Rec);
    if (!fundread::HeaderIs(Stream, XszgGroup, XszgKind)) return false;
    TFundBasicInfo rec;
    TByteReader r(Stream, XszgLayout::Code);
    rec.Code = r.Text(XszgLayout::CodeWidth);
    r.Seek(XszgLayout::Name);
    rec.Name = r.Text(XszgLayout::NameWidth);
    r.Seek(XszgLayout::FoundDate);
    rec.FoundDate = r.I32();
    r.Seek(XszgLayout::SharesDate);
    rec.SharesDate = r.I32();
    r.Seek(XszgLayout::Shares);
    rec.Shares = r.F64();
    r.Seek(XszgLayout::Count);
    rec.Count = r.U32();
    r.Seek(XszgLayout::Entries);
    fundread::ReadArray(r, rec.Count, XszgEntryLayout::Size, rec.List, [](TByteReader& e, TGroupDetail& v) {
        const size_t base = e.Pos();
        e.Seek(base + XszgEntryLayout::AgencyName);
        v.AgencyName = e.Text(XszgEntryLayout::AgencyNameWidth);
        e.Seek(base + XszgEntryLayout::AgencyType);
        v.AgencyType = e.Text(XszgEntryLayout::AgencyTypeWidth);
        e.Seek(base + XszgEntryLayout::Contact);
        v.Contact = e.Text(XszgEntryLayout::ContactWidth);
        e.Seek(base + XszgEntryLayout::Telephone);
        v.Telephone = e.Text(XszgEntryLayout::TelephoneWidth);
    });
    Rec = std::move(rec);
    return true;
}

void TFundXszgFile::ClearXszgData(TFundBasicInfo& Rec) { Rec = TFundBasicInfo{}; }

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
