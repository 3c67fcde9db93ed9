// Sample files of the report-period holdings pages: for each sample fund a date list and one
// file per report period (sponsors, holdings, holding changes, industry portfolio, asset
// allocation, company cross-holdings).
#include <string>
#include <vector>
#include <type_traits>

#include "SampleFundFiles.h"
#include "container/uF10RecordIO.h"
#include "records/uFundPeriodFiles.h"

namespace {

using namespace samplefund;

struct SampleStock {
    const char* Code;
    const char* Name;
};
// The report ends of a history shown in a period's file: the period itself and the quarter ends
// (or half-year ends) before it, newest first; never a date after the period.
uint32_t EndBefore(uint32_t End, int Months) {
    // Moves back by Months and wraps into the year before while the month is zero or less. The day
    // becomes the last day of the new month, and February always gets 28. The day of End is
    // ignored. For example, 20070331 with 3 months gives m = 0, which becomes 12 in 2006, so
    // 20061231. Also, 20070630 with 6 months gives 20061231.
    int y = int(End / 10000), m = int(End / 100 % 100) - Months;
    while (m <= 0) {
        m += 12;
        --y;
    }
    static const int last[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return uint32_t(y * 10000 + m * 100 + last[m - 1]);
}
// Calls EndBefore Steps times, so a Steps of 0 returns Period itself. This is why each history
// below starts with the period's own date. For example, Back(20070630, 2) goes to 20070331 and
// then to 20061231.
uint32_t Back(uint32_t Period, int Steps, int Months = 3) {
    for (int i = 0; i < Steps; ++i) Period = EndBefore(Period, Months);
    return Period;
}

// The loops below take the first five or the first three entries of this table, so it must keep at
// least five.
const SampleStock kStocks[] = {
    {"600036", "招商银行"}, {"600000", "浦发银行"}, {"000002", "万科A"}, {"600519", "贵州茅台"}, {"601318", "中国平安"},
};

// Writes the same two sponsors for every fund. Only Units moves with the index that
// WritePeriodPage passes, so files of different periods differ by a unit or so.
TFundFQRData FQRBody(const SampleFund&, uint32_t period, int index) {
    TFundFQRData r{.Lead = 1, .ReportDate = period};
    const char* names[] = {"示例证券股份有限公司", "示例信托投资有限公司"};
    for (int k = 0; k < 2; ++k)
        r.Sponsors.push_back({.Name = names[k],
                              .LegalRep = k ? "陈二" : "刘一",
                              .Units = 1500.0 - 500.0 * k + index,
                              .Share = 0.5f - 0.2f * k,
                              .Intro = std::string(names[k]) + "是本基金的发起人之一。"});
    return r;
}

// What a fund holds follows its type: a money-market fund no stocks at all (bonds, deposits and
// cash), a bond fund mostly bonds and a few stocks, the others mostly stocks.
enum class TMix { Stocks, Bonds, Money };
// Chooses from the fund type of the fund's facts: 60 gives Money, 24 gives Bonds, and any other
// value gives Stocks.
TMix MixOf(const SampleFund& f) {
    const int32_t type = SampleFacts(f.CodeText).FundType;
    return type == 60 ? TMix::Money : type == 24 ? TMix::Bonds : TMix::Stocks;
}

TFundTZMXData TZMXBody(const SampleFund& f, uint32_t period, int index) {
    TFundTZMXData r{.Lead = 1, .ReportDate = period};
    // A money-market fund's record has only Lead and ReportDate, with empty Top10 and Stocks
    // lists.
    if (MixOf(f) == TMix::Money) return r;   // no stocks to list
    // A bond fund's few stocks weigh a fraction of a stock fund's.
    const double weight = MixOf(f) == TMix::Bonds ? 0.15 : 1.0;
    // Each of the five top holdings gets five history entries: the period and the four quarter
    // ends before it. NetShare drops 1 per stock and 0.1 per index step. For k = 0 and index 2 it
    // is 8.8 for a stock fund and 1.32 for a bond fund.
    for (int k = 0; k < 5; ++k) {
        TFundTZMX_Top10Rec top{.Code = kStocks[k].Code, .Name = kStocks[k].Name, .NetShare = (9.0 - k - 0.1 * index) * weight};
        for (int h = 0; h < 5; ++h)
            top.History.push_back({.Date = int32_t(Back(period, h)),
                                   .Units = 2000.0 - 100.0 * h - 50.0 * k,
                                   .FloatShare = 0.8 - 0.05 * h});
        r.Top10.push_back(std::move(top));
    }
    // Repeats the same five stocks with the same NetShare formula as Top10, so the two lists
    // agree. MarketValue for k = 1 and index 0 is 28000 for a stock fund and 4200 for a bond fund.
    for (int k = 0; k < 5; ++k)
        r.Stocks.push_back({.Name = kStocks[k].Name,
                            .Code = kStocks[k].Code,
                            .MarketValue = (30000.0 - 2000.0 * k + 100.0 * index) * weight,
                            .NetShare = (9.0 - k - 0.1 * index) * weight,
                            .Shares = 2000.0 - 50.0 * k,
                            .FloatShare = 0.8 - 0.1 * k,
                            .TotalShare = 0.2 - 0.02 * k});
    return r;
}

TFundCCTZData CCTZBody(const SampleFund& f, uint32_t period, int index) {
    TFundCCTZData r{.Lead = 1, .ReportDate = period};
    // A bond first: the page lists the stocks first whatever the file's order.
    r.Changes.push_back({.Name = "07国债03",
                         .Code = "010703",
                         .Kind = 1,
                         .ChangeKind = "新增",
                         .Change = 500.0,
                         .ChangeRate = 100.0f,
                         .ValueChange = 50000.0,
                         .NetShareChange = 2.5f});
    // A money-market fund gets a second bond entry and returns before any stock is added, so it
    // has two changes. Every other fund has four.
    if (MixOf(f) == TMix::Money) {
        // Bonds and bills only.
        r.Changes.push_back({.Name = "07央行票据25",
                             .Code = "0701025",
                             .Kind = 1,
                             .ChangeKind = "增持",
                             .Change = 800.0 + index,
                             .ChangeRate = 40.0f,
                             .ValueChange = 80000.0,
                             .NetShareChange = 3.1f});
        return r;
    }
    // Of the three stock changes, only k = 1 is a decrease, and all its amounts are negative. The
    // other two grow with the index.
    for (int k = 0; k < 3; ++k)
        r.Changes.push_back({.Name = kStocks[k].Name,
                             .Code = kStocks[k].Code,
                             .Kind = 0,
                             .ChangeKind = k == 0 ? "增持" : k == 1 ? "减持" : "新进",
                             .Change = k == 1 ? -120.5 : 250.0 + index,
                             .ChangeRate = k == 1 ? -15.5f : 30.0f,
                             .ValueChange = k == 1 ? -1800.0 : 3500.0,
                             .NetShareChange = k == 1 ? -0.6f : 1.2f});
    return r;
}

const char* kIndustries[] = {"金融保险业", "房地产业", "食品饮料", "信息技术业", "采掘业"};

TFundHYTZData HYTZBody(const SampleFund& f, uint32_t period, int index) {
    TFundHYTZData r{.Lead = 1, .ReportDate = period};
    // With no stocks there are no industry rows either: Top10 and List stay empty.
    if (MixOf(f) == TMix::Money) return r;   // no stocks, so no industries
    // Top10 uses the same Share formula as the List rows below, so both agree. For k = 0 and index
    // 2 the share is 18.
    for (int k = 0; k < 5; ++k) r.Top10.push_back({.Name = kIndustries[k], .Share = float(20.0 - 3.0 * k - index)});
    for (int k = 0; k < 5; ++k) {
        TFundHYTZ_ListRec row{.Name = kIndustries[k],
                              .MarketValue = 60000.0 - 9000.0 * k,
                              .Share = float(20.0 - 3.0 * k - index),
                              .Change = k % 2 ? "减持" : "增持",
                              .ShareChange = k % 2 ? -1.5f : 2.0f,
                              .ValueChange = k % 2 ? -3000.0 : 4500.0};
        // The history goes back over the period and the two quarter ends before it. The share
        // falls one point per step back: 20, 19, 18 for k = 0.
        for (int p = 0; p < 3; ++p)
            row.Proportions.push_back({.Date = int32_t(Back(period, p)), .Share = float(20.0 - 3.0 * k - p)});
        for (int p = 0; p < 3; ++p)
            row.Trend.push_back({.Date = int32_t(Back(period, p)),
                                 .Share = float(20.0 - 3.0 * k - p),
                                 .NetValue = float(1.2 - 0.05 * p)});
        r.List.push_back(std::move(row));
    }
    return r;
}

// The asset allocation rows of each mix, with their shares of the net assets in per cent.
struct TAllocation {
    const char* Name;
    double Share;
};
// The three tables are built once, on first call. In each table the first four rows add up to 100.
// The 国债 and 现金 rows together equal the 国债及现金 row: 12 + 8 = 20 for stocks, 30 + 8 = 38 for bonds
// and 10 + 15 = 25 for money.
const std::vector<TAllocation>& AllocationOf(TMix Mix) {
    static const std::vector<TAllocation> stocks = {{"股票", 70.0}, {"国债及现金", 20.0}, {"除国债以外债券", 6.0}, {"其他资产", 4.0},
                                                    {"国债", 12.0}, {"现金", 8.0},       {"金融债", 6.0}};
    static const std::vector<TAllocation> bonds = {{"股票", 12.0}, {"国债及现金", 38.0}, {"除国债以外债券", 46.0}, {"其他资产", 4.0},
                                                   {"国债", 30.0}, {"现金", 8.0},        {"金融债", 28.0}};
    static const std::vector<TAllocation> money = {{"除国债以外债券", 42.0}, {"银行存款", 30.0}, {"国债及现金", 25.0}, {"其他资产", 3.0},
                                                   {"国债", 10.0},           {"现金", 15.0},     {"金融债", 22.0}};
    return Mix == TMix::Money ? money : Mix == TMix::Bonds ? bonds : stocks;
}

TFundZCTZData ZCTZBody(const SampleFund& f, uint32_t period, int index) {
    // NetAssets falls with the index, but the row values below always use 300000. For a share of
    // 70, MarketValue is 210000.
    TFundZCTZData r{.Lead = 1, .ReportDate = period, .NetAssets = 300000.0 - 10000.0 * index, .ValueChange = 12000.0};
    for (int p = 0; p < 3; ++p)
        r.WorthTrend.push_back(
            {.Date = int32_t(Back(period, p)), .NetAssets = 300000.0 - 10000.0 * p, .IndexClose = 5200.0 - 400.0 * p});
    const std::vector<TAllocation>& rows = AllocationOf(MixOf(f));
    for (size_t k = 0; k < rows.size(); ++k) {
        const double share = rows[k].Share;
        // Only the first row of the allocation carries a change; the others have an empty text and
        // zero amounts.
        TFundZCTZ_ListRec row{.Name = rows[k].Name,
                              .MarketValue = 300000.0 * share / 100.0,
                              .Share = float(share),
                              .Change = k == 0 ? "增持" : "",
                              .ShareChange = k == 0 ? 1.5f : 0.0f,
                              .ValueChange = k == 0 ? 4500.0 : 0.0};
        // Proportions and Trend go back over three quarter ends, and the share falls one point per
        // step.
        for (int p = 0; p < 3; ++p) row.Proportions.push_back({.Date = int32_t(Back(period, p)), .Share = float(share - p)});
        for (int p = 0; p < 3; ++p)
            row.Trend.push_back({.Date = int32_t(Back(period, p)), .Share = float(share - p), .IndexClose = 5200.0 - 400.0 * p});
        r.List.push_back(std::move(row));
    }
    return r;
}

TFundGSCCData GSCCBody(const SampleFund&, uint32_t period, int) {
    TFundGSCCData r{.Lead = 1, .ReportDate = period, .Company = "示例基金管理有限公司"};
    for (int k = 0; k < 3; ++k) {
        // Lists every sample fund under each of the three stocks, whichever fund the file is for.
        TFundGSCC_StockRec stock{.Name = kStocks[k].Name,
                                 .Units = 5000.0 - 1000.0 * k,
                                 .Share = float(1.5 - 0.3 * k),
                                 .Change = k == 1 ? -200.0 : 300.0,
                                 .ChangeRate = k == 1 ? -4.0f : 6.5f};
        for (const auto& g : SampleFunds())
            stock.Funds.push_back(
                {.FundName = g.Name, .Units = 1500.0 - 100.0 * k, .Share = 0.5f, .Change = 100.0, .ChangeRate = 7.0f});
        // Six history entries spaced a half year apart. For example, from 20070630 the dates run
        // 20070630, 20061231, 20060630 and so on.
        for (int p = 0; p < 6; ++p)
            stock.Last6.push_back({.Date = int32_t(Back(period, p, 6)), .Units = 5000.0 - 300.0 * p});
        r.Stocks.push_back(std::move(stock));
    }
    return r;
}

// Writes a page's period files: Make gives a fund's record for a period, laid out by its
// description under the description's header codes.
template <class TMake>
void WriteRecords(SampleContext& ctx, const char* Folder, TMake Make) {
    using TRec = std::invoke_result_t<TMake, const SampleFund&, uint32_t, int>;
    // TRec is the maker's return type, and its TRecordDesc supplies the group and kind codes. So
    // the Body function alone selects the file's layout and header.
    WritePeriodPage(ctx, Folder, f10rec::TRecordDesc<TRec>::Group, f10rec::TRecordDesc<TRec>::Kind,
                    [&](TByteWriter& w, const SampleFund& f, uint32_t period, int index) {
                        f10rec::WriteFields(w, Make(f, period, index));
                    });
}

// Each maker is registered under its page's folder name. The record type each maker returns
// chooses the layout written into that folder.
SampleRegistrar reg("fund holdings pages", 31, [](SampleContext& ctx) {
    WriteRecords(ctx, "FQR", FQRBody);
    WriteRecords(ctx, "TZMX", TZMXBody);
    WriteRecords(ctx, "CCTZ", CCTZBody);
    WriteRecords(ctx, "HYTZ", HYTZBody);
    WriteRecords(ctx, "ZCTZ", ZCTZBody);
    WriteRecords(ctx, "GSCC", GSCCBody);
});

}  // namespace
