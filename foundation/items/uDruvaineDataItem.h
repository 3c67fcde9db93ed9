#pragma once
// Druvaine's smaller data item base (Druvaine::TF10DataItem): the download center, the lock,
// DataPath (program folder + "Data/F10/") and the code text. Saved files follow the version rule
// of the other bases: an out-of-date file is not parsed and the item requests its files again
// (Reload) without reading a saved file. The center ends when the dialog's item lets go of it.
// Items are owned through std::shared_ptr: a download holds only a weak reference.
#include <functional>
#include <string>

#include "items/uLeanDataItem.h"

namespace Druvaine {

class TF10DataItem : public TLeanDataItem {
public:
    using TNotifyEvent = std::function<void(TF10DataItem& Sender)>;

    explicit TF10DataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter());

    virtual void Clear() = 0;
    // Loads a saved packed file: a current version is parsed; an older one is not, and Reload runs
    // with saved files out of reach. Every error is swallowed.
    virtual void LoadFromFile(const std::string& FileName);
    // Requests the item's files from the server again.
    virtual void Reload() = 0;
    virtual void SetCode(const std::string& Code) = 0;

    // There is no URL cache to clear here: the transfers never use a cache.
    static void ClearF10UrlCache() {}

protected:
    // True while the reload of an out-of-date file runs: loads read no saved file.
    bool ReadingNoSavedFiles() const { return FNoSavedFiles > 0; }
    void Fire(const TNotifyEvent& Event) {
        if (Event && !Detached()) Event(*this);
    }

    std::string DataPath;
    std::string CodeText;

private:
    int FNoSavedFiles = 0;
};

}  // namespace Druvaine
