#pragma once
// TLsjzF10DataItem: fetches the yearly net-value history files of single funds into the shared
// history cache Data/F10/Fund/LSJJJZ/<code>/ and tells its owner when a date list (kind 13) or a
// year file (kind 43) has arrived. The owner reads the saved file itself. The events fire on a
// download worker: owners hand any work on windows to their window thread.
#include <string>

#include "items/uQuendalDataItem.h"

class TLsjzF10DataItem : public Quendal::TF10DataItem {
public:
    using Quendal::TF10DataItem::TF10DataItem;

    // <program folder>/Data/F10/Fund/LSJJJZ/
    std::string RootFolder() const;

    // Queues URL, to be saved as RootFolder + Code + "/" + FileName. Only a six-digit code and a
    // plain file name reach the disk; anything else queues nothing.
    void Request(const std::string& Code, const std::string& URL, const std::string& FileName) override;
    void ParseData(TMemoryStream& Stream) override;

    TNotifyEvent OnDateListReady;
    TNotifyEvent OnYearReady;
    // A request that brought no date list or year file: the transfer failed, or what arrived
    // does not unpack or is another kind of file. FileName is the name the request gave. The
    // owner can then fall back on what is saved, so a fetch it started always ends.
    std::function<void(Quendal::TF10DataItem& Sender, const std::string& FileName)> OnRequestFailed;
    // Every request ends here once, after its events above: Brought says whether it brought its
    // date list or year file. A request that could queue nothing (a refused code or name, a folder
    // that cannot be made) ends at once, not brought. A request of a URL still queued is folded
    // into the queued one by the download centre and ends with it, under the same file name.
    std::function<void(Quendal::TF10DataItem& Sender, const std::string& FileName, bool Brought)> OnRequestEnded;
    // When set, each queued download keeps the item alive until its file is saved: a file that
    // arrives after the owner let go (Detach) is still saved for the next time, only not parsed.
    bool SaveAfterRelease = false;

    // The server path of a year file and its file name ("<code>_<year>.F10").
    static std::string YearPath(const std::string& Code, int Year);
    static std::string YearFileName(const std::string& Code, int Year);

private:
    void FireFailed(const std::string& FileName);
    void FireEnded(const std::string& FileName, bool Brought);
    // Set by ParseData when the file it read was a date list or a year file (under the lock).
    bool FAnswered = false;
};
