#pragma once
// The part the account book's and the net-value dialog's smaller data item bases share: a
// download center reference that ends with the last item, a lock, downloads that hold only a weak
// reference to the item, and the completion that saves what arrived and then parses it unless the
// owner has let go. Items are owned through std::shared_ptr.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "download/uDownCenter.h"

class TMemoryStream;

class TLeanDataItem : public std::enable_shared_from_this<TLeanDataItem> {
public:
    explicit TLeanDataItem(std::shared_ptr<TDownCenter> Center);
    virtual ~TLeanDataItem();
    TLeanDataItem(const TLeanDataItem&) = delete;
    TLeanDataItem& operator=(const TLeanDataItem&) = delete;

    // Tests the header of an unpacked payload and fires the item's events (under the lock).
    virtual void ParseData(TMemoryStream& Stream) = 0;
    // Unpacks under the lock and parses; a stream that does not unpack is ignored.
    virtual void LoadFromStream(TMemoryStream& Stream);
    // Queues a download keyed by Key with a weak reference to the item; errors are swallowed.
    // OnFail, when given, hears of a request that brought nothing (see THttpReq::OnFail).
    virtual void AddDownTask(const std::string& Key, const std::string& URL, uint8_t Priority, TDownDoneEvent OnDone,
                             TDownErrorEvent OnFail = nullptr);

    std::recursive_mutex& Lock() { return FLock; }
    // The owner lets go: after Detach returns no event fires any more.
    void Detach();

protected:
    // Saves Packed (when it unpacks) as Folder + FileName, the folder and name the request itself
    // named, then parses it unless detached.
    void SaveAndParse(const std::string& Folder, const std::string& FileName, TMemoryStream& Packed);
    bool Detached() const { return FDetached; }

    std::shared_ptr<TDownCenter> DownCenter;
    std::recursive_mutex FLock;

private:
    bool FDetached = false;
};
