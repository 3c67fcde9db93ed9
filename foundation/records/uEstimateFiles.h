#pragma once
// The valuation program's files in Data/Account/: the estimates of every fund (Estimate.F10,
// container with the F10 header, group '+' kind '6'), the small information file that announces
// the server's update time (EstimateInfo.F10, stored unpacked, no header), the followed funds
// (ForeCast.dat, container without header), and the download of the first two from the data server.
// Readers go field by field and never trust a count beyond the allocation cap; writers are used by
// the program (ForeCast.dat), by the sample data and by tests.
//
// Estimate.F10 payload:
//   0    11  F10 header; only byte 9 (group, 43 '+') and byte 10 (kind, 54 '6') are tested
//   11  176  information block; bytes 168..175 float64 UpdateTime (days since 1899-12-30)
//   187   4  int32, not interpreted
//   191   4  int32, not interpreted
//   195   4  int32 Count
//   199 1036 x Count estimate records (layout in EstimateLayout)
// ForeCast.dat payload:
//   0 1 OnlyFollowed, 1 4 uint32 kept as read, 5 2 uint16 Count, 7 42 x Count (code 10, name 30)
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace EstimateLayout {
constexpr uint8_t Group = 43;   // '+'
constexpr uint8_t Kind = 54;    // '6'
constexpr size_t HeaderSize = 11;
constexpr size_t InfoSize = 176;
constexpr size_t UpdateTimeOffset = 168;   // inside the information block
constexpr size_t InfoOffset = 11;
constexpr size_t Reserved1Offset = 187;
constexpr size_t Reserved2Offset = 191;
constexpr size_t CountOffset = 195;
constexpr size_t RecordsOffset = 199;
// One estimate record.
constexpr size_t RecordSize = 1036;
constexpr size_t CodeOffset = 0;
constexpr size_t CodeWidth = 10;
constexpr size_t NameOffset = 11;
constexpr size_t NameWidth = 30;
constexpr size_t PrevNavOffset = 44;
constexpr size_t TodayNavOffset = 48;
constexpr size_t TodayGrowthOffset = 52;
constexpr size_t EstNavOffset = 56;
constexpr size_t EstGrowthOffset = 60;
constexpr size_t DeviationOffset = 64;
constexpr size_t LastMinuteOffset = 68;
constexpr size_t MinuteNavOffset = 72;
constexpr size_t MinuteCount = 241;   // 09:30..11:30 (0..120) and 13:01..15:00 (121..240)
}  // namespace EstimateLayout

namespace ForeCastLayout {
constexpr size_t FlagOffset = 0;
constexpr size_t ReservedOffset = 1;
constexpr size_t CountOffset = 5;
constexpr size_t RecordsOffset = 7;
constexpr size_t RecordSize = 42;
constexpr size_t CodeWidth = 10;
constexpr size_t NameWidth = 30;
}  // namespace ForeCastLayout

// At most this many funds take part in one comparison chart.
constexpr size_t MaxCompareFunds = 10;

using TEstimateInfo = std::array<uint8_t, EstimateLayout::InfoSize>;

// The update time stored in an information block (0 when the stored value is not a finite number
// in the range of dates the suite knows, so a damaged block never becomes a wild date).
double InfoUpdateTime(const TEstimateInfo& Info);
void SetInfoUpdateTime(TEstimateInfo& Info, double UpdateTime);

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

struct TAFundEstimateData {
    TEstimateInfo Info{};
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
    int32_t Count = 0;
    std::vector<TAEstimate_Lists> Lists;   // Count records
    double UpdateTime() const { return InfoUpdateTime(Info); }
};

// A fund of the chart selection: the record and its minute percentages against PrevNav.
struct TBEstimate_Lists {
    TAEstimate_Lists Est;
    std::array<float, EstimateLayout::MinuteCount> MinutePct{};
};

struct TBFundEstimateData {
    TEstimateInfo Info{};
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
    int32_t Count = 0;
    std::vector<TBEstimate_Lists> Lists;   // Count elements, at most MaxCompareFunds
};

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

// The last filled minute clamped to the minute arrays: -1 for none, at most 240.
int ClampedLastMinute(int32_t LastMinute);

enum class TEstimateRead { Ok, WrongHeader };

// Parses an unpacked Estimate.F10 payload. WrongHeader leaves Data untouched. Throws EF10DataError
// when the count is negative or the records would pass the allocation cap; Data is then untouched.
// What a short payload does not supply reads as zero.
TEstimateRead ReadEstimatePayload(const std::vector<uint8_t>& Payload, TAFundEstimateData& Data);
// Header (version 2.0, '+', '6'), the block, the two int32, Count = number of records, the records.
std::vector<uint8_t> WriteEstimatePayload(const TAFundEstimateData& Data);
void ReadEstimateRecord(const uint8_t* Bytes, size_t Size, TAEstimate_Lists& Rec);
void WriteEstimateRecord(std::vector<uint8_t>& Out, const TAEstimate_Lists& Rec);

// EstimateInfo.F10: the first 176 bytes (zero where the file is shorter).
TEstimateInfo ReadEstimateInfo(const std::vector<uint8_t>& Bytes);

// ForeCast.dat. The reader keeps at most the records the payload holds the first byte of, so a
// large stored count never invents entries; Count becomes the number kept.
void ReadForeCastPayload(const std::vector<uint8_t>& Payload, TFundSSJJGSData& Data);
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

// One download cycle of the estimate files into Folder (with trailing '/'):
//  1. Host + "/F10DATA/ForeCast/EstimateInfo.F10?time=..." into tmpEstimateInfo.F10 (a failed
//     transfer leaves the previous temporary file);
//  2. tmpEstimateInfo.F10 is copied over EstimateInfo.F10;
//  3. when tmpEstimateInfo.F10 exists and its update time differs from LoadedUpdateTime:
//     "/F10DATA/ForeCast/Estimate.F10?time=..." into tmpEstimate.F10, copied over Estimate.F10 only
//     when it unpacks, so a damaged download never replaces a good file.
// Every copy is atomic, so a reader never sees a half-written file. Abort ends a transfer at once.
// Returns true when Estimate.F10 was replaced.
bool DownloadEstimate(const std::string& Host, const std::string& Folder, double LoadedUpdateTime,
                      const std::atomic<bool>* Abort = nullptr);
