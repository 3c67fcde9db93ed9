// Every figure of the sample world follows from each fund's own net-value history: the returns
// ranking's growth and its "-" cells, the ratings' order, the estimates and their intraday paths,
// the trend files, the trading days and the switch groups, checked over every fund of the
// market tables (not a sample of them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include <unistd.h>

#include "SampleWorldFixture.h"
#include "SampleNetTables.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "base/uTimeUtils.h"
#include "container/uF10DiskFiles.h"
#include "container/uZLibCompress.h"
#include "records/uEstimateFiles.h"
#include "records/uFundMarketFiles.h"
#include "records/uFundSeriesFiles.h"
#include "records/uFundSsgk.h"
#include "uAccountFiles.h"
#include "uBonusRecords.h"
#include "uHoldings.h"
#include "uPlanPurchases.h"

namespace {

namespace fs = std::filesystem;

// A fund's history as its year files give it: date -> unit and accumulated value, oldest first.
struct THistory {
    std::map<int32_t, std::pair<float, float>> Values;
    // The last unit value on or before Date; false when the history starts after it.
    bool OnOrBefore(int32_t Date, double& Unit) const {
        auto it = Values.upper_bound(Date);
        if (it == Values.begin()) return false;
        Unit = (--it)->second.first;
        return true;
    }
};

// The weekdays the exchanges were closed in the world's years, as ranges (first, last day).
const std::pair<int32_t, int32_t> kClosed[] = {
    {20050103, 20050103}, {20050207, 20050215}, {20050502, 20050506}, {20051003, 20051007},
    {20060102, 20060103}, {20060126, 20060203}, {20060501, 20060505}, {20061002, 20061006},
    {20070101, 20070103}, {20070219, 20070223}, {20070501, 20070507}, {20071001, 20071005},
};

bool IsTradingDay(int32_t Date) {
    const int dow = DayOfWeek(IntToDate(Date));
    if (dow == 1 || dow == 7) return false;
    for (const auto& [first, last] : kClosed)
        if (Date >= first && Date <= last) return false;
    return true;
}

// The same day Months months before Date (the month's last day where that month is shorter).
int32_t MonthsBefore(int32_t Date, int Months) {
    int y = Date / 10000, m = Date / 100 % 100 - Months;
    while (m <= 0) {
        m += 12;
        --y;
    }
    return y * 10000 + m * 100 + std::min(Date % 100, DaysInMonth(y, m));
}

class SampleDerived : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        written_ = TSampleWorld(std::string(), false).Written();
        if (!written_) return;
        const fs::path server = TSampleWorld::ServerTree();
        ASSERT_TRUE(ReadSampleNetTables(server.string(), tables_));
        TMemoryStream money;
        ASSERT_TRUE(LoadPackedFile((server / "F10DATA/XFile/Fund/SSJJJZ/303030/303030_1000.F10").string(), money));
        ASSERT_TRUE(TFundHBSSJJJZFile::ReadHBSSJJJZData(money, money_));
        // Every fund of the three tables with its history (each read once for the whole suite).
        for (const auto& f : tables_.Open.Funds) names_[f.Code] = f.Name;
        for (const auto& f : tables_.Closed.Funds) names_[f.Code] = f.Name;
        for (const auto& f : money_.Funds) names_[f.Code] = f.Name;
        for (const auto& [code, name] : names_) {
            const fs::path folder = server / "F10DATA/XFile/Fund/LSJJJZ" / code;
            TMemoryStream list;
            if (!LoadPackedFile((folder / (code + "_DateList.F10")).string(), list)) continue;
            TF10DateListRec years;
            TF10File::ReadDateList(0, list, years);
            THistory& h = histories_[code];
            for (uint32_t year : years.Dates) {
                TMemoryStream s;
                TFundLSJJJZData rec;
                if (!LoadPackedFile((folder / (code + "_" + std::to_string(year) + ".F10")).string(), s) ||
                    !TFundLSJJJZFile::ReadLSJJJZData(s, rec))
                    continue;
                for (const auto& v : rec.List) h.Values[v.Date] = {v.UnitValue, v.TotalValue};
            }
        }
    }
    void SetUp() override {
        ASSERT_TRUE(written_) << "no sample world in " << SAMPLE_WORLD_DIR;
        ASSERT_GT(names_.size(), 8000u);
    }
    static TMemoryStream Server(const std::string& rel) {
        TMemoryStream s;
        EXPECT_TRUE(LoadPackedFile(TSampleWorld::ServerTree() + rel, s)) << rel;
        return s;
    }
    static inline bool written_ = false;
    static inline TSampleNetTables tables_;
    static inline TFundHBSSJJJZData money_;
    static inline std::map<std::string, std::string> names_;   // every fund of the tables
    static inline std::map<std::string, THistory> histories_;
};

// The week from the last value on or before the same date seven days earlier, the month from the
// same day a month earlier, this year from the year's first value: each equals what the fund's
// history one click away shows, and "-" stands only where the history does not reach back.
TEST_F(SampleDerived, TheRankingsGrowthIsTheFundsOwnHistory) {
    auto s = Server("F10DATA/XFile/Fund/SSJJCP/101030/101030_1000.F10");
    TFundSSJJCPData ranking;
    ASSERT_TRUE(TFundSSJJCPFile::ReadSSJJCPData(s, ranking));
    ASSERT_GT(ranking.Funds.size(), 2000u);
    const int32_t asOf = int32_t(ranking.NetDate);
    const int32_t year = asOf / 10000;
    const int32_t weekFrom = DateToInt(IntToDate(asOf) - 7), monthFrom = MonthsBefore(asOf, 1);
    int compared = 0;
    for (const auto& f : ranking.Funds) {
        SCOPED_TRACE(f.Code + " " + f.Name);
        ASSERT_TRUE(histories_.count(f.Code)) << "a ranked fund without a history";
        const THistory& h = histories_.at(f.Code);
        double last = 0;
        ASSERT_TRUE(h.OnOrBefore(asOf, last));
        EXPECT_NEAR(f.UnitValue, last, 1e-4);
        struct {
            int Period;
            bool Covered;
            double From;
        } cases[3] = {{cpWeek, false, 0}, {cpMonth, false, 0}, {cpThisYear, false, 0}};
        cases[0].Covered = h.OnOrBefore(weekFrom, cases[0].From);
        cases[1].Covered = h.OnOrBefore(monthFrom, cases[1].From);
        const auto first = h.Values.lower_bound(year * 10000 + 101);
        cases[2].Covered = first != h.Values.end();
        if (cases[2].Covered) cases[2].From = first->second.first;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Period);
            EXPECT_EQ(f.HasValue(c.Period), c.Covered);
            if (!c.Covered || !f.HasValue(c.Period)) continue;
            EXPECT_NEAR(f.Rate[c.Period], (last / c.From - 1.0) * 100.0, 0.01);
            ++compared;
        }
    }
    EXPECT_GT(compared, 8000);
    // Funds founded within the last half year have no half-year's growth: "-".
    EXPECT_GT(std::count_if(ranking.Funds.begin(), ranking.Funds.end(), [](const TFundSSJJCP_Fund& f) { return !f.HasValue(cpHalfYear); }), 0);
    // Places: 1 for the best week, one after the other down the file (it is sorted by the week).
    int32_t place = 0;
    float previous = 1e9f;
    for (const auto& f : ranking.Funds) {
        if (!f.HasValue(cpWeek)) continue;
        EXPECT_EQ(f.Place[cpWeek], ++place) << f.Code;
        EXPECT_LE(f.Rate[cpWeek], previous) << f.Code;
        previous = f.Rate[cpWeek];
    }
}

// Every category of the ratings lists the best first, as the page says ("排序为从高到低"): the
// most stars, Lipper level 1 before 5, and the funds without a rating after every rated one;
// category 1000 by the ranking's week.
TEST_F(SampleDerived, EveryRatingCategoryListsTheBestFirst) {
    auto listStream = Server("F10DATA/XFile/Fund/SSJJPJ/101040/101040_DateList.F10");
    TF10DateListRec categories;
    TF10File::ReadDateList(0, listStream, categories);
    ASSERT_EQ(categories.Dates.size(), 18u);
    auto rankingStream = Server("F10DATA/XFile/Fund/SSJJCP/101030/101030_1000.F10");
    TFundSSJJCPData ranking;
    ASSERT_TRUE(TFundSSJJCPFile::ReadSSJJCPData(rankingStream, ranking));
    std::map<std::string, double> week;   // no entry: no week's growth
    for (const auto& f : ranking.Funds)
        if (f.HasValue(cpWeek)) week[f.Code] = f.Rate[cpWeek];
    for (uint32_t c : categories.Dates) {
        SCOPED_TRACE(c);
        auto s = Server("F10DATA/XFile/Fund/SSJJPJ/101040/101040_" + std::to_string(c) + ".F10");
        TFundSSJJPJData rec;
        ASSERT_TRUE(TFundSSJJPJFile::ReadSSJJPJData(s, rec));
        ASSERT_GT(rec.Funds.size(), 2000u);
        // A key that grows down the file: the worse, the larger; unrated last.
        auto key = [&](const TFundSSJJPJ_Fund& f) -> double {
            if (c == 1000) return week.count(f.Code) ? -week[f.Code] : 1e9;
            if (c == 2000) return f.Star == 0 ? 6 : 5 - f.Star;
            const int k = int(c / 1000) - 3;
            const int32_t level = f.Grade[k / 4][k % 4];
            return level == 0 ? 6 : level;
        };
        std::set<double> keys;
        for (size_t i = 0; i < rec.Funds.size(); ++i) {
            keys.insert(key(rec.Funds[i]));
            if (i > 0) EXPECT_LE(key(rec.Funds[i - 1]), key(rec.Funds[i])) << rec.Funds[i].Code << " at " << i;
        }
        EXPECT_GE(keys.size(), 5u);
    }
}

// The estimates are of open-end funds; each minute list ends at the estimate and wanders like a
// market day, not as a regular wave.
TEST_F(SampleDerived, EstimatesAreOfOpenEndFundsAndEndAtTheEstimate) {
    TAFundEstimateData estimates;
    ASSERT_EQ(LoadEstimateFile(TSampleWorld::ServerTree() + "F10DATA/ForeCast/Estimate.F10", estimates), TEstimateLoad::Loaded);
    ASSERT_GT(estimates.Lists.size(), 40u);
    std::set<std::string> closed, money;
    for (const auto& f : tables_.Closed.Funds) closed.insert(f.Code);
    for (const auto& f : money_.Funds) money.insert(f.Code);
    auto bonusStream = Server("F10DATA/XFile/fund/Bonus/FundBonusH.F10");
    TFundBonus bonus;
    ReadFundBonus(bonusStream, bonus, false);
    std::map<std::string, int32_t> types;
    for (const auto& f : bonus.Funds) types[f.Code] = f.FundType;
    for (const auto& e : estimates.Lists) {
        SCOPED_TRACE(e.Code);
        EXPECT_FALSE(closed.count(e.Code)) << "a closed-end fund estimated";
        EXPECT_FALSE(money.count(e.Code)) << "a money-market fund estimated";
        EXPECT_NE(types[e.Code], 10);
        EXPECT_NE(types[e.Code], 60);
        ASSERT_GE(e.LastMinute, 10);
        EXPECT_FLOAT_EQ(e.MinuteNav[size_t(e.LastMinute)], e.EstNav);
        // A market day turns often; a wave over the day turns a handful of times.
        int turns = 0;
        for (int k = 2; k <= e.LastMinute; ++k) {
            const float a = e.MinuteNav[size_t(k - 1)] - e.MinuteNav[size_t(k - 2)], b = e.MinuteNav[size_t(k)] - e.MinuteNav[size_t(k - 1)];
            if ((a > 0 && b < 0) || (a < 0 && b > 0)) ++turns;
        }
        EXPECT_GT(turns, e.LastMinute / 5);
    }
}

// The trend chart of the net-value dialog has a file for every fund of the tables, ending at the
// history's latest accumulated value.
TEST_F(SampleDerived, EveryFundOfTheTablesHasATrendFile) {
    int missing = 0;
    for (const auto& [code, name] : names_) {
        SCOPED_TRACE(code + " " + name);
        TMemoryStream s;
        if (!LoadPackedFile(TSampleWorld::ServerTree() + "F10DATA/XFile/Fund/LSJJJZ/" + code + "/" + code + "_Trend.F10", s)) {
            ++missing;
            continue;
        }
        TFundLSJJJZ_TrendData trend;
        ASSERT_TRUE(TFundLSJJJZFile::ReadTrendData(s, trend));
        ASSERT_FALSE(trend.Daily.empty());
        const THistory& h = histories_[code];
        ASSERT_FALSE(h.Values.empty());
        EXPECT_EQ(trend.Daily.front().Date, h.Values.rbegin()->first);   // newest first
        EXPECT_FLOAT_EQ(trend.Daily.front().TotalValue, h.Values.rbegin()->second.second);
    }
    EXPECT_EQ(missing, 0);
}

// No fund publishes a net value on a weekend or an exchange holiday, in any history or trend.
TEST_F(SampleDerived, NoNetValueOnAnExchangeHoliday) {
    size_t values = 0;
    for (const auto& [code, h] : histories_) {
        ASSERT_FALSE(h.Values.empty()) << code;
        for (const auto& [date, v] : h.Values) {
            ++values;
            EXPECT_TRUE(IsTradingDay(date)) << code << " has a value on " << date;
        }
    }
    EXPECT_GT(values, 8000u * 100u);
    auto s = Server("F10DATA/XFile/Fund/LSJJJZ/000001/000001_Trend.F10");
    TFundLSJJJZ_TrendData trend;
    ASSERT_TRUE(TFundLSJJJZFile::ReadTrendData(s, trend));
    for (const auto& p : trend.Daily) EXPECT_TRUE(IsTradingDay(p.Date)) << p.Date;
}

// The dividend table's switch group of each fund is its company's: the funds of one company (the
// house a fund's name begins with) share one group, and two companies never share one.
TEST_F(SampleDerived, TheSwitchGroupOfEachFundIsItsCompanys) {
    static const char* const houses[] = {"示例", "华夏", "嘉实", "南方", "博时", "易方达", "广发", "富国", "大成", "银华", "鹏华"};
    auto s = Server("F10DATA/XFile/fund/Bonus/FundBonusH.F10");
    TFundBonus bonus;
    ReadFundBonus(s, bonus, false);
    ASSERT_GT(bonus.Funds.size(), 8000u);
    std::map<std::string, std::set<int32_t>> groupsOfHouse;
    std::map<int32_t, std::set<std::string>> housesOfGroup;
    for (const auto& f : bonus.Funds) {
        const char* const* house = std::find_if(std::begin(houses), std::end(houses),
                                                [&](const char* h) { return f.Name.starts_with(h); });
        ASSERT_NE(house, std::end(houses)) << f.Code << " " << f.Name << ": a fund of no company";
        groupsOfHouse[*house].insert(f.Extra);
        housesOfGroup[f.Extra].insert(*house);
        EXPECT_NE(f.Extra, 0) << f.Code;
    }
    EXPECT_EQ(groupsOfHouse.size(), std::size(houses));
    for (const auto& [house, groups] : groupsOfHouse) EXPECT_EQ(groups.size(), 1u) << house;
    for (const auto& [group, hs] : housesOfGroup) EXPECT_EQ(hs.size(), 1u) << group;
}

// The sample account's dividend and split records are what its own table gives: after a first
// login (the plan's due purchases added, then the dividend detection, as the account book runs
// them), every record of an event holds the figure the table's event gives for the shares held
// before it, and the detection finds nothing more to add.
TEST_F(SampleDerived, TheSampleAccountsRecordsAreTheTablesFiguresAfterAFirstLogin) {
    const fs::path program = fs::temp_directory_path() / ("tirrowan_first_login_" + std::to_string(getpid()));
    fs::remove_all(program);
    ASSERT_TRUE(TSampleWorld::CopyProgramInto(program.string() + "/"));
    const std::string before = ProgramFolder();
    SetProgramFolder(program.string() + "/");
    struct TRestore {
        std::string Folder;
        fs::path Copy;
        ~TRestore() {
            SetProgramFolder(Folder);
            std::error_code ec;
            fs::remove_all(Copy, ec);
        }
    } restore{before, program};
    std::string prefix;
    ASSERT_TRUE(MakeAccountPrefix("示例帐户", prefix));
    AccountHeader header;
    TArrAllRecord trades;
    TArrDinTouRecord plans;
    ASSERT_TRUE(LoadTrades(prefix, header, trades));
    ASSERT_TRUE(LoadPlans(prefix, header, plans));
    ASSERT_FALSE(plans.empty());
    TFundBonus bonus;
    ASSERT_TRUE(LoadSavedBonusTable(bonus));
    const int32_t latest = int32_t(tables_.Open.TodayDate);
    const std::vector<TAllRecord> purchases = AddDuePlanPurchases(trades, plans, latest, false, &bonus);
    EXPECT_FALSE(purchases.empty()) << "the first login has plan purchases to add";
    std::vector<TFundSsgk_Fund> status;
    DetectBonus(trades, bonus, status);
    EXPECT_TRUE(DetectBonus(trades, bonus, status).empty());

    int records = 0;
    for (const TAllRecord& t : trades) {
        if (t.TradeType != ttDividendReinvest && t.TradeType != ttCashDividend && t.TradeType != ttSplit) continue;
        SCOPED_TRACE(t.Code + " " + std::to_string(t.TradeDate) + " type " + std::to_string(t.TradeType));
        const TBonusDetail* event = nullptr;
        for (const auto& f : bonus.Funds)
            if (f.Code == t.Code)
                for (const auto& e : f.Events)
                    if (e.Date == t.TradeDate && (e.Kind == 2) == (t.TradeType == ttSplit)) event = &e;
        ASSERT_NE(event, nullptr) << "a record of an event the table does not list";
        const TGroupShares before = SharesBefore(trades, t.Code, t.TradeDate);
        const double held = t.DividendMode == 1 ? before.Reinvest : before.Cash;
        const double figure = t.TradeType == ttDividendReinvest ? held * event->Value / event->Nav : held * event->Value;
        EXPECT_NEAR(t.Shares, figure, 0.005);
        ++records;
    }
    EXPECT_GE(records, 5);
}

}  // namespace
