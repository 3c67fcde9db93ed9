// Watched funds, the dividend table with the status file derived from it, and the web-search settings.
#include <algorithm>

#include "SampleData.h"
#include "SampleWorld.h"

#include "records/uAttention.h"
#include "records/uFundSsgk.h"
#include "records/uSearchEngine.h"

// One entry of the dividend table: the fund's type, status and switch group, and its dividends (on their
// ex-dividend days) and splits, each with the fund's net value of its day.
TFundBonusInfoRec SampleBonusEntry(const std::string& Code, const std::string& Name, int Kind) {
    TFundBonusInfoRec r;
    r.Code = Code;
    r.Name = Name;
    const SampleFundFacts& facts = SampleFacts(Code);
    r.FundType = facts.FundType;
    r.Status = facts.Status;
    // The switch group: a fund switches into the other funds of its company.
    r.Extra = SampleSwitchGroup(Name);
    for (const SampleDividend& d : facts.Dividends) r.Events.push_back({d.ExDate, 1, d.PerUnit, SampleUnitNav(Code, Kind, d.ExDate)});
    for (const SampleSplit& d : facts.Splits) r.Events.push_back({d.Date, 2, d.Ratio, SampleUnitNav(Code, Kind, d.Date)});
    std::stable_sort(r.Events.begin(), r.Events.end(), [](const TBonusDetail& A, const TBonusDetail& B) { return A.Date < B.Date; });
    return r;
}

static void WriteWatchedSamples(SampleContext& ctx) {
    // Every fund of the market with its type and status, the sample funds first. Every fund of the
    // sample account has events after its purchases, so the account book's automatic dividend and
    // split records find something to add; the account's own dividend and split trades are events
    // of the table as well. Events fall on or before the world's latest net-value date.
    TFundBonus bonus;
    bonus.First = 1;
    for (const auto& f : SampleFunds()) bonus.Funds.push_back(SampleBonusEntry(f.CodeText, f.Name, f.Kind));
    for (const SampleMarketFund& f : SampleWorldFunds())
        if (!IsSampleFund(f.Code)) bonus.Funds.push_back(SampleBonusEntry(f.Code, f.Name, f.Kind));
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
