#pragma once
// Druvaine's smaller data item base (Druvaine::TF10DataItem): the download center, the lock,
// DataPath (program folder + "Data/F10/") and the code text. Saved files follow the version rule
// of the other bases: an out-of-date file is not parsed and the item requests its files again
// (Reload) without reading a saved file. The center ends when the dialog's item lets go of it.
// Items are owned through std::shared_ptr: a download holds only a weak reference.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "uDownCenter.h"

class TMemoryStream;

namespace Druvaine {

class TF10DataItem : public std::enable_shared_from_this<TF10DataItem> {
public:
    using TNotifyEvent = std::function<void(TF10DataItem& Sender)>;

    explicit TF10DataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter());
    virtual ~TF10DataItem();
    TF10DataItem(const TF10DataItem&) = delete;
    TF10DataItem& operator=(const TF10DataItem&) = delete;

    virtual void Clear() = 0;
    virtual void ParseData(TMemoryStream& Stream) = 0;
    // Loads a saved packed file: a current version is parsed; an older one is not, and Reload runs
    // with saved files out of reach. Every error is swallowed.
    virtual void LoadFromFile(const std::string& FileName);
    virtual void LoadFromStream(TMemoryStream& Stream);
    virtual void AddDownTask(const std::string& Key, const std::string& URL, uint8_t Priority, TDownDoneEvent OnDone);
    // Requests the item's files from the server again.
    virtual void Reload() = 0;
    virtual void SetCode(const std::string& Code) = 0;

    // There is no URL cache to clear here: the transfers never use a cache.
    static void ClearF10UrlCache() {}

    std::recursive_mutex& Lock() { return FLock; }
    void Detach();

protected:
    // True while the reload of an out-of-date file runs: loads read no saved file.
    bool ReadingNoSavedFiles() const { return FNoSavedFiles > 0; }
    // Saves Packed (when it unpacks) as Folder + FileName, then parses it unless detached.
    void SaveAndParse(const std::string& Folder, const std::string& FileName, TMemoryStream& Packed);
    void Fire(const TNotifyEvent& Event);

    std::shared_ptr<TDownCenter> DownCenter;
    std::recursive_mutex FLock;
    std::string DataPath;
    std::string CodeText;

private:
    int FNoSavedFiles = 0;
    bool FDetached = false;
};

}  // namespace Druvaine
