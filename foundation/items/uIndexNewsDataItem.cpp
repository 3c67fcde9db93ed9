/*
 * Loads news for the index columns and for stock, fund and bond news. A category picks a fixed
 * chain of folders, under which the item loads a file list, sections of titles keyed by number,
 * and single contents by id. When logged in, the item downloads packed files itself and unpacks
 * them. It shows them only while they are still what was asked for, and it saves the packed bytes
 * under the number they carry. When not logged in, it reads saved files only. Every file goes
 * through ParseData, which routes on the header's kind.
 */
#include "items/uIndexNewsDataItem.h"

#include <mutex>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "container/uZLibCompress.h"

using Guard = std::lock_guard<std::recursive_mutex>;

namespace {
// These are the folder names of categories 1 to 53, indexed by category minus one.
const char* const IndexColumns[53] = {
    "JRTS", "HSGG", "SSGG", "YZBW", "GSLH", "ZXLH", "GGGG", "JJGG", "ZQGG", "CJTT", "GNCJ", "GSZX", "JRDD", "GJCJ",
    "JJDT", "HYDT", "ZBSC", "LZFT", "GSZB", "DPZS", "HMTJ", "YDGG", "BKJJ", "GGPL", "YJBG", "BJZM", "GSSZ", "HYBK",
    "DYBK", "GNBK", "ZLBK", "HGSJ", "HYSJ", "RDGN", "JJSJ", "JJSB", "JJPL", "ZCDP", "JJZS", "SGZQ", "XGQZ", "XGYJ",
    "XGTJ", "ZXKX", "GGZX", "ZXPL", "GGDP", "ZQZX", "ZSPL", "GGQJ", "MJZL", "JGGD", "BGZL"};

std::string TitlesName(int32_t Key) { return "Titles_" + std::to_string(Key) + ".F10"; }
std::string ContentName(int32_t Id) { return std::to_string(Id) + "_Content.F10"; }
}  // namespace

TIndexNewsDataItem::TIndexNewsDataItem(std::shared_ptr<TDownCenter> Center) : TF10DataItem(std::move(Center)) {}

std::vector<std::string> TIndexNewsDataItem::CategoryFolders(int32_t Category, const std::string& CodeText) {
    // Category 1 gives Index/JRTS and category 53 gives Index/BGZL. Categories 54 to 61 are the
    // fixed chains below, and the ones that end in CodeText are per code.
    if (Category >= 1 && Category <= 53) return {"Index", IndexColumns[Category - 1]};
    switch (Category) {
    case 54: return {"Stock", "News", CodeText};
    case 55: return {"Stock", "Comment", CodeText};
    case 56: return {"Fund", "News"};
    case 57: return {"Debt", "GZ", "News"};
    case 58: return {"Debt", "QZ", "News"};
    case 59: return {"Debt", "ZZ", "News", CodeText};
    case 60: return {"Debt", "ZZ", "Comment", CodeText};
    case 61: return {"Debt", "HG", "News"};
    default: return {};
    }
}

void TIndexNewsDataItem::SetCodeAndCategory(int32_t Category, int32_t ACode) {
    Guard g(Lock());
    TF10DataItem::SetCode(ACode);
    // The paths are emptied first, so a refused category leaves the item with no folder and every
    // load returns early.
    PagePath.clear();
    CodePath.clear();
    CodeURL.clear();
    const std::vector<std::string> parts = CategoryFolders(Category, CodeText);
    // Only fixed folder names and a six-digit code reach a path or a URL.
    if (parts.empty()) return;
    // An empty part, or a code part that is not six digits, stops the setup with the paths still
    // empty.
    for (const std::string& p : parts)
        if (p.empty() || (p == CodeText && !IsSixDigitCode(p))) return;
    // BaseURL is fetched before joining. Category 56, for example, gives DataPath + "Fund/News/"
    // and BaseURL + "Fund/News/".
    GetBaseURL();
    std::string path = DataPath, url = BaseURL;
    for (const std::string& p : parts) {
        path += p + "/";
        url += p + "/";
    }
    PagePath = CodePath = path;
    CodeURL = url;
    // A folder that cannot be created is ignored. The file list load still runs.
    try {
        EnsureDirectory(CodePath);
    } catch (...) {
    }
    LoadFileList();
}

void TIndexNewsDataItem::Download(const std::string& FileName, TWanted What, int32_t Which) {
    const std::string folder = PagePath;
    AddDownTask("000001", CodeURL + FileName, PriorityFile,
                [this, folder, What, Which](const std::string&, TMemoryStream& Packed) {
                    TMemoryStream payload;
                    try {
                        DecompressStream(Packed, payload);
                    } catch (...) {
                        return;   // a download that does not unpack is neither shown nor saved
                    }
                    {
                        Guard g(Lock());
                        // A file list is always wanted. A titles section or content is wanted only
                        // if its key or id is still the chosen one. Example: section 3 is queued,
                        // section 4 is chosen, then 3 arrives; 3 is not shown but is still saved
                        // below.
                        const bool wanted = !Detached() && folder == PagePath &&
                                            (What == TWanted::FileList || (What == TWanted::Titles && Which == TitlesKey) ||
                                             (What == TWanted::Content && Which == ContentId));
                        if (wanted) {
                            try {
                                payload.Seek(0);
                                // A parse failure is swallowed, so the save below still happens.
                                ParseData(payload);
                            } catch (...) {
                            }
                        }
                    }
                    // The saved name comes from the number the file itself carries.
                    std::string name = "FileList.F10";
                    if (What != TWanted::FileList) {
                        // The number is read from the unpacked payload, 4 bytes past the header.
                        // This is the same place ParseData reads FileTitlesKey and FileContentId.
                        // A payload shorter than header + 8 bytes is not saved.
                        TByteReader r(payload.Bytes());
                        if (r.Size() < F10HeaderSize + 8) return;
                        r.Seek(F10HeaderSize + 4);
                        const int32_t n = r.I32();
                        name = What == TWanted::Titles ? TitlesName(n) : ContentName(n);
                    }
                    // The packed bytes are what gets saved, not the unpacked payload.
                    SaveDownloadedFile(folder, name, Packed);
                });
}

void TIndexNewsDataItem::LoadFileList() {
    Guard g(Lock());
    if (CodePath.empty()) return;
    // When logged in the list is always downloaded. Otherwise only the saved copy is read.
    if (IsLoggedIn()) Download("FileList.F10", TWanted::FileList, 0);
    else LoadFromFile(CodePath + "FileList.F10");
}

void TIndexNewsDataItem::LoadTitles(int32_t Key) {
    Guard g(Lock());
    TIndexNewsFile::ClearTitles(Titles);
    Fire(OnTitlesChanged);
    if (CodePath.empty()) return;
    const std::string local = CodePath + TitlesName(Key);
    if (!IsLoggedIn()) {
        LoadFromFile(local);
        return;
    }
    // The newest section may still grow: it is always fetched; older ones are read when saved.
    const bool newest = Key == 1 || (!FileList.Entries.empty() && Key == FileList.Entries.front().Key);
    if (!newest && FileExists(local)) LoadFromFile(local);
    else Download(TitlesName(Key), TWanted::Titles, Key);
}

void TIndexNewsDataItem::LoadContent(int32_t Id, bool Force) {
    Guard g(Lock());
    TIndexNewsFile::ClearContent(Content);
    Fire(OnContentChanged);
    if (CodePath.empty()) return;
    const std::string local = CodePath + ContentName(Id);
    // Force skips the saved copy. When not logged in, Force is set or there is no saved copy, so
    // the content stays cleared.
    if (!Force && FileExists(local)) {
        LoadFromFile(local);
        return;
    }
    if (IsLoggedIn()) Download(ContentName(Id), TWanted::Content, Id);
}

void TIndexNewsDataItem::SetTitlesKey(int32_t Key) {
    Guard g(Lock());
    // The key is recorded before the load, so the wanted check in Download compares against it.
    TitlesKey = Key;
    LoadTitles(Key);
}

void TIndexNewsDataItem::SetContentId(int32_t Id) {
    Guard g(Lock());
    ContentId = Id;
    LoadContent(Id, false);
}

std::string TIndexNewsDataItem::GetFolder() {
    return GetCodePath();
}

void TIndexNewsDataItem::Clear() {
    Guard g(Lock());
    TIndexNewsFile::ClearFileList(FileList);
    Fire(OnFileListChanged);
    TIndexNewsFile::ClearTitles(Titles);
    Fire(OnTitlesChanged);
    TIndexNewsFile::ClearContent(Content);
    Fire(OnContentChanged);
}

void TIndexNewsDataItem::ParseData(TMemoryStream& Stream) {
    Guard g(Lock());
    // The stream is read from its start, whatever its position when it was handed in.
    Stream.Seek(0);
    TF10Header h;
    if (ReadF10Header(Stream, h) < 1 || h.Group != NewsGroup) return;
    if (h.Kind == NewsKindFileList) {
        TNewsFileListData rec;
        TIndexNewsFile::ReadFileList(Stream, rec);
        FileList = std::move(rec);
        Fire(OnFileListChanged);
    } else if (h.Kind == NewsKindTitles) {
        TByteReader r(Stream, F10HeaderSize);
        r.U32();
        FileTitlesKey = r.I32();
        TTitlesData rec;
        TIndexNewsFile::ReadTitles(Stream, rec);
        Titles = std::move(rec);
        Fire(OnTitlesChanged);
    } else if (h.Kind == NewsKindContent) {
        TByteReader r(Stream, F10HeaderSize);
        r.U32();
        FileContentId = r.I32();
        TNewsContent rec;
        TIndexNewsFile::ReadContent(Stream, rec);
        Content = std::move(rec);
        Fire(OnContentChanged);
    }
}

void TIndexNewsDataItem::Refresh() {
    // Refresh reloads only the file list. Titles and content are not reloaded.
    LoadFileList();
}
