// f10dump families: company documents, news, initial issue (SCFX) and expansions (JJKM).
#include "F10Dump.h"
#include "records/uFundNewsFiles.h"

namespace {

FileDumper ByHeader(const char* name, int group, int kind, void (*dump)(DumpInput&, Json&)) {
    FileDumper d;
    d.Name = name;
    d.Group = group;
    d.Kind = kind;
    d.Dump = dump;
    return d;
}

Json Content(const TStockGSWDContent& c) {
    return Json::object().set("lead", c.Lead).set("number", c.Number).set("length", c.Length).set("text", c.Text);
}

void DumpGSWDTitles(DumpInput& in, Json& rec) {
    TStockGSWDTitleData d;
    TStockGSWDFile::ReadTitleData(in.Payload, d);
    Json cats = Json::array();
    for (const auto& c : d.Catalogs) cats.push(Json::object().set("category", c.Category).set("name", c.Name));
    Json titles = Json::array();
    for (const auto& t : d.Titles)
        titles.push(Json::object()
                        .set("number", t.Number)
                        .set("category", t.Category)
                        .set("title", t.Title)
                        .set("date", t.Date));
    rec = Json::object()
              .set("lead", d.Lead)
              .set("flag", unsigned(d.Flag))
              .set("catalogCount", unsigned(d.CatalogCount))
              .set("catalogs", std::move(cats))
              .set("titleCount", unsigned(d.TitleCount))
              .set("titles", std::move(titles));
}

void DumpGSWDContent(DumpInput& in, Json& rec) {
    TStockGSWDContent c;
    TStockGSWDFile::ReadContent(in.Payload, c);
    rec = Content(c);
}

void DumpNewsFileList(DumpInput& in, Json& rec) {
    TNewsFileListData d;
    TIndexNewsFile::ReadFileList(in.Payload, d);
    Json entries = Json::array();
    for (const auto& e : d.Entries) entries.push(Json::object().set("key", e.Key).set("text", e.Text));
    rec = Json::object()
              .set("lead", d.Lead)
              .set("timeKind", d.TimeKind)
              .set("count", d.Count)
              .set("entries", std::move(entries));
}

void DumpNewsTitles(DumpInput& in, Json& rec) {
    TTitlesData d;
    TIndexNewsFile::ReadTitles(in.Payload, d);
    Json titles = Json::array();
    for (const auto& t : d.Titles)
        titles.push(Json::object()
                        .set("number", t.Number)
                        .set("author", t.Author)
                        .set("title", t.Title)
                        .set("hidden", t.Hidden)
                        .set("note", t.Note)
                        .set("date", t.Date));
    rec = Json::object()
              .set("lead", d.Lead)
              .set("periodKey", d.PeriodKey)
              .set("count", d.Count)
              .set("titles", std::move(titles));
}

void DumpNewsContent(DumpInput& in, Json& rec) {
    TNewsContent c;
    TIndexNewsFile::ReadContent(in.Payload, c);
    rec = Json::object()
              .set("lead", c.Lead)
              .set("number", c.Number)
              .set("length", c.Length)
              .set("text", c.Text)
              .set("dateTime", c.DateTime);
}

void DumpSCFX(DumpInput& in, Json& rec) {
    TFundSCFXData d;
    TFundSCFXFile::ReadSCFXData(in.Payload, d);
    Json titles = Json::array();
    for (const auto& t : d.Titles) titles.push(Json::object().set("number", t.Number).set("title", t.Title));
    rec = Json::object()
              .set("lead", d.Lead)
              .set("fundType", d.FundType)
              .set("issuePrice", d.IssuePrice)
              .set("issueUnits", d.IssueUnits)
              .set("issueDate", d.IssueDate)
              .set("listDate", d.ListDate)
              .set("underwriter", d.Underwriter)
              .set("listSponsor", d.ListSponsor)
              .set("issueMethod", d.IssueMethod)
              .set("allotRate", d.AllotRate)
              .set("subscribers", d.Subscribers)
              .set("subscribedUnits", d.SubscribedUnits)
              .set("count", unsigned(d.Count))
              .set("titles", std::move(titles));
}

void DumpSCFXContent(DumpInput& in, Json& rec) {
    TStockGSWDContent c;
    TFundSCFXFile::ReadSCFXContent(in.Payload, c);
    rec = Content(c);
}

Json JJKMInfo(const TFundJJKMInfo& v) {
    return Json::object()
        .set("date", v.Date)
        .set("placingPrice", v.PlacingPrice)
        .set("placingRatio", v.PlacingRatio)
        .set("recordDate", v.RecordDate)
        .set("exRightDate", v.ExRightDate)
        .set("holderPayStart", v.HolderPayStart)
        .set("holderPayEnd", v.HolderPayEnd)
        .set("listDate", v.ListDate)
        .set("raisedTotal", v.RaisedTotal)
        .set("placingCost", v.PlacingCost)
        .set("raisedNet", v.RaisedNet)
        .set("underwriter", v.Underwriter)
        .set("holderTheoretical", v.HolderTheoretical)
        .set("holderSubscribed", v.HolderSubscribed)
        .set("sponsorPrice", v.SponsorPrice)
        .set("sponsorTheoretical", v.SponsorTheoretical)
        .set("sponsorSubscribed", v.SponsorSubscribed)
        .set("sponsorRemaining", v.SponsorRemaining)
        .set("sponsorPayStart", v.SponsorPayStart)
        .set("sponsorPayEnd", v.SponsorPayEnd)
        .set("institutionUnits", v.InstitutionUnits)
        .set("institutionPrice", v.InstitutionPrice)
        .set("institutionPayStart", v.InstitutionPayStart)
        .set("institutionPayEnd", v.InstitutionPayEnd)
        .set("underwriterUnits", v.UnderwriterUnits)
        .set("underwriterPayStart", v.UnderwriterPayStart)
        .set("underwriterPayEnd", v.UnderwriterPayEnd)
        .set("baseDate", v.BaseDate)
        .set("baseUnits", v.BaseUnits)
        .set("noticeDate", v.NoticeDate)
        .set("placingTotal", v.PlacingTotal)
        .set("holderBonus", v.HolderBonus);
}

void DumpJJKM(DumpInput& in, Json& rec) {
    TFundJJKMData d;
    TFundJJKMFile::ReadJJKMData(in.Payload, d);
    Json infos = Json::array();
    for (const auto& v : d.Infos) infos.push(JJKMInfo(v));
    Json titles = Json::array();
    for (const auto& t : d.Titles)
        titles.push(Json::object().set("number", t.Number).set("date", t.Date).set("title", t.Title));
    rec = Json::object()
              .set("lead", d.Lead)
              .set("infoCount", unsigned(d.InfoCount))
              .set("infos", std::move(infos))
              .set("titleCount", unsigned(d.TitleCount))
              .set("titles", std::move(titles));
}

void DumpJJKMContent(DumpInput& in, Json& rec) {
    TStockGSWDContent c;
    TFundJJKMFile::ReadJJKMContent(in.Payload, c);
    rec = Content(c);
}

F10DumpRegistrar regGSWDTitles(ByHeader("company documents", GSWDGroup, GSWDKindTitles, &DumpGSWDTitles));
F10DumpRegistrar regGSWDContent(ByHeader("company document text", GSWDGroup, GSWDKindContent, &DumpGSWDContent));
F10DumpRegistrar regNewsList(ByHeader("news periods", NewsGroup, NewsKindFileList, &DumpNewsFileList));
F10DumpRegistrar regNewsTitles(ByHeader("news titles", NewsGroup, NewsKindTitles, &DumpNewsTitles));
F10DumpRegistrar regNewsContent(ByHeader("news text", NewsGroup, NewsKindContent, &DumpNewsContent));
F10DumpRegistrar regSCFX(ByHeader("SCFX titles", SCFXGroup, SCFXKindTitles, &DumpSCFX));
F10DumpRegistrar regSCFXContent(ByHeader("SCFX content", SCFXGroup, SCFXKindContent, &DumpSCFXContent));
F10DumpRegistrar regJJKM(ByHeader("JJKM titles", JJKMGroup, JJKMKindTitles, &DumpJJKM));
F10DumpRegistrar regJJKMContent(ByHeader("JJKM content", JJKMGroup, JJKMKindContent, &DumpJJKMContent));

}  // namespace
