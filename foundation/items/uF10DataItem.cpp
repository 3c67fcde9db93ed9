#include "items/uF10DataItem.h"

#include <algorithm>
#include <cstdint>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "container/uF10DataTypes.h"
#include "container/uZLibCompress.h"

TF10DataItem::TF10DataItem(std::shared_ptr<TDownCenter> Center) : TLeanDataItem(std::move(Center)) {
    DataPath = IncludeTrailingSlash(F10DataFolder());
}

TF10DataItem::~TF10DataItem() = default;

void TF10DataItem::SetCode(int32_t ACode) {
    std::lock_guard<std::recursive_mutex> g(FLock);
    Code = ACode;
    Clear();
    CodeText = GetFundCode(ACode);
}

void TF10DataItem::BuildPaths(const std::string& GroupFolder, const std::string& PageFolder) {
    std::lock_guard<std::recursive_mutex> g(FLock);
    try {
        PagePath = DataPath + GroupFolder + "/" + PageFolder + "/";
        CodePath.clear();
        CodeURL.clear();
        // Only a code of exactly six digits reaches a folder name or a URL.
        if (!IsSixDigitCode(CodeText)) return;
        CodePath = PagePath + CodeText + "/";
        GetBaseURL();
        CodeURL = BaseURL + GroupFolder + "/" + PageFolder + "/" + CodeText + "/";
        EnsureDirectory(CodePath);
    } catch (...) {
        // A failure while building the paths is ignored, as any later load simply finds nothing.
    }
}

std::string TF10DataItem::GetFundCode(int32_t ACode) {
    if (!CodeTable) return "500001";
    const char* text = CodeTable->GetCodeText(ACode);
    return text ? std::string(text) : std::string();
}

std::string TF10DataItem::GetBaseURL() {
    std::lock_guard<std::recursive_mutex> g(FLock);
    if (ConfigCenter) {
        const char* url = ConfigCenter->GetBaseURL();
        BaseURL = url ? url : "";
    }
    return BaseURL;
}

bool TF10DataItem::IsLoggedIn() {
    if (!ConfigCenter) return false;
    return ConfigCenter->IsLoggedIn();
}

void TF10DataItem::SetCodeTable(IIstravel* Table) {
    std::lock_guard<std::recursive_mutex> g(FLock);
    CodeTable = TIntfPtr<IIstravel>(Table);
}

void TF10DataItem::SetConfigCenter(ICorvaneCenter* Center) {
    std::lock_guard<std::recursive_mutex> g(FLock);
    ConfigCenter = TIntfPtr<ICorvaneCenter>(Center);
}

int32_t TF10DataItem::GetCode() {
    std::lock_guard<std::recursive_mutex> g(FLock);
    return Code;
}
std::string TF10DataItem::GetCodeText() {
    std::lock_guard<std::recursive_mutex> g(FLock);
    return CodeText;
}
std::string TF10DataItem::GetPagePath() {
    std::lock_guard<std::recursive_mutex> g(FLock);
    return PagePath;
}
std::string TF10DataItem::GetCodePath() {
    std::lock_guard<std::recursive_mutex> g(FLock);
    return CodePath;
}
std::string TF10DataItem::GetCodeURL() {
    std::lock_guard<std::recursive_mutex> g(FLock);
    return CodeURL;
}

void TF10DataItem::TransferEnded() {
    std::lock_guard<std::recursive_mutex> g(FLock);
    Fire(OnTransferEnded);
}

void TF10DataItem::Fire(const TNotifyEvent& Event) {
    if (Event && !Detached()) Event(*this);
}

void TF10DataItem::AddDownTaskByCode(int32_t ACode, const std::string& URL, uint8_t Priority, TDownDoneEvent OnDone) {
    try {
        AddDownTask(GetFundCode(ACode), URL, Priority, std::move(OnDone));
    } catch (...) {
    }
}

void TF10DataItem::AddDownTask(const std::string& Key, const std::string& URL, uint8_t Priority, TDownDoneEvent OnDone,
                               TDownErrorEvent OnFail) {
    try {
        if (!DownCenter) return;
        THttpReq req;
        req.Code = Key;
        req.URL = URL;
        req.Priority = Priority;
        // An item not owned through a shared reference could die under a running download: it
        // gets no downloads at all.
        std::shared_ptr<TF10DataItem> owned = std::static_pointer_cast<TF10DataItem>(weak_from_this().lock());
        if (!owned) return;
        std::weak_ptr<TF10DataItem> self = owned;
        // Either way a transfer ends, the page hears of it after the completion has run.
        req.OnDone = [self, done = std::move(OnDone)](const std::string& Code, TMemoryStream& Stream) {
            if (done) done(Code, Stream);
            if (auto item = self.lock()) item->TransferEnded();
        };
        req.OnFail = [self, fail = std::move(OnFail)](const std::string& Code, const std::string& Error) {
            if (fail) fail(Code, Error);
            if (auto item = self.lock()) item->TransferEnded();
        };
        req.SetTarget(owned);
        owned.reset();
        DownCenter->AddTask(req);
    } catch (...) {
    }
}

void TF10DataItem::LoadByRule(const TF10Load& Load) {
    std::lock_guard<std::recursive_mutex> g(FLock);
    if (CodePath.empty() || !IsPlainFileName(Load.FileName)) return;
    const std::string local = CodePath + Load.FileName;
    const bool saved = FileExists(local);
    const bool logged = IsLoggedIn();
    bool readLocal = false;
    bool download = false;
    switch (Load.Rule) {
    case TLoadRule::A:
        readLocal = !Load.Force && saved;
        download = !readLocal;
        break;
    case TLoadRule::APrime:
        readLocal = !logged && saved;
        download = !readLocal;
        break;
    case TLoadRule::B:
        readLocal = saved;
        download = logged;
        break;
    case TLoadRule::C:
        // The newest period may still change on the server: it is always fetched, never read locally.
        readLocal = !Load.Newest && !Load.Force && saved;
        download = !readLocal;
        break;
    case TLoadRule::D:
        readLocal = !Load.Force && saved;
        download = logged;
        break;
    }
    if (ReadingNoSavedFiles()) readLocal = false;
    if (readLocal) LoadFromFile(local);
    if (download) {
        std::string pagePath = PagePath;
        TF10Load load = Load;
        // The completion runs only while the item lives (the request holds a weak reference).
        AddDownTask(CodeText, CodeURL + Load.FileName, Load.Priority,
                    [this, load, pagePath](const std::string& Key, TMemoryStream& Stream) {
                        CompleteDownload(load, pagePath, Key, Stream);
                    });
    }
}

void TF10DataItem::CompleteDownload(const TF10Load& Load, const std::string& PagePathAtRequest, const std::string& Key,
                                    TMemoryStream& Packed) {
    // Only a six-digit key names a folder (the request's own code, whatever the item shows now).
    if (!IsSixDigitCode(Key)) return;
    TMemoryStream payload;
    bool unpacked = false;
    try {
        DecompressStream(Packed, payload);
        unpacked = true;
    } catch (...) {
    }
    std::string fileName = Load.FileName;
    if (unpacked) {
        {
            std::lock_guard<std::recursive_mutex> g(FLock);
            // Shown only while the item still shows that fund on that page: one item may serve
            // several pages, and a late file of the page left behind belongs to that page alone.
            bool current = !Detached() && Key == CodeText && PagePath == PagePathAtRequest &&
                           (!Load.StillWanted || Load.StillWanted());
            if (current) {
                payload.Seek(0);
                try {
                    ParseData(payload);
                } catch (...) {
                    // A record that cannot be read stays as far as it was read; the file is still saved.
                }
            }
        }
        if (Load.SaveName) {
            try {
                payload.Seek(0);
                std::string name = Load.SaveName(Key, payload);
                if (!name.empty() && IsPlainFileName(name)) fileName = name;
            } catch (...) {
            }
        }
    }
    // Saved after the lock is left, under the request's key and the period of this download.
    SaveDownloadedFile(PagePathAtRequest + Key + "/", fileName, Packed, Load.Group, Load.Kind);
}

std::function<std::string(const std::string&, TMemoryStream&)> TF10DataItem::PeriodSaveName(uint8_t Group, uint8_t Kind,
                                                                                              size_t BodyOffset,
                                                                                              const std::string& Suffix,
                                                                                              size_t Width) {
    return [Group, Kind, BodyOffset, Suffix, Width](const std::string& Key, TMemoryStream& Payload) -> std::string {
        TByteReader r(Payload.Bytes());
        if (r.Size() < F10HeaderSize + BodyOffset + Width) return std::string();
        r.Seek(9);
        if (r.U8() != Group) return std::string();
        if (r.U8() != Kind) return std::string();
        r.Seek(F10HeaderSize + BodyOffset);
        uint32_t period = Width == 2 ? r.U16() : r.U32();
        return Key + "_" + std::to_string(period) + Suffix;
    };
}

bool IsPlainFileName(const std::string& Name) {
    if (Name.empty() || Name == "." || Name == "..") return false;
    if (Name.find("..") != std::string::npos) return false;
    for (unsigned char ch : Name) {
        if (ch < 0x20 || ch == 0x7f || ch == '/' || ch == '\\' || ch == ':') return false;
    }
    return true;
}

bool SaveDownloadedFile(const std::string& Folder, const std::string& FileName, const TMemoryStream& Packed,
                        uint8_t Group, uint8_t Kind) {
    if (!IsPlainFileName(FileName) || Folder.empty()) return false;
    // A download that does not unpack never replaces a good saved file.
    uint8_t header[11] = {};
    size_t headerBytes = 0;
    const std::vector<uint8_t>& bytes = Packed.Bytes();
    if (!ProbeContainer(bytes.data(), bytes.size(), header, headerBytes)) return false;
    const std::string target = IncludeTrailingSlash(Folder) + FileName;

    // What is saved now, and whether it is good: it unpacks and has the expected family (or, with
    // none declared, a whole header).
    bool savedGood = false;
    uint8_t savedHeader[11] = {};
    size_t savedBytes = 0;
    std::vector<uint8_t> saved;
    if (FileExists(target) && ReadWholeFile(target, saved, MaxContainerPayload + 4096) &&
        ProbeContainer(saved.data(), saved.size(), savedHeader, savedBytes)) {
        savedGood = (Group || Kind) ? IsHeaderOfFamily(savedHeader, savedBytes, Group, Kind) : savedBytes >= F10HeaderSize;
    }
    if (savedGood) {
        const bool expected = (Group || Kind) ? IsHeaderOfFamily(header, headerBytes, Group, Kind)
                                              : IsHeaderOfFamily(header, headerBytes, savedHeader[9], savedHeader[10]);
        if (!expected) return false;
    }
    EnsureDirectory(Folder);
    return WriteFileAtomic(target, bytes);
}
