// Purchase-status file: Data/Account/FundSsgk.F10 (no container, no header, 21-byte records).
#include "F10Dump.h"
#include "records/uFundSsgk.h"

static void DumpFundSsgk(DumpInput& in, Json& record) {
    TFundSsgkData d;
    ReadFundSsgkBytes(in.Payload.Bytes(), d);
    record.set("count", d.Count);
    Json funds = Json::array();
    for (const auto& f : d.Funds) {
        Json o = Json::object();
        o.set("code", f.Code).set("fundType", f.FundType).set("status", f.Status).set("extra", f.Extra);
        funds.push(std::move(o));
    }
    record.set("funds", std::move(funds));
}

static F10DumpRegistrar reg({.Name = "purchase status",
                             .MatchName = [](const std::string& n) { return NameIs(n, "FundSsgk.F10"); },
                             .Packed = false,
                             .HasHeader = false,
                             .Dump = &DumpFundSsgk});
