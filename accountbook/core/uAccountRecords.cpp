#include "uAccountRecords.h"

#include <cmath>

#include "base/ByteReader.h"
#include "container/uZLibCompress.h"
#include "base/uFormat.h"

namespace {

// The stored count, as far as it can be honoured: negative reads as none, a count whose records
// would pass the allocation cap fails the read like any damaged file.
size_t UsableCount(int32_t Count, size_t RecordSize) {
    if (Count <= 0) return 0;
    TByteReader::CheckAlloc(static_cast<uint64_t>(Count), RecordSize);
    return static_cast<size_t>(Count);
}

void PadTo(TByteWriter& W, size_t Start, size_t RecordSize) {
    const size_t used = W.Size() - Start;
    if (used < RecordSize) W.Zeros(RecordSize - used);
}

// One stored field of a record of type Rec: where it lies in the record and which member it is
// read into and written from (an int32, an f64, a byte, or a string[Width]).
template <typename Rec>
struct TStoredField {
    enum TKind : uint8_t { Int, Float, Byte, Text };
    size_t Offset;
    TKind Kind;
    int32_t Rec::*I = nullptr;
    double Rec::*F = nullptr;
    uint8_t Rec::*B = nullptr;
    std::string Rec::*S = nullptr;
    size_t Width = 0;
    TStoredField(size_t O, int32_t Rec::*M) : Offset(O), Kind(Int), I(M) {}
    TStoredField(size_t O, double Rec::*M) : Offset(O), Kind(Float), F(M) {}
    TStoredField(size_t O, uint8_t Rec::*M) : Offset(O), Kind(Byte), B(M) {}
    TStoredField(size_t O, std::string Rec::*M, size_t W) : Offset(O), Kind(Text), S(M), Width(W) {}
};
template <typename Rec>
using TStoredFields = std::vector<TStoredField<Rec>>;

template <typename Rec>
Rec ReadFields(TByteReader& R, size_t Base, const TStoredFields<Rec>& Fields) {
    Rec rec;
    for (const TStoredField<Rec>& f : Fields) {
        R.Seek(Base + f.Offset);
        switch (f.Kind) {
        case TStoredField<Rec>::Int: rec.*f.I = R.I32(); break;
        case TStoredField<Rec>::Float: rec.*f.F = R.F64(); break;
        case TStoredField<Rec>::Byte: rec.*f.B = R.U8(); break;
        case TStoredField<Rec>::Text: rec.*f.S = R.Text(f.Width); break;
        }
    }
    return rec;
}

// Fields listed in the order of their offsets; a gap before a field and the rest of the record
// are zeros.
template <typename Rec>
void WriteFields(TByteWriter& W, const Rec& Record, const TStoredFields<Rec>& Fields, size_t RecordSize) {
    const size_t start = W.Size();
    for (const TStoredField<Rec>& f : Fields) {
        PadTo(W, start, f.Offset);
        switch (f.Kind) {
        case TStoredField<Rec>::Int: W.I32(Record.*f.I); break;
        case TStoredField<Rec>::Float: W.F64(Record.*f.F); break;
        case TStoredField<Rec>::Byte: W.U8(Record.*f.B); break;
        case TStoredField<Rec>::Text: W.Text(Record.*f.S, f.Width); break;
        }
    }
    PadTo(W, start, RecordSize);
}

// The records after the 51-byte header, as many as the header's count says.
template <typename Rec>
std::vector<Rec> ReadRecords(const std::vector<uint8_t>& Payload, AccountHeader& Header, const TStoredFields<Rec>& Fields,
                             size_t RecordSize) {
    Header = ReadAccountHeader(Payload);
    const size_t n = UsableCount(Header.RecordCount, RecordSize);
    std::vector<Rec> records;
    records.reserve(n);
    TByteReader r(Payload);
    for (size_t i = 0; i < n; ++i) records.push_back(ReadFields(r, HeaderLayout::Size + i * RecordSize, Fields));
    return records;
}

template <typename Rec>
std::vector<uint8_t> WriteRecords(const AccountHeader& Header, const std::vector<Rec>& Records,
                                  const TStoredFields<Rec>& Fields, size_t RecordSize) {
    std::vector<uint8_t> out;
    out.reserve(HeaderLayout::Size + Records.size() * RecordSize);
    WriteAccountHeader(out, Header, static_cast<int32_t>(Records.size()));
    TByteWriter w(out);
    for (const Rec& rec : Records) WriteFields(w, rec, Fields, RecordSize);
    return out;
}

const TStoredFields<TAllRecord>& TradeFields() {
    using namespace TradeLayout;
    using T = TAllRecord;
    static const TStoredFields<T> fields{
        {Seq, &T::Seq}, {Code, &T::Code, 8}, {Name, &T::Name, 20}, {TradeType, &T::TradeType},
        {FeeMode, &T::FeeMode}, {DeductMode, &T::DeductMode}, {TradeDate, &T::TradeDate}, {Nav, &T::Nav},
        {Extra1, &T::Extra1}, {Extra2, &T::Extra2}, {Extra3, &T::Extra3}, {Shares, &T::Shares},
        {PlanAmount, &T::PlanAmount}, {FeeRate, &T::FeeRate}, {RedeemFeeRate, &T::RedeemFeeRate},
        {DividendMode, &T::DividendMode}, {Mark, &T::Mark}};
    return fields;
}

const TStoredFields<TDinTouRecord>& PlanFields() {
    using namespace PlanLayout;
    using P = TDinTouRecord;
    static const TStoredFields<P> fields{
        {Lead, &P::Lead}, {Code, &P::Code, 8}, {Name, &P::Name, 20}, {TradeType, &P::TradeType},
        {FeeMode, &P::FeeMode}, {DeductMode, &P::DeductMode}, {StartMonth, &P::StartMonth},
        {EndMonth, &P::EndMonth}, {DayOfMonth, &P::DayOfMonth}, {FirstDate, &P::FirstDate},
        {LastDate, &P::LastDate}, {PurchaseCount, &P::PurchaseCount}, {Amount, &P::Amount},
        {FeeRate, &P::FeeRate}, {RedeemFeeRate, &P::RedeemFeeRate}, {DividendMode, &P::DividendMode}};
    return fields;
}

}  // namespace

double RoundTo2(double Value) {
    if (!std::isfinite(Value) || std::fabs(Value) >= 1e15) return Value;
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(Value * 100.0) / 100.0;
}

TAccountList ReadAccountDat(const std::vector<uint8_t>& Payload) {
    const long long n = RoundHalfEven(static_cast<double>(Payload.size()) / double(AccountDatLayout::Size));
    TAccountList list;
    if (n <= 0) return list;
    list.reserve(static_cast<size_t>(n));
    TByteReader r(Payload);
    for (long long i = 0; i < n; ++i) {
        const size_t base = static_cast<size_t>(i) * AccountDatLayout::Size;
        TAccountRecord a;
        r.Seek(base + AccountDatLayout::AccountName); a.AccountName = r.Text(16);
        r.Seek(base + AccountDatLayout::Password); a.Password = r.Text(16);
        r.Seek(base + AccountDatLayout::RememberPassword); a.RememberPassword = r.U8();
        r.Seek(base + AccountDatLayout::CreateTime); a.CreateTime = r.Text(20);
        list.push_back(std::move(a));
    }
    return list;
}

std::vector<uint8_t> WriteAccountDat(const TAccountList& Accounts) {
    std::vector<uint8_t> out;
    out.reserve(Accounts.size() * AccountDatLayout::Size);
    TByteWriter w(out);
    for (const TAccountRecord& a : Accounts) {
        const size_t start = w.Size();
        w.Text(a.AccountName, 16);
        w.Zeros(17);  // the password field: never stored in the clear
        w.U8(a.RememberPassword);
        w.Text(a.CreateTime, 20);
        PadTo(w, start, AccountDatLayout::Size);
    }
    return out;
}

AccountHeader ReadAccountHeader(const std::vector<uint8_t>& Payload) {
    AccountHeader h;
    TByteReader r(Payload);
    r.Seek(HeaderLayout::Lead); r.Bytes(h.Lead.data(), h.Lead.size());
    r.Seek(HeaderLayout::Password); h.Password = r.Text(16);
    r.Seek(HeaderLayout::RecordCount); h.RecordCount = r.I32();
    r.Seek(HeaderLayout::Tail); r.Bytes(h.Tail.data(), h.Tail.size());
    return h;
}

void WriteAccountHeader(std::vector<uint8_t>& Out, const AccountHeader& Header, int32_t Count) {
    TByteWriter w(Out);
    w.Bytes(Header.Lead.data(), Header.Lead.size());
    w.Zeros(17);  // the password copy: never stored in the clear
    w.I32(Count);
    w.Bytes(Header.Tail.data(), Header.Tail.size());
}

TArrAllRecord ReadTradesPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    return ReadRecords(Payload, Header, TradeFields(), TradeLayout::Size);
}

std::vector<uint8_t> WriteTradesPayload(const AccountHeader& Header, const TArrAllRecord& Trades) {
    return WriteRecords(Header, Trades, TradeFields(), TradeLayout::Size);
}

TArrDinTouRecord ReadPlansPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    return ReadRecords(Payload, Header, PlanFields(), PlanLayout::Size);
}

std::vector<uint8_t> WritePlansPayload(const AccountHeader& Header, const TArrDinTouRecord& Plans) {
    return WriteRecords(Header, Plans, PlanFields(), PlanLayout::Size);
}

std::vector<TInnRecord> ReadInnPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    using namespace InnLayout;
    using B = TInnRecord;
    static const TStoredFields<B> fields{
        {Code, &B::Code, 8}, {Name, &B::Name, 20}, {PurchaseFlag, &B::PurchaseFlag}, {FrontEndFlag, &B::FrontEndFlag},
        {Nav, &B::Nav}, {DateText, &B::DateText, 20}, {FeeRate, &B::FeeRate}, {Shares, &B::Shares}};
    return ReadRecords(Payload, Header, fields, InnLayout::Size);
}

std::vector<TOutRecord> ReadOutPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    using namespace OutLayout;
    using S = TOutRecord;
    static const TStoredFields<S> fields{{Code, &S::Code, 8},   {Name, &S::Name, 20},       {Nav, &S::Nav},
                                         {DateText, &S::DateText, 20}, {Shares, &S::Shares}, {FeeRate, &S::FeeRate}};
    return ReadRecords(Payload, Header, fields, OutLayout::Size);
}

void CheckStoredCount(const std::vector<uint8_t>& Payload, int64_t Count, size_t RecordsOffset, size_t RecordSize) {
    if (Count <= 0) return;
    const uint64_t needed = uint64_t(RecordsOffset) + uint64_t(Count) * uint64_t(RecordSize);
    if (needed > Payload.size())
        throw EF10DataError("the stored count (" + std::to_string(Count) + ") is more than the file holds");
}

void CheckHeaderCount(const std::vector<uint8_t>& Payload, size_t RecordSize) {
    CheckStoredCount(Payload, ReadAccountHeader(Payload).RecordCount, HeaderLayout::Size, RecordSize);
}

void CheckAccountDatLength(const std::vector<uint8_t>& Payload) {
    const long long n = RoundHalfEven(static_cast<double>(Payload.size()) / double(AccountDatLayout::Size));
    if (n > 0 && uint64_t(n) * AccountDatLayout::Size > Payload.size())
        throw EF10DataError("Account.dat ends inside a record");
}

bool IsOldTradesPayload(const std::vector<uint8_t>& Payload) {
    if (Payload.size() < HeaderLayout::Size) return false;
    const int64_t count = ReadAccountHeader(Payload).RecordCount;
    return count >= 0 && static_cast<int64_t>(Payload.size()) ==
                             static_cast<int64_t>(HeaderLayout::Size) + count * static_cast<int64_t>(OldTradeLayout::Size);
}

TArrAllRecord ReadOldTradesPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    using namespace OldTradeLayout;
    using T = TAllRecord;
    static const TStoredFields<T> fields{
        {Seq, &T::Seq},       {Code, &T::Code, 8},   {Name, &T::Name, 20}, {TradeType, &T::TradeType},
        {DeductMode, &T::DeductMode}, {TradeDate, &T::TradeDate}, {Nav, &T::Nav}, {Extra1, &T::Extra1},
        {Extra2, &T::Extra2}, {Extra3, &T::Extra3}, {Shares, &T::Shares}, {FeeRate, &T::FeeRate},
        {DividendMode, &T::DividendMode}, {Mark, &T::Mark}};
    TArrAllRecord trades = ReadRecords(Payload, Header, fields, OldTradeLayout::Size);
    // The older record knows neither the fee mode nor the redemption fee rate, and kept shares
    // unrounded.
    for (TAllRecord& t : trades) {
        t.Shares = RoundTo2(t.Shares);
        t.FeeMode = 1;
        t.RedeemFeeRate = 0.5;
    }
    return trades;
}
