#include "records/uFundSeriesFiles.h"

#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "container/uZLibCompress.h"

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
