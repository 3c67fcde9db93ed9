// Sample files of the financial statement pages: for each sample fund a date list and one
// statement per report period, every double filled so that each row of the pages shows a value.
#include "SampleFundFiles.h"
#include "records/uFundFinanceFiles.h"

namespace {

using namespace samplefund;
using namespace F10Finance;

template <size_t RecordSize, typename TValue>
void StatementBody(TByteWriter& w, uint32_t period, TValue Value) {
    w.U32(1);
    w.U32(period);
    for (size_t off = FirstValueOffset; off < RecordSize; off += 8) w.F64(Value(off));
}

SampleRegistrar reg("fund statement pages", 32, [](SampleContext& ctx) {
    WritePeriodPage(ctx, "CWZB", CWZBGroup, CWZBKind, [](TByteWriter& w, const SampleFund&, uint32_t period, int index) {
        StatementBody<CWZBSize>(w, period, [&](size_t off) { return 1000.0 * double(off) / 8.0 + 12.34 - index; });
    });
    WritePeriodPage(ctx, "ZCFZ", ZCFZGroup, ZCFZKind, [](TByteWriter& w, const SampleFund&, uint32_t period, int index) {
        StatementBody<ZCFZSize>(w, period, [&](size_t off) { return 1234567.891 * double(off) / 8.0 - 1000.0 * index; });
    });
    WritePeriodPage(ctx, "LRFP", LRFPGroup, LRFPKind, [](TByteWriter& w, const SampleFund&, uint32_t period, int index) {
        StatementBody<LRFPSize>(w, period, [&](size_t off) { return 98765.43 * double(off) / 8.0 + 10.0 * index; });
    });
});

}  // namespace
