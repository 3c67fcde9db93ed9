#include "items/uDruvaineDataItem.h"

#include "base/AtomicFile.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "items/uF10DataItem.h"
#include "container/uF10DataTypes.h"
#include "container/uZLibCompress.h"

namespace Druvaine {

TF10DataItem::TF10DataItem(std::shared_ptr<TDownCenter> Center) : TLeanDataItem(std::move(Center)) {
    DataPath = IncludeTrailingSlash(F10DataFolder());
}

void TF10DataItem::LoadFromFile(const std::string& FileName) {
    if (ReadingNoSavedFiles() || !FileExists(FileName)) return;
    std::lock_guard<std::recursive_mutex> g(FLock);
    try {
        TMemoryStream packed;
        if (!packed.LoadFromFile(FileName)) return;
        TMemoryStream payload;
        DecompressStream(packed, payload);
        payload.Seek(0);
        TF10Header header;
        if (ReadF10Header(payload, header) < 1) return;
        if (IsCurrentF10Version(header)) {
            payload.Seek(0);
            ParseData(payload);
        } else {
            ++FNoSavedFiles;
            try {
                Reload();
            } catch (...) {
            }
            --FNoSavedFiles;
        }
    } catch (...) {
    }
}

}  // namespace Druvaine
