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
namespace LSJJJZListLayout {
constexpr size_t Date = 0, UnitValue = 4, TotalValue = 8, Change = 12, GrowthRate = 16, Size = 20;
}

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
namespace LSJJJZTrendLayout {
constexpr size_t Date = 0, TotalValue = 4, IndexClose = 8, Size = 16;
}

struct TFundLSJJJZ_TrendData {
    uint32_t Lead = 0;
    uint8_t HasDaily = 0;     // not 0 when the daily series is offered
    uint32_t Reserved = 0;    // not interpreted
    std::vector<TFundLSJJJZ_Trend> Daily;
    std::vector<TFundLSJJJZ_Trend> Weekly;
    std::vector<TFundLSJJJZ_Trend> Monthly;
};

class TFundLSJJJZFile : public TF10File {
public:
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
    static bool ReadLSJJJZData(TMemoryStream& Stream, TFundLSJJJZData& Rec);
    static void ClearLSJJJZData(TFundLSJJJZData& Rec);
    static bool ReadTrendData(TMemoryStream& Stream, TFundLSJJJZ_TrendData& Rec);
    static void ClearTrendData(TFundLSJJJZ_TrendData& Rec);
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
namespace STSLListLayout {
constexpr size_t Date = 0, UnitValue = 4, Price = 8, Premium = 12, PremiumRate = 16, Size = 20;
}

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
namespace STSLTrendLayout {
constexpr size_t Date = 0, UnitValue = 4, Price = 8, Size = 12;
}

struct TFundSTSL_TrendData {
    uint32_t Lead = 0;
    uint32_t Reserved = 0;    // not interpreted
    std::vector<TFundSTSL_Trend> Weekly;
    std::vector<TFundSTSL_Trend> Monthly;
};

class TFundSTSLFile : public TF10File {
public:
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
    static bool ReadSTSLData(TMemoryStream& Stream, TFundSTSLData& Rec);
    static void ClearSTSLData(TFundSTSLData& Rec);
    static bool ReadSTSLTrend(TMemoryStream& Stream, TFundSTSL_TrendData& Rec);
    static void ClearSTSLTrend(TFundSTSL_TrendData& Rec);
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
namespace CPTJLayout {
constexpr size_t Seat = 0, SeatWidth = 100;
constexpr size_t TotalAmount = 104, TotalRatio = 112;
constexpr size_t StockAmount = 120, StockRatio = 128;
constexpr size_t BondAmount = 136, BondRatio = 144;
constexpr size_t RepoAmount = 152, RepoRatio = 160;
constexpr size_t Commission = 168, CommissionRatio = 176;
constexpr size_t Size = 184;
}

struct TFundCPTJData {
    uint32_t Lead = 0;
    uint32_t ReportDate = 0;  // yyyymmdd; names the saved file
    uint16_t Count = 0;
    std::vector<TFundCPTJ> Seats;
};

class TFundCPTJFile : public TF10File {
public:
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
    static bool ReadCPTJData(TMemoryStream& Stream, TFundCPTJData& Rec);
    static void ClearCPTJData(TFundCPTJData& Rec);
};
