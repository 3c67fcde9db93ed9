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

// Date list and trend by rule B.
class TFundLSJJJZDataItem : public TTrendF10DataItem<TFundLSJJJZ_TrendData> {
public:
    explicit TFundLSJJJZDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TTrendF10DataItem(TLoadRule::B, &TFundLSJJJZFile::ClearTrendData, std::move(Center)) {}

    TFundLSJJJZData YearData;
    uint16_t Year = 0;

    void Clear() override;
    void SetCode(int32_t ACode) override;
    void ParseData(TMemoryStream& Stream) override;
    // The chosen year again, then the trend (the year file's rule takes no force).
    void Refresh() override;

    void LoadYear(int32_t ACode, uint16_t AYear, bool Force);
    void SetYear(uint16_t AYear);
};

// Date list and trend by rule A'.
class TFundSTSLDataItem : public TTrendF10DataItem<TFundSTSL_TrendData> {
public:
    explicit TFundSTSLDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TTrendF10DataItem(TLoadRule::APrime, &TFundSTSLFile::ClearSTSLTrend, std::move(Center)) {}

    TFundSTSLData Data;
    uint16_t Period = 0;

    void Clear() override;
    void SetCode(int32_t ACode) override;
    void ParseData(TMemoryStream& Stream) override;
    void Refresh() override;

    // The newest year of the date list is always downloaded; other years come from the saved
    // file unless forced.
    void LoadPeriod(int32_t ACode, uint16_t APeriod, bool Force);
    void SetPeriod(uint16_t APeriod);
};

// Date list by rule A'.
class TFundCPTJDataItem : public TDatedF10DataItem<int32_t> {
public:
    explicit TFundCPTJDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TDatedF10DataItem(TLoadRule::APrime, 0, std::move(Center)) {}

    TFundCPTJData Data;
    int32_t Period = 0;

    void Clear() override;
    void SetCode(int32_t ACode) override;
    void ParseData(TMemoryStream& Stream) override;
    void Refresh() override;

    void LoadPeriod(int32_t ACode, int32_t APeriod, bool Force);
    void SetPeriod(int32_t APeriod);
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
