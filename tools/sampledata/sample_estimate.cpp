// The valuation program's files: the estimates of the sample funds and of a few dozen more, the
// information file with the same update time (server and program folder), and a followed-funds list.
#include <cmath>
#include <random>
#include <vector>

#include "SampleData.h"
#include "SampleWorld.h"
#include "records/uEstimateFiles.h"
#include "base/uTimeUtils.h"

// The estimates of the world's latest day as they stood at the day's update, after the close: the
// minute list runs from the opening to the close (15:00), from the fund's value of the day before
// to an estimate near the value the fund published that evening; that value is today's published
// one, where the fund has published it.
static TAEstimate_Lists SampleEstimate(const std::string& Code, const std::string& Name, int Kind, int Seed) {
    TAEstimate_Lists r;
    r.Code = Code;
    r.Name = Name;
    r.PrevNav = float(SampleUnitNav(Code, Kind, kSamplePrevDate));
    const double closeValue = SampleUnitNav(Code, Kind, kSampleLatestDate);
    // The estimate misses the published value by a few hundredths of a percent.
    const double target = (closeValue * (1.0 + double((Seed % 5) - 2) * 0.0004) / r.PrevNav - 1.0) * 100.0;
    const int last = int(EstimateLayout::MinuteCount) - 1;
    // The path of a market day: a random walk of the minutes (steadier at noon than at the opening
    // and near the close), bent so that it opens at the value of the day before and closes at the
    // estimate. Seeded by the fund, so each fund has its own day.
    std::mt19937 rng(uint32_t(Seed) * 2654435761u + 17u);
    std::normal_distribution<double> step(0.0, 1.0);
    std::vector<double> walk(size_t(last) + 1, 0.0);
    const double vol = 0.035 + 0.01 * (Seed % 4);   // per cent a minute
    for (int k = 1; k <= last; ++k) {
        const double busy = 1.0 + 1.2 * std::exp(-k / 15.0) + 0.6 * std::exp(-(last - k) / 20.0);
        walk[size_t(k)] = walk[size_t(k - 1)] + vol * busy * step(rng);
    }
    for (int k = 0; k <= last; ++k) {
        const double bridge = walk[size_t(k)] - walk[size_t(last)] * k / last;
        r.MinuteNav[size_t(k)] = float(r.PrevNav * (1.0 + (target * k / last + bridge) / 100.0));
    }
    // The last minute is the estimate itself, exactly.
    r.MinuteNav[size_t(last)] = float(r.PrevNav * (1.0 + target / 100.0));
    r.LastMinute = last;
    r.EstNav = r.MinuteNav[size_t(last)];
    r.EstGrowth = (r.EstNav - r.PrevNav) * 100.0f / r.PrevNav;
    // The funds that have not published the day's value yet show "-".
    if (SampleFacts(Code).LastPublished == kSampleLatestDate) {
        r.TodayNav = float(closeValue);
        r.TodayGrowth = (r.TodayNav - r.PrevNav) * 100.0f / r.PrevNav;
        r.Deviation = r.EstGrowth - r.TodayGrowth;
    }
    return r;
}

static void WriteEstimateSamples(SampleContext& ctx) {
    TAFundEstimateData data;
    data.Info.UpdateTime = EncodeDate(kSampleLatestDate / 10000, kSampleLatestDate / 100 % 100, kSampleLatestDate % 100) +
                           kSampleUpdateMinute / 1440.0;
    // Open-end funds only: the sample one and a few dozen of the market (a closed-end fund trades
    // at its market price, a money-market fund's unit value stays 1.0000). Each fund's seed is its
    // place in the market's list, so its day is the same whichever funds are estimated.
    for (const auto& f : SampleFunds())
        if (f.Kind == 1) data.Lists.push_back(SampleEstimate(f.CodeText, f.Name, f.Kind, 1));
    const auto& market = SampleMarket(1);
    for (size_t i = 1; i <= 45 && i < market.size(); ++i)
        data.Lists.push_back(SampleEstimate(market[i].Code, market[i].Name, 1, int(i) + 3));
    data.Count = int32_t(data.Lists.size());
    const auto payload = WriteEstimatePayload(data);
    const std::vector<uint8_t> info = WriteEstimateInfo(data.Info);
    WriteServerFile(ctx, "F10DATA/ForeCast/Estimate.F10", payload);
    WriteServerFile(ctx, "F10DATA/ForeCast/EstimateInfo.F10", info, false);
    WriteProgramFile(ctx, "Data/Account/Estimate.F10", payload);
    WriteProgramFile(ctx, "Data/Account/EstimateInfo.F10", info, false);

    TFundSSJJGSData followed;
    followed.Funds.push_back({SampleFunds().front().CodeText, SampleFunds().front().Name});
    followed.Funds.push_back({market[3].Code, market[3].Name});
    followed.Count = uint16_t(followed.Funds.size());
    WriteProgramFile(ctx, "Data/Account/ForeCast.dat", WriteForeCastPayload(followed));
}

static SampleRegistrar reg("estimates and followed funds", 60, &WriteEstimateSamples);
