#pragma once
// The account book's records in memory: the trade record (TArrAllRecord), the regular-plan
// record (TArrDinTouRecord), the followed funds (TArrMySelfFund, the records of the watched-funds
// layout that foundation's uAttention reads and writes), the 51-byte header of every
// account file and the holding record (TArrCCMXRecord, folded in memory only); the two sorts
// (trades with Seq renumbering, holdings).
// Texts are UTF-8 in memory; their byte layouts live in uAccountRecords.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "records/uAttention.h"

// Trade types (TradeType), 1..11.
enum : int32_t {
    ttPurchaseFront = 1,      // 申购前端
    ttPurchaseBack = 2,       // 申购后端
    ttSubscribeFront = 3,     // 认购前端
    ttSubscribeBack = 4,      // 认购后端
    ttRedeem = 5,             // 赎回
    ttSwitchOut = 6,          // 转出
    ttSwitchIn = 7,           // 转入
    ttDividendReinvest = 8,   // 红利再投
    ttCashDividend = 9,       // 现金红利
    ttSplit = 10,             // 拆分
    ttPlanPurchase = 11,      // 定投
};
// The name a trade list shows for a type ("" outside 1..11).
std::string TradeTypeName(int32_t TradeType);

// The first 51 bytes of every .rec, .din, .our, .inn and .out payload. The two leading text
// fields and the tail are kept as read so a rewrite changes only RecordCount; the password copy
// is read (legacy files hold it in the clear) but always written empty.
struct AccountHeader {
    std::array<uint8_t, 17> Lead{};   // offset 0: string[16], empty in files this system writes
    std::string Password;             // offset 17: string[16], legacy copy of the password
    int32_t RecordCount = 0;          // offset 34
    std::array<uint8_t, 13> Tail{};   // offset 38
};

// One trade (320 bytes on disk).
struct TAllRecord {
    int32_t Seq = 0;
    std::string Code;
    std::string Name;
    int32_t TradeType = 0;
    int32_t FeeMode = 0;       // 1 front-end, 2 back-end, 0 not set (front-end)
    int32_t DeductMode = 0;    // 1 external, 2 internal, 0 not set
    int32_t TradeDate = 0;     // yyyymmdd
    double Nav = 0;
    double Extra1 = 0;         // a dividend or split record's hand-corrected mark (below)
    double Extra2 = 0;
    double Extra3 = 0;         // a dividend or split record's awaits-recount mark (below)
    double Shares = 0;         // type 9: cash amount; type 10: shares after the split
    double PlanAmount = 0;
    double FeeRate = 0;        // percent
    double RedeemFeeRate = 0;  // percent
    int32_t DividendMode = 0;  // 1 reinvested, 2 cash
    uint8_t Mark = 0;          // 1 in every stored record
};
using TArrAllRecord = std::vector<TAllRecord>;
// A trade as the account book records a new one: deducted outside (DeductMode 1) and marked
// (Mark 1); the position (Seq), fee mode, plan amount and redemption fee rate stay zero.
TAllRecord NewTrade(int32_t TradeType, const std::string& Code, const std::string& Name, int32_t TradeDate, double Nav,
                    double Shares, double FeeRate, int32_t DividendMode);
// True when A and B record the same trade: every field the user or a writer sets (code, name,
// type, modes, date, net value, shares, rates, plan amount), doubles bit for bit; the position
// (Seq), Mark and the carried-over fields are not compared.
bool SameTrade(const TAllRecord& A, const TAllRecord& B);

// True for a dividend or split record (types 8, 9, 10).
bool IsEventRecord(const TAllRecord& Trade);
// Two marks of a dividend or split record, kept in Extra1 and Extra3, the fields that only records
// carried over from the 99-byte layout fill (0 in every record written otherwise); a mark is set
// when its field holds exactly 1, so the file layout stays as it is.
// Hand-corrected (Extra1): the user saved the record through the trade list's edit. Its figures
// are the user's: no change of the trades counts it again.
// Awaits recount (Extra3): a change of the fund's earlier trades touched the record while no
// dividend table was saved, so its amount may be stale; it is counted again from the table once
// one is there (unless the user corrected it meanwhile).
bool IsHandCorrected(const TAllRecord& Trade);
void SetHandCorrected(TAllRecord& Trade, bool On);
bool AwaitsRecount(const TAllRecord& Trade);
void SetAwaitsRecount(TAllRecord& Trade, bool On);

// One regular-investment plan (299 bytes on disk).
struct TDinTouRecord {
    // yyyymm: the plan's months up to this one are settled (bought, or bought and the purchase
    // deleted by the user, or bought under the plan's earlier day) and never get a purchase again;
    // 0: none. Stored in the plan record's leading int32, which is 0 in plans stored otherwise.
    int32_t DoneMonth = 0;
    std::string Code;
    std::string Name;
    int32_t TradeType = 0;     // always 11
    int32_t FeeMode = 0;
    int32_t DeductMode = 0;
    int32_t StartMonth = 0;    // yyyymm
    int32_t EndMonth = 0;      // yyyymm
    int32_t DayOfMonth = 0;    // the day of each month's purchase, 1..31
    int32_t FirstDate = 0;     // yyyymmdd of the first purchase recorded
    int32_t LastDate = 0;      // yyyymmdd of the latest purchase recorded
    int32_t PurchaseCount = 0; // purchases recorded so far
    double Amount = 0;         // yuan per purchase
    double FeeRate = 0;        // percent
    double RedeemFeeRate = 0;  // percent
    int32_t DividendMode = 0;  // 1 reinvested, 2 cash
};
using TArrDinTouRecord = std::vector<TDinTouRecord>;

// The followed funds of an account: 66-byte records kept as stored (TMySelfFund of uAttention).
using TArrMySelfFund = std::vector<TMySelfFund>;

// One holding, folded from the trades (never stored).
struct TCCMXRecord {
    std::string Code;
    std::string Name;
    double Nav = 0;
    double AccNav = 0;
    double PrevNav = 0;
    double PrevAccNav = 0;
    double Shares = 0;
    double Spare1 = 0;
    int32_t Valid = 0;
    double Spare2 = 0;
    double Invested = 0;
    double Redeemed = 0;
    double SwitchedOut = 0;
    double CashDividends = 0;
    double TotalProfit = 0;
    double TotalYield = 0;
};
using TArrCCMXRecord = std::vector<TCCMXRecord>;

// Trade sort keys: 1 Code (larger first), 2 TradeDate newest first, 3 TradeDate oldest first.
enum : int { tkCode = 1, tkDateNewest = 2, tkDateOldest = 3 };
// Holding sort keys, all larger first: 1 Code, 2 Nav, 3 Shares, 4 Spare2, 5 Spare1, 6 TotalProfit,
// 7 TotalYield, 8 Invested, 9 Redeemed, 10 SwitchedOut, 11 CashDividends, 12 AccNav.

// Sorts elements L..R by Key, stably: trades of one date (or code) keep the order in which they
// were stored, so a split and a purchase of one day fold the same way in every window, whatever
// else was inserted since. Out-of-range bounds are clamped to the array.
void QuickSortTrades(TArrAllRecord& Trades, int L, int R, int Key);
// Sorts elements 0..R and sets Seq of element k to k; R <= 0 does nothing.
void SortTrades(TArrAllRecord& Trades, int R, int Key);

// Shares closer to zero than this are none: a lot bought once and redeemed in parts sums to a few
// 1e-12 either side of zero, which must count as sold out, not as held or short.
constexpr double ShareTolerance = 1e-6;
double ZeroIfTiny(double Shares);
// The shares of one fund in its two dividend groups: reinvested (DividendMode 1) and cash (any
// other mode). A split sets the count of its own group only.
struct TGroupShares {
    double Reinvest = 0;
    double Cash = 0;
    double Total() const { return Reinvest + Cash; }
};
// One trade's effect on its group: a split sets the count; purchases, subscriptions, switches in,
// reinvested dividends and plan purchases add; redemptions and switches out subtract; a cash
// dividend changes no count.
void ApplyShares(TGroupShares& Groups, const TAllRecord& Trade);
// The order in which shares are counted: by date, oldest first, the trades of one date in the
// order stored. Indexes into Trades.
std::vector<size_t> FoldOrder(const TArrAllRecord& Trades);
void QuickSortHoldings(TArrCCMXRecord& Holdings, int L, int R, int Key);
// Sorts elements 0..R, no renumbering; R <= 0 does nothing.
void SortHoldings(TArrCCMXRecord& Holdings, int R, int Key);

// The insertion of new trades, which must know the dividend table: uBonusRecords.h.
