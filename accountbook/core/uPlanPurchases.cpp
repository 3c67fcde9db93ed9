#include "uPlanPurchases.h"

#include <algorithm>

#include "base/AtomicFile.h"
#include "uAccountFiles.h"
#include "base/uFormat.h"
#include "uHoldings.h"
#include "base/uTimeUtils.h"

int PlanYear(int32_t Month) { return static_cast<int>(RoundHalfEven(Month / 100.0)); }

bool PlanIsValid(const TDinTouRecord& Plan) {
    auto validMonth = [](int32_t m) { return m / 100 >= 1900 && m / 100 <= 2099 && m % 100 >= 1 && m % 100 <= 12; };
    return validMonth(Plan.StartMonth) && validMonth(Plan.EndMonth) && Plan.EndMonth >= Plan.StartMonth &&
           Plan.DayOfMonth >= 1 && Plan.DayOfMonth <= 31;
}

namespace {

// One plan day of a plan.
struct TPlanDay {
    int32_t Month = 0;   // the plan month, yyyymm
    int32_t Raw = 0;     // year x 10000 + month x 100 + the plan's day, whether the month has it or not
    int32_t Date = 0;    // the calendar date: Raw, or the day after the month's last day
};

// Every plan day from the plan's first month to its last, oldest first, whatever today is.
std::vector<TPlanDay> PlanDays(const TDinTouRecord& Plan) {
    std::vector<TPlanDay> days;
    if (!PlanIsValid(Plan)) return days;
    const int32_t d = Plan.DayOfMonth;
    const int32_t last = Plan.EndMonth * 100 + d;
    const int firstYear = PlanYear(Plan.StartMonth);
    const int count = (PlanYear(Plan.EndMonth) - firstYear + 1) * 12;
    for (int k = 0; k < count; ++k) {
        const int m = Plan.StartMonth % 100 + k;
        int month = m % 12;
        int year = firstYear + m / 12;
        if (month == 0) {
            month = 12;
            year -= 1;
        }
        TPlanDay day;
        day.Month = year * 100 + month;
        day.Raw = year * 10000 + month * 100 + d;
        if (day.Raw > last) break;
        if (d <= DaysInMonth(year, month))
            day.Date = day.Raw;
        else if (month == 12)
            day.Date = (year + 1) * 10000 + 101;
        else
            // The plan day does not exist this month: the day after the month's last day.
            day.Date = year * 10000 + (month + 1) * 100 + 1;
        days.push_back(day);
    }
    return days;
}

// The date of the fund's latest plan purchase (type 11); 0 when it has none.
int32_t LastPlanPurchase(const TArrAllRecord& Trades, const std::string& Code) {
    int32_t last = 0;
    for (const TAllRecord& t : Trades)
        if (t.Code == Code && t.TradeType == ttPlanPurchase) last = std::max(last, t.TradeDate);
    return last;
}

}  // namespace

std::vector<int32_t> PlanDueDates(const TDinTouRecord& Plan, int32_t Today) {
    std::vector<int32_t> dates;
    if (Today < Plan.StartMonth * 100 + Plan.DayOfMonth) return dates;
    for (const TPlanDay& day : PlanDays(Plan)) {
        if (day.Raw > Today) break;
        if (day.Month > Plan.DoneMonth) dates.push_back(day.Date);
    }
    return dates;
}

int32_t PlanMonthOf(const TDinTouRecord& Plan, int32_t Date) {
    int32_t month = 0;
    for (const TPlanDay& day : PlanDays(Plan)) {
        if (day.Date > Date) break;
        month = day.Month;
    }
    return month;
}

TDinTouRecord WithSettledMonths(TDinTouRecord Plan, const TDinTouRecord* Stored, const TArrAllRecord& Trades) {
    const int32_t last = LastPlanPurchase(Trades, Plan.Code);
    if (Stored)
        Plan.DoneMonth = std::max(Stored->DoneMonth, last != 0 ? PlanMonthOf(*Stored, last) : 0);
    else
        Plan.DoneMonth = last / 100;
    return Plan;
}

bool SettleDeletedPurchase(TArrDinTouRecord& Plans, const TAllRecord& Purchase) {
    if (Purchase.TradeType != ttPlanPurchase) return false;
    for (TDinTouRecord& p : Plans) {
        if (p.Code != Purchase.Code) continue;
        const int32_t month = PlanMonthOf(p, Purchase.TradeDate);
        if (month <= p.DoneMonth) return false;
        p.DoneMonth = month;
        return true;
    }
    return false;
}

TUpdateResult SettleDeletedPlanPurchase(const std::string& Prefix, const TAllRecord& Purchase) {
    if (Purchase.TradeType != ttPlanPurchase) return TUpdateResult::Unchanged;
    return UpdatePlans(Prefix, [&Purchase](TArrDinTouRecord& Plans) { return SettleDeletedPurchase(Plans, Purchase); });
}

TAllRecord PlanCandidate(const TDinTouRecord& Plan, int32_t Date) {
    TAllRecord t;
    t.Code = Plan.Code;
    t.Name = Plan.Name;
    t.FeeMode = Plan.FeeMode;
    t.DeductMode = Plan.DeductMode;
    t.TradeType = ttPlanPurchase;
    t.TradeDate = Date;
    return t;
}

TAllRecord LookupPlanNav(TAllRecord Candidate) {
    TAllRecord found = LookupHistoricalNav(Candidate);
    if (found.Nav != 0) return found;
    // No value: either the year's file is missing or unusable, or the day lies after the last
    // entry of its year. Only in the second case, and only when the next year's file is there (the
    // year is over), does the first trading day of the next year stand for it.
    const int year = Candidate.TradeDate / 10000;
    TAllRecord probe = Candidate;
    probe.TradeDate = year * 10000 + 101;
    if (LookupHistoricalNav(probe).Nav == 0) return found;
    probe.TradeDate = (year + 1) * 10000 + 101;
    TAllRecord next = LookupHistoricalNav(probe);
    return next.Nav != 0 ? next : found;
}

bool TradeExists(const TArrAllRecord& Trades, const TAllRecord& Trade) {
    for (const TAllRecord& t : Trades)
        if (t.Code == Trade.Code && t.TradeDate == Trade.TradeDate && t.TradeType == Trade.TradeType) return true;
    return false;
}

TAllRecord PricePlanPurchase(const TDinTouRecord& Plan, TAllRecord Candidate) {
    Candidate.PlanAmount = Plan.Amount;
    Candidate.FeeRate = Plan.FeeRate;
    Candidate.RedeemFeeRate = Plan.RedeemFeeRate;
    Candidate.Shares = CalcPlanShares(Candidate);
    Candidate.DividendMode = Plan.DividendMode;
    Candidate.Mark = 1;
    return Candidate;
}

bool PlanPurchasesMissing(const TArrAllRecord& Trades, const TDinTouRecord& Plan, int32_t Today) {
    for (int32_t date : PlanDueDates(Plan, Today))
        if (!TradeExists(Trades, LookupPlanNav(PlanCandidate(Plan, date)))) return true;
    return false;
}

std::vector<int> PlanYearsToRequest(const TDinTouRecord& Plan, int32_t Today) {
    std::vector<int> years;
    if (!PlanIsValid(Plan) || PlanDueDates(Plan, Today).empty()) return years;
    const int current = Today / 10000;
    const int last = std::min(PlanYear(Plan.EndMonth) + 1, current);
    for (int y = PlanYear(Plan.StartMonth); y <= last; ++y) {
        const std::string file = NavHistoryFileName(Plan.Code, y);
        if (file.empty()) return {};
        if (FileExists(file) && y != current) continue;
        years.push_back(y);
    }
    return years;
}

std::vector<TAllRecord> AddDuePlanPurchases(TArrAllRecord& Trades, const TArrDinTouRecord& Plans, int32_t Today,
                                            bool StopAtZeroShares, const TFundBonus* Bonus,
                                            std::vector<TAffectedRecord>* Affected) {
    std::vector<TAllRecord> added;
    if (Affected) Affected->clear();
    for (const TDinTouRecord& plan : Plans) {
        for (int32_t date : PlanDueDates(plan, Today)) {
            const TAllRecord valued = LookupPlanNav(PlanCandidate(plan, date));
            if (valued.Nav == 0 || TradeExists(Trades, valued)) continue;
            const TAllRecord purchase = PricePlanPurchase(plan, valued);
            if (purchase.Shares == 0) {
                if (StopAtZeroShares) return added;
                continue;
            }
            std::vector<TAffectedRecord> affected;
            InsertTrades(Trades, {purchase}, Bonus, &affected);
            if (Affected) MergeAffected(*Affected, affected);
            // A recount sorts the trades: the purchase is found by its fund, date and type.
            for (const TAllRecord& t : Trades)
                if (t.Code == purchase.Code && t.TradeDate == purchase.TradeDate && t.TradeType == purchase.TradeType)
                    added.push_back(t);
        }
    }
    return added;
}

std::vector<TAffectedRecord> PlanTouchedRecords(const TArrAllRecord& Trades, const TDinTouRecord& Plan, int32_t Today,
                                                const TFundBonus* Bonus) {
    for (int32_t date : PlanDueDates(Plan, Today))
        if (!TradeExists(Trades, LookupPlanNav(PlanCandidate(Plan, date)))) return TouchedRecords(Trades, {{Plan.Code, date}}, Bonus);
    return {};
}

TPlanRunResult AddDuePlanPurchasesToFile(const std::string& Prefix, const TArrDinTouRecord& Plans, int32_t Today,
                                         bool StopAtZeroShares, AccountHeader& Header, TArrAllRecord& Trades) {
    TPlanRunResult result;
    TArrAllRecord after;
    // Read before the lock is taken: the table is the account book's download, not the account's.
    TFundBonus bonus;
    const bool hasTable = LoadSavedBonusTable(bonus);
    const TUpdateResult update = UpdateTrades(
        Prefix,
        [&](TArrAllRecord& trades) {
            result.Added = AddDuePlanPurchases(trades, Plans, Today, StopAtZeroShares, hasTable ? &bonus : nullptr,
                                               &result.Affected);
            return !result.Added.empty();
        },
        &after);
    if (update == TUpdateResult::Busy) throw EAccountFileError("交易记录正被其他窗口写入，定投记录未能添加，请稍后再试。");
    if (update == TUpdateResult::NoLock)
        throw EAccountFileError("无法创建锁文件（文件夹不可写或磁盘已满），定投记录未能添加，文件未作改动。");
    if (update == TUpdateResult::Unreadable)
        throw EAccountFileError("交易记录文件无法读取，定投记录未能添加，文件未作改动。");
    if (update == TUpdateResult::WriteFailed) {
        result.Written = false;
        result.Added.clear();
        result.Affected.clear();
    }
    // The header as the file holds it now (the count is the records').
    Header = AccountHeader{};
    Header.RecordCount = static_cast<int32_t>(after.size());
    Trades = std::move(after);
    return result;
}

int32_t TodayInt() { return DateToInt(Today()); }
