// f10dump families: the five market tables (SSJJJZ, FBSSJJJZ, HBSSJJJZ, SSJJCP, SSJJPJ).
#include "F10Dump.h"
#include "records/uFundMarketFiles.h"

namespace {

FileDumper ByHeader(const char* name, int group, int kind, void (*dump)(DumpInput&, Json&)) {
    FileDumper d;
    d.Name = name;
    d.Group = group;
    d.Kind = kind;
    d.Dump = dump;
    return d;
}

Json NetHead(const TFundNetTableHead& h) {
    return Json::object()
        .set("lead", h.Lead)
        .set("category", h.Category)
        .set("todayDate", h.TodayDate)
        .set("prevDate", h.PrevDate)
        .set("updateTime", h.UpdateTime)
        .set("count", unsigned(h.Count));
}

Json NetFund(const TFundSSJJJZ_Fund& f) {
    return Json::object()
        .set("code", f.Code)
        .set("name", f.Name)
        .set("unitValue", f.UnitValue)
        .set("totalValue", f.TotalValue)
        .set("prevUnitValue", f.PrevUnitValue)
        .set("prevTotalValue", f.PrevTotalValue)
        .set("growthValue", f.GrowthValue)
        .set("growthRate", f.GrowthRate);
}

void DumpSSJJJZ(DumpInput& in, Json& rec) {
    TFundSSJJJZData d;
    TFundSSJJJZFile::ReadSSJJJZData(in.Payload, d);
    Json funds = Json::array();
    for (const auto& f : d.Funds) funds.push(NetFund(f));
    rec = NetHead(d).set("funds", std::move(funds));
}

void DumpFBSSJJJZ(DumpInput& in, Json& rec) {
    TFundFBSSJJJZData d;
    TFundFBSSJJJZFile::ReadFBSSJJJZData(in.Payload, d);
    Json funds = Json::array();
    for (const auto& f : d.Funds) funds.push(NetFund(f).set("premiumRate", f.PremiumRate));
    rec = NetHead(d).set("funds", std::move(funds));
}

void DumpHBSSJJJZ(DumpInput& in, Json& rec) {
    TFundHBSSJJJZData d;
    TFundHBSSJJJZFile::ReadHBSSJJJZData(in.Payload, d);
    Json funds = Json::array();
    for (const auto& f : d.Funds)
        funds.push(Json::object()
                       .set("code", f.Code)
                       .set("name", f.Name)
                       .set("income", f.Income)
                       .set("yield7", f.Yield7)
                       .set("prevIncome", f.PrevIncome)
                       .set("prevYield7", f.PrevYield7));
    rec = NetHead(d).set("funds", std::move(funds));
}

template <class T, size_t N>
Json ArrayOf(const T (&v)[N]) {
    Json a = Json::array();
    for (const T& e : v) a.push(Json(e));
    return a;
}

void DumpSSJJCP(DumpInput& in, Json& rec) {
    TFundSSJJCPData d;
    TFundSSJJCPFile::ReadSSJJCPData(in.Payload, d);
    Json funds = Json::array();
    for (const auto& f : d.Funds)
        funds.push(Json::object()
                       .set("code", f.Code)
                       .set("name", f.Name)
                       .set("reserved1", f.Reserved1)
                       .set("unitValue", f.UnitValue)
                       .set("reserved2", f.Reserved2)
                       // week, month, quarter, half year, year, this year, since launch
                       .set("place", ArrayOf(f.Place))
                       .set("rate", ArrayOf(f.Rate))
                       .set("tail", ArrayOf(f.Tail)));
    rec = Json::object()
              .set("lead", d.Lead)
              .set("category", d.Category)
              .set("netDate", d.NetDate)
              .set("reserved", ArrayOf(d.Reserved))
              .set("updateTime", d.UpdateTime)
              .set("count", unsigned(d.Count))
              .set("funds", std::move(funds));
}

void DumpSSJJPJ(DumpInput& in, Json& rec) {
    TFundSSJJPJData d;
    TFundSSJJPJFile::ReadSSJJPJData(in.Payload, d);
    Json funds = Json::array();
    for (const auto& f : d.Funds) {
        // grades[span][grade]: spans overall, one, two, three years; grades total return,
        // consistent return, preservation, expense.
        Json grades = Json::array();
        for (const auto& span : f.Grade) grades.push(ArrayOf(span));
        funds.push(Json::object()
                       .set("code", f.Code)
                       .set("name", f.Name)
                       .set("reserved", f.Reserved)
                       .set("star", f.Star)
                       .set("grades", std::move(grades))
                       .set("tail", ArrayOf(f.Tail)));
    }
    rec = Json::object()
              .set("lead", d.Lead)
              .set("category", d.Category)
              .set("reserved", d.Reserved)
              .set("starDate", d.StarDate)
              .set("lipperDate", d.LipperDate)
              .set("note", d.Note)
              .set("count", unsigned(d.Count))
              .set("funds", std::move(funds));
}

F10DumpRegistrar regSSJJJZ(ByHeader("SSJJJZ table", SSJJJZGroup, SSJJJZKind, &DumpSSJJJZ));
F10DumpRegistrar regFBSSJJJZ(ByHeader("FBSSJJJZ table", FBSSJJJZGroup, FBSSJJJZKind, &DumpFBSSJJJZ));
F10DumpRegistrar regHBSSJJJZ(ByHeader("HBSSJJJZ table", HBSSJJJZGroup, HBSSJJJZKind, &DumpHBSSJJJZ));
F10DumpRegistrar regSSJJCP(ByHeader("SSJJCP table", SSJJCPGroup, SSJJCPKind, &DumpSSJJCP));
F10DumpRegistrar regSSJJPJ(ByHeader("SSJJPJ table", SSJJPJGroup, SSJJPJKind, &DumpSSJJPJ));

}  // namespace
