#pragma once
// Purchase and redemption status of every fund. Quendal downloads the dividend table
// Data/Account/FundBonus.F10 (container, header group 36 kind 47); ConvertFundBonus derives from it
// the compact status file Data/Account/FundSsgk.F10 (no container, no header: 21-byte records), and
// LoadFundSsgk reads that file into TFundSsgkData. Also the display texts of the type and status
// codes and the lookup of a fund's entry that the market tables and the account book use.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "container/uF10DataTypes.h"
#include "container/uF10RecordDesc.h"

class TMemoryStream;

// FundSsgk.F10 record: a 21-byte block (layout below).
struct TFundSsgk_Fund {
    std::string Code;        // UTF-8 (six digits in practice)
    int32_t FundType = 0;    // FundTypeText
    int32_t Status = 0;      // purchase and redemption status 1..9 (PurchaseStatusText, RedeemStatusText)
    int32_t Extra = 0;       // third value of the dividend table, carried along, not shown
};

namespace f10rec {

template <> struct TRecordDesc<TFundSsgk_Fund> {
    using R = TFundSsgk_Fund;
    using enum TFieldType;
    static constexpr size_t Size = 21;
    static constexpr auto Fields = std::tuple{
        Field("code", 0, LenText, 8, &R::Code),
        Field("fundType", 9, I32, &R::FundType),
        Field("status", 13, I32, &R::Status),
        Field("extra", 17, I32, &R::Extra),
    };
};

}  // namespace f10rec

struct TFundSsgkData {
    int32_t Count = 0;
    std::vector<TFundSsgk_Fund> Funds;   // Count entries
};

// FundBonus.F10 payload after the 11-byte header: the table's head (a count N), then N funds, each
// its head (an event count M), then M events stored as 24-byte blocks. Each part has its layout
// description below, which the reader, the sample writer and the dump tool work from.
constexpr uint8_t FundBonusGroup = 36;
constexpr uint8_t FundBonusKind = 47;

struct TBonusDetail {
    int32_t Date = 0;   // yyyymmdd
    int32_t Kind = 0;   // 1 dividend, 2 split
    double Value = 0;
    double Nav = 0;     // unit net value
};

// A fund's part before its events; the reader that skips the events reads this alone.
struct TFundBonusFundHead {
    uint32_t Lead = 0;      // not interpreted
    std::string Code;       // UTF-8
    std::string Name;       // UTF-8
    int32_t FundType = 0;
    int32_t Status = 0;
    int32_t Extra = 0;
    uint32_t EventCount = 0;
};

struct TFundBonusInfoRec : TFundBonusFundHead {
    std::vector<TBonusDetail> Events;   // empty when the reader skips the events
};

struct TFundBonusHead {
    uint32_t First = 0;                  // not interpreted
    uint32_t Count = 0;                  // as stored
};

struct TFundBonus : TFundBonusHead {
    TF10Header Header;
    std::vector<TFundBonusInfoRec> Funds;
};

namespace f10rec {

template <> struct TRecordDesc<TBonusDetail> {
    using R = TBonusDetail;
    using enum TFieldType;
    static constexpr size_t Size = 24;
    static constexpr auto Fields = std::tuple{
        Field("date", 0, I32, &R::Date),
        Field("kind", 4, I32, &R::Kind),
        Field("value", 8, F64, &R::Value),
        Field("nav", 16, F64, &R::Nav),
    };
};

template <> struct TRecordDesc<TFundBonusFundHead> {
    using R = TFundBonusFundHead;
    using enum TFieldType;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("code", Next, LenText, 8, &R::Code),
        Field("name", Next, LenText, 20, &R::Name),
        Field("fundType", Next, I32, &R::FundType),
        Field("status", Next, I32, &R::Status),
        Field("extra", Next, I32, &R::Extra),
        Field("eventCount", Next, U32, &R::EventCount),
    };
};

template <> struct TRecordDesc<TFundBonusInfoRec> {
    using R = TFundBonusInfoRec;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple_cat(TRecordDesc<TFundBonusFundHead>::Fields,
                                                  std::tuple{Field("events", Next, TFieldType::Counted, &R::Events)});
};

template <> struct TRecordDesc<TFundBonusHead> {
    using R = TFundBonusHead;
    using enum TFieldType;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("first", Next, U32, &R::First),
        Field("count", Next, U32, &R::Count),
    };
};

template <> struct TRecordDesc<TFundBonus> {
    using R = TFundBonus;
    static constexpr uint8_t Group = FundBonusGroup, Kind = FundBonusKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple_cat(TRecordDesc<TFundBonusHead>::Fields,
                                                  std::tuple{Field("funds", Next, TFieldType::Counted, &R::Funds)});
};

}  // namespace f10rec

// Reads the body of an unpacked FundBonus.F10 payload (the header is read into Rec.Header, not
// tested). Funds are read while their first byte lies inside the payload: a stored count larger
// than the file never makes the reader loop over absent records. A fund or event count whose array
// would pass the allocation cap throws EF10DataError, as for any damaged file. With KeepEvents
// false the events are skipped as soon as they are read.
void ReadFundBonus(const TMemoryStream& Payload, TFundBonus& Rec, bool KeepEvents);
// Lays out a FundBonus.F10 payload (header group 36 kind 47, version 1.7); for sample data and tests.
// The stored counts are the sizes of the fund and event lists.
std::vector<uint8_t> WriteFundBonusPayload(const TFundBonus& Rec);
// The status records of a dividend table's funds, in its order.
std::vector<TFundSsgk_Fund> FundSsgkOf(const TFundBonus& Bonus);

// The 21-byte records of a status file, as ConvertFundBonus writes them.
std::vector<uint8_t> WriteFundSsgkRecords(const std::vector<TFundSsgk_Fund>& Funds);
// Parses status-file bytes: count = size / 21 rounded to the nearest whole number, a record cut
// short by the end reading zero in its missing bytes. No cap on the count: every fund's status counts.
void ReadFundSsgkBytes(const std::vector<uint8_t>& Bytes, TFundSsgkData& Ssgk);

std::string FundBonusFileName();   // AccountFolder() + "FundBonus.F10"
std::string FundSsgkFileName();    // AccountFolder() + "FundSsgk.F10"

// Derives FundSsgk.F10 from FundBonus.F10 (both in the account folder, or the given names). A
// dividend table that cannot be unpacked, has another group or kind, or whose counts cannot be
// allocated is deleted and the status file left as it was. The status file is written atomically.
void ConvertFundBonus();
void ConvertFundBonusFile(const std::string& BonusFileName, const std::string& SsgkFileName);

// Whether ConvertFundBonusFile has work to do: the dividend table exists and this process has not
// converted it into the status file as both files stand now.
bool FundBonusAwaitsConversion(const std::string& BonusFileName, const std::string& SsgkFileName);
// ConvertFundBonusFile on a thread of its own at the workers' lowest priority, so a window never
// waits for the unpacking; Done, when given, is called on that thread after it. Conversions run one
// at a time: a second one of the same files finds the first one's result and returns.
void ConvertFundBonusAside(const std::string& BonusFileName, const std::string& SsgkFileName,
                           std::function<void()> Done = {});

// ConvertFundBonus, then fills Ssgk from FundSsgk.F10 (empty when the file is missing).
void LoadFundSsgk(TFundSsgkData& Ssgk);
void LoadFundSsgkFiles(const std::string& BonusFileName, const std::string& SsgkFileName, TFundSsgkData& Ssgk);
// Fills Ssgk from the status file as it stands, converting nothing (empty when the file is missing
// or cannot be read).
void ReadFundSsgkFile(const std::string& SsgkFileName, TFundSsgkData& Ssgk);

// Display texts. Type: 10 "封闭型", 21 "股票型", ... 60 "货币型", any other code "". Status 1..9 packs
// 3 x (purchase - 1) + redemption, each state 1 "开放", 2 "暂停", 3 "封闭"; 0, negative or above 9: "".
std::string FundTypeText(int32_t FundType);
std::string PurchaseStatusText(int32_t Status);
std::string RedeemStatusText(int32_t Status);

// The entry whose code text equals Code (same length and characters); the last match counts.
const TFundSsgk_Fund* FindFundSsgk(const TFundSsgkData& Ssgk, const std::string& Code);
// Type and status of a fund; a fund without an entry is a stock fund (21) open both ways (1).
constexpr int32_t DefaultFundType = 21;
constexpr int32_t DefaultFundStatus = 1;
void FundSsgkCodes(const TFundSsgkData& Ssgk, const std::string& Code, int32_t& FundType, int32_t& Status);
