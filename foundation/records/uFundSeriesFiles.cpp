#include "records/uFundSeriesFiles.h"

#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "container/uF10RecordIO.h"
#include "container/uZLibCompress.h"

using f10rec::ReadF10RecordOver;

// ---- LSJJJZ ----

void TFundLSJJJZFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(LSJJJZGroup, Stream, Rec);
}

bool TFundLSJJJZFile::ReadLSJJJZData(TMemoryStream& Stream, TFundLSJJJZData& Rec) {
    return ReadF10RecordOver(Stream, Rec);
}

void TFundLSJJJZFile::ClearLSJJJZData(TFundLSJJJZData& Rec) { Rec = TFundLSJJJZData{}; }

bool TFundLSJJJZFile::ReadTrendData(TMemoryStream& Stream, TFundLSJJJZ_TrendData& Rec) {
    return ReadF10RecordOver(Stream, Rec);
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

bool TFundSTSLFile::ReadSTSLData(TMemoryStream& Stream, TFundSTSLData& Rec) { return ReadF10RecordOver(Stream, Rec); }

void TFundSTSLFile::ClearSTSLData(TFundSTSLData& Rec) { Rec = TFundSTSLData{}; }

bool TFundSTSLFile::ReadSTSLTrend(TMemoryStream& Stream, TFundSTSL_TrendData& Rec) {
    return ReadF10RecordOver(Stream, Rec);
}

void TFundSTSLFile::ClearSTSLTrend(TFundSTSL_TrendData& Rec) { Rec = TFundSTSL_TrendData{}; }

// ---- CPTJ ----

void TFundCPTJFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(CPTJGroup, Stream, Rec);
}

bool TFundCPTJFile::ReadCPTJData(TMemoryStream& Stream, TFundCPTJData& Rec) { return ReadF10RecordOver(Stream, Rec); }

void TFundCPTJFile::ClearCPTJData(TFundCPTJData& Rec) { Rec = TFundCPTJData{}; }
