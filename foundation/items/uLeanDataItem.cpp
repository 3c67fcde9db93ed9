#include "items/uLeanDataItem.h"

#include "base/TMemoryStream.h"
#include "items/uF10DataItem.h"
#include "container/uZLibCompress.h"

TLeanDataItem::TLeanDataItem(std::shared_ptr<TDownCenter> Center) : DownCenter(std::move(Center)) {}

TLeanDataItem::~TLeanDataItem() { FreeDownCenter(DownCenter); }

void TLeanDataItem::LoadFromStream(TMemoryStream& Stream) {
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

void TLeanDataItem::AddDownTask(const std::string& Key, const std::string& URL, uint8_t Priority, TDownDoneEvent OnDone,
                                TDownErrorEvent OnFail) {
    try {
        if (!DownCenter) return;
        std::shared_ptr<TLeanDataItem> self = weak_from_this().lock();
        if (!self) return;
        THttpReq req;
        req.Code = Key;
        req.URL = URL;
        req.Priority = Priority;
        req.OnDone = std::move(OnDone);
        req.OnFail = std::move(OnFail);
        req.SetTarget(self);
        self.reset();
        DownCenter->AddTask(req);
    } catch (...) {
    }
}

void TLeanDataItem::SaveAndParse(const std::string& Folder, const std::string& FileName, TMemoryStream& Packed) {
    SaveDownloadedFile(Folder, FileName, Packed);
    {
        std::lock_guard<std::recursive_mutex> g(FLock);
        if (FDetached) return;
    }
    Packed.Seek(0);
    try {
        LoadFromStream(Packed);
    } catch (...) {
    }
}

void TLeanDataItem::Detach() {
    std::lock_guard<std::recursive_mutex> g(FLock);
    FDetached = true;
}
