/*
 * Decodes the unpacked payloads of the text pages (company documents, news, fund issues and fund
 * expansions) into their records. Each public reader first checks the payload's group and kind
 * with HeaderIs and returns false on a mismatch. Otherwise it opens a TByteReader past
 * F10HeaderSize and reads fields in stream order, filling each counted array through ReadArray
 * with a per-element lambda. The three content readers share ReadContentFile and ReadTextBlock and
 * differ only in the codes they accept. Each Clear method resets a record to its
 * default-constructed state.
 */
#include "records/uFundNewsFiles.h"

#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "container/uFundReadHelpers.h"

using fundread::HeaderIs;
using fundread::ReadArray;

// Text block with its stored length kept beside the decoded text.
static void ReadTextBlock(TByteReader& r, uint32_t& Length, std::string& Text) {
    // Remembers where the block starts so the length can be peeked and Block can then reread the
    // block from its own length prefix. Without the Seek, Block would start at the text bytes and
    // take them as a length.
    const size_t at = r.Pos();
    Length = r.U32();
    r.Seek(at);
    Text = r.Block();
}

// Leading field, number, text block: the body of every content file after its header.
static bool ReadContentFile(TMemoryStream& Stream, uint8_t Group, uint8_t Kind, TStockGSWDContent& Rec) {
    // On a group or kind mismatch Rec is left untouched; after a match every field is overwritten
    // in stream order.
    if (!HeaderIs(Stream, Group, Kind)) return false;
    TByteReader r(Stream, F10HeaderSize);
    Rec.Lead = r.U32();
    Rec.Number = r.U32();
    ReadTextBlock(r, Rec.Length, Rec.Text);
    return true;
}

// ---- Company documents ----

bool TStockGSWDFile::ReadTitleData(TMemoryStream& Stream, TStockGSWDTitleData& Rec) {
    if (!HeaderIs(Stream, GSWDGroup, GSWDKindTitles)) return false;
    TByteReader r(Stream, F10HeaderSize);
    Rec.Lead = r.U32();
    Rec.Flag = r.U8();
    Rec.CatalogCount = r.U16();
    ReadArray(r, Rec.CatalogCount, GSWDCatalogLayout::Size, Rec.Catalogs, [](TByteReader& e, TStockGSWDCatalog& v) {
        namespace L = GSWDCatalogLayout;
        v.Category = e.U32();
        v.Name = e.Text(L::NameWidth);
    });
    // The title count sits after the catalog array in the stream, so the catalogs must be read in
    // full before TitleCount is taken.
    Rec.TitleCount = r.U16();
    ReadArray(r, Rec.TitleCount, GSWDTitlesLayout::Size, Rec.Titles, [](TByteReader& e, TStockGSWDTitles& v) {
        namespace L = GSWDTitlesLayout;
        // b marks the element's start, and Date is reached by seeking to its fixed offset from b.
        // Whatever lies between the title and the date is skipped however many bytes Text
        // consumed.
        const size_t b = e.Pos();
        v.Number = e.U32();
        v.Category = e.U32();
        v.Title = e.Text(L::TitleWidth);
        e.Seek(b + L::Date);
        v.Date = e.I32();
    });
    return true;
}

// Assigning a value-initialized record zeroes the numbers and empties the strings and vectors.
void TStockGSWDFile::ClearTitleData(TStockGSWDTitleData& Rec) { Rec = TStockGSWDTitleData{}; }

bool TStockGSWDFile::ReadContent(TMemoryStream& Stream, TStockGSWDContent& Rec) {
    return ReadContentFile(Stream, GSWDGroup, GSWDKindContent, Rec);
}

void TStockGSWDFile::ClearContent(TStockGSWDContent& Rec) { Rec = TStockGSWDContent{}; }

// ---- News ----

bool TIndexNewsFile::ReadFileList(TMemoryStream& Stream, TNewsFileListData& Rec) {
    if (!HeaderIs(Stream, NewsGroup, NewsKindFileList)) return false;
    TByteReader r(Stream, F10HeaderSize);
    Rec.Lead = r.U32();
    Rec.TimeKind = r.I32();
    Rec.Count = r.U32();
    // Count is read as U32 here, while the company-document and fund records carry U16 counts.
    ReadArray(r, Rec.Count, NewsFileListLayout::Size, Rec.Entries, [](TByteReader& e, TNewsFileList& v) {
        v.Key = e.I32();
        v.Text = e.Text(NewsFileListLayout::TextWidth);
    });
    return true;
}

void TIndexNewsFile::ClearFileList(TNewsFileListData& Rec) { Rec = TNewsFileListData{}; }

bool TIndexNewsFile::ReadTitles(TMemoryStream& Stream, TTitlesData& Rec) {
    if (!HeaderIs(Stream, NewsGroup, NewsKindTitles)) return false;
    TByteReader r(Stream, F10HeaderSize);
    Rec.Lead = r.U32();
    Rec.PeriodKey = r.I32();
    Rec.Count = r.U32();
    ReadArray(r, Rec.Count, TitlesLayout::Size, Rec.Titles, [](TByteReader& e, TTitles& v) {
        namespace L = TitlesLayout;
        const size_t b = e.Pos();
        v.Number = e.U32();
        v.Author = e.Text(L::TextWidth);
        v.Title = e.Text(L::TextWidth);
        v.Hidden = e.Text(L::TextWidth);
        v.Note = e.Text(L::TextWidth);
        // As with the company titles, the date is found by its offset from the element start
        // rather than by following the four texts.
        e.Seek(b + L::Date);
        v.Date = e.F64();
    });
    return true;
}

void TIndexNewsFile::ClearTitles(TTitlesData& Rec) { Rec = TTitlesData{}; }

bool TIndexNewsFile::ReadContent(TMemoryStream& Stream, TNewsContent& Rec) {
    if (!HeaderIs(Stream, NewsGroup, NewsKindContent)) return false;
    TByteReader r(Stream, F10HeaderSize);
    Rec.Lead = r.U32();
    Rec.Number = r.I32();
    ReadTextBlock(r, Rec.Length, Rec.Text);
    // DateTime follows the text block, so it is read correctly only if Block leaves the reader
    // just past the stored text.
    Rec.DateTime = r.F64();
    return true;
}

void TIndexNewsFile::ClearContent(TNewsContent& Rec) { Rec = TNewsContent{}; }

// ---- SCFX ----

bool TFundSCFXFile::ReadSCFXData(TMemoryStream& Stream, TFundSCFXData& Rec) {
    if (!HeaderIs(Stream, SCFXGroup, SCFXKindTitles)) return false;
    TByteReader r(Stream, F10HeaderSize);
    Rec.Lead = r.U32();
    // The fixed widths 20, 100, 100 and 40 must match the stored text fields. A wrong width shifts
    // every later field, including Count.
    Rec.FundType = r.Text(20);
    Rec.IssuePrice = r.F32();
    Rec.IssueUnits = r.F64();
    Rec.IssueDate = r.I32();
    Rec.ListDate = r.I32();
    Rec.Underwriter = r.Text(100);
    Rec.ListSponsor = r.Text(100);
    Rec.IssueMethod = r.Text(40);
    Rec.AllotRate = r.F32();
    Rec.Subscribers = r.F64();
    Rec.SubscribedUnits = r.F64();
    Rec.Count = r.U16();
    ReadArray(r, Rec.Count, SCFXTitleLayout::Size, Rec.Titles, [](TByteReader& e, TFundSCFXTitle& v) {
        v.Number = e.U32();
        v.Title = e.Text(SCFXTitleLayout::TitleWidth);
    });
    return true;
}

void TFundSCFXFile::ClearSCFXData(TFundSCFXData& Rec) { Rec = TFundSCFXData{}; }

// Fills the company-document content record with the same body layout, but accepts only the SCFX
// content codes.
bool TFundSCFXFile::ReadSCFXContent(TMemoryStream& Stream, TStockGSWDContent& Rec) {
    return ReadContentFile(Stream, SCFXGroup, SCFXKindContent, Rec);
}

// ---- JJKM ----

static void ReadJJKMInfo(TByteReader& e, TFundJJKMInfo& v) {
    namespace L = JJKMInfoLayout;
    const size_t b = e.Pos();
    // at seeks to a field's offset from the element start before each read. Padding between fields
    // is therefore skipped, and each field's position does not depend on the fields read before
    // it.
    auto at = [&](size_t off) -> TByteReader& { e.Seek(b + off); return e; };
    v.Date = at(L::Date).I32();
    v.PlacingPrice = at(L::PlacingPrice).F32();
    v.PlacingRatio = at(L::PlacingRatio).F32();
    v.RecordDate = at(L::RecordDate).I32();
    v.ExRightDate = at(L::ExRightDate).I32();
    v.HolderPayStart = at(L::HolderPayStart).I32();
    v.HolderPayEnd = at(L::HolderPayEnd).I32();
    v.ListDate = at(L::ListDate).I32();
    v.RaisedTotal = at(L::RaisedTotal).F64();
    v.PlacingCost = at(L::PlacingCost).F64();
    v.RaisedNet = at(L::RaisedNet).F64();
    v.Underwriter = at(L::Underwriter).Text(L::UnderwriterWidth);
    v.HolderTheoretical = at(L::HolderTheoretical).F64();
    v.HolderSubscribed = at(L::HolderSubscribed).F64();
    v.SponsorPrice = at(L::SponsorPrice).F32();
    v.SponsorTheoretical = at(L::SponsorTheoretical).F64();
    v.SponsorSubscribed = at(L::SponsorSubscribed).F64();
    v.SponsorRemaining = at(L::SponsorRemaining).F64();
    v.SponsorPayStart = at(L::SponsorPayStart).I32();
    v.SponsorPayEnd = at(L::SponsorPayEnd).I32();
    v.InstitutionUnits = at(L::InstitutionUnits).F64();
    v.InstitutionPrice = at(L::InstitutionPrice).F32();
    v.InstitutionPayStart = at(L::InstitutionPayStart).I32();
    v.InstitutionPayEnd = at(L::InstitutionPayEnd).I32();
    v.UnderwriterUnits = at(L::UnderwriterUnits).F64();
    v.UnderwriterPayStart = at(L::UnderwriterPayStart).I32();
    v.UnderwriterPayEnd = at(L::UnderwriterPayEnd).I32();
    v.BaseDate = at(L::BaseDate).I32();
    v.BaseUnits = at(L::BaseUnits).F64();
    v.NoticeDate = at(L::NoticeDate).I32();
    v.PlacingTotal = at(L::PlacingTotal).F64();
    v.HolderBonus = at(L::HolderBonus).F64();
}

bool TFundJJKMFile::ReadJJKMData(TMemoryStream& Stream, TFundJJKMData& Rec) {
    if (!HeaderIs(Stream, JJKMGroup, JJKMKindTitles)) return false;
    TByteReader r(Stream, F10HeaderSize);
    Rec.Lead = r.U32();
    Rec.InfoCount = r.U16();
    // ReadJJKMInfo is passed as the element reader; its offsets are relative to where the reader
    // stands at each element's start.
    ReadArray(r, Rec.InfoCount, JJKMInfoLayout::Size, Rec.Infos, ReadJJKMInfo);
    Rec.TitleCount = r.U16();
    // In these elements the date comes before the title, the reverse of the company-document
    // titles.
    ReadArray(r, Rec.TitleCount, JJKMTitleLayout::Size, Rec.Titles, [](TByteReader& e, TFundJJKMTitle& v) {
        v.Number = e.U32();
        v.Date = e.I32();
        v.Title = e.Text(JJKMTitleLayout::TitleWidth);
    });
    return true;
}

void TFundJJKMFile::ClearJJKMData(TFundJJKMData& Rec) { Rec = TFundJJKMData{}; }

// Same body as the company-document content, accepted only under the JJKM content codes.
bool TFundJJKMFile::ReadJJKMContent(TMemoryStream& Stream, TStockGSWDContent& Rec) {
    return ReadContentFile(Stream, JJKMGroup, JJKMKindContent, Rec);
}
