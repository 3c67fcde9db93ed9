#pragma once
// The profit history of one fund of an account: for every day of the fund's net-value history on
// which the account held shares, the holding as the trades dated on or before that day fold it,
// valued at that day's net value. The history comes as the entries of the saved year files
// (Data/F10/Fund/LSJJJZ/<code>/), which LoadNavHistory reads in the order of the fund's date list.
#include <cstdint>
#include <string>
#include <vector>

#include "uDefTypes.h"
#include "records/uFundSeriesFiles.h"

struct TProfitDay {
    int32_t Date = 0;           // yyyymmdd
    double Nav = 0;             // unit net value of the day
    double Change = 0;          // change of the unit net value against the previous day
    double Growth = 0;          // the day's growth, a fraction
    double Shares = 0;
    double Invested = 0;
    double Redeemed = 0;
    double SwitchedOut = 0;
    double CashDividends = 0;

    bool HasMarketValue() const { return Nav > 0; }
    double MarketValue() const { return Shares * Nav; }
    double DayProfit() const { return Change * Shares; }
    double DayYield() const { return Growth * 100; }   // percent
    double TotalProfit() const { return Shares * Nav + Redeemed + SwitchedOut + CashDividends - Invested; }
    // A return needs money put in; without it there is none to show.
    bool HasTotalYield() const { return Invested > 0; }
    double TotalYield() const { return HasTotalYield() ? TotalProfit() / Invested * 100 : 0; }   // percent
};

// The rows of the fund Code: one per entry, in entry order, whose day lies in [Start, End] and on
// which the shares held are above 0. Trades of other funds are ignored; a day on which the fund's
// shares come out negative holds nothing.
std::vector<TProfitDay> ProfitHistory(const TArrAllRecord& Trades, const std::string& Code,
                                      const std::vector<TFundLSJJJZ_List>& Entries, int32_t Start, int32_t End);

// The fund's saved date list (<code>_DateList.F10): the years, newest first. False when the file is
// missing or of another kind; a file that does not unpack is deleted, to be fetched again.
bool LoadNavDateList(const std::string& Code, TF10DateListRec& DateList);
// <program folder>/Data/F10/Fund/LSJJJZ/<code>/<code>_DateList.F10; "" unless Code is six digits.
std::string NavDateListFileName(const std::string& Code);

// The entries of the saved year files of the years listed, in list order. A year whose file is
// missing, or of another kind or year, adds nothing. A file that does not unpack is deleted and
// the whole load fails (returns false).
bool LoadNavHistory(const std::string& Code, const std::vector<uint32_t>& Years, std::vector<TFundLSJJJZ_List>& Entries);
