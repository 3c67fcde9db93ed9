#pragma once
// Purchases generated from the regular-investment plans of an account (.din): every plan day that
// has passed becomes a trade of type 11 once the fund's net value of that day is published in the
// fund's net-value history. Both the main window (all plans, whenever the latest net values
// arrive) and the plan window (the plan just accepted) use these routines.
//
// The plan days of one plan: month by month from StartMonth to EndMonth on DayOfMonth. A plan day
// beyond the month's end (day 31 in April, day 30 in February) is taken as the day after the
// month's last day, so the purchase is valued and dated at the first trading day after the month
// ends and no impossible date ever reaches the trade file. A plan day whose net value is not
// published yet gets no purchase now; it is recorded by a later run, never at a guessed value.
// Runs are idempotent: a purchase of the same fund, date (after the history lookup) and type 11
// is never recorded twice.
//
// One purchase per plan month: a plan keeps the month up to which its months are settled
// (TDinTouRecord::DoneMonth), and a settled month never gets a purchase again. Changing a plan
// settles the months its purchases bought under the plan as it was, so a new day, start or end
// does not buy them again; a new plan for a fund starts after the month of the fund's last plan
// purchase; a plan purchase the user deletes settles its month, so the deletion stays.
#include <cstdint>
#include <string>
#include <vector>

#include "uAccountFiles.h"
#include "uBonusRecords.h"
#include "uDefTypes.h"

// Year of a yyyymm month: yyyymm / 100 rounded (half to even).
int PlanYear(int32_t Month);
// True for a plan whose months are calendar months (1..12, years 1900..2099), whose end is not
// before its start and whose day is 1..31. Other plans have no plan days.
bool PlanIsValid(const TDinTouRecord& Plan);
// The plan days (yyyymmdd, real calendar dates, oldest first) that are due on Today: on or before
// Today, not after the plan's last month, and in a month after the plan's settled month. Empty
// while Today is before the first plan day.
std::vector<int32_t> PlanDueDates(const TDinTouRecord& Plan, int32_t Today);
// The plan month (yyyymm) of a purchase dated Date: the month of the latest plan day on or before
// Date (a purchase is dated on its plan day or the next trading day after it); 0 before the first.
int32_t PlanMonthOf(const TDinTouRecord& Plan, int32_t Date);
// Plan, about to be stored, with its settled month (DoneMonth): when it replaces Stored (the plan
// of the fund stored until now), Stored's settled month or the plan month (under Stored) of the
// fund's last plan purchase, whichever is later; a new plan (Stored null) the calendar month of
// the fund's last plan purchase (0 without one).
TDinTouRecord WithSettledMonths(TDinTouRecord Plan, const TDinTouRecord* Stored, const TArrAllRecord& Trades);
// For a plan purchase the user deletes: the plan of its fund settles the purchase's plan month.
// True when a plan changed.
bool SettleDeletedPurchase(TArrDinTouRecord& Plans, const TAllRecord& Purchase);

// A zeroed type-11 trade of the plan's fund on Date (Code, Name, FeeMode, DeductMode, TradeDate).
TAllRecord PlanCandidate(const TDinTouRecord& Plan, int32_t Date);
// The net value of the candidate's date from the fund's saved history: the day itself or the next
// trading day after it (TradeDate moves there), looking into the next year's file when the day lies
// after the last trading day of its year. Nav 0 when no published value can be found yet.
TAllRecord LookupPlanNav(TAllRecord Candidate);
// True when Trades hold a record with the same Code, TradeDate and TradeType.
bool TradeExists(const TArrAllRecord& Trades, const TAllRecord& Trade);
// The priced purchase: PlanAmount, FeeRate, RedeemFeeRate and DividendMode from the plan, Shares
// from CalcPlanShares, Mark 1.
TAllRecord PricePlanPurchase(const TDinTouRecord& Plan, TAllRecord Candidate);

// True when a due plan day of the plan has no recorded purchase yet.
bool PlanPurchasesMissing(const TArrAllRecord& Trades, const TDinTouRecord& Plan, int32_t Today);
// The history years to fetch for a plan with missing purchases: the plan's years up to the current
// year (and the year after the plan's last year, whose first trading days value a purchase due on
// the last days of December), skipping years whose file is saved, except the current year, whose
// file grows every trading day.
std::vector<int> PlanYearsToRequest(const TDinTouRecord& Plan, int32_t Today);

// Inserts every due purchase of the plans that now has a net value and is not recorded yet (the
// trade insertion of uBonusRecords.h with the dividend table Bonus, which may be null; Affected
// receives the dividend and split records the purchases touched). A purchase whose shares come to 0
// is skipped, or, with StopAtZeroShares, ends the run. Returns the records added, in the order added.
std::vector<TAllRecord> AddDuePlanPurchases(TArrAllRecord& Trades, const TArrDinTouRecord& Plans, int32_t Today,
                                            bool StopAtZeroShares, const TFundBonus* Bonus = nullptr,
                                            std::vector<TAffectedRecord>* Affected = nullptr);
// The records the purchases of a plan not yet recorded would touch: those of its fund after its
// first due plan day without a purchase (Shares -1), for the warning before the plan is stored.
std::vector<TAffectedRecord> PlanTouchedRecords(const TArrAllRecord& Trades, const TDinTouRecord& Plan, int32_t Today,
                                                const TFundBonus* Bonus);

// The same on the account's trade file with the saved dividend table, one read-modify-write under
// the account's lock (UpdateTrades): the purchases join whatever another window of the account wrote meanwhile, and
// the file is written only when a purchase was added. Trades receives the file's trades
// afterwards. A trade file that cannot be read now throws EF10DataError and changes nothing; a
// failed write gives Written false and leaves the old file.
struct TPlanRunResult {
    bool Written = true;                 // false: the new trade file could not be written
    std::vector<TAllRecord> Added;
    std::vector<TAffectedRecord> Affected;   // the dividend and split records the purchases touched
};
TPlanRunResult AddDuePlanPurchasesToFile(const std::string& Prefix, const TArrDinTouRecord& Plans, int32_t Today,
                                         bool StopAtZeroShares, AccountHeader& Header, TArrAllRecord& Trades);

// The same on the account's plan file, one read-modify-write under the account's lock (Unchanged
// for a trade that is no plan purchase or whose month was settled already).
TUpdateResult SettleDeletedPlanPurchase(const std::string& Prefix, const TAllRecord& Purchase);

// Today as yyyymmdd (local time).
int32_t TodayInt();
