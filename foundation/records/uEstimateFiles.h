#pragma once
// The valuation program's files in Data/Account/: the estimates of every fund (Estimate.F10,
// container with the F10 header, group '+' kind '6'), the small information file that announces
// the server's update time (EstimateInfo.F10, stored unpacked, no header), the followed funds
// (ForeCast.dat, container without header), and the download of the first two from the data server.
// Readers go field by field and never trust a count beyond the allocation cap; writers are used by
// the program (ForeCast.dat), by the sample data and by tests.
//
// Estimate.F10 payload: the 11-byte F10 header (only byte 9, group 43 '+', and byte 10, kind 54
// '6', are tested), then TAFundEstimateData field after field: the 176-byte information block,
// two int32 not interpreted, the int32 Count and Count estimate records of 1036 bytes (layouts
// below the records).
// ForeCast.dat payload (no header): TFundSSJJGSData field after field, its funds 42 bytes each.
#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "container/uF10RecordDesc.h"

namespace EstimateLayout {
constexpr uint8_t Group = 43;   // '+'
constexpr uint8_t Kind = 54;    // '6'
constexpr size_t MinuteCount = 241;   // 09:30..11:30 (0..120) and 13:01..15:00 (121..240)
}  // namespace EstimateLayout

// At most this many funds take part in one comparison chart.
constexpr size_t MaxCompareFunds = 10;

// The information block (176 bytes), also the whole of EstimateInfo.F10.
struct TEstimateInfo {
    std::array<uint8_t, 168> Bytes{};   // not interpreted
    double UpdateTime = 0;              // days since 1899-12-30, as stored
};

// The update time stored in an information block (0 when the stored value is not a finite number
// in the range of dates the suite knows, so a damaged block never becomes a wild date).
double InfoUpdateTime(const TEstimateInfo& Info);

// One estimate record (1036 bytes).
struct TAEstimate_Lists {
    std::string Code;   // UTF-8, at most 10 characters
    std::string Name;   // UTF-8, at most 30 characters
    float PrevNav = 0;
    float TodayNav = 0;
    float TodayGrowth = 0;
    float EstNav = 0;
    float EstGrowth = 0;
    float Deviation = 0;
    int32_t LastMinute = 0;   // index of the last filled minute; negative: none yet
    std::array<float, EstimateLayout::MinuteCount> MinuteNav{};
};

// A fund of the chart selection: the record and its minute percentages against PrevNav.
struct TBEstimate_Lists {
    TAEstimate_Lists Est;
    std::array<float, EstimateLayout::MinuteCount> MinutePct{};
};

// The estimates file's record, and the chart selection kept in the same shape.
template <class TList>
struct TEstimateTable {
    TEstimateInfo Info{};
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
    int32_t Count = 0;
    std::vector<TList> Lists;   // Count records
};

struct TAFundEstimateData : TEstimateTable<TAEstimate_Lists> {
    double UpdateTime() const { return InfoUpdateTime(Info); }
};

// The chart selection: Count elements, at most MaxCompareFunds.
using TBFundEstimateData = TEstimateTable<TBEstimate_Lists>;

// The layouts, read by the readers below, written by the sample data and named by the dump tool.
namespace f10rec {

template <> struct TRecordDesc<TEstimateInfo> {
    using R = TEstimateInfo;
    using enum TFieldType;
    static constexpr size_t Size = 176;
    static constexpr auto Fields = std::tuple{
        Field("bytes", 0, Bytes, 168, &R::Bytes),
        Field("updateTime", 168, F64, &R::UpdateTime),
    };
};

// Two bytes of padding follow the name.
template <> struct TRecordDesc<TAEstimate_Lists> {
    using R = TAEstimate_Lists;
    using enum TFieldType;
    static constexpr size_t Size = 1036;
    static constexpr auto Fields = std::tuple{
        Field("code", 0, LenText, 10, &R::Code),
        Field("name", 11, LenText, 30, &R::Name),
        Field("prevNav", 44, F32, &R::PrevNav),
        Field("todayNav", 48, F32, &R::TodayNav),
        Field("todayGrowth", 52, F32, &R::TodayGrowth),
        Field("estNav", 56, F32, &R::EstNav),
        Field("estGrowth", 60, F32, &R::EstGrowth),
        Field("deviation", 64, F32, &R::Deviation),
        Field("lastMinute", 68, I32, &R::LastMinute),
        Field("minuteNav", 72, Repeated, 4, &R::MinuteNav),
    };
};

template <> struct TRecordDesc<TAFundEstimateData> {
    using R = TAFundEstimateData;
    using enum TFieldType;
    static constexpr uint8_t Group = EstimateLayout::Group, Kind = EstimateLayout::Kind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("info", Next, Record, &R::Info),
        Field("reserved1", Next, I32, &R::Reserved1),
        Field("reserved2", Next, I32, &R::Reserved2),
        Field("count", Next, I32, &R::Count),
        Field("lists", Next, Counted, &R::Lists),
    };
};

}  // namespace f10rec

struct TFundSSJJGS_Fund {
    std::string Code;   // UTF-8, at most 10 characters
    std::string Name;   // UTF-8, at most 30 characters
};

struct TFundSSJJGSData {
    uint8_t OnlyFollowed = 0;
    uint32_t Reserved = 0;   // written back as read
    uint16_t Count = 0;
    std::vector<TFundSSJJGS_Fund> Funds;   // Count entries
};

namespace f10rec {

template <> struct TRecordDesc<TFundSSJJGS_Fund> {
    using R = TFundSSJJGS_Fund;
    using enum TFieldType;
    static constexpr size_t Size = 42;
    static constexpr auto Fields = std::tuple{
        Field("code", 0, LenText, 10, &R::Code),
        Field("name", 11, LenText, 30, &R::Name),
    };
};

template <> struct TRecordDesc<TFundSSJJGSData> {
    using R = TFundSSJJGSData;
    using enum TFieldType;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("onlyFollowed", Next, U8, &R::OnlyFollowed),
        Field("reserved", Next, U32, &R::Reserved),
        Field("count", Next, U16, &R::Count),
        Field("funds", Next, Counted, &R::Funds),
    };
};

}  // namespace f10rec

// The last filled minute clamped to the minute arrays: -1 for none, at most 240.
int ClampedLastMinute(int32_t LastMinute);

enum class TEstimateRead { Ok, WrongHeader };

// Parses an unpacked Estimate.F10 payload. WrongHeader leaves Data untouched. Throws EF10DataError
// when the count is negative or the records would pass the allocation cap; Data is then untouched.
// What a short payload does not supply reads as zero.
TEstimateRead ReadEstimatePayload(const std::vector<uint8_t>& Payload, TAFundEstimateData& Data);
// Header (version 2.0, '+', '6'), the block, the two int32, Count = number of records, the records.
std::vector<uint8_t> WriteEstimatePayload(const TAFundEstimateData& Data);

// EstimateInfo.F10: the first 176 bytes (zero where the file is shorter).
TEstimateInfo ReadEstimateInfo(const std::vector<uint8_t>& Bytes);
std::vector<uint8_t> WriteEstimateInfo(const TEstimateInfo& Info);

// ForeCast.dat. The reader keeps at most the records the payload holds the first byte of, so a
// large stored count never invents entries; Count becomes the number kept unless KeepCount asks
// for the count as stored.
void ReadForeCastPayload(const std::vector<uint8_t>& Payload, TFundSSJJGSData& Data, bool KeepCount = false);
std::vector<uint8_t> WriteForeCastPayload(const TFundSSJJGSData& Data);

// File names below AccountFolder().
std::string EstimateFileName();       // Data/Account/Estimate.F10
std::string EstimateInfoFileName();   // Data/Account/EstimateInfo.F10
std::string ForeCastFileName();       // Data/Account/ForeCast.dat

enum class TEstimateLoad {
    Missing,       // no file: Data emptied (Count 0)
    Loaded,
    Damaged,       // did not unpack: the file was deleted, Data untouched
    WrongHeader,   // group or kind not '+' '6' (or an impossible count): file kept, Data untouched
    Unreadable,    // could not be read (I/O error, no memory): file kept, Data untouched
};
TEstimateLoad LoadEstimateFile(const std::string& FileName, TAFundEstimateData& Data);

// False when the file does not exist (Data then has no funds and the flag off). Throws
// EF10DataError when the file's bytes are damaged (do not unpack), and EFileReadError (or
// std::bad_alloc) when it could not be read: that list may be good and must never be saved over.
bool LoadForeCastFile(const std::string& FileName, TFundSSJJGSData& Data);
// Packed and written atomically; Count is set from Funds. False on failure.
bool SaveForeCastFile(const std::string& FileName, const TFundSSJJGSData& Data);

enum class TForeCastUpdate {
    Written,
    Unchanged,    // Change asked for nothing to be written
    Busy,         // another writer held the file's lock too long: nothing written
    Unreadable,   // the file could not be read (it may be good): nothing written
    WriteFailed,  // the new file could not be written: the old one stays
};
// Read-modify-write of ForeCast.dat under its lock file: reads the list as stored now (missing or
// damaged: an empty list), lets Change alter it (false: nothing to write) and writes it atomically.
// After receives the list as written, or as read when Change wrote nothing.
TForeCastUpdate UpdateForeCastFile(const std::string& FileName, const std::function<bool(TFundSSJJGSData&)>& Change,
                                   TFundSSJJGSData* After = nullptr);

// Selection helpers of the comparison chart.
// Fills each selected element from the first record with the same code: code, name, values,
// last minute and minute values, and when PrevNav > 0 the minute percentages. Elements without a
// record keep what they held.
void FillSelectionFromEstimates(const TAFundEstimateData& Data, TBFundEstimateData& Selection);

// The server's host (scheme, host, port) from SystemFolder()/config.ini [Server] Host, without a
// trailing '/'; empty when not set.
std::string EstimateServerHost();
// Milliseconds since local midnight, the "?time=" value that keeps caches from answering.
long long MillisecondsOfDayNow();

// What a download cycle did: Unchanged (nothing new to fetch, no server set, or aborted),
// Replaced (a new Estimate.F10 was saved), Failed (a transfer failed or brought bytes that are not
// what was asked for: nothing was replaced).
enum class TEstimateDownload { Unchanged, Replaced, Failed };

// One download cycle of the estimate files into Folder (with trailing '/'):
//  1. Host + "/F10DATA/ForeCast/EstimateInfo.F10?time=...", which replaces EstimateInfo.F10 only
//     when it is an information block (176 bytes holding a date), never an error page, random
//     bytes or a container;
//  2. when its update time differs from LoadedUpdateTime: "/F10DATA/ForeCast/Estimate.F10?time=...",
//     which replaces Estimate.F10 only when it unpacks to the estimates' family ('+' '6').
// Every write is atomic, so a reader never sees a half-written file. Abort ends a transfer at once.
// Returns true when Estimate.F10 was replaced; Outcome, when given, receives what the cycle did.
bool DownloadEstimate(const std::string& Host, const std::string& Folder, double LoadedUpdateTime,
                      const std::atomic<bool>* Abort = nullptr, TEstimateDownload* Outcome = nullptr);
// True for the bytes of an information file (EstimateInfo.F10): 176 bytes whose update time is a date.
bool IsEstimateInfoFile(const std::vector<uint8_t>& Bytes);
