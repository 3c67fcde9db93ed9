// The sample world agrees with itself across its file families: every date list offers exactly
// the files that are there (on the server and in the program folder), nothing is dated after the
// world's latest day, a fund has one type, one founding day and one set of dividends whichever
// file tells them, and the figures of its reports are of a size such a fund has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include <unistd.h>

#include "SampleWorldFixture.h"
#include "SampleNetTables.h"
#include "base/AtomicFile.h"
#include "base/TMemoryStream.h"
#include "base/uTimeUtils.h"
#include "container/uF10DataTypes.h"
#include "container/uF10DiskFiles.h"
#include "container/uZLibCompress.h"
#include "records/uFundFinanceFiles.h"
#include "records/uFundMarketFiles.h"
#include "records/uFundNewsFiles.h"
#include "records/uFundPeriodFiles.h"
#include "records/uFundProfileFiles.h"
#include "records/uEstimateFiles.h"
#include "records/uFundSeriesFiles.h"
#include "records/uFundSsgk.h"
#include "records/uFundXszgFile.h"
#include "base/uCommonFuncs.h"
#include "uAccountFiles.h"
#include "uBonusRecords.h"
#include "uHoldings.h"
#include "uDefTypes.h"

namespace {

namespace fs = std::filesystem;

const char* const kFunds[] = {"000001", "500001", "003003"};

// The world is written once for the tests of this suite (the writer takes a while under the
// sanitizers) into a folder of its own; every test only reads it.
class SampleWorldFacts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The sample world the build wrote (SampleWorldFixture.h) is read in place; world_ holds what
        // a test writes.
        world_ = fs::temp_directory_path() / ("tirrowan_world_facts_" + std::to_string(getpid()));
        fs::remove_all(world_);
        fs::create_directories(world_);
        written_ = TSampleWorld(std::string(), false).Written();
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(world_, ec);
    }
    void SetUp() override {
        ASSERT_TRUE(written_) << "no sample world in " << SAMPLE_WORLD_DIR;
        // The latest day of the world: the date of the open-end net-value table.
        auto s = Server("F10DATA/XFile/Fund/SSJJJZ/101010/101010_7000.F10");
        TFundSSJJJZData table;
        ASSERT_TRUE(TFundSSJJJZFile::ReadSSJJJZData(s, table));
        latest_ = int32_t(table.TodayDate);
        ASSERT_GT(latest_, 20050101);
    }
    std::string Account(const std::string& name) const { return (home_ / "Data" / "Account" / name).string(); }
    static TMemoryStream Packed(const fs::path& file) {
        TMemoryStream s;
        EXPECT_TRUE(LoadPackedFile(file.string(), s)) << file;
        return s;
    }
    TMemoryStream Server(const std::string& rel) const { return Packed(server_ / rel); }
    fs::path FundFolder(const std::string& page, const std::string& code) const {
        return server_ / "F10DATA/XFile/Fund" / page / code;
    }
    // The dates a folder's date list offers and the dates of the files beside it (<code>_<date>.F10).
    static void ListAndFiles(const fs::path& folder, const std::string& code, std::vector<uint32_t>& listed,
                             std::set<uint32_t>& files) {
        listed.clear();
        files.clear();
        TMemoryStream s = Packed(folder / (code + "_DateList.F10"));
        TF10DateListRec rec;
        TF10File::ReadDateList(0, s, rec);
        listed = rec.Dates;
        const std::regex dated(code + "_([0-9]{4}|[0-9]{8})\\.F10");
        for (const auto& e : fs::directory_iterator(folder)) {
            std::smatch m;
            const std::string name = e.path().filename().string();
            if (std::regex_match(name, m, dated)) files.insert(uint32_t(std::stoul(m[1])));
        }
    }
    static inline fs::path world_;
    static inline bool written_ = false;
    const fs::path home_ = TSampleWorld::ProgramTree();
    const fs::path server_ = TSampleWorld::ServerTree();
    int32_t latest_ = 0;
};

TEST_F(SampleWorldFacts, DateListsOfferExactlyTheFilesThereAndNothingAfterTheLatestDay) {
    int lists = 0;
    for (const char* code : kFunds) {
        for (const auto& page : fs::directory_iterator(server_ / "F10DATA/XFile/Fund")) {
            const fs::path folder = page.path() / code;
            if (!fs::exists(folder / (std::string(code) + "_DateList.F10"))) continue;
            SCOPED_TRACE(folder.string());
            std::vector<uint32_t> listed;
            std::set<uint32_t> files;
            ListAndFiles(folder, code, listed, files);
            ++lists;
            ASSERT_FALSE(listed.empty());
            EXPECT_TRUE(std::is_sorted(listed.rbegin(), listed.rend())) << "newest first";
            EXPECT_EQ(std::set<uint32_t>(listed.begin(), listed.end()), files);
            for (uint32_t d : listed) EXPECT_LE(d < 10000 ? d * 10000 + 101 : d, uint32_t(latest_)) << d;
        }
    }
    EXPECT_GE(lists, 3 * 11);
    // The program folder: a saved date list offers the saved files, newest year first.
    int saved = 0;
    for (const char* code : kFunds) {
        const fs::path folder = home_ / "Data/F10/Fund/LSJJJZ" / code;
        SCOPED_TRACE(folder.string());
        std::vector<uint32_t> listed;
        std::set<uint32_t> files;
        ListAndFiles(folder, code, listed, files);
        EXPECT_EQ(std::set<uint32_t>(listed.begin(), listed.end()), files);
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(listed.front(), uint32_t(latest_ / 10000));
        ++saved;
    }
    for (const auto& e : fs::recursive_directory_iterator(home_ / "Data/F10"))
        if (e.path().filename().string().find("_DateList.F10") != std::string::npos)
            EXPECT_EQ(e.path().parent_path().parent_path().filename(), "LSJJJZ") << e.path() << ": a list without its files";
    EXPECT_EQ(saved, 3);
}

TEST_F(SampleWorldFacts, HoldingsAndReportsAreDatedWithinTheWorld) {
    for (const char* code : kFunds) {
        SCOPED_TRACE(code);
        std::vector<uint32_t> periods;
        std::set<uint32_t> files;
        ListAndFiles(FundFolder("TZMX", code), code, periods, files);
        for (uint32_t period : periods) {
            auto s = Server("F10DATA/XFile/Fund/TZMX/" + std::string(code) + "/" + code + "_" + std::to_string(period) + ".F10");
            TFundTZMXData d;
            ASSERT_TRUE(TFundTZMXFile::ReadTZMXData(s, d));
            // A money-market fund holds no stocks; the others list theirs.
            ASSERT_EQ(d.Top10.empty(), std::string(code) == "003003");
            for (const auto& stock : d.Top10)
                for (const auto& h : stock.History) EXPECT_LE(uint32_t(h.Date), period) << "a holding dated after its report";
        }
        auto fejgStream = Server("F10DATA/XFile/Fund/FEJG/" + std::string(code) + "/" + code + "_Struct.F10");
        TFundFEJGData fejg;
        ASSERT_TRUE(TFundFEJGFile::ReadFEJGData(fejgStream, fejg));
        ASSERT_FALSE(fejg.Changes.empty());
        for (const auto& u : fejg.Changes) EXPECT_LE(u.Date, latest_);
        auto gsyjStream = Server("F10DATA/XFile/Fund/GSYJ/" + std::string(code) + "/" + code + "_Manage.F10");
        TFundGSYJData gsyj;
        ASSERT_TRUE(TFundGSYJFile::ReadGSYJData(gsyjStream, gsyj));
        for (const auto* trend : {&gsyj.ClosedTrend, &gsyj.OpenTrend})
            for (const auto& p : *trend) EXPECT_LE(p.Date, latest_);
        // Each fund of the company has its own results.
        std::set<double> returns;
        for (const auto& f : gsyj.Funds) returns.insert(f.Return1Y);
        EXPECT_EQ(returns.size(), gsyj.Funds.size());
    }
}

TEST_F(SampleWorldFacts, AFundHasOneTypeOneFoundingDayAndOneSetOfDividends) {
    auto bonusStream = Server("F10DATA/XFile/fund/Bonus/FundBonusH.F10");
    TFundBonus bonus;
    ReadFundBonus(bonusStream, bonus, true);
    std::map<std::string, const TFundBonusInfoRec*> byCode;
    for (const auto& f : bonus.Funds) byCode[f.Code] = &f;

    AccountHeader header;
    TArrAllRecord trades;
    ASSERT_TRUE(LoadTrades(Account("示例帐户"), header, trades));

    for (const char* code : kFunds) {
        SCOPED_TRACE(code);
        const std::string c(code);
        ASSERT_TRUE(byCode.count(c));
        const TFundBonusInfoRec& table = *byCode[c];
        auto jjgkStream = Server("F10DATA/XFile/Fund/JJGK/" + c + "/" + c + "_General.F10");
        TFundJJGKData overview;
        ASSERT_TRUE(TFundJJGKFile::ReadJJGKData(jjgkStream, overview));
        auto scfxStream = Server("F10DATA/XFile/Fund/SCFX/" + c + "/" + c + "_Open.F10");
        TFundSCFXData issue;
        ASSERT_TRUE(TFundSCFXFile::ReadSCFXData(scfxStream, issue));
        auto xszgStream = Server("F10DATA/XFile/fund/XSZG/" + c + "H.F10");
        TFundBasicInfo sales;
        ASSERT_TRUE(TFundXszgFile::ReadXszgData(xszgStream, sales));
        auto gsyjStream = Server("F10DATA/XFile/Fund/GSYJ/" + c + "/" + c + "_Manage.F10");
        TFundGSYJData company;
        ASSERT_TRUE(TFundGSYJFile::ReadGSYJData(gsyjStream, company));
        const TFundGSYJ_List* listed = nullptr;
        for (const auto& f : company.Funds)
            if (f.FundCode == c) listed = &f;
        ASSERT_NE(listed, nullptr);

        // One type: the overview, the issue page and the status table (the watched-funds list).
        EXPECT_EQ(overview.Info.FundType, FundTypeText(table.FundType));
        EXPECT_EQ(issue.FundType, overview.Info.FundType);
        // One founding day and one issue day.
        const int32_t founded = overview.Detail.FoundDate;
        EXPECT_GT(founded, 19980101);
        EXPECT_EQ(sales.FoundDate, founded);
        EXPECT_EQ(listed->FoundDate, founded);
        EXPECT_EQ(issue.IssueDate, overview.Detail.IssueDate);
        EXPECT_LE(overview.Detail.IssueDate, founded);
        EXPECT_LE(sales.SharesDate, latest_);
        // The units of the latest report: the sales dialog (亿份) and the unit structure (万份).
        auto fejgStream = Server("F10DATA/XFile/Fund/FEJG/" + c + "/" + c + "_Struct.F10");
        TFundFEJGData units;
        ASSERT_TRUE(TFundFEJGFile::ReadFEJGData(fejgStream, units));
        ASSERT_FALSE(units.Changes.empty());
        EXPECT_EQ(units.Changes.front().Date, sales.SharesDate);
        EXPECT_DOUBLE_EQ(units.Changes.front().TotalUnits / 10000.0, sales.Shares);

        // One set of dividends: the dividends page (per ten units), the bonus table (per unit) and
        // the account book's dividend trades, which fall on those days.
        auto fhspStream = Server("F10DATA/XFile/Fund/FHSP/" + c + "/" + c + "_Bonus.F10");
        TFundFHSPData page;
        ASSERT_TRUE(TFundFHSPFile::ReadFHSPData(fhspStream, page));
        std::map<int32_t, double> onPage, inTable;
        for (const auto& d : page.Dividends) {
            onPage[d.ExDate] = d.Payout / 10.0;
            EXPECT_LT(d.AnnounceDate, d.RecordDate);
            EXPECT_LT(d.RecordDate, d.ExDate);
            EXPECT_LE(d.ExDate, latest_);
            EXPECT_EQ(d.Year, std::to_string(d.ExDate / 10000) + "年度");
        }
        for (const auto& e : table.Events)
            if (e.Kind == 1) inTable[e.Date] = e.Value;
        ASSERT_FALSE(onPage.empty());
        ASSERT_EQ(onPage.size(), inTable.size());
        for (const auto& [date, perUnit] : inTable) {
            ASSERT_TRUE(onPage.count(date)) << date;
            EXPECT_NEAR(onPage[date], perUnit, 1e-9) << date;
        }
        for (const auto& t : trades)
            if (t.Code == c && (t.TradeType == ttDividendReinvest || t.TradeType == ttCashDividend))
                EXPECT_TRUE(inTable.count(t.TradeDate)) << "a dividend trade on " << t.TradeDate << " without a dividend";
    }
}

TEST_F(SampleWorldFacts, ReportFiguresAreOfTheSizeSuchAFundHas) {
    for (const char* code : kFunds) {
        SCOPED_TRACE(code);
        const std::string c(code);
        std::vector<uint32_t> periods;
        std::set<uint32_t> files;
        ListAndFiles(FundFolder("CWZB", c), c, periods, files);
        ASSERT_FALSE(periods.empty());
        for (uint32_t period : periods) {
            SCOPED_TRACE(period);
            auto s = Server("F10DATA/XFile/Fund/CWZB/" + c + "/" + c + "_" + std::to_string(period) + ".F10");
            TFundCWZBData d;
            ASSERT_TRUE(TFundCWZBFile::ReadCWZBData(s, d));
            // Rates in per cent, a net value per unit as the history shows it on the report's day.
            for (size_t off : {48u, 80u, 88u, 96u}) EXPECT_LT(std::abs(d.ValueAt(off)), 200.0) << off;
            EXPECT_GT(d.ValueAt(112), 50.0);
            EXPECT_LE(d.ValueAt(112), 100.0);
            const double nav = d.ValueAt(72);
            EXPECT_GT(nav, 0.1);
            EXPECT_LT(nav, 10.0);
            // 资产净值(万元) = units (万份) × unit value; the units between a hundred million and a
            // few hundred times that.
            const double units = d.ValueAt(64) / nav;
            EXPECT_GT(units, 1e4);
            EXPECT_LT(units, 1e7);
            // The unit value is the history's on the last working day of the period.
            auto year = Server("F10DATA/XFile/Fund/LSJJJZ/" + c + "/" + c + "_" + std::to_string(period / 10000) + ".F10");
            TFundLSJJJZData history;
            ASSERT_TRUE(TFundLSJJJZFile::ReadLSJJJZData(year, history));
            int32_t best = 0;
            float value = 0;
            for (const auto& e : history.List)
                if (e.Date <= int32_t(period) && e.Date > best) {
                    best = e.Date;
                    value = e.UnitValue;
                }
            ASSERT_GT(best, 0);
            EXPECT_NEAR(nav, value, 5e-5);
        }
    }
}

// The account the sample program folder opens with, folded and valued at the world's latest net
// values (the table the account book fetches from the server), gives the figures worked by hand
// from its trades: the order-independent fold and the valuation must not move them.
TEST_F(SampleWorldFacts, TheSampleAccountShowsTheFiguresWorkedByHand) {
    const fs::path program = world_ / "account_program";
    fs::create_directories(program / "Data" / "Account");
    fs::copy_file(home_ / "Data/Account/示例帐户.rec", program / "Data/Account/示例帐户.rec", fs::copy_options::overwrite_existing);
    fs::copy_file(server_ / "F10DATA/XFile/Fund/SSJJJZ/101010/101010_7000.F10", program / "Data/Account/101010_7000.F10",
                  fs::copy_options::overwrite_existing);
    const std::string before = ProgramFolder();
    SetProgramFolder(program.string() + "/");
    TArrCCMXRecord holdings = FoldHoldings((program / "Data/Account/示例帐户").string());
    const int32_t navDate = ApplyLatestNav(holdings);
    SetProgramFolder(before);
    EXPECT_EQ(navDate, latest_);

    struct Expected {
        const char* Code;
        double Shares, Invested, Profit;
    };
    const Expected funds[] = {
        {"500001", 1000.00, 2020.00, 409.35},
        {"003003", 4000.00, 5000.00, 500.00},
        {"000001", 1853.19, 5963.88, 14.04},
    };
    ASSERT_EQ(holdings.size(), std::size(funds));
    TAccountTotals totals;
    for (TCCMXRecord& h : holdings) {
        const THoldingValue v = ValueHolding(h);
        totals.Add(h, v);
        const auto* e = std::find_if(std::begin(funds), std::end(funds), [&h](const Expected& f) { return h.Code == f.Code; });
        ASSERT_NE(e, std::end(funds)) << h.Code;
        SCOPED_TRACE(h.Code);
        EXPECT_NEAR(h.Shares, e->Shares, 0.005);
        EXPECT_NEAR(h.Invested, e->Invested, 0.005);
        EXPECT_NEAR(h.TotalProfit, e->Profit, 0.005);
    }
    EXPECT_NEAR(totals.Invested, 12983.88, 0.005);
    EXPECT_NEAR(totals.TotalProfit, 923.39, 0.005);
    EXPECT_NEAR(totals.TotalYield(), 7.11, 0.005);
    EXPECT_NEAR(totals.MarketValue, 10347.60, 0.005);
}

// The type a fund's name tells, as the ranking and screening tables show it.
std::string TypeOfName(const std::string& Name) {
    if (Name.find("封闭") != std::string::npos) return "封闭型";
    if (Name.find("货币") != std::string::npos) return "货币型";
    if (Name.find("债券") != std::string::npos) return "普通债券型";
    if (Name.find("混合") != std::string::npos) return "积极配置型";
    return "股票型";
}

// Every fund a market table lists has its net-value history, whose latest day is the table's
// (the day before, for a fund that has not published the table's day yet) with the table's value
// on it, and the year files its date list offers; the dividend table lists it with the type its
// name tells, which the ranking and screening tables show; and the sample account's every
// dividend and split is an event of that table, the split at the ratio the account holds.
TEST_F(SampleWorldFacts, EveryFundOfTheMarketHasItsHistoryTypeAndEvents) {
    TSampleNetTables tables;
    ASSERT_TRUE(ReadSampleNetTables(server_.string(), tables));
    const TFundSSJJJZData& open = tables.Open;
    auto moneyStream = Server("F10DATA/XFile/Fund/SSJJJZ/303030/303030_1000.F10");
    TFundHBSSJJJZData money;
    ASSERT_TRUE(TFundHBSSJJJZFile::ReadHBSSJJJZData(moneyStream, money));
    // Code -> name, and the unit values of the day and the day before (money-market: none).
    struct TListed {
        std::string Name;
        float Today = 0, Prev = 0;
        bool Money = false;
    };
    std::map<std::string, TListed> listed;
    for (const auto& f : open.Funds) listed[f.Code] = {f.Name, f.UnitValue, f.PrevUnitValue};
    for (const auto& f : tables.Closed.Funds) listed[f.Code] = {f.Name, f.UnitValue, f.PrevUnitValue};
    for (const auto& f : money.Funds)
        if (!listed.count(f.Code)) listed[f.Code] = {f.Name, 0, 0, true};
    ASSERT_GT(listed.size(), 8000u);

    const uint32_t year = uint32_t(latest_ / 10000);
    int pending = 0;
    for (const auto& [code, fund] : listed) {
        SCOPED_TRACE(code + " " + fund.Name);
        const fs::path folder = FundFolder("LSJJJZ", code);
        std::vector<uint32_t> years;
        std::set<uint32_t> files;
        ASSERT_TRUE(fs::exists(folder / (code + "_DateList.F10")));
        ListAndFiles(folder, code, years, files);
        ASSERT_FALSE(years.empty());
        EXPECT_EQ(years.front(), year);
        EXPECT_EQ(std::set<uint32_t>(years.begin(), years.end()), files);
        auto s = Packed(folder / (code + "_" + std::to_string(year) + ".F10"));
        TFundLSJJJZData history;
        ASSERT_TRUE(TFundLSJJJZFile::ReadLSJJJZData(s, history));
        ASSERT_GE(history.List.size(), 2u);
        const auto& last = history.List[0];   // newest first
        if (fund.Money) {
            EXPECT_EQ(last.Date, latest_);
            EXPECT_FLOAT_EQ(last.UnitValue, 1.0f);
        } else if (fund.Today == 0) {
            ++pending;   // not published yet: the history ends the day before
            EXPECT_EQ(last.Date, int32_t(open.PrevDate));
            EXPECT_FLOAT_EQ(last.UnitValue, fund.Prev);
        } else {
            EXPECT_EQ(last.Date, latest_);
            EXPECT_FLOAT_EQ(last.UnitValue, fund.Today);
            EXPECT_EQ(history.List[1].Date, int32_t(open.PrevDate));
            EXPECT_FLOAT_EQ(history.List[1].UnitValue, fund.Prev);
        }
    }
    EXPECT_GT(pending, 0);

    // The status file the account book converts from the dividend table gives each fund's type.
    TFundSsgkData ssgk;
    LoadFundSsgkFiles(Account("FundBonus.F10"), (world_ / "ssgk_check.F10").string(), ssgk);
    for (const auto& [code, fund] : listed) {
        int32_t type = 0, status = 0;
        ASSERT_NE(FindFundSsgk(ssgk, code), nullptr) << code;
        FundSsgkCodes(ssgk, code, type, status);
        EXPECT_EQ(FundTypeText(type), TypeOfName(fund.Name)) << code << " " << fund.Name;
    }
    // The returns ranking and the ratings, which the screening reads too.
    auto returnsStream = Server("F10DATA/XFile/Fund/SSJJCP/101030/101030_1000.F10");
    TFundSSJJCPData returns;
    ASSERT_TRUE(TFundSSJJCPFile::ReadSSJJCPData(returnsStream, returns));
    auto ratingsStream = Server("F10DATA/XFile/Fund/SSJJPJ/101040/101040_1000.F10");
    TFundSSJJPJData ratings;
    ASSERT_TRUE(TFundSSJJPJFile::ReadSSJJPJData(ratingsStream, ratings));
    std::vector<std::pair<std::string, std::string>> ranked;   // code, name
    for (const auto& f : returns.Funds) ranked.emplace_back(f.Code, f.Name);
    for (const auto& f : ratings.Funds) ranked.emplace_back(f.Code, f.Name);
    std::set<std::string> typesOfRanking;
    for (const auto& [code, name] : ranked) {
        int32_t type = 0, status = 0;
        FundSsgkCodes(ssgk, code, type, status);
        EXPECT_EQ(FundTypeText(type), TypeOfName(name)) << code << " " << name;
        typesOfRanking.insert(FundTypeText(type));
    }
    EXPECT_GE(typesOfRanking.size(), 3u);

    // The account's dividends and splits are the table's events: the account book finds nothing
    // of them to add, and a split holds the table's ratio.
    auto bonusStream = Server("F10DATA/XFile/fund/Bonus/FundBonusH.F10");
    TFundBonus bonus;
    ReadFundBonus(bonusStream, bonus, true);
    AccountHeader header;
    TArrAllRecord trades;
    ASSERT_TRUE(LoadTrades(Account("示例帐户"), header, trades));
    int events = 0;
    for (const TAllRecord& t : trades) {
        if (t.TradeType != ttDividendReinvest && t.TradeType != ttCashDividend && t.TradeType != ttSplit) continue;
        SCOPED_TRACE(t.Code + " " + std::to_string(t.TradeDate));
        const TBonusDetail* event = nullptr;
        for (const auto& f : bonus.Funds)
            if (f.Code == t.Code)
                for (const auto& e : f.Events)
                    if (e.Date == t.TradeDate && (e.Kind == 2) == (t.TradeType == ttSplit)) event = &e;
        ASSERT_NE(event, nullptr) << "an account event the dividend table does not list";
        ++events;
        if (t.TradeType == ttSplit) {
            const TGroupShares before = SharesBefore(trades, t.Code, t.TradeDate);
            EXPECT_NEAR(t.Shares, before.Reinvest * event->Value, 0.005);
        }
    }
    EXPECT_GE(events, 4);
    TArrAllRecord detected = trades;
    std::vector<TFundSsgk_Fund> status;
    // The account leaves the cash half of 000001's second dividend (its back-end units) for the
    // dividend detection to find; every other event of these funds is recorded.
    constexpr int32_t secondDividend = 20070515;
    for (const TBonusRow& row : DetectBonus(detected, bonus, status)) {
        const bool leftToFind = row.Code == "000001" && row.TradeType == ttCashDividend && row.Date == secondDividend;
        EXPECT_FALSE(!leftToFind && (row.Code == "000001" || (row.Code == "003003" && row.TradeType == ttSplit)))
            << row.Code << " " << row.Date << ": the table has an event the account misses";
    }
}

// The estimates are dated on the world's latest day, and their minute lists end where the time
// they show says: at that minute of the session, or at the close when it is later. Each starts
// from the fund's value of the day before in the tables, and the value it shows as published
// that day is the tables'.
TEST_F(SampleWorldFacts, EstimatesAreOfTheLatestDayUpToTheirTime) {
    TAFundEstimateData estimates;
    ASSERT_EQ(LoadEstimateFile((server_ / "F10DATA/ForeCast/Estimate.F10").string(), estimates), TEstimateLoad::Loaded);
    std::vector<uint8_t> infoBytes;
    ASSERT_TRUE(ReadWholeFile((server_ / "F10DATA/ForeCast/EstimateInfo.F10").string(), infoBytes));
    const double updated = InfoUpdateTime(ReadEstimateInfo(infoBytes));
    EXPECT_DOUBLE_EQ(updated, estimates.UpdateTime());
    EXPECT_EQ(DateToInt(updated), latest_);
    const int clock = int(std::lround((updated - std::floor(updated)) * 1440.0));
    // Minute k of the list: 09:30 + k in the morning (k <= 120), 11:00 + k in the afternoon.
    const int close = 15 * 60;
    const int lastMinute = std::min(clock, close) <= 11 * 60 + 30 ? std::min(clock, close) - (9 * 60 + 30)
                                                                   : std::min(clock, close) - 11 * 60;
    TSampleNetTables tables;
    ASSERT_TRUE(ReadSampleNetTables(server_.string(), tables));
    std::map<std::string, const TFundSSJJJZ_Fund*> rows;
    for (const auto& f : tables.Open.Funds) rows[f.Code] = &f;
    ASSERT_GT(estimates.Lists.size(), 40u);
    int published = 0;
    for (const auto& e : estimates.Lists) {
        SCOPED_TRACE(e.Code);
        EXPECT_EQ(e.LastMinute, lastMinute);
        EXPECT_FLOAT_EQ(e.EstNav, e.MinuteNav[size_t(lastMinute)]);
        for (size_t k = size_t(lastMinute) + 1; k < e.MinuteNav.size(); ++k) EXPECT_EQ(e.MinuteNav[k], 0.0f) << k;
        ASSERT_TRUE(rows.count(e.Code));
        EXPECT_FLOAT_EQ(e.PrevNav, rows[e.Code]->PrevUnitValue);
        EXPECT_FLOAT_EQ(e.TodayNav, rows[e.Code]->UnitValue);
        if (e.TodayNav != 0) ++published;
    }
    EXPECT_GT(published, 0);
}

}  // namespace
