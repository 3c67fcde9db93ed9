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
    for (const TAllRecord& t : Trades) {
        if (t.Code != Code || t.TradeDate >= Date) continue;
        double& group = t.DividendMode == 1 ? held.Reinvest : held.Cash;
        switch (t.TradeType) {
            case ttSplit: group = t.Shares; break;
            case ttPurchaseFront:
            case ttPurchaseBack:
            case ttSubscribeFront:
            case ttSubscribeBack:
            case ttSwitchIn:
            case ttDividendReinvest:
            case ttPlanPurchase: group += t.Shares; break;
            case ttRedeem:
            case ttSwitchOut: group -= t.Shares; break;
            default: break;
        }
    }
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
    TAllRecord r;
    r.Code = Code;
    r.Name = Name;
    r.TradeType = Type;
    r.FeeMode = 1;
    r.DeductMode = 1;
    r.TradeDate = e.Date;
    r.Nav = e.Nav;
    r.Shares = RoundTo2(Shares);
    r.DividendMode = Mode;
    r.Mark = 1;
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
        for (const TBonusDetail& e : fund.Events) {
            if (!EventUsable(e) || EventRecorded(Trades, fund.Code, e)) continue;
            const TGroupShares before = SharesBefore(Trades, fund.Code, e.Date);
            auto add = [&](int32_t type, int32_t mode, double groupHeld, double shares) {
                TAllRecord r = EventRecord(fund.Code, name, e, type, mode, shares);
                r.Seq = static_cast<int32_t>(Trades.size());
                Trades.push_back(r);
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
            SortTrades(Trades, static_cast<int>(Trades.size()) - 1, tkDateOldest);
        }
    }
    return rows;
}

TBonusOutcome DetectBonusRecords(const std::string& Prefix, std::vector<TBonusRow>& Rows) {
    Rows.clear();
    AccountHeader header;
    TArrAllRecord trades;
    try {
        LoadTrades(Prefix, header, trades);
    } catch (const std::exception&) {
        return TBonusOutcome::BadTrades;
    }
    const std::string bonusFile = FundBonusFileName();
    if (!FileExists(bonusFile)) return TBonusOutcome::NoTable;
    TFundBonus bonus;
    try {
        std::vector<uint8_t> raw;
        if (!ReadWholeFile(bonusFile, raw)) throw EF10DataError("dividend table cannot be read");
        TMemoryStream payload(UnpackContainer(raw.data(), raw.size()));
        ReadFundBonus(payload, bonus, true);
        if (bonus.Header.Group != FundBonusGroup || bonus.Header.Kind != FundBonusKind)
            throw EF10DataError("not a dividend table");
    } catch (const std::exception&) {
        // Damaged or foreign: dropped, to be fetched again at the next refresh.
        DeleteFileIfExists(bonusFile);
        return TBonusOutcome::BadTable;
    }
    std::vector<TFundSsgk_Fund> status;
    std::vector<TBonusRow> rows = DetectBonus(trades, bonus, status);
    // A failed write of the status file leaves the previous one; it is derived again at every load.
    WriteFileAtomic(FundSsgkFileName(), WriteFundSsgkRecords(status));
    if (rows.empty()) return TBonusOutcome::NothingNew;
    header.RecordCount = static_cast<int32_t>(trades.size());
    if (!SaveTrades(Prefix, header, trades)) return TBonusOutcome::WriteFailed;
    Rows = std::move(rows);
    return TBonusOutcome::Added;
}
