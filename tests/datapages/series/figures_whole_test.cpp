// Every figure whole on the net-value history, premium and discount, and trading statistics pages,
// over saved files at the edges of what the server sends: growth rates of -123.45 %, premiums of
// several hundred percent, seat amounts near a hundred million and the long names of brokerage
// seats, whose shares the pie's legend still shows whole; and the same pages under a comma-decimal
// locale. The pages are shown as the user has them: in the F10 window inside the main window
// maximised on the 1280 x 800 screen, then narrowed to 1000 x 700 (UserWindow.h).
#include <gtest/gtest.h>

#include <QChartView>
#include <QComboBox>
#include <QDate>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineSeries>
#include <QTreeWidget>

#include "SampleWorldFixture.h"
#include "ChartProbe.h"
#include "RowBarsProbe.h"
#include "CommaLocale.h"
#include "ItemViewFit.h"
#include "DownloadsDone.h"
#include "WaitUntil.h"
#include "SeriesFiles.h"
#include "UserWindow.h"
#include "kit/uF10Grid.h"
#include "series/uFrameFundCPTJ.h"
#include "series/uFrameFundLSJJJZ.h"
#include "series/uFrameFundSTSL.h"
#include "uLsjzView.h"

namespace {

// A year of weekly dates, newest first, from 2007-12-28 back: enough labels to crowd the time axis
// of a narrowed window.
constexpr int kWeeks = 52;
int32_t WeekDate(int Week) {
    const QDate d = QDate(2007, 12, 28).addDays(-7 * Week);
    return d.year() * 10000 + d.month() * 100 + d.day();
}
std::vector<TNetValuePoint> WeeklyNetValues() {
    std::vector<TNetValuePoint> points;
    for (int w = 0; w < kWeeks; ++w)
        points.push_back({WeekDate(w), w == 0 ? 99.9999f : w == kWeeks - 1 ? 0.0123f : 50.0f - 0.9f * float(w), 6000.0 - 40.0 * w});
    return points;
}
std::vector<TPremiumPoint> WeeklyPremiums() {
    std::vector<TPremiumPoint> points;
    for (int w = 0; w < kWeeks; ++w)
        points.push_back({WeekDate(w), w == 0 ? 12.3456f : 0.1234f + 0.2f * float(kWeeks - w), w == 0 ? 99.999f : 9.876f + 0.1f * float(w)});
    return points;
}

void SaveExtremeFiles(const std::string& Root) {
    SaveFundFile(Root, "LSJJJZ", "500001_DateList.F10", DateListFile(32, {2007}));
    SaveFundFile(Root, "LSJJJZ", "500001_2007.F10",
                 NetValueYearFile(2007, {{20071231, 12.3456f, 99.9999f, -1.2345f}, {20071228, 0.0123f, 0.0123f, 9.8765f},
                                         {20071227, 1.0f, 1.0f, 0.0f}}));
    SaveFundFile(Root, "LSJJJZ", "500001_Trend.F10",
                 NetValueTrendFile(0, {{}, WeeklyNetValues(), {}}));
    // The newest year is always downloaded (no server here): the figures are in the year before.
    SaveFundFile(Root, "STSL", "500001_DateList.F10", DateListFile(11, {2008, 2007}));
    SaveFundFile(Root, "STSL", "500001_2007.F10",
                 PremiumYearFile(1, 2007, {{20071228, 12.3456f, 99.999f, -87.6543f, -123.45f},
                                           {20071221, 0.1234f, 9.876f, 9.7526f, 987.65f}}));
    SaveFundFile(Root, "STSL", "500001_Trend.F10",
                 PremiumTrendFile(WeeklyPremiums(), {{20071228, 12.3456f, 99.999f}}));
    SaveFundFile(Root, "CPTJ", "500001_DateList.F10", DateListFile(15, {20070630}));
    SaveFundFile(Root, "CPTJ", "500001_20070630.F10",
                 TradingFile(1, 20070630,
                             {{"中国银河证券股份有限公司北京中关村大街证券营业部", {99999999.99, 8888888.88, 0.01, 77777777.77, 0}, {99.99, 100, 0.01, 100, 0}},
                              {"国泰君安证券上海分公司", {12345.67, 0, 99999999.99, 0.5, 1234567.89}, {0.01, 0, 99.99, 0, 100}}}));
}

void Shot(QWidget* Area, const QString& Name) {
    const QString dir = qEnvironmentVariable("TIRROWAN_SCREENSHOT_DIR");
    if (!dir.isEmpty()) Area->grab().save(dir + "/" + Name + ".png");
}

class SeriesFigures : public ::testing::Test {
protected:
    void SetUp() override {
        SaveExtremeFiles(Folder.Root);
        // No data server: the saved files are all the pages have.
        Config = new TFakeConfigCenter("", false);
        Table = new TFakeCodeTable(TSampleWorld::CodeEntries({1, 500001}));
        User = std::make_unique<TUserWindow>(Table, Config);
    }
    void TearDown() override {
        User.reset();
        Table->Release();
        Config->Release();
    }
    TF10Frm& Window() { return User->F10(); }
    // The page the window's command shows for fund 500001, once Ready holds.
    template <class TFrame>
    TFrame* Open(const std::function<void()>& Command, const std::function<bool(TFrame*)>& Ready) {
        Command();
        auto* f = qobject_cast<TFrame*>(Window().Frame);
        EXPECT_NE(f, nullptr);
        if (!f) return nullptr;
        EXPECT_EQ(f->Code, 500001);
        EXPECT_TRUE(WaitDownloadsDone(std::string("the loads of the page ") + TFrame::staticMetaObject.className(),
                                      *GetDownCenter()));
        TUserWindow::Settle();
        EXPECT_TRUE(Ready(f)) << "the page " << TFrame::staticMetaObject.className() << " not ready once its loads are done";
        return f;
    }
    // The window's scroll box around the page: never a sideways scroll bar (the pages are
    // narrower than the window at both sizes); no vertical one either for a page that fills the
    // window's height.
    void ExpectScrollBars(bool FillsTheHeight, const std::string& Where) {
        TUserWindow::Settle();
        EXPECT_FALSE(Window().ScrollBox->horizontalScrollBar()->isVisible()) << Where;
        if (FillsTheHeight) {
            EXPECT_TRUE(NoOuterBar(Window()))
                << Where << ": the page shows " << Window().Frame->ContentHeight() << " px, the window " << Window().ScrollBoxHeight();
        }
    }
    // The page's tables and charts as filled, maximised and narrowed; then with the widest figure
    // in every cell, narrowed and maximised again.
    void ExpectWhole(QWidget* Frame, const QString& Name, bool FillsTheHeight = false) {
        const std::string name = Name.toStdString();
        EXPECT_TRUE(ExpectFiguresWhole(Frame)) << name << " maximised";
        EXPECT_CHARTS_READ_RIGHT(Frame) << name << " maximised";
        ExpectScrollBars(FillsTheHeight, name + " maximised");
        Shot(User->PictureArea(), Name);
        User->Narrow();
        EXPECT_TRUE(ExpectFiguresWhole(Frame)) << name << " narrowed to 1000 x 700";
        EXPECT_CHARTS_READ_RIGHT(Frame) << name << " narrowed to 1000 x 700";
        ExpectScrollBars(FillsTheHeight, name + " narrowed to 1000 x 700");
        Shot(User->PictureArea(), Name + "_narrow");
        ShowExtremeFigures(Frame);
        EXPECT_TRUE(ExpectFiguresWhole(Frame)) << name << " with the widest figures, narrowed to 1000 x 700";
        Shot(User->PictureArea(), Name + "_extreme_narrow");
        User->Maximise();
        EXPECT_TRUE(ExpectFiguresWhole(Frame)) << name << " with the widest figures, maximised";
        ExpectScrollBars(FillsTheHeight, name + " with the widest figures, maximised");
        Shot(User->PictureArea(), Name + "_extreme");
    }
    TFundFrm& Fund() { return static_cast<TFundFrm&>(Window()); }

    TempProgramFolder Folder;
    TFakeConfigCenter* Config = nullptr;
    TFakeCodeTable* Table = nullptr;
    std::unique_ptr<TUserWindow> User;
};

TEST_F(SeriesFigures, NetValuePage) {
    auto* f = Open<TFundLSJJJZFrame>([] { F10ShowCodeNum(500001, 27); }, [](TFundLSJJJZFrame* p) {
        return p->View->TLNetValue->topLevelItemCount() == 3 && p->View->SeriesLJJZ->count() == kWeeks;
    });
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ShownText(0, 3), "-123.45%");
    // The bars' value labels: every 0.5 yuan would crowd the axis up to 14.8 yuan; each stays whole.
    EXPECT_BARS_READ_RIGHT(f->View->chrHistory, f->View->TLNetValue);
    // The chart and the table share the window's height: the page has no outer scroll bar.
    ExpectWhole(f, "series_edge_netvalue", true);
    // The bars still beside their rows at both sizes.
    User->Narrow();
    EXPECT_BARS_READ_RIGHT(f->View->chrHistory, f->View->TLNetValue);
}

TEST_F(SeriesFigures, PremiumPage) {
    F10ShowCodeNum(500001, 27);
    auto* f = Open<TFundSTSLFrame>([&] { Fund().actSTSLExecute(); }, [](TFundSTSLFrame* p) { return p->ComboDateList->count() == 2; });
    ASSERT_NE(f, nullptr);
    f->ComboDateList->setCurrentIndex(1);
    emit f->ComboDateList->activated(1);
    ASSERT_TRUE(WaitDownloadsDone("the older year's load", *GetDownCenter()));
    TUserWindow::Settle();
    ASSERT_EQ(f->TLNetValue->topLevelItemCount(), 2);
    EXPECT_EQ(f->TLNetValue->ShownText(0, 3), "-123.45%");
    EXPECT_BARS_READ_RIGHT(f->chrHistory, f->TLNetValue);
    // Chart and year table fill the visible page: no outer scroll bar, maximised or narrowed.
    ExpectWhole(f, "series_edge_premium", true);
    User->Narrow();
    EXPECT_BARS_READ_RIGHT(f->chrHistory, f->TLNetValue);
}

TEST_F(SeriesFigures, TradingPage) {
    F10ShowCodeNum(500001, 27);
    auto* f = Open<TFundCPTJFrame>([&] { Fund().actCPTJExecute(); }, [](TFundCPTJFrame* p) { return p->TLInfo->topLevelItemCount() == 2; });
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TLInfo->topLevelItem(0)->text(1), "99,999,999.99");
    // The pie's legend: a seat name of 24 characters is shortened, never the seat's share.
    EXPECT_CHART_READS_RIGHT(f->chrPercent, TChartExpect{.TimeAxis = false, .LegendPercent = true});
    ExpectWhole(f, "series_edge_trading");
    User->Narrow();
    EXPECT_CHART_READS_RIGHT(f->chrPercent, TChartExpect{.TimeAxis = false, .LegendPercent = true});
}

// The three pages opened in a main window that starts at 1000 x 700 (never maximised): laid out
// for that size from the start, their figures and charts whole.
TEST_F(SeriesFigures, PagesOpenedInAWindowOf1000x700) {
    User.reset();
    User = std::make_unique<TUserWindow>(Table, Config, TUserStart::Narrow);
    auto expect = [&](QWidget* Frame, const QString& Name, bool FillsTheHeight = false) {
        ASSERT_NE(Frame, nullptr);
        EXPECT_TRUE(ExpectFiguresWhole(Frame)) << Name.toStdString();
        EXPECT_CHARTS_READ_RIGHT(Frame) << Name.toStdString();
        ExpectScrollBars(FillsTheHeight, Name.toStdString());
        Shot(User->PictureArea(), Name);
    };
    expect(Open<TFundLSJJJZFrame>([] { F10ShowCodeNum(500001, 27); },
                                  [](TFundLSJJJZFrame* p) { return p->View->TLNetValue->topLevelItemCount() == 3; }),
           "series_edge_netvalue_opened_narrow");
    expect(Open<TFundSTSLFrame>([&] { Fund().actSTSLExecute(); }, [](TFundSTSLFrame* p) { return p->ComboDateList->count() == 2; }),
           "series_edge_premium_opened_narrow", true);
    expect(Open<TFundCPTJFrame>([&] { Fund().actCPTJExecute(); }, [](TFundCPTJFrame* p) { return p->TLInfo->topLevelItemCount() == 2; }),
           "series_edge_trading_opened_narrow");
}

TEST_F(SeriesFigures, FixedSeparatorsUnderACommaDecimalLocale) {
    TCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << comma.Why();
    auto* f = Open<TFundLSJJJZFrame>([] { F10ShowCodeNum(500001, 27); },
                                     [](TFundLSJJJZFrame* p) { return p->View->TLNetValue->topLevelItemCount() == 3; });
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ShownText(0, 1), "12.3456");
    EXPECT_EQ(f->ShownText(0, 3), "-123.45%");
    auto* t = Open<TFundCPTJFrame>([&] { Fund().actCPTJExecute(); }, [](TFundCPTJFrame* p) { return p->TLInfo->topLevelItemCount() == 2; });
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TLInfo->topLevelItem(0)->text(1), "99,999,999.99");
    EXPECT_EQ(t->TLInfo->topLevelItem(0)->text(2), "99.99%");
}

}  // namespace
