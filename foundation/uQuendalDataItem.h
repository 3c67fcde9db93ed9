#pragma once
// Quendal's smaller data item base (Quendal::TF10DataItem): a download center reference and a
// lock, no paths and no outside interfaces. Its items build their folder and queue their
// download in Request; the completion saves what arrived under the folder the request named and
// then parses it under the lock (SaveAndParse). The center is shared by every item of the
// program and ends when the last item lets go of it (FreeDownCenter in the destructor).
// Items are owned through std::shared_ptr: a download holds only a weak reference.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "uDownCenter.h"

class TMemoryStream;

namespace Quendal {

class TF10DataItem : public std::enable_shared_from_this<TF10DataItem> {
public:
    using TNotifyEvent = std::function<void(TF10DataItem& Sender)>;

    explicit TF10DataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter());
    virtual ~TF10DataItem();
    TF10DataItem(const TF10DataItem&) = delete;
    TF10DataItem& operator=(const TF10DataItem&) = delete;

    // Tests the header of an unpacked payload and fires the item's events (under the lock).
    virtual void ParseData(TMemoryStream& Stream) = 0;
    // Unpacks under the lock and parses; a stream that does not unpack is ignored.
    virtual void LoadFromStream(TMemoryStream& Stream);
    // Queues a download keyed by Key with a weak reference to the item; errors are swallowed.
    virtual void AddDownTask(const std::string& Key, const std::string& URL, uint8_t Priority, TDownDoneEvent OnDone);
    // Builds the item's folder and queues its download.
    virtual void Request(const std::string& Code, const std::string& URL, const std::string& FileName) = 0;

    // The working-set trim of the original has no counterpart here: it does nothing and, unlike
    // the original, pumps no window events.
    static void TrimWorkingSet() {}

    std::recursive_mutex& Lock() { return FLock; }
    // The owner lets go: after Detach returns no event fires any more.
    void Detach();

protected:
    // The completion of a request: saves Packed (when it unpacks) as Folder + FileName, the
    // folder and name the request itself named, then LoadFromStream.
    void SaveAndParse(const std::string& Folder, const std::string& FileName, TMemoryStream& Packed);
    // Fires an event when assigned and the item is not detached (callers hold the lock).
    void Fire(const TNotifyEvent& Event);

    std::shared_ptr<TDownCenter> DownCenter;
    std::recursive_mutex FLock;

private:
    bool FDetached = false;
};

}  // namespace Quendal
