/*
 * Implements the time-series items: the year-and-trend template shared by LSJJJZ and STSL, the
 * CPTJ period item, and the net-value dialog's LSJJJZ item. SetCode builds the code's folders and
 * queues the date list, plus the trend where there is one. LoadPeriod clears the shown record and
 * queues that period's file. Each completed file comes back through ParseData, which routes on the
 * header's group and kind and fires the matching event. The methods hold the item's recursive
 * lock, so a completion cannot interleave with a change of code or period. The dialog item
 * bypasses LoadByRule: it reads a saved file when there is one and then queues a download from a
 * server folder it builds itself.
 */
#include "items/uFundSeriesDataItems.h"

#include <mutex>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/IniFile.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// The period is written in decimal with no padding: code "000001" and period 5 give
// "000001_5.F10".
std::string PeriodName(const std::string& CodeText, uint32_t Period) { return CodeText + "_" + std::to_string(Period) + ".F10"; }

// One period's file, "<code>_<period>.F10", at file priority.
TF10DataItem::TF10Load PeriodFileLoad(const std::string& CodeText, uint32_t Period, TLoadRule Rule, bool Force) {
    TF10DataItem::TF10Load load;
    load.FileName = PeriodName(CodeText, Period);
    load.Rule = Rule;
    load.Priority = PriorityFile;
    load.Force = Force;
    return load;
}

}  // namespace

// ---- LSJJJZ and STSL ----

template <class TSeries>
TYearTrendDataItem<TSeries>::TYearTrendDataItem(std::shared_ptr<TDownCenter> Center)
    : TPeriodChoice<TTrendF10DataItem<typename TSeries::TTrend>, uint16_t>(
          TSeries::ListRule, &f10rec::ClearRecord<typename TSeries::TTrend>, std::move(Center)) {}

// Date list, record and trend are each cleared and then have their own event fired, so a listener
// is told about every field that was emptied.
template <class TSeries>
void TYearTrendDataItem<TSeries>::Clear() {
    Guard g(this->Lock());
    TF10File::ClearDateList(this->DateList);
    this->Fire(this->OnDateListChanged);
    f10rec::ClearRecord(Data);
    this->Fire(this->OnDataChanged);
    f10rec::ClearRecord(this->Trend);
    this->Fire(this->OnTrendChanged);
}

// The base SetCode runs before the folders are built and the loads are queued, because those
// depend on the item's code.
template <class TSeries>
void TYearTrendDataItem<TSeries>::SetCode(int32_t ACode) {
    Guard g(this->Lock());
    TF10DataItem::SetCode(ACode);
    this->BuildPaths("Fund", TSeries::Folder);
    // The date list and the trend are queued with the code. The year record waits until a year is
    // chosen.
    this->LoadDateList(ACode);
    this->LoadTrend(ACode);
}

template <class TSeries>
void TYearTrendDataItem<TSeries>::ParseData(TMemoryStream& Stream) {
    using TData = typename TSeries::TData;
    using TTrend = typename TSeries::TTrend;
    constexpr uint8_t Group = f10rec::TRecordDesc<TData>::Group;
    Guard g(this->Lock());
    TF10Header h;
    // A stream too short for a header, or one from another group, is ignored, so another page's
    // file landing here changes nothing.
    if (ReadF10Header(Stream, h) < 1 || h.Group != Group) return;
    if (h.Kind == F10KindDateList) {
        TF10DateListRec rec;
        TF10File::ReadDateList(Group, Stream, rec);
        this->DateList = std::move(rec);
        this->Fire(this->OnDateListChanged);
    } else if (h.Kind == f10rec::TRecordDesc<TTrend>::Kind) {
        TTrend rec;
        f10rec::ReadF10RecordOver(Stream, rec);
        this->Trend = std::move(rec);
        this->Fire(this->OnTrendChanged);
    } else if (h.Kind == f10rec::TRecordDesc<TData>::Kind) {
        // The year is read at YearOffset past the header (5 bytes for LSJJJZ, 4 for STSL).
        // FilePeriod keeps the year the file carries, which can differ from the chosen Period.
        TByteReader r(Stream, F10HeaderSize + TSeries::YearOffset);
        this->FilePeriod = r.U16();
        TData rec;
        f10rec::ReadF10RecordOver(Stream, rec);
        Data = std::move(rec);
        this->Fire(this->OnDataChanged);
    }
}

template <class TSeries>
void TYearTrendDataItem<TSeries>::LoadPeriod(int32_t, uint16_t AYear, bool Force) {
    using TDesc = f10rec::TRecordDesc<typename TSeries::TData>;
    Guard g(this->Lock());
    // The record is cleared before the load is queued, so a year that never arrives shows nothing
    // rather than the previous year's rows.
    f10rec::ClearRecord(Data);
    this->Fire(this->OnDataChanged);
    TF10DataItem::TF10Load load = PeriodFileLoad(this->CodeText, AYear, TSeries::YearRule, Force);
    // Only STSL sets Newest. It is set when the asked year is the first entry of the date list. An
    // empty list leaves it false.
    if (TSeries::NewestYearDownloaded) load.Newest = !this->DateList.Dates.empty() && this->DateList.Dates[0] == AYear;
    // The download is saved under the year read from its own bytes at YearOffset, the same place
    // ParseData reads FilePeriod. It is not saved under the year that was asked for.
    load.SaveName = this->PeriodSaveName(TDesc::Group, TDesc::Kind, TSeries::YearOffset, ".F10", 2);
    // Suppose year A is asked for and year B is chosen before A arrives. Period is then B, so A's
    // completion is no longer wanted.
    load.StillWanted = [this, AYear] { return this->Period == AYear; };
    this->LoadByRule(load);
}

template <class TSeries>
void TYearTrendDataItem<TSeries>::Chosen(bool Again) {
    // LSJJJZ reloads the trend only when Again is set. STSL reloads it on every choice because its
    // TrendWithYear is true.
    if (Again || TSeries::TrendWithYear) this->LoadTrend(this->Code);
}

// The template bodies live in this unit, so both series are instantiated here.
template class TYearTrendDataItem<TLSJJJZSeries>;
template class TYearTrendDataItem<TSTSLSeries>;

// ---- CPTJ ----

void TFundCPTJDataItem::Clear() {
    Guard g(Lock());
    TF10File::ClearDateList(DateList);
    Fire(OnDateListChanged);
    TFundCPTJFile::ClearCPTJData(Data);
    Fire(OnDataChanged);
}

void TFundCPTJDataItem::SetCode(int32_t ACode) {
    Guard g(Lock());
    TF10DataItem::SetCode(ACode);
    BuildPaths("Fund", "CPTJ");
    // CPTJ has no trend, so only the date list is queued with the code.
    LoadDateList(ACode);
}

void TFundCPTJDataItem::ParseData(TMemoryStream& Stream) {
    Guard g(Lock());
    TF10Header h;
    if (ReadF10Header(Stream, h) < 1 || h.Group != CPTJGroup) return;
    if (h.Kind == F10KindDateList) {
        TF10DateListRec rec;
        TFundCPTJFile::ReadDateList(Stream, rec);
        DateList = std::move(rec);
        Fire(OnDateListChanged);
    } else if (h.Kind == CPTJKindData) {
        TByteReader r(Stream, F10HeaderSize);
        // A 4-byte word after the header is skipped. The next 4 bytes are the period the file
        // carries.
        r.U32();
        FilePeriod = r.I32();
        TFundCPTJData rec;
        TFundCPTJFile::ReadCPTJData(Stream, rec);
        Data = std::move(rec);
        Fire(OnDataChanged);
    }
}

void TFundCPTJDataItem::LoadPeriod(int32_t, int32_t APeriod, bool Force) {
    Guard g(Lock());
    TFundCPTJFile::ClearCPTJData(Data);
    Fire(OnDataChanged);
    // The period file uses rule A, while the date list uses A' (set in the constructor).
    TF10Load load = PeriodFileLoad(CodeText, uint32_t(APeriod), TLoadRule::A, Force);
    load.SaveName = PeriodSaveName(CPTJGroup, CPTJKindData);
    load.StillWanted = [this, APeriod] { return Period == APeriod; };
    LoadByRule(load);
}

// ---- The net-value dialog's LSJJJZ item ----

void TDruvaineLSJJJZDataItem::SetServerHost(const std::string& Host) {
    Guard g(Lock());
    FServerHost = Host;
}

void TDruvaineLSJJJZDataItem::SetCodeText(const std::string& ACode) {
    Guard g(Lock());
    // Clear and the emptied paths come first. A code that fails the six-digit test therefore
    // leaves no data, folder or URL, and LoadAlways then returns at once.
    Clear();
    // The URL cache that the original cleared here does not exist on this platform: every
    // transfer fetches the file itself.
    PagePath = DataPath + "Fund/LSJJJZ/";
    CodeText.clear();
    CodePath.clear();
    CodeURL.clear();
    if (!IsSixDigitCode(ACode)) return;
    CodeText = ACode;
    // config.ini is read only while no host has been set.
    if (FServerHost.empty()) FServerHost = TrimText(TIniFile(SystemFolder() + "config.ini").ReadString("Server", "Host"));
    std::string host = FServerHost;
    while (!host.empty() && host.back() == '/') host.pop_back();
    CodePath = PagePath + ACode + "/";
    CodeURL = host + "/F10DATA/XFile/Fund/LSJJJZ/" + ACode + "/";
    // The code's folder is created before any load, so a completed download has a folder to be
    // saved in.
    EnsureDirectory(CodePath);
    LoadDateList();
    LoadTrend();
}

void TDruvaineLSJJJZDataItem::LoadAlways(const std::string& FileName, uint8_t Priority,
                                         std::function<std::string(const std::string&, TMemoryStream&)> SaveName,
                                         std::function<bool()> StillWanted) {
    // An empty CodePath (no valid code) or a name that fails IsPlainFileName stops the load before
    // the name is joined to the path or URL.
    if (CodePath.empty() || !IsPlainFileName(FileName)) return;
    const std::string local = CodePath + FileName;
    // The saved copy is shown first unless saved files are not to be read. The download is queued
    // in either case.
    if (!ReadingNoSavedFiles() && FileExists(local)) LoadFromFile(local);
    TF10DataItem::TF10Load load;
    load.FileName = FileName;
    load.Priority = Priority;
    load.SaveName = std::move(SaveName);
    load.StillWanted = std::move(StillWanted);
    // PagePath is captured when the load is queued and is handed to CompleteDownload along with
    // the load.
    const std::string pagePath = PagePath;
    AddDownTask(CodeText, CodeURL + FileName, Priority, [this, load, pagePath](const std::string& Key, TMemoryStream& Stream) {
        CompleteDownload(load, pagePath, Key, Stream);
    });
}

void TDruvaineLSJJJZDataItem::LoadDateList() {
    Guard g(Lock());
    TF10File::ClearDateList(DateList);
    Fire(OnDateListChanged);
    // The date list and the trend use PriorityDateList. The year file uses PriorityFile.
    LoadAlways(CodeText + "_DateList.F10", PriorityDateList, nullptr, nullptr);
}

void TDruvaineLSJJJZDataItem::LoadYear(uint16_t AYear) {
    Guard g(Lock());
    TFundLSJJJZFile::ClearLSJJJZData(Data);
    Fire(OnDataChanged);
    LoadAlways(PeriodName(CodeText, AYear), PriorityFile,
               PeriodSaveName(LSJJJZGroup, LSJJJZKindYear, TLSJJJZSeries::YearOffset, ".F10", 2),
               [this, AYear] { return Period == AYear; });
}

void TDruvaineLSJJJZDataItem::LoadTrend() {
    Guard g(Lock());
    TFundLSJJJZFile::ClearTrendData(Trend);
    Fire(OnTrendChanged);
    LoadAlways(CodeText + "_Trend.F10", PriorityDateList, nullptr, nullptr);
}

void TDruvaineLSJJJZDataItem::SetYear(uint16_t AYear) {
    Guard g(Lock());
    // Period is set before the load, so the StillWanted check in LoadYear compares against this
    // year.
    Period = AYear;
    LoadYear(AYear);
}

void TDruvaineLSJJJZDataItem::Refresh() {
    Guard g(Lock());
    // The year reloaded is the one held in Period.
    LoadDateList();
    LoadYear(Period);
    LoadTrend();
}
