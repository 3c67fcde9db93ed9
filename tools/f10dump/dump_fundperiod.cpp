// Report-period holdings files: sponsors, holdings, holding changes, industry portfolio, asset
// allocation and a management company's cross-holdings.
#include <vector>

#include "F10Dump.h"
#include "records/uFundPeriodFiles.h"

namespace {

template <typename T, typename Fn>
Json ArrayOf(const std::vector<T>& V, Fn ToJson) {
    Json a = Json::array();
    for (const auto& e : V) a.push(ToJson(e));
    return a;
}

void DumpFQR(DumpInput& in, Json& rec) {
    TFundFQRData r;
    TFundFQRFile::ReadFQRData(in.Payload, r);
    rec.set("lead", r.Lead).set("reportDate", r.ReportDate).set("sponsors", ArrayOf(r.Sponsors, [](const TFundFQR& s) {
        Json j = Json::object();
        j.set("name", s.Name).set("legalRep", s.LegalRep).set("units", s.Units).set("share", s.Share)
            .set("reserved1", s.Reserved1).set("reserved2", s.Reserved2).set("intro", s.Intro);
        return j;
    }));
}

void DumpTZMX(DumpInput& in, Json& rec) {
    TFundTZMXData r;
    TFundTZMXFile::ReadTZMXData(in.Payload, r);
    rec.set("lead", r.Lead).set("reportDate", r.ReportDate)
        .set("top10", ArrayOf(r.Top10, [](const TFundTZMX_Top10Rec& t) {
            Json j = Json::object();
            j.set("code", t.Code).set("name", t.Name).set("netShare", t.NetShare)
                .set("history", ArrayOf(t.History, [](const TFundTZMX_StockHis& h) {
                    Json p = Json::object();
                    p.set("date", h.Date).set("units", h.Units).set("floatShare", h.FloatShare);
                    return p;
                }));
            return j;
        }))
        .set("stocks", ArrayOf(r.Stocks, [](const TFundTZMX_Stock& s) {
            Json j = Json::object();
            j.set("name", s.Name).set("code", s.Code).set("marketValue", s.MarketValue).set("netShare", s.NetShare)
                .set("shares", s.Shares).set("floatShare", s.FloatShare).set("totalShare", s.TotalShare);
            return j;
        }));
}

void DumpCCTZ(DumpInput& in, Json& rec) {
    TFundCCTZData r;
    TFundCCTZFile::ReadCCTZData(in.Payload, r);
    rec.set("lead", r.Lead).set("reportDate", r.ReportDate).set("changes", ArrayOf(r.Changes, [](const TFundCCTZ& c) {
        Json j = Json::object();
        j.set("name", c.Name).set("code", c.Code).set("kind", c.Kind).set("changeKind", c.ChangeKind)
            .set("change", c.Change).set("changeRate", c.ChangeRate).set("valueChange", c.ValueChange)
            .set("netShareChange", c.NetShareChange);
        return j;
    }));
}

template <typename TRow>
Json RowHead(const TRow& r) {
    Json j = Json::object();
    j.set("name", r.Name).set("marketValue", r.MarketValue).set("share", r.Share).set("change", r.Change)
        .set("shareChange", r.ShareChange).set("valueChange", r.ValueChange);
    return j;
}

template <typename TProp>
Json ProportionJson(const TProp& p) {
    Json j = Json::object();
    j.set("date", p.Date).set("share", p.Share);
    return j;
}

void DumpHYTZ(DumpInput& in, Json& rec) {
    TFundHYTZData r;
    TFundHYTZFile::ReadHYTZData(in.Payload, r);
    rec.set("lead", r.Lead).set("reportDate", r.ReportDate)
        .set("top10", ArrayOf(r.Top10, [](const TFundHYTZ_Top10& t) {
            Json j = Json::object();
            j.set("name", t.Name).set("share", t.Share);
            return j;
        }))
        .set("list", ArrayOf(r.List, [](const TFundHYTZ_ListRec& row) {
            Json j = RowHead(row);
            j.set("proportions", ArrayOf(row.Proportions, ProportionJson<TFundHYTZ_Proportion>))
                .set("trend", ArrayOf(row.Trend, [](const TFundHYTZ_Trend& t) {
                    Json p = Json::object();
                    p.set("date", t.Date).set("share", t.Share).set("netValue", t.NetValue);
                    return p;
                }));
            return j;
        }));
}

void DumpZCTZ(DumpInput& in, Json& rec) {
    TFundZCTZData r;
    TFundZCTZFile::ReadZCTZData(in.Payload, r);
    rec.set("lead", r.Lead).set("reportDate", r.ReportDate).set("netAssets", r.NetAssets)
        .set("valueChange", r.ValueChange)
        .set("worthTrend", ArrayOf(r.WorthTrend, [](const TFundZCTZ_WorthTrend& w) {
            Json j = Json::object();
            j.set("date", w.Date).set("netAssets", w.NetAssets).set("indexClose", w.IndexClose);
            return j;
        }))
        .set("list", ArrayOf(r.List, [](const TFundZCTZ_ListRec& row) {
            Json j = RowHead(row);
            j.set("proportions", ArrayOf(row.Proportions, ProportionJson<TFundZCTZ_Proportion>))
                .set("trend", ArrayOf(row.Trend, [](const TFundZCTZ_Trend& t) {
                    Json p = Json::object();
                    p.set("date", t.Date).set("share", t.Share).set("indexClose", t.IndexClose);
                    return p;
                }));
            return j;
        }));
}

void DumpGSCC(DumpInput& in, Json& rec) {
    TFundGSCCData r;
    TFundGSCCFile::ReadGSCCData(in.Payload, r);
    rec.set("lead", r.Lead).set("reportDate", r.ReportDate).set("company", r.Company)
        .set("stocks", ArrayOf(r.Stocks, [](const TFundGSCC_StockRec& s) {
            Json j = Json::object();
            j.set("name", s.Name).set("units", s.Units).set("share", s.Share).set("change", s.Change)
                .set("changeRate", s.ChangeRate)
                .set("funds", ArrayOf(s.Funds, [](const TFundGSCC_Detail& f) {
                    Json p = Json::object();
                    p.set("fundName", f.FundName).set("units", f.Units).set("share", f.Share)
                        .set("change", f.Change).set("changeRate", f.ChangeRate);
                    return p;
                }))
                .set("last6", ArrayOf(s.Last6, [](const TFundGSCC_Last6& l) {
                    Json p = Json::object();
                    p.set("date", l.Date).set("units", l.Units);
                    return p;
                }));
            return j;
        }));
}

using namespace F10Period;
F10DumpRegistrar regFQR({.Name = "sponsors (FQR)", .Group = FQRGroup, .Kind = FQRKind, .Dump = &DumpFQR});
F10DumpRegistrar regTZMX({.Name = "holdings (TZMX)", .Group = TZMXGroup, .Kind = TZMXKind, .Dump = &DumpTZMX});
F10DumpRegistrar regCCTZ({.Name = "holding changes (CCTZ)", .Group = CCTZGroup, .Kind = CCTZKind, .Dump = &DumpCCTZ});
F10DumpRegistrar regHYTZ({.Name = "industry portfolio (HYTZ)", .Group = HYTZGroup, .Kind = HYTZKind, .Dump = &DumpHYTZ});
F10DumpRegistrar regZCTZ({.Name = "asset allocation (ZCTZ)", .Group = ZCTZGroup, .Kind = ZCTZKind, .Dump = &DumpZCTZ});
F10DumpRegistrar regGSCC({.Name = "company cross-holdings (GSCC)", .Group = GSCCGroup, .Kind = GSCCKind, .Dump = &DumpGSCC});

}  // namespace
