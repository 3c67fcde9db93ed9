#include "records/uFundSeriesFiles.h"

#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "container/uFundReadHelpers.h"
#include "container/uZLibCompress.h"

using fundread::HeaderIs;
using fundread::ReadArray;

// ---- LSJJJZ ----

void TFundLSJJJZFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(LSJJJZGroup, Stream, Rec);
}

bool TFundLSJJJZFile::ReadLSJJJZData(TMemoryStream& Stream, TFundLSJJJZData& Rec) {
    if (!HeaderIs(Stream, LSJJJZGroup, LSJJJZKindYear)) return false;
    TByteReader r(Stream, F10HeaderSize);
    Rec.Lead = r.U32();
    Rec.Flag = r.U8();
    Rec.Year = r.U16();
    Rec.Note = r.Text(20);
    Rec.Count = r.U16();
    ReadArray(r, Rec.Count, LSJJJZListLayout::Size, Rec.List, [](TByteReader& e, TFundLSJJJZ_List& v) {
        // The five fields are contiguous in the block.
        v.Date = e.I32();
        v.UnitValue = e.F32();
        v.TotalValue = e.F32();
        v.Change = e.F32();
        v.GrowthRate = e.F32();
    });
    return true;
}

void TFundLSJJJZFile::ClearLSJJJZData(TFundLSJJJZData& Rec) { Rec = TFundLSJJJZData{}; }

static void ReadLSJJJZSeries(TByteReader& r, std::vector<TFundLSJJJZ_Trend>& Out) {
    const uint16_t n = r.U16();
    ReadArray(r, n, LSJJJZTrendLayout::Size, Out, [](TByteReader& e, TFundLSJJJZ_Trend& v) {
        v.Date = e.I32();
        v.TotalValue = e.F32();
        v.IndexClose = e.F64();
    });
}

bool TFundLSJJJZFile::ReadTrendData(TMemoryStream& Stream, TFundLSJJJZ_TrendData& Rec) {
    if (!HeaderIs(Stream, LSJJJZGroup, LSJJJZKindTrend)) return false;
    TByteReader r(Stream, F10HeaderSize);
    Rec.Lead = r.U32();
    Rec.HasDaily = r.U8();
    Rec.Reserved = r.U32();
    ReadLSJJJZSeries(r, Rec.Daily);
    ReadLSJJJZSeries(r, Rec.Weekly);
    ReadLSJJJZSeries(r, Rec.Monthly);
    return true;
}

void TFundLSJJJZFile::ClearTrendData(TFundLSJJJZ_TrendData& Rec) { Rec = TFundLSJJJZ_TrendData{}; }

bool LoadLSJJJZYearFile(const std::string& Folder, const std::string& CodeText, int Year, TFundLSJJJZData& Rec) {
    TFundLSJJJZFile::ClearLSJJJZData(Rec);
    // Only six digits may become a folder or file name; a year outside 16 bits can never match
    // the year the file stores.
    if (!IsSixDigitCode(CodeText) || Year <= 0 || Year > 0xFFFF) return false;
    const std::string name = IncludeTrailingSlash(Folder) + "Fund/LSJJJZ/" + CodeText + "/" + CodeText + "_" +
                             std::to_string(Year) + ".F10";
    TMemoryStream payload;
    if (!LoadPackedFile(name, payload)) return false;
    TFundLSJJJZData rec;
    try {
        if (!TFundLSJJJZFile::ReadLSJJJZData(payload, rec)) return false;
    } catch (const EF10DataError&) {
        return false;
    }
    if (rec.Year != Year) return false;
    Rec = std::move(rec);
    return true;
}

// ---- STSL ----

void TFundSTSLFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(STSLGroup, Stream, Rec);
}

bool TFundSTSLFile::ReadSTSLData(TMemoryStream& Stream, TFundSTSLData& Rec) {
    if (!HeaderIs(Stream, STSLGroup, STSLKindYear)) return false;
    TByteReader r(Stream, F10HeaderSize);
    Rec.Lead = r.U32();
    Rec.Year = r.U16();
    Rec.Count = r.U16();
    ReadArray(r, Rec.Count, STSLListLayout::Size, Rec.List, [](TByteReader& e, TFundSTSL_List& v) {
        v.Date = e.I32();
        v.UnitValue = e.F32();
        v.Price = e.F32();
        v.Premium = e.F32();
        v.PremiumRate = e.F32();
    });
    return true;
}

void TFundSTSLFile::ClearSTSLData(TFundSTSLData& Rec) { Rec = TFundSTSLData{}; }

static void ReadSTSLSeries(TByteReader& r, std::vector<TFundSTSL_Trend>& Out) {
    const uint16_t n = r.U16();
    ReadArray(r, n, STSLTrendLayout::Size, Out, [](TByteReader& e, TFundSTSL_Trend& v) {
        v.Date = e.I32();
        v.UnitValue = e.F32();
        v.Price = e.F32();
    });
}

bool TFundSTSLFile::ReadSTSLTrend(TMemoryStream& Stream, TFundSTSL_TrendData& Rec) {
    if (!HeaderIs(Stream, STSLGroup, STSLKindTrend)) return false;
    TByteReader r(Stream, F10HeaderSize);
    Rec.Lead = r.U32();
    Rec.Reserved = r.U32();
    ReadSTSLSeries(r, Rec.Weekly);
    ReadSTSLSeries(r, Rec.Monthly);
    return true;
}

void TFundSTSLFile::ClearSTSLTrend(TFundSTSL_TrendData& Rec) { Rec = TFundSTSL_TrendData{}; }

// ---- CPTJ ----

void TFundCPTJFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(CPTJGroup, Stream, Rec);
}

bool TFundCPTJFile::ReadCPTJData(TMemoryStream& Stream, TFundCPTJData& Rec) {
    if (!HeaderIs(Stream, CPTJGroup, CPTJKindData)) return false;
    TByteReader r(Stream, F10HeaderSize);
    Rec.Lead = r.U32();
    Rec.ReportDate = r.U32();
    Rec.Count = r.U16();
    ReadArray(r, Rec.Count, CPTJLayout::Size, Rec.Seats, [](TByteReader& e, TFundCPTJ& v) {
        namespace L = CPTJLayout;
        const size_t b = e.Pos();
        v.Seat = e.Text(L::SeatWidth);
        e.Seek(b + L::TotalAmount);
        v.TotalAmount = e.F64();
        v.TotalRatio = e.F32();
        e.Seek(b + L::StockAmount);
        v.StockAmount = e.F64();
        v.StockRatio = e.F32();
        e.Seek(b + L::BondAmount);
        v.BondAmount = e.F64();
        v.BondRatio = e.F32();
        e.Seek(b + L::RepoAmount);
        v.RepoAmount = e.F64();
        v.RepoRatio = e.F32();
        e.Seek(b + L::Commission);
        v.Commission = e.F64();
        v.CommissionRatio = e.F32();
    });
    return true;
}

void TFundCPTJFile::ClearCPTJData(TFundCPTJData& Rec) { Rec = TFundCPTJData{}; }
