#include "uBonusRecords.h"

#include <algorithm>
#include <cmath>

#include "base/AtomicFile.h"
#include "base/TMemoryStream.h"
#include "uAccountFiles.h"
#include "uAccountRecords.h"
#include "base/uFormat.h"
#include "base/uTimeUtils.h"
#include "container/uZLibCompress.h"

TGroupShares SharesBefore(const TArrAllRecord& Trades, const std::string& Code, int32_t Date) {
    TGroupShares held;
    for (size_t k : FoldOrder(Trades)) {
        const TAllRecord& t = Trades[k];
        if (t.TradeDate >= Date) break;
        if (t.Code == Code) ApplyShares(held, t);
    }
    // The same tolerance as the fold: a lot redeemed in parts leaves no residue to pay out on.
    held.Reinvest = ZeroIfTiny(held.Reinvest);
    held.Cash = ZeroIfTiny(held.Cash);
    return held;
}

namespace {

// The event kind a record belongs to: 1 dividend, 2 split, 0 none.
int32_t RecordKind(const TAllRecord& t) {
    if (t.TradeType == ttDividendReinvest || t.TradeType == ttCashDividend) return 1;
    return t.TradeType == ttSplit ? 2 : 0;
}

struct TCovered {
    bool Reinvest = false;
    bool Cash = false;
};

// The groups the event's records cover: the group of a record's dividend mode, and for a dividend
// record also the group its type pays.
TCovered CoveredGroups(const TArrAllRecord& Trades, const std::string& Code, const TBonusDetail& Event) {
    TCovered c;
    for (const TAllRecord& t : Trades) {
        if (t.Code != Code || t.TradeDate != Event.Date || RecordKind(t) != Event.Kind) continue;
        (t.DividendMode == 1 ? c.Reinvest : c.Cash) = true;
        if (t.TradeType == ttDividendReinvest) c.Reinvest = true;
        if (t.TradeType == ttCashDividend) c.Cash = true;
    }
    return c;
}

// Events come from a downloaded file: a date that is no calendar date, an unknown kind, or a value
// that is not a positive finite number would only write nonsense into the trade file.
bool EventUsable(const TBonusDetail& e) {
    if (!IsValidDate(e.Date / 10000, e.Date / 100 % 100, e.Date % 100) || e.Date < 19000101 || e.Date > 20991231)
        return false;
    if (e.Kind != 1 && e.Kind != 2) return false;
    if (!std::isfinite(e.Value) || e.Value <= 0 || e.Value > 1e6) return false;
    // A reinvested dividend buys at the event's net value, so a dividend needs one.
    if (!std::isfinite(e.Nav) || e.Nav < 0 || (e.Kind == 1 && e.Nav <= 0)) return false;
    return true;
}

// What the detection writes for one group of an event, not rounded: reinvested shares (type 8,
// mode 1), cash (type 9, mode 2), shares after a split (type 10, the group's mode).
double EventAmount(const TBonusDetail& e, int32_t Type, double Held) {
    if (Type == ttDividendReinvest) return Held * e.Value / e.Nav;
    if (Type == ttCashDividend) return Held * e.Value;
    return Held * e.Value;
}

TAllRecord EventRecord(const std::string& Code, const std::string& Name, const TBonusDetail& e, int32_t Type,
                       int32_t Mode, double Shares) {
    TAllRecord r = NewTrade(Type, Code, Name, e.Date, e.Nav, RoundTo2(Shares), 0, Mode);
    r.FeeMode = 1;
    return r;
}

using TEventFilter = std::function<bool(const std::string& Code, const TBonusDetail& Event)>;

std::vector<TBonusRow> DetectEvents(TArrAllRecord& Trades, const TFundBonus& Bonus, std::vector<TFundSsgk_Fund>* Status,
                                    const TEventFilter& Only) {
    std::vector<TBonusRow> rows;
    std::vector<std::string> held;
    for (const TAllRecord& t : Trades)
        if (std::find(held.begin(), held.end(), t.Code) == held.end()) held.push_back(t.Code);
    SortTrades(Trades, static_cast<int>(Trades.size()) - 1, tkDateOldest);

    if (Status) Status->clear();
    for (const TFundBonusInfoRec& fund : Bonus.Funds) {
        if (Status) Status->push_back({fund.Code, fund.FundType, fund.Status, fund.Extra});
        if (std::find(held.begin(), held.end(), fund.Code) == held.end()) continue;
        std::string name = fund.Name;
        if (name.empty())
            for (const TAllRecord& t : Trades)
                if (t.Code == fund.Code) name = t.Name;
        // Each event counts the shares that the earlier events left: they are taken in date order
        // (those of one date as listed), whatever order the table lists them in.
        std::vector<TBonusDetail> events = fund.Events;
        std::stable_sort(events.begin(), events.end(),
                         [](const TBonusDetail& A, const TBonusDetail& B) { return A.Date < B.Date; });
        for (const TBonusDetail& e : events) {
            if (!EventUsable(e) || (Only && !Only(fund.Code, e))) continue;
            const TCovered covered = CoveredGroups(Trades, fund.Code, e);
            if (covered.Reinvest && covered.Cash) continue;
            const TGroupShares before = SharesBefore(Trades, fund.Code, e.Date);
            // The event applies at the start of its day, before the trades of that day that it
            // did not count: its records go in front of them, and every later sort keeps them there.
            size_t at = static_cast<size_t>(
                std::lower_bound(Trades.begin(), Trades.end(), e.Date,
                                 [](const TAllRecord& t, int32_t d) { return t.TradeDate < d; }) -
                Trades.begin());
            auto add = [&](int32_t type, int32_t mode, double groupHeld) {
                const double shares = EventAmount(e, type, groupHeld);
                TAllRecord r = EventRecord(fund.Code, name, e, type, mode, shares);
                // A record of 0.00 shares or yuan would only clutter the trade list.
                if (!(r.Shares > 0)) return;
                Trades.insert(Trades.begin() + static_cast<std::ptrdiff_t>(at++), r);
                TBonusRow row;
                row.Code = fund.Code;
                row.Name = name;
                row.Date = e.Date;
                row.Held = groupHeld;
                row.TradeType = type;
                row.DividendMode = mode;
                row.Nav = e.Nav;
                if (e.Kind == 1) row.PerUnit = e.Value;
                if (e.Kind == 2) row.Ratio = e.Value;
                if (type == ttCashDividend) row.Cash = shares;
                if (type == ttDividendReinvest) row.Reinvested = shares;
                if (type == ttSplit) row.AfterSplit = shares;
                rows.push_back(row);
            };
            const int32_t reinvestType = e.Kind == 1 ? ttDividendReinvest : ttSplit;
            const int32_t cashType = e.Kind == 1 ? ttCashDividend : ttSplit;
            if (before.Reinvest > 0 && !covered.Reinvest) add(reinvestType, 1, before.Reinvest);
            if (before.Cash > 0 && !covered.Cash) add(cashType, 2, before.Cash);
            for (size_t i = 0; i < Trades.size(); ++i) Trades[i].Seq = static_cast<int32_t>(i);
        }
    }
    return rows;
}

// True when the table holds the event of Record (a usable event of its fund, date and kind).
bool EventInTable(const TFundBonus& Bonus, const TAllRecord& Record) {
    for (const TFundBonusInfoRec& fund : Bonus.Funds) {
        if (fund.Code != Record.Code) continue;
        for (const TBonusDetail& e : fund.Events)
            if (e.Date == Record.TradeDate && e.Kind == RecordKind(Record) && EventUsable(e)) return true;
    }
    return false;
}

// What a change does with a record it touches (uBonusRecords.h): the user's figures stay; without a
// table the record waits; the table's own event is counted again; anything else stays.
TRecordFate FateOf(const TAllRecord& Record, const TFundBonus* Bonus) {
    if (IsHandCorrected(Record)) return TRecordFate::Corrected;
    if (!Bonus) return TRecordFate::NoTable;
    return EventInTable(*Bonus, Record) ? TRecordFate::Recounted : TRecordFate::NotInTable;
}

bool SameEventRecord(const TAllRecord& A, const TAllRecord& B) {
    return A.Code == B.Code && A.TradeDate == B.TradeDate && A.TradeType == B.TradeType && A.DividendMode == B.DividendMode;
}

// The records of Affected marked Recounted, which have left Trades, are counted again: the
// detection runs on their events only (an event the user left unrecorded stays so until the next
// detection), and each one's new amount goes into Affected.
void RebuildRecounted(TArrAllRecord& Trades, const TFundBonus& Bonus, std::vector<TAffectedRecord>& Affected) {
    const auto recounted = [](const TAffectedRecord& a) { return a.Fate == TRecordFate::Recounted; };
    if (std::none_of(Affected.begin(), Affected.end(), recounted)) return;
    DetectEvents(Trades, Bonus, nullptr, [&Affected](const std::string& Code, const TBonusDetail& e) {
        return std::any_of(Affected.begin(), Affected.end(), [&](const TAffectedRecord& a) {
            return a.Fate == TRecordFate::Recounted && a.Record.Code == Code && a.Record.TradeDate == e.Date &&
                   RecordKind(a.Record) == e.Kind;
        });
    });
    for (TAffectedRecord& a : Affected) {
        if (a.Fate != TRecordFate::Recounted) continue;
        a.Shares = 0;
        for (const TAllRecord& t : Trades)
            if (SameEventRecord(t, a.Record)) a.Shares = t.Shares;
    }
}

}  // namespace

std::vector<TBonusRow> DetectBonus(TArrAllRecord& Trades, const TFundBonus& Bonus,
                                   std::vector<TFundSsgk_Fund>& Status, std::vector<TAffectedRecord>* Recounted) {
    std::vector<TAffectedRecord> awaiting = RecountAwaitingRecords(Trades, Bonus);
    if (Recounted) *Recounted = std::move(awaiting);
    return DetectEvents(Trades, Bonus, &Status, nullptr);
}

namespace {

bool Touches(const std::vector<TTouchedFund>& Touched, const TAllRecord& t) {
    return IsEventRecord(t) && std::any_of(Touched.begin(), Touched.end(), [&t](const TTouchedFund& f) {
               return f.Code == t.Code && t.TradeDate > f.Date;
           });
}

}  // namespace

std::vector<TAffectedRecord> TouchedRecords(const TArrAllRecord& Trades, const std::vector<TTouchedFund>& Touched,
                                            const TFundBonus* Bonus) {
    std::vector<TAffectedRecord> affected;
    for (const TAllRecord& t : Trades) {
        if (!Touches(Touched, t)) continue;
        TAffectedRecord a;
        a.Record = t;
        a.Fate = FateOf(t, Bonus);
        a.Shares = -1;
        affected.push_back(std::move(a));
    }
    return affected;
}

void MergeAffected(std::vector<TAffectedRecord>& Into, const std::vector<TAffectedRecord>& More) {
    for (const TAffectedRecord& m : More) {
        auto found = std::find_if(Into.begin(), Into.end(),
                                  [&m](const TAffectedRecord& a) { return SameEventRecord(a.Record, m.Record); });
        if (found == Into.end()) {
            Into.push_back(m);
            continue;
        }
        // Counted again by an earlier change, the record is the detection's own, whatever it was before.
        if (found->Fate != TRecordFate::Recounted) found->Fate = m.Fate;
        found->Shares = m.Shares;
    }
}

std::vector<TAffectedRecord> ChangeTrades(TArrAllRecord& Trades, const std::vector<TTouchedFund>& Touched,
                                          const TFundBonus* Bonus, size_t Target,
                                          const std::function<void(TArrAllRecord& Trades, size_t Target)>& Change) {
    std::vector<TAffectedRecord> affected;
    std::vector<char> drop(Trades.size(), 0);
    for (size_t i = 0; i < Trades.size(); ++i) {
        TAllRecord& t = Trades[i];
        if (i == Target || !Touches(Touched, t)) continue;
        TAffectedRecord a;
        a.Record = t;
        a.Fate = FateOf(t, Bonus);
        drop[i] = a.Fate == TRecordFate::Recounted;
        // Kept without a table to count it, its recount waits for the table; with a table its
        // fate is decided now (a record the table does not hold waits no more).
        SetAwaitsRecount(t, a.Fate == TRecordFate::NoTable);
        affected.push_back(std::move(a));
    }
    TArrAllRecord rest;
    rest.reserve(Trades.size());
    size_t target = std::string::npos;
    for (size_t i = 0; i < Trades.size(); ++i) {
        if (drop[i]) continue;
        if (i == Target) target = rest.size();
        rest.push_back(std::move(Trades[i]));
    }
    Trades = std::move(rest);
    Change(Trades, target);
    if (Bonus) RebuildRecounted(Trades, *Bonus, affected);
    return affected;
}

std::vector<TAffectedRecord> RecountAwaitingRecords(TArrAllRecord& Trades, const TFundBonus& Bonus) {
    std::vector<TAffectedRecord> affected;
    TArrAllRecord rest;
    rest.reserve(Trades.size());
    for (TAllRecord& t : Trades) {
        if (IsEventRecord(t) && AwaitsRecount(t)) {
            TAffectedRecord a;
            a.Record = t;
            a.Fate = FateOf(t, &Bonus);
            const bool dropped = a.Fate == TRecordFate::Recounted;
            affected.push_back(std::move(a));
            if (dropped) continue;
            SetAwaitsRecount(t, false);
        }
        rest.push_back(std::move(t));
    }
    Trades = std::move(rest);
    for (size_t i = 0; i < Trades.size(); ++i) Trades[i].Seq = static_cast<int32_t>(i);
    RebuildRecounted(Trades, Bonus, affected);
    return affected;
}

void InsertTrades(TArrAllRecord& Trades, const std::vector<TAllRecord>& NewRecords, const TFundBonus* Bonus,
                  std::vector<TAffectedRecord>* Affected) {
    if (Affected) Affected->clear();
    if (NewRecords.empty()) return;
    std::vector<TTouchedFund> touched;
    for (const TAllRecord& rec : NewRecords) touched.push_back({rec.Code, rec.TradeDate});
    auto affected = ChangeTrades(Trades, touched, Bonus, std::string::npos, [&NewRecords](TArrAllRecord& t, size_t) {
        SortTrades(t, static_cast<int>(t.size()) - 1, tkDateOldest);
        for (const TAllRecord& rec : NewRecords) {
            TAllRecord added = rec;
            added.Seq = static_cast<int32_t>(t.size());
            t.push_back(std::move(added));
        }
    });
    if (Affected) *Affected = std::move(affected);
}

std::string AffectedRecordsText(const std::vector<TAffectedRecord>& Affected) {
    std::string text;
    for (const TAffectedRecord& a : Affected) {
        const TAllRecord& r = a.Record;
        text += DateToCnText(IntToDate(r.TradeDate)) + " " + r.Name + "（" + r.Code + "）" + TradeTypeName(r.TradeType) +
                " " + FormatF(r.Shares, 2);
        switch (a.Fate) {
        case TRecordFate::Recounted:
            if (a.Shares < 0) text += "：将按分红表重新计算";
            else if (a.Shares > 0) text += "：按分红表重新计算为 " + FormatF(a.Shares, 2);
            else text += "：按分红表重新计算后不再持有份额，该记录取消";
            break;
        case TRecordFate::NotInTable: text += "：分红表中没有这一事件，无法重新计算，保留原值，请核对"; break;
        case TRecordFate::Corrected: text += "：金额已手工修改，保留原值，请核对"; break;
        case TRecordFate::NoTable: text += "：尚未取得分红表，暂时保留原值，取得分红表后将重新计算"; break;
        }
        text += "\n";
    }
    return text;
}

bool AnyKept(const std::vector<TAffectedRecord>& Affected) {
    return std::any_of(Affected.begin(), Affected.end(),
                       [](const TAffectedRecord& a) { return a.Fate != TRecordFate::Recounted; });
}

bool LoadSavedBonusTable(TFundBonus& Bonus) {
    const std::string bonusFile = FundBonusFileName();
    if (!FileExists(bonusFile)) return false;
    return ReadCacheFile(bonusFile, [&](std::vector<uint8_t>& Payload) {
        TMemoryStream stream(std::move(Payload));
        ReadFundBonus(stream, Bonus, true);
        // Another family than the dividend table: damaged for this reader, dropped like one.
        if (Bonus.Header.Group != FundBonusGroup || Bonus.Header.Kind != FundBonusKind)
            throw EF10DataError("not a dividend table");
        return true;
    });
}

TBonusOutcome DetectBonusRecords(const std::string& Prefix, std::vector<TBonusRow>& Rows,
                                 std::vector<TAffectedRecord>* Recounted) {
    Rows.clear();
    if (Recounted) Recounted->clear();
    const std::string bonusFile = FundBonusFileName();
    if (!FileExists(bonusFile)) return TBonusOutcome::NoTable;
    TFundBonus bonus;
    if (!LoadSavedBonusTable(bonus)) return FileExists(bonusFile) ? TBonusOutcome::Unreadable : TBonusOutcome::BadTable;

    // The trade file is read afresh under the account's lock, the records added to what it holds
    // now, and written before the lock goes: no other window's change is lost.
    std::vector<TFundSsgk_Fund> status;
    std::vector<TBonusRow> rows;
    std::vector<TAffectedRecord> recounted;
    const TUpdateResult result = UpdateTrades(Prefix, [&](TArrAllRecord& Trades) {
        rows = DetectBonus(Trades, bonus, status, &recounted);
        return !rows.empty() || !recounted.empty();
    });
    if (result == TUpdateResult::NoLock) return TBonusOutcome::NoLock;
    if (result == TUpdateResult::Busy || result == TUpdateResult::Unreadable) return TBonusOutcome::BadTrades;
    // A failed write of the status file leaves the previous one; it is derived again at every load.
    try {
        WriteFileAtomic(FundSsgkFileName(), WriteFundSsgkRecords(status));
    } catch (const std::exception&) {
    }
    if (result == TUpdateResult::WriteFailed) return TBonusOutcome::WriteFailed;
    if (Recounted) *Recounted = std::move(recounted);
    if (rows.empty()) return TBonusOutcome::NothingNew;
    Rows = std::move(rows);
    return TBonusOutcome::Added;
}
