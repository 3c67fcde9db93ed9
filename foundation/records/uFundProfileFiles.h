#pragma once
// Records and readers of the seven fund profile files, the pages without report periods:
// overview (JJGK), management company (GLR), company results (GSYJ), custodian (TGR),
// fund managers (JJJL), unit structure (FEJG) and dividends (FHSP). One file per fund each.
// Texts are held as UTF-8; every reader tests the header's group and kind first and leaves the
// record untouched when they differ. Elements stored as blocks are read at the offsets of the
// layout namespaces below (padding included); the other fields are read one after the other.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TMemoryStream;

// Header codes of the profile files.
namespace F10Profile {
constexpr uint8_t JJGKGroup = 30, JJGKKind = 40;
constexpr uint8_t GLRGroup = 21, GLRKind = 28;
constexpr uint8_t GSYJGroup = 26, GSYJKind = 34;
constexpr uint8_t TGRGroup = 20, TGRKind = 27;
constexpr uint8_t JJJLGroup = 22, JJJLKind = 29;
constexpr uint8_t FEJGGroup = 16, FEJGKind = 23;
constexpr uint8_t FHSPGroup = 17, FHSPKind = 24;
}

// ---- Fund overview (JJGK, group 30 kind 40) ----

// The 388-byte block.
namespace JJGKInfoLayout {
constexpr size_t ShortName = 0;       // text 50
constexpr size_t Code = 51;           // text 6
constexpr size_t FundType = 58;       // text 20
constexpr size_t Style = 79;          // text 20
constexpr size_t NetValue = 100;      // single
constexpr size_t TotalNetValue = 104; // single
constexpr size_t Premium = 108;       // single
constexpr size_t TotalBonus = 112;    // single
constexpr size_t Reserved = 116;      // 16 bytes, not shown
constexpr size_t LastBonus = 132;     // text 255
constexpr size_t Size = 388;
}

struct TFundJJGKInfo {
    std::string ShortName;      // 基金简称
    std::string Code;           // 基金代码
    std::string FundType;       // 基金类型
    std::string Style;          // 投资风格
    float NetValue = 0;         // 最新净值(元)
    float TotalNetValue = 0;    // 累计净值(元)
    float Premium = 0;          // 升贴水率
    float TotalBonus = 0;       // 累计分红(元)
    std::array<uint8_t, 16> Reserved{};
    std::string LastBonus;      // 最新分红
    bool operator==(const TFundJJGKInfo&) const = default;
};

// The 1488-byte block.
namespace JJGKDetailLayout {
constexpr size_t FundName = 0;          // text 100
constexpr size_t Address = 101;         // text 100
constexpr size_t Manager = 202;         // text 100
constexpr size_t PostCode = 303;        // text 6
constexpr size_t Exchange = 310;        // text 10
constexpr size_t Contact = 321;         // text 20
constexpr size_t Email = 342;           // text 80
constexpr size_t Phone = 423;           // text 50
constexpr size_t Fax = 474;             // text 50
constexpr size_t ManageFeeRate = 528;   // single
constexpr size_t CustodyFeeRate = 532;  // single
constexpr size_t IssueDate = 536;       // int32
constexpr size_t ListDate = 540;        // int32
constexpr size_t IssueMethod = 544;     // text 40
constexpr size_t IssueTarget = 585;     // text 100
constexpr size_t IssueUnits = 688;      // double
constexpr size_t RaisedFunds = 696;     // double
constexpr size_t IssueCost = 704;       // double
constexpr size_t Term = 712;            // int32
constexpr size_t FoundDate = 716;       // int32
constexpr size_t MaturityDate = 720;    // int32
constexpr size_t Sponsors = 724;        // text 255
constexpr size_t Custodian = 980;       // text 100
constexpr size_t Coordinator = 1081;    // text 100
constexpr size_t Lawyers = 1182;        // text 100
constexpr size_t ListingSponsor = 1283; // text 100
constexpr size_t Accountants = 1384;    // text 100
constexpr size_t Size = 1488;
}

struct TFundJJGKDetail {
    std::string FundName;       // 基金名称
    std::string Address;        // 地址
    std::string Manager;        // 基金管理公司
    std::string PostCode;       // 邮编
    std::string Exchange;       // 上市交易所
    std::string Contact;        // 联系人
    std::string Email;          // 邮件
    std::string Phone;          // 电话
    std::string Fax;            // 传真
    float ManageFeeRate = 0;    // 管理费率
    float CustodyFeeRate = 0;   // 托管费率
    int32_t IssueDate = 0;      // 发行日期
    int32_t ListDate = 0;       // 上市日期
    std::string IssueMethod;    // 发行方式
    std::string IssueTarget;    // 发行对象
    double IssueUnits = 0;      // 发行份额(亿)
    double RaisedFunds = 0;     // 募集资金(亿)
    double IssueCost = 0;       // 发行费用(万)
    int32_t Term = 0;           // 存续期 (years)
    int32_t FoundDate = 0;      // 基金成立日
    int32_t MaturityDate = 0;   // 基金到期日
    std::string Sponsors;       // 基金发起人
    std::string Custodian;      // 基金托管人
    std::string Coordinator;    // 发行协调人
    std::string Lawyers;        // 经办律师
    std::string ListingSponsor; // 上市推荐人
    std::string Accountants;    // 经办会计师
    bool operator==(const TFundJJGKDetail&) const = default;
};

struct TFundJJGKData {
    uint32_t Lead = 0;
    TFundJJGKInfo Info;
    TFundJJGKDetail Detail;
    std::string Objective;      // 投资目标
    std::string Scope;          // 投资范围
    std::string CompanyIntro;   // 公司简介
    bool operator==(const TFundJJGKData&) const = default;
};

// ---- Management company (GLR, group 21 kind 28), stored field by field ----

struct TFundGLRData {
    uint32_t Lead = 0;
    std::string Name;           // 基金管理公司名称, text 100
    int32_t FoundDate = 0;      // 设立日期
    std::string LegalRep;       // 法定代表人, text 20
    double Capital = 0;         // 注册资本(亿元)
    std::string Address;        // 注册地址, text 100
    std::string GeneralManager; // 总经理, text 20
    std::string Contact;        // 联系人, text 20
    std::string Phone;          // 电话, text 50
    std::string Fax;            // 传真, text 50
    std::string Email;          // 电子邮件, text 80
    std::string PostCode;       // 邮编, text 6
    std::string Intro;          // 简介, text block
    bool operator==(const TFundGLRData&) const = default;
};

// ---- Company results (GSYJ, group 26 kind 34) ----

// 12-byte block: a point of the average net value of the company's funds.
namespace GSYJCompareLayout {
constexpr size_t Date = 0;       // int32
constexpr size_t AvgNav = 4;     // single
constexpr size_t Reserved = 8;   // 4 bytes, not shown
constexpr size_t Size = 12;
}
struct TFundGSYJ_Compare {
    int32_t Date = 0;
    float AvgNav = 0;
    uint32_t Reserved = 0;
    bool operator==(const TFundGSYJ_Compare&) const = default;
};

// 112-byte block: one fund of the company.
namespace GSYJListLayout {
constexpr size_t Kind = 0;       // byte: 0 closed-end, 1 open-end
constexpr size_t FundName = 1;   // text 50
constexpr size_t FundCode = 52;  // text 10
constexpr size_t FundSize = 64;  // double
constexpr size_t Reserved = 72;  // double, not shown
constexpr size_t FoundDate = 80; // int32
constexpr size_t NetValue = 88;  // double
constexpr size_t Return3M = 96;  // double
constexpr size_t Return1Y = 104; // double
constexpr size_t Size = 112;
}
struct TFundGSYJ_List {
    uint8_t Kind = 0;           // 0 封闭式基金, 1 开放式基金
    std::string FundName;       // 基金名称(搜索)
    std::string FundCode;       // 基金代码(搜)
    double FundSize = 0;        // 基金规模(亿)
    double Reserved = 0;
    int32_t FoundDate = 0;      // 基金成立日期
    double NetValue = 0;        // 单位净值(元)
    double Return3M = 0;        // 最近三月业绩
    double Return1Y = 0;        // 最近一年业绩
    bool operator==(const TFundGSYJ_List&) const = default;
};

struct TFundGSYJData {
    uint32_t Lead = 0;
    std::string Name;                          // 基金管理人, text 100
    std::vector<TFundGSYJ_Compare> ClosedTrend; // closed-end funds, newest first
    std::vector<TFundGSYJ_Compare> OpenTrend;   // open-end funds, newest first
    std::vector<TFundGSYJ_List> Funds;
    bool operator==(const TFundGSYJData&) const = default;
};

// ---- Custodian (TGR, group 20 kind 27) ----

// 159-byte block: one fund in custody.
namespace TGRFundLayout {
constexpr size_t Manager = 0;    // text 100
constexpr size_t FundName = 101; // text 50
constexpr size_t FundCode = 152; // text 6
constexpr size_t Size = 159;
}
struct TFundTGR_Fund {
    std::string Manager;   // 基金管理公司
    std::string FundName;  // 基金名称
    std::string FundCode;  // 基金代码
    bool operator==(const TFundTGR_Fund&) const = default;
};

struct TFundTGRData {
    uint32_t Lead = 0;
    std::string Name;       // 托管人名称, text 100
    int32_t FoundDate = 0;  // 设立日期
    std::string LegalRep;   // 法人代表, text 20
    double Capital = 0;     // 注册资本(亿元)
    std::string Address;    // 注册地址, text 100
    std::string Principal;  // 负责人, text 20
    std::string Contact;    // 联系人, text 20
    std::string Phone;      // 电话, text 50
    std::string Fax;        // 传真, text 50
    std::string PostCode;   // 邮编, text 6
    std::string Intro;      // 简介, text block
    std::vector<TFundTGR_Fund> Funds;
    bool operator==(const TFundTGRData&) const = default;
};

// ---- Fund managers (JJJL, group 22 kind 29), managers stored field by field ----

struct TFundJJJL {
    std::string Name;         // 姓名, text 20
    int32_t StartDate = 0;    // 任职日期
    int32_t EndDate = 0;      // 离职日期
    std::string Sex;          // 性别, text 2
    int32_t BirthYear = 0;    // 出生日期 (year)
    std::string Education;    // 学历, text 10
    std::string Nationality;  // 国籍, text 20
    std::string Resume;       // text block
    bool operator==(const TFundJJJL&) const = default;
};
struct TFundJJJLData {
    uint32_t Lead = 0;
    std::vector<TFundJJJL> Managers;
    bool operator==(const TFundJJJLData&) const = default;
};

// ---- Unit structure (FEJG, group 16 kind 23) ----

// 168-byte block: one change of the unit structure.
namespace FEJGLayout {
constexpr size_t Date = 0;               // int32
constexpr size_t TotalUnits = 8;         // double
constexpr size_t TradableUnits = 16;     // double
constexpr size_t SponsorTradable = 24;   // double
constexpr size_t PublicUnits = 32;       // double
constexpr size_t InsuranceUnits = 40;    // double
constexpr size_t NonTradableUnits = 48;  // double
constexpr size_t SponsorNonTradable = 56;// double
constexpr size_t Reason = 64;            // text 103
constexpr size_t Size = 168;
}
struct TFundFEJG {
    int32_t Date = 0;                // 变动日期
    double TotalUnits = 0;           // 总份额(万份)
    double TradableUnits = 0;        // 流通份额(万份)
    double SponsorTradable = 0;      // 发起人持有(流通部分)(万份)
    double PublicUnits = 0;          // 公众持有(万份)
    double InsuranceUnits = 0;       // 保险公司持有(万份)
    double NonTradableUnits = 0;     // 未流通份额(万份)
    double SponsorNonTradable = 0;   // 发起人持有(未流通部分)(万份)
    std::string Reason;              // 份额变动原因
    bool operator==(const TFundFEJG&) const = default;
};
struct TFundFEJGData {
    uint32_t Lead = 0;
    std::vector<TFundFEJG> Changes;
    bool operator==(const TFundFEJGData&) const = default;
};

// ---- Dividends (FHSP, group 17 kind 24) ----

// 64-byte block: one dividend.
namespace FHSPLayout {
constexpr size_t Year = 0;           // text 23
constexpr size_t Announced = 24;     // double
constexpr size_t Payout = 32;        // double
constexpr size_t TotalPayout = 40;   // double
constexpr size_t RecordDate = 48;    // int32
constexpr size_t ExDate = 52;        // int32
constexpr size_t AnnounceDate = 56;  // int32
constexpr size_t Reserved = 60;      // 4 bytes, not shown
constexpr size_t Size = 64;
}
struct TFundFHSP {
    std::string Year;          // 分红年度
    double Announced = 0;      // 预派息数(元)*
    double Payout = 0;         // 派息数(元)*
    double TotalPayout = 0;    // 累计派息(元)
    int32_t RecordDate = 0;    // 权益登记日
    int32_t ExDate = 0;        // 除息日
    int32_t AnnounceDate = 0;  // 公告日
    uint32_t Reserved = 0;
    bool operator==(const TFundFHSP&) const = default;
};
struct TFundFHSPData {
    uint32_t Lead = 0;
    std::vector<TFundFHSP> Dividends;
    bool operator==(const TFundFHSPData&) const = default;
};

// ---- Readers. Each takes an unpacked payload, seeks to 0 and tests the header itself; it
// returns false (record untouched) when no header byte came back or group or kind differ.
// Counts are honoured: elements the payload does not supply stay zero. An array or text that
// would pass the allocation cap throws EF10DataError, leaving the record as far as it was read.

class TFundJJGKFile {
public:
    TFundJJGKFile() = delete;
    static bool ReadJJGKData(TMemoryStream& Stream, TFundJJGKData& Rec);
    static void ClearJJGKData(TFundJJGKData& Rec);
};
class TFundGLRFile {
public:
    TFundGLRFile() = delete;
    static bool ReadGLRData(TMemoryStream& Stream, TFundGLRData& Rec);
    static void ClearGLRData(TFundGLRData& Rec);
};
class TFundGSYJFile {
public:
    TFundGSYJFile() = delete;
    static bool ReadGSYJData(TMemoryStream& Stream, TFundGSYJData& Rec);
    static void ClearGSYJData(TFundGSYJData& Rec);
};
class TFundTGRFile {
public:
    TFundTGRFile() = delete;
    static bool ReadTGRData(TMemoryStream& Stream, TFundTGRData& Rec);
    static void ClearTGRData(TFundTGRData& Rec);
};
class TFundJJJLFile {
public:
    TFundJJJLFile() = delete;
    static bool ReadJJJLData(TMemoryStream& Stream, TFundJJJLData& Rec);
    static void ClearJJJLData(TFundJJJLData& Rec);
};
class TFundFEJGFile {
public:
    TFundFEJGFile() = delete;
    static bool ReadFEJGData(TMemoryStream& Stream, TFundFEJGData& Rec);
    static void ClearFEJGData(TFundFEJGData& Rec);
};
class TFundFHSPFile {
public:
    TFundFHSPFile() = delete;
    static bool ReadFHSPData(TMemoryStream& Stream, TFundFHSPData& Rec);
    static void ClearFHSPData(TFundFHSPData& Rec);
};
