// Sample files of the time-series pages for the sample funds: net-value years and trend
// (LSJJJZ), premium and discount (STSL, closed-end fund only) and trading statistics (CPTJ).
// The year files are also copied into the program folder, where the account book reads them
// without downloading. The date lists are the date-list writer's (the same years and periods).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/ByteReader.h"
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

double Unit(const SampleFund& f, int32_t date) { return SampleUnitNav(f.CodeText, f.Kind, date); }
double Acc(const SampleFund& f, int32_t date) { return SampleAccNav(f.CodeText, f.Kind, date); }

// The working day before a date (the history's first day is its own predecessor).
int32_t PrevWorkDay(int32_t date) {
    const auto days = SampleWorkDays(date / 10000, date);
    if (days.size() >= 2) return days[days.size() - 2];
    const auto last = SampleWorkDays(date / 10000 - 1, (date / 10000 - 1) * 10000 + 1231);
    return last.empty() ? date : last.back();
}

// The history's years, newest first (the date lists offer the same).
const std::vector<uint32_t>& kYears = SampleHistoryYears();

void WriteLSJJJZ(SampleContext& ctx, const SampleFund& f) {
    const std::string dir = FundPath("LSJJJZ", f);

    std::vector<TFundLSJJJZ_Trend> daily;
    for (auto it = kYears.rbegin(); it != kYears.rend(); ++it) {
        const int year = int(*it);
        const auto days = SampleWorkDays(year);
        TFundLSJJJZData rec{.Lead = 1, .Year = uint16_t(year), .Note = "净值数据", .Count = uint16_t(days.size())};
        // Newest first, as the page lists them.
        for (size_t i = days.size(); i-- > 0;) {
            const double v = Unit(f, days[i]);
            const double prev = Unit(f, PrevWorkDay(days[i]));
            rec.List.push_back({days[i], float(v), float(Acc(f, days[i])), float(v - prev), float((v - prev) / prev)});
        }
        for (size_t i = 0; i < days.size(); ++i)
            daily.push_back({days[i], float(Acc(f, days[i])), 1200.0 + 3.0 * double(daily.size())});
        const std::string name = f.CodeText + std::string("_") + std::to_string(year) + ".F10";
        const std::vector<uint8_t> out = RecordFile(rec);
        WriteServerFile(ctx, dir + name, out);
        WriteProgramFile(ctx, std::string("Data/F10/Fund/LSJJJZ/") + f.CodeText + "/" + name, out);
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
    WriteServerFile(ctx, dir + f.CodeText + "_Trend.F10", RecordFile(trend));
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
    for (const SampleFund& f : SampleFunds()) {
        WriteLSJJJZ(ctx, f);
        if (f.Kind == 2) WriteSTSL(ctx, f);
        WriteCPTJ(ctx, f);
    }
});

}  // namespace
