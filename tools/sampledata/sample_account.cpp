// A sample account book: one account "示例帐户" (password "123456") with trades of every type,
// a regular-investment plan and three followed funds, below Data/Account/ of the program folder.
#include "SampleData.h"
#include "SampleWorld.h"

#include <cmath>
#include <stdexcept>

#include "base/uTimeUtils.h"
#include "records/uFundSsgk.h"
#include "uAccountList.h"
#include "uBonusRecords.h"
#include "uPlanPurchases.h"
#include "uAccountRecords.h"
#include "uHoldings.h"

namespace {

// Every trade is made at the net value the sample world publishes for its day (subscriptions at
// the issue price 1.0), so that the account's figures are what the market tables imply.
double Nav(const char* code, int32_t date, int kind = 1) { return SampleUnitNav(code, kind, date); }

// A switch moves the money of the shares switched out, less the fee, into the other fund.
double SwitchInShares() {
    const double money = 1000 * Nav("500001", 20070312, 2) * (1 - 0.005);
    return std::nearbyint(money / Nav("000001", 20070312) * 100) / 100;
}

// The account's dividend and split records, as the account book's detection makes them from the
// dividend table once the first login has added the plan's due purchases (the purchases the first
// login makes are not in the file; the records count them): every record equals the table's
// figure after that login. The cash half of 000001's second dividend is left out, for the
// detection (分红拆分) to find; so are the events of the funds the sample does not record.
TArrAllRecord WithDividendRecords(TArrAllRecord Trades, const TDinTouRecord& Plan) {
    TArrAllRecord all = Trades;
    for (int32_t due : PlanDueDates(Plan, kSampleLatestDate)) {
        TAllRecord candidate = PlanCandidate(Plan, due);
        // Valued at the day's net value, or the next trading day's when the day has none.
        while (!IsSampleTradingDay(candidate.TradeDate)) candidate.TradeDate = DateToInt(IntToDate(candidate.TradeDate) + 1);
        candidate.Nav = Nav(Plan.Code.c_str(), candidate.TradeDate);
        if (!TradeExists(all, candidate)) all.push_back(PricePlanPurchase(Plan, candidate));
    }
    TFundBonus table;
    for (const SampleFund& f : SampleFunds()) table.Funds.push_back(SampleBonusEntry(f.CodeText, f.Name, f.Kind));
    std::vector<TFundSsgk_Fund> status;
    DetectBonus(all, table, status);
    const int32_t secondDividend = SampleFacts("000001").Dividends.back().ExDate;
    TArrAllRecord kept;
    for (const TAllRecord& t : all) {
        const bool record = t.TradeType == ttDividendReinvest || t.TradeType == ttCashDividend || t.TradeType == ttSplit;
        if (record) {
            const bool wanted = (t.Code == "000001" && !(t.TradeType == ttCashDividend && t.TradeDate == secondDividend)) ||
                                (t.Code == "003003" && t.TradeType == ttSplit);
            if (wanted) kept.push_back(t);
        } else if (TradeExists(Trades, t)) {
            kept.push_back(t);   // the account's own trades, not the login's purchases
        }
    }
    for (size_t i = 0; i < kept.size(); ++i) kept[i].Seq = static_cast<int32_t>(i);
    return kept;
}

void WriteSampleAccount(SampleContext& ctx) {
    // The account list and its files belong together: once the user has an account list, the
    // sample account is not added to it behind the user's back.
    if (ProgramFileExists(ctx, "Data/Account/Account.dat") || ProgramFileExists(ctx, "Data/Account/Account.key")) return;
    const char* account = "示例帐户";
    TAccountList accounts(1);
    accounts[0].AccountName = account;
    accounts[0].CreateTime = "2007-1-5 9:30:00";
    WriteProgramFile(ctx, "Data/Account/Account.dat", WriteAccountDat(accounts));

    const std::string hash = HashPassword("123456");
    if (hash.empty()) throw std::runtime_error("cannot hash the sample password");
    WriteProgramFile(ctx, "Data/Account/Account.key", WriteAccountKeyPayload({{account, hash}}));

    const char* growth = "示例成长混合";
    const char* closed = "示例封闭基金";
    const char* money = "示例货币A";
    TArrAllRecord trades;
    trades.push_back(NewTrade(ttPurchaseFront, "000001", growth, 20070110, Nav("000001", 20070110), 1000, 1.5, 1));
    constexpr double MoneySubscribed = 5000;
    trades.push_back(NewTrade(ttSubscribeFront, "003003", money, 20070115, 1.0, MoneySubscribed, 0, 1));
    trades.push_back(NewTrade(ttPurchaseBack, "000001", growth, 20070201, Nav("000001", 20070201), 500, 1.8, 2));
    trades.push_back(NewTrade(ttSubscribeBack, "500001", closed, 20070205, 1.0, 2000, 1.0, 1));
    TAllRecord plan = NewTrade(ttPlanPurchase, "000001", growth, 20070215, Nav("000001", 20070215), 0, 1.5, 1);
    plan.FeeMode = 1;
    plan.PlanAmount = 500;
    plan.RedeemFeeRate = 0.5;
    plan.Shares = CalcPlanShares(plan);
    trades.push_back(plan);
    trades.push_back(NewTrade(ttSwitchOut, "500001", closed, 20070312, Nav("500001", 20070312, 2), 1000, 0.5, 1));
    trades.push_back(NewTrade(ttSwitchIn, "000001", growth, 20070312, Nav("000001", 20070312), SwitchInShares(), 0.5, 1));
    trades.push_back(NewTrade(ttRedeem, "000001", growth, 20070320, Nav("000001", 20070320), 300, 0.5, 1));
    // After the split: part of the money-market shares redeemed.
    trades.push_back(NewTrade(ttRedeem, "003003", money, 20070410, 1.0, 1500, 0, 1));

    // The plan behind the plan purchase above: monthly on the 15th through 2007, one purchase made.
    const TDinTouRecord p{.Code = plan.Code, .Name = plan.Name, .TradeType = ttPlanPurchase, .FeeMode = plan.FeeMode,
                          .DeductMode = plan.DeductMode, .StartMonth = 200701, .EndMonth = 200712, .DayOfMonth = 15,
                          .FirstDate = plan.TradeDate, .LastDate = plan.TradeDate, .PurchaseCount = 1,
                          .Amount = plan.PlanAmount, .FeeRate = plan.FeeRate, .RedeemFeeRate = plan.RedeemFeeRate,
                          .DividendMode = plan.DividendMode};
    trades = WithDividendRecords(std::move(trades), p);
    const std::string prefix = std::string("Data/Account/") + account;
    WriteProgramFile(ctx, prefix + ".rec", WriteTradesPayload(AccountHeader{}, trades));

    WriteProgramFile(ctx, prefix + ".din", WritePlansPayload(AccountHeader{}, {p}));

    TAttentionFile followed;
    followed.Records = {TMySelfFund::Make("000001", growth), TMySelfFund::Make("500001", closed),
                        TMySelfFund::Make("003003", money)};
    WriteProgramFile(ctx, prefix + ".our", WriteAttentionPayload(followed));
}

const SampleRegistrar reg("account book", 80, &WriteSampleAccount);

}  // namespace
