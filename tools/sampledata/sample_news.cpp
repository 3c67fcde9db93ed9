// Sample text pages: fund announcements and results reports (company documents), the fund
// news column, the initial issue of every sample fund (SCFX) and the expansions of the
// closed-end sample fund (JJKM).
#include <string>
#include <vector>

#include "SampleData.h"
#include "SampleRecord.h"
#include "SampleWorld.h"
#include "base/uTimeUtils.h"
#include "records/uFundNewsFiles.h"
#include "records/uFundSsgk.h"

namespace {

// Builds the server F10 files of the fund text pages and hands each to WriteServerFile in a folder
// below kFund. Each page pairs one list record (titles, news file list or issue record) with one
// content file per listed number, and the file name carries that number, so the page finds a body
// by the number in its list. The registrar at the end runs the per-fund writers for every sample
// page fund, the expansion writer only for Kind 2, and then the news column once.
const std::string kFund = "F10DATA/XFile/Fund/";

// A content file of a page: its text with the text's stored length.
template <uint8_t Group, uint8_t Kind>
std::vector<uint8_t> Content(uint32_t number, const std::string& text) {
    // The stored length comes from f10rec::CountedTextSize, not from text.size(), so the record's
    // Length always matches how its text is counted.
    const TStockGSWDContent rec{.Lead = 1, .Number = number, .Length = f10rec::CountedTextSize(text), .Text = text};
    return RecordFile<TStockGSWDContent, Group, Kind>(rec);
}

// Writes twelve documents of one page for a fund: one titles file spread over three catalogs and
// one content file per document, all in the folder page/CodeText; what names the kind of document
// in both the title and the text.
void WriteDocuments(SampleContext& ctx, const SampleFund& f, const char* page, const char* what) {
    const std::string dir = kFund + page + "/" + f.CodeText + "/";
    TStockGSWDTitleData rec{.Lead = 1, .Flag = 0, .CatalogCount = 3};
    rec.Catalogs = {{1, "定期报告"}, {2, "临时公告"}, {3, "分红公告"}};
    // docs sets both TitleCount and the number of Titles pushed, so the stored count matches the
    // list.
    const int docs = 12;
    rec.TitleCount = docs;
    for (int i = 0; i < docs; ++i) {
        // Numbers run from 1000 to 1011, and each also names its content file, which links a title
        // to its body.
        const uint32_t number = 1000 + uint32_t(i);
        // Category cycles through 1, 2, 3 with i, and the title numbers count down from 12. The
        // date drops one month every two entries, with odd entries five days earlier: i=0 gives
        // 20070615, i=1 20070610, i=2 20070515, and i=11 gives 20070110.
        rec.Titles.push_back({.Number = number,
                              .Category = rec.Catalogs[i % 3].Category,
                              .Title = std::string(f.Name) + what + "（第" + std::to_string(docs - i) + "号）",
                              .Date = 20070615 - 100 * (i / 2) - (i % 2) * 5});
        const std::string text = std::string(f.Name) + what + "\r\n\r\n本基金管理人的董事会及董事保证本报告所载资料不存在虚假记载、"
                                 "误导性陈述或重大遗漏。\r\n\r\n第" + std::to_string(docs - i) + "号文件正文。";
        WriteServerFile(ctx, dir + f.CodeText + "_" + std::to_string(number) + "_Content.F10",
                        Content<GSWDGroup, GSWDKindContent>(number, text));
    }
    WriteServerFile(ctx, dir + f.CodeText + "_Titles.F10", RecordFile(rec));
}

void WriteNews(SampleContext& ctx) {
    const std::string dir = kFund + "News/";
    const std::vector<int32_t> keys = {20070615, 20070614, 20070613};
    // Count is taken from keys, and the keys are listed newest first.
    TNewsFileListData list{.Lead = 1, .TimeKind = ntDate, .Count = uint32_t(keys.size())};
    for (int32_t k : keys) list.Entries.push_back({.Key = k});
    WriteServerFile(ctx, dir + "FileList.F10", RecordFile(list));

    // Key 1 holds the newest titles ("最新"); each day has its own titles file.
    std::vector<int32_t> titleKeys = {1};
    // The titles files are Titles_1 followed by one per day key, four in all.
    titleKeys.insert(titleKeys.end(), keys.begin(), keys.end());
    // Ids keep counting across all four titles files, so the 24 items get distinct content files,
    // numbered 5000 to 5023.
    int32_t id = 5000;
    for (int32_t key : titleKeys) {
        // The "newest" file (key 1) is dated on the first and newest day key.
        const int32_t day = key == 1 ? keys.front() : key;
        const int n = 6;
        TTitlesData rec{.Lead = 1, .PeriodKey = key, .Count = n};
        for (int i = 0; i < n; ++i, ++id) {
            const std::string title = "基金市场动态：开放式基金净值普遍" + std::string(i % 2 ? "上涨" : "回落") + "（" + std::to_string(id) + "）";
            // The yyyymmdd key is split into its parts: 20070614 gives 2007, 6 and 14.
            const double date = EncodeDate(day / 10000, day / 100 % 100, day % 100);
            rec.Titles.push_back({.Number = uint32_t(id), .Author = "本站记者", .Title = title, .Date = date});
            // Shown as plain text by the page: markup-like characters stay visible as they are.
            const std::string text = title + "\r\n\r\n今日开放式基金净值涨跌互现，股票型基金平均上涨0.8%，债券型基金基本持平。<本文仅供参考>";
            const TNewsContent content{.Lead = 1, .Number = id, .Length = f10rec::CountedTextSize(text), .Text = text,
                                       .DateTime = date + 0.4 + i * 0.01};
            // News content files sit directly in News/ and are named by id alone, not by fund.
            WriteServerFile(ctx, dir + std::to_string(id) + "_Content.F10", RecordFile(content));
        }
        // The name carries the key, for example Titles_1.F10 or Titles_20070615.F10.
        WriteServerFile(ctx, dir + "Titles_" + std::to_string(key) + ".F10", RecordFile(rec));
    }
}

// Writes a fund's issue record from its SampleFacts, together with three documents numbered 200 to
// 202 whose titles and content files share those numbers.
void WriteSCFX(SampleContext& ctx, const SampleFund& f) {
    const std::string dir = kFund + "SCFX/" + f.CodeText + "/";
    const SampleFundFacts& facts = SampleFacts(f.CodeText);
    TFundSCFXData rec{.Lead = 1,
                      .FundType = FundTypeText(facts.FundType),
                      .IssuePrice = 1.0f,
                      .IssueUnits = facts.Units,
                      .IssueDate = facts.IssueDate,
                      .ListDate = facts.Listed,
                      .Underwriter = "示例证券股份有限公司",
                      .ListSponsor = f.Kind == 2 ? "示例证券股份有限公司" : "",
                      .IssueMethod = "上网定价发行",
                      .AllotRate = 0.1234f,
                      .Subscribers = 125000,
                      .SubscribedUnits = 4.5e9,
                      .Count = 3};
    const char* titles[] = {"基金契约", "招募说明书", "发行公告"};
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t number = 200 + i;
        rec.Titles.push_back({.Number = number, .Title = std::string(f.Name) + titles[i]});
        WriteServerFile(ctx, dir + f.CodeText + "_" + std::to_string(number) + "_Content.F10",
                        Content<SCFXGroup, SCFXKindContent>(number, std::string(f.Name) + titles[i] + "\r\n\r\n正文从略。"));
    }
    WriteServerFile(ctx, dir + f.CodeText + "_Open.F10", RecordFile(rec));
}

// Writes two expansion rounds for a closed-end fund, one in 2003 and one in 2005. Each round gets
// an Infos entry and a titled document numbered 300 or 301.
void WriteJJKM(SampleContext& ctx, const SampleFund& f) {
    const std::string dir = kFund + "JJKM/" + f.CodeText + "/";
    TFundJJKMData rec{.Lead = 1, .InfoCount = 2, .TitleCount = 2};
    for (int k = 0; k < 2; ++k) {
        const int32_t y = 2003 + 2 * k;
        // d builds yyyymmdd for the round's year: with k=0, d(601) gives 20030601.
        auto d = [y](int mmdd) { return int32_t(y * 10000 + mmdd); };
        // The net amount raised is the total less the placing cost: 1.0e9 − 2.0e6 = 0.998e9, and
        // both rounds add 1e8 to each.
        rec.Infos.push_back({.Date = d(601),
                             .PlacingPrice = 1.05f + 0.1f * k,
                             .PlacingRatio = 0.5f,
                             .RecordDate = d(610),
                             .ExRightDate = d(611),
                             .HolderPayStart = d(612),
                             .HolderPayEnd = d(620),
                             .ListDate = d(701),
                             .RaisedTotal = 1.0e9 + k * 1e8,
                             .PlacingCost = 2.0e6,
                             .RaisedNet = 0.998e9 + k * 1e8,
                             .Underwriter = "示例证券股份有限公司",
                             .HolderTheoretical = 5.0e8,
                             .HolderSubscribed = 4.8e8,
                             .SponsorPrice = 1.02f,
                             .SponsorTheoretical = 1.0e8,
                             .SponsorSubscribed = 0.9e8,
                             .SponsorRemaining = 0.1e8,
                             .SponsorPayStart = d(612),
                             .SponsorPayEnd = d(620),
                             .InstitutionUnits = 3.0e8,
                             .InstitutionPrice = 1.05f,
                             .InstitutionPayStart = d(612),
                             .InstitutionPayEnd = d(620),
                             .UnderwriterUnits = 0.2e8,
                             .UnderwriterPayStart = d(621),
                             .UnderwriterPayEnd = d(625),
                             .BaseDate = d(531),
                             .BaseUnits = 1.0e9,
                             .NoticeDate = d(520),
                             .PlacingTotal = 1.0e9,
                             .HolderBonus = 2.0e7});
    }
    for (uint32_t k = 0; k < 2; ++k) {
        const uint32_t number = 300 + k;
        const std::string title = std::string(f.Name) + "扩募说明书（" + std::to_string(2003 + 2 * k) + "年）";
        // The document is dated on the round's NoticeDate, yyyy0520.
        rec.Titles.push_back({.Number = number, .Date = int32_t((2003 + 2 * k) * 10000 + 520), .Title = title});
        WriteServerFile(ctx, dir + f.CodeText + "_" + std::to_string(number) + "_Content.F10",
                        Content<JJKMGroup, JJKMKindContent>(number, title + "\r\n\r\n正文从略。"));
    }
    WriteServerFile(ctx, dir + f.CodeText + "_Open.F10", RecordFile(rec));
}

SampleRegistrar reg("documents and news", 60, [](SampleContext& ctx) {
    for (const SampleFund& f : SamplePageFunds()) {
        WriteDocuments(ctx, f, "JJGG", "公告");
        WriteDocuments(ctx, f, "YJBG", "业绩报告");
        WriteSCFX(ctx, f);
        // The expansion page is written only for Kind 2 funds, the same kind that gets a
        // ListSponsor in WriteSCFX.
        if (f.Kind == 2) WriteJJKM(ctx, f);
    }
    // The news column is shared by all funds, so it is written once, outside the fund loop.
    WriteNews(ctx);
});

}  // namespace
