#include "uTradeEdit.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/AtomicFile.h"
#include "base/TMemoryStream.h"
#include "uAccountFiles.h"
#include "base/uCommonFuncs.h"
#include "records/uFundSeriesFiles.h"
#include "uHoldings.h"

std::vector<THoldingLine> HoldingLines(const TArrAllRecord& Trades) {
    struct TGroups {
        std::string Name;
        double Reinvest = 0;
        double Cash = 0;
    };
    std::vector<std::string> order;
    std::unordered_map<std::string, TGroups> funds;
    for (const TAllRecord& t : Trades) {
        auto [it, added] = funds.try_emplace(t.Code);
        if (added) order.push_back(t.Code);
        TGroups& g = it->second;
        g.Name = t.Name;
        double& count = t.DividendMode == 1 ? g.Reinvest : g.Cash;
        switch (t.TradeType) {
        case ttSplit: count = t.Shares; break;
        case ttPurchaseFront:
        case ttPurchaseBack:
        case ttSubscribeFront:
        case ttSubscribeBack:
        case ttSwitchIn:
        case ttDividendReinvest:
        case ttPlanPurchase: count += t.Shares; break;
        case ttRedeem:
        case ttSwitchOut: count -= t.Shares; break;
        default: break;
        }
    }
    std::vector<THoldingLine> lines;
    for (const std::string& code : order) {
        const TGroups& g = funds[code];
        if (g.Reinvest > 0) lines.push_back({code, g.Name, g.Reinvest, 1});
        if (g.Cash > 0) lines.push_back({code, g.Name, g.Cash, 2});
    }
    return lines;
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
    LoadTrades(Prefix, header, trades);
    return HoldingLines(trades);
}

std::string FundEntryText(const std::string& Code, const std::string& Name) { return Name + "（" + Code + "）"; }

void SortTradesByDate(TArrAllRecord& Trades) {
    std::stable_sort(Trades.begin(), Trades.end(),
                     [](const TAllRecord& A, const TAllRecord& B) { return A.TradeDate < B.TradeDate; });
    for (size_t i = 0; i < Trades.size(); ++i) Trades[i].Seq = static_cast<int32_t>(i);
}

void DropLaterDividends(TArrAllRecord& Trades, const std::string& Code, int32_t Date) {
    std::erase_if(Trades, [&](const TAllRecord& t) {
        return t.Code == Code && t.TradeDate > Date &&
               (t.TradeType == ttDividendReinvest || t.TradeType == ttCashDividend || t.TradeType == ttSplit);
    });
}

bool ModifyTrade(TArrAllRecord& Trades, size_t Index, const TAllRecord& Record) {
    if (Index >= Trades.size()) return false;
    Trades[Index] = Record;
    DropLaterDividends(Trades, Record.Code, Record.TradeDate);
    SortTradesByDate(Trades);
    return true;
}

bool DeleteTrade(TArrAllRecord& Trades, size_t Index) {
    if (Index >= Trades.size()) return false;
    const TAllRecord removed = Trades[Index];
    Trades.erase(Trades.begin() + static_cast<std::ptrdiff_t>(Index));
    DropLaterDividends(Trades, removed.Code, removed.TradeDate);
    SortTradesByDate(Trades);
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
        f.Amount = sold ? s * n : s * n * (1 + rate / 100);
    }
    if (priced) {
        f.HasFee = true;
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
    if (FundName != "所有基金" && FundName != Trade.Name) return false;
    if (TypeName != "所有交易" && TypeName != TradeTypeName(Trade.TradeType)) return false;
    return Trade.TradeDate >= From && Trade.TradeDate <= To;
}

bool SavedDayNav(const std::string& Code, int32_t Date, double& Nav) {
    const int year = static_cast<int>(std::nearbyint(Date / 10000.0));
    const std::string fileName = NavHistoryFileName(Code, year);
    if (fileName.empty() || !FileExists(fileName)) return false;
    TFundLSJJJZData data;
    try {
        std::vector<uint8_t> payload;
        if (!LoadPayload(fileName, payload)) return false;
        TMemoryStream stream(std::move(payload));
        if (!TFundLSJJJZFile::ReadLSJJJZData(stream, data)) return false;
    } catch (const std::exception&) {
        DeleteFileIfExists(fileName);
        return false;
    }
    for (const TFundLSJJJZ_List& e : data.List) {
        if (e.Date != Date) continue;
        Nav = e.UnitValue;
        return true;
    }
    return false;
}
