/*
 * Implements the sales-agency data item: RequestFile queues a download, the completion saves the
 * stream below the XSZG folder through SaveAndParse on a download worker, and ParseData only fires
 * OnChanged, because the dialog reads the saved file itself.
 */
#include "uXszgDataItem.h"

#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "items/uF10DataItem.h"

namespace Druvaine {

void TFundF10DataItem::ParseData(TMemoryStream&) { Fire(OnChanged); }

void TFundF10DataItem::SetCode(const std::string& Code) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    // A code that is not six digits is stored as an empty string.
    CodeText = IsSixDigitCode(Code) ? Code : std::string();
}

void TFundF10DataItem::Request(const std::string& URL, const std::string& FileName) {
    ClearF10UrlCache();
    RequestFile(URL, FileName);
}

void TFundF10DataItem::RequestFile(const std::string& URL, const std::string& FileName) {
    if (!IsPlainFileName(FileName)) return;
    AddDownTask(FileName, URL, 1, [this](const std::string& Key, TMemoryStream& Stream) { SaveXszgFile(Key, Stream); });
}

void TFundF10DataItem::SaveXszgFile(const std::string& Key, TMemoryStream& Stream) {
    Stream.Seek(0);
    const std::string folder = XszgFolder();
    EnsureDirectory(folder);
    SaveAndParse(folder, Key, Stream);
}

}  // namespace Druvaine
