// The valuation program's files: the estimates of the sample funds and of a few dozen more, the
// information file with the same update time (server and program folder), and a followed-funds list.
#include <cmath>

#include "SampleData.h"
#include "SampleWorld.h"
#include "records/uEstimateFiles.h"
#include "base/uTimeUtils.h"

// Today's estimate starts from the fund's latest published net value of the sample world.
static TAEstimate_Lists SampleEstimate(const std::string& Code, const std::string& Name, int Kind, int Seed, int LastMinute) {
    TAEstimate_Lists r;
    r.Code = Code;
    r.Name = Name;
    r.PrevNav = float(SampleUnitNav(Code, Kind, kSampleLatestDate));
    const double drift = ((Seed * 37) % 11 - 5) * 0.0009;
    for (int k = 0; k < int(EstimateLayout::MinuteCount); ++k) {
        const double pct = drift * k / 24.0 + 0.35 * std::sin((k + Seed * 13) / 23.0) * (Seed % 3 + 1) / 3.0;
        r.MinuteNav[size_t(k)] = k <= LastMinute ? float(r.PrevNav * (1.0 + pct / 100.0)) : 0.0f;
    }
    r.LastMinute = LastMinute;
    r.EstNav = r.MinuteNav[size_t(LastMinute)];
    r.EstGrowth = (r.EstNav - r.PrevNav) * 100.0f / r.PrevNav;
    // Today's published value arrives for some funds only; the others show "-".
    if (Seed % 3 == 0) {
        r.TodayNav = r.EstNav * (1.0f + float((Seed % 5) - 2) * 0.0004f);
        r.TodayGrowth = (r.TodayNav - r.PrevNav) * 100.0f / r.PrevNav;
        r.Deviation = r.EstGrowth - r.TodayGrowth;
    }
    return r;
}

static void WriteEstimateSamples(SampleContext& ctx) {
    TAFundEstimateData data;
    data.Info.UpdateTime = EncodeDate(2026, 12, 11) + (14.0 * 60 + 37) / 1440.0;
    int seed = 1;
    for (const auto& f : SampleFunds()) data.Lists.push_back(SampleEstimate(f.CodeText, f.Name, f.Kind, seed++, 187));
    // And a few dozen open-end funds of the market.
    const auto& market = SampleMarket(1);
    for (size_t i = 1; i <= 45 && i < market.size(); ++i)
        data.Lists.push_back(SampleEstimate(market[i].Code, market[i].Name, 1, seed++, 187));
    data.Count = int32_t(data.Lists.size());
    const auto payload = WriteEstimatePayload(data);
    const std::vector<uint8_t> info = WriteEstimateInfo(data.Info);
    WriteServerFile(ctx, "F10DATA/ForeCast/Estimate.F10", payload);
    WriteServerFile(ctx, "F10DATA/ForeCast/EstimateInfo.F10", info, false);
    WriteProgramFile(ctx, "Data/Account/Estimate.F10", payload);
    WriteProgramFile(ctx, "Data/Account/EstimateInfo.F10", info, false);

    TFundSSJJGSData followed;
    followed.Funds.push_back({SampleFunds().front().CodeText, SampleFunds().front().Name});
    followed.Funds.push_back({data.Lists[5].Code, data.Lists[5].Name});
    followed.Count = uint16_t(followed.Funds.size());
    WriteProgramFile(ctx, "Data/Account/ForeCast.dat", WriteForeCastPayload(followed));
}

static SampleRegistrar reg("estimates and followed funds", 60, &WriteEstimateSamples);
