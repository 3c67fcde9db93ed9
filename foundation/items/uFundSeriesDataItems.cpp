#include "items/uFundSeriesDataItems.h"

#include <mutex>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/IniFile.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Year files are saved under the 16-bit year read out of the download itself (never from a
// field of the item), at these offsets after the header: after the leading word and a byte in
// LSJJJZ, after the leading word in STSL.
constexpr size_t LSJJJZYearOffset = 5, STSLYearOffset = 4;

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

// ---- LSJJJZ ----

void TFundLSJJJZDataItem::Clear() {
    Guard g(Lock());
    TF10File::ClearDateList(DateList);
    Fire(OnDateListChanged);
    TFundLSJJJZFile::ClearLSJJJZData(YearData);
    Fire(OnDataChanged);
    TFundLSJJJZFile::ClearTrendData(Trend);
    Fire(OnTrendChanged);
}

void TFundLSJJJZDataItem::SetCode(int32_t ACode) {
    Guard g(Lock());
    TF10DataItem::SetCode(ACode);
    BuildPaths("Fund", "LSJJJZ");
    LoadDateList(ACode);
    LoadTrend(ACode);
}

void TFundLSJJJZDataItem::ParseData(TMemoryStream& Stream) {
    Guard g(Lock());
    TF10Header h;
    if (ReadF10Header(Stream, h) < 1 || h.Group != LSJJJZGroup) return;
    if (h.Kind == F10KindDateList) {
        TF10DateListRec rec;
        TFundLSJJJZFile::ReadDateList(Stream, rec);
        DateList = std::move(rec);
        Fire(OnDateListChanged);
    } else if (h.Kind == LSJJJZKindTrend) {
        TFundLSJJJZ_TrendData rec;
        TFundLSJJJZFile::ReadTrendData(Stream, rec);
        Trend = std::move(rec);
        Fire(OnTrendChanged);
    } else if (h.Kind == LSJJJZKindYear) {
        TByteReader r(Stream, F10HeaderSize);
        r.U32();
        r.U8();
        FilePeriod = r.U16();
        TFundLSJJJZData rec;
        TFundLSJJJZFile::ReadLSJJJZData(Stream, rec);
        YearData = std::move(rec);
        Fire(OnDataChanged);
    }
}

void TFundLSJJJZDataItem::LoadYear(int32_t, uint16_t AYear, bool Force) {
    Guard g(Lock());
    TFundLSJJJZFile::ClearLSJJJZData(YearData);
    Fire(OnDataChanged);
    TF10Load load = PeriodFileLoad(CodeText, AYear, TLoadRule::B, Force);
    load.SaveName = PeriodSaveName(LSJJJZGroup, LSJJJZKindYear, LSJJJZYearOffset, ".F10", 2);
    load.StillWanted = [this, AYear] { return Year == AYear; };
    LoadByRule(load);
}

void TFundLSJJJZDataItem::SetYear(uint16_t AYear) {
    Guard g(Lock());
    Year = AYear;
    LoadYear(Code, AYear, false);
}

void TFundLSJJJZDataItem::Refresh() {
    Guard g(Lock());
    LoadYear(Code, Year, true);
    LoadTrend(Code);
}

// ---- STSL ----

void TFundSTSLDataItem::Clear() {
    Guard g(Lock());
    TF10File::ClearDateList(DateList);
    Fire(OnDateListChanged);
    TFundSTSLFile::ClearSTSLData(Data);
    Fire(OnDataChanged);
    TFundSTSLFile::ClearSTSLTrend(Trend);
    Fire(OnTrendChanged);
}

void TFundSTSLDataItem::SetCode(int32_t ACode) {
    Guard g(Lock());
    TF10DataItem::SetCode(ACode);
    BuildPaths("Fund", "STSL");
    LoadDateList(ACode);
    LoadTrend(ACode);
}

void TFundSTSLDataItem::ParseData(TMemoryStream& Stream) {
    Guard g(Lock());
    TF10Header h;
    if (ReadF10Header(Stream, h) < 1 || h.Group != STSLGroup) return;
    if (h.Kind == F10KindDateList) {
        TF10DateListRec rec;
        TFundSTSLFile::ReadDateList(Stream, rec);
        DateList = std::move(rec);
        Fire(OnDateListChanged);
    } else if (h.Kind == STSLKindTrend) {
        TFundSTSL_TrendData rec;
        TFundSTSLFile::ReadSTSLTrend(Stream, rec);
        Trend = std::move(rec);
        Fire(OnTrendChanged);
    } else if (h.Kind == STSLKindYear) {
        TByteReader r(Stream, F10HeaderSize);
        r.U32();
        FilePeriod = r.U16();
        TFundSTSLData rec;
        TFundSTSLFile::ReadSTSLData(Stream, rec);
        Data = std::move(rec);
        Fire(OnDataChanged);
    }
}

void TFundSTSLDataItem::LoadPeriod(int32_t, uint16_t APeriod, bool Force) {
    Guard g(Lock());
    TFundSTSLFile::ClearSTSLData(Data);
    Fire(OnDataChanged);
    TF10Load load = PeriodFileLoad(CodeText, APeriod, TLoadRule::C, Force);
    load.Newest = !DateList.Dates.empty() && DateList.Dates[0] == APeriod;
    load.SaveName = PeriodSaveName(STSLGroup, STSLKindYear, STSLYearOffset, ".F10", 2);
    load.StillWanted = [this, APeriod] { return Period == APeriod; };
    LoadByRule(load);
}

void TFundSTSLDataItem::SetPeriod(uint16_t APeriod) {
    Guard g(Lock());
    Period = APeriod;
    LoadPeriod(Code, APeriod, false);
    LoadTrend(Code);
}

void TFundSTSLDataItem::Refresh() {
    Guard g(Lock());
    LoadPeriod(Code, Period, true);
    LoadTrend(Code);
}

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
    TF10Load load = PeriodFileLoad(CodeText, uint32_t(APeriod), TLoadRule::A, Force);
    load.SaveName = PeriodSaveName(CPTJGroup, CPTJKindData);
    load.StillWanted = [this, APeriod] { return Period == APeriod; };
    LoadByRule(load);
}

void TFundCPTJDataItem::SetPeriod(int32_t APeriod) {
    Guard g(Lock());
    Period = APeriod;
    LoadPeriod(Code, APeriod, false);
}

void TFundCPTJDataItem::Refresh() {
    Guard g(Lock());
    LoadPeriod(Code, Period, true);
}

// ---- The net-value dialog's LSJJJZ item ----

void TDruvaineLSJJJZDataItem::SetServerHost(const std::string& Host) {
    Guard g(Lock());
    FServerHost = Host;
}

void TDruvaineLSJJJZDataItem::SetCodeText(const std::string& ACode) {
    Guard g(Lock());
    Clear();
    // The URL cache that the original cleared here does not exist on this platform: every
    // transfer fetches the file itself.
    PagePath = DataPath + "Fund/LSJJJZ/";
    CodeText.clear();
    CodePath.clear();
    CodeURL.clear();
    if (!IsSixDigitCode(ACode)) return;
    CodeText = ACode;
    if (FServerHost.empty()) FServerHost = TrimText(TIniFile(SystemFolder() + "config.ini").ReadString("Server", "Host"));
    std::string host = FServerHost;
    while (!host.empty() && host.back() == '/') host.pop_back();
    CodePath = PagePath + ACode + "/";
    CodeURL = host + "/F10DATA/XFile/Fund/LSJJJZ/" + ACode + "/";
    EnsureDirectory(CodePath);
    LoadDateList();
    LoadTrend();
}

void TDruvaineLSJJJZDataItem::LoadAlways(const std::string& FileName, uint8_t Priority,
                                         std::function<std::string(const std::string&, TMemoryStream&)> SaveName,
                                         std::function<bool()> StillWanted) {
    if (CodePath.empty() || !IsPlainFileName(FileName)) return;
    const std::string local = CodePath + FileName;
    if (!ReadingNoSavedFiles() && FileExists(local)) LoadFromFile(local);
    TF10DataItem::TF10Load load;
    load.FileName = FileName;
    load.Priority = Priority;
    load.SaveName = std::move(SaveName);
    load.StillWanted = std::move(StillWanted);
    const std::string pagePath = PagePath;
    AddDownTask(CodeText, CodeURL + FileName, Priority, [this, load, pagePath](const std::string& Key, TMemoryStream& Stream) {
        CompleteDownload(load, pagePath, Key, Stream);
    });
}

void TDruvaineLSJJJZDataItem::LoadDateList() {
    Guard g(Lock());
    TF10File::ClearDateList(DateList);
    Fire(OnDateListChanged);
    LoadAlways(CodeText + "_DateList.F10", PriorityDateList, nullptr, nullptr);
}

void TDruvaineLSJJJZDataItem::LoadYear(uint16_t AYear) {
    Guard g(Lock());
    TFundLSJJJZFile::ClearLSJJJZData(YearData);
    Fire(OnDataChanged);
    LoadAlways(PeriodName(CodeText, AYear), PriorityFile, PeriodSaveName(LSJJJZGroup, LSJJJZKindYear, LSJJJZYearOffset, ".F10", 2),
               [this, AYear] { return Year == AYear; });
}

void TDruvaineLSJJJZDataItem::LoadTrend() {
    Guard g(Lock());
    TFundLSJJJZFile::ClearTrendData(Trend);
    Fire(OnTrendChanged);
    LoadAlways(CodeText + "_Trend.F10", PriorityDateList, nullptr, nullptr);
}

void TDruvaineLSJJJZDataItem::SetYear(uint16_t AYear) {
    Guard g(Lock());
    Year = AYear;
    LoadYear(AYear);
}

void TDruvaineLSJJJZDataItem::Refresh() {
    Guard g(Lock());
    LoadDateList();
    LoadYear(Year);
    LoadTrend();
}
