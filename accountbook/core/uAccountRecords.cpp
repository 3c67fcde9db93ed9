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

TAllRecord ReadTrade(TByteReader& R, size_t Base) {
    using namespace TradeLayout;
    TAllRecord t;
    R.Seek(Base + TradeLayout::Seq); t.Seq = R.I32();
    R.Seek(Base + Code); t.Code = R.Text(8);
    R.Seek(Base + Name); t.Name = R.Text(20);
    R.Seek(Base + TradeType); t.TradeType = R.I32();
    R.Seek(Base + FeeMode); t.FeeMode = R.I32();
    R.Seek(Base + DeductMode); t.DeductMode = R.I32();
    R.Seek(Base + TradeDate); t.TradeDate = R.I32();
    R.Seek(Base + Nav); t.Nav = R.F64();
    R.Seek(Base + Extra1); t.Extra1 = R.F64();
    R.Seek(Base + Extra2); t.Extra2 = R.F64();
    R.Seek(Base + Extra3); t.Extra3 = R.F64();
    R.Seek(Base + Shares); t.Shares = R.F64();
    R.Seek(Base + PlanAmount); t.PlanAmount = R.F64();
    R.Seek(Base + FeeRate); t.FeeRate = R.F64();
    R.Seek(Base + RedeemFeeRate); t.RedeemFeeRate = R.F64();
    R.Seek(Base + DividendMode); t.DividendMode = R.I32();
    R.Seek(Base + Mark); t.Mark = R.U8();
    return t;
}

void WriteTrade(TByteWriter& W, const TAllRecord& t) {
    const size_t start = W.Size();
    W.I32(t.Seq);
    W.Text(t.Code, 8);
    W.Text(t.Name, 20);
    W.I32(t.TradeType);
    W.I32(t.FeeMode);
    W.I32(t.DeductMode);
    W.I32(t.TradeDate);
    W.F64(t.Nav);
    W.F64(t.Extra1);
    W.F64(t.Extra2);
    W.F64(t.Extra3);
    W.F64(t.Shares);
    W.F64(t.PlanAmount);
    W.F64(t.FeeRate);
    W.F64(t.RedeemFeeRate);
    W.I32(t.DividendMode);
    W.U8(t.Mark);
    PadTo(W, start, TradeLayout::Size);
}

TDinTouRecord ReadPlan(TByteReader& R, size_t Base) {
    using namespace PlanLayout;
    TDinTouRecord p;
    R.Seek(Base + Lead); p.Lead = R.I32();
    R.Seek(Base + Code); p.Code = R.Text(8);
    R.Seek(Base + Name); p.Name = R.Text(20);
    R.Seek(Base + TradeType); p.TradeType = R.I32();
    R.Seek(Base + FeeMode); p.FeeMode = R.I32();
    R.Seek(Base + DeductMode); p.DeductMode = R.I32();
    R.Seek(Base + StartMonth); p.StartMonth = R.I32();
    R.Seek(Base + EndMonth); p.EndMonth = R.I32();
    R.Seek(Base + DayOfMonth); p.DayOfMonth = R.I32();
    R.Seek(Base + FirstDate); p.FirstDate = R.I32();
    R.Seek(Base + LastDate); p.LastDate = R.I32();
    R.Seek(Base + PurchaseCount); p.PurchaseCount = R.I32();
    R.Seek(Base + Amount); p.Amount = R.F64();
    R.Seek(Base + FeeRate); p.FeeRate = R.F64();
    R.Seek(Base + RedeemFeeRate); p.RedeemFeeRate = R.F64();
    R.Seek(Base + DividendMode); p.DividendMode = R.I32();
    return p;
}

void WritePlan(TByteWriter& W, const TDinTouRecord& p) {
    const size_t start = W.Size();
    W.I32(p.Lead);
    W.Text(p.Code, 8);
    W.Text(p.Name, 20);
    W.I32(p.TradeType);
    W.I32(p.FeeMode);
    W.I32(p.DeductMode);
    W.I32(p.StartMonth);
    W.I32(p.EndMonth);
    W.I32(p.DayOfMonth);
    W.I32(p.FirstDate);
    W.I32(p.LastDate);
    W.I32(p.PurchaseCount);
    W.F64(p.Amount);
    W.F64(p.FeeRate);
    W.F64(p.RedeemFeeRate);
    W.I32(p.DividendMode);
    PadTo(W, start, PlanLayout::Size);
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
    Header = ReadAccountHeader(Payload);
    const size_t n = UsableCount(Header.RecordCount, TradeLayout::Size);
    TArrAllRecord trades;
    trades.reserve(n);
    TByteReader r(Payload);
    for (size_t i = 0; i < n; ++i) trades.push_back(ReadTrade(r, HeaderLayout::Size + i * TradeLayout::Size));
    return trades;
}

std::vector<uint8_t> WriteTradesPayload(const AccountHeader& Header, const TArrAllRecord& Trades) {
    std::vector<uint8_t> out;
    out.reserve(HeaderLayout::Size + Trades.size() * TradeLayout::Size);
    WriteAccountHeader(out, Header, static_cast<int32_t>(Trades.size()));
    TByteWriter w(out);
    for (const TAllRecord& t : Trades) WriteTrade(w, t);
    return out;
}

TArrDinTouRecord ReadPlansPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    Header = ReadAccountHeader(Payload);
    const size_t n = UsableCount(Header.RecordCount, PlanLayout::Size);
    TArrDinTouRecord plans;
    plans.reserve(n);
    TByteReader r(Payload);
    for (size_t i = 0; i < n; ++i) plans.push_back(ReadPlan(r, HeaderLayout::Size + i * PlanLayout::Size));
    return plans;
}

std::vector<uint8_t> WritePlansPayload(const AccountHeader& Header, const TArrDinTouRecord& Plans) {
    std::vector<uint8_t> out;
    out.reserve(HeaderLayout::Size + Plans.size() * PlanLayout::Size);
    WriteAccountHeader(out, Header, static_cast<int32_t>(Plans.size()));
    TByteWriter w(out);
    for (const TDinTouRecord& p : Plans) WritePlan(w, p);
    return out;
}

std::vector<TInnRecord> ReadInnPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    using namespace InnLayout;
    Header = ReadAccountHeader(Payload);
    const size_t n = UsableCount(Header.RecordCount, InnLayout::Size);
    std::vector<TInnRecord> recs;
    recs.reserve(n);
    TByteReader r(Payload);
    for (size_t i = 0; i < n; ++i) {
        const size_t base = HeaderLayout::Size + i * InnLayout::Size;
        TInnRecord b;
        r.Seek(base + Code); b.Code = r.Text(8);
        r.Seek(base + InnLayout::Name); b.Name = r.Text(20);
        r.Seek(base + PurchaseFlag); b.PurchaseFlag = r.I32();
        r.Seek(base + FrontEndFlag); b.FrontEndFlag = r.I32();
        r.Seek(base + Nav); b.Nav = r.F64();
        r.Seek(base + DateText); b.DateText = r.Text(20);
        r.Seek(base + FeeRate); b.FeeRate = r.F64();
        r.Seek(base + Shares); b.Shares = r.F64();
        recs.push_back(std::move(b));
    }
    return recs;
}

std::vector<TOutRecord> ReadOutPayload(const std::vector<uint8_t>& Payload, AccountHeader& Header) {
    using namespace OutLayout;
    Header = ReadAccountHeader(Payload);
    const size_t n = UsableCount(Header.RecordCount, OutLayout::Size);
    std::vector<TOutRecord> recs;
    recs.reserve(n);
    TByteReader r(Payload);
    for (size_t i = 0; i < n; ++i) {
        const size_t base = HeaderLayout::Size + i * OutLayout::Size;
        TOutRecord s;
        r.Seek(base + Code); s.Code = r.Text(8);
        r.Seek(base + OutLayout::Name); s.Name = r.Text(20);
        r.Seek(base + Nav); s.Nav = r.F64();
        r.Seek(base + DateText); s.DateText = r.Text(20);
        r.Seek(base + Shares); s.Shares = r.F64();
        r.Seek(base + FeeRate); s.FeeRate = r.F64();
        recs.push_back(std::move(s));
    }
    return recs;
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
    Header = ReadAccountHeader(Payload);
    const size_t n = UsableCount(Header.RecordCount, OldTradeLayout::Size);
    TArrAllRecord trades;
    trades.reserve(n);
    TByteReader r(Payload);
    for (size_t i = 0; i < n; ++i) {
        const size_t base = HeaderLayout::Size + i * OldTradeLayout::Size;
        TAllRecord t;
        r.Seek(base + OldTradeLayout::Seq); t.Seq = r.I32();
        r.Seek(base + Code); t.Code = r.Text(8);
        r.Seek(base + Name); t.Name = r.Text(20);
        r.Seek(base + TradeType); t.TradeType = r.I32();
        r.Seek(base + DeductMode); t.DeductMode = r.I32();
        r.Seek(base + TradeDate); t.TradeDate = r.I32();
        r.Seek(base + Nav); t.Nav = r.F64();
        r.Seek(base + Extra1); t.Extra1 = r.F64();
        r.Seek(base + Extra2); t.Extra2 = r.F64();
        r.Seek(base + Extra3); t.Extra3 = r.F64();
        r.Seek(base + Shares); t.Shares = RoundTo2(r.F64());
        r.Seek(base + FeeRate); t.FeeRate = r.F64();
        r.Seek(base + DividendMode); t.DividendMode = r.I32();
        r.Seek(base + Mark); t.Mark = r.U8();
        t.FeeMode = 1;
        t.RedeemFeeRate = 0.5;
        trades.push_back(std::move(t));
    }
    return trades;
}
