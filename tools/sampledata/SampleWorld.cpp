#include "SampleWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <unordered_map>

#include "base/uTimeUtils.h"

namespace {

bool GSmall = false;

// A generated fund's name says what it invests in: an open-end fund in shares, bonds, both or an
// index; a closed-end and a money-market fund say so.
// The fund companies of the market: a generated fund's name begins with its company's.
const char* const kHouses[] = {"华夏", "嘉实", "南方", "博时", "易方达", "广发", "富国", "大成", "银华", "鹏华"};
// The company of the sample funds.
const char* const kSampleHouse = "示例";

std::string MakeName(std::mt19937& rng, int i, int kind) {
    const char* const* houses = kHouses;
    static const char* styles[] = {"成长", "价值", "精选", "优势", "稳健", "红利", "增长", "蓝筹"};
    static const char* kinds[] = {"混合", "股票", "债券", "指数"};
    const char* house = houses[rng() % 10];
    const char* style = styles[rng() % 8];
    const char* what = kinds[rng() % 4];
    if (kind == 2) what = "封闭";
    if (kind == 3) what = "货币";
    return std::string(house) + style + what + std::to_string(i % 100);
}

// The type code a fund's kind and name give (the status tables' codes, FundTypeText).
int32_t TypeByName(int Kind, const std::string& Name) {
    if (Kind == 2) return 10;   // 封闭型
    if (Kind == 3) return 60;   // 货币型
    if (Name.find("债券") != std::string::npos) return 24;   // 普通债券型
    if (Name.find("混合") != std::string::npos) return 22;   // 积极配置型
    return 21;                                               // 股票型: shares and index funds
}

std::vector<SampleMarketFund> MakeMarket(int kind) {
    const int kFundsPerKind = GSmall ? 4 : 3000;
    const uint32_t base = kind == 1 ? 100 : kind == 2 ? 184000 : 350000;
    std::mt19937 rng{uint32_t(kind)};
    std::vector<SampleMarketFund> funds;
    std::set<std::string> taken;
    // No generated fund takes the code of a sample fund of any kind.
    for (const SampleFund& s : SampleFunds()) {
        taken.insert(s.CodeText);
        if (s.Kind == kind) funds.push_back({s.CodeText, s.Name, kind});
    }
    for (int i = 0; int(funds.size()) < kFundsPerKind; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%06u", unsigned(base + uint32_t(i)));
        if (!taken.insert(code).second) continue;
        funds.push_back({code, MakeName(rng, i, kind), kind});
    }
    return funds;
}

// Working days from the start of the history to Date (a weekend counts as its Friday).
int WorkDayIndex(int32_t Date) {
    const double start = EncodeDate(2005, 1, 3);  // the first Monday of the history
    const double day = EncodeDate(Date / 10000, Date / 100 % 100, Date % 100);
    const int days = int(day - start);
    if (days < 0) return 0;
    const int weeks = days / 7, rest = days % 7;
    return weeks * 5 + (rest < 5 ? rest : 4);
}

uint32_t CodeSeed(const std::string& Code) {
    uint32_t h = 2166136261u;
    for (unsigned char c : Code) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

const std::vector<SampleMarketFund>& SampleMarket(int Kind) {
    static const std::vector<SampleMarketFund> open = MakeMarket(1), closed = MakeMarket(2), money = MakeMarket(3);
    return Kind == 2 ? closed : Kind == 3 ? money : open;
}

const std::vector<int32_t>& SampleHolidays() {
    static const std::vector<int32_t> days = {
        20050103,                                                                          // New Year
        20050207, 20050208, 20050209, 20050210, 20050211, 20050214, 20050215,              // Spring Festival
        20050502, 20050503, 20050504, 20050505, 20050506,                                  // May Day
        20051003, 20051004, 20051005, 20051006, 20051007,                                  // National Day
        20060102, 20060103,
        20060126, 20060127, 20060130, 20060131, 20060201, 20060202, 20060203,
        20060501, 20060502, 20060503, 20060504, 20060505,
        20061002, 20061003, 20061004, 20061005, 20061006,
        20070101, 20070102, 20070103,
        20070219, 20070220, 20070221, 20070222, 20070223,
        20070501, 20070502, 20070503, 20070504, 20070507,
        20071001, 20071002, 20071003, 20071004, 20071005,
    };
    return days;
}

bool IsSampleTradingDay(int32_t Date) {
    const int dow = DayOfWeek(IntToDate(Date));
    if (dow == 1 || dow == 7) return false;
    const auto& h = SampleHolidays();
    return !std::binary_search(h.begin(), h.end(), Date);
}

int32_t SampleTradingDayOnOrBefore(int32_t Date) {
    TDateTime day = IntToDate(Date);
    while (!IsSampleTradingDay(DateToInt(day))) day -= 1;
    return DateToInt(day);
}

double SampleUnitNav(const std::string& Code, int Kind, int32_t Date) {
    if (Kind == 3) return 1.0;
    const uint32_t seed = CodeSeed(Code);
    // A day without trading carries the value of the trading day before.
    const int i = WorkDayIndex(SampleTradingDayOnOrBefore(Date));
    // A start value between 0.8 and 1.6, a slow trend of -10% to +60% a year and two waves.
    const double base = 0.8 + double(seed % 800) / 1000.0;
    const double trend = (double(seed / 800 % 700) / 1000.0 - 0.1) / 250.0;
    const double phase = double(seed % 97);
    const double v = base * (1.0 + trend * i) * (1.0 + 0.06 * std::sin(i / 23.0 + phase) + 0.02 * std::sin(i / 5.0 + phase));
    // Published with four decimals, as the tables show them.
    return std::nearbyint(std::max(0.1, v) * 10000.0) / 10000.0;
}

double SampleAccNav(const std::string& Code, int Kind, int32_t Date) {
    if (Kind == 3) return 1.0;
    return std::nearbyint((SampleUnitNav(Code, Kind, Date) + double(CodeSeed(Code) % 300) / 1000.0) * 10000.0) / 10000.0;
}

double SampleClosedPrice(const std::string& Code, int32_t Date) {
    const double v = SampleUnitNav(Code, 2, Date);
    const int i = WorkDayIndex(Date);
    return std::nearbyint(v * (0.8 + 0.1 * std::sin(double(i) / 40.0)) * 1000.0) / 1000.0;
}

void SetSampleWorldSmall(bool Small) { GSmall = Small; }

std::vector<int32_t> SampleWorkDays(int Year, int32_t Last) {
    std::vector<int32_t> days;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= DaysInMonth(Year, m); ++d) {
            const int32_t date = Year * 10000 + m * 100 + d;
            if (date > Last) {
                m = 13;   // no later month either
                break;
            }
            if (IsSampleTradingDay(date)) days.push_back(date);
        }
    constexpr size_t SmallDays = 6;
    if (GSmall && days.size() > SmallDays) days.erase(days.begin(), days.end() - SmallDays);
    return days;
}

const std::vector<uint32_t>& SampleQuarterEnds() {
    static const std::vector<uint32_t> v = {20070331, 20061231, 20060930, 20060630};
    return v;
}

const std::vector<uint32_t>& SampleHalfYearEnds() {
    static const std::vector<uint32_t> v = {20061231, 20060630, 20051231};
    return v;
}

const std::vector<uint32_t>& SampleHistoryYears() {
    static const std::vector<uint32_t> v = {uint32_t(kSampleLatestDate / 10000), uint32_t(kSampleLatestDate / 10000 - 1),
                                            uint32_t(kSampleHistoryStart / 10000)};
    return v;
}

const std::vector<uint32_t>& SampleHistoryYearsOf(const std::string& Code) {
    static const std::vector<uint32_t> latest = {uint32_t(kSampleLatestDate / 10000)},
                                       two = {uint32_t(kSampleLatestDate / 10000), uint32_t(kSampleLatestDate / 10000 - 1)};
    if (IsSampleFund(Code)) return SampleHistoryYears();
    return SampleFacts(Code).Founded / 10000 >= kSampleLatestDate / 10000 ? latest : two;
}

int32_t SampleHistoryStart(const std::string& Code) {
    const int32_t oldest = int32_t(SampleHistoryYearsOf(Code).back()) * 10000 + 101;
    int32_t start = std::max(oldest, SampleFacts(Code).Founded);
    while (!IsSampleTradingDay(start)) start = DateToInt(IntToDate(start) + 1);
    return start;
}

std::vector<int32_t> SampleHistoryDays(const std::string& Code, int Year) {
    std::vector<int32_t> days = SampleWorkDays(Year, SampleFacts(Code).LastPublished);
    const int32_t start = SampleHistoryStart(Code);
    days.erase(days.begin(), std::lower_bound(days.begin(), days.end(), start));
    return days;
}

namespace {

// The same day Months months before Date (the month's last day where that month is shorter).
int32_t MonthsBefore(int32_t Date, int Months) {
    int y = Date / 10000, m = Date / 100 % 100 - Months;
    while (m <= 0) {
        m += 12;
        --y;
    }
    return y * 10000 + m * 100 + std::min(Date % 100, DaysInMonth(y, m));
}

}  // namespace

bool SampleGrowth(const std::string& Code, int Kind, SamplePeriod Period, int32_t AsOf, double& Percent) {
    const int32_t start = SampleHistoryStart(Code);
    const int32_t last = SampleTradingDayOnOrBefore(std::min(AsOf, SampleFacts(Code).LastPublished));
    int32_t from = 0;
    switch (Period) {
    case SamplePeriod::Week: from = DateToInt(IntToDate(AsOf) - 7); break;
    case SamplePeriod::Month: from = MonthsBefore(AsOf, 1); break;
    case SamplePeriod::Quarter: from = MonthsBefore(AsOf, 3); break;
    case SamplePeriod::HalfYear: from = MonthsBefore(AsOf, 6); break;
    case SamplePeriod::Year: from = MonthsBefore(AsOf, 12); break;
    case SamplePeriod::ThisYear: {
        // From the year's first value: the year's first trading day, or the history's start when later.
        const std::vector<int32_t> days = SampleHistoryDays(Code, AsOf / 10000);
        if (days.empty()) return false;
        from = days.front();
        break;
    }
    case SamplePeriod::SinceStart:
        // Only a history that begins with the fund itself tells its growth since it began.
        if (SampleFacts(Code).Founded < int32_t(SampleHistoryYearsOf(Code).back()) * 10000 + 101) return false;
        from = start;
        break;
    }
    if (from < start || last < start) return false;
    const double begin = SampleUnitNav(Code, Kind, SampleTradingDayOnOrBefore(from));
    Percent = (SampleUnitNav(Code, Kind, last) / begin - 1.0) * 100.0;
    return true;
}

int32_t SampleSwitchGroup(const std::string& Name) {
    if (Name.starts_with(kSampleHouse)) return int32_t(std::size(kHouses)) + 1;
    for (size_t h = 0; h < std::size(kHouses); ++h)
        if (Name.starts_with(kHouses[h])) return int32_t(h) + 1;
    return 0;
}

const std::vector<SamplePage>& SamplePages() {
    static const std::vector<SamplePage> pages = {
        {"FQR", 19, &SampleQuarterEnds(), false},   {"TZMX", 9, &SampleQuarterEnds(), false},
        {"CCTZ", 23, &SampleQuarterEnds(), false},  {"HYTZ", 12, &SampleQuarterEnds(), false},
        {"ZCTZ", 24, &SampleQuarterEnds(), false},  {"GSCC", 29, &SampleQuarterEnds(), false},
        {"CWZB", 18, &SampleHalfYearEnds(), false}, {"ZCFZ", 13, &SampleHalfYearEnds(), false},
        {"LRFP", 14, &SampleHalfYearEnds(), false}, {"CPTJ", 15, &SampleHalfYearEnds(), false},
        {"STSL", 11, &SampleHistoryYears(), true},  {"LSJJJZ", 32, &SampleHistoryYears(), false},
    };
    return pages;
}

const std::vector<uint32_t>& SamplePageDates(const std::string& Folder) {
    for (const SamplePage& p : SamplePages())
        if (Folder == p.Folder) return *p.Dates;
    static const std::vector<uint32_t> none;
    return none;
}

std::vector<SampleMarketFund> SampleWorldFunds() {
    std::vector<SampleMarketFund> all;
    for (int kind = 1; kind <= 3; ++kind) all.insert(all.end(), SampleMarket(kind).begin(), SampleMarket(kind).end());
    return all;
}

const std::vector<SampleFund>& SamplePageFunds() {
    static const std::vector<SampleFund> funds = [] {
        std::vector<SampleFund> all = SampleFunds();
        for (const char* kind : {"股票", "混合", "债券"})
            for (const SampleMarketFund& m : SampleMarket(1)) {
                const SampleFundFacts& facts = SampleFacts(m.Code);
                if (IsSampleFund(m.Code) || m.Name.find(kind) == std::string::npos || facts.LastPublished != kSampleLatestDate ||
                    facts.Founded >= kSampleHistoryStart)
                    continue;
                all.push_back({uint32_t(std::stoul(m.Code)), m.Code.c_str(), m.Name.c_str(), m.Kind});
                break;
            }
        return all;
    }();
    return funds;
}

bool IsSampleFund(const std::string& Code) {
    for (const SampleFund& s : SampleFunds())
        if (Code == s.CodeText) return true;
    return false;
}

namespace {

std::unordered_map<std::string, SampleFundFacts> MakeFacts() {
    // 000001: an actively allocated open-end fund, two dividends this year; 500001: a closed-end
    // fund listed a month after its contract took effect; 003003: a money-market fund that pays
    // its income out monthly (the sample shows the last payment) and split its units once.
    std::unordered_map<std::string, SampleFundFacts> facts;
    facts["000001"] = {22, 20020301, 20020315, 0, 0, 30.0,
                       {{20070226, 20070228, 20070301, 0.05}, {20070510, 20070514, 20070515, 0.05}}, {}, 1};
    facts["500001"] = {10, 20020408, 20020415, 20020515, 20170415, 20.0, {{20070416, 20070419, 20070420, 0.08}}, {}, 9};
    // Redemption suspended.
    facts["003003"] = {60, 20050520, 20050601, 0, 0, 85.5, {{20070525, 20070530, 20070531, 0.0123}}, {{20070402, 1.1}}, 2};
    for (int kind = 1; kind <= 3; ++kind) {
        const auto& market = SampleMarket(kind);
        for (size_t i = 0; i < market.size(); ++i) {
            SampleFundFacts& f = facts[market[i].Code];
            if (f.FundType == 0) {
                f.FundType = TypeByName(kind, market[i].Name);
                f.Status = kind == 2 ? 9 : 1;
                // Most funds are older than the history the server holds of them; a few were
                // founded within it (their history, and their growth since they began, start there).
                f.Founded = i % 23 == 5 ? 20070312 : i % 11 == 3 ? 20060905 : int32_t(20020104 + 10000 * (i % 3));
                // Its issue ran three weeks before; its units of the latest report, 亿份.
                f.IssueDate = DateToInt(IntToDate(f.Founded) - 21);
                f.Units = 2.0 + 0.8 * double(i % 37);
            }
            // A few funds of the net-value tables have not published the latest day's value yet.
            if (kind != 3 && i % 97 == 13) f.LastPublished = kSamplePrevDate;
        }
    }
    return facts;
}

}  // namespace

const SampleFundFacts& SampleFacts(const std::string& Code) {
    static const std::unordered_map<std::string, SampleFundFacts> facts = MakeFacts();
    static const SampleFundFacts none;
    const auto it = facts.find(Code);
    return it == facts.end() ? none : it->second;
}
