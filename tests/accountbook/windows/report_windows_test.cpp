// The account's report windows over a hand-made account: the profit history from saved history
// files (rows, colours, chart, export, arrivals counted once, a file arriving after the window
// closed saved but not applied), the holdings detail, the asset allocation and the followed funds
// (add and remove through the locked read-modify-write, other records left byte for byte).
#include <QAbstractItemModelTester>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>

#include <thread>
#include <tuple>

#include "ChartProbe.h"
#include "CommaLocale.h"
#include "TradeRecords.h"
#include "QuendalFixture.h"
#include "frmCCMX.h"
#include "frmEditOurFund.h"
#include "frmLSYK.h"
#include "frmZCPZ.h"
#include "uAccountFiles.h"
#include "uAccountReports.h"
#include "uListCellDelegate.h"
#include "uQuendalServices.h"
#include "uRecordTreeView.h"

namespace {

TAllRecord T(int32_t type, const std::string& code, const std::string& name, int32_t date, double nav, double shares,
             double fee, int32_t mode = 1) {
    return MakeTrade(type, code, name, date, nav, shares, fee, mode);
}

// Year file entries with their change and growth (newest first, as the server lists them).
std::vector<uint8_t> YearFile(uint16_t year, const std::vector<std::tuple<int32_t, float, float>>& entries) {
    ByteBuilder b;
    b.header(1, 7, 32, 43).at(11).u32(1).u8(0).u16(year).text(20, "").u16(uint16_t(entries.size()));
    for (auto [date, nav, change] : entries) b.i32(date).f32(nav).f32(nav + 1).f32(change).f32(change / (nav - change));
    return b.take();
}

std::vector<uint8_t> DateListFile(const std::vector<uint32_t>& years) {
    ByteBuilder b;
    b.header(1, 7, 32, 13).at(11).u32(1).u16(uint16_t(years.size()));
    for (uint32_t y : years) b.u32(y);
    return b.take();
}

class Reports : public QuendalTest {
protected:
    void SetUp() override {
        QuendalTest::SetUp();
        prefix_ = Path("Data/Account/tester");
        // Fund A: bought, a cash dividend, a split, half switched into B, the rest redeemed later.
        TArrAllRecord trades{
            T(ttPurchaseFront, "000001", "A", 20070105, 1.0, 1000, 1.5),
            T(ttCashDividend, "000001", "A", 20070108, 0, 20, 0, 2),
            T(ttSplit, "000001", "A", 20070110, 0.55, 2000, 0),
            T(ttSwitchOut, "000001", "A", 20070112, 0.60, 1000, 0.5),
            T(ttSwitchIn, "000002", "B", 20070112, 0.30, 2010, 0.5),
        };
        ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, trades));
        WritePacked("Data/Account/101010_7000.F10", hand::LatestTable());
    }
    void WriteHistory() {
        WritePacked("Data/F10/Fund/LSJJJZ/000002/000002_DateList.F10", DateListFile({2007}));
        WritePacked("Data/F10/Fund/LSJJJZ/000002/000002_2007.F10",
                    YearFile(2007, {{20070115, 0.32f, 0.01f}, {20070112, 0.31f, -0.02f}, {20070111, 0.33f, 0.0f}}));
    }
    std::string prefix_;
};

TEST_F(Reports, ProfitHistoryFromTheSavedFiles) {
    WriteHistory();
    server_.Server().SetFault("_DateList.F10", {.Status = 404});
    TLSYK w;
    QAbstractItemModelTester tester(w.Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    w.Entry(prefix_);
    w.RzFundName->setCurrentText("B");
    EXPECT_EQ(w.RzSDate->date(), QDate(2007, 1, 12));
    EXPECT_EQ(w.RzEDate->date(), QDate::currentDate());
    w.RzQueryClick();
    ASSERT_EQ(w.Model->rowCount(), 2);   // 20070111 is before the switch
    const QStringList first{"2007年01月15日", "0.3200", "2010.00", "643.20", "603.00", "0.00", "0.00", "20.10", "3.23%",
                            "40.20", "6.67%"};
    QStringList got;
    for (int c = 0; c < TProfitHistoryModel::ColumnCount; ++c) got << w.Model->Text(0, c);
    EXPECT_EQ(got.mid(1), first.mid(1));
    EXPECT_EQ(w.Model->Text(1, TProfitHistoryModel::colDayProfit), "-40.20");

    // Rising days red, falling days green, by the row's own profit.
    TListCellRules rules;
    rules.RiseFallColumns = {TProfitHistoryModel::colDayProfit, TProfitHistoryModel::colDayYield};
    rules.ZeroIsRise = true;
    EXPECT_EQ(ListCellLook(rules, w.Model->index(0, TProfitHistoryModel::colDayYield), false).Foreground, QColor(255, 0, 0));
    EXPECT_EQ(ListCellLook(rules, w.Model->index(1, TProfitHistoryModel::colDayYield), false).Foreground, QColor(0, 128, 0));

    // The chart: one point per row in row order on a reversed axis, so the oldest day is left.
    EXPECT_EQ(w.SeriesLJJZ->count(), 2);
    EXPECT_TRUE(w.AxisX->isReverse());
    EXPECT_NEAR(w.SeriesLJJZ->at(0).y(), 40.2 / 603 * 100, 1e-3);
    EXPECT_TRUE(w.AxisX->categoriesLabels().contains("2007-01-12"));

    // Export: title, headings, one line per row; rows 2 to rows + 2 centred.
    messages_.answer = true;
    w.DataExportClick();
    ASSERT_EQ(excel_.sheets.size(), 1);
    const TExcelSheet& s = excel_.sheets[0];
    ASSERT_EQ(s.Lines.size(), 4);
    EXPECT_EQ(s.Lines[0], "Tirrowan基金历史盈亏数据Excel表\t");
    EXPECT_TRUE(s.Lines[1].endsWith("总收益\t备注\t"));
    EXPECT_EQ(s.Lines[2].count('\t'), 11);
    EXPECT_EQ(s.CentreFirstRow, 2);
    EXPECT_EQ(s.CentreLastRow, 4);
    EXPECT_EQ(s.ColumnWidths.value(0), 18);
    EXPECT_EQ(s.ColumnWidths.value(13), 12);
    server_.Server().ReleaseAll();
}

TEST_F(Reports, ProfitHistoryQueryAndFundChange) {
    WriteHistory();
    server_.Server().SetFault("_DateList.F10", {.Status = 404});
    TLSYK w;
    w.Entry(prefix_);
    w.RzFundName->setCurrentText("B");
    w.RzQueryClick();
    EXPECT_EQ(w.Model->rowCount(), 2);
    w.RzSDate->setDate(QDate(2007, 1, 15));
    w.RzEDate->setDate(QDate(2007, 1, 14));
    w.RzQueryClick();
    EXPECT_EQ(MessageTexts(), QStringList{"起始时间不可大于结束时间！"});
    EXPECT_EQ(w.Model->rowCount(), 2);
    w.RzEDate->setDate(QDate(2007, 1, 15));
    w.RzQueryClick();
    EXPECT_EQ(w.Model->rowCount(), 1);

    // Choosing another fund sets the query only; nothing is recomputed until the query.
    w.RzFundName->setCurrentText("A");
    EXPECT_EQ(w.FundCode, "000001");
    EXPECT_EQ(w.RzSDate->date(), QDate(2007, 1, 5));
    EXPECT_EQ(w.Model->rowCount(), 1);
    // A zero-cost return shows "-", never a division by zero.
    std::vector<TProfitDay> rows(1);
    rows[0].Date = 20070105;
    rows[0].Nav = 1;
    rows[0].Shares = 10;
    w.Model->SetRows(rows);
    EXPECT_EQ(w.Model->Text(0, TProfitHistoryModel::colTotalYield), "-");
    EXPECT_EQ(w.Model->Text(0, TProfitHistoryModel::colTotalProfit), "10.00");
}

TEST_F(Reports, ProfitHistoryCountsEveryArrivalOnce) {
    WriteHistory();
    TLSYK w;
    w.FundCode = "000002";
    w.Trades = {T(ttSwitchIn, "000002", "B", 20070112, 0.30, 2010, 0.5)};
    w.StartDate = 20070101;
    w.EndDate = 20071231;
    w.LoadNavDateList(false);
    const std::vector<std::string> files{"000002_2005.F10", "000002_2006.F10", "000002_2007.F10"};
    w.Pending = {files.begin(), files.end()};
    // Three files end on a worker before the window's thread gets to any of them.
    std::thread worker([&] {
        for (const std::string& f : files) w.NotifyUpdateData(f, true);
    });
    worker.join();
    ASSERT_TRUE(WaitUntil("the three notices from the worker thread handled", [&] { return w.ArrivedCount == 3; }));
    EXPECT_TRUE(w.Pending.empty());
    EXPECT_EQ(w.Model->rowCount(), 2);
}

// What the chart says when the fetch of the fund's history ends without a day to show: a server
// that cannot be reached (refused, lost mid-way, failing with 5xx) is named as such, since the fund
// may well have a history there; a server that answers without the files keeps "no history". The
// window refills itself whichever way the fetch ended, also when only the date list was asked for.
TEST_F(Reports, ProfitHistorySaysWhyNothingShowsWhenTheFetchEnds) {
    ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, {T(ttSwitchIn, "000002", "B", 20070112, 0.30, 2010, 0.5)}));
    const std::string dir = "F10DATA/XFile/fund/LSJJJZ/000002/";
    const QString plain = "基金浮动收益率曲线图";
    const QString noServer = plain + "（无法连接数据服务器）";
    const QString noHistory = plain + "（尚无该基金的历史净值数据）";
    // While the fetch runs with nothing saved nothing is claimed yet; its end refills the window.
    {
        server_.Server().SetFault("_DateList.F10", {.Hold = true});
        TLSYK w;
        w.Entry(prefix_);
        EXPECT_EQ(w.LineChart->chart()->title(), plain);
        server_.Server().ReleaseAll();
        EXPECT_TRUE(WaitUntil("the held date list answered 404", [&] {
            return w.Pending.empty() && w.LineChart->chart()->title() == noHistory;
        }));
        server_.Server().ClearFaults();
    }
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int rows;
        QString title;
    };
    // Each case runs on the state the previous ones left; the server is stopped last.
    const Case cases[] = {
        {"the date list answered 404", [&] { server_.Server().SetFault("_DateList.F10", {.Status = 404}); }, 0, noHistory},
        {"the date list answered 503", [&] { server_.Server().SetFault("_DateList.F10", {.Status = 503}); }, 0, noServer},
        {"the date list cut mid-way",
         [&] {
             server_.PutPacked(dir + "000002_DateList.F10", DateListFile({2007}));
             server_.Server().SetFault("_DateList.F10", {.Truncate = true});
         },
         0, noServer},
        {"the year file answered 503",
         [&] {
             server_.Server().ClearFaults();
             server_.Server().SetFault("_2007.F10", {.Status = 503});
         },
         0, noServer},
        {"the year file answered 404", [&] { server_.Server().SetFault("_2007.F10", {.Status = 404}); }, 0, noHistory},
        {"the year file arrived",
         [&] {
             server_.Server().ClearFaults();
             server_.PutPacked(dir + "000002_2007.F10",
                               YearFile(2007, {{20070115, 0.32f, 0.01f}, {20070112, 0.31f, -0.02f}}));
         },
         2, plain},
        {"the server stopped, nothing saved",
         [&] {
             std::filesystem::remove_all(Path("Data/F10/Fund/LSJJJZ"));
             server_.Server().Stop();
         },
         0, noServer},
        {"the server stopped, the history saved", [&] { WriteHistory(); }, 2, plain},
    };
    for (const Case& c : cases) {
        c.arrange();
        TLSYK w;
        w.Entry(prefix_);
        const auto title = [&] { return w.LineChart->chart()->title(); };
        EXPECT_TRUE(WaitUntil(c.what, [&] { return w.Pending.empty() && title() == c.title; }))
            << c.what << ": " << title().toStdString();
        EXPECT_EQ(w.Model->rowCount(), c.rows) << c.what;
        EXPECT_EQ(w.SeriesLJJZ->count(), c.rows) << c.what;
    }
}

// The profit history's percent axis over returns of small and large ranges, under the test's locale
// and under a comma-decimal one: the value labels are distinct, none reads "-0", each is its tick's
// value with "." decimals, and every point lies on the axis.
TEST_F(Reports, ProfitHistoryPercentLabelsReadTheirTicks) {
    struct Range {
        double low, high;   // the lowest and highest total return, percent
    };
    const Range ranges[] = {{-0.4, 1.3}, {0, 0}, {0.1, 0.3}, {-0.05, 0.02}, {0, 1}, {-1.2, 0.9}, {2.1, 2.2},
                            {-3, 12},    {-45.5, 230}, {1200, 1500}, {-99.9, -99.1}};
    static const QRegularExpression label(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d+))?%$"));
    TLSYK w;
    w.resize(868, 646);
    w.show();
    const auto check = [&](const char* where) {
        for (const Range& r : ranges) {
            // Five days from the lowest return to the highest, money put in 1000.
            std::vector<TProfitDay> rows(5);
            for (int i = 0; i < 5; ++i) {
                rows[size_t(i)].Date = 20070105 + i;
                rows[size_t(i)].Nav = 1;
                rows[size_t(i)].Invested = 1000;
                rows[size_t(i)].Shares = 1000 * (1 + (r.low + (r.high - r.low) * i / 4) / 100);
            }
            w.Model->SetRows(rows);
            w.DrawYieldCurve();
            const std::string what = std::string(where) + " " + std::to_string(r.low) + " .. " + std::to_string(r.high);
            EXPECT_EQ(ChartFaults(w.LineChart, TChartExpect{.TimeAxis = false}).toStdString(), "") << what;
            const TChartReading read = ReadChart(w.LineChart);
            QList<double> values;
            for (const TDrawnText& d : read.LeftLabels) {
                const QRegularExpressionMatch m = label.match(d.Text);
                ASSERT_TRUE(m.hasMatch()) << what << ": \"" << d.Text.toStdString() << "\"";
                EXPECT_FALSE(m.captured(1) == "-" && m.captured(2).toInt() == 0 && m.captured(3).count('0') == m.captured(3).size())
                    << what << ": \"" << d.Text.toStdString() << "\"";
                values << QString(d.Text).remove('%').toDouble();
            }
            std::sort(values.begin(), values.end());
            const int ticks = w.AxisY->tickCount();
            ASSERT_EQ(values.size(), ticks) << what;
            const double step = (w.AxisY->max() - w.AxisY->min()) / (ticks - 1);
            for (int i = 0; i < ticks; ++i)
                EXPECT_NEAR(values[i], w.AxisY->min() + i * step, 1e-9 + std::abs(step) * 1e-6) << what << " tick " << i;
            EXPECT_LE(w.AxisY->min(), r.low) << what;
            EXPECT_GE(w.AxisY->max(), r.high) << what;
        }
    };
    check("zh_CN");
    TCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << comma.Why();
    check("de_DE");
}

TEST_F(Reports, ProfitHistoryEntryChoosesTheFundOfTheNewestTrade) {
    server_.Server().SetFault("_DateList.F10", {.Status = 404});
    TArrAllRecord trades{T(ttPurchaseFront, "000001", "A", 20070105, 1.0, 100, 0), T(ttPurchaseFront, "000002", "B", 20070110, 1.0, 100, 0),
                         T(ttPurchaseFront, "000001", "A", 20070103, 1.0, 100, 0), T(ttPurchaseFront, "000002", "B", 20070108, 1.0, 100, 0)};
    ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, trades));
    TLSYK w;
    w.Entry(prefix_);
    EXPECT_EQ(w.FundCode, "000002");
    EXPECT_EQ(w.RzFundName->currentText(), "B");
    ASSERT_EQ(w.RzFundName->count(), 2);
    EXPECT_EQ(w.RzFundName->itemText(1), "A");
    EXPECT_EQ(w.RzSDate->date(), QDate(2007, 1, 8));
    // An account without trades: an empty box and nothing asked for.
    ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, {}));
    TLSYK empty;
    empty.Entry(prefix_);
    EXPECT_EQ(empty.RzFundName->count(), 0);
    EXPECT_TRUE(empty.FundCode.empty());
    EXPECT_EQ(empty.Model->rowCount(), 0);
}

TEST_F(Reports, ProfitHistoryFileArrivingAfterCloseIsSavedNotApplied) {
    for (const char* code : {"000001", "000002"})
        server_.PutPacked(std::string("F10DATA/XFile/fund/LSJJJZ/") + code + "/" + code + "_DateList.F10", DateListFile({2007}));
    server_.Server().SetFault("_DateList.F10", {.Hold = true});
    std::string code;
    {
        TLSYK w;
        w.Entry(prefix_);
        code = w.FundCode;
        EXPECT_EQ(w.Model->rowCount(), 0);
    }
    server_.Server().ReleaseAll();
    const std::string saved = Path("Data/F10/Fund/LSJJJZ/" + code + "/" + code + "_DateList.F10");
    EXPECT_TRUE(WaitUntil("the date list saved after its release", [&] { return FileExists(saved); }));
}

TEST_F(Reports, HoldingsDetailRowsActionsAndExport) {
    TCCMX w;
    QAbstractItemModelTester tester(w.Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList opened;
    w.Actions.TradeList = [&](const QString& name) { opened << "list:" + name; };
    w.Actions.ShowNetValue = [&](const std::string& c, const std::string&) { opened << "nav:" + QString::fromStdString(c); };
    w.Actions.ShowSales = [&](const std::string& c, const std::string&) { opened << "sales:" + QString::fromStdString(c); };
    w.Actions.SearchWeb = [&](const std::string&, const std::string& n) { opened << "web:" + QString::fromStdString(n); };
    w.Entry(prefix_);
    EXPECT_EQ(w.pnlHint->text(), "最新净值的日期是：2007年03月30日");
    // Sorted by code, larger first; the summary row last.
    ASSERT_EQ(w.Model->rowCount(), 3);
    EXPECT_EQ(w.Model->CellText(0, THoldingsModel::colCode), "000002");
    EXPECT_EQ(w.Model->CellText(1, THoldingsModel::colCode), "000001");
    // A: 1000 shares at 1.25 + 597.00 switched out (after the fee) + 20 cash - 1015 put in.
    EXPECT_EQ(w.Model->CellText(1, THoldingsModel::colMarketValue), "1250.00");
    EXPECT_EQ(w.Model->CellText(1, THoldingsModel::colTotalProfit), "852.00");
    EXPECT_EQ(w.Model->CellText(1, THoldingsModel::colTotalYield), "83.94%");
    EXPECT_EQ(w.Model->CellText(1, THoldingsModel::colCashDividends), "20");
    EXPECT_EQ(w.Model->CellText(2, THoldingsModel::colName), "所有基金汇总");

    const QModelIndex link = w.Model->index(1, THoldingsModel::colExpand);
    w.TLInfo->setCurrentIndex(link);   // moving alone opens nothing
    EXPECT_TRUE(opened.isEmpty());
    for (int c : {THoldingsModel::colExpand, THoldingsModel::colName, THoldingsModel::colCode, THoldingsModel::colRadar})
        w.TLInfoClick(w.Model->index(1, c));
    w.TLInfoClick(w.Model->index(2, THoldingsModel::colExpand));   // the summary row has no link
    EXPECT_EQ(opened, (QStringList{"list:A", "nav:000001", "sales:000001", "web:A"}));

    messages_.answer = true;
    w.DataExportClick();
    ASSERT_EQ(excel_.sheets.size(), 1);
    EXPECT_EQ(excel_.sheets[0].Lines[0], "Tirrowan基金帐户持仓明细数据Excel表\t");
    EXPECT_EQ(excel_.sheets[0].Lines.size(), 2 + 3);
    EXPECT_EQ(excel_.sheets[0].CentreLastRow, 3 + 2);
    EXPECT_EQ(excel_.sheets[0].Lines[2].count('\t'), 16);
}

TEST_F(Reports, HoldingsDetailHookOpensTheTradeListOfTheRow) {
    InstallAccountReportWindows();
    EXPECT_TRUE(AccountWindows().HoldingsDetail);
    EXPECT_TRUE(AccountWindows().HistoricalProfit);
    EXPECT_TRUE(AccountWindows().AssetAllocation);
    EXPECT_TRUE(AccountWindows().FollowedFunds);
    QString filter;
    std::string prefix;
    auto saved = AccountWindows().TradeList;
    AccountWindows().TradeList = [&](QWidget*, const std::string& p, const QString& f) {
        prefix = p;
        filter = f;
    };
    TCCMX w;
    w.Entry(prefix_);
    w.TLInfoClick(w.Model->index(0, THoldingsModel::colExpand));
    AccountWindows().TradeList = saved;
    EXPECT_EQ(filter, "B");
    EXPECT_EQ(prefix, prefix_);
}

TArrCCMXRecord Holdings(int n) {
    TArrCCMXRecord h(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        h[size_t(i)].Code = FormatFundCode(i + 1);
        h[size_t(i)].Name = "F" + std::to_string(i + 1);
        h[size_t(i)].Nav = 1 + 0.1 * i;        // later funds are dearer
        h[size_t(i)].Shares = 100.0 * (n - i);  // but fewer
    }
    return h;
}

TEST(Allocation, TenSlicesAndTheRest) {
    struct Case {
        int holdings;
        bool byShares;
        size_t slices;
        bool other;
    };
    for (const Case& c : {Case{12, false, 11, true}, Case{12, true, 11, true}, Case{10, false, 10, false}, Case{1, true, 1, false}}) {
        SCOPED_TRACE(c.holdings);
        TArrCCMXRecord h = Holdings(c.holdings);
        ASSERT_TRUE(TZCPZ::Allocate(h, c.byShares));
        double sum = 0;
        for (size_t i = 0; i < h.size(); ++i) {
            sum += h[i].AccNav;
            if (i > 0) {
                EXPECT_GE(h[i - 1].AccNav, h[i].AccNav);
            }
        }
        EXPECT_NEAR(sum, 100, 1e-9);
        const auto slices = TZCPZ::Slices(h);
        // The floating-point shares of ten funds may add up to a hair under 100: that rest is no
        // slice (it would read "其它 0.00%").
        ASSERT_EQ(slices.size(), c.slices);
        if (c.other) {
            EXPECT_EQ(slices.back().Label, "其它  ");
            EXPECT_NEAR(slices.back().Percent, h[10].AccNav + h[11].AccNav, 1e-9);
            EXPECT_EQ(slices.back().Colour, QColor(221, 221, 221));
        }
        EXPECT_EQ(slices.front().Label, QString::fromStdString(h[0].Name) + "  ");
        EXPECT_EQ(slices.front().Colour, QColor(244, 164, 96));
    }
    // Shares that add up to 100 but for rounding: no rest slice; a rest of 0.01% is one.
    TArrCCMXRecord thirds = Holdings(2);
    thirds[0].AccNav = 200.0 / 3;
    thirds[1].AccNav = 100.0 / 3 - 1e-9;
    EXPECT_EQ(TZCPZ::Slices(thirds).size(), 2u);
    thirds[1].AccNav -= 0.01;
    EXPECT_EQ(TZCPZ::Slices(thirds).size(), 3u);
    // By shares the smallest code holds most; by value the order follows value.
    TArrCCMXRecord h = Holdings(3);
    ASSERT_TRUE(TZCPZ::Allocate(h, true));
    EXPECT_EQ(h[0].Code, "000001");
    // Nothing to divide: no allocation.
    TArrCCMXRecord none = Holdings(2);
    for (auto& x : none) x.Nav = 0;
    EXPECT_FALSE(TZCPZ::Allocate(none, false));
    EXPECT_TRUE(TZCPZ::Allocate(none, true));
}

TEST_F(Reports, AllocationWindowSwitchesMeasure) {
    TZCPZ w;
    w.Entry(prefix_);
    ASSERT_EQ(w.TLInfo->topLevelItemCount(), 2);
    // By value: A 1000 x 1.25 = 1250, B 2010 x 2.5 = 5025.
    EXPECT_EQ(w.TLInfo->topLevelItem(0)->text(TZCPZ::colCode), "000002");
    EXPECT_EQ(w.TLInfo->topLevelItem(0)->text(TZCPZ::colPercent), "80.08%");
    EXPECT_EQ(w.TLInfo->headerItem()->text(TZCPZ::colPercent), "比例(按市值)");
    EXPECT_EQ(w.chrJZZB->chart()->title(), "持仓基金组合中前十大基金市值占总市值比例(按市值)");
    EXPECT_GE(w.StockPie->count(), 2);
    w.RadioFenEr->click();
    EXPECT_EQ(w.TLInfo->headerItem()->text(TZCPZ::colPercent), "比例(按份额)");
    EXPECT_EQ(w.TLInfo->topLevelItem(0)->text(TZCPZ::colPercent), "66.78%");   // 2010 of 3010 shares
    EXPECT_EQ(w.TLInfo->topLevelItem(0)->text(TZCPZ::colMarketValue), "5025.00");
    EXPECT_EQ(w.chrJZZB->chart()->title(), "持仓基金组合中前十大基金份额占总份额比例(按份额)");
    QStringList opened;
    w.ShowSales = [&](const std::string& c, const std::string&) { opened << "sales:" + QString::fromStdString(c); };
    w.ShowNetValue = [&](const std::string& c, const std::string&) { opened << "nav:" + QString::fromStdString(c); };
    w.TLInfoClick(w.TLInfo->topLevelItem(1), TZCPZ::colName);
    w.TLInfoClick(w.TLInfo->topLevelItem(1), TZCPZ::colCode);
    EXPECT_EQ(opened, (QStringList{"sales:000001", "nav:000001"}));
}

// A .our of three funds with values in their records, laid out by hand.
std::vector<uint8_t> OurPayload() {
    ByteBuilder b;
    b.at(17).text(16, "secret").at(34).i32(3).at(51);
    const char* codes[] = {"000001", "000002", "000009"};
    for (int i = 0; i < 3; ++i) {
        const size_t at = 51 + size_t(i) * 66;
        b.at(at).text(10, codes[i]).at(at + 11).text(30, std::string("F") + char('1' + i));
        b.at(at + 42).f32(1.1f + i).f32(2.2f).f32(3.3f).f32(4.4f).f32(5.5f).f32(6.6f);
    }
    return b.take();
}

std::vector<uint8_t> Record(const std::vector<uint8_t>& payload, size_t i) {
    return {payload.begin() + 51 + std::ptrdiff_t(i * 66), payload.begin() + 51 + std::ptrdiff_t((i + 1) * 66)};
}

std::vector<uint8_t> OurOnDisk(const std::string& prefix) {
    std::vector<uint8_t> payload;
    LoadPayload(OurFileName(prefix), payload);
    return payload;
}

TEST_F(Reports, FollowedFundsListAddAndRemove) {
    WritePacked("Data/Account/tester.our", OurPayload());
    const std::vector<uint8_t> before = OurOnDisk(prefix_);
    TEditOurFund w;
    w.Entry(prefix_);
    ASSERT_EQ(w.Model->rowCount(), 3);
    EXPECT_EQ(w.pnlHint->text(), "数据最后更新时间为：2007-3-30 18:00");
    EXPECT_EQ(w.Model->headerData(TOurFundModel::colNav, Qt::Horizontal, TRecordTableModel::BandRole).toString(), "2007年03月30日");
    EXPECT_EQ(w.Model->Text(0, TOurFundModel::colNav), "1.2500");
    EXPECT_EQ(w.Model->Text(1, TOurFundModel::colGrowth), "-0.1000");
    EXPECT_EQ(w.Model->Text(1, TOurFundModel::colGrowthRate), "-4.00%");
    EXPECT_EQ(w.Model->Text(2, TOurFundModel::colNav), "-");   // not in the table
    EXPECT_EQ(w.Model->Text(2, TOurFundModel::colPurchase), "开放");
    TListCellRules rules;
    rules.RiseFallColumns = {TOurFundModel::colGrowthRate};
    EXPECT_EQ(ListCellLook(rules, w.Model->index(1, TOurFundModel::colGrowthRate), false).Foreground, QColor(0, 128, 0));

    // Already followed: the message, the file unchanged.
    w.ChosenCode = "000002";
    w.OurFundOKClick();
    EXPECT_EQ(MessageTexts(), QStringList{"目前该基金已存在于我所关注的基金项目中!"});
    EXPECT_EQ(OurOnDisk(prefix_), before);
    // Nothing chosen: nothing happens, no message.
    w.ChosenCode.clear();
    w.OurFundOKClick();
    EXPECT_EQ(MessageTexts().size(), 1);
    EXPECT_EQ(OurOnDisk(prefix_), before);

    // Added: appended with zero values; the other records byte for byte as stored.
    w.ChosenCode = "000003";
    w.ChosenName = "新基金";
    w.OurFundOKClick();
    std::vector<uint8_t> after = OurOnDisk(prefix_);
    ASSERT_EQ(after.size(), 51 + 4 * 66u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Record(after, i), Record(before, i)) << i;
    EXPECT_EQ(after[34], 4);
    EXPECT_EQ(after[17], 0);   // the legacy password copy is not written back
    ASSERT_EQ(w.Model->rowCount(), 4);
    EXPECT_EQ(w.Model->Text(3, TOurFundModel::colName), "新基金");

    // Removing the second: the rest as stored, renumbered from 1.
    messages_.answer = true;
    w.TLInfo_MySelfClick(1, TOurFundModel::colDelete);
    after = OurOnDisk(prefix_);
    ASSERT_EQ(after.size(), 51 + 3 * 66u);
    EXPECT_EQ(Record(after, 0), Record(before, 0));
    EXPECT_EQ(Record(after, 1), Record(before, 2));
    EXPECT_EQ(w.Model->Text(1, TOurFundModel::colNo), "2");
    EXPECT_EQ(w.Model->Text(1, TOurFundModel::colCode), "000009");
}

TEST_F(Reports, FollowedFundsChosenCodeAndMissingFile) {
    TEditOurFund w;
    w.Entry(prefix_);
    EXPECT_EQ(w.Model->rowCount(), 0);
    QString typed;
    w.ChooseCode = [&](TEditOurFund&, const QString& key) {
        typed = key;
        return QString("1");
    };
    w.OurEditKeyDown('7');
    EXPECT_EQ(typed, "7");
    EXPECT_EQ(w.ChosenCode, "000001");
    EXPECT_EQ(w.OurEdit->text(), "000001");   // no code table here
    w.OurFundOKClick();
    EXPECT_EQ(w.Model->rowCount(), 1);
    EXPECT_TRUE(FileExists(OurFileName(prefix_)));
    w.ChooseCode = [](TEditOurFund&, const QString&) { return QString(); };
    w.OurEditKeyDown('A');
    EXPECT_TRUE(w.ChosenCode.empty());
}

}  // namespace
