// Dividend and split table: Data/Account/FundBonus.F10 (group 36, kind 47).
#include "F10Dump.h"
#include "records/uFundSsgk.h"

static void DumpFundBonus(DumpInput& in, Json& record) {
    TFundBonus bonus;
    ReadFundBonus(in.Payload, bonus, true);
    record.set("first", bonus.First);
    record.set("count", bonus.Count);
    Json funds = Json::array();
    for (const auto& f : bonus.Funds) {
        Json events = Json::array();
        for (const auto& e : f.Events) {
            Json ev = Json::object();
            ev.set("date", e.Date).set("kind", e.Kind).set("value", e.Value).set("nav", e.Nav);
            events.push(std::move(ev));
        }
        Json o = Json::object();
        o.set("lead", f.Lead).set("code", f.Code).set("name", f.Name).set("fundType", f.FundType);
        o.set("status", f.Status).set("extra", f.Extra).set("eventCount", f.EventCount).set("events", std::move(events));
        funds.push(std::move(o));
    }
    record.set("funds", std::move(funds));
}

static F10DumpRegistrar reg({.Name = "dividend and split table", .Group = 36, .Kind = 47, .Dump = &DumpFundBonus});
