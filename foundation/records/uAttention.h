#pragma once
// The investor's watched funds, System/Attention.our (container, no F10 header). The market tables
// colour these funds; the data items fill TFundHighLightData with LoadAttentionList and append with
// AddToAttentionList; the watched-funds table deletes and the screening dialog appends through the
// same read-modify-write (UpdateAttentionFile), which re-reads the file under a lock file right
// before it writes, so programs that write at the same time lose no entry. The account book's
// followed-funds files (<account>.our) share this layout.
//
// Payload layout:
//   0   34  first two fields of the account-file header; kept byte for byte
//   34   4  int32 record count N
//   38  13  rest of the account-file header; kept byte for byte
//   51  66 x N records:
//         0  text 10 (11 bytes) fund code
//        11  text 30 (31 bytes) fund name
//        42  6 x float32        last net values shown by the account book; kept byte for byte
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TFundSsgkData;

namespace AttentionLayout {
constexpr size_t HeaderSize = 51;
constexpr size_t CountOffset = 34;
constexpr size_t RecordSize = 66;
constexpr size_t CodeOffset = 0;
constexpr size_t CodeWidth = 10;
constexpr size_t NameOffset = 11;
constexpr size_t NameWidth = 30;
constexpr size_t ValuesOffset = 42;
constexpr size_t ValueCount = 6;
}  // namespace AttentionLayout

// The in-memory watched list holds at most this many entries; the file itself may hold more.
constexpr size_t MaxAttentionEntries = 500;
constexpr uint16_t AttentionMark = 2;

struct TFundHighLight_Fund {
    uint16_t Mark = 0;
    std::string Code;   // UTF-8, at most 10 characters
    std::string Name;   // UTF-8, at most 30 characters
};

struct TFundHighLightData {
    uint16_t Count = 0;
    std::vector<TFundHighLight_Fund> Funds;   // Count entries
};

// One 66-byte record kept as stored, so a rewrite gives back every byte it did not mean to change.
struct TMySelfFund {
    std::array<uint8_t, AttentionLayout::RecordSize> Raw{};
    std::string Code() const;   // UTF-8
    std::string Name() const;   // UTF-8
    float Value(size_t Index) const;
    // A zero record with the code and name (GBK, each cut to its field on a character boundary).
    static TMySelfFund Make(const std::string& Code, const std::string& Name);
};

struct TAttentionFile {
    std::array<uint8_t, AttentionLayout::HeaderSize> Header{};
    int32_t StoredCount = 0;           // the count as the file states it
    std::vector<TMySelfFund> Records;  // the records actually present
};

// Parses an unpacked payload. The records are the stored count's worth, but only those whose first
// byte lies inside the payload (a negative or oversized count never invents records); a record cut
// short by the end reads zero in its missing bytes.
void ReadAttentionPayload(const std::vector<uint8_t>& Payload, TAttentionFile& File);
// Header as read with the count set to the number of records, then the records.
std::vector<uint8_t> WriteAttentionPayload(const TAttentionFile& File);

std::string AttentionFileName();   // SystemFolder() + "Attention.our"

// False when the file does not exist (File is then empty with a zero header). Throws EF10DataError
// when its bytes are damaged (they do not unpack, or no payload is that large) and EFileReadError
// when it cannot be opened or read now.
bool LoadAttentionFile(const std::string& FileName, TAttentionFile& File);
// Read-modify-write of a watched-funds file under its lock file: loads the file (or an empty one
// with a zero header), calls Change(File, Exists), and writes the file atomically when Change
// returns true. Returns what Change returned. Nothing is written when it throws: as
// LoadAttentionFile, EFileLockError when the lock cannot be had, EFileWriteError when the write
// fails.
bool UpdateAttentionFile(const std::string& FileName, const std::function<bool(TAttentionFile&, bool)>& Change);

// Fills Attention from System/Attention.our (at most 500 entries, each marked 2; count 0 when the
// file is missing), then LoadFundSsgk(Ssgk). Throws EF10DataError when the file cannot be unpacked.
void LoadAttentionList(TFundHighLightData& Attention, TFundSsgkData& Ssgk);
// The watched list of a given file, without the status list.
void LoadAttentionListFrom(const std::string& FileName, TFundHighLightData& Attention);

// The information message a caller shows (caption, text): foundation knows no message boxes.
using TShowInfoFn = std::function<void(const std::string& Caption, const std::string& Text)>;
extern const char* const AttentionCaption;        // "提示"
extern const char* const AttentionExistsMessage;  // "目前该基金已存在于我所关注的基金项目中!"

enum class TAddAttentionResult { Added, AlreadyWatched, InvalidCode };

// Appends one fund to System/Attention.our (or FileName). Code is trimmed before anything else; a
// code already in the file shows AttentionExistsMessage through ShowInfo and leaves the file as it
// was; a code that is not six digits is ignored without a message. The message is shown after the
// lock is released. Throws as UpdateAttentionFile.
TAddAttentionResult AddToAttentionList(const std::string& Code, const std::string& Name, const TShowInfoFn& ShowInfo);
TAddAttentionResult AddToAttentionFile(const std::string& FileName, const std::string& Code, const std::string& Name,
                                       const TShowInfoFn& ShowInfo);
