// Fund profile files: overview, management company, company results, custodian, fund
// managers, unit structure and dividends.
#include <vector>

#include "F10Dump.h"
#include "records/uFundProfileFiles.h"

namespace {

template <typename T, typename Fn>
Json ArrayOf(const std::vector<T>& V, Fn ToJson) {
    Json a = Json::array();
    for (const auto& e : V) a.push(ToJson(e));
    return a;
}

void DumpJJGK(DumpInput& in, Json& rec) {
    TFundJJGKData r;
    TFundJJGKFile::ReadJJGKData(in.Payload, r);
    const auto& i = r.Info;
    Json info = Json::object();
    info.set("shortName", i.ShortName).set("code", i.Code).set("fundType", i.FundType).set("style", i.Style)
        .set("netValue", i.NetValue).set("totalNetValue", i.TotalNetValue).set("premium", i.Premium)
        .set("totalBonus", i.TotalBonus)
        .set("reserved", Json::arrayOf(std::vector<unsigned>(i.Reserved.begin(), i.Reserved.end())))
        .set("lastBonus", i.LastBonus);
    const auto& d = r.Detail;
    Json detail = Json::object();
    detail.set("fundName", d.FundName).set("address", d.Address).set("manager", d.Manager)
        .set("postCode", d.PostCode).set("exchange", d.Exchange).set("contact", d.Contact).set("email", d.Email)
        .set("phone", d.Phone).set("fax", d.Fax).set("manageFeeRate", d.ManageFeeRate)
        .set("custodyFeeRate", d.CustodyFeeRate).set("issueDate", d.IssueDate).set("listDate", d.ListDate)
        .set("issueMethod", d.IssueMethod).set("issueTarget", d.IssueTarget).set("issueUnits", d.IssueUnits)
        .set("raisedFunds", d.RaisedFunds).set("issueCost", d.IssueCost).set("term", d.Term)
        .set("foundDate", d.FoundDate).set("maturityDate", d.MaturityDate).set("sponsors", d.Sponsors)
        .set("custodian", d.Custodian).set("coordinator", d.Coordinator).set("lawyers", d.Lawyers)
        .set("listingSponsor", d.ListingSponsor).set("accountants", d.Accountants);
    rec.set("lead", r.Lead).set("info", std::move(info)).set("detail", std::move(detail))
        .set("objective", r.Objective).set("scope", r.Scope).set("companyIntro", r.CompanyIntro);
}

void DumpGLR(DumpInput& in, Json& rec) {
    TFundGLRData r;
    TFundGLRFile::ReadGLRData(in.Payload, r);
    rec.set("lead", r.Lead).set("name", r.Name).set("foundDate", r.FoundDate).set("legalRep", r.LegalRep)
        .set("capital", r.Capital).set("address", r.Address).set("generalManager", r.GeneralManager)
        .set("contact", r.Contact).set("phone", r.Phone).set("fax", r.Fax).set("email", r.Email)
        .set("postCode", r.PostCode).set("intro", r.Intro);
}

Json CompareJson(const TFundGSYJ_Compare& p) {
    Json j = Json::object();
    j.set("date", p.Date).set("avgNav", p.AvgNav).set("reserved", p.Reserved);
    return j;
}

void DumpGSYJ(DumpInput& in, Json& rec) {
    TFundGSYJData r;
    TFundGSYJFile::ReadGSYJData(in.Payload, r);
    rec.set("lead", r.Lead).set("name", r.Name).set("closedTrend", ArrayOf(r.ClosedTrend, CompareJson))
        .set("openTrend", ArrayOf(r.OpenTrend, CompareJson))
        .set("funds", ArrayOf(r.Funds, [](const TFundGSYJ_List& f) {
            Json j = Json::object();
            j.set("kind", f.Kind).set("fundName", f.FundName).set("fundCode", f.FundCode).set("fundSize", f.FundSize)
                .set("reserved", f.Reserved).set("foundDate", f.FoundDate).set("netValue", f.NetValue)
                .set("return3M", f.Return3M).set("return1Y", f.Return1Y);
            return j;
        }));
}

void DumpTGR(DumpInput& in, Json& rec) {
    TFundTGRData r;
    TFundTGRFile::ReadTGRData(in.Payload, r);
    rec.set("lead", r.Lead).set("name", r.Name).set("foundDate", r.FoundDate).set("legalRep", r.LegalRep)
        .set("capital", r.Capital).set("address", r.Address).set("principal", r.Principal)
        .set("contact", r.Contact).set("phone", r.Phone).set("fax", r.Fax).set("postCode", r.PostCode)
        .set("intro", r.Intro).set("funds", ArrayOf(r.Funds, [](const TFundTGR_Fund& f) {
            Json j = Json::object();
            j.set("manager", f.Manager).set("fundName", f.FundName).set("fundCode", f.FundCode);
            return j;
        }));
}

void DumpJJJL(DumpInput& in, Json& rec) {
    TFundJJJLData r;
    TFundJJJLFile::ReadJJJLData(in.Payload, r);
    rec.set("lead", r.Lead).set("managers", ArrayOf(r.Managers, [](const TFundJJJL& m) {
        Json j = Json::object();
        j.set("name", m.Name).set("startDate", m.StartDate).set("endDate", m.EndDate).set("sex", m.Sex)
            .set("birthYear", m.BirthYear).set("education", m.Education).set("nationality", m.Nationality)
            .set("resume", m.Resume);
        return j;
    }));
}

void DumpFEJG(DumpInput& in, Json& rec) {
    TFundFEJGData r;
    TFundFEJGFile::ReadFEJGData(in.Payload, r);
    rec.set("lead", r.Lead).set("changes", ArrayOf(r.Changes, [](const TFundFEJG& c) {
        Json j = Json::object();
        j.set("date", c.Date).set("totalUnits", c.TotalUnits).set("tradableUnits", c.TradableUnits)
            .set("sponsorTradable", c.SponsorTradable).set("publicUnits", c.PublicUnits)
            .set("insuranceUnits", c.InsuranceUnits).set("nonTradableUnits", c.NonTradableUnits)
            .set("sponsorNonTradable", c.SponsorNonTradable).set("reason", c.Reason);
        return j;
    }));
}

void DumpFHSP(DumpInput& in, Json& rec) {
    TFundFHSPData r;
    TFundFHSPFile::ReadFHSPData(in.Payload, r);
    rec.set("lead", r.Lead).set("dividends", ArrayOf(r.Dividends, [](const TFundFHSP& d) {
        Json j = Json::object();
        j.set("year", d.Year).set("announced", d.Announced).set("payout", d.Payout)
            .set("totalPayout", d.TotalPayout).set("recordDate", d.RecordDate).set("exDate", d.ExDate)
            .set("announceDate", d.AnnounceDate).set("reserved", d.Reserved);
        return j;
    }));
}

using namespace F10Profile;
F10DumpRegistrar regJJGK({.Name = "fund overview (JJGK)", .Group = JJGKGroup, .Kind = JJGKKind, .Dump = &DumpJJGK});
F10DumpRegistrar regGLR({.Name = "management company (GLR)", .Group = GLRGroup, .Kind = GLRKind, .Dump = &DumpGLR});
F10DumpRegistrar regGSYJ({.Name = "company results (GSYJ)", .Group = GSYJGroup, .Kind = GSYJKind, .Dump = &DumpGSYJ});
F10DumpRegistrar regTGR({.Name = "custodian (TGR)", .Group = TGRGroup, .Kind = TGRKind, .Dump = &DumpTGR});
F10DumpRegistrar regJJJL({.Name = "fund managers (JJJL)", .Group = JJJLGroup, .Kind = JJJLKind, .Dump = &DumpJJJL});
F10DumpRegistrar regFEJG({.Name = "unit structure (FEJG)", .Group = FEJGGroup, .Kind = FEJGKind, .Dump = &DumpFEJG});
F10DumpRegistrar regFHSP({.Name = "dividends (FHSP)", .Group = FHSPGroup, .Kind = FHSPKind, .Dump = &DumpFHSP});

}  // namespace
