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
        const SampleFundFacts& facts = SampleFacts(f.CodeText);
        r.FundType = facts.FundType;
        r.Status = f.Kind == 1 ? 1 : f.Kind == 2 ? 9 : 2;
        // Every fund of the sample account has events after its purchases, so the account book's
        // automatic dividend and split records find something to add. Events fall on or before the
        // world's latest net-value date and carry the fund's net value of their day; a split
        // (kind 2) would need net values after it that the sample history does not have.
        // The events are the fund's dividends, on their ex-dividend days.
        for (const SampleDividend& d : facts.Dividends) r.Events.push_back({d.ExDate, 1, d.PerUnit, SampleUnitNav(f.CodeText, f.Kind, d.ExDate)});
        bonus.Funds.push_back(r);
    }
    const auto payload = WriteFundBonusPayload(bonus);
    WriteServerFile(ctx, "F10DATA/XFile/fund/Bonus/FundBonusH.F10", payload);
    WriteProgramFile(ctx, "Data/Account/FundBonus.F10", payload);
    WriteProgramFile(ctx, "Data/Account/FundSsgk.F10", WriteFundSsgkRecords(FundSsgkOf(bonus)), false);

    // The first and the last sample fund are watched.
    TAttentionFile watched;
    watched.Records.push_back(TMySelfFund::Make(SampleFunds().front().CodeText, SampleFunds().front().Name));
    watched.Records.push_back(TMySelfFund::Make(SampleFunds().back().CodeText, SampleFunds().back().Name));
    WriteProgramFile(ctx, "System/Attention.our", WriteAttentionPayload(watched));

    WriteProgramFile(ctx, "System/ZelvarEngine.F10", WriteSearchEngineData(BuiltInSearchEngine()));
}

static SampleRegistrar reg("watched funds and status", 40, &WriteWatchedSamples);
