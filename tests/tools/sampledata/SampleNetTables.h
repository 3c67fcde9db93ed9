#pragma once
// The open-end and closed-end net-value tables of the latest day in a written sample server tree,
// as the market pages read them (category 7000: sorted by code).
#include <string>

#include "base/TMemoryStream.h"
#include "container/uZLibCompress.h"
#include "records/uFundMarketFiles.h"

struct TSampleNetTables {
    TFundSSJJJZData Open;
    TFundFBSSJJJZData Closed;
};

// ServerRoot: the folder that holds F10DATA/. False when a table is missing or does not read.
inline bool ReadSampleNetTables(const std::string& ServerRoot, TSampleNetTables& Tables) {
    TMemoryStream open, closed;
    return LoadPackedFile(ServerRoot + "/F10DATA/XFile/Fund/SSJJJZ/101010/101010_7000.F10", open) &&
           TFundSSJJJZFile::ReadSSJJJZData(open, Tables.Open) &&
           LoadPackedFile(ServerRoot + "/F10DATA/XFile/Fund/SSJJJZ/202020/202020_7000.F10", closed) &&
           TFundFBSSJJJZFile::ReadFBSSJJJZData(closed, Tables.Closed);
}
