#pragma once
// Records and readers of the six report-period holdings files: sponsors (FQR), holdings of
// securities (TZMX), holding changes (CCTZ), industry portfolio (HYTZ), asset allocation (ZCTZ)
// and a management company's cross-holdings (GSCC). Each page keeps a date list and one file per
// report period; every period body starts with the uint32 leading field and the uint32 report
// date. Texts are held as UTF-8. Elements stored as blocks are read at the offsets of the layout
// namespaces below (padding included); all other fields are read one after the other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// 24-byte block: one past report of a top-ten security.
namespace TZMXStockHisLayout {
constexpr size_t Date = 0;        // int32
constexpr size_t Units = 8;       // double
constexpr size_t FloatShare = 16; // double
constexpr size_t Size = 24;
}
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

// 64-byte block: one holding.
namespace TZMXStockLayout {
constexpr size_t Name = 0;          // text 10
constexpr size_t Code = 11;         // text 12
constexpr size_t MarketValue = 24;  // double
constexpr size_t NetShare = 32;     // double
constexpr size_t Shares = 40;       // double
constexpr size_t FloatShare = 48;   // double
constexpr size_t TotalShare = 56;   // double
constexpr size_t Size = 64;
}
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

// 104-byte block.
namespace CCTZLayout {
constexpr size_t Name = 0;            // text 40
constexpr size_t Code = 41;           // text 6
constexpr size_t Kind = 48;           // byte: 0 stock, 1 bond
constexpr size_t ChangeKind = 49;     // text 22
constexpr size_t Change = 72;         // double
constexpr size_t ChangeRate = 80;     // single
constexpr size_t ValueChange = 88;    // double
constexpr size_t NetShareChange = 96; // single
constexpr size_t Size = 104;
}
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

// 56-byte block: one of the top-ten industries.
namespace HYTZTop10Layout {
constexpr size_t Name = 0;    // text 50
constexpr size_t Share = 52;  // single
constexpr size_t Size = 56;
}
struct TFundHYTZ_Top10 {
    std::string Name;
    float Share = 0;
    bool operator==(const TFundHYTZ_Top10&) const = default;
};
// 8-byte block.
namespace HYTZProportionLayout {
constexpr size_t Date = 0, Share = 4, Size = 8;
}
struct TFundHYTZ_Proportion {
    int32_t Date = 0;
    float Share = 0;
    bool operator==(const TFundHYTZ_Proportion&) const = default;
};
// 12-byte block.
namespace HYTZTrendLayout {
constexpr size_t Date = 0, Share = 4, NetValue = 8, Size = 12;
}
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

// 24-byte block: a point of the net-asset trend.
namespace ZCTZWorthTrendLayout {
constexpr size_t Date = 0, NetAssets = 8, IndexClose = 16, Size = 24;
}
struct TFundZCTZ_WorthTrend {
    int32_t Date = 0;
    double NetAssets = 0;
    double IndexClose = 0;  // Shanghai composite close
    bool operator==(const TFundZCTZ_WorthTrend&) const = default;
};
// 8-byte block.
namespace ZCTZProportionLayout {
constexpr size_t Date = 0, Share = 4, Size = 8;
}
struct TFundZCTZ_Proportion {
    int32_t Date = 0;
    float Share = 0;
    bool operator==(const TFundZCTZ_Proportion&) const = default;
};
// 16-byte block.
namespace ZCTZTrendLayout {
constexpr size_t Date = 0, Share = 4, IndexClose = 8, Size = 16;
}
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

// 88-byte block: one fund holding the stock.
namespace GSCCDetailLayout {
constexpr size_t FundName = 0;    // text 50
constexpr size_t Units = 56;      // double
constexpr size_t Share = 64;      // single
constexpr size_t Change = 72;     // double
constexpr size_t ChangeRate = 80; // single
constexpr size_t Size = 88;
}
struct TFundGSCC_Detail {
    std::string FundName;   // 持有基金(搜索)
    double Units = 0;       // 持有量(万)
    float Share = 0;        // 占A股比例
    double Change = 0;      // 增减(万)
    float ChangeRate = 0;   // 增减比例
    bool operator==(const TFundGSCC_Detail&) const = default;
};
// 16-byte block.
namespace GSCCLast6Layout {
constexpr size_t Date = 0, Units = 8, Size = 16;
}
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

// ---- Readers. Each takes an unpacked payload, seeks to 0 and tests the header itself; it
// returns false (record untouched) when no header byte came back or group or kind differ.
// Counts are honoured: elements the payload does not supply stay zero. An array or text that
// would pass the allocation cap throws EF10DataError, leaving the record as far as it was read.
// ReadDateList reads the page's date list (kind 13).

class TFundFQRFile {
public:
    TFundFQRFile() = delete;
    static bool ReadFQRData(TMemoryStream& Stream, TFundFQRData& Rec);
    static void ClearFQRData(TFundFQRData& Rec);
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
};
class TFundTZMXFile {
public:
    TFundTZMXFile() = delete;
    static bool ReadTZMXData(TMemoryStream& Stream, TFundTZMXData& Rec);
    static void ClearTZMXData(TFundTZMXData& Rec);
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
};
class TFundCCTZFile {
public:
    TFundCCTZFile() = delete;
    static bool ReadCCTZData(TMemoryStream& Stream, TFundCCTZData& Rec);
    static void ClearCCTZData(TFundCCTZData& Rec);
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
};
class TFundHYTZFile {
public:
    TFundHYTZFile() = delete;
    static bool ReadHYTZData(TMemoryStream& Stream, TFundHYTZData& Rec);
    static void ClearHYTZData(TFundHYTZData& Rec);
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
};
class TFundZCTZFile {
public:
    TFundZCTZFile() = delete;
    static bool ReadZCTZData(TMemoryStream& Stream, TFundZCTZData& Rec);
    static void ClearZCTZData(TFundZCTZData& Rec);
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
};
class TFundGSCCFile {
public:
    TFundGSCCFile() = delete;
    static bool ReadGSCCData(TMemoryStream& Stream, TFundGSCCData& Rec);
    static void ClearGSCCData(TFundGSCCData& Rec);
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
};
