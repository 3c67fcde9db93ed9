// Sample files of the fund profile pages (one file per fund): overview, management company,
// company results, custodian, fund managers, unit structure and dividends.
#include <string>

#include "SampleFundFiles.h"
#include "SampleRecord.h"
#include "SampleWorld.h"
#include "records/uFundProfileFiles.h"
#include "records/uFundSsgk.h"

#include <cstdio>

namespace {

using namespace samplefund;
using namespace F10Profile;

// For example, the code text followed by "_General.F10".
std::string File(const SampleFund& F, const char* Suffix) { return std::string(F.CodeText) + Suffix; }

double Nav(const SampleFund& F, int32_t Date) { return SampleUnitNav(F.CodeText, F.Kind, Date); }

// "每10份派0.50元": the latest dividend per ten units.
std::string LastBonusText(const SampleFundFacts& Facts) {
    // A fund without dividends shows an empty text.
    if (Facts.Dividends.empty()) return "";
    char text[64];
    // PerUnit is per unit, so it is multiplied by 10. A PerUnit of 0.05 gives "每10份派0.50元". The
    // buffer holds at most 63 bytes of text.
    std::snprintf(text, sizeof text, "每10份派%.2f元", Facts.Dividends.back().PerUnit * 10.0);
    return text;
}

// The growth of a fund's unit value from one date to another, in per cent.
double Growth(const SampleFund& F, int32_t From, int32_t To) { return (Nav(F, To) / Nav(F, From) - 1.0) * 100.0; }

// Writes a profile file: the header, then the record as its layout description lays it out.
template <class TRec>
void WriteProfile(SampleContext& ctx, const char* Folder, const SampleFund& f, const char* Suffix, const TRec& Rec) {
    // The path comes from the page folder, the fund and its file name. The contents are the record
    // turned into a file by RecordFile.
    WriteServerFile(ctx, PagePath(Folder, f, File(f, Suffix)), RecordFile(Rec));
}

void WriteJJGK(SampleContext& ctx, const SampleFund& f) {
    const SampleFundFacts& facts = SampleFacts(f.CodeText);
    double paid = 0;
    // This sum is per unit, unlike LastBonus and the FHSP page, which both count per ten units.
    for (const SampleDividend& d : facts.Dividends) paid += d.PerUnit;
    TFundJJGKData r;
    r.Lead = 1;
    // Premium is −12.5 and Exchange is filled only for Kind 2 funds. Every other kind gets 0 and
    // an empty text.
    r.Info = {.ShortName = f.Name,
              .Code = f.CodeText,
              .FundType = FundTypeText(facts.FundType),
              .Style = "稳健成长",
              .NetValue = float(SampleUnitNav(f.CodeText, f.Kind, kSampleLatestDate)),
              .TotalNetValue = float(SampleAccNav(f.CodeText, f.Kind, kSampleLatestDate)),
              .Premium = f.Kind == 2 ? -12.5f : 0.0f,
              .TotalBonus = float(paid),
              .LastBonus = LastBonusText(facts)};
    r.Detail = {.FundName = std::string(f.Name) + "证券投资基金",
                .Address = "北京市西城区示例大街1号",
                .Manager = "示例基金管理有限公司",
                .PostCode = "100032",
                .Exchange = f.Kind == 2 ? "上交所" : "",
                .Contact = "张三",
                .Email = "service@example.com",
                .Phone = "010-12345678",
                .Fax = "010-12345679",
                .ManageFeeRate = 1.5f,
                .CustodyFeeRate = 0.25f,
                .IssueDate = facts.IssueDate,
                .ListDate = facts.Listed,
                .IssueMethod = "网上定价发行",
                .IssueTarget = "中华人民共和国境内的个人投资者和机构投资者",
                .IssueUnits = 30.0,
                .RaisedFunds = 30.12,
                .IssueCost = 850.5,
                .Term = facts.TermEnd ? (facts.TermEnd - facts.Founded) / 10000 : 0,
                .FoundDate = facts.Founded,
                .MaturityDate = facts.TermEnd,
                .Sponsors = "示例证券股份有限公司",
                .Custodian = "示例银行股份有限公司",
                .Coordinator = "示例证券股份有限公司",
                .Lawyers = "示例律师事务所",
                .ListingSponsor = "示例证券股份有限公司",
                .Accountants = "示例会计师事务所"};
    r.Objective = "追求基金资产的长期稳健增值。";
    r.Scope = "具有良好流动性的金融工具，包括国内依法公开发行上市的股票、债券。";
    r.CompanyIntro = "示例基金管理有限公司成立于1998年，注册资本1.38亿元。";
    WriteProfile(ctx, "JJGK", f, "_General.F10", r);
}

void WriteGLR(SampleContext& ctx, const SampleFund& f) {
    // The contents are the same for every fund; f only chooses the file's path.
    const TFundGLRData r{.Lead = 1,
                         .Name = "示例基金管理有限公司",
                         .FoundDate = 19980409,
                         .LegalRep = "李四",
                         .Capital = 1.38,
                         .Address = "北京市西城区示例大街1号",
                         .GeneralManager = "王五",
                         .Contact = "赵六",
                         .Phone = "010-12345678",
                         .Fax = "010-12345679",
                         .Email = "service@example.com",
                         .PostCode = "100032",
                         .Intro = "公司是经中国证监会批准设立的首批基金管理公司之一。"};
    // Uses the same file name as the GSYJ page, but in its own folder.
    WriteProfile(ctx, "GLR", f, "_Manage.F10", r);
}

void WriteGSYJ(SampleContext& ctx, const SampleFund& f) {
    TFundGSYJData r;
    r.Lead = 1;
    r.Name = "示例基金管理有限公司";
    // The average unit value of the company's closed-end and open-end funds at the last working
    // days of the months before the world's latest date, newest first.
    const int32_t dates[] = {20070531, 20070430, 20070330, 20070228};
    // The first pass, with closed = 1, fills ClosedTrend, and the second fills OpenTrend.
    for (int closed = 1; closed >= 0; --closed) {
        auto& trend = closed ? r.ClosedTrend : r.OpenTrend;
        for (int32_t date : dates) {
            double sum = 0;
            int n = 0;
            for (const auto& g : SampleFunds())
                if ((g.Kind == 2) == bool(closed) && g.Kind != 3) {
                    sum += Nav(g, date);
                    ++n;
                }
            trend.push_back({.Date = date, .AvgNav = float(n ? sum / n : 0.0)});
        }
    }
    for (const auto& g : SampleFunds()) {
        const SampleFundFacts& gf = SampleFacts(g.CodeText);
        // Kind 0 marks a Kind 2 fund and 1 any other kind, including money-market funds. The
        // returns are measured from fixed start dates up to the latest date.
        r.Funds.push_back({.Kind = uint8_t(g.Kind == 2 ? 0 : 1),
                           .FundName = g.Name,
                           .FundCode = g.CodeText,
                           .FundSize = gf.Units,
                           .FoundDate = gf.Founded,
                           .NetValue = Nav(g, kSampleLatestDate),
                           .Return3M = Growth(g, 20070315, kSampleLatestDate),
                           .Return1Y = Growth(g, 20060615, kSampleLatestDate)});
    }
    WriteProfile(ctx, "GSYJ", f, "_Manage.F10", r);
}

void WriteTGR(SampleContext& ctx, const SampleFund& f) {
    TFundTGRData r{.Lead = 1,
                   .Name = "示例银行股份有限公司",
                   .FoundDate = 19840101,
                   .LegalRep = "钱七",
                   .Capital = 2500.5,
                   .Address = "北京市复兴门内大街1号",
                   .Principal = "孙八",
                   .Contact = "周九",
                   .Phone = "010-66666666",
                   .Fax = "010-66666667",
                   .PostCode = "100140",
                   .Intro = "本行是经国务院批准设立的国有商业银行。"};
    // Every sample fund appears under the same manager, whichever fund the file is for.
    for (const auto& g : SampleFunds())
        r.Funds.push_back({.Manager = "示例基金管理有限公司", .FundName = g.Name, .FundCode = g.CodeText});
    WriteProfile(ctx, "TGR", f, "_owner.F10", r);
}

void WriteJJJL(SampleContext& ctx, const SampleFund& f) {
    const TFundJJJLData r{.Lead = 1,
                          .Managers = {{.Name = "吴十",
                                        .StartDate = 20020315,
                                        .EndDate = 20050630,
                                        .Sex = "男",
                                        .BirthYear = 1968,
                                        .Education = "博士",
                                        .Nationality = "中国",
                                        .Resume = "经济学博士，曾任示例证券研究所研究员。"},
                                       {.Name = "郑一",
                                        .StartDate = 20050701,
                                        .EndDate = 0,
                                        .Sex = "女",
                                        .BirthYear = 1975,
                                        .Education = "硕士",
                                        .Nationality = "中国",
                                        .Resume = "金融学硕士，八年证券从业经历。"}}};
    WriteProfile(ctx, "JJJL", f, "_Manager.F10", r);
}

void WriteFEJG(SampleContext& ctx, const SampleFund& f) {
    // Units in 万份 at the half-year reports: the latest is the fund's, earlier ones a little more.
    const SampleFundFacts& facts = SampleFacts(f.CodeText);
    // The loop reads the first three entries, so this list needs at least three.
    const std::vector<uint32_t>& dates = SampleHalfYearEnds();
    const bool closed = f.Kind == 2;
    TFundFEJGData r;
    r.Lead = 1;
    for (int k = 0; k < 3; ++k) {
        // If Units is 5, a closed fund gets 50000 at each date. An open fund gets 50000, 52000 and
        // 54000.
        const double total = facts.Units * 10000.0 * (closed ? 1.0 : 1.0 + 0.04 * k);
        // For a closed fund the tradable 90% and non-tradable 10% add up to the total. An open
        // fund is all tradable.
        r.Changes.push_back({.Date = int32_t(dates[size_t(k)]),
                             .TotalUnits = total,
                             .TradableUnits = closed ? total * 0.9 : total,
                             .SponsorTradable = closed ? 1500.0 : 0.0,
                             .PublicUnits = total * 0.8,
                             .InsuranceUnits = total * 0.05,
                             .NonTradableUnits = closed ? total * 0.1 : 0.0,
                             .SponsorNonTradable = closed ? 1500.0 : 0.0,
                             .Reason = "定期报告"});
    }
    WriteProfile(ctx, "FEJG", f, "_Struct.F10", r);
}

void WriteFHSP(SampleContext& ctx, const SampleFund& f) {
    // The fund's dividends, newest first, per ten units as the page shows them.
    const SampleFundFacts& facts = SampleFacts(f.CodeText);
    TFundFHSPData r;
    r.Lead = 1;
    double total = 0;
    // The loop starts from the sum of all payouts per ten units. Each entry then shows the total
    // up to and including its own dividend.
    for (const SampleDividend& d : facts.Dividends) total += d.PerUnit * 10.0;
    // The list is walked from its last element down, so an empty list writes nothing.
    for (size_t k = facts.Dividends.size(); k-- > 0;) {
        const SampleDividend& d = facts.Dividends[k];
        r.Dividends.push_back({.Year = std::to_string(d.ExDate / 10000) + "年度",
                               .Announced = d.PerUnit * 10.0,
                               .Payout = d.PerUnit * 10.0,
                               .TotalPayout = total,
                               .RecordDate = d.RecordDate,
                               .ExDate = d.ExDate,
                               .AnnounceDate = d.AnnounceDate});
        // Take dividends of 0.05 and then 0.10: the total starts at 1.5, the later one shows 1.5
        // and the earlier one 0.5.
        total -= d.PerUnit * 10.0;
    }
    WriteProfile(ctx, "FHSP", f, "_Bonus.F10", r);
}

SampleRegistrar reg("fund profile pages", 30, [](SampleContext& ctx) {
    // Every page fund gets all seven profile files. The company and custodian pages list
    // SampleFunds, not just the page funds.
    for (const auto& f : SamplePageFunds()) {
        WriteJJGK(ctx, f);
        WriteGLR(ctx, f);
        WriteGSYJ(ctx, f);
        WriteTGR(ctx, f);
        WriteJJJL(ctx, f);
        WriteFEJG(ctx, f);
        WriteFHSP(ctx, f);
    }
});

}  // namespace
