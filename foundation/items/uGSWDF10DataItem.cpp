/*
 * Implements the document item. SetCodeAndType maps the document type to its folders and loads the
 * titles. SetDoc records the wanted document and loads its content. ParseData routes each
 * completed file to the titles or the content by the header's kind. Both loads go through
 * LoadByRule with rule B at file priority. The content load adds a save name and a StillWanted
 * check against DocId. Methods hold the recursive lock, so completions cannot interleave with a
 * change of code or document.
 */
#include "items/uGSWDF10DataItem.h"

#include <mutex>

#include "base/ByteReader.h"
#include "base/TMemoryStream.h"

using Guard = std::lock_guard<std::recursive_mutex>;

TStockGSWDDataItem::TStockGSWDDataItem(std::shared_ptr<TDownCenter> Center) : TF10DataItem(std::move(Center)) {}

// Only types 1 to 6 have folders. Any other type maps to a pair of empty names.
std::pair<std::string, std::string> TStockGSWDDataItem::TypeFolders(int32_t DocType) {
    switch (DocType) {
    case 1: return {"Stock", "RCGG"};
    case 2: return {"Stock", "DQBG"};
    case 3: return {"Stock", "RZBG"};
    case 4: return {"Stock", "GSZC"};
    case 5: return {"Fund", "JJGG"};
    case 6: return {"Fund", "YJBG"};
    default: return {"", ""};
    }
}

void TStockGSWDDataItem::SetCodeAndType(int32_t DocType, int32_t ACode) {
    Guard g(Lock());
    // The code is taken even for an unknown type. Only the paths are withheld.
    TF10DataItem::SetCode(ACode);
    const auto [group, page] = TypeFolders(DocType);
    if (group.empty()) {
        // No folder for this type: nothing is read, saved or created (an empty folder name would
        // put the code's folder straight below the data folder).
        PagePath.clear();
        CodePath.clear();
        CodeURL.clear();
        return;
    }
    BuildPaths(group, page);
    LoadTitles(ACode);
}

void TStockGSWDDataItem::SetDoc(int32_t ADocId) {
    Guard g(Lock());
    DocId = ADocId;
    LoadContent(Code, ADocId);
}

void TStockGSWDDataItem::LoadTitles(int32_t) {
    Guard g(Lock());
    TF10Load load;
    load.FileName = CodeText + "_Titles.F10";
    load.Rule = TLoadRule::B;
    load.Priority = PriorityFile;
    LoadByRule(load);
}

void TStockGSWDDataItem::LoadContent(int32_t, int32_t ADocId) {
    Guard g(Lock());
    TStockGSWDFile::ClearContent(Content);
    Fire(OnContentChanged);
    TF10Load load;
    load.FileName = CodeText + "_" + std::to_string(ADocId) + "_Content.F10";
    load.Rule = TLoadRule::B;
    load.Priority = PriorityFile;
    // A download is saved under the number it carries, and shown only while it is still the
    // document asked for.
    load.SaveName = PeriodSaveName(GSWDGroup, GSWDKindContent, 4, "_Content.F10");
    // Each new SetDoc overwrites DocId, so a content requested earlier no longer matches once it
    // arrives.
    load.StillWanted = [this, ADocId] { return DocId == ADocId; };
    LoadByRule(load);
}

std::string TStockGSWDDataItem::GetCatalogName(uint32_t CategoryId) {
    Guard g(Lock());
    for (const TStockGSWDCatalog& c : TitleData.Catalogs)
        if (c.Category == (CategoryId & 0xFF)) return c.Name;
    return std::string();
}

void TStockGSWDDataItem::Clear() {
    Guard g(Lock());
    TStockGSWDFile::ClearTitleData(TitleData);
    Fire(OnTitlesChanged);
    TStockGSWDFile::ClearContent(Content);
    Fire(OnContentChanged);
}

void TStockGSWDDataItem::ParseData(TMemoryStream& Stream) {
    Guard g(Lock());
    // The stream is read from its start whatever its current position.
    Stream.Seek(0);
    TF10Header h;
    if (ReadF10Header(Stream, h) < 1 || h.Group != GSWDGroup) return;
    if (h.Kind == GSWDKindTitles) {
        TStockGSWDTitleData rec;
        TStockGSWDFile::ReadTitleData(Stream, rec);
        TitleData = std::move(rec);
        Fire(OnTitlesChanged);
    } else if (h.Kind == GSWDKindContent) {
        TByteReader r(Stream, F10HeaderSize);
        // A 4-byte word is skipped. FileDocId receives the id the file carries, kept apart from
        // the requested DocId.
        r.U32();
        FileDocId = r.I32();
        TStockGSWDContent rec;
        TStockGSWDFile::ReadContent(Stream, rec);
        Content = std::move(rec);
        Fire(OnContentChanged);
    }
}

void TStockGSWDDataItem::Refresh() {
    // Refresh reloads only the titles. The shown content is not reloaded.
    LoadTitles(GetCode());
}
