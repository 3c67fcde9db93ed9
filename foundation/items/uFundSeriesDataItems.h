#pragma once
// Data items of the time-series pages: net-value history by year with its trend (LSJJJZ),
// premium and discount by year with its trend (STSL) and trading statistics by report period
// (CPTJ); and the net-value dialog's copy of the LSJJJZ item, which takes its code as text and
// reaches the data server's fixed folder without a configuration center.
//
// Each item keeps a date list, the record of the chosen period and, where the page has one, a
// trend, and fires OnDateListChanged, OnDataChanged and OnTrendChanged under its lock on the
// thread that completed the load. Records are read into scratch records that then replace the
// item's fields, so a partly read file never leaves stale entries.
#include <cstdint>
#include <string>

#include "items/uDatedF10DataItem.h"
#include "container/uF10DataTypes.h"
#include "records/uFundSeriesFiles.h"

// What sets the net-value history (LSJJJZ) and the premium pages (STSL) apart: their folder and
// records, where a year file stores its year, and the rules of their loads. A year file's group
// and kind, and the trend's kind, are their records' own.
struct TLSJJJZSeries {
    using TData = TFundLSJJJZData;
    using TTrend = TFundLSJJJZ_TrendData;
    static constexpr const char* Folder = "LSJJJZ";
    static constexpr size_t YearOffset = 5;  // after the leading word and a byte
    static constexpr TLoadRule ListRule = TLoadRule::B, YearRule = TLoadRule::B;
    static constexpr bool NewestYearDownloaded = false;
    static constexpr bool TrendWithYear = false;  // a chosen year loads the trend only on a refresh
};
struct TSTSLSeries {
    using TData = TFundSTSLData;
    using TTrend = TFundSTSL_TrendData;
    static constexpr const char* Folder = "STSL";
    static constexpr size_t YearOffset = 4;  // after the leading word
    static constexpr TLoadRule ListRule = TLoadRule::APrime, YearRule = TLoadRule::C;
    // The newest year of the date list is always downloaded; other years come from the saved file
    // unless forced.
    static constexpr bool NewestYearDownloaded = true;
    static constexpr bool TrendWithYear = true;
};

// A year page with a trend: date list and trend loaded with the code, the year file of the chosen
// year; the file is saved under the year read out of the download.
template <class TSeries>
class TYearTrendDataItem : public TPeriodChoice<TTrendF10DataItem<typename TSeries::TTrend>, uint16_t> {
public:
    typename TSeries::TData Data;

    void Clear() override;
    void SetCode(int32_t ACode) override;
    void ParseData(TMemoryStream& Stream) override;
    void LoadPeriod(int32_t ACode, uint16_t AYear, bool Force) override;

protected:
    explicit TYearTrendDataItem(std::shared_ptr<TDownCenter> Center);
    void Chosen(bool Again) override;
};

class TFundLSJJJZDataItem : public TYearTrendDataItem<TLSJJJZSeries> {
public:
    explicit TFundLSJJJZDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TYearTrendDataItem(std::move(Center)) {}
    // The net-value pages choose a year.
    void SetYear(uint16_t AYear) { SetPeriod(AYear); }
};

class TFundSTSLDataItem : public TYearTrendDataItem<TSTSLSeries> {
public:
    explicit TFundSTSLDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TYearTrendDataItem(std::move(Center)) {}
};

// Date list by rule A'.
class TFundCPTJDataItem : public TPeriodChoice<TDatedF10DataItem<int32_t>, int32_t> {
public:
    explicit TFundCPTJDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TPeriodChoice(TLoadRule::APrime, 0, std::move(Center)) {}

    TFundCPTJData Data;

    void Clear() override;
    void SetCode(int32_t ACode) override;
    void ParseData(TMemoryStream& Stream) override;
    void LoadPeriod(int32_t ACode, int32_t APeriod, bool Force) override;
};

// The net-value dialog's LSJJJZ item: the code arrives as text, and only six ASCII digits are
// taken (anything else loads, saves and creates nothing). Every load reads the saved file when
// there is one and then always queues the download: the dialog has no login state. The remote
// folder is the data server's Host (System/config.ini) + "/F10DATA/XFile/Fund/LSJJJZ/<code>/".
class TDruvaineLSJJJZDataItem : public TFundLSJJJZDataItem {
public:
    using TFundLSJJJZDataItem::TFundLSJJJZDataItem;

    // Clears the records, takes the code when it is six digits, builds the folders and loads the
    // date list and the trend.
    void SetCodeText(const std::string& ACode);
    void SetYear(uint16_t AYear);
    // Reached only when a saved file is out of date: asks the server for the date list, the
    // chosen year and the trend again without reading a saved file.
    void Refresh() override;
    // Host the item reaches ("http://127.0.0.1:8610"); read from System/config.ini when not set.
    void SetServerHost(const std::string& Host);

    void LoadDateList();
    void LoadYear(uint16_t AYear);
    void LoadTrend();

private:
    void LoadAlways(const std::string& FileName, uint8_t Priority, std::function<std::string(const std::string&, TMemoryStream&)> SaveName,
                    std::function<bool()> StillWanted);
    std::string FServerHost;
};
