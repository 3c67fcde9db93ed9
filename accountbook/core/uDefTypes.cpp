/*
 * Helpers over trade and holding records: trade type names, building a new trade, bitwise record
 * comparison, the hand-corrected and awaits-recount marks kept in spare fields, sorting by key,
 * and the share fold. SortTrades stable-sorts a leading range and renumbers Seq. FoldOrder yields
 * date order as indices without moving records, and ApplyShares folds one trade into the two share
 * groups along that order.
 */
#include "uDefTypes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "base/uHoareSort.h"

// Trade types are numbered from 1, so type N takes names[N-1]; any type outside 1 to 11 gives an
// empty string.
std::string TradeTypeName(int32_t TradeType) {
    static const char* const names[] = {"申购前端", "申购后端", "认购前端", "认购后端", "赎回", "转出",
                                        "转入",     "红利再投", "现金红利", "拆分",     "定投"};
    if (TradeType < 1 || TradeType > 11) return {};
    return names[TradeType - 1];
}

namespace {

// Doubles compare by their bits: what was written reads back bit for bit, NaN included.
bool SameBits(double A, double B) { return std::bit_cast<uint64_t>(A) == std::bit_cast<uint64_t>(B); }

// Byte-wise, then by length: the order of the length-prefixed texts. std::string compares its
// chars as unsigned bytes.
int CompareText(const std::string& A, const std::string& B) { return A.compare(B); }

// Clamps L to 0 and R to the last index (capped at the int range) and sorts only when L < R, so an
// empty vector or a reversed range does nothing.
template <typename T, typename Before>
void QuickSortClamped(std::vector<T>& A, int L, int R, const Before& before) {
    if (A.empty()) return;
    if (L < 0) L = 0;
    const int last = static_cast<int>(std::min<size_t>(A.size() - 1, 0x7FFFFFFF));
    if (R > last) R = last;
    if (L < R) HoareSort(A, L, R, before);
}

// tkCode puts the larger code first (descending); an unknown key returns false, so a stable sort
// leaves the order as it is.
bool TradeBefore(const TAllRecord& A, const TAllRecord& B, int Key) {
    switch (Key) {
    case tkCode: return CompareText(A.Code, B.Code) > 0;
    case tkDateNewest: return A.TradeDate > B.TradeDate;
    case tkDateOldest: return A.TradeDate < B.TradeDate;
    default: return false;
    }
}

// Every key orders descending, larger value first; keys outside 1 to 12 leave the order unchanged.
bool HoldingBefore(const TCCMXRecord& A, const TCCMXRecord& B, int Key) {
    switch (Key) {
    case 1: return CompareText(A.Code, B.Code) > 0;
    case 2: return A.Nav > B.Nav;
    case 3: return A.Shares > B.Shares;
    case 4: return A.Spare2 > B.Spare2;
    case 5: return A.Spare1 > B.Spare1;
    case 6: return A.TotalProfit > B.TotalProfit;
    case 7: return A.TotalYield > B.TotalYield;
    case 8: return A.Invested > B.Invested;
    case 9: return A.Redeemed > B.Redeemed;
    case 10: return A.SwitchedOut > B.SwitchedOut;
    case 11: return A.CashDividends > B.CashDividends;
    case 12: return A.AccNav > B.AccNav;
    default: return false;
    }
}

}  // namespace

// DeductMode and Mark start at 1 and every other field keeps its default; callers set FeeMode
// themselves, as EventRecord does.
TAllRecord NewTrade(int32_t TradeType, const std::string& Code, const std::string& Name, int32_t TradeDate, double Nav,
                    double Shares, double FeeRate, int32_t DividendMode) {
    TAllRecord t;
    t.Code = Code;
    t.Name = Name;
    t.TradeType = TradeType;
    t.DeductMode = 1;
    t.TradeDate = TradeDate;
    t.Nav = Nav;
    t.Shares = Shares;
    t.FeeRate = FeeRate;
    t.DividendMode = DividendMode;
    t.Mark = 1;
    return t;
}

// Seq and the Extra marks are not compared. Doubles compare by bits, so 0.0 and -0.0 differ while
// a NaN equals itself.
bool SameTrade(const TAllRecord& A, const TAllRecord& B) {
    return A.Code == B.Code && A.Name == B.Name && A.TradeType == B.TradeType && A.TradeDate == B.TradeDate &&
           A.FeeMode == B.FeeMode && A.DeductMode == B.DeductMode && A.DividendMode == B.DividendMode &&
           SameBits(A.Nav, B.Nav) && SameBits(A.Shares, B.Shares) && SameBits(A.FeeRate, B.FeeRate) &&
           SameBits(A.PlanAmount, B.PlanAmount) && SameBits(A.RedeemFeeRate, B.RedeemFeeRate);
}

bool IsEventRecord(const TAllRecord& Trade) {
    return Trade.TradeType == ttDividendReinvest || Trade.TradeType == ttCashDividend || Trade.TradeType == ttSplit;
}

// Only the value 1 counts as set; clearing writes 0.
bool IsHandCorrected(const TAllRecord& Trade) { return Trade.Extra1 == 1; }
void SetHandCorrected(TAllRecord& Trade, bool On) { Trade.Extra1 = On ? 1 : 0; }
bool AwaitsRecount(const TAllRecord& Trade) { return Trade.Extra3 == 1; }
void SetAwaitsRecount(TAllRecord& Trade, bool On) { Trade.Extra3 = On ? 1 : 0; }

// stable_sort keeps records of equal date in their current order, which keeps event records
// inserted at the start of their day ahead of that day's trades.
void QuickSortTrades(TArrAllRecord& Trades, int L, int R, int Key) {
    if (Trades.empty()) return;
    if (L < 0) L = 0;
    const int last = static_cast<int>(std::min<size_t>(Trades.size() - 1, 0x7FFFFFFF));
    if (R > last) R = last;
    if (L >= R) return;
    std::stable_sort(Trades.begin() + L, Trades.begin() + R + 1,
                     [Key](const TAllRecord& a, const TAllRecord& b) { return TradeBefore(a, b, Key); });
}

// The test is strict: a value exactly ShareTolerance away from zero is kept.
double ZeroIfTiny(double Shares) { return std::fabs(Shares) < ShareTolerance ? 0 : Shares; }

// Dividend mode 1 picks the reinvest group and any other mode the cash group. A split sets the
// count, purchases, switch-ins and reinvested shares add, and redeems and switch-outs subtract. A
// cash dividend and any other type leave shares unchanged.
void ApplyShares(TGroupShares& Groups, const TAllRecord& Trade) {
    double& group = Trade.DividendMode == 1 ? Groups.Reinvest : Groups.Cash;
    switch (Trade.TradeType) {
    case ttSplit: group = Trade.Shares; break;
    case ttPurchaseFront:
    case ttPurchaseBack:
    case ttSubscribeFront:
    case ttSubscribeBack:
    case ttSwitchIn:
    case ttDividendReinvest:
    case ttPlanPurchase: group += Trade.Shares; break;
    case ttRedeem:
    case ttSwitchOut: group -= Trade.Shares; break;
    default: break;
    }
}

std::vector<size_t> FoldOrder(const TArrAllRecord& Trades) {
    const size_t n = Trades.size();
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    // A trade file is kept in date order but for the records appended since the last sort: most
    // folds need no sort at all.
    bool sorted = true;
    for (size_t i = 1; i < n && sorted; ++i) sorted = Trades[i - 1].TradeDate <= Trades[i].TradeDate;
    if (sorted) return order;
    // Otherwise a stable radix sort on the date (three passes of 11 bits over the dates copied
    // beside their positions): linear in the trades with a small table per pass, and it never walks
    // the records in random order.
    struct TKey {
        uint32_t Date;
        uint32_t Pos;
    };
    std::vector<TKey> keys(n), scratch(n);
    // Flipping the sign bit maps signed dates onto unsigned order, so negative values sort before
    // positive ones. Passes at shifts 0, 11 and 22 cover all 32 bits.
    for (size_t i = 0; i < n; ++i) keys[i] = {uint32_t(Trades[i].TradeDate) ^ 0x80000000u, uint32_t(i)};
    constexpr int kBits = 11;
    constexpr uint32_t kMask = (1u << kBits) - 1;
    for (int shift = 0; shift < 32; shift += kBits) {
        // Counts sit one slot up, so after the running sum count[d] is the number of keys with a
        // smaller digit, which is the first output slot for digit d.
        std::vector<uint32_t> count(kMask + 2, 0);
        for (const TKey& k : keys) ++count[((k.Date >> shift) & kMask) + 1];
        for (size_t b = 1; b < count.size(); ++b) count[b] += count[b - 1];
        // Keys are scattered in input order, so each pass is stable and trades of one date keep
        // their file order.
        for (const TKey& k : keys) scratch[count[(k.Date >> shift) & kMask]++] = k;
        keys.swap(scratch);
    }
    for (size_t i = 0; i < n; ++i) order[i] = keys[i].Pos;
    return order;
}

// R is the last index sorted, inclusive, and callers pass size - 1. With R <= 0 nothing is sorted
// and Seq is not renumbered.
void SortTrades(TArrAllRecord& Trades, int R, int Key) {
    if (R <= 0 || Trades.empty()) return;
    QuickSortTrades(Trades, 0, R, Key);
    const size_t last = std::min(static_cast<size_t>(R), Trades.size() - 1);
    for (size_t k = 0; k <= last; ++k) Trades[k].Seq = static_cast<int32_t>(k);
}

void QuickSortHoldings(TArrCCMXRecord& Holdings, int L, int R, int Key) {
    QuickSortClamped(Holdings, L, R, [Key](const TCCMXRecord& a, const TCCMXRecord& b) { return HoldingBefore(a, b, Key); });
}

// An empty vector needs no check here: QuickSortClamped returns on it.
void SortHoldings(TArrCCMXRecord& Holdings, int R, int Key) {
    if (R <= 0) return;
    QuickSortHoldings(Holdings, 0, R, Key);
}

