// The valuation program's files: the estimates of the sample funds and of a few dozen more, the
// information file with the same update time (server and program folder), and a followed-funds list.
#include <cmath>

#include "SampleData.h"
#include "uEstimateFiles.h"
#include "uTimeUtils.h"

static TAEstimate_Lists SampleEstimate(const std::string& Code, const std::string& Name, int Seed, int LastMinute) {
    TAEstimate_Lists r;
    r.Code = Code;
    r.Name = Name;
    r.PrevNav = 1.0f + float(Seed % 17) * 0.0731f;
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
    static const char* houses[] = {"华夏", "嘉实", "南方", "博时", "易方达", "广发", "富国", "大成"};
    static const char* styles[] = {"成长", "价值", "精选", "优势", "稳健", "红利"};
    TAFundEstimateData data;
    SetInfoUpdateTime(data.Info, EncodeDate(2026, 12, 11) + (14.0 * 60 + 37) / 1440.0);
    int seed = 1;
    for (const auto& f : SampleFunds()) data.Lists.push_back(SampleEstimate(f.CodeText, f.Name, seed++, 187));
    for (int i = 0; i < 45; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 160100 + i * 7);
        const std::string name = std::string(houses[i % 8]) + styles[i % 6] + (i % 2 ? "混合" : "股票");
        data.Lists.push_back(SampleEstimate(code, name, seed++, 187));
    }
    data.Count = int32_t(data.Lists.size());
    const auto payload = WriteEstimatePayload(data);
    const std::vector<uint8_t> info(data.Info.begin(), data.Info.end());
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
