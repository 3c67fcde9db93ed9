#pragma once
// Records and readers of the six report-period holdings files: sponsors (FQR), holdings of
// securities (TZMX), holding changes (CCTZ), industry portfolio (HYTZ), asset allocation (ZCTZ)
// and a management company's cross-holdings (GSCC). Each page keeps a date list and one file per
// report period; every period body starts with the uint32 leading field and the uint32 report
// date. Texts are held as UTF-8. Each record's layout is described once, below the records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "container/uF10RecordDesc.h"
#include "container/uF10RecordFile.h"

class TMemoryStream;
struct TF10DateListRec;

namespace F10Period {
constexpr uint8_t FQRGroup = 19, FQRKind = 26;
constexpr uint8_t TZMXGroup = 9, TZMXKind = 14;
constexpr uint8_t CCTZGroup = 23, CCTZKind = 30;
constexpr uint8_t HYTZGroup = 12, HYTZKind = 19;
constexpr uint8_t ZCTZGroup = 24, ZCTZKind = 31;
constexpr uint8_t GSCCGroup = 29, GSCCKind = 39;
}

// ---- Sponsors (FQR, group 19 kind 26), sponsors stored field by field ----

struct TFundFQR {
    std::string Name;        // 发起人名称, text 100
    std::string LegalRep;    // 法定代表人, text 20
    double Units = 0;        // 持有份额(万份)
    float Share = 0;         // 占基金份额比例
    double Reserved1 = 0;    // not shown
    uint32_t Reserved2 = 0;  // not shown
    std::string Intro;       // 发起人简介: uint32 length then the text
    bool operator==(const TFundFQR&) const = default;
};
struct TFundFQRData {
    uint32_t Lead = 0;
    uint32_t ReportDate = 0;
    std::vector<TFundFQR> Sponsors;
    bool operator==(const TFundFQRData&) const = default;
};

// ---- Holdings of securities (TZMX, group 9 kind 14) ----

struct TFundTZMX_StockHis {
    int32_t Date = 0;
    double Units = 0;       // ten thousands of shares
    double FloatShare = 0;  // percent of the float
    bool operator==(const TFundTZMX_StockHis&) const = default;
};
struct TFundTZMX_Top10Rec {
    std::string Code;       // text 6
    std::string Name;       // text 10
    double NetShare = 0;    // percent of net value
    std::vector<TFundTZMX_StockHis> History;
    bool operator==(const TFundTZMX_Top10Rec&) const = default;
};

struct TFundTZMX_Stock {
    std::string Name;         // 持仓名称
    std::string Code;         // 代码
    double MarketValue = 0;   // 市值(万元)
    double NetShare = 0;      // 占净值比例(%)
    double Shares = 0;        // 持股数(万股)
    double FloatShare = 0;    // 占流通盘(A股)比例
    double TotalShare = 0;    // 占总股本比例
    bool operator==(const TFundTZMX_Stock&) const = default;
};
struct TFundTZMXData {
    uint32_t Lead = 0;
    uint32_t ReportDate = 0;
    std::vector<TFundTZMX_Top10Rec> Top10;
    std::vector<TFundTZMX_Stock> Stocks;
    bool operator==(const TFundTZMXData&) const = default;
};

// ---- Holding changes (CCTZ, group 23 kind 30) ----

struct TFundCCTZ {
    std::string Name;           // 证券名称
    std::string Code;           // 证券代码
    uint8_t Kind = 0;           // 0 stock, 1 bond
    std::string ChangeKind;     // 变动类型
    double Change = 0;          // 持仓变动(万股)
    float ChangeRate = 0;       // 增减幅度
    double ValueChange = 0;     // 市值变动(万元)
    float NetShareChange = 0;   // 净值占比变动
    bool operator==(const TFundCCTZ&) const = default;
};
struct TFundCCTZData {
    uint32_t Lead = 0;
    uint32_t ReportDate = 0;
    std::vector<TFundCCTZ> Changes;
    bool operator==(const TFundCCTZData&) const = default;
};

// ---- Industry portfolio (HYTZ, group 12 kind 19) ----

struct TFundHYTZ_Top10 {
    std::string Name;
    float Share = 0;
    bool operator==(const TFundHYTZ_Top10&) const = default;
};
struct TFundHYTZ_Proportion {
    int32_t Date = 0;
    float Share = 0;
    bool operator==(const TFundHYTZ_Proportion&) const = default;
};
struct TFundHYTZ_Trend {
    int32_t Date = 0;
    float Share = 0;     // share of the industry in net value
    float NetValue = 0;  // net value of the fund
    bool operator==(const TFundHYTZ_Trend&) const = default;
};
struct TFundHYTZ_ListRec {
    std::string Name;         // 项目, text 50
    double MarketValue = 0;   // 市值(万元)
    float Share = 0;          // 占净值比例
    std::string Change;       // 持仓变动, text 20
    float ShareChange = 0;    // 占净值比例变动
    double ValueChange = 0;   // 市值变动(万元)
    std::vector<TFundHYTZ_Proportion> Proportions;
    std::vector<TFundHYTZ_Trend> Trend;
    bool operator==(const TFundHYTZ_ListRec&) const = default;
};
struct TFundHYTZData {
    uint32_t Lead = 0;
    uint32_t ReportDate = 0;
    std::vector<TFundHYTZ_Top10> Top10;
    std::vector<TFundHYTZ_ListRec> List;
    bool operator==(const TFundHYTZData&) const = default;
};

// ---- Asset allocation (ZCTZ, group 24 kind 31) ----

struct TFundZCTZ_WorthTrend {
    int32_t Date = 0;
    double NetAssets = 0;
    double IndexClose = 0;  // Shanghai composite close
    bool operator==(const TFundZCTZ_WorthTrend&) const = default;
};
struct TFundZCTZ_Proportion {
    int32_t Date = 0;
    float Share = 0;
    bool operator==(const TFundZCTZ_Proportion&) const = default;
};
struct TFundZCTZ_Trend {
    int32_t Date = 0;
    float Share = 0;
    double IndexClose = 0;
    bool operator==(const TFundZCTZ_Trend&) const = default;
};
struct TFundZCTZ_ListRec {
    std::string Name;         // 项目, text 50
    double MarketValue = 0;   // 市值(万元)
    float Share = 0;          // 占资产净值比例
    std::string Change;       // 持仓变动, text 20
    float ShareChange = 0;    // 占资产净值比例变动
    double ValueChange = 0;   // 市值变动(万元)
    std::vector<TFundZCTZ_Proportion> Proportions;
    std::vector<TFundZCTZ_Trend> Trend;
    bool operator==(const TFundZCTZ_ListRec&) const = default;
};
struct TFundZCTZData {
    uint32_t Lead = 0;
    uint32_t ReportDate = 0;
    double NetAssets = 0;     // 资产净值(万元)
    double ValueChange = 0;   // 市值变动(万元)
    std::vector<TFundZCTZ_WorthTrend> WorthTrend;
    std::vector<TFundZCTZ_ListRec> List;
    bool operator==(const TFundZCTZData&) const = default;
};

// ---- Cross-holdings of a management company's funds (GSCC, group 29 kind 39) ----

struct TFundGSCC_Detail {
    std::string FundName;   // 持有基金(搜索)
    double Units = 0;       // 持有量(万)
    float Share = 0;        // 占A股比例
    double Change = 0;      // 增减(万)
    float ChangeRate = 0;   // 增减比例
    bool operator==(const TFundGSCC_Detail&) const = default;
};
struct TFundGSCC_Last6 {
    int32_t Date = 0;
    double Units = 0;
    bool operator==(const TFundGSCC_Last6&) const = default;
};
struct TFundGSCC_StockRec {
    std::string Name;       // 个股, text 50
    double Units = 0;       // 持仓量(万)
    float Share = 0;        // 占A股比例
    double Change = 0;      // 增减(万)
    float ChangeRate = 0;   // 增减比例
    std::vector<TFundGSCC_Detail> Funds;
    std::vector<TFundGSCC_Last6> Last6;
    bool operator==(const TFundGSCC_StockRec&) const = default;
};
struct TFundGSCCData {
    uint32_t Lead = 0;
    uint32_t ReportDate = 0;
    std::string Company;    // text 100
    std::vector<TFundGSCC_StockRec> Stocks;
    bool operator==(const TFundGSCCData&) const = default;
};

// ---- Layouts: one description per record, read by the readers below, written by the sample
// data tool and named by the dump tool. Blocks give each field's offset (the bytes between are
// padding); the other records are stored field after field.

namespace f10rec {

// Every period body starts with the leading field and the report date.
template <class R>
constexpr auto PeriodHead() {
    return std::tuple{Field("lead", Next, TFieldType::U32, &R::Lead),
                      Field("reportDate", Next, TFieldType::U32, &R::ReportDate)};
}

template <> struct TRecordDesc<TFundFQR> {
    using R = TFundFQR;
    using enum TFieldType;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("name", Next, Text, 100, &R::Name),
        Field("legalRep", Next, Text, 20, &R::LegalRep),
        Field("units", Next, F64, &R::Units),
        Field("share", Next, F32, &R::Share),
        Field("reserved1", Next, F64, &R::Reserved1),
        Field("reserved2", Next, U32, &R::Reserved2),
        Field("intro", Next, TextBlock, &R::Intro),
    };
};

template <> struct TRecordDesc<TFundFQRData> {
    using R = TFundFQRData;
    static constexpr uint8_t Group = F10Period::FQRGroup, Kind = F10Period::FQRKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields =
        std::tuple_cat(PeriodHead<R>(), std::tuple{Field("sponsors", Next, TFieldType::Array16, &R::Sponsors)});
};

// A past holding of a top-ten stock.
template <> struct TRecordDesc<TFundTZMX_StockHis> {
    using R = TFundTZMX_StockHis;
    using enum TFieldType;
    static constexpr size_t Size = 24;
    static constexpr auto Fields = std::tuple{
        Field("date", 0, I32, &R::Date),
        Field("units", 8, F64, &R::Units),
        Field("floatShare", 16, F64, &R::FloatShare),
    };
};

template <> struct TRecordDesc<TFundTZMX_Top10Rec> {
    using R = TFundTZMX_Top10Rec;
    using enum TFieldType;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("code", Next, Text, 6, &R::Code),
        Field("name", Next, Text, 10, &R::Name),
        Field("netShare", Next, F64, &R::NetShare),
        Field("history", Next, Array16, &R::History),
    };
};

// One security held.
template <> struct TRecordDesc<TFundTZMX_Stock> {
    using R = TFundTZMX_Stock;
    using enum TFieldType;
    static constexpr size_t Size = 64;
    static constexpr auto Fields = std::tuple{
        Field("name", 0, Text, 10, &R::Name),
        Field("code", 11, Text, 12, &R::Code),
        Field("marketValue", 24, F64, &R::MarketValue),
        Field("netShare", 32, F64, &R::NetShare),
        Field("shares", 40, F64, &R::Shares),
        Field("floatShare", 48, F64, &R::FloatShare),
        Field("totalShare", 56, F64, &R::TotalShare),
    };
};

template <> struct TRecordDesc<TFundTZMXData> {
    using R = TFundTZMXData;
    static constexpr uint8_t Group = F10Period::TZMXGroup, Kind = F10Period::TZMXKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields =
        std::tuple_cat(PeriodHead<R>(), std::tuple{Field("top10", Next, TFieldType::Array16, &R::Top10),
                                                   Field("stocks", Next, TFieldType::Array16, &R::Stocks)});
};

// One change of a holding (Kind: 0 stock, 1 bond).
template <> struct TRecordDesc<TFundCCTZ> {
    using R = TFundCCTZ;
    using enum TFieldType;
    static constexpr size_t Size = 104;
    static constexpr auto Fields = std::tuple{
        Field("name", 0, Text, 40, &R::Name),
        Field("code", 41, Text, 6, &R::Code),
        Field("kind", 48, U8, &R::Kind),
        Field("changeKind", 49, Text, 22, &R::ChangeKind),
        Field("change", 72, F64, &R::Change),
        Field("changeRate", 80, F32, &R::ChangeRate),
        Field("valueChange", 88, F64, &R::ValueChange),
        Field("netShareChange", 96, F32, &R::NetShareChange),
    };
};

template <> struct TRecordDesc<TFundCCTZData> {
    using R = TFundCCTZData;
    static constexpr uint8_t Group = F10Period::CCTZGroup, Kind = F10Period::CCTZKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields =
        std::tuple_cat(PeriodHead<R>(), std::tuple{Field("changes", Next, TFieldType::Array16, &R::Changes)});
};

// One of the ten largest industries.
template <> struct TRecordDesc<TFundHYTZ_Top10> {
    using R = TFundHYTZ_Top10;
    using enum TFieldType;
    static constexpr size_t Size = 56;
    static constexpr auto Fields = std::tuple{
        Field("name", 0, Text, 50, &R::Name),
        Field("share", 52, F32, &R::Share),
    };
};

// The industry and asset lists store their proportion points alike.
template <class R>
struct TProportionDesc {
    using enum TFieldType;
    static constexpr size_t Size = 8;
    static constexpr auto Fields = std::tuple{
        Field("date", 0, I32, &R::Date),
        Field("share", 4, F32, &R::Share),
    };
};
template <> struct TRecordDesc<TFundHYTZ_Proportion> : TProportionDesc<TFundHYTZ_Proportion> {};
template <> struct TRecordDesc<TFundZCTZ_Proportion> : TProportionDesc<TFundZCTZ_Proportion> {};

template <> struct TRecordDesc<TFundHYTZ_Trend> {
    using R = TFundHYTZ_Trend;
    using enum TFieldType;
    static constexpr size_t Size = 12;
    static constexpr auto Fields = std::tuple{
        Field("date", 0, I32, &R::Date),
        Field("share", 4, F32, &R::Share),
        Field("netValue", 8, F32, &R::NetValue),
    };
};

// A row of the industry or asset list, stored field after field.
template <class R>
struct TAllocationRowDesc {
    using enum TFieldType;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("name", Next, Text, 50, &R::Name),
        Field("marketValue", Next, F64, &R::MarketValue),
        Field("share", Next, F32, &R::Share),
        Field("change", Next, Text, 20, &R::Change),
        Field("shareChange", Next, F32, &R::ShareChange),
        Field("valueChange", Next, F64, &R::ValueChange),
        Field("proportions", Next, Array16, &R::Proportions),
        Field("trend", Next, Array16, &R::Trend),
    };
};
template <> struct TRecordDesc<TFundHYTZ_ListRec> : TAllocationRowDesc<TFundHYTZ_ListRec> {};
template <> struct TRecordDesc<TFundZCTZ_ListRec> : TAllocationRowDesc<TFundZCTZ_ListRec> {};

template <> struct TRecordDesc<TFundHYTZData> {
    using R = TFundHYTZData;
    static constexpr uint8_t Group = F10Period::HYTZGroup, Kind = F10Period::HYTZKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields =
        std::tuple_cat(PeriodHead<R>(), std::tuple{Field("top10", Next, TFieldType::Array16, &R::Top10),
                                                   Field("list", Next, TFieldType::Array16, &R::List)});
};

template <> struct TRecordDesc<TFundZCTZ_WorthTrend> {
    using R = TFundZCTZ_WorthTrend;
    using enum TFieldType;
    static constexpr size_t Size = 24;
    static constexpr auto Fields = std::tuple{
        Field("date", 0, I32, &R::Date),
        Field("netAssets", 8, F64, &R::NetAssets),
        Field("indexClose", 16, F64, &R::IndexClose),
    };
};

template <> struct TRecordDesc<TFundZCTZ_Trend> {
    using R = TFundZCTZ_Trend;
    using enum TFieldType;
    static constexpr size_t Size = 16;
    static constexpr auto Fields = std::tuple{
        Field("date", 0, I32, &R::Date),
        Field("share", 4, F32, &R::Share),
        Field("indexClose", 8, F64, &R::IndexClose),
    };
};

template <> struct TRecordDesc<TFundZCTZData> {
    using R = TFundZCTZData;
    using enum TFieldType;
    static constexpr uint8_t Group = F10Period::ZCTZGroup, Kind = F10Period::ZCTZKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple_cat(PeriodHead<R>(), std::tuple{
        Field("netAssets", Next, F64, &R::NetAssets),
        Field("valueChange", Next, F64, &R::ValueChange),
        Field("worthTrend", Next, Array16, &R::WorthTrend),
        Field("list", Next, Array16, &R::List),
    });
};

// One fund of the company holding the stock.
template <> struct TRecordDesc<TFundGSCC_Detail> {
    using R = TFundGSCC_Detail;
    using enum TFieldType;
    static constexpr size_t Size = 88;
    static constexpr auto Fields = std::tuple{
        Field("fundName", 0, Text, 50, &R::FundName),
        Field("units", 56, F64, &R::Units),
        Field("share", 64, F32, &R::Share),
        Field("change", 72, F64, &R::Change),
        Field("changeRate", 80, F32, &R::ChangeRate),
    };
};

template <> struct TRecordDesc<TFundGSCC_Last6> {
    using R = TFundGSCC_Last6;
    using enum TFieldType;
    static constexpr size_t Size = 16;
    static constexpr auto Fields = std::tuple{
        Field("date", 0, I32, &R::Date),
        Field("units", 8, F64, &R::Units),
    };
};

template <> struct TRecordDesc<TFundGSCC_StockRec> {
    using R = TFundGSCC_StockRec;
    using enum TFieldType;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("name", Next, Text, 50, &R::Name),
        Field("units", Next, F64, &R::Units),
        Field("share", Next, F32, &R::Share),
        Field("change", Next, F64, &R::Change),
        Field("changeRate", Next, F32, &R::ChangeRate),
        Field("funds", Next, Array16, &R::Funds),
        Field("last6", Next, Array16, &R::Last6),
    };
};

template <> struct TRecordDesc<TFundGSCCData> {
    using R = TFundGSCCData;
    using enum TFieldType;
    static constexpr uint8_t Group = F10Period::GSCCGroup, Kind = F10Period::GSCCKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple_cat(PeriodHead<R>(), std::tuple{
        Field("company", Next, Text, 100, &R::Company),
        Field("stocks", Next, Array16, &R::Stocks),
    });
};

}  // namespace f10rec

// ---- Readers. Each takes an unpacked payload, seeks to 0 and tests the header itself; it
// returns false (record untouched) when no header byte came back or group or kind differ.
// Counts are honoured: elements the payload does not supply stay zero. An array or text that
// would pass the allocation cap throws EF10DataError, leaving the record as far as it was read.
// ReadDateList reads the page's date list (kind 13).

struct TFundFQRFile {
    static constexpr auto& ReadFQRData = f10rec::ReadF10Record<TFundFQRData>;
    static constexpr auto& ClearFQRData = f10rec::ClearRecord<TFundFQRData>;
    static constexpr auto& ReadDateList = f10rec::ReadGroupDateList<F10Period::FQRGroup>;
};
struct TFundTZMXFile {
    static constexpr auto& ReadTZMXData = f10rec::ReadF10Record<TFundTZMXData>;
    static constexpr auto& ClearTZMXData = f10rec::ClearRecord<TFundTZMXData>;
    static constexpr auto& ReadDateList = f10rec::ReadGroupDateList<F10Period::TZMXGroup>;
};
struct TFundCCTZFile {
    static constexpr auto& ReadCCTZData = f10rec::ReadF10Record<TFundCCTZData>;
    static constexpr auto& ClearCCTZData = f10rec::ClearRecord<TFundCCTZData>;
    static constexpr auto& ReadDateList = f10rec::ReadGroupDateList<F10Period::CCTZGroup>;
};
struct TFundHYTZFile {
    static constexpr auto& ReadHYTZData = f10rec::ReadF10Record<TFundHYTZData>;
    static constexpr auto& ClearHYTZData = f10rec::ClearRecord<TFundHYTZData>;
    static constexpr auto& ReadDateList = f10rec::ReadGroupDateList<F10Period::HYTZGroup>;
};
struct TFundZCTZFile {
    static constexpr auto& ReadZCTZData = f10rec::ReadF10Record<TFundZCTZData>;
    static constexpr auto& ClearZCTZData = f10rec::ClearRecord<TFundZCTZData>;
    static constexpr auto& ReadDateList = f10rec::ReadGroupDateList<F10Period::ZCTZGroup>;
};
struct TFundGSCCFile {
    static constexpr auto& ReadGSCCData = f10rec::ReadF10Record<TFundGSCCData>;
    static constexpr auto& ClearGSCCData = f10rec::ClearRecord<TFundGSCCData>;
    static constexpr auto& ReadDateList = f10rec::ReadGroupDateList<F10Period::GSCCGroup>;
};
