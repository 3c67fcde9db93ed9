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
// The first day of the history the server holds (its year files start with this year).
constexpr int32_t kSampleHistoryStart = 20050101;

struct SampleMarketFund {
    std::string Code, Name;
    int Kind;  // 1 open-end, 2 closed-end, 3 money-market
};

// The funds of one kind in the market tables: that kind's sample funds first, then generated ones.
const std::vector<SampleMarketFund>& SampleMarket(int Kind);

// Unit net value of a fund on a working day (money-market funds: 1.0; weekends carry the value
// of the Friday before). Deterministic: the same everywhere for one code and date.
double SampleUnitNav(const std::string& Code, int Kind, int32_t Date);
// Accumulated net value: the unit value plus the dividends paid out since the fund began.
double SampleAccNav(const std::string& Code, int Kind, int32_t Date);
// A closed-end fund's market price on a day (a discount to its net value that moves slowly).
double SampleClosedPrice(const std::string& Code, int32_t Date);

// A small world (SampleData --small, the fuzz seeds): a handful of funds per kind, and only the last
// few working days of every span of days, so that each file holds a header and a few records.
void SetSampleWorldSmall(bool Small);

// Working days (Monday to Friday) of a year up to Last (inclusive), as yyyymmdd, oldest first.
std::vector<int32_t> SampleWorkDays(int Year, int32_t Last = kSampleLatestDate);
