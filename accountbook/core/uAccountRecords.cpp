/*
 * Reads and writes the account-book payloads through the field descriptions in uAccountRecords.h.
 * The header-led files (.rec, .din, .inn, .out) share one templated reader and writer keyed by the
 * header's count, while Account.dat has no header and takes its count from its length. The readers
 * are lenient: they size from the count and read what is there. The Check functions are the strict
 * guard, run first on the user's own files. The 99-byte trade layout is recognised by exact length
 * and widened into TAllRecord.
 */
#include "uAccountRecords.h"

#include <algorithm>
#include <cmath>

#include "base/ByteReader.h"
#include "container/uF10RecordIO.h"
#include "container/uZLibCompress.h"
#include "base/uFormat.h"

namespace {

using f10rec::StoredSize;
// 51 bytes, taken from the AccountHeader description; every header-led file's records start here.
constexpr size_t HeaderSize = StoredSize<AccountHeader>();

// The stored count, as far as it can be honoured: negative reads as none, a count whose records
// would pass the allocation cap fails the read like any damaged file.
size_t UsableCount(int32_t Count, size_t RecordSize) {
    if (Count <= 0) return 0;
    // Throws EF10DataError before the vector is sized, so a huge stored count fails as damage
    // instead of allocating.
    TByteReader::CheckAlloc(static_cast<uint64_t>(Count), RecordSize);
    return static_cast<size_t>(Count);
}

// The records after the 51-byte header, as many as the header's count says.
template <typename Rec>
std::vector<Rec> ReadRecords(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    // The header is read first so the caller gets the stored count even when it yields no records.
    Header = ReadAccountHeader(Payload);
    std::vector<Rec> records(UsableCount(Header.RecordCount, StoredSize<Rec>()));
    TByteReader r(Payload, HeaderSize);
    for (Rec& rec : records) f10rec::ReadFields(r, rec);
    return records;
}

template <typename Rec>
std::vector<uint8_t> WriteRecords(const AccountHeader& Header, const std::vector<Rec>& Records) {
    std::vector<uint8_t> out;
    out.reserve(HeaderSize + Records.size() * StoredSize<Rec>());
    // The count written is the vector's size, not Header.RecordCount, so a rewritten file always
    // matches its records.
    WriteAccountHeader(out, Header, static_cast<int32_t>(Records.size()));
    TByteWriter w(out);
    for (const Rec& rec : Records) f10rec::WriteFields(w, rec);
    return out;
}

// Account.dat's records: its length / 56 rounded to the nearest whole number (half to even).
long long AccountDatCount(const std::vector<uint8_t>& Payload) {
    // Example: 170 bytes is 3.04, so 3 records; 140 bytes is 2.5, so 2 (half to even); 196 bytes
    // is 3.5, so 4, and a cut-short last record still counts.
    return RoundHalfEven(static_cast<double>(Payload.size()) / double(StoredSize<TAccountRecord>()));
}

}  // namespace

double RoundTo2(double Value) {
    // Example: 0.125 scales to 12.5, nearbyint gives 12, result 0.12.
    if (!std::isfinite(Value) || std::fabs(Value) >= 1e15) return Value;
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(Value * 100.0) / 100.0;
}

TAccountList ReadAccountDat(const std::vector<uint8_t>& Payload) {
    const long long n = AccountDatCount(Payload);
    TAccountList list(n > 0 ? static_cast<size_t>(n) : 0);
    TByteReader r(Payload);
    for (TAccountRecord& a : list) f10rec::ReadFields(r, a);
    return list;
}

std::vector<uint8_t> WriteAccountDat(const TAccountList& Accounts) {
    std::vector<uint8_t> out;
    out.reserve(Accounts.size() * StoredSize<TAccountRecord>());
    TByteWriter w(out);
    // Each record is copied, so clearing its password leaves the caller's list untouched.
    for (TAccountRecord a : Accounts) {
        a.Password.clear();  // the password field: never stored in the clear
        f10rec::WriteFields(w, a);
    }
    return out;
}

AccountHeader ReadAccountHeader(const std::vector<uint8_t>& Payload) {
    AccountHeader h;
    TByteReader r(Payload);
    f10rec::ReadFields(r, h);
    return h;
}

void WriteAccountHeader(std::vector<uint8_t>& Out, const AccountHeader& Header, int32_t Count) {
    AccountHeader stored = Header;
    stored.Password.clear();  // the password copy: never stored in the clear
    stored.RecordCount = Count;
    TByteWriter w(Out);
    f10rec::WriteFields(w, stored);
}

void ClearHeaderPassword(std::vector<uint8_t>& Payload) {
    const AccountHeader h = ReadAccountHeader(Payload);
    std::vector<uint8_t> header;
    WriteAccountHeader(header, h, h.RecordCount);
    // The header is rebuilt from its own read values, so lead and tail bytes round-trip. copy_n
    // stops at the payload length, so a payload shorter than 51 bytes never grows.
    std::copy_n(header.begin(), std::min(header.size(), Payload.size()), Payload.begin());
}

TArrAllRecord ReadTradesPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    return ReadRecords<TAllRecord>(Payload, Header);
}

std::vector<uint8_t> WriteTradesPayload(const AccountHeader& Header, const TArrAllRecord& Trades) {
    return WriteRecords(Header, Trades);
}

TArrDinTouRecord ReadPlansPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    return ReadRecords<TDinTouRecord>(Payload, Header);
}

std::vector<uint8_t> WritePlansPayload(const AccountHeader& Header, const TArrDinTouRecord& Plans) {
    return WriteRecords(Header, Plans);
}

std::vector<TInnRecord> ReadInnPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    return ReadRecords<TInnRecord>(Payload, Header);
}

std::vector<TOutRecord> ReadOutPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    return ReadRecords<TOutRecord>(Payload, Header);
}

void CheckStoredCount(const std::vector<uint8_t>& Payload, int64_t Count, size_t RecordsOffset, size_t RecordSize) {
    if (Count <= 0) return;
    // Worked in 64 bits. Example: offset 51 with two 320-byte records needs 691 bytes, so a
    // 371-byte payload throws.
    const uint64_t needed = uint64_t(RecordsOffset) + uint64_t(Count) * uint64_t(RecordSize);
    if (needed > Payload.size())
        throw EF10DataError("the stored count (" + std::to_string(Count) + ") is more than the file holds");
}

void CheckHeaderCount(const std::vector<uint8_t>& Payload, size_t RecordSize) {
    CheckStoredCount(Payload, ReadAccountHeader(Payload).RecordCount, HeaderSize, RecordSize);
}

void CheckAccountDatLength(const std::vector<uint8_t>& Payload) {
    const long long n = AccountDatCount(Payload);
    // Catches the round-up case: 196 bytes counts 4 records needing 224, so it throws; 170 bytes
    // counts 3 needing 168 and passes.
    if (n > 0 && uint64_t(n) * StoredSize<TAccountRecord>() > Payload.size())
        throw EF10DataError("Account.dat ends inside a record");
}

bool IsOldTradesPayload(const std::vector<uint8_t>& Payload) {
    if (Payload.size() < HeaderSize) return false;
    const int64_t count = ReadAccountHeader(Payload).RecordCount;
    // Example: count 2 matches only at exactly 249 bytes. A 51-byte payload with count 0 also
    // counts as old, which reads as no records either way.
    return count >= 0 && static_cast<int64_t>(Payload.size()) ==
                             static_cast<int64_t>(HeaderSize) + count * static_cast<int64_t>(StoredSize<TOldTradeRecord>());
}

std::vector<TOldTradeRecord> ReadOldTradeRecords(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    return ReadRecords<TOldTradeRecord>(Payload, Header);
}

TArrAllRecord ReadOldTradesPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    const std::vector<TOldTradeRecord> stored = ReadOldTradeRecords(Payload, Header);
    // TOldTradeRecord derives from TAllRecord, so each element converts by copying its base part.
    TArrAllRecord trades(stored.begin(), stored.end());
    // The older record knows neither the fee mode nor the redemption fee rate, and kept shares
    // unrounded.
    for (TAllRecord& t : trades) {
        // The old fields are as stored; only these three are adjusted, the two set fields having
        // read as zero.
        t.Shares = RoundTo2(t.Shares);
        t.FeeMode = 1;
        t.RedeemFeeRate = 0.5;
    }
    return trades;
}
