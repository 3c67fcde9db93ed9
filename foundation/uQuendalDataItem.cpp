/*
 * Runs the download-and-parse path of Quendal's item base: AddDownTask queues a request that holds
 * the item weakly, and SaveAndParse stores what arrived and hands it to LoadFromStream, which
 * unpacks it and calls the derived ParseData under the lock. Detach sets a flag that SaveAndParse
 * and Fire both check.
 */
#include "uQuendalDataItem.h"

#include "TMemoryStream.h"
#include "uF10DataItem.h"
#include "uZLibCompress.h"

namespace Quendal {

TF10DataItem::TF10DataItem(std::shared_ptr<TDownCenter> Center) : DownCenter(std::move(Center)) {}

TF10DataItem::~TF10DataItem() { FreeDownCenter(DownCenter); }

void TF10DataItem::LoadFromStream(TMemoryStream& Stream) {
    std::lock_guard<std::recursive_mutex> g(FLock);
    TMemoryStream payload;
    try {
        DecompressStream(Stream, payload);
    } catch (...) {
        return;
    }
    payload.Seek(0);
    ParseData(payload);
}

void TF10DataItem::AddDownTask(const std::string& Key, const std::string& URL, uint8_t Priority, TDownDoneEvent OnDone) {
    try {
        if (!DownCenter) return;
        std::shared_ptr<TF10DataItem> self = weak_from_this().lock();
        // The task is dropped when no shared_ptr owns the item, since the request needs a
        // reference to it.
        if (!self) return;
        THttpReq req;
        req.Code = Key;
        req.URL = URL;
        req.Priority = Priority;
        req.OnDone = std::move(OnDone);
        req.SetTarget(self);
        self.reset();
        DownCenter->AddTask(req);
    } catch (...) {
    }
}

void TF10DataItem::SaveAndParse(const std::string& Folder, const std::string& FileName, TMemoryStream& Packed) {
    SaveDownloadedFile(Folder, FileName, Packed);
    {
        std::lock_guard<std::recursive_mutex> g(FLock);
        // A detached item still saves the file but parses nothing.
        if (FDetached) return;
    }
    Packed.Seek(0);
    try {
        LoadFromStream(Packed);
    } catch (...) {
    }
}

void TF10DataItem::Fire(const TNotifyEvent& Event) {
    if (Event && !FDetached) Event(*this);
}

void TF10DataItem::Detach() {
    std::lock_guard<std::recursive_mutex> g(FLock);
    FDetached = true;
}

}  // namespace Quendal
