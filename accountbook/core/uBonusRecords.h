#pragma once
// Dividend and split records found automatically: the dividend table Data/Account/FundBonus.F10
// lists every fund's dividends and splits; each event of a fund the account holds that the trade
// file does not record yet becomes a reinvested dividend (type 8), a cash dividend (type 9) or a
// split (type 10), one per share group (reinvest group: dividend mode 1; cash group: any other).
// The status file FundSsgk.F10 is rewritten from the same table. A second run finds the records
// of the first and adds nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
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

// The shares of a group and a share count after a split are set, not added: the fold takes a split
// record's Shares as the group's count. A record covers the share group of its dividend mode, and a
// dividend record also the group its type pays (reinvested: 1, cash: 2); the detection adds records
// only for the groups that hold shares and that no record of the event covers, so a half of a
// mixed dividend that was deleted comes back at the next run.

// The detection over trades in memory: counts again the records that await their recount
// (RecountAwaitingRecords, below; Recounted receives them), sorts Trades oldest first, inserts the
// missing records (each event's records in front of the trades of the event's date, which the
// event did not count) and renumbers; returns one row per record added. A record whose shares or
// amount round to 0.00 is not added.
// A fund's events are taken in date order (equal dates as listed), whatever the table's order.
// Only funds that appear in Trades are looked at; an event with an impossible date, kind or value
// is passed over. Status receives one entry per fund of the table, held or not.
struct TAffectedRecord;
std::vector<TBonusRow> DetectBonus(TArrAllRecord& Trades, const TFundBonus& Bonus,
                                   std::vector<TFundSsgk_Fund>& Status, std::vector<TAffectedRecord>* Recounted = nullptr);

enum class TBonusOutcome {
    Added,          // records were added and the trade file written
    NothingNew,     // the table was read; every event is recorded already (records awaiting their
                    // recount may have been counted again and written)
    NoTable,        // FundBonus.F10 is missing: nothing touched
    BadTable,       // FundBonus.F10 does not unpack or is not a dividend table: deleted, nothing else
    BadTrades,      // the trade file cannot be read, does not unpack or is locked: nothing touched
    NoLock,         // the account's lock file could not be created: nothing touched
    Unreadable,     // FundBonus.F10 could not be read (it stays): nothing touched
    WriteFailed,    // the new trade file could not be written: the old one is kept
};

// The saved dividend table (Data/Account/FundBonus.F10), read without the network: false when it is
// missing, cannot be read, or is damaged (a damaged one is deleted, to be fetched again).
bool LoadSavedBonusTable(TFundBonus& Bonus);

// ---- Dividend and split records a trade change touches.
// A dividend or split record was counted from the trades before its date: a trade that enters,
// leaves or moves in a fund's history before it makes its amount stale. What happens to such a
// record:
// - the user corrected it (hand-corrected mark, uDefTypes.h): kept as it is;
// - no dividend table is saved: kept for now and marked to be counted again once a table is there
//   (RecountAwaitingRecords);
// - the table holds its event: dropped and counted again at once after the change, so the holdings
//   never show a gap;
// - the table does not hold its event: kept as it is, since nothing can count it again.
// The caller tells the user which records a change touches and what becomes of them: before
// writing where the user asked for the change, afterwards where the change was made without a
// question.

// A fund whose history a change alters: its records dated after Date are touched.
struct TTouchedFund {
    std::string Code;
    int32_t Date = 0;
};

enum class TRecordFate {
    Recounted,     // dropped and counted again from the table
    NotInTable,    // kept as it is: the table does not hold its event
    Corrected,     // kept as it is: the user corrected it (hand-corrected mark)
    NoTable,       // kept for now: no dividend table is saved; counted again once one is there
};
struct TAffectedRecord {
    TAllRecord Record;          // as it was before the change
    TRecordFate Fate = TRecordFate::NotInTable;
    double Shares = 0;          // Recounted: the amount now (0: the group holds nothing, no record)
};

// Applies Change to Trades under that rule. Target is the index of the trade Change edits or
// removes (npos: none); Change receives its index after the stale records left. Bonus may be null
// (no table: every touched record not corrected by the user is marked to await its recount).
// Returns the touched records, in array order.
std::vector<TAffectedRecord> ChangeTrades(TArrAllRecord& Trades, const std::vector<TTouchedFund>& Touched,
                                          const TFundBonus* Bonus, size_t Target,
                                          const std::function<void(TArrAllRecord& Trades, size_t Target)>& Change);

// The whole insertion of new trades: every fund a new record touches (both sides of a switch)
// from the record's date, under the rule above; the rest sorted oldest first with renumbering, the
// new records appended with the following Seq values, and, where records were dropped, the
// detection run again on their events (which sorts the trades by date). The caller writes the file.
void InsertTrades(TArrAllRecord& Trades, const std::vector<TAllRecord>& NewRecords, const TFundBonus* Bonus = nullptr,
                  std::vector<TAffectedRecord>* Affected = nullptr);

// The records a change from the dates of Touched would touch, before it is made (Shares -1: the new
// amount is known only once the trades are there), for a warning given before anything is known of
// the new trades but their fund and first date.
std::vector<TAffectedRecord> TouchedRecords(const TArrAllRecord& Trades, const std::vector<TTouchedFund>& Touched,
                                            const TFundBonus* Bonus);
// Adds the records of a further change to those of earlier ones: a record touched again keeps its
// first state before and takes its latest fate.
void MergeAffected(std::vector<TAffectedRecord>& Into, const std::vector<TAffectedRecord>& More);

// The records that await their recount (marked by a change made without a table), counted again
// from Bonus: a record whose event the table holds is dropped and counted again (its events only,
// as a change does), any other keeps its figures and loses the mark (it is said once). A record
// the user corrected meanwhile carries no such mark. Returns them, in array order, with their fate.
std::vector<TAffectedRecord> RecountAwaitingRecords(TArrAllRecord& Trades, const TFundBonus& Bonus);

// The list of touched records the warnings show, one line each (empty when there are none).
std::string AffectedRecordsText(const std::vector<TAffectedRecord>& Affected);
// True when a record of Affected was kept with figures the table cannot confirm (not recounted).
bool AnyKept(const std::vector<TAffectedRecord>& Affected);

// The whole run on an account: reads FundBonus.F10, counts again the records awaiting their recount
// and adds the missing records to <prefix>.rec by a read-modify-write under the account's lock
// (UpdateTrades), writes FundSsgk.F10. Rows receives the records added, Recounted (when given) the
// records that awaited their recount and what became of them.
TBonusOutcome DetectBonusRecords(const std::string& Prefix, std::vector<TBonusRow>& Rows,
                                 std::vector<TAffectedRecord>* Recounted = nullptr);
