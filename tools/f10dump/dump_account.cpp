// The account book's files below Data/Account/: Account.dat, Account.key and the per-account
// .rec, .din, .our, .inn and .out. All are packed and have no F10 header; they are told by name.
#include "RecordJson.h"

#include "base/ByteReader.h"
#include "uAccountList.h"
#include "uAccountRecords.h"
#include "records/uAttention.h"

namespace {

const std::vector<uint8_t>& PayloadOf(DumpInput& in) { return in.Payload.Bytes(); }

// The header by its layout; its lead, kept as raw bytes, shows as the text it holds.
Json HeaderJson(const std::vector<uint8_t>& payload) {
    const AccountHeader header = ReadAccountHeader(payload);
    Json h = Json::object();
    FieldsInto(h, header);
    h.set("lead", TByteReader(header.Lead.data(), header.Lead.size()).Text(header.Lead.size() - 1));
    return h;
}

void DumpAccountDat(DumpInput& in, Json& record) {
    const TAccountList accounts = ReadAccountDat(PayloadOf(in));
    record.set("count", static_cast<unsigned long long>(accounts.size()));
    record.set("accounts", ValueJson(accounts));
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

// A file of records behind the header: the header, then the records under Key (after their
// stored size, where the file may hold records of either size).
template <class Rec>
void DumpRecords(const std::vector<uint8_t>& payload, Json& record, const char* Key,
                 std::vector<Rec> (*Read)(const std::vector<uint8_t>&, AccountHeader&), bool WithSize = false) {
    record.set("header", HeaderJson(payload));
    if (WithSize) record.set("recordSize", unsigned(f10rec::StoredSize<Rec>()));
    AccountHeader h;
    record.set(Key, ValueJson(Read(payload, h)));
}

// Trades of either record size; the 99-byte records of older versions are printed as stored (not
// converted).
void DumpTrades(DumpInput& in, Json& record) {
    const auto& payload = PayloadOf(in);
    if (IsOldTradesPayload(payload)) DumpRecords(payload, record, "trades", &ReadOldTradeRecords, true);
    else DumpRecords(payload, record, "trades", &ReadTradesPayload, true);
}

void DumpPlans(DumpInput& in, Json& record) { DumpRecords(PayloadOf(in), record, "plans", &ReadPlansPayload); }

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

void DumpInn(DumpInput& in, Json& record) { DumpRecords(PayloadOf(in), record, "buys", &ReadInnPayload); }

void DumpOut(DumpInput& in, Json& record) { DumpRecords(PayloadOf(in), record, "sells", &ReadOutPayload); }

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
