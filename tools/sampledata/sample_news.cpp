// Sample text pages: fund announcements and results reports (company documents), the fund
// news column, the initial issue of every sample fund (SCFX) and the expansions of the
// closed-end sample fund (JJKM).
#include <stdexcept>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "SampleData.h"
#include "container/uF10DataTypes.h"
#include "records/uFundNewsFiles.h"
#include "base/uTimeUtils.h"
#include "SampleWorld.h"
#include "records/uFundSsgk.h"

namespace {

constexpr uint8_t kVerMajor = 1, kVerMinor = 8;
const std::string kFund = "F10DATA/XFile/Fund/";

std::vector<uint8_t> Content(uint8_t group, uint8_t kind, uint32_t number, const std::string& text) {
    std::vector<uint8_t> out;
    WriteF10Header(out, kVerMajor, kVerMinor, group, kind);
    TByteWriter w(out);
    w.U32(1);
    w.U32(number);
    w.Block(text);
    return out;
}

void WriteDocuments(SampleContext& ctx, const SampleFund& f, const char* page, const char* what) {
    const std::string dir = kFund + page + "/" + f.CodeText + "/";
    struct Cat { uint32_t Id; const char* Name; };
    const Cat cats[] = {{1, "定期报告"}, {2, "临时公告"}, {3, "分红公告"}};
    std::vector<uint8_t> out;
    WriteF10Header(out, kVerMajor, kVerMinor, GSWDGroup, GSWDKindTitles);
    TByteWriter w(out);
    w.U32(1);
    w.U8(0);
    w.U16(3);
    for (const Cat& c : cats) {
        w.U32(c.Id);
        w.Text(c.Name, GSWDCatalogLayout::NameWidth);
    }
    const int docs = 12;
    w.U16(docs);
    for (int i = 0; i < docs; ++i) {
        const uint32_t number = 1000 + uint32_t(i);
        w.U32(number);
        w.U32(cats[i % 3].Id);
        w.Text(std::string(f.Name) + what + "（第" + std::to_string(docs - i) + "号）", GSWDTitlesLayout::TitleWidth);
        w.I32(20070615 - 100 * (i / 2) - (i % 2) * 5);
        const std::string text = std::string(f.Name) + what + "\r\n\r\n本基金管理人的董事会及董事保证本报告所载资料不存在虚假记载、"
                                 "误导性陈述或重大遗漏。\r\n\r\n第" + std::to_string(docs - i) + "号文件正文。";
        WriteServerFile(ctx, dir + f.CodeText + "_" + std::to_string(number) + "_Content.F10",
                        Content(GSWDGroup, GSWDKindContent, number, text));
    }
    WriteServerFile(ctx, dir + f.CodeText + "_Titles.F10", out);
}

void WriteNews(SampleContext& ctx) {
    const std::string dir = kFund + "News/";
    const std::vector<int32_t> keys = {20070615, 20070614, 20070613};
    std::vector<uint8_t> list;
    WriteF10Header(list, kVerMajor, kVerMinor, NewsGroup, NewsKindFileList);
    TByteWriter lw(list);
    lw.U32(1);
    lw.I32(ntDate);
    lw.U32(uint32_t(keys.size()));
    for (int32_t k : keys) {
        lw.I32(k);
        lw.Text("", NewsFileListLayout::TextWidth);
    }
    WriteServerFile(ctx, dir + "FileList.F10", list);

    // Key 1 holds the newest titles ("最新"); each day has its own titles file.
    std::vector<int32_t> titleKeys = {1};
    titleKeys.insert(titleKeys.end(), keys.begin(), keys.end());
    int32_t id = 5000;
    for (int32_t key : titleKeys) {
        const int32_t day = key == 1 ? keys.front() : key;
        std::vector<uint8_t> out;
        WriteF10Header(out, kVerMajor, kVerMinor, NewsGroup, NewsKindTitles);
        TByteWriter w(out);
        w.U32(1);
        w.I32(key);
        const int n = 6;
        w.U32(n);
        for (int i = 0; i < n; ++i, ++id) {
            const std::string title = "基金市场动态：开放式基金净值普遍" + std::string(i % 2 ? "上涨" : "回落") + "（" + std::to_string(id) + "）";
            const double date = EncodeDate(day / 10000, day / 100 % 100, day % 100);
            w.U32(uint32_t(id));
            w.Text("本站记者", 255);
            w.Text(title, 255);
            w.Text("", 255);
            w.Text("", 255);
            w.Zeros(4);
            w.F64(date);
            std::vector<uint8_t> c;
            WriteF10Header(c, kVerMajor, kVerMinor, NewsGroup, NewsKindContent);
            TByteWriter cw(c);
            cw.U32(1);
            cw.I32(id);
            // Shown as plain text by the page: markup-like characters stay visible as they are.
            cw.Block(title + "\r\n\r\n今日开放式基金净值涨跌互现，股票型基金平均上涨0.8%，债券型基金基本持平。<本文仅供参考>");
            cw.F64(date + 0.4 + i * 0.01);
            WriteServerFile(ctx, dir + std::to_string(id) + "_Content.F10", c);
        }
        WriteServerFile(ctx, dir + "Titles_" + std::to_string(key) + ".F10", out);
    }
}

void WriteSCFX(SampleContext& ctx, const SampleFund& f) {
    const std::string dir = kFund + "SCFX/" + f.CodeText + "/";
    std::vector<uint8_t> out;
    WriteF10Header(out, kVerMajor, kVerMinor, SCFXGroup, SCFXKindTitles);
    TByteWriter w(out);
    w.U32(1);
    const SampleFundFacts& facts = SampleFacts(f.CodeText);
    w.Text(FundTypeText(facts.FundType), 20);
    w.F32(1.0f);
    w.F64(facts.Units);
    w.I32(facts.IssueDate);
    w.I32(facts.Listed);
    w.Text("示例证券股份有限公司", 100);
    w.Text(f.Kind == 2 ? "示例证券股份有限公司" : "", 100);
    w.Text("上网定价发行", 40);
    w.F32(0.1234f);
    w.F64(125000);
    w.F64(4.5e9);
    const char* titles[] = {"基金契约", "招募说明书", "发行公告"};
    w.U16(3);
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t number = 200 + i;
        w.U32(number);
        w.Text(std::string(f.Name) + titles[i], SCFXTitleLayout::TitleWidth);
        WriteServerFile(ctx, dir + f.CodeText + "_" + std::to_string(number) + "_Content.F10",
                        Content(SCFXGroup, SCFXKindContent, number, std::string(f.Name) + titles[i] + "\r\n\r\n正文从略。"));
    }
    WriteServerFile(ctx, dir + f.CodeText + "_Open.F10", out);
}

void WriteJJKM(SampleContext& ctx, const SampleFund& f) {
    const std::string dir = kFund + "JJKM/" + f.CodeText + "/";
    std::vector<uint8_t> out;
    WriteF10Header(out, kVerMajor, kVerMinor, JJKMGroup, JJKMKindTitles);
    TByteWriter w(out);
    w.U32(1);
    w.U16(2);
    for (int k = 0; k < 2; ++k) {
        const int32_t y = 2003 + 2 * k;
        auto d = [y](int mmdd) { return int32_t(y * 10000 + mmdd); };
        const size_t start = w.Size();
        w.I32(d(601));
        w.F32(1.05f + 0.1f * k);
        w.F32(0.5f);
        w.I32(d(610));
        w.I32(d(611));
        w.I32(d(612));
        w.I32(d(620));
        w.I32(d(701));
        w.F64(1.0e9 + k * 1e8);
        w.F64(2.0e6);
        w.F64(0.998e9 + k * 1e8);
        w.Text("示例证券股份有限公司", 100);
        w.Zeros(3);
        w.F64(5.0e8);
        w.F64(4.8e8);
        w.F32(1.02f);
        w.Zeros(4);
        w.F64(1.0e8);
        w.F64(0.9e8);
        w.F64(0.1e8);
        w.I32(d(612));
        w.I32(d(620));
        w.F64(3.0e8);
        w.F32(1.05f);
        w.I32(d(612));
        w.I32(d(620));
        w.Zeros(4);
        w.F64(0.2e8);
        w.I32(d(621));
        w.I32(d(625));
        w.I32(d(531));
        w.Zeros(4);
        w.F64(1.0e9);
        w.I32(d(520));
        w.Zeros(4);
        w.F64(1.0e9);
        w.F64(2.0e7);
        if (w.Size() - start != JJKMInfoLayout::Size) throw std::runtime_error("JJKM sample entry size");
    }
    w.U16(2);
    for (uint32_t k = 0; k < 2; ++k) {
        const uint32_t number = 300 + k;
        const std::string title = std::string(f.Name) + "扩募说明书（" + std::to_string(2003 + 2 * k) + "年）";
        w.U32(number);
        w.I32(int32_t((2003 + 2 * k) * 10000 + 520));
        w.Text(title, JJKMTitleLayout::TitleWidth);
        WriteServerFile(ctx, dir + f.CodeText + "_" + std::to_string(number) + "_Content.F10",
                        Content(JJKMGroup, JJKMKindContent, number, title + "\r\n\r\n正文从略。"));
    }
    WriteServerFile(ctx, dir + f.CodeText + "_Open.F10", out);
}

SampleRegistrar reg("documents and news", 60, [](SampleContext& ctx) {
    for (const SampleFund& f : SampleFunds()) {
        WriteDocuments(ctx, f, "JJGG", "公告");
        WriteDocuments(ctx, f, "YJBG", "业绩报告");
        WriteSCFX(ctx, f);
        if (f.Kind == 2) WriteJJKM(ctx, f);
    }
    WriteNews(ctx);
});

}  // namespace
