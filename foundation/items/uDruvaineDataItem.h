#pragma once
// Druvaine's smaller data item base (Druvaine::TF10DataItem): the data item base (loading rules,
// download center, lock) with DataPath (program folder + "Data/F10/") and the code text. An
// out-of-date saved file makes the item request its files again (Reload) without reading a saved
// file. The center ends when the dialog's item lets go of it. Items are owned through
// std::shared_ptr: a download holds only a weak reference.
#include <functional>
#include <string>

#include "items/uLeanDataItem.h"

namespace Druvaine {

class TF10DataItem : public TLeanDataItem {
public:
    using TNotifyEvent = std::function<void(TF10DataItem& Sender)>;

    explicit TF10DataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter());

    virtual void Clear() = 0;
    // Requests the item's files from the server again.
    virtual void Reload() = 0;
    virtual void SetCode(const std::string& Code) = 0;

    // There is no URL cache to clear here: the transfers never use a cache.
    static void ClearF10UrlCache() {}

protected:
    void ReloadAfterOutdatedFile() override { Reload(); }
    void Fire(const TNotifyEvent& Event) {
        if (Event && !Detached()) Event(*this);
    }

    std::string DataPath;
    std::string CodeText;
};

}  // namespace Druvaine
