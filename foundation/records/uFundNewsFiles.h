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
#include "container/uF10DiskFiles.h"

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
namespace GSWDCatalogLayout {
constexpr size_t Category = 0, Name = 4, NameWidth = 23, Size = 28;
}

// A document; 156-byte block.
struct TStockGSWDTitles {
    uint32_t Number = 0;
    uint32_t Category = 0;
    std::string Title;       // up to 143 characters
    int32_t Date = 0;        // yyyymmdd
};
namespace GSWDTitlesLayout {
constexpr size_t Number = 0, Category = 4, Title = 8, TitleWidth = 143, Date = 152, Size = 156;
}

struct TStockGSWDTitleData {
    uint32_t Lead = 0;
    uint8_t Flag = 0;        // not interpreted
    uint16_t CatalogCount = 0;
    std::vector<TStockGSWDCatalog> Catalogs;
    uint16_t TitleCount = 0;
    std::vector<TStockGSWDTitles> Titles;
};

class TStockGSWDFile : public TF10File {
public:
    static bool ReadTitleData(TMemoryStream& Stream, TStockGSWDTitleData& Rec);
    static void ClearTitleData(TStockGSWDTitleData& Rec);
    static bool ReadContent(TMemoryStream& Stream, TStockGSWDContent& Rec);
    static void ClearContent(TStockGSWDContent& Rec);
};

// ---- News ----
// A period of the news list; 260-byte block.
struct TNewsFileList {
    int32_t Key = 0;         // period key; its reading depends on the list's time kind
    std::string Text;        // text 255, not shown
};
namespace NewsFileListLayout {
constexpr size_t Key = 0, Text = 4, TextWidth = 255, Size = 260;
}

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
namespace TitlesLayout {
constexpr size_t Number = 0, Author = 4, Title = 260, Hidden = 516, Note = 772, TextWidth = 255;
constexpr size_t Date = 1032, Size = 1040;
}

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

class TIndexNewsFile : public TF10File {
public:
    static bool ReadFileList(TMemoryStream& Stream, TNewsFileListData& Rec);
    static void ClearFileList(TNewsFileListData& Rec);
    static bool ReadTitles(TMemoryStream& Stream, TTitlesData& Rec);
    static void ClearTitles(TTitlesData& Rec);
    static bool ReadContent(TMemoryStream& Stream, TNewsContent& Rec);
    static void ClearContent(TNewsContent& Rec);
};

// ---- SCFX: initial issue ----
// An issue document; 108-byte block.
struct TFundSCFXTitle {
    uint32_t Number = 0;
    std::string Title;       // up to 103 characters
};
namespace SCFXTitleLayout {
constexpr size_t Number = 0, Title = 4, TitleWidth = 103, Size = 108;
}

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

class TFundSCFXFile : public TF10File {
public:
    static bool ReadSCFXData(TMemoryStream& Stream, TFundSCFXData& Rec);
    static void ClearSCFXData(TFundSCFXData& Rec);
    static bool ReadSCFXContent(TMemoryStream& Stream, TStockGSWDContent& Rec);
};

// ---- JJKM: expansions ----
// One expansion; 296-byte block (offsets in JJKMInfoLayout).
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
namespace JJKMInfoLayout {
constexpr size_t Date = 0, PlacingPrice = 4, PlacingRatio = 8, RecordDate = 12, ExRightDate = 16;
constexpr size_t HolderPayStart = 20, HolderPayEnd = 24, ListDate = 28, RaisedTotal = 32, PlacingCost = 40;
constexpr size_t RaisedNet = 48, Underwriter = 56, UnderwriterWidth = 100, HolderTheoretical = 160;
constexpr size_t HolderSubscribed = 168, SponsorPrice = 176, SponsorTheoretical = 184, SponsorSubscribed = 192;
constexpr size_t SponsorRemaining = 200, SponsorPayStart = 208, SponsorPayEnd = 212, InstitutionUnits = 216;
constexpr size_t InstitutionPrice = 224, InstitutionPayStart = 228, InstitutionPayEnd = 232;
constexpr size_t UnderwriterUnits = 240, UnderwriterPayStart = 248, UnderwriterPayEnd = 252, BaseDate = 256;
constexpr size_t BaseUnits = 264, NoticeDate = 272, PlacingTotal = 280, HolderBonus = 288, Size = 296;
}

// A prospectus; 112-byte block.
struct TFundJJKMTitle {
    uint32_t Number = 0;
    int32_t Date = 0;
    std::string Title;       // up to 103 characters
};
namespace JJKMTitleLayout {
constexpr size_t Number = 0, Date = 4, Title = 8, TitleWidth = 103, Size = 112;
}

struct TFundJJKMData {
    uint32_t Lead = 0;
    uint16_t InfoCount = 0;
    std::vector<TFundJJKMInfo> Infos;
    uint16_t TitleCount = 0;
    std::vector<TFundJJKMTitle> Titles;
};

class TFundJJKMFile : public TF10File {
public:
    static bool ReadJJKMData(TMemoryStream& Stream, TFundJJKMData& Rec);
    static void ClearJJKMData(TFundJJKMData& Rec);
    static bool ReadJJKMContent(TMemoryStream& Stream, TStockGSWDContent& Rec);
};
