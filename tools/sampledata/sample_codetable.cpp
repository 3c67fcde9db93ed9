// The securities code table of every fund of the sample market: System/FundCodeTable.F10 in the
// program folder, and the same file on the server below F10DATA/UPDATE/ where installable files are kept.
#include "SampleData.h"
#include "SampleWorld.h"
#include "records/uFundCodeTable.h"
#include "interfaces/uPublicInterface.h"

#include <string>

static int32_t KindOf(int SampleKind) {
    switch (SampleKind) {
    case 1: return CodeTypeOpenEnd;
    case 2: return CodeTypeClosedEnd;
    case 3: return CodeTypeMoneyMarket;
    default: return CodeTypeNone;
    }
}

static SampleRegistrar reg("code table", 1, [](SampleContext& ctx) {
    std::vector<TCodeTableRec> recs;
    // Every fund that any table of the sample world lists, so that the code lookup finds it.
    for (int kind : {1, 2, 3})
        for (const SampleMarketFund& f : SampleMarket(kind))
            recs.push_back({uint32_t(std::stoul(f.Code)), f.Name, KindOf(kind)});
    auto payload = WriteFundCodeTable(recs);
    WriteProgramFile(ctx, "System/FundCodeTable.F10", payload);
    WriteServerFile(ctx, "F10DATA/UPDATE/FundCodeTable.F10", payload);
});
