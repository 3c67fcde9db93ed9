#pragma once
// Byte layouts of the account-book payloads (what the container holds once unpacked) and their
// readers and writers. Every layout is described once, here, and read, written and dumped from
// that description; the followed-funds file (.our) has the layout of System/Attention.our, kept
// by uAttention.
// Readers follow the rules of every record reader: the stored count is trusted, what a short
// payload does not supply stays zero, a negative count reads as no records, and a count whose
// records would pass the 64 MiB cap throws EF10DataError. Writers always write the password
// fields empty (passwords live as hashes in Account.key).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "container/uF10RecordDesc.h"
#include "uDefTypes.h"

// An account of Account.dat (no header; 56-byte records one after the other).
struct TAccountRecord {
    std::string AccountName;
    std::string Password;       // legacy clear text as read; never written
    uint8_t RememberPassword = 0;
    std::string CreateTime;
};
using TAccountList = std::vector<TAccountRecord>;

// A buy of the legacy .inn (115 bytes); bytes its layout does not list are not read.
struct TInnRecord {
    std::string Code;
    std::string Name;
    int32_t PurchaseFlag = 0;   // 1 purchase, else subscription
    int32_t FrontEndFlag = 0;   // 1 front-end, else back-end
    double Nav = 0;
    std::string DateText;       // parts separated by '/'
    double FeeRate = 0;
    double Shares = 0;
};

// A sell of the legacy .out (160 bytes); bytes its layout does not list are not read.
struct TOutRecord {
    std::string Code;
    std::string Name;
    double Nav = 0;
    std::string DateText;       // as in TInnRecord
    double Shares = 0;
    double FeeRate = 0;
};

// The 99-byte trade record of older versions, recognised by the payload length 51 + count x 99:
// the trade fields it stores, at offsets of its own. It knows neither the fee mode, the plan
// amount nor the redemption fee rate, which stay zero until ReadOldTradesPayload fills them.
struct TOldTradeRecord : TAllRecord {};

// ---- Layouts: one description per record (uF10RecordDesc.h), from which the readers and writers
// below, the sample account and the dump tool all work. Every record is a block of fixed size;
// the bytes between fields and after the last one are zero. Texts are string[N]: a length byte,
// then N bytes.

namespace f10rec {

// The 51-byte header of .rec, .din, .our, .inn and .out. The lead, a string[16], is kept as its
// raw bytes so that a rewrite gives back what was read.
template <> struct TRecordDesc<AccountHeader> {
    using R = AccountHeader;
    using enum TFieldType;
    static constexpr size_t Size = 51;
    static constexpr auto Fields = std::tuple{
        Field("lead", 0, Bytes, 17, &R::Lead),
        Field("password", 17, LenText, 16, &R::Password),
        Field("recordCount", 34, I32, &R::RecordCount),
        Field("tail", 38, Bytes, 13, &R::Tail),
    };
};

template <> struct TRecordDesc<TAccountRecord> {
    using R = TAccountRecord;
    using enum TFieldType;
    static constexpr size_t Size = 56;
    static constexpr auto Fields = std::tuple{
        Field("accountName", 0, LenText, 16, &R::AccountName),
        Field("password", 17, LenText, 16, &R::Password),
        Field("rememberPassword", 34, U8, &R::RememberPassword),
        Field("createTime", 35, LenText, 20, &R::CreateTime),
    };
};

// A trade of .rec; bytes 119..319 are zero.
template <> struct TRecordDesc<TAllRecord> {
    using R = TAllRecord;
    using enum TFieldType;
    static constexpr size_t Size = 320;
    static constexpr auto Fields = std::tuple{
        Field("seq", 0, I32, &R::Seq),
        Field("code", 4, LenText, 8, &R::Code),
        Field("name", 13, LenText, 20, &R::Name),
        Field("tradeType", 34, I32, &R::TradeType),
        Field("feeMode", 38, I32, &R::FeeMode),
        Field("deductMode", 42, I32, &R::DeductMode),
        Field("tradeDate", 46, I32, &R::TradeDate),
        Field("nav", 50, F64, &R::Nav),
        Field("extra1", 58, F64, &R::Extra1),
        Field("extra2", 66, F64, &R::Extra2),
        Field("extra3", 74, F64, &R::Extra3),
        Field("shares", 82, F64, &R::Shares),
        Field("planAmount", 90, F64, &R::PlanAmount),
        Field("feeRate", 98, F64, &R::FeeRate),
        Field("redeemFeeRate", 106, F64, &R::RedeemFeeRate),
        Field("dividendMode", 114, I32, &R::DividendMode),
        Field("mark", 118, U8, &R::Mark),
    };
};

// The older trade record: the members are TAllRecord's, so a record read converts by a copy.
template <> struct TRecordDesc<TOldTradeRecord> {
    using R = TOldTradeRecord;
    using enum TFieldType;
    static constexpr size_t Size = 99;
    static constexpr auto Fields = std::tuple{
        Field("seq", 0, I32, &R::Seq),
        Field("code", 4, LenText, 8, &R::Code),
        Field("name", 13, LenText, 20, &R::Name),
        Field("tradeType", 34, I32, &R::TradeType),
        Field("deductMode", 38, I32, &R::DeductMode),
        Field("tradeDate", 42, I32, &R::TradeDate),
        Field("nav", 46, F64, &R::Nav),
        Field("extra1", 54, F64, &R::Extra1),
        Field("extra2", 62, F64, &R::Extra2),
        Field("extra3", 70, F64, &R::Extra3),
        Field("shares", 78, F64, &R::Shares),
        Field("feeRate", 86, F64, &R::FeeRate),
        Field("dividendMode", 94, I32, &R::DividendMode),
        Field("mark", 98, U8, &R::Mark),
    };
};

// A plan of .din; bytes 98..298 are zero. The leading int32 holds the plan's settled month.
template <> struct TRecordDesc<TDinTouRecord> {
    using R = TDinTouRecord;
    using enum TFieldType;
    static constexpr size_t Size = 299;
    static constexpr auto Fields = std::tuple{
        Field("doneMonth", 0, I32, &R::DoneMonth),
        Field("code", 4, LenText, 8, &R::Code),
        Field("name", 13, LenText, 20, &R::Name),
        Field("tradeType", 34, I32, &R::TradeType),
        Field("feeMode", 38, I32, &R::FeeMode),
        Field("deductMode", 42, I32, &R::DeductMode),
        Field("startMonth", 46, I32, &R::StartMonth),
        Field("endMonth", 50, I32, &R::EndMonth),
        Field("dayOfMonth", 54, I32, &R::DayOfMonth),
        Field("firstDate", 58, I32, &R::FirstDate),
        Field("lastDate", 62, I32, &R::LastDate),
        Field("purchaseCount", 66, I32, &R::PurchaseCount),
        Field("amount", 70, F64, &R::Amount),
        Field("feeRate", 78, F64, &R::FeeRate),
        Field("redeemFeeRate", 86, F64, &R::RedeemFeeRate),
        Field("dividendMode", 94, I32, &R::DividendMode),
    };
};

template <> struct TRecordDesc<TInnRecord> {
    using R = TInnRecord;
    using enum TFieldType;
    static constexpr size_t Size = 115;
    static constexpr auto Fields = std::tuple{
        Field("code", 0, LenText, 8, &R::Code),
        Field("name", 9, LenText, 20, &R::Name),
        Field("purchaseFlag", 30, I32, &R::PurchaseFlag),
        Field("frontEndFlag", 34, I32, &R::FrontEndFlag),
        Field("nav", 54, F64, &R::Nav),
        Field("dateText", 70, LenText, 20, &R::DateText),
        Field("feeRate", 91, F64, &R::FeeRate),
        Field("shares", 107, F64, &R::Shares),
    };
};

template <> struct TRecordDesc<TOutRecord> {
    using R = TOutRecord;
    using enum TFieldType;
    static constexpr size_t Size = 160;
    static constexpr auto Fields = std::tuple{
        Field("code", 0, LenText, 8, &R::Code),
        Field("name", 9, LenText, 20, &R::Name),
        Field("nav", 46, F64, &R::Nav),
        Field("dateText", 91, LenText, 20, &R::DateText),
        Field("shares", 120, F64, &R::Shares),
        Field("feeRate", 136, F64, &R::FeeRate),
    };
};

}  // namespace f10rec

// Account.dat: n = payload length / 56 rounded to the nearest whole number (half to even); a
// last record cut short reads zero in its missing bytes.
TAccountList ReadAccountDat(const std::vector<uint8_t>& Payload);
std::vector<uint8_t> WriteAccountDat(const TAccountList& Accounts);

// Header at offset 0 (a short payload reads zero).
AccountHeader ReadAccountHeader(const std::vector<uint8_t>& Payload);
// Appends the header with RecordCount = Count and the password field empty.
void WriteAccountHeader(std::vector<uint8_t>& Out, const AccountHeader& Header, int32_t Count);
// Empties the password field of a payload that starts with the header (the followed funds, laid
// out by uAttention); the other bytes stay.
void ClearHeaderPassword(std::vector<uint8_t>& Payload);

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
// The 99-byte records as stored.
std::vector<TOldTradeRecord> ReadOldTradeRecords(const std::vector<uint8_t>& Payload, AccountHeader& Header);
// The 99-byte records as trade records: FeeMode 1, RedeemFeeRate 0.5, Shares rounded to two
// decimals; every other field as stored.
TArrAllRecord ReadOldTradesPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header);

// Rounds to two decimals, halves to even (10^-2 steps); values that are not finite or too large
// for cents to matter are returned unchanged.
double RoundTo2(double Value);
