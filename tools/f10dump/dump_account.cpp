// The account book's files below Data/Account/: Account.dat, Account.key and the per-account
// .rec, .din, .our, .inn and .out. All are packed and have no F10 header; they are told by name.
#include "F10Dump.h"

#include "base/ByteReader.h"
#include "uAccountList.h"
#include "uAccountRecords.h"
#include "records/uAttention.h"

namespace {

const std::vector<uint8_t>& PayloadOf(DumpInput& in) { return in.Payload.Bytes(); }

Json HeaderJson(const std::vector<uint8_t>& payload) {
    TByteReader r(payload);
    Json h = Json::object();
    r.Seek(HeaderLayout::Lead);
    h.set("lead", r.Text(16));
    r.Seek(HeaderLayout::Password);
    h.set("password", r.Text(16));
    r.Seek(HeaderLayout::RecordCount);
    h.set("recordCount", r.I32());
    r.Seek(HeaderLayout::Tail);
    h.set("tail", Json::arrayOf(r.Bytes(13)));
    return h;
}

void DumpAccountDat(DumpInput& in, Json& record) {
    Json list = Json::array();
    for (const TAccountRecord& a : ReadAccountDat(PayloadOf(in))) {
        Json j = Json::object();
        j.set("accountName", a.AccountName);
        j.set("password", a.Password);
        j.set("rememberPassword", unsigned(a.RememberPassword));
        j.set("createTime", a.CreateTime);
        list.push(std::move(j));
    }
    record.set("count", static_cast<unsigned long long>(list.size()));
    record.set("accounts", std::move(list));
}

void DumpAccountKey(DumpInput& in, Json& record) {
    const auto keys = ReadAccountKeyPayload(PayloadOf(in));
    Json list = Json::array();
    for (const TAccountKey& k : keys) {
        Json j = Json::object();
        j.set("accountName", k.AccountName);
        j.set("hash", k.Hash);
        list.push(std::move(j));
    }
    record.set("count", static_cast<unsigned long long>(keys.size()));
    record.set("keys", std::move(list));
}

Json TradeJson(const TAllRecord& t) {
    Json j = Json::object();
    j.set("seq", t.Seq);
    j.set("code", t.Code);
    j.set("name", t.Name);
    j.set("tradeType", t.TradeType);
    j.set("feeMode", t.FeeMode);
    j.set("deductMode", t.DeductMode);
    j.set("tradeDate", t.TradeDate);
    j.set("nav", t.Nav);
    j.set("extra1", t.Extra1);
    j.set("extra2", t.Extra2);
    j.set("extra3", t.Extra3);
    j.set("shares", t.Shares);
    j.set("planAmount", t.PlanAmount);
    j.set("feeRate", t.FeeRate);
    j.set("redeemFeeRate", t.RedeemFeeRate);
    j.set("dividendMode", t.DividendMode);
    j.set("mark", unsigned(t.Mark));
    return j;
}

// 99-byte records of older versions, printed as stored (not converted).
Json OldTradesJson(const std::vector<uint8_t>& payload, int32_t count) {
    using namespace OldTradeLayout;
    TByteReader r(payload);
    Json list = Json::array();
    for (int32_t i = 0; i < count; ++i) {
        const size_t base = HeaderLayout::Size + size_t(i) * OldTradeLayout::Size;
        Json j = Json::object();
        r.Seek(base + Seq); j.set("seq", r.I32());
        r.Seek(base + Code); j.set("code", r.Text(8));
        r.Seek(base + Name); j.set("name", r.Text(20));
        r.Seek(base + TradeType); j.set("tradeType", r.I32());
        r.Seek(base + DeductMode); j.set("deductMode", r.I32());
        r.Seek(base + TradeDate); j.set("tradeDate", r.I32());
        r.Seek(base + Nav); j.set("nav", r.F64());
        r.Seek(base + Extra1); j.set("extra1", r.F64());
        r.Seek(base + Extra2); j.set("extra2", r.F64());
        r.Seek(base + Extra3); j.set("extra3", r.F64());
        r.Seek(base + Shares); j.set("shares", r.F64());
        r.Seek(base + FeeRate); j.set("feeRate", r.F64());
        r.Seek(base + DividendMode); j.set("dividendMode", r.I32());
        r.Seek(base + Mark); j.set("mark", unsigned(r.U8()));
        list.push(std::move(j));
    }
    return list;
}

void DumpTrades(DumpInput& in, Json& record) {
    const auto& payload = PayloadOf(in);
    record.set("header", HeaderJson(payload));
    if (IsOldTradesPayload(payload)) {
        AccountHeader h = ReadAccountHeader(payload);
        record.set("recordSize", unsigned(OldTradeLayout::Size));
        record.set("trades", OldTradesJson(payload, h.RecordCount));
        return;
    }
    AccountHeader h;
    Json list = Json::array();
    for (const TAllRecord& t : ReadTradesPayload(payload, h)) list.push(TradeJson(t));
    record.set("recordSize", unsigned(TradeLayout::Size));
    record.set("trades", std::move(list));
}

void DumpPlans(DumpInput& in, Json& record) {
    const auto& payload = PayloadOf(in);
    record.set("header", HeaderJson(payload));
    AccountHeader h;
    Json list = Json::array();
    for (const TDinTouRecord& p : ReadPlansPayload(payload, h)) {
        Json j = Json::object();
        j.set("lead", p.Lead);
        j.set("code", p.Code);
        j.set("name", p.Name);
        j.set("tradeType", p.TradeType);
        j.set("feeMode", p.FeeMode);
        j.set("deductMode", p.DeductMode);
        j.set("startMonth", p.StartMonth);
        j.set("endMonth", p.EndMonth);
        j.set("dayOfMonth", p.DayOfMonth);
        j.set("firstDate", p.FirstDate);
        j.set("lastDate", p.LastDate);
        j.set("purchaseCount", p.PurchaseCount);
        j.set("amount", p.Amount);
        j.set("feeRate", p.FeeRate);
        j.set("redeemFeeRate", p.RedeemFeeRate);
        j.set("dividendMode", p.DividendMode);
        list.push(std::move(j));
    }
    record.set("plans", std::move(list));
}

// Followed funds: the layout of System/Attention.our; the six values are the net values last shown
// (unit, accumulated, previous unit, previous accumulated, growth value, growth rate).
void DumpOur(DumpInput& in, Json& record) {
    const auto& payload = PayloadOf(in);
    record.set("header", HeaderJson(payload));
    TAttentionFile file;
    ReadAttentionPayload(payload, file);
    Json list = Json::array();
    for (const TMySelfFund& f : file.Records) {
        Json j = Json::object();
        j.set("code", f.Code());
        j.set("name", f.Name());
        Json values = Json::array();
        for (size_t i = 0; i < AttentionLayout::ValueCount; ++i) values.push(f.Value(i));
        j.set("values", std::move(values));
        list.push(std::move(j));
    }
    record.set("funds", std::move(list));
}

void DumpInn(DumpInput& in, Json& record) {
    const auto& payload = PayloadOf(in);
    record.set("header", HeaderJson(payload));
    AccountHeader h;
    Json list = Json::array();
    for (const TInnRecord& b : ReadInnPayload(payload, h)) {
        Json j = Json::object();
        j.set("code", b.Code);
        j.set("name", b.Name);
        j.set("purchaseFlag", b.PurchaseFlag);
        j.set("frontEndFlag", b.FrontEndFlag);
        j.set("nav", b.Nav);
        j.set("dateText", b.DateText);
        j.set("feeRate", b.FeeRate);
        j.set("shares", b.Shares);
        list.push(std::move(j));
    }
    record.set("buys", std::move(list));
}

void DumpOut(DumpInput& in, Json& record) {
    const auto& payload = PayloadOf(in);
    record.set("header", HeaderJson(payload));
    AccountHeader h;
    Json list = Json::array();
    for (const TOutRecord& s : ReadOutPayload(payload, h)) {
        Json j = Json::object();
        j.set("code", s.Code);
        j.set("name", s.Name);
        j.set("nav", s.Nav);
        j.set("dateText", s.DateText);
        j.set("shares", s.Shares);
        j.set("feeRate", s.FeeRate);
        list.push(std::move(j));
    }
    record.set("sells", std::move(list));
}

FileDumper NamedDumper(const char* name, std::function<bool(const std::string&)> match,
                       void (*dump)(DumpInput&, Json&)) {
    FileDumper d;
    d.Name = name;
    d.MatchName = std::move(match);
    d.Packed = true;
    d.HasHeader = false;
    d.Dump = dump;
    return d;
}

const F10DumpRegistrar regDat(NamedDumper("account list", [](const std::string& n) { return NameIs(n, "Account.dat"); },
                                          &DumpAccountDat));
const F10DumpRegistrar regKey(NamedDumper("account keys", [](const std::string& n) { return NameIs(n, "Account.key"); },
                                          &DumpAccountKey));
const F10DumpRegistrar regRec(NamedDumper("account trades", [](const std::string& n) { return NameEndsWith(n, ".rec"); },
                                          &DumpTrades));
const F10DumpRegistrar regDin(NamedDumper("account plans", [](const std::string& n) { return NameEndsWith(n, ".din"); },
                                          &DumpPlans));
const F10DumpRegistrar regOur(NamedDumper("followed funds", [](const std::string& n) {
                                              // System/Attention.our has a dumper of its own.
                                              return NameEndsWith(n, ".our") && !NameIs(n, "Attention.our");
                                          },
                                          &DumpOur));
const F10DumpRegistrar regInn(NamedDumper("legacy buys", [](const std::string& n) { return NameEndsWith(n, ".inn"); },
                                          &DumpInn));
const F10DumpRegistrar regOut(NamedDumper("legacy sells", [](const std::string& n) { return NameEndsWith(n, ".out"); },
                                          &DumpOut));

}  // namespace
