#pragma once
// Records and readers of the five market-wide tables: latest net values of the open-end
// (SSJJJZ), closed-end (FBSSJJJZ) and money-market funds (HBSSJJJZ), returns with ranks
// (SSJJCP) and ratings (SSJJPJ). Each table is addressed by a pseudo-code and held by the server
// in one file per sort order ("category"); the rows arrive sorted and are never re-sorted here.
// Also the category texts the pages list, per table.
//
// These are the largest files the suite reads (every fund of the market in one file): the
// readers read each entry field by field in one pass over the payload.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "container/uF10DataTypes.h"
#include "container/uF10DiskFiles.h"

class TMemoryStream;

// ---- The five tables: pseudo-code, folder, header codes, category texts ----
enum class TMarketTable { SSJJJZ, FBSSJJJZ, HBSSJJJZ, SSJJCP, SSJJPJ };

struct TMarketCategory {
    uint32_t Category;
    const char* Text;   // UTF-8, as the pages show it
};

struct TMarketTableInfo {
    TMarketTable Table;
    uint32_t PseudoCode;   // 101010, 202020, 303030, 101030, 101040
    const char* Folder;    // page folder below Fund/ (the three net-value tables share SSJJJZ)
    uint8_t Group;
    uint8_t Kind;          // kind of the table file (the date list is kind 13)
    std::vector<TMarketCategory> Categories;
};

const TMarketTableInfo& MarketTableInfo(TMarketTable Table);
// The text of a category of a table; empty for a category the table does not know.
std::string MarketCategoryText(TMarketTable Table, uint32_t Category);

constexpr uint8_t SSJJJZGroup = 31, SSJJJZKind = 41;
constexpr uint8_t FBSSJJJZGroup = 40, FBSSJJJZKind = 51;
constexpr uint8_t HBSSJJJZGroup = 41, HBSSJJJZKind = 52;
constexpr uint8_t SSJJCPGroup = 33, SSJJCPKind = 44;
constexpr uint8_t SSJJPJGroup = 34, SSJJPJKind = 45;

// Head shared by the three net-value tables, in file order.
struct TFundNetTableHead {
    uint32_t Lead = 0;
    uint32_t Category = 0;      // names the saved file
    uint32_t TodayDate = 0;     // yyyymmdd of today's values
    uint32_t PrevDate = 0;      // yyyymmdd of the previous values
    std::string UpdateTime;     // text 20
    uint16_t Count = 0;
};

// ---- SSJJJZ: 66-byte entries, field by field ----
struct TFundSSJJJZ_Fund {
    std::string Code;           // text 10
    std::string Name;           // text 30
    float UnitValue = 0;        // today
    float TotalValue = 0;       // today, accumulated
    float PrevUnitValue = 0;
    float PrevTotalValue = 0;
    float GrowthValue = 0;
    float GrowthRate = 0;       // percent
};
constexpr size_t SSJJJZEntrySize = 66;

struct TFundSSJJJZData : TFundNetTableHead {
    std::vector<TFundSSJJJZ_Fund> Funds;
};

// ---- FBSSJJJZ: 70-byte entries: the six values of SSJJJZ and the premium rate ----
struct TFundFBSSJJJZ_Fund : TFundSSJJJZ_Fund {
    float PremiumRate = 0;      // percent
};
constexpr size_t FBSSJJJZEntrySize = 70;

struct TFundFBSSJJJZData : TFundNetTableHead {
    std::vector<TFundFBSSJJJZ_Fund> Funds;
};

// ---- HBSSJJJZ: 58-byte entries ----
struct TFundHBSSJJJZ_Fund {
    std::string Code;
    std::string Name;
    float Income = 0;           // today's net income per ten thousand units
    float Yield7 = 0;           // today's seven-day annualised yield
    float PrevIncome = 0;
    float PrevYield7 = 0;
};
constexpr size_t HBSSJJJZEntrySize = 58;

struct TFundHBSSJJJZData : TFundNetTableHead {
    std::vector<TFundHBSSJJJZ_Fund> Funds;
};

// ---- SSJJCP: returns over seven periods with ranking places; 150-byte entries ----
// A ranking place of this value means the fund has no value for that period.
constexpr int32_t SSJJCPNoValue = -10000;
enum TSSJJCPPeriod { cpWeek, cpMonth, cpQuarter, cpHalfYear, cpYear, cpThisYear, cpSinceLaunch, cpPeriodCount };

struct TFundSSJJCP_Fund {
    std::string Code;
    std::string Name;
    uint32_t Reserved1 = 0;          // offset 42, not shown
    float UnitValue = 0;             // offset 46
    uint32_t Reserved2 = 0;          // offset 50, not shown
    int32_t Place[cpPeriodCount] = {};   // offsets 54, 62, ... 102
    float Rate[cpPeriodCount] = {};      // offsets 58, 66, ... 106; percent
    uint32_t Tail[10] = {};          // offsets 110..146, not shown
    bool HasValue(int Period) const { return Place[Period] != SSJJCPNoValue; }
};
namespace SSJJCPLayout {
constexpr size_t Code = 0, Name = 11, Reserved1 = 42, UnitValue = 46, Reserved2 = 50;
constexpr size_t FirstPlace = 54, PeriodStride = 8, Tail = 110, Size = 150;
}

struct TFundSSJJCPData {
    uint32_t Lead = 0;
    uint32_t Category = 0;
    uint32_t NetDate = 0;            // date of the latest net values
    uint32_t Reserved[7] = {};       // not interpreted
    std::string UpdateTime;          // text 20
    uint16_t Count = 0;
    std::vector<TFundSSJJCP_Fund> Funds;
};

// ---- SSJJPJ: ratings; 134-byte entries, 23 int32 from offset 42 ----
enum TSSJJPJGrade { pjTotalReturn, pjConsistentReturn, pjPreservation, pjExpense, pjGradeCount };
enum TSSJJPJSpan { pjOverall, pjOneYear, pjTwoYears, pjThreeYears, pjSpanCount };

struct TFundSSJJPJ_Fund {
    std::string Code;
    std::string Name;
    int32_t Reserved = 0;            // offset 42, not shown
    int32_t Star = 0;                // offset 46, Morningstar rating
    int32_t Grade[pjSpanCount][pjGradeCount] = {};  // offsets 50..110
    int32_t Tail[5] = {};            // offsets 114..130, not shown
};
namespace SSJJPJLayout {
constexpr size_t Code = 0, Name = 11, Reserved = 42, Star = 46, FirstGrade = 50, Tail = 114, Size = 134;
}

struct TFundSSJJPJData {
    uint32_t Lead = 0;
    uint32_t Category = 0;
    uint32_t Reserved = 0;           // not interpreted
    uint32_t StarDate = 0;           // month of the Morningstar ratings
    uint32_t LipperDate = 0;         // month of the Lipper ratings
    std::string Note;                // text 20, not shown
    uint16_t Count = 0;
    std::vector<TFundSSJJPJ_Fund> Funds;
};

// ---- Readers ----
class TFundSSJJJZFile : public TF10File {
public:
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
    static bool ReadSSJJJZData(TMemoryStream& Stream, TFundSSJJJZData& Rec);
    static void ClearSSJJJZData(TFundSSJJJZData& Rec);
};

class TFundFBSSJJJZFile : public TF10File {
public:
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
    static bool ReadFBSSJJJZData(TMemoryStream& Stream, TFundFBSSJJJZData& Rec);
    static void ClearFBSSJJJZData(TFundFBSSJJJZData& Rec);
};

class TFundHBSSJJJZFile : public TF10File {
public:
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
    static bool ReadHBSSJJJZData(TMemoryStream& Stream, TFundHBSSJJJZData& Rec);
    static void ClearHBSSJJJZData(TFundHBSSJJJZData& Rec);
};

class TFundSSJJCPFile : public TF10File {
public:
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
    static bool ReadSSJJCPData(TMemoryStream& Stream, TFundSSJJCPData& Rec);
    // The record after the 11-byte header, whatever group and kind the header holds (the
    // screening plug-in reads its own copy of the table this way).
    static void ReadSSJJCPBody(TMemoryStream& Stream, TFundSSJJCPData& Rec);
    static void ClearSSJJCPData(TFundSSJJCPData& Rec);
};

class TFundSSJJPJFile : public TF10File {
public:
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
    static bool ReadSSJJPJData(TMemoryStream& Stream, TFundSSJJPJData& Rec);
    // As ReadSSJJCPBody, for the ratings table.
    static void ReadSSJJPJBody(TMemoryStream& Stream, TFundSSJJPJData& Rec);
    static void ClearSSJJPJData(TFundSSJJPJData& Rec);
};
