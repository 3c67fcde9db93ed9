#pragma once
// Records and readers of the time-series pages: one year of net values with its trend against
// the index (LSJJJZ, group 32), the premium or discount of a closed-end fund (STSL, group 11) and
// the trading statistics by brokerage seat (CPTJ, group 15). Also the account book's direct read
// of a saved net-value year file, which needs no data item.
//
// Readers take an unpacked payload, read and test its header themselves and then the body field
// by field; a short payload leaves the rest of the record zero, a count that would pass the
// allocation cap throws EF10DataError. Each returns true when the header was of its group and kind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "container/uF10DataTypes.h"
#include "container/uF10DiskFiles.h"
#include "container/uF10RecordDesc.h"
#include "container/uF10RecordFile.h"

class TMemoryStream;

// ---- LSJJJZ: net-value history (group 32; 13 date list of years, 42 trend, 43 one year) ----
constexpr uint8_t LSJJJZGroup = 32;
constexpr uint8_t LSJJJZKindTrend = 42;
constexpr uint8_t LSJJJZKindYear = 43;

// One day of net values; stored as a 20-byte block.
struct TFundLSJJJZ_List {
    int32_t Date = 0;         // yyyymmdd
    float UnitValue = 0;      // yuan
    float TotalValue = 0;     // accumulated, yuan
    float Change = 0;         // change of the unit value against the previous day, yuan
    float GrowthRate = 0;     // fraction
};
// Year file body, in file order: leading field, a byte, the year, text 20, count, entries.
struct TFundLSJJJZData {
    uint32_t Lead = 0;
    uint8_t Flag = 0;         // not interpreted
    uint16_t Year = 0;        // the year of the file; names the saved file
    std::string Note;         // text 20, not shown
    uint16_t Count = 0;
    std::vector<TFundLSJJJZ_List> List;
};

// One trend point; stored as a 16-byte block.
struct TFundLSJJJZ_Trend {
    int32_t Date = 0;
    float TotalValue = 0;     // accumulated net value
    double IndexClose = 0;    // close of the Shanghai composite index
};
struct TFundLSJJJZ_TrendData {
    uint32_t Lead = 0;
    uint8_t HasDaily = 0;     // not 0 when the daily series is offered
    uint32_t Reserved = 0;    // not interpreted
    std::vector<TFundLSJJJZ_Trend> Daily;
    std::vector<TFundLSJJJZ_Trend> Weekly;
    std::vector<TFundLSJJJZ_Trend> Monthly;
};

// The account book's read of a saved year file without a data item: Folder is the F10 data
// folder (program folder + "Data/F10/"); the file is Fund/LSJJJZ/<code>/<code>_<year>.F10.
// True only when the file unpacks, is of group 32 and kind 43, and holds the year asked for;
// Rec then holds the year's list. Only a code of six ASCII digits is looked up.
bool LoadLSJJJZYearFile(const std::string& Folder, const std::string& CodeText, int Year, TFundLSJJJZData& Rec);

// ---- STSL: premium and discount (group 11; 13 date list of years, 17 trend, 18 one year) ----
constexpr uint8_t STSLGroup = 11;
constexpr uint8_t STSLKindTrend = 17;
constexpr uint8_t STSLKindYear = 18;

// One day; stored as a 20-byte block.
struct TFundSTSL_List {
    int32_t Date = 0;
    float UnitValue = 0;      // net value, yuan
    float Price = 0;          // market price, yuan
    float Premium = 0;        // premium (or discount when negative), yuan
    float PremiumRate = 0;    // percent
};
struct TFundSTSLData {
    uint32_t Lead = 0;
    uint16_t Year = 0;        // names the saved file
    uint16_t Count = 0;
    std::vector<TFundSTSL_List> List;
};

// One trend point; stored as a 12-byte block.
struct TFundSTSL_Trend {
    int32_t Date = 0;
    float UnitValue = 0;
    float Price = 0;
};
struct TFundSTSL_TrendData {
    uint32_t Lead = 0;
    uint32_t Reserved = 0;    // not interpreted
    std::vector<TFundSTSL_Trend> Weekly;
    std::vector<TFundSTSL_Trend> Monthly;
};

// ---- CPTJ: trading statistics (group 15; 13 date list of report dates, 22 one period) ----
constexpr uint8_t CPTJGroup = 15;
constexpr uint8_t CPTJKindData = 22;

// One trading venue or seat; stored as a 184-byte block with padding after the text and after
// each single. Amounts in ten thousands of yuan, shares in percent.
struct TFundCPTJ {
    std::string Seat;         // text 100
    double TotalAmount = 0;   // stock and treasury turnover
    float TotalRatio = 0;
    double StockAmount = 0;
    float StockRatio = 0;
    double BondAmount = 0;    // treasury turnover
    float BondRatio = 0;
    double RepoAmount = 0;    // repurchase turnover
    float RepoRatio = 0;
    double Commission = 0;
    float CommissionRatio = 0;
};
struct TFundCPTJData {
    uint32_t Lead = 0;
    uint32_t ReportDate = 0;  // yyyymmdd; names the saved file
    uint16_t Count = 0;
    std::vector<TFundCPTJ> Seats;
};

// ---- Layouts: one description per record, read by the readers above, written by the sample
// data tool and named by the dump tool. Blocks give each field's offset (the bytes between are
// padding); the other records are stored field after field. Texts keep what their length byte
// says.

namespace f10rec {

template <> struct TRecordDesc<TFundLSJJJZ_List> {
    using R = TFundLSJJJZ_List;
    using enum TFieldType;
    static constexpr size_t Size = 20;
    static constexpr auto Fields = std::tuple{
        Field("date", 0, I32, &R::Date),
        Field("unitValue", 4, F32, &R::UnitValue),
        Field("totalValue", 8, F32, &R::TotalValue),
        Field("change", 12, F32, &R::Change),
        Field("growthRate", 16, F32, &R::GrowthRate),
    };
};

template <> struct TRecordDesc<TFundLSJJJZData> {
    using R = TFundLSJJJZData;
    using enum TFieldType;
    static constexpr uint8_t Group = LSJJJZGroup, Kind = LSJJJZKindYear;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("flag", Next, U8, &R::Flag),
        Field("year", Next, U16, &R::Year),
        Field("note", Next, LenText, 20, &R::Note),
        Field("count", Next, U16, &R::Count),
        Field("list", Next, Counted, &R::List),
    };
};

template <> struct TRecordDesc<TFundLSJJJZ_Trend> {
    using R = TFundLSJJJZ_Trend;
    using enum TFieldType;
    static constexpr size_t Size = 16;
    static constexpr auto Fields = std::tuple{
        Field("date", 0, I32, &R::Date),
        Field("totalValue", 4, F32, &R::TotalValue),
        Field("indexClose", 8, F64, &R::IndexClose),
    };
};

template <> struct TRecordDesc<TFundLSJJJZ_TrendData> {
    using R = TFundLSJJJZ_TrendData;
    using enum TFieldType;
    static constexpr uint8_t Group = LSJJJZGroup, Kind = LSJJJZKindTrend;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("hasDaily", Next, U8, &R::HasDaily),
        Field("reserved", Next, U32, &R::Reserved),
        Field("daily", Next, Array16, &R::Daily),
        Field("weekly", Next, Array16, &R::Weekly),
        Field("monthly", Next, Array16, &R::Monthly),
    };
};

template <> struct TRecordDesc<TFundSTSL_List> {
    using R = TFundSTSL_List;
    using enum TFieldType;
    static constexpr size_t Size = 20;
    static constexpr auto Fields = std::tuple{
        Field("date", 0, I32, &R::Date),
        Field("unitValue", 4, F32, &R::UnitValue),
        Field("price", 8, F32, &R::Price),
        Field("premium", 12, F32, &R::Premium),
        Field("premiumRate", 16, F32, &R::PremiumRate),
    };
};

template <> struct TRecordDesc<TFundSTSLData> {
    using R = TFundSTSLData;
    using enum TFieldType;
    static constexpr uint8_t Group = STSLGroup, Kind = STSLKindYear;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("year", Next, U16, &R::Year),
        Field("count", Next, U16, &R::Count),
        Field("list", Next, Counted, &R::List),
    };
};

template <> struct TRecordDesc<TFundSTSL_Trend> {
    using R = TFundSTSL_Trend;
    using enum TFieldType;
    static constexpr size_t Size = 12;
    static constexpr auto Fields = std::tuple{
        Field("date", 0, I32, &R::Date),
        Field("unitValue", 4, F32, &R::UnitValue),
        Field("price", 8, F32, &R::Price),
    };
};

template <> struct TRecordDesc<TFundSTSL_TrendData> {
    using R = TFundSTSL_TrendData;
    using enum TFieldType;
    static constexpr uint8_t Group = STSLGroup, Kind = STSLKindTrend;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("reserved", Next, U32, &R::Reserved),
        Field("weekly", Next, Array16, &R::Weekly),
        Field("monthly", Next, Array16, &R::Monthly),
    };
};

// Padding follows the text and each single.
template <> struct TRecordDesc<TFundCPTJ> {
    using R = TFundCPTJ;
    using enum TFieldType;
    static constexpr size_t Size = 184;
    static constexpr auto Fields = std::tuple{
        Field("seat", 0, LenText, 100, &R::Seat),
        Field("totalAmount", 104, F64, &R::TotalAmount),
        Field("totalRatio", 112, F32, &R::TotalRatio),
        Field("stockAmount", 120, F64, &R::StockAmount),
        Field("stockRatio", 128, F32, &R::StockRatio),
        Field("bondAmount", 136, F64, &R::BondAmount),
        Field("bondRatio", 144, F32, &R::BondRatio),
        Field("repoAmount", 152, F64, &R::RepoAmount),
        Field("repoRatio", 160, F32, &R::RepoRatio),
        Field("commission", 168, F64, &R::Commission),
        Field("commissionRatio", 176, F32, &R::CommissionRatio),
    };
};

template <> struct TRecordDesc<TFundCPTJData> {
    using R = TFundCPTJData;
    using enum TFieldType;
    static constexpr uint8_t Group = CPTJGroup, Kind = CPTJKindData;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("reportDate", Next, U32, &R::ReportDate),
        Field("count", Next, U16, &R::Count),
        Field("seats", Next, Counted, &R::Seats),
    };
};

}  // namespace f10rec

// ---- Readers: each family's file class, its calls bound to the ones made from the layouts.

struct TFundLSJJJZFile {
    static constexpr auto& ReadDateList = f10rec::ReadGroupDateList<LSJJJZGroup>;
    static constexpr auto& ReadLSJJJZData = f10rec::ReadF10RecordOver<TFundLSJJJZData>;
    static constexpr auto& ClearLSJJJZData = f10rec::ClearRecord<TFundLSJJJZData>;
    static constexpr auto& ReadTrendData = f10rec::ReadF10RecordOver<TFundLSJJJZ_TrendData>;
    static constexpr auto& ClearTrendData = f10rec::ClearRecord<TFundLSJJJZ_TrendData>;
};

struct TFundSTSLFile {
    static constexpr auto& ReadDateList = f10rec::ReadGroupDateList<STSLGroup>;
    static constexpr auto& ReadSTSLData = f10rec::ReadF10RecordOver<TFundSTSLData>;
    static constexpr auto& ClearSTSLData = f10rec::ClearRecord<TFundSTSLData>;
    static constexpr auto& ReadSTSLTrend = f10rec::ReadF10RecordOver<TFundSTSL_TrendData>;
    static constexpr auto& ClearSTSLTrend = f10rec::ClearRecord<TFundSTSL_TrendData>;
};

struct TFundCPTJFile {
    static constexpr auto& ReadDateList = f10rec::ReadGroupDateList<CPTJGroup>;
    static constexpr auto& ReadCPTJData = f10rec::ReadF10RecordOver<TFundCPTJData>;
    static constexpr auto& ClearCPTJData = f10rec::ClearRecord<TFundCPTJData>;
};
