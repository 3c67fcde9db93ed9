/*
 * Holds the field tables of the three statements and the readers that fill a TF10Statement from a
 * stream. Each reader checks the header's group and kind through MatchF10Header, zeroes the
 * record, and then reads the lead, the report date and every double in record order right after
 * the header. The group and kind pairs come from F10Finance. The date-list readers pass their
 * statement's group to TF10File::ReadDateList.
 */
#include "records/uFundFinanceFiles.h"

#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "container/uF10DataTypes.h"
#include "container/uF10DiskFiles.h"
#include "container/uF10RecordRead.h"

using namespace F10Finance;

// Offsets step by 8 from FirstValueOffset, so entry i names Values[i]; the 14 entries span offsets
// 8..112 and fill the 120-byte record (8 + 14 * 8 = 120).
const std::array<TF10StatementField, 14> CWZBFields = {{
    {8, "NetIncome", "净收益(万元)"},
    {16, "ConvertedNetIncome", "折合净收益(元)"},
    {24, "NetIncomePerUnit", "单位净收益(元)"},
    {32, "ConvertedNetIncomePerUnit", "折合单位净收益(元)"},
    {40, "DistributableNetIncome", "可分配净收益(万元)"},
    {48, "DistributableIncomeRate", "可分配收益率"},
    {56, "DistributableNetIncomePerUnit", "单位可分配净收益(元)"},
    {64, "NetAssetValue", "资产净值(万元)"},
    {72, "NetAssetValuePerUnit", "单位资产净值(元)"},
    {80, "ReturnOnNetAssets", "净资产收益率"},
    {88, "NetValueGrowthRate", "净值增长率"},
    {96, "AccumulatedNetValueGrowthRate", "累计净值增长率"},
    {104, "TotalAssets", "资产总值(万元)"},
    {112, "OwnersEquityShare", "股东权益比例"},
}};

// The 39 entries span offsets 8..312 and fill the 320-byte record (8 + 39 * 8 = 320); the first
// ZCFZAssetCount (21) entries, offsets 8..168, are the assets.
const std::array<TF10StatementField, 39> ZCFZFields = {{
    {8, "BankDeposits", "银行存款"},
    {16, "SettlementReserve", "清算备付金"},
    {24, "TradingMargin", "交易保证金"},
    {32, "AccountsReceivable", "应收账款"},
    {40, "SettlementReceivable", "应收交易清算款"},
    {48, "DividendsReceivable", "应收股利"},
    {56, "InterestReceivable", "应收利息"},
    {64, "SecuritiesSettlement", "证券清算款"},
    {72, "SubscriptionsReceivable", "应收申购款"},
    {80, "OtherReceivables", "其他应收款项"},
    {88, "StockMarketValue", "股票投资市值"},
    {96, "StockCost", "股票投资成本"},
    {104, "StockValuationGain", "股票投资估值增值"},
    {112, "BondMarketValue", "债券投资市值"},
    {120, "BondCost", "债券投资成本"},
    {128, "ReverseRepos", "买入返售债券"},
    {136, "BondValuationGain", "债券投资估值增值"},
    {144, "ConvertibleCost", "可转换债券投资成本"},
    {152, "ConvertibleValuationGain", "可转换债券投资估值增值"},
    {160, "TotalAssets", "资产总计"},
    {168, "NetAssetValue", "*基金资产净值"},
    {176, "AccountsPayable", "应付账款"},
    {184, "SettlementPayable", "应付交易清算款"},
    {192, "ManagementFeePayable", "应付基金管理费"},
    {200, "CustodyFeePayable", "应付基金托管费"},
    {208, "CommissionPayable", "应付佣金"},
    {216, "InterestPayable", "应付利息"},
    {224, "IncomePayable", "应付收益"},
    {232, "OtherPayables", "其他应付款项"},
    {240, "Repos", "卖出回购证券"},
    {248, "AccruedExpenses", "预提费用"},
    {256, "TotalLiabilities", "负债总计"},
    {264, "PaidInCapital", "实收基金"},
    {272, "UnrealisedGains", "未实现利得"},
    {280, "UnrealisedValuationGain", "未实现估值增值"},
    {288, "UndistributedIncome", "未分配收益"},
    {296, "TotalOwnersEquity", "持有人权益合计"},
    {304, "TotalLiabilitiesAndEquity", "负债及持有人权益合计"},
    {312, "NetValuePerUnit", "*基金单位净值"},
}};

// Row i labels the doubles at LRFPThisYearOffset(i) and LRFPLastYearOffset(i); 45 rows of 16 bytes
// after the 8-byte lead and date give 728, which is LRFPSize. The last row's last-year amount sits
// at 16 + 16 * 44 = 720.
const std::array<const char*, LRFPRowCount> LRFPRowLabels = {
    "一、收入", " 证券差价收入合计", "  股票差价收入", "  债券差价收入", "  国债差价收入",
    "  可转债差价收入", "  买入返售证券收入", " 投资收入合计", "  债券利息收入", "  存款利息收入",
    "  股息收入", "  回购利息收入", " 其他收入合计", "  发行(扩募)费用结余收入", "  申购冻结利息收入",
    "  其他收入", "  额定发行费用余额", "  额定扩募费用余额", "  扩募中向基金持有人送基金份额",
    "  扩募中发起人购买基金单位的溢价部分", "  基金资产移交基准日前未分配收益", "二、费用", "  管理费",
    "  业绩报酬", "  托管费", "  回购交易费用", "  卖出回购证券支出", "  其他费用合计", "    上市年费",
    "    会计师费", "    律师费", "    信息披露费", "    分红手续费", "    其他费用", "三、净收益",
    "  加：未实现利得", "        基金份额调整影响数", "四、基金经营业绩", "  收益分配", "  本期净收益",
    "   加：期初净收益", "   加：以前年度损益调整", "  可分配净收益", "  减：本期已分配净收益",
    " 期末基金未分配净收益",
};

// Shared by all three statements; N is the record size, which fixes how many doubles are read.
template <size_t N>
static bool ReadStatement(TMemoryStream& Stream, uint8_t Group, uint8_t Kind, TF10Statement<N>& Rec) {
    // Returning before the record is touched lets a caller keep the record it already shows when
    // the file belongs to another group or kind.
    if (!MatchF10Header(Stream, Group, Kind)) return false;
    // The record is cleared only after the header matches, so no field keeps a value from an
    // earlier read.
    Rec = {};
    // Record offset 0 is the first byte after the header, so the offsets in the field tables count
    // from there.
    TByteReader R(Stream, F10HeaderSize);
    Rec.Lead = R.U32();
    Rec.ReportDate = R.U32();
    // Values[i] is filled from record offset 8 + 8 i; e.g. a CWZB record reads its 14 doubles from
    // offsets 8 to 112.
    for (double& V : Rec.Values) V = R.F64();
    return true;
}

bool TFundCWZBFile::ReadCWZBData(TMemoryStream& Stream, TFundCWZBData& Rec) {
    return ReadStatement(Stream, CWZBGroup, CWZBKind, Rec);
}
// Resets the record to zeros, the same state a read starts from after a matching header.
void TFundCWZBFile::ClearCWZBData(TFundCWZBData& Rec) { Rec = {}; }
void TFundCWZBFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    // Only the group identifies the date list.
    TF10File::ReadDateList(CWZBGroup, Stream, Rec);
}

bool TFundZCFZFile::ReadZCFZData(TMemoryStream& Stream, TFundZCFZData& Rec) {
    return ReadStatement(Stream, ZCFZGroup, ZCFZKind, Rec);
}
void TFundZCFZFile::ClearZCFZData(TFundZCFZData& Rec) { Rec = {}; }
void TFundZCFZFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(ZCFZGroup, Stream, Rec);
}

bool TFundLRFPFile::ReadLRFPData(TMemoryStream& Stream, TFundLRFPData& Rec) {
    return ReadStatement(Stream, LRFPGroup, LRFPKind, Rec);
}
void TFundLRFPFile::ClearLRFPData(TFundLRFPData& Rec) { Rec = {}; }
void TFundLRFPFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(LRFPGroup, Stream, Rec);
}
