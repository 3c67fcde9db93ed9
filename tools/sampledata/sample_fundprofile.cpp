// Sample files of the fund profile pages (one file per fund): overview, management company,
// company results, custodian, fund managers, unit structure and dividends.
#include <string>

#include "SampleFundFiles.h"
#include "SampleWorld.h"
#include "records/uFundProfileFiles.h"
#include "records/uFundSsgk.h"

#include <cstdio>

namespace {

using namespace samplefund;
using namespace F10Profile;

std::vector<uint8_t> Start(uint8_t Group, uint8_t Kind) {
    std::vector<uint8_t> out;
    WriteF10Header(out, 1, 8, Group, Kind);
    return out;
}

std::string File(const SampleFund& F, const char* Suffix) { return std::string(F.CodeText) + Suffix; }

double Nav(const SampleFund& F, int32_t Date) { return SampleUnitNav(F.CodeText, F.Kind, Date); }

// "每10份派0.50元": the latest dividend per ten units.
std::string LastBonusText(const SampleFundFacts& Facts) {
    if (Facts.Dividends.empty()) return "";
    char text[64];
    std::snprintf(text, sizeof text, "每10份派%.2f元", Facts.Dividends.back().PerUnit * 10.0);
    return text;
}

// The growth of a fund's unit value from one date to another, in per cent.
double Growth(const SampleFund& F, int32_t From, int32_t To) { return (Nav(F, To) / Nav(F, From) - 1.0) * 100.0; }

void WriteJJGK(SampleContext& ctx, const SampleFund& f) {
    auto out = Start(JJGKGroup, JJGKKind);
    TByteWriter w(out);
    w.U32(1);
    const SampleFundFacts& facts = SampleFacts(f.CodeText);
    const std::string type = FundTypeText(facts.FundType);
    // 388-byte block
    w.Text(f.Name, 50);
    w.Text(f.CodeText, 6);
    w.Text(type, 20);
    w.Text("稳健成长", 20);
    w.F32(float(SampleUnitNav(f.CodeText, f.Kind, kSampleLatestDate)));
    w.F32(float(SampleAccNav(f.CodeText, f.Kind, kSampleLatestDate)));
    w.F32(f.Kind == 2 ? -12.5f : 0.0f);
    double paid = 0;
    for (const SampleDividend& d : facts.Dividends) paid += d.PerUnit;
    w.F32(float(paid));
    w.Zeros(16);
    w.Text(LastBonusText(facts), 255);
    // 1488-byte block
    w.Text(std::string(f.Name) + "证券投资基金", 100);
    w.Text("北京市西城区示例大街1号", 100);
    w.Text("示例基金管理有限公司", 100);
    w.Text("100032", 6);
    w.Text(f.Kind == 2 ? "上海证券交易所" : "", 10);
    w.Text("张三", 20);
    w.Text("service@example.com", 80);
    w.Text("010-12345678", 50);
    w.Text("010-12345679", 50);
    w.Zeros(3);
    w.F32(1.5f);
    w.F32(0.25f);
    w.I32(facts.IssueDate);
    w.I32(facts.Listed);
    w.Text("网上定价发行", 40);
    w.Text("中华人民共和国境内的个人投资者和机构投资者", 100);
    w.Zeros(2);
    w.F64(30.0);
    w.F64(30.12);
    w.F64(850.5);
    w.I32(facts.TermEnd ? (facts.TermEnd - facts.Founded) / 10000 : 0);
    w.I32(facts.Founded);
    w.I32(facts.TermEnd);
    w.Text("示例证券股份有限公司", 255);
    w.Text("示例银行股份有限公司", 100);
    w.Text("示例证券股份有限公司", 100);
    w.Text("示例律师事务所", 100);
    w.Text("示例证券股份有限公司", 100);
    w.Text("示例会计师事务所", 100);
    w.Zeros(3);
    w.Block("追求基金资产的长期稳健增值。");
    w.Block("具有良好流动性的金融工具，包括国内依法公开发行上市的股票、债券。");
    w.Block("示例基金管理有限公司成立于1998年，注册资本1.38亿元。");
    WriteServerFile(ctx, PagePath("JJGK", f, File(f, "_General.F10")), out);
}

void WriteGLR(SampleContext& ctx, const SampleFund& f) {
    auto out = Start(GLRGroup, GLRKind);
    TByteWriter w(out);
    w.U32(1);
    w.Text("示例基金管理有限公司", 100);
    w.I32(19980409);
    w.Text("李四", 20);
    w.F64(1.38);
    w.Text("北京市西城区示例大街1号", 100);
    w.Text("王五", 20);
    w.Text("赵六", 20);
    w.Text("010-12345678", 50);
    w.Text("010-12345679", 50);
    w.Text("service@example.com", 80);
    w.Text("100032", 6);
    w.Block("公司是经中国证监会批准设立的首批基金管理公司之一。");
    WriteServerFile(ctx, PagePath("GLR", f, File(f, "_Manage.F10")), out);
}

void WriteGSYJ(SampleContext& ctx, const SampleFund& f) {
    auto out = Start(GSYJGroup, GSYJKind);
    TByteWriter w(out);
    w.U32(1);
    w.Text("示例基金管理有限公司", 100);
    // The average unit value of the company's closed-end and open-end funds at the last working
    // days of the months before the world's latest date, newest first.
    const int32_t dates[] = {20070531, 20070430, 20070330, 20070228};
    for (int closed = 1; closed >= 0; --closed) {
        w.U16(4);
        for (int k = 0; k < 4; ++k) {
            double sum = 0;
            int n = 0;
            for (const auto& g : SampleFunds())
                if ((g.Kind == 2) == bool(closed) && g.Kind != 3) {
                    sum += Nav(g, dates[k]);
                    ++n;
                }
            w.I32(dates[k]);
            w.F32(float(n ? sum / n : 0.0));
            w.U32(0);
        }
    }
    w.U16(uint16_t(SampleFunds().size()));
    for (const auto& g : SampleFunds()) {
        w.U8(g.Kind == 2 ? 0 : 1);
        w.Text(g.Name, 50);
        w.Text(g.CodeText, 10);
        w.Zeros(1);
        const SampleFundFacts& gf = SampleFacts(g.CodeText);
        w.F64(gf.Units);
        w.F64(0);
        w.I32(gf.Founded);
        w.Zeros(4);
        w.F64(Nav(g, kSampleLatestDate));
        w.F64(Growth(g, 20070315, kSampleLatestDate));
        w.F64(Growth(g, 20060615, kSampleLatestDate));
    }
    WriteServerFile(ctx, PagePath("GSYJ", f, File(f, "_Manage.F10")), out);
}

void WriteTGR(SampleContext& ctx, const SampleFund& f) {
    auto out = Start(TGRGroup, TGRKind);
    TByteWriter w(out);
    w.U32(1);
    w.Text("示例银行股份有限公司", 100);
    w.I32(19840101);
    w.Text("钱七", 20);
    w.F64(2500.5);
    w.Text("北京市复兴门内大街1号", 100);
    w.Text("孙八", 20);
    w.Text("周九", 20);
    w.Text("010-66666666", 50);
    w.Text("010-66666667", 50);
    w.Text("100140", 6);
    w.Block("本行是经国务院批准设立的国有商业银行。");
    w.U16(uint16_t(SampleFunds().size()));
    for (const auto& g : SampleFunds()) {
        w.Text("示例基金管理有限公司", 100);
        w.Text(g.Name, 50);
        w.Text(g.CodeText, 6);
    }
    WriteServerFile(ctx, PagePath("TGR", f, File(f, "_owner.F10")), out);
}

void WriteJJJL(SampleContext& ctx, const SampleFund& f) {
    auto out = Start(JJJLGroup, JJJLKind);
    TByteWriter w(out);
    w.U32(1);
    w.U16(2);
    w.Text("吴十", 20);
    w.I32(20020315);
    w.I32(20050630);
    w.Text("男", 2);
    w.I32(1968);
    w.Text("博士", 10);
    w.Text("中国", 20);
    w.Block("经济学博士，曾任示例证券研究所研究员。");
    w.Text("郑一", 20);
    w.I32(20050701);
    w.I32(0);
    w.Text("女", 2);
    w.I32(1975);
    w.Text("硕士", 10);
    w.Text("中国", 20);
    w.Block("金融学硕士，八年证券从业经历。");
    WriteServerFile(ctx, PagePath("JJJL", f, File(f, "_Manager.F10")), out);
}

void WriteFEJG(SampleContext& ctx, const SampleFund& f) {
    auto out = Start(FEJGGroup, FEJGKind);
    TByteWriter w(out);
    w.U32(1);
    w.U16(3);
    // Units in 万份 at the half-year reports: the latest is the fund's, earlier ones a little more.
    const SampleFundFacts& facts = SampleFacts(f.CodeText);
    const std::vector<uint32_t>& dates = SampleHalfYearEnds();
    for (int k = 0; k < 3; ++k) {
        w.I32(int32_t(dates[size_t(k)]));
        w.Zeros(4);
        double total = facts.Units * 10000.0 * (f.Kind == 2 ? 1.0 : 1.0 + 0.04 * k);
        w.F64(total);
        w.F64(f.Kind == 2 ? total * 0.9 : total);
        w.F64(f.Kind == 2 ? 1500.0 : 0.0);
        w.F64(total * 0.8);
        w.F64(total * 0.05);
        w.F64(f.Kind == 2 ? total * 0.1 : 0.0);
        w.F64(f.Kind == 2 ? 1500.0 : 0.0);
        w.Text("定期报告", 103);
    }
    WriteServerFile(ctx, PagePath("FEJG", f, File(f, "_Struct.F10")), out);
}

void WriteFHSP(SampleContext& ctx, const SampleFund& f) {
    // The fund's dividends, newest first, per ten units as the page shows them.
    const SampleFundFacts& facts = SampleFacts(f.CodeText);
    auto out = Start(FHSPGroup, FHSPKind);
    TByteWriter w(out);
    w.U32(1);
    w.U16(uint16_t(facts.Dividends.size()));
    double total = 0;
    for (const SampleDividend& d : facts.Dividends) total += d.PerUnit * 10.0;
    for (size_t k = facts.Dividends.size(); k-- > 0;) {
        const SampleDividend& d = facts.Dividends[k];
        w.Text(std::to_string(d.ExDate / 10000) + "年度", 23);
        w.F64(d.PerUnit * 10.0);
        w.F64(d.PerUnit * 10.0);
        w.F64(total);
        w.I32(d.RecordDate);
        w.I32(d.ExDate);
        w.I32(d.AnnounceDate);
        w.U32(0);
        total -= d.PerUnit * 10.0;
    }
    WriteServerFile(ctx, PagePath("FHSP", f, File(f, "_Bonus.F10")), out);
}

SampleRegistrar reg("fund profile pages", 30, [](SampleContext& ctx) {
    for (const auto& f : SampleFunds()) {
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
