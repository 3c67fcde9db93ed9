// Sample files of the time-series pages: net-value years and trend (LSJJJZ) for every fund of
// the market, premium and discount (STSL, closed-end fund only) and trading statistics (CPTJ) for
// the sample funds. The sample funds' year files are also copied into the program folder, where
// the account book reads them without downloading. The date lists are the date-list writer's (the same years and periods).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "base/uTimeUtils.h"
#include "SampleData.h"
#include "SampleRecord.h"
#include "SampleWorld.h"
#include "container/uF10DataTypes.h"
#include "container/uF10RecordIO.h"
#include "records/uFundSeriesFiles.h"

namespace {

std::string FundPath(const char* folder, const SampleFund& f) {
    return std::string("F10DATA/XFile/Fund/") + folder + "/" + f.CodeText + "/";
}

// The close of the Shanghai composite index on a trading day, beside the fund's values in its trend.
double SampleIndexClose(int32_t day) {
    const double t = IntToDate(day) - IntToDate(20050104);   // calendar days since the history began
    return std::nearbyint(1200.0 * (1.0 + 0.0025 * t) * (1.0 + 0.03 * std::sin(t / 17.0)) * 100.0) / 100.0;
}

double Unit(const SampleFund& f, int32_t date) { return SampleUnitNav(f.CodeText, f.Kind, date); }

// The history's years, newest first (the date lists offer the same).
const std::vector<uint32_t>& kYears = SampleHistoryYears();

// The net-value history of a fund of the market: one file per year of its history
// (SampleHistoryYearsOf) from its start to the fund's latest published day, and its trend. A sample
// fund's year files go into the program folder too, as a download would have left them.
void WriteLSJJJZ(SampleContext& ctx, const std::string& code, int kind) {
    const std::string dir = "F10DATA/XFile/Fund/LSJJJZ/" + code + "/";
    const bool sample = IsSampleFund(code);
    const std::vector<uint32_t>& years = SampleHistoryYearsOf(code);

    std::vector<TFundLSJJJZ_Trend> daily;
    // The day before each day: the trading day before the history's first (a fund founded within
    // the history has no day before: its first day is its own predecessor).
    const int32_t start = SampleHistoryStart(code);
    double prev = -1;
    if (SampleFacts(code).Founded < start) prev = SampleUnitNav(code, kind, SampleTradingDayOnOrBefore(DateToInt(IntToDate(start) - 1)));
    for (auto it = years.rbegin(); it != years.rend(); ++it) {
        const int year = int(*it);
        const auto days = SampleHistoryDays(code, year);
        TFundLSJJJZData rec{.Lead = 1, .Year = uint16_t(year), .Note = "净值数据", .Count = uint16_t(days.size())};
        std::vector<TFundLSJJJZ_List> oldestFirst;
        oldestFirst.reserve(days.size());
        for (int32_t day : days) {
            const double v = SampleUnitNav(code, kind, day);
            if (prev < 0) prev = v;
            const float acc = float(SampleAccNav(code, kind, day));
            oldestFirst.push_back({day, float(v), acc, float(v - prev), float((v - prev) / prev)});
            daily.push_back({day, acc, SampleIndexClose(day)});
            prev = v;
        }
        // Newest first, as the page lists them.
        rec.List.assign(oldestFirst.rbegin(), oldestFirst.rend());
        const std::string name = code + "_" + std::to_string(year) + ".F10";
        const std::vector<uint8_t> out = RecordFile(rec);
        WriteServerFile(ctx, dir + name, out);
        if (sample) WriteProgramFile(ctx, "Data/F10/Fund/LSJJJZ/" + code + "/" + name, out);
    }

    auto series = [&](size_t step) {
        std::vector<TFundLSJJJZ_Trend> pts;
        for (size_t i = daily.size() % step; i < daily.size(); i += step) pts.push_back(daily[i]);
        if (pts.size() > 250) pts.erase(pts.begin(), pts.end() - 250);
        // Newest point first, as the server lists them: the page measures changes against the
        // last (oldest) point.
        std::reverse(pts.begin(), pts.end());
        return pts;
    };
    const TFundLSJJJZ_TrendData trend{
        .Lead = 1, .HasDaily = 1, .Daily = series(1), .Weekly = series(5), .Monthly = series(21)};
    WriteServerFile(ctx, dir + code + "_Trend.F10", RecordFile(trend));
}

void WriteSTSL(SampleContext& ctx, const SampleFund& f) {
    const std::string dir = FundPath("STSL", f);
    std::vector<TFundSTSL_Trend> weekly;
    for (auto it = kYears.rbegin(); it != kYears.rend(); ++it) {
        const int year = int(*it);
        const auto days = SampleWorkDays(year);
        // One point a week (the fifth working day).
        std::vector<size_t> picks;
        for (size_t i = 4; i < days.size(); i += 5) picks.push_back(i);
        TFundSTSLData rec{.Lead = 1, .Year = uint16_t(year), .Count = uint16_t(picks.size())};
        for (size_t k = picks.size(); k-- > 0;) {
            const int32_t day = days[picks[k]];
            const double v = Unit(f, day);
            const double price = SampleClosedPrice(f.CodeText, day);
            rec.List.push_back({day, float(v), float(price), float(price - v), float((price - v) / v * 100.0)});
        }
        for (size_t i : picks) weekly.push_back({days[i], float(Unit(f, days[i])), float(SampleClosedPrice(f.CodeText, days[i]))});
        WriteServerFile(ctx, dir + f.CodeText + "_" + std::to_string(year) + ".F10", RecordFile(rec));
    }
    std::vector<TFundSTSL_Trend> monthly;
    for (size_t i = 0; i < weekly.size(); i += 4) monthly.push_back(weekly[i]);
    // Newest point first, as the server lists them: the page draws the first point on the right.
    std::reverse(weekly.begin(), weekly.end());
    std::reverse(monthly.begin(), monthly.end());
    const TFundSTSL_TrendData trend{.Lead = 1, .Weekly = weekly, .Monthly = monthly};
    WriteServerFile(ctx, dir + f.CodeText + "_Trend.F10", RecordFile(trend));
}

void WriteCPTJ(SampleContext& ctx, const SampleFund& f) {
    const std::string dir = FundPath("CPTJ", f);
    const std::vector<uint32_t>& periods = SampleHalfYearEnds();
    const char* seats[] = {"申银万国证券上海南京西路营业部", "国泰君安证券深圳总部", "中信证券北京营业部",
                           "招商证券上海营业部", "华泰证券南京营业部"};
    int p = 0;
    for (uint32_t period : periods) {
        TFundCPTJData rec{.Lead = 1, .ReportDate = period, .Count = 5};
        for (int i = 0; i < 5; ++i) {
            const double stock = 5000.0 - 700.0 * i + 100.0 * p, bond = 800.0 - 100.0 * i, repo = 300.0 + 20.0 * i;
            rec.Seats.push_back({.Seat = seats[i],
                                 .TotalAmount = stock + bond,
                                 .TotalRatio = float(30.0 - 5.0 * i),
                                 .StockAmount = stock,
                                 .StockRatio = float(28.0 - 4.0 * i),
                                 .BondAmount = bond,
                                 .BondRatio = float(20.0 - 2.0 * i),
                                 .RepoAmount = repo,
                                 .RepoRatio = float(10.0 + i),
                                 .Commission = (stock + bond) * 0.001,
                                 .CommissionRatio = float(30.0 - 5.0 * i)});
        }
        WriteServerFile(ctx, dir + f.CodeText + "_" + std::to_string(period) + ".F10", RecordFile(rec));
        ++p;
    }
}

SampleRegistrar reg("time series", 40, [](SampleContext& ctx) {
    // Every fund a market table lists has its net-value history and trend (the history page, its
    // chart and the trade dialogs read them); the sample funds' years also lie in the program folder.
    for (const SampleMarketFund& f : SampleWorldFunds()) WriteLSJJJZ(ctx, f.Code, f.Kind);
    for (const SampleFund& f : SamplePageFunds()) {
        if (f.Kind == 2) WriteSTSL(ctx, f);
        WriteCPTJ(ctx, f);
    }
});

}  // namespace
