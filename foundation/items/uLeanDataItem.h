#pragma once
// The one data item base. Every data item (the pages' TF10DataItem, the account book's and the
// net-value dialog's smaller bases) has: a download center reference that ends with the last
// item, a lock, downloads that hold only a weak reference to the item, the loading rules of saved
// and downloaded files, and the completion that saves what arrived and then parses it unless the
// owner has let go. Items are owned through std::shared_ptr.
//
// Loading rules, written here once: a packed stream is unpacked under the lock and parsed (one
// that does not unpack is ignored); a saved file of the current version is parsed, one of an
// older version is never parsed and makes the item ask for its files again
// (ReloadAfterOutdatedFile) with saved files out of reach, so that the old file is not read a
// second time.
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
    // Loads a saved packed file: a current version is parsed; an older one is not parsed and
    // ReloadAfterOutdatedFile runs with saved files out of reach. Every error is swallowed.
    virtual void LoadFromFile(const std::string& FileName);
    // Unpacks under the lock and parses; a stream that does not unpack is ignored; an error
    // raised by ParseData passes to the caller.
    virtual void LoadFromStream(TMemoryStream& Stream);
    // Queues a download keyed by Key with a weak reference to the item; errors are swallowed.
    // OnFail, when given, hears of a request that brought nothing (see THttpReq::OnFail).
    virtual void AddDownTask(const std::string& Key, const std::string& URL, uint8_t Priority, TDownDoneEvent OnDone,
                             TDownErrorEvent OnFail = nullptr);

    // Held while a record is parsed and swapped; readers of the records take it too.
    std::recursive_mutex& Lock() { return FLock; }
    // The owner lets go: after Detach returns no event fires any more and no download is parsed.
    void Detach();
    bool Detached() const;

protected:
    // What the item does when a saved file is out of date: ask the server for its files again.
    // It runs under the lock while loads read no saved file. The default does nothing.
    virtual void ReloadAfterOutdatedFile() {}
    // True while ReloadAfterOutdatedFile runs: loads read no saved file.
    bool ReadingNoSavedFiles() const { return FNoSavedFiles > 0; }
    // Saves Packed (when it unpacks) as Folder + FileName, the folder and name the request itself
    // named, then parses it unless detached.
    void SaveAndParse(const std::string& Folder, const std::string& FileName, TMemoryStream& Packed);

    std::shared_ptr<TDownCenter> DownCenter;
    mutable std::recursive_mutex FLock;

private:
    int FNoSavedFiles = 0;
    bool FDetached = false;
};
