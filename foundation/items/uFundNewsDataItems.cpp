/*
 * Implements the shared titles-and-content item. SetCode loads "<code>_Open.F10". SetPeriod stores
 * the chosen document number and loads its content file. ParseData sends each payload, by header
 * kind, to the titles reader or the content reader. The page codes given at construction fix
 * folder, group, kinds and rules, so SCFX and JJKM differ only in those and their reader
 * functions.
 */
#include "items/uFundNewsDataItems.h"

#include <mutex>

#include "base/ByteReader.h"
#include "base/TMemoryStream.h"

using Guard = std::lock_guard<std::recursive_mutex>;

TFundOpenContentDataItem::TFundOpenContentDataItem(const TPageCodes& Codes, std::shared_ptr<TDownCenter> Center)
    : TF10DataItem(std::move(Center)), FCodes(Codes) {}

void TFundOpenContentDataItem::Clear() {
    Guard g(Lock());
    ClearTitles();
    Fire(OnDateListChanged);
    TStockGSWDFile::ClearContent(Content);
    Fire(OnDataChanged);
}

void TFundOpenContentDataItem::SetCode(int32_t ACode) {
    Guard g(Lock());
    TF10DataItem::SetCode(ACode);
    BuildPaths("Fund", FCodes.Folder);
    LoadOpen(ACode, false);
}

void TFundOpenContentDataItem::ParseData(TMemoryStream& Stream) {
    Guard g(Lock());
    TF10Header h;
    // A header that cannot be read, or one of another group, is dropped without an event.
    if (ReadF10Header(Stream, h) < 1 || h.Group != FCodes.Group) return;
    if (h.Kind == FCodes.TitlesKind) {
        ReadTitles(Stream);
        Fire(OnDateListChanged);
    } else if (h.Kind == FCodes.ContentKind) {
        // Skips a 32-bit field after the header and records the document number the payload holds.
        TByteReader r(Stream, F10HeaderSize);
        r.U32();
        FilePeriod = r.I32();
        TStockGSWDContent rec;
        ReadContent(Stream, rec);
        Content = std::move(rec);
        Fire(OnDataChanged);
    }
}

void TFundOpenContentDataItem::LoadOpen(int32_t, bool Force) {
    Guard g(Lock());
    // Titles are emptied and announced before loading, so a view never shows the previous code's
    // titles while waiting.
    ClearTitles();
    Fire(OnDateListChanged);
    TF10Load load;
    load.FileName = CodeText + "_Open.F10";
    load.Rule = FCodes.TitlesRule;
    load.Priority = PriorityFile;
    load.Force = Force;
    LoadByRule(load);
}

void TFundOpenContentDataItem::LoadContent(int32_t, int32_t ANumber, bool Force) {
    Guard g(Lock());
    TStockGSWDFile::ClearContent(Content);
    Fire(OnDataChanged);
    TF10Load load;
    // Example: code text "X" with number 5 gives "X_5_Content.F10"; negative numbers are written
    // unsigned.
    load.FileName = CodeText + "_" + std::to_string(uint32_t(ANumber)) + "_Content.F10";
    load.Rule = FCodes.ContentRule;
    load.Priority = PriorityFile;
    load.Force = Force;
    load.SaveName = PeriodSaveName(FCodes.Group, FCodes.ContentKind, 4, "_Content.F10");
    // A download is parsed only while the chosen document is still this number.
    load.StillWanted = [this, ANumber] { return Period == ANumber; };
    LoadByRule(load);
}

void TFundOpenContentDataItem::SetPeriod(int32_t ANumber) {
    Guard g(Lock());
    // Period is set before the load so the load's StillWanted check accepts its own download.
    Period = ANumber;
    LoadContent(Code, ANumber, false);
}

void TFundOpenContentDataItem::Refresh() {
    Guard g(Lock());
    // Titles are forced only where RefreshForcesTitles is set (JJKM, not SCFX); the content of the
    // current document is always forced.
    LoadOpen(Code, FCodes.RefreshForcesTitles);
    LoadContent(Code, Period, true);
}

// ---- SCFX: titles and contents by rule B ----

TFundSCFXDataItem::TFundSCFXDataItem(std::shared_ptr<TDownCenter> Center)
    : TFundTitledContentDataItem({"SCFX", SCFXGroup, SCFXKindTitles, SCFXKindContent, TLoadRule::B, TLoadRule::B, false},
                                 {&TFundSCFXFile::ClearSCFXData, &TFundSCFXFile::ReadSCFXData, &TFundSCFXFile::ReadSCFXContent},
                                 std::move(Center)) {}

// ---- JJKM: titles by rule D, contents by rule A ----

TFundJJKMDataItem::TFundJJKMDataItem(std::shared_ptr<TDownCenter> Center)
    : TFundTitledContentDataItem({"JJKM", JJKMGroup, JJKMKindTitles, JJKMKindContent, TLoadRule::D, TLoadRule::A, true},
                                 {&TFundJJKMFile::ClearJJKMData, &TFundJJKMFile::ReadJJKMData, &TFundJJKMFile::ReadJJKMContent},
                                 std::move(Center)) {}
