#pragma once
// One sample world for every file family: the funds of the market (the sample funds first, then a
// few thousand generated ones per kind) and one net value per fund and working day, so that a fund
// shows the same value on a date in the market tables, its profile page, the estimates, its
// history years and trend files, and the sample account's trades.
#include <cstdint>
#include <string>
#include <vector>

#include "SampleData.h"

// The date of the latest published net values, and the working day before it.
constexpr int32_t kSampleLatestDate = 20070615;
constexpr int32_t kSamplePrevDate = 20070614;
// When the latest day's tables and estimates were last updated (after that day's close, its net
// values published), as the tables show it; and its time of day in minutes.
inline constexpr const char* kSampleUpdateTime = "2007-06-15 20:30:00";
constexpr int kSampleUpdateMinute = 20 * 60 + 30;
// The first day of the history the server holds (its year files start with this year).
constexpr int32_t kSampleHistoryStart = 20050101;

struct SampleMarketFund {
    std::string Code, Name;
    int Kind;  // 1 open-end, 2 closed-end, 3 money-market
};

// The funds of one kind in the market tables: that kind's sample funds first, then generated ones.
const std::vector<SampleMarketFund>& SampleMarket(int Kind);

// Unit net value of a fund on a trading day (money-market funds: 1.0; a weekend or an exchange
// holiday carries the value of the trading day before). Deterministic: the same everywhere for
// one code and date.
double SampleUnitNav(const std::string& Code, int Kind, int32_t Date);
// Accumulated net value: the unit value plus the dividends paid out since the fund began.
double SampleAccNav(const std::string& Code, int Kind, int32_t Date);
// A closed-end fund's market price on a day (a discount to its net value that moves slowly).
double SampleClosedPrice(const std::string& Code, int32_t Date);

// The report periods the world has published by its latest date, newest first: quarter ends
// (holdings pages), half-year ends (statements, trading statistics, unit structure) and the years
// of the net-value and premium histories.
const std::vector<uint32_t>& SampleQuarterEnds();
const std::vector<uint32_t>& SampleHalfYearEnds();
const std::vector<uint32_t>& SampleHistoryYears();
// The years of a fund's net-value history, newest first: the whole history for a sample fund, the
// last two years for the generated funds of the market (only the latest for one founded in it).
const std::vector<uint32_t>& SampleHistoryYearsOf(const std::string& Code);

// A page of the fund window with a date list: its folder below F10DATA/XFile/Fund/, its group,
// and the dates its list offers (one file per date on the server).
struct SamplePage {
    const char* Folder;
    uint8_t Group;
    const std::vector<uint32_t>* Dates;
    bool ClosedEndOnly;   // the premium page: only a closed-end fund has one
};
const std::vector<SamplePage>& SamplePages();
// The dates of the page in Folder (empty for an unknown folder).
const std::vector<uint32_t>& SamplePageDates(const std::string& Folder);

// A dividend of a sample fund: cash per unit, paid to the units held on RecordDate, taken off the
// net value on ExDate (the working day after), announced a few days before.
struct SampleDividend {
    int32_t AnnounceDate, RecordDate, ExDate;
    double PerUnit;   // yuan per unit
};

// A split of a fund's units: each unit held becomes Ratio units on Date.
struct SampleSplit {
    int32_t Date;
    double Ratio;
};

// The facts of a fund that several files carry: every family takes them from here. The sample
// funds have all of them; a generated fund of the market has its type, its status and its latest
// published day (the rest stays zero: no page of its own tells them).
struct SampleFundFacts {
    int32_t FundType = 0;     // the type code of the status tables; FundTypeText gives the shown text
    int32_t IssueDate = 0;    // the first day of its issue
    int32_t Founded = 0;      // its contract took effect (成立日期)
    int32_t Listed = 0;       // closed-end: listed on the exchange; else 0
    int32_t TermEnd = 0;      // closed-end: the end of its term; else 0
    double Units = 0;         // units outstanding at the latest report, 亿份
    std::vector<SampleDividend> Dividends;   // oldest first, all within the world
    std::vector<SampleSplit> Splits;         // oldest first, all within the world
    int32_t Status = 1;       // purchase and redemption status of the status tables
    // The latest day whose net value is published: the world's latest day, or the day before for
    // the few funds that have not published it yet (the market tables show "-" for them).
    int32_t LastPublished = kSampleLatestDate;
};
// The facts of any fund of the market (SampleMarket); a code outside the world has none (all zero).
const SampleFundFacts& SampleFacts(const std::string& Code);
// Every fund of the market: the open-end, closed-end and money-market funds, each once.
std::vector<SampleMarketFund> SampleWorldFunds();
// A fund's entry of the dividend table: its type, status and switch group, and its dividends (on
// their ex-dividend days) and splits, each with its net value of the day.
struct TFundBonusInfoRec;
TFundBonusInfoRec SampleBonusEntry(const std::string& Code, const std::string& Name, int Kind);
// The funds whose every page has files: the sample funds, then one stock fund, one mixed fund and
// one bond fund of the market (the first of each kind of name whose history spans the server's years).
const std::vector<SampleFund>& SamplePageFunds();
// True for the handful of sample funds (SampleFunds), whose every page has files.
bool IsSampleFund(const std::string& Code);

// A small world (SampleData --small, the fuzz seeds): a handful of funds per kind, and only the last
// few working days of every span of days, so that each file holds a header and a few records.
void SetSampleWorldSmall(bool Small);

// The weekdays on which the exchanges were closed (New Year, the Spring Festival week, the May Day
// week and the National Day week of the world's years), as yyyymmdd, oldest first. No fund
// publishes a net value on them.
const std::vector<int32_t>& SampleHolidays();
// True for a weekday that is no exchange holiday.
bool IsSampleTradingDay(int32_t Date);
// The trading day on Date or the last one before it.
int32_t SampleTradingDayOnOrBefore(int32_t Date);

// Trading days (Monday to Friday, exchange holidays left out) of a year up to Last (inclusive), as
// yyyymmdd, oldest first.
std::vector<int32_t> SampleWorkDays(int Year, int32_t Last = kSampleLatestDate);
// The first day of a fund's net-value history: the first trading day of the oldest year of its
// history (SampleHistoryYearsOf), or its founding day when it was founded later.
int32_t SampleHistoryStart(const std::string& Code);
// The trading days of a year of a fund's history: from its history's start to its latest published day.
std::vector<int32_t> SampleHistoryDays(const std::string& Code, int Year);

// The growth of the returns ranking, computed from a fund's own history: from the value of the
// period's start (the last value on or before it) to the fund's latest value on or before
// AsOf, in per cent. False where the history does not reach back to the period's start.
enum class SamplePeriod { Week, Month, Quarter, HalfYear, Year, ThisYear, SinceStart };
bool SampleGrowth(const std::string& Code, int Kind, SamplePeriod Period, int32_t AsOf, double& Percent);

// A fund company's switch group: the funds of one company share it (the house its name begins
// with; the sample funds are all of the sample company). 0 for a fund of no known company.
int32_t SampleSwitchGroup(const std::string& Name);
