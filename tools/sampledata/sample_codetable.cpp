// The securities code table: System/FundCodeTable.F10 in the program folder, and the same file
// on the server below F10DATA/UPDATE/ where installable files are kept.
#include "SampleData.h"
#include "uFundCodeTable.h"
#include "uPublicInterface.h"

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
    for (const auto& f : SampleFunds()) recs.push_back({f.Code, f.Name, KindOf(f.Kind)});
    auto payload = WriteFundCodeTable(recs);
    WriteProgramFile(ctx, "System/FundCodeTable.F10", payload);
    WriteServerFile(ctx, "F10DATA/UPDATE/FundCodeTable.F10", payload);
});
