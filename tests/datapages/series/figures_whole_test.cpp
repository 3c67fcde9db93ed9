// Every figure whole on the net-value history, premium and discount, and trading statistics pages,
// over saved files at the edges of what the server sends: growth rates of -123.45 %, premiums of
// several hundred percent, seat amounts near a hundred million and the long names of brokerage
// seats, whose shares the pie's legend still shows whole; and the same pages under a comma-decimal
// locale.
#include <gtest/gtest.h>

#include <QChartView>
#include <QComboBox>
#include <QLineSeries>
#include <QTreeWidget>

#include "ChartProbe.h"
#include "RowBarsProbe.h"
#include "CommaLocale.h"
#include "ItemViewFit.h"
#include "SeriesFiles.h"
#include "kit/uF10Grid.h"
#include "series/uFrameFundCPTJ.h"
#include "series/uFrameFundLSJJJZ.h"
#include "series/uFrameFundSTSL.h"
#include "uLsjzView.h"

namespace {

void SaveExtremeFiles(const std::string& Root) {
    SaveFundFile(Root, "LSJJJZ", "500001_DateList.F10", DateListFile(32, {2007}));
    SaveFundFile(Root, "LSJJJZ", "500001_2007.F10",
                 NetValueYearFile(2007, {{20071231, 12.3456f, 99.9999f, -1.2345f}, {20071228, 0.0123f, 0.0123f, 9.8765f},
                                         {20071227, 1.0f, 1.0f, 0.0f}}));
    SaveFundFile(Root, "LSJJJZ", "500001_Trend.F10",
                 NetValueTrendFile(0, {{}, {{20071231, 99.9999f, 6000.0}, {20071221, 0.0123f, 4000.0}}, {}}));
    // The newest year is always downloaded (no server here): the figures are in the year before.
    SaveFundFile(Root, "STSL", "500001_DateList.F10", DateListFile(11, {2008, 2007}));
    SaveFundFile(Root, "STSL", "500001_2007.F10",
                 PremiumYearFile(1, 2007, {{20071228, 12.3456f, 99.999f, -87.6543f, -123.45f},
                                           {20071221, 0.1234f, 9.876f, 9.7526f, 987.65f}}));
    SaveFundFile(Root, "STSL", "500001_Trend.F10",
                 PremiumTrendFile({{20071228, 12.3456f, 99.999f}, {20071221, 0.1234f, 9.876f}}, {{20071228, 12.3456f, 99.999f}}));
    SaveFundFile(Root, "CPTJ", "500001_DateList.F10", DateListFile(15, {20070630}));
    SaveFundFile(Root, "CPTJ", "500001_20070630.F10",
                 TradingFile(1, 20070630,
                             {{"中国银河证券股份有限公司北京中关村大街证券营业部", {99999999.99, 8888888.88, 0.01, 77777777.77, 0}, {99.99, 100, 0.01, 100, 0}},
                              {"国泰君安证券上海分公司", {12345.67, 0, 99999999.99, 0.5, 1234567.89}, {0.01, 0, 99.99, 0, 100}}}));
}

template <class TFrame>
TFrame* Open(TFundFrm& Window, TFrame* Frame, const std::function<bool()>& Ready) {
    Window.SetFrame(Frame);
    Frame->SetCode(500001);
    EXPECT_TRUE(QTest::qWaitFor(Ready, 20000));
    QCoreApplication::processEvents();
    return Frame;
}

void Shot(QWidget& Window, const QString& Name) {
    const QString dir = qEnvironmentVariable("TIRROWAN_SCREENSHOT_DIR");
    if (!dir.isEmpty()) Window.grab().save(dir + "/" + Name + ".png");
}

class SeriesFigures : public PeriodPageTest {
protected:
    void SetUp() override {
        PeriodPageTest::SetUp();
        SaveExtremeFiles(Folder.Root);
    }
    // The page's tables as filled, then with the widest figure in every cell.
    void ExpectWhole(QWidget* Frame, const QString& Name) {
        EXPECT_TRUE(ExpectFiguresWhole(Frame)) << Name.toStdString();
        Shot(Window, Name);
        ShowExtremeFigures(Frame);
        EXPECT_TRUE(ExpectFiguresWhole(Frame)) << Name.toStdString() << " with the widest figures";
        Shot(Window, Name + "_extreme");
    }
};

TEST_F(SeriesFigures, NetValuePage) {
    auto* f = new TFundLSJJJZFrame;
    Open(Window, f, [&] { return f->View->TLNetValue->topLevelItemCount() == 3 && f->View->SeriesLJJZ->count() == 2; });
    EXPECT_EQ(f->ShownText(0, 3), "-123.45%");
    // The bars' value labels: every 0.5 yuan would crowd the axis up to 14.8 yuan; each stays whole.
    EXPECT_BARS_READ_RIGHT(f->View->chrHistory, f->View->TLNetValue);
    ExpectWhole(f, "series_edge_netvalue");
}

TEST_F(SeriesFigures, PremiumPage) {
    auto* f = new TFundSTSLFrame;
    Open(Window, f, [&] { return f->ComboDateList->count() == 2; });
    f->ComboDateList->setCurrentIndex(1);
    emit f->ComboDateList->activated(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->TLNetValue->topLevelItemCount() == 2; }, 20000));
    EXPECT_EQ(f->TLNetValue->ShownText(0, 3), "-123.45%");
    EXPECT_BARS_READ_RIGHT(f->chrHistory, f->TLNetValue);
    ExpectWhole(f, "series_edge_premium");
}

TEST_F(SeriesFigures, TradingPage) {
    auto* f = new TFundCPTJFrame;
    Open(Window, f, [&] { return f->TLInfo->topLevelItemCount() == 2; });
    EXPECT_EQ(f->TLInfo->topLevelItem(0)->text(1), "99,999,999.99");
    // The pie's legend: a seat name of 24 characters is shortened, never the seat's share.
    EXPECT_CHART_READS_RIGHT(f->chrPercent, TChartExpect{.TimeAxis = false, .LegendPercent = true});
    ExpectWhole(f, "series_edge_trading");
}

TEST_F(SeriesFigures, FixedSeparatorsUnderACommaDecimalLocale) {
    TCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << comma.Why();
    auto* f = new TFundLSJJJZFrame;
    Open(Window, f, [&] { return f->View->TLNetValue->topLevelItemCount() == 3; });
    EXPECT_EQ(f->ShownText(0, 1), "12.3456");
    EXPECT_EQ(f->ShownText(0, 3), "-123.45%");
    auto* t = new TFundCPTJFrame;
    Open(Window, t, [&] { return t->TLInfo->topLevelItemCount() == 2; });
    EXPECT_EQ(t->TLInfo->topLevelItem(0)->text(1), "99,999,999.99");
    EXPECT_EQ(t->TLInfo->topLevelItem(0)->text(2), "99.99%");
}

}  // namespace
