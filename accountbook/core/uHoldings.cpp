#include "uHoldings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "uAccountFiles.h"
#include "base/uCommonFuncs.h"
#include "base/uFormat.h"
#include "records/uFundMarketFiles.h"
#include "container/uZLibCompress.h"

namespace {

// Running totals of one fund while the trades are walked.
struct TFoldFund {
    size_t Last = 0;   // position of the fund's last trade in the array (its name is the one kept)
    TGroupShares Shares;
    TCCMXRecord Totals;   // Invested, Redeemed, SwitchedOut, CashDividends
};

}  // namespace

void AddTradeAmounts(TCCMXRecord& Totals, const TAllRecord& t) {
    const double r = t.FeeRate * 0.01;
    switch (t.TradeType) {
    case ttPurchaseFront:
    case ttPurchaseBack:
    case ttSubscribeFront:
    case ttSubscribeBack:
    case ttPlanPurchase:
        Totals.Invested += t.Shares * t.Nav * (1 + r);
        break;
    case ttSwitchIn:
        Totals.Invested += t.Shares * t.Nav;
        break;
    case ttRedeem:
        Totals.Redeemed += t.Shares * t.Nav * (1 - r);
        break;
    case ttSwitchOut:
        // What leaves this fund is what enters the other: the value of the shares less the
        // switch fee, Shares x Nav x (1 - fee rate), the amount the switch-in records as put in.
        // (Counting the fee on top, x (1 + fee rate), would book the fee as profit.) The
        // sample account switches 1000.00 shares of 500001 at 1.2102 with 0.5 %: 1204.15
        // leaves 500001 and 426.19 shares of 000001 at 2.8254 = 1204.15 enter; x (1 + fee
        // rate) would book 1216.25, a profit of 12.10 that never existed.
        Totals.SwitchedOut += t.Shares * t.Nav * (1 - r);
        break;
    case ttCashDividend:
        Totals.CashDividends += t.Shares;
        break;
    default:
        break;
    }
}

namespace {

// What the fold needs of a trade out of date order, copied once in array order into a compact
// item (its fund looked up once): the walk in date order then reads these items one after the
// other instead of jumping through the records.
struct TFoldItem {
    uint32_t Fund;
    int32_t Type;
    int32_t Mode;
    double Shares, Nav, Rate;
};

// The buffers of the out-of-order walk, kept by the thread from one fold to the next: a refresh
// folds the same account again and again, and fresh buffers of a million trades would be new
// pages for the kernel to fault in and zero on every fold (most of its time at that size).
struct TFoldBuffers {
    std::vector<TFoldItem> Items;
    std::vector<uint64_t> Order, Scratch;
    std::vector<uint32_t> Count;
};

}  // namespace

TArrCCMXRecord FoldHoldings(const TArrAllRecord& Trades) {
    // One walk over the trades in date order (trades of one date as stored, the order every window
    // counts in): each trade goes to its fund's totals, the funds kept in order of first appearance
    // in the array. Linear in the trades whatever the number of funds, and without memory per
    // trade: the walk allocates only per fund (and, for trades out of date order, reuses the
    // thread's buffers).
    std::vector<TFoldFund> funds;
    std::unordered_map<std::string_view, uint32_t> index;
    index.reserve(64);
    auto fundOf = [&](size_t k) {
        const auto [it, added] = index.try_emplace(std::string_view(Trades[k].Code), uint32_t(funds.size()));
        if (added) funds.emplace_back();
        funds[it->second].Last = k;
        return it->second;
    };
    // A trade file is kept in date order: it is walked as stored, until a trade is dated before
    // the one before it.
    bool sorted = true;
    for (size_t k = 0; k < Trades.size(); ++k) {
        const TAllRecord& t = Trades[k];
        if (k > 0 && t.TradeDate < Trades[k - 1].TradeDate) {
            sorted = false;
            break;
        }
        TFoldFund& f = funds[fundOf(k)];
        ApplyShares(f.Shares, t);
        AddTradeAmounts(f.Totals, t);
    }
    if (!sorted) {
        // Out of date order: the totals start again, the trades walked through their positions,
        // sorted by a stable radix sort on the date (three passes of 11 bits over 8-byte keys):
        // trades of one date keep the order stored, as FoldOrder gives them.
        for (TFoldFund& f : funds) f = TFoldFund{};
        thread_local TFoldBuffers b;
        b.Items.resize(Trades.size());
        b.Order.resize(Trades.size());
        b.Scratch.resize(Trades.size());
        for (size_t k = 0; k < Trades.size(); ++k) {
            const TAllRecord& t = Trades[k];
            b.Items[k] = {fundOf(k), t.TradeType, t.DividendMode, t.Shares, t.Nav, t.FeeRate};
            b.Order[k] = (uint64_t(uint32_t(t.TradeDate) ^ 0x80000000u) << 32) | k;
        }
        constexpr int kBits = 11;
        constexpr uint32_t kMask = (1u << kBits) - 1;
        for (int shift = 32; shift < 64; shift += kBits) {
            b.Count.assign(kMask + 2, 0);
            for (uint64_t o : b.Order) ++b.Count[((o >> shift) & kMask) + 1];
            for (size_t c = 1; c < b.Count.size(); ++c) b.Count[c] += b.Count[c - 1];
            for (uint64_t o : b.Order) b.Scratch[b.Count[(o >> shift) & kMask]++] = o;
            b.Order.swap(b.Scratch);
        }
        // The share and money rules take a trade record: one scratch record carries each item's figures.
        TAllRecord t;
        for (uint64_t o : b.Order) {
            const TFoldItem& i = b.Items[uint32_t(o)];
            t.TradeType = i.Type;
            t.DividendMode = i.Mode;
            t.Shares = i.Shares;
            t.Nav = i.Nav;
            t.FeeRate = i.Rate;
            TFoldFund& f = funds[i.Fund];
            ApplyShares(f.Shares, t);
            AddTradeAmounts(f.Totals, t);
        }
    }

    TArrCCMXRecord holdings;
    holdings.reserve(funds.size());
    for (const TFoldFund& f : funds) {
        const double shares = ZeroIfTiny(f.Shares.Total());
        if (!(shares >= 0)) continue;
        TCCMXRecord h;
        h.Code = Trades[f.Last].Code;
        h.Name = Trades[f.Last].Name;
        h.Shares = shares;
        h.Valid = 1;
        h.Invested = f.Totals.Invested;
        h.Redeemed = f.Totals.Redeemed;
        h.SwitchedOut = f.Totals.SwitchedOut;
        h.CashDividends = f.Totals.CashDividends;
        holdings.push_back(std::move(h));
    }
    SortHoldings(holdings, static_cast<int>(holdings.size()) - 1, 1);
    return holdings;
}

TArrCCMXRecord FoldHoldings(const std::string& Prefix) {
    AccountHeader header;
    TArrAllRecord trades;
    LoadTrades(Prefix, header, trades);
    return FoldHoldings(trades);
}

std::string LatestNavFileName() { return AccountFolder() + "101010_7000.F10"; }

namespace {

std::string Trimmed(const std::string& S) {
    const size_t first = S.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return S.substr(first, S.find_last_not_of(' ') - first + 1);
}

}  // namespace

int32_t ApplyLatestNav(TArrCCMXRecord& Holdings, const TLatestNavTable& Table) {
    std::unordered_map<std::string, const TLatestNav*> byCode;
    for (const TLatestNav& f : Table.Funds) byCode.emplace(Trimmed(f.Code), &f);
    for (TCCMXRecord& h : Holdings) {
        const auto it = byCode.find(h.Code);
        const TLatestNav* f = it == byCode.end() ? nullptr : it->second;
        h.Nav = f ? f->Nav : 0;
        h.AccNav = f ? f->AccNav : 0;
        h.PrevNav = f ? f->PrevNav : 0;
        h.PrevAccNav = f ? f->PrevAccNav : 0;
    }
    return Table.NavDate;
}

bool LoadLatestNavTable(TLatestNavTable& Table) {
    Table = TLatestNavTable{};
    TFundSSJJJZData data;
    const bool read = ReadCacheFile(LatestNavFileName(), [&data](std::vector<uint8_t>& Payload) {
        TMemoryStream stream(std::move(Payload));
        return TFundSSJJJZFile::ReadSSJJJZData(stream, data);
    });
    if (!read) return false;
    Table.NavDate = static_cast<int32_t>(data.TodayDate);
    Table.Funds.reserve(data.Funds.size());
    for (const TFundSSJJJZ_Fund& f : data.Funds)
        Table.Funds.push_back({f.Code, f.UnitValue, f.TotalValue, f.PrevUnitValue, f.PrevTotalValue});
    return true;
}

int32_t ApplyLatestNav(TArrCCMXRecord& Holdings) {
    TLatestNavTable table;
    if (!LoadLatestNavTable(table)) return 0;
    return ApplyLatestNav(Holdings, table);
}

THoldingValue ValueHolding(TCCMXRecord& Holding) {
    THoldingValue v;
    if (Holding.Shares > 0 && Holding.Nav > 0) {
        v.HasMarketValue = true;
        v.MarketValue = Holding.Shares * Holding.Nav;
    }
    if (Holding.Shares > 0 && Holding.Nav > 0 && Holding.PrevNav > 0) {
        const double d = Holding.Nav - Holding.PrevNav;
        v.HasDayGain = true;
        v.DayProfit = d * Holding.Shares;
        v.DayYield = d * 100 / Holding.PrevNav;
    }
    if (Holding.Nav > 0) {
        Holding.TotalProfit = Holding.Shares * Holding.Nav + Holding.Redeemed + Holding.SwitchedOut +
                              Holding.CashDividends - Holding.Invested;
        Holding.TotalYield = Holding.Invested > 0 ? Holding.TotalProfit / Holding.Invested : 0;
    }
    return v;
}

void TAccountTotals::Add(const TCCMXRecord& Holding, const THoldingValue& Value) {
    Shares += Holding.Shares;
    if (Value.HasMarketValue) MarketValue += Value.MarketValue;
    if (Value.HasDayGain) DayProfit += Value.DayProfit;
    TotalProfit += Holding.TotalProfit;
    Invested += Holding.Invested;
    CashDividends += Holding.CashDividends;
    Redeemed += Holding.Redeemed;
    SwitchedOut += Holding.SwitchedOut;
}

std::string NavHistoryFileName(const std::string& Code, int Year) {
    if (!IsSixDigitCode(Code)) return {};
    return F10DataFolder() + "Fund/LSJJJZ/" + Code + "/" + Code + "_" + std::to_string(Year) + ".F10";
}

namespace {

// "%.4f" and read back: the net value carries exactly four decimals, whatever the locale.
double FourDecimals(float Value) {
    const double v = Value;
    if (!std::isfinite(v)) return 0;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    if (res.ec != std::errc()) return 0;
    double back = 0;
    std::from_chars(buf, res.ptr, back);
    return back;
}

}  // namespace

TAllRecord PickHistoricalNav(TAllRecord Trade, const std::vector<TFundLSJJJZ_List>& Entries) {
    Trade.Nav = 0;
    const int32_t date = Trade.TradeDate;
    for (size_t i = 0; i < Entries.size(); ++i) {
        const TFundLSJJJZ_List& e = Entries[i];
        if (e.Date == date) {
            Trade.Nav = FourDecimals(e.UnitValue);
            return Trade;
        }
        if (i + 1 < Entries.size() && Entries[i + 1].Date < date && date < e.Date) {
            Trade.Nav = FourDecimals(e.UnitValue);
            Trade.TradeDate = e.Date;
            return Trade;
        }
        if (i + 1 == Entries.size()) {
            // The last entry stands for the next listed date only when it lies after the trade
            // date; a date past every entry has no published value yet.
            if (e.Date > date) {
                Trade.Nav = FourDecimals(e.UnitValue);
                Trade.TradeDate = e.Date;
            }
            return Trade;
        }
    }
    return Trade;
}

bool LoadNavYear(const std::string& Code, int Year, TFundLSJJJZData& Data) {
    Data = TFundLSJJJZData{};
    const std::string fileName = NavHistoryFileName(Code, Year);
    if (fileName.empty()) return false;
    return ReadCacheFile(fileName, [&Data](std::vector<uint8_t>& Payload) {
        TMemoryStream stream(std::move(Payload));
        return TFundLSJJJZFile::ReadLSJJJZData(stream, Data);
    });
}

TAllRecord LookupHistoricalNav(TAllRecord Trade) {
    Trade.Nav = 0;
    const long long y = RoundHalfEven(Trade.TradeDate / 10000.0);
    TFundLSJJJZData year;
    if (!LoadNavYear(Trade.Code, static_cast<int>(y), year) || year.Year != y) return Trade;
    return PickHistoricalNav(std::move(Trade), year.List);
}

double CalcPlanShares(const TAllRecord& Trade) {
    const double r = Trade.FeeRate * 0.01;
    double fee = 0;
    if (Trade.FeeMode == 1) fee = Trade.DeductMode == 1 ? r * (Trade.PlanAmount / (1 + r)) : Trade.PlanAmount * r;
    if (!(Trade.Nav != 0) || !std::isfinite(fee)) return 0;
    const double shares = (Trade.PlanAmount - fee) / Trade.Nav;
    if (!std::isfinite(shares)) return 0;
    return RoundTo2(shares);
}
