/*
 * Downloads account files into the account folder and, once each file arrives, fires an event
 * chosen by the table kind its header names.
 */
#include "uAccountDataItem.h"

#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "items/uF10DataItem.h"
#include "container/uF10DataTypes.h"
#include "records/uFundSsgk.h"

namespace {
constexpr uint8_t LatestNavGroup = 31;
constexpr uint8_t LatestNavKind = 41;
}  // namespace

namespace Quendal {

std::string TFundF10DataItem::AccountFolder() const { return ::AccountFolder(); }

void TFundF10DataItem::Request(const std::string& /*Code*/, const std::string& URL, const std::string& FileName) {
    TrimWorkingSet();
    // Only a plain file name is queued, so the file lands directly in the account folder.
    if (!IsPlainFileName(FileName)) return;
    const std::string folder = AccountFolder();
    try {
        // If the folder cannot be made, the request is dropped quietly.
        EnsureDirectory(folder);
    } catch (...) {
        return;
    }
    AddDownTask(FileName, URL, 1, [this, folder](const std::string& Key, TMemoryStream& Stream) {
        // The stream is rewound so that saving and parsing read it from its start.
        Stream.Seek(0);
        SaveAndParse(folder, Key, Stream);
    });
}

void TFundF10DataItem::ParseData(TMemoryStream& Stream) {
    TF10Header header;
    // A stream too short for a header fires nothing.
    if (ReadF10Header(Stream, header) < F10HeaderSize) return;
    if (header.Group == LatestNavGroup && header.Kind == LatestNavKind) Fire(OnChanged);
    if (header.Group == FundBonusGroup && header.Kind == FundBonusKind) Fire(OnBonusChanged);
}

}  // namespace Quendal
