#pragma once
// Byte layouts of the account-book payloads (what the container holds once unpacked) and their
// readers and writers, field by field. Every layout's offsets are written once, here; the
// followed-funds file (.our) has the layout of System/Attention.our, kept by uAttention.
// Readers follow the rules of every record reader: the stored count is trusted, what a short
// payload does not supply stays zero, a negative count reads as no records, and a count whose
// records would pass the 64 MiB cap throws EF10DataError. Writers always write the password
// fields empty (passwords live as hashes in Account.key).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "uDefTypes.h"

// Account.dat: no header, records of 56 bytes one after the other.
namespace AccountDatLayout {
constexpr size_t AccountName = 0;       // string[16]
constexpr size_t Password = 17;         // string[16], legacy clear text; written empty
constexpr size_t RememberPassword = 34; // byte
constexpr size_t CreateTime = 35;       // string[20]
constexpr size_t Size = 56;
}  // namespace AccountDatLayout

// The 51-byte header of .rec, .din, .our, .inn and .out.
namespace HeaderLayout {
constexpr size_t Lead = 0;              // string[16], kept as read
constexpr size_t Password = 17;         // string[16], legacy copy; written empty
constexpr size_t RecordCount = 34;      // int32
constexpr size_t Tail = 38;             // 13 bytes, kept as read
constexpr size_t Size = 51;
}  // namespace HeaderLayout

// Trade record of .rec (320 bytes).
namespace TradeLayout {
constexpr size_t Seq = 0;               // int32
constexpr size_t Code = 4;              // string[8]
constexpr size_t Name = 13;             // string[20]
constexpr size_t TradeType = 34;        // int32
constexpr size_t FeeMode = 38;          // int32
constexpr size_t DeductMode = 42;       // int32
constexpr size_t TradeDate = 46;        // int32 yyyymmdd
constexpr size_t Nav = 50;              // f64
constexpr size_t Extra1 = 58;           // f64
constexpr size_t Extra2 = 66;           // f64
constexpr size_t Extra3 = 74;           // f64
constexpr size_t Shares = 82;           // f64
constexpr size_t PlanAmount = 90;       // f64
constexpr size_t FeeRate = 98;          // f64
constexpr size_t RedeemFeeRate = 106;   // f64
constexpr size_t DividendMode = 114;    // int32
constexpr size_t Mark = 118;            // byte
constexpr size_t Size = 320;            // 119..319 zero
}  // namespace TradeLayout

// Plan record of .din (299 bytes).
namespace PlanLayout {
constexpr size_t Lead = 0;              // int32, 0
constexpr size_t Code = 4;              // string[8]
constexpr size_t Name = 13;             // string[20]
constexpr size_t TradeType = 34;
constexpr size_t FeeMode = 38;
constexpr size_t DeductMode = 42;
constexpr size_t StartMonth = 46;       // yyyymm
constexpr size_t EndMonth = 50;
constexpr size_t DayOfMonth = 54;
constexpr size_t FirstDate = 58;
constexpr size_t LastDate = 62;
constexpr size_t PurchaseCount = 66;
constexpr size_t Amount = 70;           // f64
constexpr size_t FeeRate = 78;          // f64
constexpr size_t RedeemFeeRate = 86;    // f64
constexpr size_t DividendMode = 94;     // int32
constexpr size_t Size = 299;            // 98..298 zero
}  // namespace PlanLayout

// Legacy buy record of .inn (115 bytes); bytes not listed are not read.
namespace InnLayout {
constexpr size_t Code = 0;              // string[8]
constexpr size_t Name = 9;              // string[20]
constexpr size_t PurchaseFlag = 30;     // int32: 1 purchase, else subscription
constexpr size_t FrontEndFlag = 34;     // int32: 1 front-end, else back-end
constexpr size_t Nav = 54;              // f64
constexpr size_t DateText = 70;         // string[20], parts separated by '/'
constexpr size_t FeeRate = 91;          // f64
constexpr size_t Shares = 107;          // f64
constexpr size_t Size = 115;
}  // namespace InnLayout

// Legacy sell record of .out (160 bytes); bytes not listed are not read.
namespace OutLayout {
constexpr size_t Code = 0;              // string[8]
constexpr size_t Name = 9;              // string[20]
constexpr size_t Nav = 46;              // f64
constexpr size_t DateText = 91;         // string[20]
constexpr size_t Shares = 120;          // f64
constexpr size_t FeeRate = 136;         // f64
constexpr size_t Size = 160;
}  // namespace OutLayout

// Older trade record of .rec (99 bytes), recognised by the payload length 51 + count x 99.
namespace OldTradeLayout {
constexpr size_t Seq = 0;
constexpr size_t Code = 4;              // string[8]
constexpr size_t Name = 13;             // string[20]
constexpr size_t TradeType = 34;
constexpr size_t DeductMode = 38;
constexpr size_t TradeDate = 42;
constexpr size_t Nav = 46;              // f64
constexpr size_t Extra1 = 54;
constexpr size_t Extra2 = 62;
constexpr size_t Extra3 = 70;
constexpr size_t Shares = 78;
constexpr size_t FeeRate = 86;
constexpr size_t DividendMode = 94;     // int32
constexpr size_t Mark = 98;             // byte
constexpr size_t Size = 99;
}  // namespace OldTradeLayout

// An account of Account.dat.
struct TAccountRecord {
    std::string AccountName;
    std::string Password;       // legacy clear text as read; never written
    uint8_t RememberPassword = 0;
    std::string CreateTime;
};
using TAccountList = std::vector<TAccountRecord>;

struct TInnRecord {
    std::string Code;
    std::string Name;
    int32_t PurchaseFlag = 0;
    int32_t FrontEndFlag = 0;
    double Nav = 0;
    std::string DateText;
    double FeeRate = 0;
    double Shares = 0;
};

struct TOutRecord {
    std::string Code;
    std::string Name;
    double Nav = 0;
    std::string DateText;
    double Shares = 0;
    double FeeRate = 0;
};

// Account.dat: n = payload length / 56 rounded to the nearest whole number (half to even); a
// last record cut short reads zero in its missing bytes.
TAccountList ReadAccountDat(const std::vector<uint8_t>& Payload);
std::vector<uint8_t> WriteAccountDat(const TAccountList& Accounts);

// Header at offset 0 (a short payload reads zero).
AccountHeader ReadAccountHeader(const std::vector<uint8_t>& Payload);
// Appends the header with RecordCount = Count and the password field empty.
void WriteAccountHeader(std::vector<uint8_t>& Out, const AccountHeader& Header, int32_t Count);

// Records of a payload that starts with the header; Header.RecordCount is the stored count.
TArrAllRecord ReadTradesPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header);
std::vector<uint8_t> WriteTradesPayload(const AccountHeader& Header, const TArrAllRecord& Trades);
TArrDinTouRecord ReadPlansPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header);
std::vector<uint8_t> WritePlansPayload(const AccountHeader& Header, const TArrDinTouRecord& Plans);
std::vector<TInnRecord> ReadInnPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header);
std::vector<TOutRecord> ReadOutPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header);

// The user's own files (.rec, .din, .our, Account.key) are written whole by this suite, so a
// stored count of more records than the payload holds is damage, not a short download: throws
// EF10DataError, so that nothing is opened from the file and no record it did not hold is ever
// written back. Call before the lenient readers above.
void CheckStoredCount(const std::vector<uint8_t>& Payload, int64_t Count, size_t RecordsOffset, size_t RecordSize);
// The same for a payload that starts with the 51-byte account header (its RecordCount).
void CheckHeaderCount(const std::vector<uint8_t>& Payload, size_t RecordSize);
// Account.dat: the count is the length / 56 rounded; a count that rounds up past the payload (a
// last record cut short) is damage in the same way.
void CheckAccountDatLength(const std::vector<uint8_t>& Payload);

// True when the payload holds 99-byte trade records: length exactly 51 + RecordCount x 99.
bool IsOldTradesPayload(const std::vector<uint8_t>& Payload);
// The 99-byte records as trade records: FeeMode 1, RedeemFeeRate 0.5, Shares rounded to two
// decimals; every other field as stored.
TArrAllRecord ReadOldTradesPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header);

// Rounds to two decimals, halves to even (10^-2 steps); values that are not finite or too large
// for cents to matter are returned unchanged.
double RoundTo2(double Value);
