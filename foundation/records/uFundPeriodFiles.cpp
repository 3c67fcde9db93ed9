#include "records/uFundPeriodFiles.h"

#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "container/uF10DataTypes.h"
#include "container/uF10DiskFiles.h"
#include "container/uF10RecordRead.h"

using namespace F10Period;

// ---- FQR ----

bool TFundFQRFile::ReadFQRData(TMemoryStream& Stream, TFundFQRData& Rec) {
    if (!MatchF10Header(Stream, FQRGroup, FQRKind)) return false;
    Rec = {};
    TByteReader R(Stream, F10HeaderSize);
    Rec.Lead = R.U32();
    Rec.ReportDate = R.U32();
    // Stored size of a sponsor without its text: 101+21+8+4+8+4+4.
    SizeStoredArray(Rec.Sponsors, R.U16(), 150);
    for (auto& S : Rec.Sponsors) {
        S.Name = ReadText(R, 100);
        S.LegalRep = ReadText(R, 20);
        S.Units = R.F64();
        S.Share = R.F32();
        S.Reserved1 = R.F64();
        S.Reserved2 = R.U32();
        S.Intro = ReadTextBlock(R);
    }
    return true;
}

void TFundFQRFile::ClearFQRData(TFundFQRData& Rec) { Rec = {}; }
void TFundFQRFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(FQRGroup, Stream, Rec);
}

// ---- TZMX ----

bool TFundTZMXFile::ReadTZMXData(TMemoryStream& Stream, TFundTZMXData& Rec) {
    if (!MatchF10Header(Stream, TZMXGroup, TZMXKind)) return false;
    Rec = {};
    TByteReader R(Stream, F10HeaderSize);
    Rec.Lead = R.U32();
    Rec.ReportDate = R.U32();
    // Stored size of a top-ten entry without its history: 7+11+8+2.
    SizeStoredArray(Rec.Top10, R.U16(), 28);
    for (auto& T : Rec.Top10) {
        T.Code = ReadText(R, 6);
        T.Name = ReadText(R, 10);
        T.NetShare = R.F64();
        namespace H = TZMXStockHisLayout;
        SizeStoredArray(T.History, R.U16(), H::Size);
        for (auto& P : T.History) {
            TBlockReader B(R, H::Size);
            P.Date = B.At(H::Date).I32();
            P.Units = B.At(H::Units).F64();
            P.FloatShare = B.At(H::FloatShare).F64();
        }
    }
    namespace L = TZMXStockLayout;
    SizeStoredArray(Rec.Stocks, R.U16(), L::Size);
    for (auto& S : Rec.Stocks) {
        TBlockReader B(R, L::Size);
        S.Name = ReadText(B.At(L::Name), 10);
        S.Code = ReadText(B.At(L::Code), 12);
        S.MarketValue = B.At(L::MarketValue).F64();
        S.NetShare = B.At(L::NetShare).F64();
        S.Shares = B.At(L::Shares).F64();
        S.FloatShare = B.At(L::FloatShare).F64();
        S.TotalShare = B.At(L::TotalShare).F64();
    }
    return true;
}

void TFundTZMXFile::ClearTZMXData(TFundTZMXData& Rec) { Rec = {}; }
void TFundTZMXFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(TZMXGroup, Stream, Rec);
}

// ---- CCTZ ----

bool TFundCCTZFile::ReadCCTZData(TMemoryStream& Stream, TFundCCTZData& Rec) {
    if (!MatchF10Header(Stream, CCTZGroup, CCTZKind)) return false;
    Rec = {};
    TByteReader R(Stream, F10HeaderSize);
    Rec.Lead = R.U32();
    Rec.ReportDate = R.U32();
    namespace L = CCTZLayout;
    SizeStoredArray(Rec.Changes, R.U16(), L::Size);
    for (auto& C : Rec.Changes) {
        TBlockReader B(R, L::Size);
        C.Name = ReadText(B.At(L::Name), 40);
        C.Code = ReadText(B.At(L::Code), 6);
        C.Kind = B.At(L::Kind).U8();
        C.ChangeKind = ReadText(B.At(L::ChangeKind), 22);
        C.Change = B.At(L::Change).F64();
        C.ChangeRate = B.At(L::ChangeRate).F32();
        C.ValueChange = B.At(L::ValueChange).F64();
        C.NetShareChange = B.At(L::NetShareChange).F32();
    }
    return true;
}

void TFundCCTZFile::ClearCCTZData(TFundCCTZData& Rec) { Rec = {}; }
void TFundCCTZFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(CCTZGroup, Stream, Rec);
}

// ---- HYTZ and ZCTZ share the shape of their list rows ----

template <typename TRow, typename TProp, typename TTrendReader>
static void ReadAllocationRow(TByteReader& R, TRow& Row, TTrendReader ReadTrendPoint, size_t TrendSize) {
    Row.Name = ReadText(R, 50);
    Row.MarketValue = R.F64();
    Row.Share = R.F32();
    Row.Change = ReadText(R, 20);
    Row.ShareChange = R.F32();
    Row.ValueChange = R.F64();
    // HYTZ and ZCTZ store their proportion points alike (checked below).
    namespace PL = HYTZProportionLayout;
    SizeStoredArray(Row.Proportions, R.U16(), PL::Size);
    for (TProp& P : Row.Proportions) {
        TBlockReader B(R, PL::Size);
        P.Date = B.At(PL::Date).I32();
        P.Share = B.At(PL::Share).F32();
    }
    SizeStoredArray(Row.Trend, R.U16(), TrendSize);
    for (auto& T : Row.Trend) {
        TBlockReader B(R, TrendSize);
        ReadTrendPoint(B, T);
    }
}

static_assert(ZCTZProportionLayout::Size == HYTZProportionLayout::Size &&
              ZCTZProportionLayout::Date == HYTZProportionLayout::Date &&
              ZCTZProportionLayout::Share == HYTZProportionLayout::Share);

// Stored size of an allocation row without its arrays: 51+8+4+21+4+8+2+2.
constexpr size_t AllocationRowSize = 100;

bool TFundHYTZFile::ReadHYTZData(TMemoryStream& Stream, TFundHYTZData& Rec) {
    if (!MatchF10Header(Stream, HYTZGroup, HYTZKind)) return false;
    Rec = {};
    TByteReader R(Stream, F10HeaderSize);
    Rec.Lead = R.U32();
    Rec.ReportDate = R.U32();
    namespace T10 = HYTZTop10Layout;
    SizeStoredArray(Rec.Top10, R.U16(), T10::Size);
    for (auto& T : Rec.Top10) {
        TBlockReader B(R, T10::Size);
        T.Name = ReadText(B.At(T10::Name), 50);
        T.Share = B.At(T10::Share).F32();
    }
    SizeStoredArray(Rec.List, R.U16(), AllocationRowSize);
    for (auto& Row : Rec.List) {
        namespace TL = HYTZTrendLayout;
        ReadAllocationRow<TFundHYTZ_ListRec, TFundHYTZ_Proportion>(R, Row, [](TBlockReader& B, TFundHYTZ_Trend& T) {
            T.Date = B.At(TL::Date).I32();
            T.Share = B.At(TL::Share).F32();
            T.NetValue = B.At(TL::NetValue).F32();
        }, TL::Size);
    }
    return true;
}

void TFundHYTZFile::ClearHYTZData(TFundHYTZData& Rec) { Rec = {}; }
void TFundHYTZFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(HYTZGroup, Stream, Rec);
}

bool TFundZCTZFile::ReadZCTZData(TMemoryStream& Stream, TFundZCTZData& Rec) {
    if (!MatchF10Header(Stream, ZCTZGroup, ZCTZKind)) return false;
    Rec = {};
    TByteReader R(Stream, F10HeaderSize);
    Rec.Lead = R.U32();
    Rec.ReportDate = R.U32();
    Rec.NetAssets = R.F64();
    Rec.ValueChange = R.F64();
    namespace W = ZCTZWorthTrendLayout;
    SizeStoredArray(Rec.WorthTrend, R.U16(), W::Size);
    for (auto& P : Rec.WorthTrend) {
        TBlockReader B(R, W::Size);
        P.Date = B.At(W::Date).I32();
        P.NetAssets = B.At(W::NetAssets).F64();
        P.IndexClose = B.At(W::IndexClose).F64();
    }
    SizeStoredArray(Rec.List, R.U16(), AllocationRowSize);
    for (auto& Row : Rec.List) {
        namespace TL = ZCTZTrendLayout;
        ReadAllocationRow<TFundZCTZ_ListRec, TFundZCTZ_Proportion>(R, Row, [](TBlockReader& B, TFundZCTZ_Trend& T) {
            T.Date = B.At(TL::Date).I32();
            T.Share = B.At(TL::Share).F32();
            T.IndexClose = B.At(TL::IndexClose).F64();
        }, TL::Size);
    }
    return true;
}

void TFundZCTZFile::ClearZCTZData(TFundZCTZData& Rec) { Rec = {}; }
void TFundZCTZFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(ZCTZGroup, Stream, Rec);
}

// ---- GSCC ----

bool TFundGSCCFile::ReadGSCCData(TMemoryStream& Stream, TFundGSCCData& Rec) {
    if (!MatchF10Header(Stream, GSCCGroup, GSCCKind)) return false;
    Rec = {};
    TByteReader R(Stream, F10HeaderSize);
    Rec.Lead = R.U32();
    Rec.ReportDate = R.U32();
    Rec.Company = ReadText(R, 100);
    // Stored size of a stock without its arrays: 51+8+4+8+4+2+2.
    SizeStoredArray(Rec.Stocks, R.U16(), 79);
    for (auto& S : Rec.Stocks) {
        S.Name = ReadText(R, 50);
        S.Units = R.F64();
        S.Share = R.F32();
        S.Change = R.F64();
        S.ChangeRate = R.F32();
        namespace D = GSCCDetailLayout;
        SizeStoredArray(S.Funds, R.U16(), D::Size);
        for (auto& F : S.Funds) {
            TBlockReader B(R, D::Size);
            F.FundName = ReadText(B.At(D::FundName), 50);
            F.Units = B.At(D::Units).F64();
            F.Share = B.At(D::Share).F32();
            F.Change = B.At(D::Change).F64();
            F.ChangeRate = B.At(D::ChangeRate).F32();
        }
        namespace L6 = GSCCLast6Layout;
        SizeStoredArray(S.Last6, R.U16(), L6::Size);
        for (auto& P : S.Last6) {
            TBlockReader B(R, L6::Size);
            P.Date = B.At(L6::Date).I32();
            P.Units = B.At(L6::Units).F64();
        }
    }
    return true;
}

void TFundGSCCFile::ClearGSCCData(TFundGSCCData& Rec) { Rec = {}; }
void TFundGSCCFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(GSCCGroup, Stream, Rec);
}
