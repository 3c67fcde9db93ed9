// f10dump families: net-value history (LSJJJZ), premium and discount (STSL), trading statistics (CPTJ).
#include "F10Dump.h"
#include "records/uFundSeriesFiles.h"

namespace {

// A dumper chosen by the payload's group and kind.
FileDumper ByHeader(const char* name, int group, int kind, void (*dump)(DumpInput&, Json&)) {
    FileDumper d;
    d.Name = name;
    d.Group = group;
    d.Kind = kind;
    d.Dump = dump;
    return d;
}

Json LSJJJZPoints(const std::vector<TFundLSJJJZ_Trend>& v) {
    Json a = Json::array();
    for (const auto& p : v)
        a.push(Json::object().set("date", p.Date).set("totalValue", p.TotalValue).set("indexClose", p.IndexClose));
    return a;
}

void DumpLSJJJZYear(DumpInput& in, Json& rec) {
    TFundLSJJJZData d;
    TFundLSJJJZFile::ReadLSJJJZData(in.Payload, d);
    Json list = Json::array();
    for (const auto& e : d.List)
        list.push(Json::object()
                      .set("date", e.Date)
                      .set("unitValue", e.UnitValue)
                      .set("totalValue", e.TotalValue)
                      .set("change", e.Change)
                      .set("growthRate", e.GrowthRate));
    rec = Json::object()
              .set("lead", d.Lead)
              .set("flag", unsigned(d.Flag))
              .set("year", unsigned(d.Year))
              .set("note", d.Note)
              .set("count", unsigned(d.Count))
              .set("list", std::move(list));
}

void DumpLSJJJZTrend(DumpInput& in, Json& rec) {
    TFundLSJJJZ_TrendData d;
    TFundLSJJJZFile::ReadTrendData(in.Payload, d);
    rec = Json::object()
              .set("lead", d.Lead)
              .set("hasDaily", unsigned(d.HasDaily))
              .set("reserved", d.Reserved)
              .set("daily", LSJJJZPoints(d.Daily))
              .set("weekly", LSJJJZPoints(d.Weekly))
              .set("monthly", LSJJJZPoints(d.Monthly));
}

Json STSLPoints(const std::vector<TFundSTSL_Trend>& v) {
    Json a = Json::array();
    for (const auto& p : v)
        a.push(Json::object().set("date", p.Date).set("unitValue", p.UnitValue).set("price", p.Price));
    return a;
}

void DumpSTSLYear(DumpInput& in, Json& rec) {
    TFundSTSLData d;
    TFundSTSLFile::ReadSTSLData(in.Payload, d);
    Json list = Json::array();
    for (const auto& e : d.List)
        list.push(Json::object()
                      .set("date", e.Date)
                      .set("unitValue", e.UnitValue)
                      .set("price", e.Price)
                      .set("premium", e.Premium)
                      .set("premiumRate", e.PremiumRate));
    rec = Json::object()
              .set("lead", d.Lead)
              .set("year", unsigned(d.Year))
              .set("count", unsigned(d.Count))
              .set("list", std::move(list));
}

void DumpSTSLTrend(DumpInput& in, Json& rec) {
    TFundSTSL_TrendData d;
    TFundSTSLFile::ReadSTSLTrend(in.Payload, d);
    rec = Json::object()
              .set("lead", d.Lead)
              .set("reserved", d.Reserved)
              .set("weekly", STSLPoints(d.Weekly))
              .set("monthly", STSLPoints(d.Monthly));
}

void DumpCPTJ(DumpInput& in, Json& rec) {
    TFundCPTJData d;
    TFundCPTJFile::ReadCPTJData(in.Payload, d);
    Json seats = Json::array();
    for (const auto& s : d.Seats)
        seats.push(Json::object()
                       .set("seat", s.Seat)
                       .set("totalAmount", s.TotalAmount)
                       .set("totalRatio", s.TotalRatio)
                       .set("stockAmount", s.StockAmount)
                       .set("stockRatio", s.StockRatio)
                       .set("bondAmount", s.BondAmount)
                       .set("bondRatio", s.BondRatio)
                       .set("repoAmount", s.RepoAmount)
                       .set("repoRatio", s.RepoRatio)
                       .set("commission", s.Commission)
                       .set("commissionRatio", s.CommissionRatio));
    rec = Json::object()
              .set("lead", d.Lead)
              .set("reportDate", d.ReportDate)
              .set("count", unsigned(d.Count))
              .set("seats", std::move(seats));
}

F10DumpRegistrar regLSJJJZYear(ByHeader("LSJJJZ year", LSJJJZGroup, LSJJJZKindYear, &DumpLSJJJZYear));
F10DumpRegistrar regLSJJJZTrend(ByHeader("LSJJJZ trend", LSJJJZGroup, LSJJJZKindTrend, &DumpLSJJJZTrend));
F10DumpRegistrar regSTSLYear(ByHeader("STSL year", STSLGroup, STSLKindYear, &DumpSTSLYear));
F10DumpRegistrar regSTSLTrend(ByHeader("STSL trend", STSLGroup, STSLKindTrend, &DumpSTSLTrend));
F10DumpRegistrar regCPTJ(ByHeader("CPTJ period", CPTJGroup, CPTJKindData, &DumpCPTJ));

}  // namespace
