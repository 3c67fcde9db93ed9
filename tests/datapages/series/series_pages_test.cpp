// The net-value history, premium and discount, and trading statistics pages over saved files laid
// out by hand: rows, bars, series, the no-data rule, the layout that fills the window, the band
// click that switches the pie, and the ways the F10 window reaches each page.
#include <gtest/gtest.h>

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <string>

#include "SampleWorldFixture.h"
#include "ChartProbe.h"
#include "RowBarsProbe.h"
#include "KeyWizard.h"
#include "SeriesFiles.h"
#include "DownloadsDone.h"
#include "WaitUntil.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "kit/uF10Grid.h"
#include "series/uFrameFundCPTJ.h"
#include "series/uFrameFundLSJJJZ.h"
#include "series/uFrameFundSTSL.h"
#include "items/uFundSeriesDataItems.h"
#include "uLsjzView.h"
#include "kit/uPageColors.h"
#include "kit/uSliceColors.h"

namespace {

void Choose(QComboBox* Combo, int Index) {
    Combo->setCurrentIndex(Index);
    emit Combo->activated(Index);
}

QStringList RowTexts(const QTreeWidget* Table, int Row) {
    QStringList cells;
    for (int c = 0; c < Table->columnCount(); ++c) cells << Table->topLevelItem(Row)->text(c);
    return cells;
}

void SaveNetValueFiles(const std::string& Root) {
    SaveFundFile(Root, "LSJJJZ", "500001_DateList.F10", DateListFile(32, {2007, 2006}));
    SaveFundFile(Root, "LSJJJZ", "500001_2007.F10",
                 NetValueYearFile(2007, {{20071231, 1.025f, 2.5f, -0.01234f}, {20071228, 0.0f, 2.25f, 0.0f},
                                         {20071227, -0.5f, 2.0f, 0.005f}}));
    // No daily series: the page shows the weekly one; the oldest (last) point is the base.
    SaveFundFile(Root, "LSJJJZ", "500001_Trend.F10",
                 NetValueTrendFile(0, {{}, {{20071231, 3.0f, 6000.0}, {20071221, 2.4f, 4000.0}, {20071214, 2.0f, 5000.0}}, {}}));
}

// Value marks of the bars: "#0.####", four decimals at most, never "-0".
TEST(RowBars, ValueMarks) {
    const std::pair<double, const char*> cases[] = {{12.3456, "12.3456"}, {-87.65432, "-87.6543"}, {1.5, "1.5"},
                                                    {2.0, "2"}, {-0.00001, "0"}, {1234.5, "1234.5"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(MarkNumber(value), QString::fromUtf8(text)) << value;
}

TEST_F(PeriodPageTest, NetValuePageFillsTableBarsTrendAndTheWindow) {
    SaveNetValueFiles(Folder.Root);
    auto* f = new TFundLSJJJZFrame;
    TLsjzView* v = f->View;
    Show(f, [&] { return v->TLNetValue->topLevelItemCount() == 3 && v->SeriesLJJZ->count() == 3; });
    ASSERT_EQ(v->ComboDateList->count(), 2);
    EXPECT_EQ(v->ComboDateList->itemText(0), "2007年");
    EXPECT_EQ(v->SelectedYear(), 2007);
    EXPECT_EQ(RowTexts(v->TLNetValue, 0), (QStringList{"2007年12月31日", "1.0250", "2.5000", "-1.23%"}));
    // A growth rate of 0 shows "-"; a unit value of 0 keeps its four decimals.
    EXPECT_EQ(f->ShownText(1, 3), "-");
    EXPECT_EQ(f->ShownText(1, 1), "0.0000");
    EXPECT_EQ(f->ShownText(0, 3), "-1.23%");
    // Bars beside the rows: the negative unit value's bar is the green (selected) one.
    ASSERT_EQ(v->SetHistoryJZ->count(), 3);
    EXPECT_FLOAT_EQ(float(v->SetHistoryJZ->at(v->BarIndexOfRow(0))), 1.025f);
    EXPECT_TRUE(v->SetHistoryJZ->isBarSelected(v->BarIndexOfRow(2)));
    EXPECT_FALSE(v->SetHistoryJZ->isBarSelected(v->BarIndexOfRow(0)));
    EXPECT_TRUE(f->pnlNoData->isHidden());
    EXPECT_BARS_READ_RIGHT(v->chrHistory, v->TLNetValue);

    // With rows the page fills the window: the chart takes 0.4 of what the two bars leave.
    const int h = Window.ScrollBoxHeight() - v->RzPanel1->height() - f->pnlTop1->height();
    EXPECT_EQ(v->pnlChart->height(), int(std::nearbyint(0.4 * h)));
    EXPECT_EQ(v->pnlTL->height(), h - v->pnlChart->height());
    EXPECT_EQ(f->height(), Window.ScrollBoxHeight());

    // Weekly series (no daily one offered), newest point on the right, changes from the oldest.
    EXPECT_EQ(v->TrendKind(), 1);
    EXPECT_TRUE(v->DayBtn->isHidden());
    EXPECT_EQ(v->SeriesLJJZ->at(0).x(), 2.0);
    EXPECT_NEAR(v->SeriesLJJZ->at(0).y(), 50.0, 1e-4);
    EXPECT_NEAR(v->SeriesSZZZ->at(1).y(), -20.0, 1e-4);
    EXPECT_EQ(v->LineAxisX->categoriesLabels().last(), "2007-12-31");

    // A year without a saved file: empty table, 40-pixel panel, the base's no-data panel over the table.
    Choose(v->ComboDateList, 1);
    ASSERT_TRUE(LoadsDone("the year without a file loaded"));
    EXPECT_EQ(v->TLNetValue->topLevelItemCount(), 0);
    EXPECT_FALSE(f->pnlNoData->isHidden());
    EXPECT_EQ(v->pnlSize->height(), 40);
    EXPECT_EQ(v->SetHistoryJZ->count(), 0);
    EXPECT_EQ(f->pnlNoData->x(), (v->pnlTL->width() - f->pnlNoData->width()) / 2);
}

TEST(NetValuePage, OpensWithCodeOneThenFollowsATypedCode) {
    TempProgramFolder folder;
    SaveNetValueFiles(folder.Root);
    auto* table = new TFakeCodeTable(TSampleWorld::CodeEntries({1, 500001}));
    auto* config = new TFakeConfigCenter("", false);
    QWidget host;
    host.resize(1000, 760);
    host.show();
    F10Initialization(&host, &host, table, config);
    F10ShowCodeNum(1, 27);   // the shell's net-value command
    TF10Frm& w = *TControlCenterFactory::GetControlCenter()->FundForm;
    auto* f = qobject_cast<TFundLSJJJZFrame*>(w.Frame);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Page, 27);
    EXPECT_EQ(f->RzBitBtn1->text(),
              QStringLiteral("搜索＜") + w.RzLabelCodeName->text() + "(" + w.RzLabelCodeNum->text() + QStringLiteral(")＞最新资讯信息"));
    ASSERT_TRUE(WaitDownloadsDone("fund 1's loads", *GetDownCenter()));
    EXPECT_EQ(f->View->ComboDateList->itemText(0), "时间列表为空");

    // A click into the code field empties it; a typed digit opens the wizard, whose first match
    // switches the page to that fund, and the field shows the page's code again.
    f->pnlRzCode->setText("000001");
    QTest::mouseClick(f->pnlRzCode, Qt::LeftButton);
    EXPECT_TRUE(f->pnlRzCode->text().isEmpty());
    ModalWindow wizard("the code-lookup wizard", [](QWidget& m) { QTest::keyClick(qobject_cast<TKeyBoardFrm*>(&m)->Edit1, Qt::Key_Return); },
                       {.Find = ModalOrWizard});
    QTest::keyClick(f->pnlRzCode, Qt::Key_5);
    EXPECT_TRUE(wizard.Done());
    EXPECT_EQ(w.Code, 500001);
    auto* g = qobject_cast<TFundLSJJJZFrame*>(w.Frame);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(WaitDownloadsDone("the typed fund's loads", *GetDownCenter()));
    EXPECT_EQ(g->View->TLNetValue->topLevelItemCount(), 3);
    EXPECT_EQ(g->pnlRzCode->text(), "500001");
    EXPECT_TRUE(g->RzBitBtn1->text().contains(QStringLiteral("示例封闭基金(500001)")));
    DestroyF10();
    table->Release();
    config->Release();
}

TEST_F(PeriodPageTest, PremiumPageRowsBarsTrendAndNoDataRule) {
    // The newest year is always downloaded: without a server it stays empty; the older years
    // come from their saved files.
    SaveFundFile(Folder.Root, "STSL", "500001_DateList.F10", DateListFile(11, {2008, 2007, 2006}));
    SaveFundFile(Folder.Root, "STSL", "500001_2008.F10", PremiumYearFile(1, 2008, {{20080104, 1.0f, 0.9f, -0.1f, -10.0f}}));
    SaveFundFile(Folder.Root, "STSL", "500001_2007.F10",
                 PremiumYearFile(1, 2007, {{20071228, 1.2345f, 1.1f, -0.1345f, -10.9f}, {20071221, 1.2f, 1.2f, 0.0f, 0.0f},
                                           {20071214, 1.0f, 1.3f, 0.3f, 30.0f}}));
    // Lead field 0: values, but the page shows its no-data panel.
    SaveFundFile(Folder.Root, "STSL", "500001_2006.F10", PremiumYearFile(0, 2006, {{20061229, 1.0f, 0.9f, -0.1f, -10.0f}}));
    SaveFundFile(Folder.Root, "STSL", "500001_Trend.F10",
                 PremiumTrendFile({{20071228, 1.25f, 1.1f}, {20071221, 1.2f, 1.2f}, {20071214, 1.0f, 1.3f}},
                                  {{20071228, 1.25f, 1.1f}, {20071130, 1.1f, 1.0f}}));
    auto* f = new TFundSTSLFrame;
    Show(f, [&] { return f->ComboDateList->count() == 3 && f->SeriesLJJZ->count() == 3 && !f->pnlNoData->isHidden(); });
    EXPECT_EQ(f->ComboDateList->itemText(0), "2008年");
    EXPECT_EQ(f->ComboDateList->itemData(2).toInt(), 2006);
    EXPECT_EQ(f->TLNetValue->topLevelItemCount(), 0);
    EXPECT_EQ(f->pnlSize->height(), 40);
    Choose(f->ComboDateList, 1);
    ASSERT_TRUE(LoadsDone("the year 2007 loaded"));
    ASSERT_EQ(f->TLNetValue->topLevelItemCount(), 3);
    EXPECT_EQ(RowTexts(f->TLNetValue, 0), (QStringList{"2007年12月28日", "1.2345", "1.1000", "-10.90%", "-0.1345"}));
    // A rate of 0 shows "-"; a value of 0 keeps its four decimals.
    EXPECT_EQ(f->TLNetValue->ShownText(1, 3), "-");
    EXPECT_EQ(f->TLNetValue->ShownText(1, 4), "0.0000");
    EXPECT_TRUE(f->pnlNoData->isHidden());
    EXPECT_GT(f->pnlSize->height(), 40);

    // One bar per row: a discount is green (selected), a premium red.
    ASSERT_EQ(f->SetHistorySTS->count(), 3);
    EXPECT_FLOAT_EQ(float(f->SetHistorySTS->at(f->BarIndexOfRow(0))), -0.1345f);
    EXPECT_TRUE(f->SetHistorySTS->isBarSelected(f->BarIndexOfRow(0)));
    EXPECT_FALSE(f->SetHistorySTS->isBarSelected(f->BarIndexOfRow(2)));
    EXPECT_EQ(f->SetHistorySTS->color(), WinColor(2241535));
    EXPECT_EQ(f->SetHistorySTS->selectedColor(), WinColor(40720));
    EXPECT_TRUE(f->HistoryValueAxis->categoriesLabels().contains("0元"));
    EXPECT_LE(f->HistoryValueAxis->min(), -0.1345);
    EXPECT_GE(f->HistoryValueAxis->max(), 0.3);
    // Each bar centred on its row, its value beside its end, never over it.
    EXPECT_BARS_READ_RIGHT(f->chrHistory, f->TLNetValue);

    // The first trend message draws the weekly series, in yuan, the file's first point on the right.
    EXPECT_EQ(f->TrendKind(), 1);
    EXPECT_TRUE(f->WeekBtn->isChecked());
    EXPECT_EQ(f->SeriesLJJZ->at(0).x(), 2.0);
    EXPECT_FLOAT_EQ(float(f->SeriesLJJZ->at(0).y()), 1.25f);
    EXPECT_FLOAT_EQ(float(f->SeriesSZZZ->at(2).y()), 1.3f);
    f->MonthBtn->click();
    EXPECT_EQ(f->TrendKind(), 2);
    EXPECT_EQ(f->SeriesLJJZ->count(), 2);
    EXPECT_EQ(f->LineAxisX->categoriesLabels().last(), "2007-12-28");

    Choose(f->ComboDateList, 2);
    ASSERT_TRUE(LoadsDone("the year 2006 loaded"));
    EXPECT_EQ(f->Item()->FilePeriod, 2006);
    EXPECT_EQ(f->TLNetValue->topLevelItemCount(), 1);
    EXPECT_FALSE(f->pnlNoData->isHidden());
    EXPECT_EQ(f->pnlNoData->x(), (f->pnlTL->width() - f->pnlNoData->width()) / 2);
}

std::vector<uint8_t> ManySeatsFile() {
    // Seat 0 trades nothing; the others one share each, no commission at all.
    std::vector<TSeat> seats;
    seats.push_back({"空席位", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    for (int i = 1; i < 32; ++i) seats.push_back({"席位", {10, 10, 10, 10, 0}, {1, 1, 1, 1, 0}});
    return TradingFile(1, 20060630, seats);
}

TEST_F(PeriodPageTest, TradingPageTablePieBandsAndHint) {
    SaveFundFile(Folder.Root, "CPTJ", "500001_DateList.F10", DateListFile(15, {20070630, 20061231, 20060630}));
    SaveFundFile(Folder.Root, "CPTJ", "500001_20070630.F10",
                 TradingFile(1, 20070630, {{"甲证券营业部", {1234.5, 80, 20.5, 10, 0.25}, {50, 40, 60, 0, 50}},
                                           {"乙证券营业部", {300, 60, 0, 70, 0.1}, {30, 40, 0, 70, 30}},
                                           {"丙证券营业部", {200, 50, 40, 30, 0.05}, {20, 20, 40, 30, 20}}}));
    SaveFundFile(Folder.Root, "CPTJ", "500001_20061231.F10", TradingFile(1, 20061231, {}));
    SaveFundFile(Folder.Root, "CPTJ", "500001_20060630.F10", ManySeatsFile());
    auto* f = new TFundCPTJFrame;
    Show(f, [&] { return f->TLInfo->topLevelItemCount() == 3 && f->PercentPie && f->PercentPie->count() == 3; });
    ASSERT_EQ(f->ComboDateList->count(), 3);
    EXPECT_EQ(f->ComboDateList->itemText(0), "2007年06月30日");
    EXPECT_EQ(RowTexts(f->TLInfo, 0), (QStringList{"甲证券营业部", "1,234.50", "50.00%", "80.00", "40.00%", "20.50", "60.00%",
                                                   "10.00", "0.00%", "0.25", "50.00%"}));
    EXPECT_TRUE(f->pnlNoData->isHidden());
    EXPECT_GT(f->pnlInfo->height(), 86);

    // The pie of the first kind: every seat a slice in the table's colours, the legend with each
    // seat's part of the pie.
    EXPECT_EQ(f->ComboTypeList->currentText(), "股票国债成交");
    EXPECT_EQ(f->SliceSeats(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(f->PercentPie->slices().at(0)->label(), "甲证券营业部  ");
    EXPECT_EQ(f->PercentPie->slices().at(1)->brush().color(), PieSliceColor(1));
    EXPECT_EQ(f->chrPercent->chart()->legend()->markers(f->PercentPie).at(0)->label(), "甲证券营业部  50.00%");

    // Band captions that switch the pie are blue and underlined.
    const QVector<TBand>& bands = f->TLInfo->Bands()->Bands();
    ASSERT_EQ(bands.size(), 6);
    EXPECT_EQ(bands[4].Caption, "回购成交");
    EXPECT_EQ(bands[1].Color, WinColor(16711680));
    EXPECT_EQ(bands[2].Color, WinColor(16612439));
    EXPECT_TRUE(bands[3].Underline);

    // A click on the band "回购成交" selects it and draws the repurchase shares: the seat without
    // a share has no slice, the seats after it keep their colours.
    TBandedHeader* header = f->TLInfo->Bands();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(7) + 5, 4));
    EXPECT_EQ(f->ComboTypeList->currentText(), "回购成交");
    EXPECT_EQ(f->SliceSeats(), (QList<int>{1, 2}));
    EXPECT_EQ(f->PercentPie->slices().at(0)->brush().color(), PieSliceColor(1));
    EXPECT_EQ(f->PercentPie->slices().at(1)->brush().color(), PieSliceColor(2));
    // The seat band and the column titles switch nothing.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(5, 4));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, header->height() - 3));
    EXPECT_EQ(f->ComboTypeList->currentText(), "回购成交");

    // The drawing notes.
    f->Label2Click();
    EXPECT_TRUE(f->pnlHint->isVisible());
    EXPECT_EQ(f->HintMemo->toPlainText().split('\n').size(), 4);
    f->HintHideBtnClick();
    EXPECT_FALSE(f->pnlHint->isVisible());

    // A period without seats: no-data panel, an 86-pixel table panel, an empty pie.
    Choose(f->ComboDateList, 1);
    ASSERT_TRUE(LoadsDone("the period without seats loaded"));
    EXPECT_EQ(f->Item()->FilePeriod, 20061231);
    EXPECT_FALSE(f->pnlNoData->isHidden());
    EXPECT_EQ(f->TLInfo->topLevelItemCount(), 0);
    EXPECT_EQ(f->pnlInfo->height(), 86);
    EXPECT_EQ(f->PercentPie, nullptr);
    EXPECT_EQ(f->ComboTypeList->currentIndex(), 0);

    // Thirty-two seats: the colour table reaches seat 29, seat 30 on take the chart's own
    // colours; a kind in which nobody traded draws an empty pie.
    Choose(f->ComboDateList, 2);
    ASSERT_TRUE(LoadsDone("the period of thirty-two seats loaded"));
    EXPECT_EQ(f->TLInfo->topLevelItemCount(), 32);
    ASSERT_NE(f->PercentPie, nullptr);
    ASSERT_EQ(f->PercentPie->count(), 31);
    EXPECT_EQ(f->SliceSeats().first(), 1);
    EXPECT_EQ(f->PercentPie->slices().at(28)->brush().color(), PieSliceColor(29));
    EXPECT_TRUE(PieSliceColor(29).isValid());
    EXPECT_FALSE(PieSliceColor(30).isValid());
    EXPECT_TRUE(f->PercentPie->slices().at(29)->brush().color().isValid());
    Choose(f->ComboTypeList, 4);
    ASSERT_NE(f->PercentPie, nullptr);
    EXPECT_EQ(f->PercentPie->count(), 0);
    EXPECT_TRUE(f->chrPercent->chart()->legend()->markers().isEmpty());
}

TEST_F(PeriodPageTest, WindowActionsShowThePremiumAndTradingPages) {
    Window.actSTSLExecute();
    EXPECT_NE(qobject_cast<TFundSTSLFrame*>(Window.Frame), nullptr);
    Window.actCPTJExecute();
    EXPECT_NE(qobject_cast<TFundCPTJFrame*>(Window.Frame), nullptr);
}

}  // namespace

namespace {
// The value labels a chart draws, top to bottom.
QStringList ValueLabels(QChartView* View) {
    QList<TDrawnText> left = ReadChart(View).LeftLabels;
    std::sort(left.begin(), left.end(), [](const TDrawnText& a, const TDrawnText& b) { return a.Rect.top() < b.Rect.top(); });
    QStringList texts;
    for (const TDrawnText& d : left) texts << d.Text;
    return texts;
}

// "" when every value label is a whole percentage in the pattern "#,##0%" ("-1%", "0%",
// "1,250%"), else the first that is not.
QString NotWholePercent(const QStringList& Labels) {
    static const QRegularExpression whole(QStringLiteral("^-?\\d{1,3}(,\\d{3})*%$"));
    for (const QString& l : Labels)
        if (!whole.match(l).hasMatch()) return l;
    return {};
}
}  // namespace

// A trend without points: the value axis reads -1% to 1% in whole percentages ("#,##0%"), never
// "1.0000%" nor "1% 1% 0% -1% -1%" (ticks of 0.5 printed without decimals), at every height of
// the chart.
TEST(NetValueTrend, AnEmptyTrendLabelsItsAxisInWholePercentages) {
    for (int height : {380, 430, 500, 700}) {
        SCOPED_TRACE("view " + std::to_string(height) + " pixels high");
        TLsjzView view;
        view.resize(700, height);
        view.show();
        view.SetTrendKind(1);
        SettleLayouts();
        EXPECT_CHART_READS_RIGHT(view.LineChart, TChartExpect{.TimeAxis = false});
        EXPECT_EQ(ValueLabels(view.LineChart).join(' ').toStdString(), "1% 0% -1%");
    }
}

// The trend's value axis in whole percentages whatever the span of the points: a span of less
// than one percent takes whole-percent ticks around it, a large one groups its thousands.
TEST(NetValueTrend, TrendValueLabelsAreWholePercentages) {
    struct Case {
        const char* Name;
        std::vector<float> Totals;   // accumulated net values, newest first; the oldest is the base
        const char* MustShow;        // a label the axis shows
    };
    const Case cases[] = {
        {"a span of 0.6 percent", {1.008f, 1.005f, 1.002f, 1.0f}, "0%"},
        {"a span of 30 percent", {1.3f, 1.12f, 0.95f, 1.0f}, "0%"},
        {"a span of 1,500 percent", {16.0f, 8.0f, 3.0f, 1.0f}, "1,000%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFundLSJJJZDataItem item;
        for (size_t k = 0; k < c.Totals.size(); ++k)
            item.Trend.Weekly.push_back({20071228 - 10000 * int32_t(k), c.Totals[k], 3000.0 + 10.0 * double(c.Totals.size() - k)});
        for (int height : {380, 500, 700}) {
            TLsjzView view;
            view.SetSource(&item, [](uint16_t) {});
            view.resize(700, height);
            view.show();
            view.SetTrendKind(1);
            SettleLayouts();
            const QStringList labels = ValueLabels(view.LineChart);
            EXPECT_CHART_READS_RIGHT(view.LineChart) << height;
            EXPECT_EQ(NotWholePercent(labels), QString()) << height << ": " << labels.join(' ').toStdString();
            EXPECT_TRUE(labels.contains(QString::fromUtf8(c.MustShow))) << height << ": " << labels.join(' ').toStdString();
        }
    }
}
