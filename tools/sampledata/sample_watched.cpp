// Watched funds, the dividend table with the status file derived from it, and the web-search settings.
#include "SampleData.h"
#include "SampleWorld.h"

#include "records/uAttention.h"
#include "records/uFundSsgk.h"
#include "records/uSearchEngine.h"

static void WriteWatchedSamples(SampleContext& ctx) {
    // Type and status by sample kind: open-end mixed fund, closed-end, money-market (redemption suspended).
    TFundBonus bonus;
    bonus.First = 1;
    for (const auto& f : SampleFunds()) {
        TFundBonusInfoRec r;
        r.Code = f.CodeText;
        r.Name = f.Name;
        r.FundType = f.Kind == 1 ? 22 : f.Kind == 2 ? 10 : 60;
        r.Status = f.Kind == 1 ? 1 : f.Kind == 2 ? 9 : 2;
        // Every fund of the sample account has events after its purchases, so the account book's
        // automatic dividend and split records find something to add. Events fall on or before the
        // world's latest net-value date and carry the fund's net value of their day; a split
        // (kind 2) would need net values after it that the sample history does not have.
        auto nav = [&](int32_t date) { return SampleUnitNav(f.CodeText, f.Kind, date); };
        if (f.Kind == 1) r.Events = {{20070301, 1, 0.05, nav(20070301)}, {20070515, 1, 0.05, nav(20070515)}};
        if (f.Kind == 2) r.Events = {{20070420, 1, 0.08, nav(20070420)}};
        if (f.Kind == 3) r.Events = {{20070531, 1, 0.0123, 1.0}};
        bonus.Funds.push_back(r);
    }
    const auto payload = WriteFundBonusPayload(bonus);
    WriteServerFile(ctx, "F10DATA/XFile/fund/Bonus/FundBonusH.F10", payload);
    WriteProgramFile(ctx, "Data/Account/FundBonus.F10", payload);
    std::vector<TFundSsgk_Fund> status;
    for (const auto& f : bonus.Funds) status.push_back({f.Code, f.FundType, f.Status, f.Extra});
    WriteProgramFile(ctx, "Data/Account/FundSsgk.F10", WriteFundSsgkRecords(status), false);

    // The first and the last sample fund are watched.
    TAttentionFile watched;
    watched.Records.push_back(TMySelfFund::Make(SampleFunds().front().CodeText, SampleFunds().front().Name));
    watched.Records.push_back(TMySelfFund::Make(SampleFunds().back().CodeText, SampleFunds().back().Name));
    WriteProgramFile(ctx, "System/Attention.our", WriteAttentionPayload(watched));

    WriteProgramFile(ctx, "System/ZelvarEngine.F10", WriteSearchEngineData(BuiltInSearchEngine()));
}

static SampleRegistrar reg("watched funds and status", 40, &WriteWatchedSamples);
