#pragma once
// What the trade dialogs and the trade list work out from an account's trades: the holding lines
// a redemption or switch chooses from (one per fund and dividend group), the figures and filters
// of the trade list, and the changes it makes to the trade array (modify, delete). Pure C++: the
// windows show what these compute, and the caller writes the trade file.
#include <cstdint>
#include <string>
#include <vector>

#include "uBonusRecords.h"
#include "uDefTypes.h"

// The fields of one trade that a trade dialog shows and collects; the caller builds the record from
// them. LoadFrom takes them from a stored trade (to edit it), StoreTo puts them into a record.
struct TTradeFields {
    std::string FundCode;
    std::string FundName;
    int32_t TradeType = 0;
    int32_t TradeDate = 0;      // yyyymmdd
    double Nav = 0;
    double FeeRate = 0;         // percent
    double Shares = 0;
    int32_t DividendMode = 1;
    void LoadFrom(const TAllRecord& Trade);
    void StoreTo(TAllRecord& Trade) const;
};

// One fund's shares in one dividend group: DividendMode 1 holds the reinvested group, 2 every other
// mode. Name is the name of the fund's last trade.
struct THoldingLine {
    std::string Code;
    std::string Name;
    double Shares = 0;
    int32_t DividendMode = 1;
};
// Lines of every fund whose group count is above 0 (ShareTolerance), funds in order of first
// appearance, the reinvested line of a fund before its cash line. Shares are counted as the
// holdings fold counts them (ApplyShares in FoldOrder).
std::vector<THoldingLine> HoldingLines(const TArrAllRecord& Trades);
// The same over the trades dated on or before Date: what was held on that day.
std::vector<THoldingLine> HoldingLinesUpTo(const TArrAllRecord& Trades, int32_t Date);
// The shares of Code's dividend group (1 reinvested, any other mode cash) held on Date.
double HeldOnDate(const TArrAllRecord& Trades, const std::string& Code, int32_t DividendMode, int32_t Date);
// The shares a switch brings into the other fund: the out value less the fee (FeeRate in percent),
// at the in fund's net value. Not rounded.
double SwitchInShares(double OutNav, double OutShares, double FeeRate, double InNav);
// The lines a redemption or switch offers: at least 0.9 shares.
std::vector<THoldingLine> OfferedLines(const std::vector<THoldingLine>& Lines);
// Loads <prefix>.rec and builds its lines; a missing file gives none, a damaged one throws.
std::vector<THoldingLine> LoadHoldingLines(const std::string& Prefix);
// The text a fund list shows for a line or a fund: name + "（" + code + "）".
std::string FundEntryText(const std::string& Code, const std::string& Name);

// Sorts the trades by date, oldest first, keeping the order of trades of one date as it was (a
// split and a purchase of one day fold in the order they were entered), and sets Seq to the
// position.
void SortTradesByDate(TArrAllRecord& Trades);
// Replaces the trade at Index with Record (its Seq is reassigned) and sorts by date: the user's
// edit, so a dividend or split record is stored hand-corrected (uDefTypes.h). The dividend
// and split records dated after the earlier of the old and the new date, of the old and of the new
// fund, are touched: dropped and counted again where the table (Bonus, may be null) rebuilds them,
// kept otherwise (uBonusRecords.h); Affected (when given) receives the touched records. False, and
// nothing changed, for an index out of range.
bool ModifyTrade(TArrAllRecord& Trades, size_t Index, const TAllRecord& Record, const TFundBonus* Bonus = nullptr,
                 std::vector<TAffectedRecord>* Affected = nullptr);
// Removes the trade at Index and sorts by date; the fund's later records are touched as above.
bool DeleteTrade(TArrAllRecord& Trades, size_t Index, const TFundBonus* Bonus = nullptr,
                 std::vector<TAffectedRecord>* Affected = nullptr);

// The trade list's figures of one trade; Latest is the fund's latest unit net value (0: none).
struct TTradeFigures {
    bool HasAmount = false;
    double Amount = 0;       // money paid or received (with the fee for buys)
    bool HasFee = false;
    double Fee = 0;
    bool HasCost = false;    // purchases, subscriptions and plan purchases
    double CostNav = 0;      // net value including the purchase fee
    double BreakEvenNav = 0; // net value at which a redemption (0.5 % fee) neither wins nor loses
    bool HasLatestValue = false;
    double LatestValue = 0;  // shares at the latest net value
};
TTradeFigures TradeFigures(const TAllRecord& Trade, double Latest);

// The trade list's filters: a fund name or "所有基金", a type name or "所有交易", a period of two
// yyyymmdd dates (both ends included).
struct TTradeFilter {
    std::string FundName = "所有基金";
    std::string TypeName = "所有交易";
    int32_t From = 0;
    int32_t To = 0;
    bool Passes(const TAllRecord& Trade) const;
};

// The unit net value of Date from the fund's saved year file of the net-value history (an entry of
// exactly that date): false when the code is not six digits, the file is missing, of another kind,
// or holds no such entry; a file that does not unpack is deleted, to be fetched again.
bool SavedDayNav(const std::string& Code, int32_t Date, double& Nav);
// The newest date on or before Date with a saved net value of the fund (its year files of Date's
// year and before); 0 when none is saved.
int32_t NewestSavedNavDate(const std::string& Code, int32_t Date);
