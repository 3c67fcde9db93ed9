#pragma once
// Records and readers of the five market-wide tables: latest net values of the open-end
// (SSJJJZ), closed-end (FBSSJJJZ) and money-market funds (HBSSJJJZ), returns with ranks
// (SSJJCP) and ratings (SSJJPJ). Each table is addressed by a pseudo-code and held by the server
// in one file per sort order ("category"); the rows arrive sorted and are never re-sorted here.
// Also the category texts the pages list, per table.
//
// These are the largest files the suite reads (every fund of the market in one file): the
// readers read each entry field by field in one pass over the payload. Every record below has
// one layout description (namespace f10rec) that the readers, the sample writer and the dump
// tool work from.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/InlineText.h"
#include "container/uF10DataTypes.h"
#include "container/uF10DiskFiles.h"
#include "container/uF10RecordDesc.h"
#include "container/uF10RecordFile.h"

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

// A fund's name in the net-value tables: a text of 30 GBK bytes, decoded into the entry itself (at
// most three UTF-8 bytes a byte), so reading the ten thousand entries of a table allocates nothing
// for its names.
using TMarketFundName = TInlineText<90>;

// ---- SSJJJZ: 66-byte entries, field by field ----
struct TFundSSJJJZ_Fund {
    std::string Code;           // text 10 (a six-digit code stays within the string itself)
    TMarketFundName Name;       // text 30
    float UnitValue = 0;        // today
    float TotalValue = 0;       // today, accumulated
    float PrevUnitValue = 0;
    float PrevTotalValue = 0;
    float GrowthValue = 0;
    float GrowthRate = 0;       // percent
};

struct TFundSSJJJZData : TFundNetTableHead {
    std::vector<TFundSSJJJZ_Fund> Funds;
};

// ---- FBSSJJJZ: 70-byte entries: the six values of SSJJJZ and the premium rate ----
struct TFundFBSSJJJZ_Fund : TFundSSJJJZ_Fund {
    float PremiumRate = 0;      // percent
};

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

// ---- Layouts: one description per record. Entries are blocks of fixed size; the heads are
// stored field after field, their texts kept as their length byte says.

namespace f10rec {

template <> struct TRecordDesc<TFundNetTableHead> {
    using R = TFundNetTableHead;
    using enum TFieldType;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("category", Next, U32, &R::Category),
        Field("todayDate", Next, U32, &R::TodayDate),
        Field("prevDate", Next, U32, &R::PrevDate),
        Field("updateTime", Next, LenText, 20, &R::UpdateTime),
        Field("count", Next, U16, &R::Count),
    };
};

// A net-value table: the shared head, then its entries.
template <class TData, uint8_t G, uint8_t K>
struct TNetTableDesc {
    using R = TData;
    static constexpr uint8_t Group = G, Kind = K;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple_cat(
        TRecordDesc<TFundNetTableHead>::Fields, std::tuple{Field("funds", Next, TFieldType::Counted, &R::Funds)});
};

// Code and name open every entry.
template <class R>
inline constexpr auto MarketEntryHead = std::tuple{Field("code", 0, TFieldType::LenText, 10, &R::Code),
                                                   Field("name", 11, TFieldType::LenText, 30, &R::Name)};

template <> struct TRecordDesc<TFundSSJJJZ_Fund> {
    using R = TFundSSJJJZ_Fund;
    using enum TFieldType;
    static constexpr size_t Size = 66;
    static constexpr auto Fields = std::tuple_cat(MarketEntryHead<R>, std::tuple{
        Field("unitValue", 42, F32, &R::UnitValue),
        Field("totalValue", 46, F32, &R::TotalValue),
        Field("prevUnitValue", 50, F32, &R::PrevUnitValue),
        Field("prevTotalValue", 54, F32, &R::PrevTotalValue),
        Field("growthValue", 58, F32, &R::GrowthValue),
        Field("growthRate", 62, F32, &R::GrowthRate),
    });
};
template <> struct TRecordDesc<TFundSSJJJZData> : TNetTableDesc<TFundSSJJJZData, SSJJJZGroup, SSJJJZKind> {};

// The open-end entry and the premium after it.
template <> struct TRecordDesc<TFundFBSSJJJZ_Fund> {
    using R = TFundFBSSJJJZ_Fund;
    using enum TFieldType;
    static constexpr size_t Size = 70;
    static constexpr auto Fields = std::tuple_cat(TRecordDesc<TFundSSJJJZ_Fund>::Fields,
                                                  std::tuple{Field("premiumRate", 66, F32, &R::PremiumRate)});
};
template <> struct TRecordDesc<TFundFBSSJJJZData> : TNetTableDesc<TFundFBSSJJJZData, FBSSJJJZGroup, FBSSJJJZKind> {};

template <> struct TRecordDesc<TFundHBSSJJJZ_Fund> {
    using R = TFundHBSSJJJZ_Fund;
    using enum TFieldType;
    static constexpr size_t Size = 58;
    static constexpr auto Fields = std::tuple_cat(MarketEntryHead<R>, std::tuple{
        Field("income", 42, F32, &R::Income),
        Field("yield7", 46, F32, &R::Yield7),
        Field("prevIncome", 50, F32, &R::PrevIncome),
        Field("prevYield7", 54, F32, &R::PrevYield7),
    });
};
template <> struct TRecordDesc<TFundHBSSJJJZData> : TNetTableDesc<TFundHBSSJJJZData, HBSSJJJZGroup, HBSSJJJZKind> {};

// Place and rate of each period stand interleaved, eight bytes a period: week, month, quarter,
// half year, year, this year, since launch.
template <> struct TRecordDesc<TFundSSJJCP_Fund> {
    using R = TFundSSJJCP_Fund;
    using enum TFieldType;
    static constexpr size_t Size = 150;
    static constexpr auto Fields = std::tuple_cat(MarketEntryHead<R>, std::tuple{
        Field("reserved1", 42, U32, &R::Reserved1),
        Field("unitValue", 46, F32, &R::UnitValue),
        Field("reserved2", 50, U32, &R::Reserved2),
        Field("place", 54, Repeated, 8, &R::Place),
        Field("rate", 58, Repeated, 8, &R::Rate),
        Field("tail", 110, Repeated, 4, &R::Tail),
    });
};

template <> struct TRecordDesc<TFundSSJJCPData> {
    using R = TFundSSJJCPData;
    using enum TFieldType;
    static constexpr uint8_t Group = SSJJCPGroup, Kind = SSJJCPKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("category", Next, U32, &R::Category),
        Field("netDate", Next, U32, &R::NetDate),
        Field("reserved", Next, Repeated, 4, &R::Reserved),
        Field("updateTime", Next, LenText, 20, &R::UpdateTime),
        Field("count", Next, U16, &R::Count),
        Field("funds", Next, Counted, &R::Funds),
    };
};

// Packed: 42 bytes of texts, then 23 int32; grades by span (overall, one, two, three years),
// each by grade (total return, consistent return, preservation, expense).
template <> struct TRecordDesc<TFundSSJJPJ_Fund> {
    using R = TFundSSJJPJ_Fund;
    using enum TFieldType;
    static constexpr size_t Size = 134;
    static constexpr auto Fields = std::tuple_cat(MarketEntryHead<R>, std::tuple{
        Field("reserved", 42, I32, &R::Reserved),
        Field("star", 46, I32, &R::Star),
        Field("grades", 50, Repeated, 16, &R::Grade),
        Field("tail", 114, Repeated, 4, &R::Tail),
    });
};

template <> struct TRecordDesc<TFundSSJJPJData> {
    using R = TFundSSJJPJData;
    using enum TFieldType;
    static constexpr uint8_t Group = SSJJPJGroup, Kind = SSJJPJKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("category", Next, U32, &R::Category),
        Field("reserved", Next, U32, &R::Reserved),
        Field("starDate", Next, U32, &R::StarDate),
        Field("lipperDate", Next, U32, &R::LipperDate),
        Field("note", Next, LenText, 20, &R::Note),
        Field("count", Next, U16, &R::Count),
        Field("funds", Next, Counted, &R::Funds),
    };
};

}  // namespace f10rec

// ---- Readers: each table's file class, its calls bound to the ones made from the layouts. A
// read overwrites the record field by field (no clearing first).

struct TFundSSJJJZFile {
    static constexpr auto& ReadDateList = f10rec::ReadGroupDateList<SSJJJZGroup>;
    static constexpr auto& ReadSSJJJZData = f10rec::ReadF10RecordOver<TFundSSJJJZData>;
    static constexpr auto& ClearSSJJJZData = f10rec::ClearRecord<TFundSSJJJZData>;
};

struct TFundFBSSJJJZFile {
    static constexpr auto& ReadDateList = f10rec::ReadGroupDateList<FBSSJJJZGroup>;
    static constexpr auto& ReadFBSSJJJZData = f10rec::ReadF10RecordOver<TFundFBSSJJJZData>;
    static constexpr auto& ClearFBSSJJJZData = f10rec::ClearRecord<TFundFBSSJJJZData>;
};

struct TFundHBSSJJJZFile {
    static constexpr auto& ReadDateList = f10rec::ReadGroupDateList<HBSSJJJZGroup>;
    static constexpr auto& ReadHBSSJJJZData = f10rec::ReadF10RecordOver<TFundHBSSJJJZData>;
    static constexpr auto& ClearHBSSJJJZData = f10rec::ClearRecord<TFundHBSSJJJZData>;
};

struct TFundSSJJCPFile {
    static constexpr auto& ReadDateList = f10rec::ReadGroupDateList<SSJJCPGroup>;
    static constexpr auto& ReadSSJJCPData = f10rec::ReadF10RecordOver<TFundSSJJCPData>;
    // The record after the 11-byte header, whatever group and kind the header holds (the
    // screening plug-in reads its own copy of the table this way).
    static constexpr auto& ReadSSJJCPBody = f10rec::ReadF10Body<TFundSSJJCPData>;
    static constexpr auto& ClearSSJJCPData = f10rec::ClearRecord<TFundSSJJCPData>;
};

struct TFundSSJJPJFile {
    static constexpr auto& ReadDateList = f10rec::ReadGroupDateList<SSJJPJGroup>;
    static constexpr auto& ReadSSJJPJData = f10rec::ReadF10RecordOver<TFundSSJJPJData>;
    // As ReadSSJJCPBody, for the ratings table.
    static constexpr auto& ReadSSJJPJBody = f10rec::ReadF10Body<TFundSSJJPJData>;
    static constexpr auto& ClearSSJJPJData = f10rec::ClearRecord<TFundSSJJPJData>;
};
