#pragma once
// Records and readers of the seven fund profile files, the pages without report periods:
// overview (JJGK), management company (GLR), company results (GSYJ), custodian (TGR),
// fund managers (JJJL), unit structure (FEJG) and dividends (FHSP). One file per fund each.
// Texts are held as UTF-8; every reader tests the header's group and kind first and leaves the
// record untouched when they differ. Each record's layout is described once, below the records.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "container/uF10RecordDesc.h"
#include "container/uF10RecordFile.h"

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

struct TFundGSYJ_Compare {
    int32_t Date = 0;
    float AvgNav = 0;
    uint32_t Reserved = 0;
    bool operator==(const TFundGSYJ_Compare&) const = default;
};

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

// ---- Layouts: one description per record, read by the readers below, written by the sample
// data tool and named by the dump tool. Blocks give each field's offset (the bytes between are
// padding); the other records are stored field after field.

namespace f10rec {

template <> struct TRecordDesc<TFundJJGKInfo> {
    using R = TFundJJGKInfo;
    using enum TFieldType;
    static constexpr size_t Size = 388;
    static constexpr auto Fields = std::tuple{
        Field("shortName", 0, Text, 50, &R::ShortName),
        Field("code", 51, Text, 6, &R::Code),
        Field("fundType", 58, Text, 20, &R::FundType),
        Field("style", 79, Text, 20, &R::Style),
        Field("netValue", 100, F32, &R::NetValue),
        Field("totalNetValue", 104, F32, &R::TotalNetValue),
        Field("premium", 108, F32, &R::Premium),
        Field("totalBonus", 112, F32, &R::TotalBonus),
        Field("reserved", 116, Bytes, 16, &R::Reserved),
        Field("lastBonus", 132, Text, 255, &R::LastBonus),
    };
};

template <> struct TRecordDesc<TFundJJGKDetail> {
    using R = TFundJJGKDetail;
    using enum TFieldType;
    static constexpr size_t Size = 1488;
    static constexpr auto Fields = std::tuple{
        Field("fundName", 0, Text, 100, &R::FundName),
        Field("address", 101, Text, 100, &R::Address),
        Field("manager", 202, Text, 100, &R::Manager),
        Field("postCode", 303, Text, 6, &R::PostCode),
        Field("exchange", 310, Text, 10, &R::Exchange),
        Field("contact", 321, Text, 20, &R::Contact),
        Field("email", 342, Text, 80, &R::Email),
        Field("phone", 423, Text, 50, &R::Phone),
        Field("fax", 474, Text, 50, &R::Fax),
        Field("manageFeeRate", 528, F32, &R::ManageFeeRate),
        Field("custodyFeeRate", 532, F32, &R::CustodyFeeRate),
        Field("issueDate", 536, I32, &R::IssueDate),
        Field("listDate", 540, I32, &R::ListDate),
        Field("issueMethod", 544, Text, 40, &R::IssueMethod),
        Field("issueTarget", 585, Text, 100, &R::IssueTarget),
        Field("issueUnits", 688, F64, &R::IssueUnits),
        Field("raisedFunds", 696, F64, &R::RaisedFunds),
        Field("issueCost", 704, F64, &R::IssueCost),
        Field("term", 712, I32, &R::Term),
        Field("foundDate", 716, I32, &R::FoundDate),
        Field("maturityDate", 720, I32, &R::MaturityDate),
        Field("sponsors", 724, Text, 255, &R::Sponsors),
        Field("custodian", 980, Text, 100, &R::Custodian),
        Field("coordinator", 1081, Text, 100, &R::Coordinator),
        Field("lawyers", 1182, Text, 100, &R::Lawyers),
        Field("listingSponsor", 1283, Text, 100, &R::ListingSponsor),
        Field("accountants", 1384, Text, 100, &R::Accountants),
    };
};

template <> struct TRecordDesc<TFundJJGKData> {
    using R = TFundJJGKData;
    using enum TFieldType;
    static constexpr uint8_t Group = F10Profile::JJGKGroup, Kind = F10Profile::JJGKKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("info", Next, Record, &R::Info),
        Field("detail", Next, Record, &R::Detail),
        Field("objective", Next, TextBlock, &R::Objective),
        Field("scope", Next, TextBlock, &R::Scope),
        Field("companyIntro", Next, TextBlock, &R::CompanyIntro),
    };
};

// The registration facts that open both company files (management company and custodian).
template <class R>
constexpr auto CompanyFacts() {
    using enum TFieldType;
    return std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("name", Next, Text, 100, &R::Name),
        Field("foundDate", Next, I32, &R::FoundDate),
        Field("legalRep", Next, Text, 20, &R::LegalRep),
        Field("capital", Next, F64, &R::Capital),
        Field("address", Next, Text, 100, &R::Address),
    };
}

template <> struct TRecordDesc<TFundGLRData> {
    using R = TFundGLRData;
    using enum TFieldType;
    static constexpr uint8_t Group = F10Profile::GLRGroup, Kind = F10Profile::GLRKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple_cat(CompanyFacts<R>(), std::tuple{
        Field("generalManager", Next, Text, 20, &R::GeneralManager),
        Field("contact", Next, Text, 20, &R::Contact),
        Field("phone", Next, Text, 50, &R::Phone),
        Field("fax", Next, Text, 50, &R::Fax),
        Field("email", Next, Text, 80, &R::Email),
        Field("postCode", Next, Text, 6, &R::PostCode),
        Field("intro", Next, TextBlock, &R::Intro),
    });
};

// A point of the average net value of the company's funds.
template <> struct TRecordDesc<TFundGSYJ_Compare> {
    using R = TFundGSYJ_Compare;
    using enum TFieldType;
    static constexpr size_t Size = 12;
    static constexpr auto Fields = std::tuple{
        Field("date", 0, I32, &R::Date),
        Field("avgNav", 4, F32, &R::AvgNav),
        Field("reserved", 8, U32, &R::Reserved),
    };
};

// One fund of the company.
template <> struct TRecordDesc<TFundGSYJ_List> {
    using R = TFundGSYJ_List;
    using enum TFieldType;
    static constexpr size_t Size = 112;
    static constexpr auto Fields = std::tuple{
        Field("kind", 0, U8, &R::Kind),
        Field("fundName", 1, Text, 50, &R::FundName),
        Field("fundCode", 52, Text, 10, &R::FundCode),
        Field("fundSize", 64, F64, &R::FundSize),
        Field("reserved", 72, F64, &R::Reserved),
        Field("foundDate", 80, I32, &R::FoundDate),
        Field("netValue", 88, F64, &R::NetValue),
        Field("return3M", 96, F64, &R::Return3M),
        Field("return1Y", 104, F64, &R::Return1Y),
    };
};

template <> struct TRecordDesc<TFundGSYJData> {
    using R = TFundGSYJData;
    using enum TFieldType;
    static constexpr uint8_t Group = F10Profile::GSYJGroup, Kind = F10Profile::GSYJKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("name", Next, Text, 100, &R::Name),
        Field("closedTrend", Next, Array16, &R::ClosedTrend),
        Field("openTrend", Next, Array16, &R::OpenTrend),
        Field("funds", Next, Array16, &R::Funds),
    };
};

// One fund in custody.
template <> struct TRecordDesc<TFundTGR_Fund> {
    using R = TFundTGR_Fund;
    using enum TFieldType;
    static constexpr size_t Size = 159;
    static constexpr auto Fields = std::tuple{
        Field("manager", 0, Text, 100, &R::Manager),
        Field("fundName", 101, Text, 50, &R::FundName),
        Field("fundCode", 152, Text, 6, &R::FundCode),
    };
};

template <> struct TRecordDesc<TFundTGRData> {
    using R = TFundTGRData;
    using enum TFieldType;
    static constexpr uint8_t Group = F10Profile::TGRGroup, Kind = F10Profile::TGRKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple_cat(CompanyFacts<R>(), std::tuple{
        Field("principal", Next, Text, 20, &R::Principal),
        Field("contact", Next, Text, 20, &R::Contact),
        Field("phone", Next, Text, 50, &R::Phone),
        Field("fax", Next, Text, 50, &R::Fax),
        Field("postCode", Next, Text, 6, &R::PostCode),
        Field("intro", Next, TextBlock, &R::Intro),
        Field("funds", Next, Array16, &R::Funds),
    });
};

template <> struct TRecordDesc<TFundJJJL> {
    using R = TFundJJJL;
    using enum TFieldType;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("name", Next, Text, 20, &R::Name),
        Field("startDate", Next, I32, &R::StartDate),
        Field("endDate", Next, I32, &R::EndDate),
        Field("sex", Next, Text, 2, &R::Sex),
        Field("birthYear", Next, I32, &R::BirthYear),
        Field("education", Next, Text, 10, &R::Education),
        Field("nationality", Next, Text, 20, &R::Nationality),
        Field("resume", Next, TextBlock, &R::Resume),
    };
};

template <> struct TRecordDesc<TFundJJJLData> {
    using R = TFundJJJLData;
    using enum TFieldType;
    static constexpr uint8_t Group = F10Profile::JJJLGroup, Kind = F10Profile::JJJLKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("managers", Next, Array16, &R::Managers),
    };
};

// One change of the unit structure.
template <> struct TRecordDesc<TFundFEJG> {
    using R = TFundFEJG;
    using enum TFieldType;
    static constexpr size_t Size = 168;
    static constexpr auto Fields = std::tuple{
        Field("date", 0, I32, &R::Date),
        Field("totalUnits", 8, F64, &R::TotalUnits),
        Field("tradableUnits", 16, F64, &R::TradableUnits),
        Field("sponsorTradable", 24, F64, &R::SponsorTradable),
        Field("publicUnits", 32, F64, &R::PublicUnits),
        Field("insuranceUnits", 40, F64, &R::InsuranceUnits),
        Field("nonTradableUnits", 48, F64, &R::NonTradableUnits),
        Field("sponsorNonTradable", 56, F64, &R::SponsorNonTradable),
        Field("reason", 64, Text, 103, &R::Reason),
    };
};

template <> struct TRecordDesc<TFundFEJGData> {
    using R = TFundFEJGData;
    using enum TFieldType;
    static constexpr uint8_t Group = F10Profile::FEJGGroup, Kind = F10Profile::FEJGKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("changes", Next, Array16, &R::Changes),
    };
};

// One dividend.
template <> struct TRecordDesc<TFundFHSP> {
    using R = TFundFHSP;
    using enum TFieldType;
    static constexpr size_t Size = 64;
    static constexpr auto Fields = std::tuple{
        Field("year", 0, Text, 23, &R::Year),
        Field("announced", 24, F64, &R::Announced),
        Field("payout", 32, F64, &R::Payout),
        Field("totalPayout", 40, F64, &R::TotalPayout),
        Field("recordDate", 48, I32, &R::RecordDate),
        Field("exDate", 52, I32, &R::ExDate),
        Field("announceDate", 56, I32, &R::AnnounceDate),
        Field("reserved", 60, U32, &R::Reserved),
    };
};

template <> struct TRecordDesc<TFundFHSPData> {
    using R = TFundFHSPData;
    using enum TFieldType;
    static constexpr uint8_t Group = F10Profile::FHSPGroup, Kind = F10Profile::FHSPKind;
    static constexpr size_t Size = 0;
    static constexpr auto Fields = std::tuple{
        Field("lead", Next, U32, &R::Lead),
        Field("dividends", Next, Array16, &R::Dividends),
    };
};

}  // namespace f10rec

// ---- Readers. Each takes an unpacked payload, seeks to 0 and tests the header itself; it
// returns false (record untouched) when no header byte came back or group or kind differ.
// Counts are honoured: elements the payload does not supply stay zero. An array or text that
// would pass the allocation cap throws EF10DataError, leaving the record as far as it was read.

struct TFundJJGKFile {
    static constexpr auto& ReadJJGKData = f10rec::ReadF10Record<TFundJJGKData>;
    static constexpr auto& ClearJJGKData = f10rec::ClearRecord<TFundJJGKData>;
};
struct TFundGLRFile {
    static constexpr auto& ReadGLRData = f10rec::ReadF10Record<TFundGLRData>;
    static constexpr auto& ClearGLRData = f10rec::ClearRecord<TFundGLRData>;
};
struct TFundGSYJFile {
    static constexpr auto& ReadGSYJData = f10rec::ReadF10Record<TFundGSYJData>;
    static constexpr auto& ClearGSYJData = f10rec::ClearRecord<TFundGSYJData>;
};
struct TFundTGRFile {
    static constexpr auto& ReadTGRData = f10rec::ReadF10Record<TFundTGRData>;
    static constexpr auto& ClearTGRData = f10rec::ClearRecord<TFundTGRData>;
};
struct TFundJJJLFile {
    static constexpr auto& ReadJJJLData = f10rec::ReadF10Record<TFundJJJLData>;
    static constexpr auto& ClearJJJLData = f10rec::ClearRecord<TFundJJJLData>;
};
struct TFundFEJGFile {
    static constexpr auto& ReadFEJGData = f10rec::ReadF10Record<TFundFEJGData>;
    static constexpr auto& ClearFEJGData = f10rec::ClearRecord<TFundFEJGData>;
};
struct TFundFHSPFile {
    static constexpr auto& ReadFHSPData = f10rec::ReadF10Record<TFundFHSPData>;
    static constexpr auto& ClearFHSPData = f10rec::ClearRecord<TFundFHSPData>;
};
