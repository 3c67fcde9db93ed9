#include "uBonusRecords.h"

#include <algorithm>
#include <cmath>

#include "base/AtomicFile.h"
#include "base/TMemoryStream.h"
#include "uAccountFiles.h"
#include "uAccountRecords.h"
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

bool EventRecorded(const TArrAllRecord& Trades, const std::string& Code, const TBonusDetail& Event) {
    for (const TAllRecord& t : Trades) {
        if (t.Code != Code || t.TradeDate != Event.Date) continue;
        if (Event.Kind == 1 && (t.TradeType == ttDividendReinvest || t.TradeType == ttCashDividend)) return true;
        if (Event.Kind == 2 && t.TradeType == ttSplit) return true;
    }
    return false;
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

TAllRecord EventRecord(const std::string& Code, const std::string& Name, const TBonusDetail& e, int32_t Type,
                       int32_t Mode, double Shares) {
    TAllRecord r = NewTrade(Type, Code, Name, e.Date, e.Nav, RoundTo2(Shares), 0, Mode);
    r.FeeMode = 1;
    return r;
}

}  // namespace

std::vector<TBonusRow> DetectBonus(TArrAllRecord& Trades, const TFundBonus& Bonus,
                                   std::vector<TFundSsgk_Fund>& Status) {
    std::vector<TBonusRow> rows;
    std::vector<std::string> held;
    for (const TAllRecord& t : Trades)
        if (std::find(held.begin(), held.end(), t.Code) == held.end()) held.push_back(t.Code);
    SortTrades(Trades, static_cast<int>(Trades.size()) - 1, tkDateOldest);

    Status.clear();
    for (const TFundBonusInfoRec& fund : Bonus.Funds) {
        Status.push_back({fund.Code, fund.FundType, fund.Status, fund.Extra});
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
            if (!EventUsable(e) || EventRecorded(Trades, fund.Code, e)) continue;
            const TGroupShares before = SharesBefore(Trades, fund.Code, e.Date);
            // The event applies at the start of its day, before the trades of that day that it
            // did not count: its records go in front of them, and every later sort keeps them there.
            size_t at = static_cast<size_t>(
                std::lower_bound(Trades.begin(), Trades.end(), e.Date,
                                 [](const TAllRecord& t, int32_t d) { return t.TradeDate < d; }) -
                Trades.begin());
            auto add = [&](int32_t type, int32_t mode, double groupHeld, double shares) {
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
            if (e.Kind == 1) {
                if (before.Reinvest > 0)
                    add(ttDividendReinvest, 1, before.Reinvest, before.Reinvest * e.Value / e.Nav);
                if (before.Cash > 0) add(ttCashDividend, 2, before.Cash, before.Cash * e.Value);
            } else {
                if (before.Reinvest > 0) add(ttSplit, 1, before.Reinvest, before.Reinvest * e.Value);
                if (before.Cash > 0) add(ttSplit, 2, before.Cash, before.Cash * e.Value);
            }
            for (size_t i = 0; i < Trades.size(); ++i) Trades[i].Seq = static_cast<int32_t>(i);
        }
    }
    return rows;
}

TBonusOutcome DetectBonusRecords(const std::string& Prefix, std::vector<TBonusRow>& Rows) {
    Rows.clear();
    const std::string bonusFile = FundBonusFileName();
    if (!FileExists(bonusFile)) return TBonusOutcome::NoTable;
    TFundBonus bonus;
    const bool read = ReadCacheFile(bonusFile, [&](std::vector<uint8_t>& Payload) {
        TMemoryStream stream(std::move(Payload));
        ReadFundBonus(stream, bonus, true);
        // Another family than the dividend table: damaged for this reader, dropped like one.
        if (bonus.Header.Group != FundBonusGroup || bonus.Header.Kind != FundBonusKind)
            throw EF10DataError("not a dividend table");
        return true;
    });
    if (!read) return FileExists(bonusFile) ? TBonusOutcome::Unreadable : TBonusOutcome::BadTable;

    // The trade file is read afresh under the account's lock, the records added to what it holds
    // now, and written before the lock goes: no other window's change is lost.
    std::vector<TFundSsgk_Fund> status;
    std::vector<TBonusRow> rows;
    const TUpdateResult result = UpdateTrades(Prefix, [&](TArrAllRecord& Trades) {
        rows = DetectBonus(Trades, bonus, status);
        return !rows.empty();
    });
    if (result == TUpdateResult::Busy || result == TUpdateResult::Unreadable) return TBonusOutcome::BadTrades;
    // A failed write of the status file leaves the previous one; it is derived again at every load.
    try {
        WriteFileAtomic(FundSsgkFileName(), WriteFundSsgkRecords(status));
    } catch (const std::exception&) {
    }
    if (result == TUpdateResult::WriteFailed) return TBonusOutcome::WriteFailed;
    if (rows.empty()) return TBonusOutcome::NothingNew;
    Rows = std::move(rows);
    return TBonusOutcome::Added;
}
