#pragma once
// Records and readers of the text pages: company documents (group 8), news and comment columns
// (group 1), a fund's initial issue with its issue documents (SCFX, group 27) and a closed-end
// fund's expansions with their prospectuses (JJKM, group 28). Texts are UTF-8 in memory; the
// free-length text blocks are read whole (a length that would pass the allocation cap throws
// EF10DataError). These texts come from the server: callers show them as plain text only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "container/uF10DataTypes.h"
#include "container/uF10RecordDesc.h"
#include "container/uF10RecordFile.h"

class TMemoryStream;

constexpr uint8_t NewsGroup = 1, NewsKindFileList = 2, NewsKindTitles = 3, NewsKindContent = 4;
constexpr uint8_t GSWDGroup = 8, GSWDKindTitles = 11, GSWDKindContent = 12;
constexpr uint8_t SCFXGroup = 27, SCFXKindTitles = 35, SCFXKindContent = 36;
constexpr uint8_t JJKMGroup = 28, JJKMKindTitles = 37, JJKMKindContent = 38;

// ---- Content record: the company document text, and the SCFX and JJKM content files ----
struct TStockGSWDContent {
    uint32_t Lead = 0;
    uint32_t Number = 0;     // document (or prospectus) number; names the saved file
    uint32_t Length = 0;     // bytes of the text as stored (GBK)
    std::string Text;        // UTF-8
};

// ---- Company documents ----
// A category; 28-byte block.
struct TStockGSWDCatalog {
    uint32_t Category = 0;
    std::string Name;        // up to 23 characters
};

// A document; 156-byte block.
struct TStockGSWDTitles {
    uint32_t Number = 0;
    uint32_t Category = 0;
    std::string Title;       // up to 143 characters
    int32_t Date = 0;        // yyyymmdd
};

struct TStockGSWDTitleData {
    uint32_t Lead = 0;
    uint8_t Flag = 0;        // not interpreted
    uint16_t CatalogCount = 0;
    std::vector<TStockGSWDCatalog> Catalogs;
    uint16_t TitleCount = 0;
    std::vector<TStockGSWDTitles> Titles;
};

// ---- News ----
// A period of the news list; 260-byte block.
struct TNewsFileList {
    int32_t Key = 0;         // period key; its reading depends on the list's time kind
    std::string Text;        // text 255, not shown
};

// Time kinds of a news file list: how its period keys read.
enum TNewsTimeKind { ntDate = 0, ntWeek = 1, ntMonth = 2, ntQuarter = 3, ntYear = 4 };

struct TNewsFileListData {
    uint32_t Lead = 0;
    int32_t TimeKind = 0;
    uint32_t Count = 0;
    std::vector<TNewsFileList> Entries;
};

// A news title; 1040-byte block.
struct TTitles {
    uint32_t Number = 0;
    std::string Author;      // text 255
    std::string Title;       // text 255
    std::string Hidden;      // text 255, not shown
    std::string Note;        // text 255
    double Date = 0;         // date value (days since 1899-12-30)
};

struct TTitlesData {
    uint32_t Lead = 0;
    int32_t PeriodKey = 0;
    uint32_t Count = 0;
    std::vector<TTitles> Titles;
};

struct TNewsContent {
    uint32_t Lead = 0;
    int32_t Number = 0;
    uint32_t Length = 0;
    std::string Text;        // UTF-8
    double DateTime = 0;     // date value with time of day
};

// ---- SCFX: initial issue ----
// An issue document; 108-byte block.
struct TFundSCFXTitle {
    uint32_t Number = 0;
    std::string Title;       // up to 103 characters
};

struct TFundSCFXData {
    uint32_t Lead = 0;
    std::string FundType;        // text 20
    float IssuePrice = 0;        // yuan
    double IssueUnits = 0;       // hundred millions
    int32_t IssueDate = 0;
    int32_t ListDate = 0;
    std::string Underwriter;     // text 100
    std::string ListSponsor;     // text 100
    std::string IssueMethod;     // text 40
    float AllotRate = 0;
    double Subscribers = 0;
    double SubscribedUnits = 0;
    uint16_t Count = 0;
    std::vector<TFundSCFXTitle> Titles;
};

// ---- JJKM: expansions ----
// One expansion; 296-byte block.
struct TFundJJKMInfo {
    int32_t Date = 0;                    // date of the expansion
    float PlacingPrice = 0;              // 配售价格(元)
    float PlacingRatio = 0;              // 配售比例
    int32_t RecordDate = 0;              // 权益登记日期
    int32_t ExRightDate = 0;             // 除权日期
    int32_t HolderPayStart = 0;          // 持有人缴款起始日期
    int32_t HolderPayEnd = 0;            // 持有人缴款截止日期
    int32_t ListDate = 0;                // 上市日期
    double RaisedTotal = 0;              // 募集资金合计(元)
    double PlacingCost = 0;              // 配售费用(元)
    double RaisedNet = 0;                // 实际募集资金(元)
    std::string Underwriter;             // 主承销商, text 100
    double HolderTheoretical = 0;        // 持有人理论配售数量(份)
    double HolderSubscribed = 0;         // 持有人实际认购数量(份)
    float SponsorPrice = 0;              // 发起人认购价格(元)
    double SponsorTheoretical = 0;       // 发起人理论配售数量(份)
    double SponsorSubscribed = 0;        // 发起人实际认购数量(份)
    double SponsorRemaining = 0;         // 发起人认购剩余数量(份)
    int32_t SponsorPayStart = 0;         // 发起人缴款起始日期
    int32_t SponsorPayEnd = 0;           // 发起人缴款截止日期
    double InstitutionUnits = 0;         // 机构投资者认购数量(份)
    float InstitutionPrice = 0;          // 机构投资者认购价格(元)
    int32_t InstitutionPayStart = 0;     // 机构投资者缴款起始日期
    int32_t InstitutionPayEnd = 0;       // 机构投资者缴款截止日期
    double UnderwriterUnits = 0;         // 主承销商余额包销数量(份)
    int32_t UnderwriterPayStart = 0;     // 主承销商余额认购缴款起始日期
    int32_t UnderwriterPayEnd = 0;       // 主承销商余额认购缴款截止日期
    int32_t BaseDate = 0;                // 份额基准日期
    double BaseUnits = 0;                // 基准份额(份)
    int32_t NoticeDate = 0;              // 扩募说明书公告日期
    double PlacingTotal = 0;             // 扩募配售总数(份)
    double HolderBonus = 0;              // 向持有人派送(份)
};

// A prospectus; 112-byte block.
struct TFundJJKMTitle {
    uint32_t Number = 0;
    int32_t Date = 0;
    std::string Title;       // up to 103 characters
};

struct TFundJJKMData {
    uint32_t Lead = 0;
    uint16_t InfoCount = 0;
    std::vector<TFundJJKMInfo> Infos;
    uint16_t TitleCount = 0;
    std::vector<TFundJJKMTitle> Titles;
};

// ---- Layouts: one description per record, read by the readers below, written by the sample
// data tool and named by the dump tool. Blocks give each field's offset (the bytes between are
// padding); the other records are stored field after field. Texts keep what their length byte
// says; a content's text block keeps its stored length beside the text.

namespace f10rec {

// The content record is stored under the codes of its page; the company documents' by default.
template <> struct TRecordDesc<TStockGSWDContent> {
    using R = TStockGSWDContent;
    using enum TFieldType;
    static constexpr uint8_t Group = GSWDGroup, Kind = GSWDKindContent;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("number", Next, U32, &R::Number),
        Field("length", Next, U32, &R::Length),
        Field("text", Next, CountedText, &R::Text),
    };
};

template <> struct TRecordDesc<TStockGSWDCatalog> {
    using R = TStockGSWDCatalog;
    using enum TFieldType;
    static constexpr size_t Size = 28;
    static constexpr auto Fields = std::tuple{
        Field("category", 0, U32, &R::Category),
        Field("name", 4, LenText, 23, &R::Name),
    };
};

template <> struct TRecordDesc<TStockGSWDTitles> {
    using R = TStockGSWDTitles;
    using enum TFieldType;
    static constexpr size_t Size = 156;
    static constexpr auto Fields = std::tuple{
        Field("number", 0, U32, &R::Number),
        Field("category", 4, U32, &R::Category),
        Field("title", 8, LenText, 143, &R::Title),
        Field("date", 152, I32, &R::Date),
    };
};

template <> struct TRecordDesc<TStockGSWDTitleData> {
    using R = TStockGSWDTitleData;
    using enum TFieldType;
    static constexpr uint8_t Group = GSWDGroup, Kind = GSWDKindTitles;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("flag", Next, U8, &R::Flag),
        Field("catalogCount", Next, U16, &R::CatalogCount),
        Field("catalogs", Next, Counted, &R::Catalogs),
        Field("titleCount", Next, U16, &R::TitleCount),
        Field("titles", Next, Counted, &R::Titles),
    };
};

template <> struct TRecordDesc<TNewsFileList> {
    using R = TNewsFileList;
    using enum TFieldType;
    static constexpr size_t Size = 260;
    static constexpr auto Fields = std::tuple{
        Field("key", 0, I32, &R::Key),
        Field("text", 4, LenText, 255, &R::Text),
    };
};

template <> struct TRecordDesc<TNewsFileListData> {
    using R = TNewsFileListData;
    using enum TFieldType;
    static constexpr uint8_t Group = NewsGroup, Kind = NewsKindFileList;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("timeKind", Next, I32, &R::TimeKind),
        Field("count", Next, U32, &R::Count),
        Field("entries", Next, Counted, &R::Entries),
    };
};

template <> struct TRecordDesc<TTitles> {
    using R = TTitles;
    using enum TFieldType;
    static constexpr size_t Size = 1040;
    static constexpr auto Fields = std::tuple{
        Field("number", 0, U32, &R::Number),
        Field("author", 4, LenText, 255, &R::Author),
        Field("title", 260, LenText, 255, &R::Title),
        Field("hidden", 516, LenText, 255, &R::Hidden),
        Field("note", 772, LenText, 255, &R::Note),
        Field("date", 1032, F64, &R::Date),
    };
};

template <> struct TRecordDesc<TTitlesData> {
    using R = TTitlesData;
    using enum TFieldType;
    static constexpr uint8_t Group = NewsGroup, Kind = NewsKindTitles;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("periodKey", Next, I32, &R::PeriodKey),
        Field("count", Next, U32, &R::Count),
        Field("titles", Next, Counted, &R::Titles),
    };
};

template <> struct TRecordDesc<TNewsContent> {
    using R = TNewsContent;
    using enum TFieldType;
    static constexpr uint8_t Group = NewsGroup, Kind = NewsKindContent;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("number", Next, I32, &R::Number),
        Field("length", Next, U32, &R::Length),
        Field("text", Next, CountedText, &R::Text),
        Field("dateTime", Next, F64, &R::DateTime),
    };
};

template <> struct TRecordDesc<TFundSCFXTitle> {
    using R = TFundSCFXTitle;
    using enum TFieldType;
    static constexpr size_t Size = 108;
    static constexpr auto Fields = std::tuple{
        Field("number", 0, U32, &R::Number),
        Field("title", 4, LenText, 103, &R::Title),
    };
};

template <> struct TRecordDesc<TFundSCFXData> {
    using R = TFundSCFXData;
    using enum TFieldType;
    static constexpr uint8_t Group = SCFXGroup, Kind = SCFXKindTitles;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("fundType", Next, LenText, 20, &R::FundType),
        Field("issuePrice", Next, F32, &R::IssuePrice),
        Field("issueUnits", Next, F64, &R::IssueUnits),
        Field("issueDate", Next, I32, &R::IssueDate),
        Field("listDate", Next, I32, &R::ListDate),
        Field("underwriter", Next, LenText, 100, &R::Underwriter),
        Field("listSponsor", Next, LenText, 100, &R::ListSponsor),
        Field("issueMethod", Next, LenText, 40, &R::IssueMethod),
        Field("allotRate", Next, F32, &R::AllotRate),
        Field("subscribers", Next, F64, &R::Subscribers),
        Field("subscribedUnits", Next, F64, &R::SubscribedUnits),
        Field("count", Next, U16, &R::Count),
        Field("titles", Next, Counted, &R::Titles),
    };
};

// Padding follows the underwriter text, the sponsor's price, the institutions' and the
// underwriter's payment dates, the base date and the notice date.
template <> struct TRecordDesc<TFundJJKMInfo> {
    using R = TFundJJKMInfo;
    using enum TFieldType;
    static constexpr size_t Size = 296;
    static constexpr auto Fields = std::tuple{
        Field("date", 0, I32, &R::Date),
        Field("placingPrice", 4, F32, &R::PlacingPrice),
        Field("placingRatio", 8, F32, &R::PlacingRatio),
        Field("recordDate", 12, I32, &R::RecordDate),
        Field("exRightDate", 16, I32, &R::ExRightDate),
        Field("holderPayStart", 20, I32, &R::HolderPayStart),
        Field("holderPayEnd", 24, I32, &R::HolderPayEnd),
        Field("listDate", 28, I32, &R::ListDate),
        Field("raisedTotal", 32, F64, &R::RaisedTotal),
        Field("placingCost", 40, F64, &R::PlacingCost),
        Field("raisedNet", 48, F64, &R::RaisedNet),
        Field("underwriter", 56, LenText, 100, &R::Underwriter),
        Field("holderTheoretical", 160, F64, &R::HolderTheoretical),
        Field("holderSubscribed", 168, F64, &R::HolderSubscribed),
        Field("sponsorPrice", 176, F32, &R::SponsorPrice),
        Field("sponsorTheoretical", 184, F64, &R::SponsorTheoretical),
        Field("sponsorSubscribed", 192, F64, &R::SponsorSubscribed),
        Field("sponsorRemaining", 200, F64, &R::SponsorRemaining),
        Field("sponsorPayStart", 208, I32, &R::SponsorPayStart),
        Field("sponsorPayEnd", 212, I32, &R::SponsorPayEnd),
        Field("institutionUnits", 216, F64, &R::InstitutionUnits),
        Field("institutionPrice", 224, F32, &R::InstitutionPrice),
        Field("institutionPayStart", 228, I32, &R::InstitutionPayStart),
        Field("institutionPayEnd", 232, I32, &R::InstitutionPayEnd),
        Field("underwriterUnits", 240, F64, &R::UnderwriterUnits),
        Field("underwriterPayStart", 248, I32, &R::UnderwriterPayStart),
        Field("underwriterPayEnd", 252, I32, &R::UnderwriterPayEnd),
        Field("baseDate", 256, I32, &R::BaseDate),
        Field("baseUnits", 264, F64, &R::BaseUnits),
        Field("noticeDate", 272, I32, &R::NoticeDate),
        Field("placingTotal", 280, F64, &R::PlacingTotal),
        Field("holderBonus", 288, F64, &R::HolderBonus),
    };
};

template <> struct TRecordDesc<TFundJJKMTitle> {
    using R = TFundJJKMTitle;
    using enum TFieldType;
    static constexpr size_t Size = 112;
    static constexpr auto Fields = std::tuple{
        Field("number", 0, U32, &R::Number),
        Field("date", 4, I32, &R::Date),
        Field("title", 8, LenText, 103, &R::Title),
    };
};

template <> struct TRecordDesc<TFundJJKMData> {
    using R = TFundJJKMData;
    using enum TFieldType;
    static constexpr uint8_t Group = JJKMGroup, Kind = JJKMKindTitles;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("infoCount", Next, U16, &R::InfoCount),
        Field("infos", Next, Counted, &R::Infos),
        Field("titleCount", Next, U16, &R::TitleCount),
        Field("titles", Next, Counted, &R::Titles),
    };
};

}  // namespace f10rec

// ---- Readers. Each takes an unpacked payload and tests the header itself; it returns false
// (record untouched) when no header byte came back or group or kind differ. Fields are
// overwritten as they are read: an array or text that would pass the allocation cap throws
// EF10DataError, leaving the rest of the record as it was.

struct TStockGSWDFile {
    static constexpr auto& ReadTitleData = f10rec::ReadF10RecordOver<TStockGSWDTitleData>;
    static constexpr auto& ClearTitleData = f10rec::ClearRecord<TStockGSWDTitleData>;
    static constexpr auto& ReadContent = f10rec::ReadF10RecordOver<TStockGSWDContent>;
    static constexpr auto& ClearContent = f10rec::ClearRecord<TStockGSWDContent>;
};

struct TIndexNewsFile {
    static constexpr auto& ReadFileList = f10rec::ReadF10RecordOver<TNewsFileListData>;
    static constexpr auto& ClearFileList = f10rec::ClearRecord<TNewsFileListData>;
    static constexpr auto& ReadTitles = f10rec::ReadF10RecordOver<TTitlesData>;
    static constexpr auto& ClearTitles = f10rec::ClearRecord<TTitlesData>;
    static constexpr auto& ReadContent = f10rec::ReadF10RecordOver<TNewsContent>;
    static constexpr auto& ClearContent = f10rec::ClearRecord<TNewsContent>;
};

struct TFundSCFXFile {
    static constexpr auto& ReadSCFXData = f10rec::ReadF10RecordOver<TFundSCFXData>;
    static constexpr auto& ClearSCFXData = f10rec::ClearRecord<TFundSCFXData>;
    static constexpr auto& ReadSCFXContent = f10rec::ReadF10RecordOver<TStockGSWDContent, SCFXGroup, SCFXKindContent>;
};

struct TFundJJKMFile {
    static constexpr auto& ReadJJKMData = f10rec::ReadF10RecordOver<TFundJJKMData>;
    static constexpr auto& ClearJJKMData = f10rec::ClearRecord<TFundJJKMData>;
    static constexpr auto& ReadJJKMContent = f10rec::ReadF10RecordOver<TStockGSWDContent, JJKMGroup, JJKMKindContent>;
};
