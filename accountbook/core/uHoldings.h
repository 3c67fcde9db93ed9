#pragma once
// Holdings are never stored: the trades of an account are folded into one holding per fund
// (FoldHoldings), valued at the latest net values (ApplyLatestNav, ValueHolding, TAccountTotals).
// Generated plan purchases take the net value of their date from the fund's net-value history
// (LookupHistoricalNav) and their shares from the plan amount (CalcPlanShares).
#include <cstdint>
#include <string>
#include <vector>

#include "uDefTypes.h"
#include "records/uFundSeriesFiles.h"

// Folds the trades into holdings sorted by code (larger first). The trades are counted by date,
// oldest first, those of one date in the order stored (FoldOrder), so the holdings agree with the
// profit history's latest day whatever order the file holds them in. Shares are counted in two
// groups, reinvested dividends (DividendMode 1) and cash (any other mode), as the dividend and split
// detection counts them: a split sets the count of its own group only. Shares within ShareTolerance
// of zero are zero (a fully redeemed fund stays, held out, with its totals); a fund whose shares
// come out negative is left out. Each fund keeps the name of its last trade in the array.
TArrCCMXRecord FoldHoldings(const TArrAllRecord& Trades);
// One trade's money added to a holding's Invested, Redeemed, SwitchedOut and CashDividends, as the
// fold counts it (a switch-out at Shares x Nav x (1 - fee rate)).
void AddTradeAmounts(TCCMXRecord& Totals, const TAllRecord& Trade);
// Loads <prefix>.rec and folds it; a damaged file throws EF10DataError.
TArrCCMXRecord FoldHoldings(const std::string& Prefix);

// One fund's latest values from the latest net-value table (101010_7000.F10 below Data/Account/).
struct TLatestNav {
    std::string Code;
    float Nav = 0;          // today's unit net value
    float AccNav = 0;       // today's accumulated net value
    float PrevNav = 0;      // previous unit net value
    float PrevAccNav = 0;   // previous accumulated net value
};
struct TLatestNavTable {
    int32_t NavDate = 0;    // date of today's values, yyyymmdd
    std::vector<TLatestNav> Funds;
};
// Where the account book keeps the latest net-value table.
std::string LatestNavFileName();
// Sets Nav, AccNav, PrevNav and PrevAccNav of every holding from the first fund of the table whose
// code, trimmed, equals the holding's code (0 for a fund without an entry); returns the table's
// date. A caller without a usable table leaves the holdings as they are.
int32_t ApplyLatestNav(TArrCCMXRecord& Holdings, const TLatestNavTable& Table);
// Reads LatestNavFileName() through the market-table reader: false when the file is missing or has
// another header than the open-end net-value table (group 31, kind 41); a file that does not unpack
// (or whose count cannot be allocated) is deleted, to be fetched again, and gives false too. A file
// that could not be read stays (false).
bool LoadLatestNavTable(TLatestNavTable& Table);
// The whole step: the saved table applied to the holdings; returns the date of its values, or 0
// (holdings left as they are) when there is no usable table.
int32_t ApplyLatestNav(TArrCCMXRecord& Holdings);

// Figures of one holding at its latest net values; sets its TotalProfit and TotalYield.
struct THoldingValue {
    bool HasMarketValue = false;   // Shares and Nav both > 0
    double MarketValue = 0;
    bool HasDayGain = false;       // Shares, Nav and PrevNav all > 0
    double DayProfit = 0;
    double DayYield = 0;           // percent
};
THoldingValue ValueHolding(TCCMXRecord& Holding);

// Totals over the rows shown.
struct TAccountTotals {
    double Shares = 0;
    double MarketValue = 0;
    double DayProfit = 0;
    double TotalProfit = 0;
    double Invested = 0;
    double CashDividends = 0;
    double Redeemed = 0;
    double SwitchedOut = 0;
    void Add(const TCCMXRecord& Holding, const THoldingValue& Value);
    // Total day yield and total yield in percent; both only when the sum invested is > 0.
    bool HasYields() const { return Invested > 0; }
    double DayYield() const { return HasYields() ? DayProfit * 100 / Invested : 0; }
    double TotalYield() const { return HasYields() ? TotalProfit * 100 / Invested : 0; }
};

// <program folder>/Data/F10/Fund/LSJJJZ/<code>/<code>_<year>.F10; "" unless Code is six digits.
std::string NavHistoryFileName(const std::string& Code, int Year);
// The entry walk over a year (newest first, as the server sends it): the entry of the trade date,
// else the next listed date after it (TradeDate moves there). A date after the newest entry has
// no value yet and gives Nav 0. The value is cut to four decimals.
TAllRecord PickHistoricalNav(TAllRecord Trade, const std::vector<TFundLSJJJZ_List>& Entries);
// The fund's saved year file of the net-value history: false when missing, unreadable or of another
// kind; a file that does not unpack is deleted, to be fetched again (ReadCacheFile).
bool LoadNavYear(const std::string& Code, int Year, TFundLSJJJZData& Data);
// The trade with Nav (and maybe TradeDate) from the fund's saved year file; every problem gives
// Nav 0 (a file that does not unpack is deleted; a file of another kind or year is left alone).
TAllRecord LookupHistoricalNav(TAllRecord Trade);

// Shares bought with PlanAmount at Nav after the purchase fee, rounded to two decimals (halves
// to even); 0 on any arithmetic failure.
double CalcPlanShares(const TAllRecord& Trade);
