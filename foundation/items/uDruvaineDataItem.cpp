/*
 * Builds a Druvaine data item by passing the download center to the lean base and filling DataPath
 * from the F10 data folder.
 */
#include "items/uDruvaineDataItem.h"

#include "base/uCommonFuncs.h"
#include "items/uF10DataItem.h"

namespace Druvaine {

TF10DataItem::TF10DataItem(std::shared_ptr<TDownCenter> Center) : TLeanDataItem(std::move(Center)) {
    DataPath = IncludeTrailingSlash(F10DataFolder());
}

}  // namespace Druvaine
