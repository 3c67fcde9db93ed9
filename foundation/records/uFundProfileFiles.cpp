#include "records/uFundProfileFiles.h"

#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "container/uF10DataTypes.h"
#include "container/uF10RecordRead.h"

using namespace F10Profile;

// ---- JJGK ----

static void ReadJJGKInfo(TByteReader& R, TFundJJGKInfo& I) {
    namespace L = JJGKInfoLayout;
    TBlockReader B(R, L::Size);
    I.ShortName = ReadText(B.At(L::ShortName), 50);
    I.Code = ReadText(B.At(L::Code), 6);
    I.FundType = ReadText(B.At(L::FundType), 20);
    I.Style = ReadText(B.At(L::Style), 20);
    I.NetValue = B.At(L::NetValue).F32();
    I.TotalNetValue = B.At(L::TotalNetValue).F32();
    I.Premium = B.At(L::Premium).F32();
    I.TotalBonus = B.At(L::TotalBonus).F32();
    B.At(L::Reserved).Bytes(I.Reserved.data(), I.Reserved.size());
    I.LastBonus = ReadText(B.At(L::LastBonus), 255);
}

static void ReadJJGKDetail(TByteReader& R, TFundJJGKDetail& D) {
    namespace L = JJGKDetailLayout;
    TBlockReader B(R, L::Size);
    D.FundName = ReadText(B.At(L::FundName), 100);
    D.Address = ReadText(B.At(L::Address), 100);
    D.Manager = ReadText(B.At(L::Manager), 100);
    D.PostCode = ReadText(B.At(L::PostCode), 6);
    D.Exchange = ReadText(B.At(L::Exchange), 10);
    D.Contact = ReadText(B.At(L::Contact), 20);
    D.Email = ReadText(B.At(L::Email), 80);
    D.Phone = ReadText(B.At(L::Phone), 50);
    D.Fax = ReadText(B.At(L::Fax), 50);
    D.ManageFeeRate = B.At(L::ManageFeeRate).F32();
    D.CustodyFeeRate = B.At(L::CustodyFeeRate).F32();
    D.IssueDate = B.At(L::IssueDate).I32();
    D.ListDate = B.At(L::ListDate).I32();
    D.IssueMethod = ReadText(B.At(L::IssueMethod), 40);
    D.IssueTarget = ReadText(B.At(L::IssueTarget), 100);
    D.IssueUnits = B.At(L::IssueUnits).F64();
    D.RaisedFunds = B.At(L::RaisedFunds).F64();
    D.IssueCost = B.At(L::IssueCost).F64();
    D.Term = B.At(L::Term).I32();
    D.FoundDate = B.At(L::FoundDate).I32();
    D.MaturityDate = B.At(L::MaturityDate).I32();
    D.Sponsors = ReadText(B.At(L::Sponsors), 255);
    D.Custodian = ReadText(B.At(L::Custodian), 100);
    D.Coordinator = ReadText(B.At(L::Coordinator), 100);
    D.Lawyers = ReadText(B.At(L::Lawyers), 100);
    D.ListingSponsor = ReadText(B.At(L::ListingSponsor), 100);
    D.Accountants = ReadText(B.At(L::Accountants), 100);
}

bool TFundJJGKFile::ReadJJGKData(TMemoryStream& Stream, TFundJJGKData& Rec) {
    if (!MatchF10Header(Stream, JJGKGroup, JJGKKind)) return false;
    Rec = {};
    TByteReader R(Stream, F10HeaderSize);
    Rec.Lead = R.U32();
    ReadJJGKInfo(R, Rec.Info);
    ReadJJGKDetail(R, Rec.Detail);
    Rec.Objective = ReadTextBlock(R);
    Rec.Scope = ReadTextBlock(R);
    Rec.CompanyIntro = ReadTextBlock(R);
    return true;
}

void TFundJJGKFile::ClearJJGKData(TFundJJGKData& Rec) { Rec = {}; }

// ---- GLR ----

bool TFundGLRFile::ReadGLRData(TMemoryStream& Stream, TFundGLRData& Rec) {
    if (!MatchF10Header(Stream, GLRGroup, GLRKind)) return false;
    Rec = {};
    TByteReader R(Stream, F10HeaderSize);
    Rec.Lead = R.U32();
    Rec.Name = ReadText(R, 100);
    Rec.FoundDate = R.I32();
    Rec.LegalRep = ReadText(R, 20);
    Rec.Capital = R.F64();
    Rec.Address = ReadText(R, 100);
    Rec.GeneralManager = ReadText(R, 20);
    Rec.Contact = ReadText(R, 20);
    Rec.Phone = ReadText(R, 50);
    Rec.Fax = ReadText(R, 50);
    Rec.Email = ReadText(R, 80);
    Rec.PostCode = ReadText(R, 6);
    Rec.Intro = ReadTextBlock(R);
    return true;
}

void TFundGLRFile::ClearGLRData(TFundGLRData& Rec) { Rec = {}; }

// ---- GSYJ ----

static void ReadGSYJTrend(TByteReader& R, std::vector<TFundGSYJ_Compare>& V) {
    namespace L = GSYJCompareLayout;
    SizeStoredArray(V, R.U16(), L::Size);
    for (auto& P : V) {
        TBlockReader B(R, L::Size);
        P.Date = B.At(L::Date).I32();
        P.AvgNav = B.At(L::AvgNav).F32();
        P.Reserved = B.At(L::Reserved).U32();
    }
}

bool TFundGSYJFile::ReadGSYJData(TMemoryStream& Stream, TFundGSYJData& Rec) {
    if (!MatchF10Header(Stream, GSYJGroup, GSYJKind)) return false;
    Rec = {};
    TByteReader R(Stream, F10HeaderSize);
    Rec.Lead = R.U32();
    Rec.Name = ReadText(R, 100);
    ReadGSYJTrend(R, Rec.ClosedTrend);
    ReadGSYJTrend(R, Rec.OpenTrend);
    namespace L = GSYJListLayout;
    SizeStoredArray(Rec.Funds, R.U16(), L::Size);
    for (auto& F : Rec.Funds) {
        TBlockReader B(R, L::Size);
        F.Kind = B.At(L::Kind).U8();
        F.FundName = ReadText(B.At(L::FundName), 50);
        F.FundCode = ReadText(B.At(L::FundCode), 10);
        F.FundSize = B.At(L::FundSize).F64();
        F.Reserved = B.At(L::Reserved).F64();
        F.FoundDate = B.At(L::FoundDate).I32();
        F.NetValue = B.At(L::NetValue).F64();
        F.Return3M = B.At(L::Return3M).F64();
        F.Return1Y = B.At(L::Return1Y).F64();
    }
    return true;
}

void TFundGSYJFile::ClearGSYJData(TFundGSYJData& Rec) { Rec = {}; }

// ---- TGR ----

bool TFundTGRFile::ReadTGRData(TMemoryStream& Stream, TFundTGRData& Rec) {
    if (!MatchF10Header(Stream, TGRGroup, TGRKind)) return false;
    Rec = {};
    TByteReader R(Stream, F10HeaderSize);
    Rec.Lead = R.U32();
    Rec.Name = ReadText(R, 100);
    Rec.FoundDate = R.I32();
    Rec.LegalRep = ReadText(R, 20);
    Rec.Capital = R.F64();
    Rec.Address = ReadText(R, 100);
    Rec.Principal = ReadText(R, 20);
    Rec.Contact = ReadText(R, 20);
    Rec.Phone = ReadText(R, 50);
    Rec.Fax = ReadText(R, 50);
    Rec.PostCode = ReadText(R, 6);
    Rec.Intro = ReadTextBlock(R);
    namespace L = TGRFundLayout;
    SizeStoredArray(Rec.Funds, R.U16(), L::Size);
    for (auto& F : Rec.Funds) {
        TBlockReader B(R, L::Size);
        F.Manager = ReadText(B.At(L::Manager), 100);
        F.FundName = ReadText(B.At(L::FundName), 50);
        F.FundCode = ReadText(B.At(L::FundCode), 6);
    }
    return true;
}

void TFundTGRFile::ClearTGRData(TFundTGRData& Rec) { Rec = {}; }

// ---- JJJL ----

bool TFundJJJLFile::ReadJJJLData(TMemoryStream& Stream, TFundJJJLData& Rec) {
    if (!MatchF10Header(Stream, JJJLGroup, JJJLKind)) return false;
    Rec = {};
    TByteReader R(Stream, F10HeaderSize);
    Rec.Lead = R.U32();
    // Stored size of a manager without its résumé text: 21+4+4+3+4+11+21+4.
    SizeStoredArray(Rec.Managers, R.U16(), 72);
    for (auto& M : Rec.Managers) {
        M.Name = ReadText(R, 20);
        M.StartDate = R.I32();
        M.EndDate = R.I32();
        M.Sex = ReadText(R, 2);
        M.BirthYear = R.I32();
        M.Education = ReadText(R, 10);
        M.Nationality = ReadText(R, 20);
        M.Resume = ReadTextBlock(R);
    }
    return true;
}

void TFundJJJLFile::ClearJJJLData(TFundJJJLData& Rec) { Rec = {}; }

// ---- FEJG ----

bool TFundFEJGFile::ReadFEJGData(TMemoryStream& Stream, TFundFEJGData& Rec) {
    if (!MatchF10Header(Stream, FEJGGroup, FEJGKind)) return false;
    Rec = {};
    TByteReader R(Stream, F10HeaderSize);
    Rec.Lead = R.U32();
    namespace L = FEJGLayout;
    SizeStoredArray(Rec.Changes, R.U16(), L::Size);
    for (auto& C : Rec.Changes) {
        TBlockReader B(R, L::Size);
        C.Date = B.At(L::Date).I32();
        C.TotalUnits = B.At(L::TotalUnits).F64();
        C.TradableUnits = B.At(L::TradableUnits).F64();
        C.SponsorTradable = B.At(L::SponsorTradable).F64();
        C.PublicUnits = B.At(L::PublicUnits).F64();
        C.InsuranceUnits = B.At(L::InsuranceUnits).F64();
        C.NonTradableUnits = B.At(L::NonTradableUnits).F64();
        C.SponsorNonTradable = B.At(L::SponsorNonTradable).F64();
        C.Reason = ReadText(B.At(L::Reason), 103);
    }
    return true;
}

void TFundFEJGFile::ClearFEJGData(TFundFEJGData& Rec) { Rec = {}; }

// ---- FHSP ----

bool TFundFHSPFile::ReadFHSPData(TMemoryStream& Stream, TFundFHSPData& Rec) {
    if (!MatchF10Header(Stream, FHSPGroup, FHSPKind)) return false;
    Rec = {};
    TByteReader R(Stream, F10HeaderSize);
    Rec.Lead = R.U32();
    namespace L = FHSPLayout;
    SizeStoredArray(Rec.Dividends, R.U16(), L::Size);
    for (auto& D : Rec.Dividends) {
        TBlockReader B(R, L::Size);
        D.Year = ReadText(B.At(L::Year), 23);
        D.Announced = B.At(L::Announced).F64();
        D.Payout = B.At(L::Payout).F64();
        D.TotalPayout = B.At(L::TotalPayout).F64();
        D.RecordDate = B.At(L::RecordDate).I32();
        D.ExDate = B.At(L::ExDate).I32();
        D.AnnounceDate = B.At(L::AnnounceDate).I32();
        D.Reserved = B.At(L::Reserved).U32();
    }
    return true;
}

void TFundFHSPFile::ClearFHSPData(TFundFHSPData& Rec) { Rec = {}; }
