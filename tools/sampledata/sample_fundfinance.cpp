// Sample files of the financial statement pages: for each sample fund one statement per report
// period of its date list, every double filled so that each row of the pages shows a value.
#include "SampleFundFiles.h"
#include "records/uFundFinanceFiles.h"
#include "SampleWorld.h"

namespace {

using namespace samplefund;
using namespace F10Finance;

template <size_t RecordSize, typename TValue>
void StatementBody(TByteWriter& w, uint32_t period, TValue Value) {
    w.U32(1);
    w.U32(period);
    for (size_t off = FirstValueOffset; off < RecordSize; off += 8) w.F64(Value(off));
}

// The financial indicators of a half year, from the fund's units and net values: amounts in
// 万元 or 元 as the rows say, rates in per cent, all of the size a report of such a fund has.
double Indicator(const SampleFund& f, uint32_t period, size_t off) {
    const SampleFundFacts& facts = SampleFacts(f.CodeText);
    const int32_t end = int32_t(period);
    // The half year before: 1231 -> 0630 of the same year, 0630 -> 1231 of the year before.
    const int32_t before = period % 10000 == 1231 ? int32_t(period / 10000 * 10000 + 630) : int32_t((period / 10000 - 1) * 10000 + 1231);
    const double nav = SampleUnitNav(f.CodeText, f.Kind, end), navBefore = SampleUnitNav(f.CodeText, f.Kind, before);
    const double units = facts.Units * 10000.0;                       // 万份
    const double assets = units * nav;                                // 万元
    const double income = f.Kind == 3 ? assets * 0.012 : assets * (nav / navBefore - 1.0) * 0.8 + assets * 0.01;  // 万元
    const double distributable = income * 0.85;
    switch (off) {
    case 8: return income;                                            // 净收益(万元)
    case 16: return income * 10000.0;                                 // 折合净收益(元)
    case 24: return income / units;                                   // 单位净收益(元)
    case 32: return income / units;                                   // 折合单位净收益(元)
    case 40: return distributable;                                    // 可分配净收益(万元)
    case 48: return distributable / assets * 100.0;                   // 可分配收益率
    case 56: return distributable / units;                            // 单位可分配净收益(元)
    case 64: return assets;                                           // 资产净值(万元)
    case 72: return nav;                                              // 单位资产净值(元)
    case 80: return income / assets * 100.0;                          // 净资产收益率
    case 88: return (nav / navBefore - 1.0) * 100.0;                  // 净值增长率
    case 96: return (SampleAccNav(f.CodeText, f.Kind, end) - 1.0) * 100.0;   // 累计净值增长率
    case 104: return assets * 1.015;                                  // 资产总值(万元)
    case 112: return 100.0 / 1.015;                                   // 股东权益比例
    default: return 0.0;
    }
}

SampleRegistrar reg("fund statement pages", 32, [](SampleContext& ctx) {
    WritePeriodPage(ctx, "CWZB", CWZBGroup, CWZBKind, [](TByteWriter& w, const SampleFund& f, uint32_t period, int) {
        StatementBody<CWZBSize>(w, period, [&](size_t off) { return Indicator(f, period, off); });
    });
    WritePeriodPage(ctx, "ZCFZ", ZCFZGroup, ZCFZKind, [](TByteWriter& w, const SampleFund&, uint32_t period, int index) {
        StatementBody<ZCFZSize>(w, period, [&](size_t off) { return 1234567.891 * double(off) / 8.0 - 1000.0 * index; });
    });
    WritePeriodPage(ctx, "LRFP", LRFPGroup, LRFPKind, [](TByteWriter& w, const SampleFund&, uint32_t period, int index) {
        StatementBody<LRFPSize>(w, period, [&](size_t off) { return 98765.43 * double(off) / 8.0 + 10.0 * index; });
    });
});

}  // namespace
