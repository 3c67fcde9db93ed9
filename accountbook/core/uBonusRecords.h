#pragma once
// Dividend and split records found automatically: the dividend table Data/Account/FundBonus.F10
// lists every fund's dividends and splits; each event of a fund the account holds that the trade
// file does not record yet becomes a reinvested dividend (type 8), a cash dividend (type 9) or a
// split (type 10), one per share group (reinvest group: dividend mode 1; cash group: any other).
// The status file FundSsgk.F10 is rewritten from the same table. A second run finds the records
// of the first and adds nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "uDefTypes.h"
#include "records/uFundSsgk.h"

// One record added, with the figures that led to it (not rounded; the trade record's are).
struct TBonusRow {
    std::string Code;
    std::string Name;
    int32_t Date = 0;
    double Held = 0;           // shares of the group before the event
    int32_t TradeType = 0;     // 8, 9, 10
    int32_t DividendMode = 0;  // 1, 2
    double Nav = 0;            // the event's unit net value
    double PerUnit = 0;        // dividend per unit (0 for a split)
    double Ratio = 0;          // split ratio (0 for a dividend)
    double Cash = 0;           // type 9: held x dividend per unit
    double Reinvested = 0;     // type 8: held x dividend per unit / net value
    double AfterSplit = 0;     // type 10: held x ratio
};

// Shares of one fund held before Date in the two groups, over the trades dated strictly before it,
// counted as the holdings fold counts them (ApplyShares in FoldOrder); a group within
// ShareTolerance of zero holds nothing.
TGroupShares SharesBefore(const TArrAllRecord& Trades, const std::string& Code, int32_t Date);

// The detection over trades in memory: sorts Trades oldest first, inserts the missing records
// (each event's records in front of the trades of the event's date, which the event did not count)
// and renumbers; returns one row per record added. A record whose shares or amount round to 0.00
// is not added.
// A fund's events are taken in date order (equal dates as listed), whatever the table's order.
// Only funds that appear in Trades are looked at; an event with an impossible date, kind or value
// is passed over. Status receives one entry per fund of the table, held or not.
std::vector<TBonusRow> DetectBonus(TArrAllRecord& Trades, const TFundBonus& Bonus,
                                   std::vector<TFundSsgk_Fund>& Status);

enum class TBonusOutcome {
    Added,          // records were added and the trade file written
    NothingNew,     // the table was read; every event is recorded already
    NoTable,        // FundBonus.F10 is missing: nothing touched
    BadTable,       // FundBonus.F10 does not unpack or is not a dividend table: deleted, nothing else
    BadTrades,      // the trade file cannot be read, does not unpack or is locked: nothing touched
    Unreadable,     // FundBonus.F10 could not be read (it stays): nothing touched
    WriteFailed,    // the new trade file could not be written: the old one is kept
};

// The whole run on an account: reads FundBonus.F10, adds the missing records to <prefix>.rec by a
// read-modify-write under the account's lock (UpdateTrades), writes FundSsgk.F10. Rows receives
// the records added.
TBonusOutcome DetectBonusRecords(const std::string& Prefix, std::vector<TBonusRow>& Rows);
