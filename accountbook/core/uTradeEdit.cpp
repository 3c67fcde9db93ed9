/*
 * Works out what the trade dialogs and the trade list need from an account's trades.
 * HoldingLinesUpTo counts each fund's shares per dividend group by applying ApplyShares in
 * FoldOrder up to a date, and HoldingLines, HeldOnDate and LoadHoldingLines are built on it.
 * ModifyTrade and DeleteTrade hand their edit to ChangeTrades as a callback that also re-sorts by
 * date and renumbers Seq. SavedDayNav and NewestSavedNavDate read the fund's saved net-value year
 * files through LoadNavYear.
 */
#include "uTradeEdit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "base/TMemoryStream.h"
#include "uAccountFiles.h"
#include "uBonusRecords.h"
#include "records/uFundSeriesFiles.h"
#include "uHoldings.h"

void TTradeFields::LoadFrom(const TAllRecord& Trade) {
    FundCode = Trade.Code;
    FundName = Trade.Name;
    TradeType = Trade.TradeType;
    TradeDate = Trade.TradeDate;
    Nav = Trade.Nav;
    FeeRate = Trade.FeeRate;
    Shares = Trade.Shares;
    DividendMode = Trade.DividendMode;
}

void TTradeFields::StoreTo(TAllRecord& Trade) const {
    Trade.Code = FundCode;
    Trade.Name = FundName;
    Trade.TradeType = TradeType;
    Trade.TradeDate = TradeDate;
    Trade.Nav = Nav;
    Trade.FeeRate = FeeRate;
    Trade.Shares = Shares;
    Trade.DividendMode = DividendMode;
}

std::vector<THoldingLine> HoldingLines(const TArrAllRecord& Trades) {
    return HoldingLinesUpTo(Trades, std::numeric_limits<int32_t>::max());
}

std::vector<THoldingLine> HoldingLinesUpTo(const TArrAllRecord& Trades, int32_t Date) {
    struct TFund {
        std::string Name;
        TGroupShares Shares;
    };
    std::vector<std::string> order;
    std::unordered_map<std::string, TFund> funds;
    for (const TAllRecord& t : Trades) {
        // try_emplace records a fund's position only on its first trade, while Name is overwritten
        // on every trade, so the name of the fund's last trade in array order is kept.
        auto [it, added] = funds.try_emplace(t.Code);
        if (added) order.push_back(t.Code);
        it->second.Name = t.Name;
    }
    // The loop stops at the first trade in fold order dated after Date, so no trade after that
    // point is counted.
    for (size_t k : FoldOrder(Trades)) {
        const TAllRecord& t = Trades[k];
        if (t.TradeDate > Date) break;
        ApplyShares(funds[t.Code].Shares, t);
    }
    std::vector<THoldingLine> lines;
    for (const std::string& code : order) {
        const TFund& f = funds[code];
        // Rounding remnants count as zero, so a fully redeemed group gives no line; a negative
        // count gives none either.
        const double reinvest = ZeroIfTiny(f.Shares.Reinvest), cash = ZeroIfTiny(f.Shares.Cash);
        if (reinvest > 0) lines.push_back({code, f.Name, reinvest, 1});
        if (cash > 0) lines.push_back({code, f.Name, cash, 2});
    }
    return lines;
}

double HeldOnDate(const TArrAllRecord& Trades, const std::string& Code, int32_t DividendMode, int32_t Date) {
    for (const THoldingLine& l : HoldingLinesUpTo(Trades, Date))
        if (l.Code == Code && l.DividendMode == (DividendMode == 1 ? 1 : 2)) return l.Shares;
    return 0;
}

double SwitchInShares(double OutNav, double OutShares, double FeeRate, double InNav) {
    // Example: 1000 shares out at 1.5 with a 0.5 % fee give a gross of 1500 and a fee of 7.5, so
    // at an in value of 1.2 the switch brings 1243.75 shares.
    const double gross = OutNav * OutShares;
    const double fee = gross * FeeRate * 0.01;
    return (gross - fee) / InNav;
}

std::vector<THoldingLine> OfferedLines(const std::vector<THoldingLine>& Lines) {
    std::vector<THoldingLine> offered;
    for (const THoldingLine& l : Lines)
        if (l.Shares >= 0.9) offered.push_back(l);
    return offered;
}

std::vector<THoldingLine> LoadHoldingLines(const std::string& Prefix) {
    AccountHeader header;
    TArrAllRecord trades;
    // The header is read but not used; only the trades feed the lines.
    LoadTrades(Prefix, header, trades);
    return HoldingLines(trades);
}

std::string FundEntryText(const std::string& Code, const std::string& Name) { return Name + "（" + Code + "）"; }

void SortTradesByDate(TArrAllRecord& Trades) {
    std::stable_sort(Trades.begin(), Trades.end(),
                     [](const TAllRecord& A, const TAllRecord& B) { return A.TradeDate < B.TradeDate; });
    // Seq is renumbered after every sort, so it always equals the record's position.
    for (size_t i = 0; i < Trades.size(); ++i) Trades[i].Seq = static_cast<int32_t>(i);
}

bool ModifyTrade(TArrAllRecord& Trades, size_t Index, const TAllRecord& Record, const TFundBonus* Bonus,
                 std::vector<TAffectedRecord>* Affected) {
    if (Index >= Trades.size()) return false;
    // The copy is taken first because the callback overwrites this slot before the old fund and
    // date are needed.
    const TAllRecord before = Trades[Index];
    // The events after either date were counted with the trade as it was or must count it as it is
    // now: a trade moved later leaves stale records between its old and new date, one moved
    // earlier misses the events in between. The fund it had and the fund it has both count.
    const int32_t from = std::min(before.TradeDate, Record.TradeDate);
    // A dividend or split record saved by the user holds the user's figures from now on.
    TAllRecord edited = Record;
    if (IsEventRecord(edited)) {
        SetHandCorrected(edited, true);
        SetAwaitsRecount(edited, false);
    }
    // When the fund is unchanged, both entries name the same fund from the same date.
    auto affected = ChangeTrades(Trades, {{before.Code, from}, {Record.Code, from}}, Bonus, Index,
                                 [&edited](TArrAllRecord& t, size_t At) {
                                     t[At] = edited;
                                     SortTradesByDate(t);
                                 });
    if (Affected) *Affected = std::move(affected);
    return true;
}

bool DeleteTrade(TArrAllRecord& Trades, size_t Index, const TFundBonus* Bonus, std::vector<TAffectedRecord>* Affected) {
    if (Index >= Trades.size()) return false;
    const TAllRecord removed = Trades[Index];
    auto affected = ChangeTrades(Trades, {{removed.Code, removed.TradeDate}}, Bonus, Index, [](TArrAllRecord& t, size_t At) {
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(At));
        SortTradesByDate(t);
    });
    if (Affected) *Affected = std::move(affected);
    return true;
}

TTradeFigures TradeFigures(const TAllRecord& Trade, double Latest) {
    TTradeFigures f;
    const double s = Trade.Shares, n = Trade.Nav, rate = Trade.FeeRate;
    const bool priced = s > 0 && n > 0;
    const bool cash = Trade.TradeType == ttCashDividend;
    if (priced && !cash) {
        f.HasAmount = true;
        const bool sold = Trade.TradeType == ttRedeem || Trade.TradeType == ttSwitchOut;
        // For 1000 shares at 1.2 with a 1.5 % fee, a purchase costs 1218, and a redemption or
        // switch-out is shown as 1200 with its fee left out of the amount.
        f.Amount = sold ? s * n : s * n * (1 + rate / 100);
    }
    if (priced) {
        f.HasFee = true;
        // The fee is charged on the plain value s × n for buys and sells alike, and also for a
        // priced cash dividend.
        f.Fee = s * n * rate / 100;
    }
    switch (Trade.TradeType) {
    case ttPurchaseFront:
    case ttPurchaseBack:
    case ttSubscribeFront:
    case ttSubscribeBack:
    case ttPlanPurchase:
        if (priced) {
            f.HasCost = true;
            f.CostNav = (1 + rate / 100) * n;
            // With a 1.5 % fee at 1.2, CostNav is 1.218 and BreakEvenNav is 1.2 × 1.02 = 1.224,
            // which adds the 0.5 % redemption fee.
            f.BreakEvenNav = (1 + (rate + 0.5) / 100) * n;
        }
        break;
    default: break;
    }
    // A cash dividend's Shares is money, which has no value at a net value.
    if (Latest != 0 && !cash) {
        f.HasLatestValue = true;
        f.LatestValue = Latest * s;
    }
    return f;
}

bool TTradeFilter::Passes(const TAllRecord& Trade) const {
    // A trade passes only if it matches the fund, the type and the period; each placeholder text
    // matches every trade.
    if (FundName != "所有基金" && FundName != Trade.Name) return false;
    if (TypeName != "所有交易" && TypeName != TradeTypeName(Trade.TradeType)) return false;
    return Trade.TradeDate >= From && Trade.TradeDate <= To;
}

bool SavedDayNav(const std::string& Code, int32_t Date, double& Nav) {
    TFundLSJJJZData data;
    // Rounding Date / 10000 gives the year, because mmdd never reaches 5000; for example, 20241231
    // becomes 2024.
    if (!LoadNavYear(Code, static_cast<int>(std::nearbyint(Date / 10000.0)), data)) return false;
    for (const TFundLSJJJZ_List& e : data.List) {
        if (e.Date != Date) continue;
        Nav = e.UnitValue;
        return true;
    }
    return false;
}

int32_t NewestSavedNavDate(const std::string& Code, int32_t Date) {
    int32_t newest = 0;
    // The year of the date and the years before it, newest first, until one holds a value.
    for (int year = Date / 10000; year >= Date / 10000 - 30 && newest == 0; --year) {
        TFundLSJJJZData data;
        if (!LoadNavYear(Code, year, data)) continue;
        for (const TFundLSJJJZ_List& e : data.List)
            if (e.Date <= Date && e.Date > newest) newest = e.Date;
    }
    return newest;
}
