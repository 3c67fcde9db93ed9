// The report-period pages on the main road: the sample data server tree served on the loopback,
// pages shown through the exports (and the sponsors page through the window's action) for a
// logged-in user; the pages fill from downloads. With TIRROWAN_SCREENSHOT_DIR set (under xvfb-run with
// QT_QPA_PLATFORM=xcb) the same run writes one picture per page for a person to look at.
#include <gtest/gtest.h>

#include <set>

#include <QScrollBar>

#include <QPieSeries>
#include <QPixmap>
#include <QTreeWidget>

#include "ChartProbe.h"
#include "ItemViewFit.h"
#include "LoopbackServer.h"
#include "SampleWorldFixture.h"
#include "PeriodFixture.h"
#include "ServiceRecorders.h"
#include "WaitUntil.h"
#include "UserWindow.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "kit/uF10Grid.h"
#include "period/uFrameFundCCTZ.h"
#include "period/uStatementFrame.h"
#include "period/uFrameFundFQR.h"
#include "period/uFrameFundGSCC.h"
#include "period/uFrameFundHYTZ.h"
#include "period/uFrameFundTZMX.h"
#include "period/uFrameFundZCTZ.h"
#include "kit/uPeriodCharts.h"

namespace {

#ifdef SAMPLEDATA_PATH
bool Filled(TChildBaseFrame* F) {
    if (auto* p = qobject_cast<TFundTZMXFrame*>(F)) return p->TLStocks->topLevelItemCount() > 0;
    if (auto* p = qobject_cast<TFundCCTZFrame*>(F)) return p->TLInfo->topLevelItemCount() > 0;
    if (auto* p = qobject_cast<TFundHYTZFrame*>(F)) return p->TLIndustry->topLevelItemCount() > 0;
    if (auto* p = qobject_cast<TFundZCTZFrame*>(F)) return p->TLInfo->topLevelItemCount() > 0;
    if (auto* p = qobject_cast<TFundGSCCFrame*>(F)) return p->TLInfo->topLevelItemCount() > 0;
    if (auto* p = qobject_cast<TFundCWZBFrame*>(F)) return !p->TLjzfx->CellText(0, 1).isEmpty() && p->pnlNoData->isHidden();
    if (auto* p = qobject_cast<TFundZCFZFrame*>(F)) return !p->TLInfo->CellText(1, 1).isEmpty() && p->pnlNoData->isHidden();
    if (auto* p = qobject_cast<TFundLRFPFrame*>(F)) return !p->TLInfo->CellText(0, 1).isEmpty() && p->pnlNoData->isHidden();
    if (auto* p = qobject_cast<TFundFQRFrame*>(F)) return p->TLInfo->topLevelItemCount() > 0;
    return false;
}
#endif

// The pie of a chart as drawn: its diameter in pixels (0 without a pie).
double PieDiameter(QChartView* View) {
    chartprobe::Settle(View);
    for (QAbstractSeries* s : View->chart()->series())
        if (auto* pie = qobject_cast<QPieSeries*>(s)) {
            const QRectF plot = View->chart()->plotArea();
            return std::min(plot.width(), plot.height()) * pie->pieSize();
        }
    return 0;
}

// The sample fund's report-period pages in the main window as it starts (Start): maximised, each
// page also narrowed to 1000 x 700 after it filled; or opened in a window of 1000 x 700.
void ShowThePagesOfTheSampleFund(TUserStart Start) {
#ifndef SAMPLEDATA_PATH
    (void)Start;
    GTEST_SKIP() << "no sample data tool";
#else
    const bool narrow = Start == TUserStart::Narrow;
    TempProgramFolder folder;
    TSampleWorld world(folder.Root);
    ASSERT_TRUE(world.Written());
    // Only the server holds the files: the program folder's copies go.
    std::filesystem::remove_all(folder.Root + "Data/F10/Fund");
    auto* config = world.LogIn();
    auto* table = new TFakeCodeTable(TSampleWorld::CodeEntries());
    RecordingMessageService messages;
    ScopedService<MessageService> guard(&messages);
    // The F10 window inside the main window maximised on the 1280 x 800 screen, as the user has it.
    TUserWindow user(table, config, Start);
    TF10Frm& w = user.F10();
    const QString shots = QString::fromLocal8Bit(qgetenv("TIRROWAN_SCREENSHOT_DIR"));
    // The panels' pictures of either opening, each under its own name.
    const QString opening = narrow ? QStringLiteral("_opened_narrow.png") : QStringLiteral(".png");
    auto shot = [&](const QString& Name) {
        if (shots.isEmpty()) return;
        // Nothing left to download and every layout done: the page as it stays.
        EXPECT_TRUE(WaitPageSettled([] { return true; })) << Name.toStdString();
        user.Settle();
        user.PictureArea()->grab().save(shots + "/" + Name);
    };
    // The page whole, then again in the main window narrowed to 1000 x 700. Maximised, every
    // page lies in the window without an outer vertical scroll bar. Narrowed, the pages whose
    // table (with its chart) fills the visible page end at the window's bottom, their closing note
    // in view; the asset page's table keeps all its rows there (it has no scroll bar of its own),
    // so that page is taller than the window and the outer bar is what reaches its note.
    const std::set<int> fillingNarrowed = {2, 3, 7};
    const auto noOuterBar = [&] { return NoOuterBar(w); };
    auto whole = [&](const QString& Name, int Page = -1) {
        if (narrow) {
            EXPECT_TRUE(ExpectFiguresWhole(w.Frame)) << Name.toStdString() << " opened at 1000 x 700";
            if (fillingNarrowed.count(Page)) { EXPECT_TRUE(noOuterBar()) << Name.toStdString() << " opened at 1000 x 700"; }
            EXPECT_CHARTS_READ_RIGHT(w.Frame) << Name.toStdString() << " opened at 1000 x 700";
            shot(Name + "_opened_narrow.png");
            return;
        }
        EXPECT_TRUE(ExpectFiguresWhole(w.Frame)) << Name.toStdString() << " maximised";
        // Every page whole in the maximised window, without an outer scroll bar.
        EXPECT_TRUE(noOuterBar()) << Name.toStdString() << " maximised: the page shows " << w.Frame->ContentHeight()
                                  << " px, the window " << w.ScrollBoxHeight();
        shot(Name + ".png");
        user.Narrow();
        EXPECT_TRUE(ExpectFiguresWhole(w.Frame)) << Name.toStdString() << " narrowed to 1000 x 700";
        if (fillingNarrowed.count(Page)) { EXPECT_TRUE(noOuterBar()) << Name.toStdString() << " narrowed to 1000 x 700"; }
        EXPECT_CHARTS_READ_RIGHT(w.Frame) << Name.toStdString() << " narrowed to 1000 x 700";
        if (auto* z = qobject_cast<TFundZCTZFrame*>(w.Frame)) {
            for (QChartView* pie : {static_cast<QChartView*>(z->ChartGGX), static_cast<QChartView*>(z->ChartGXZ)})
                EXPECT_GE(PieDiameter(pie), 120) << pie->objectName().toStdString() << " narrowed to 1000 x 700";
        }
        shot(Name + "_narrow.png");
        user.Maximise();
    };
    for (uint8_t page : {uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(4), uint8_t(7), uint8_t(22), uint8_t(23), uint8_t(24)}) {
        F10ShowCodeNum(500001, page);
        ASSERT_NE(w.Frame, nullptr) << int(page);
        // A bound on the event, generous for a busy machine (the tests' workers run at normal priority).
        ASSERT_TRUE(WaitDownloadsDone("page " + std::to_string(page) + "'s downloads", *GetDownCenter(), std::chrono::seconds(60)));
        TUserWindow::Settle();
        EXPECT_TRUE(Filled(w.Frame)) << "page " << int(page) << " not filled once its downloads are done";
        EXPECT_TRUE(w.Frame->pnlNoData->isHidden()) << int(page);
        whole(QStringLiteral("page%1").arg(int(page), 2, 10, QLatin1Char('0')), page);
        // Every chart of the page as drawn: newest report at the right, whole labels and legends.
        EXPECT_CHARTS_READ_RIGHT(w.Frame) << int(page);
        if (page == 3) {
            auto* h = qobject_cast<TFundHYTZFrame*>(w.Frame);
            EXPECT_CHART_READS_RIGHT(h->chrJZZB, TChartExpect{.LegendPercent = true});
            h->TLIndustry->setCurrentItem(h->TLIndustry->topLevelItem(0), 0);
            h->TLIndustryClick();
            EXPECT_CHARTS_READ_RIGHT(h->pnlFloat);
            shot(QStringLiteral("page03_history") + opening);
        }
        if (page == 4) {
            auto* z = qobject_cast<TFundZCTZFrame*>(w.Frame);
            // Both pies keep a size to read, their legends whole beside or below them.
            for (QChartView* pie : {static_cast<QChartView*>(z->ChartGGX), static_cast<QChartView*>(z->ChartGXZ)})
                EXPECT_GE(PieDiameter(pie), 120) << pie->objectName().toStdString() << (narrow ? " at 1000 x 700" : "");
            z->TLInfo->setCurrentItem(z->TLInfo->topLevelItem(0), 0);
            z->TLInfoClick();
            EXPECT_CHARTS_READ_RIGHT(z->pnlFloat);
            shot(QStringLiteral("page04_history") + opening);
        }
        if (page == 7) {
            auto* g = qobject_cast<TFundGSCCFrame*>(w.Frame);
            g->TLInfo->setCurrentItem(g->TLInfo->topLevelItem(0), 0);
            g->TLInfoClick();
            EXPECT_CHARTS_READ_RIGHT(g->pnlFloat);
            EXPECT_CHART_READS_RIGHT(g->chrNow, TChartExpect{.LegendPercent = true});
            shot(QStringLiteral("page07_panel") + opening);
        }
    }
    static_cast<TFundFrm&>(w).actFQRExecute();
    ASSERT_NE(qobject_cast<TFundFQRFrame*>(w.Frame), nullptr);
    ASSERT_TRUE(WaitDownloadsDone("the sponsors' page's downloads", *GetDownCenter(), std::chrono::seconds(60)));
    TUserWindow::Settle();
    EXPECT_TRUE(Filled(w.Frame)) << "the sponsors' page not filled once its downloads are done";
    whole(QStringLiteral("sponsors"));
    // The downloads were saved, still packed, under the fund's folders (by their completions).
    EXPECT_TRUE(std::filesystem::exists(folder.Root + "Data/F10/Fund/TZMX/500001/500001_DateList.F10"));
    table->Release();
    config->Release();
#endif
}

TEST(PeriodPagesMainRoad, PagesOfASampleFundFillFromTheLoopbackServer) {
    ShowThePagesOfTheSampleFund(TUserStart::Maximised);
}

// The same pages opened in a main window that starts at 1000 x 700: charts and pies are laid out
// for that size from the start (not only narrowed from the larger one).
TEST(PeriodPagesMainRoad, PagesOpenedInAWindowOf1000x700) {
    ShowThePagesOfTheSampleFund(TUserStart::Narrow);
}

}  // namespace
