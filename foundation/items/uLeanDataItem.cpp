#include "items/uLeanDataItem.h"

#include "base/AtomicFile.h"
#include "base/TMemoryStream.h"
#include "container/uF10DataTypes.h"
#include "container/uZLibCompress.h"
#include "items/uF10DataItem.h"

TLeanDataItem::TLeanDataItem(std::shared_ptr<TDownCenter> Center) : DownCenter(std::move(Center)) {}

TLeanDataItem::~TLeanDataItem() { FreeDownCenter(DownCenter); }

void TLeanDataItem::LoadFromFile(const std::string& FileName) {
    // The reload that an out-of-date file started reads no saved file at all.
    if (ReadingNoSavedFiles() || !FileExists(FileName)) return;
    std::lock_guard<std::recursive_mutex> g(FLock);
    try {
        // Unpacked in place and parsed from that one stream: the payload is neither copied into a
        // second stream nor unpacked a second time.
        TMemoryStream payload;
        if (!payload.LoadFromFile(FileName)) return;
        DecompressMemStream(payload);
        payload.Seek(0);
        TF10Header header;
        if (ReadF10Header(payload, header) < 1) return;
        if (IsCurrentF10Version(header)) {
            payload.Seek(0);
            ParseData(payload);
        } else {
            // An out-of-date file is never parsed; the reload it starts reads no saved file, so
            // this file is not reached a second time.
            ++FNoSavedFiles;
            try {
                ReloadAfterOutdatedFile();
            } catch (...) {
            }
            --FNoSavedFiles;
        }
    } catch (...) {
        // A damaged saved file leaves the record as the load left it.
    }
}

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

bool TLeanDataItem::Detached() const {
    std::lock_guard<std::recursive_mutex> g(FLock);
    return FDetached;
}
