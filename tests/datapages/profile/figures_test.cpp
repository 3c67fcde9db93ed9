// Every figure of the profile, issue, document and overview pages whole, with the sample data
// served on the loopback: the pages fill from downloads in the F10 window at the size the user has
// it (inside Olvenar's main window maximised on a 1280 x 800 screen), then each of their tables is
// measured; then the main window is narrowed to 1000 x 700 and they are measured again. With
// TIRROWAN_SCREENSHOT_DIR set, a picture of the main window is taken at both sizes.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <set>

#include "kit/FrmChildBase.h"
#include "ChartProbe.h"
#include "ItemViewFit.h"
#include "LoopbackServer.h"
#include "SampleWorldFixture.h"
#include "PagesFixture.h"
#include "ServiceRecorders.h"
#include "UserWindow.h"
#include "DownloadsDone.h"
#include "WaitUntil.h"
#include "window/frmFund.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "kit/uF10Grid.h"
#include "documents/uFrameFundJJKM.h"
#include "documents/uFrameFundSCFX.h"
#include "profile/uFrameFundFEJG.h"
#include "profile/uFrameFundTGR.h"

namespace {

// A page has filled when it shows no "no data" panel and one of its tables holds a value (not a
// title of its fixed rows: those stand in its label columns).
bool Filled(TChildBaseFrame* F) {
    if (!F || !F->pnlNoData->isHidden()) return false;
    for (TF10Grid* g : F->findChildren<TF10Grid*>())
        for (int r = 0; r < g->topLevelItemCount(); ++r)
            for (int c = 1; c < g->columnCount(); ++c)
                if (!g->Rules.LabelColumns.count(c) && !g->CellText(r, c).isEmpty()) return true;
    return false;
}

// Shows Page of the sample closed-end fund; the page once it has filled (nullptr when it is no
// TPage or did not fill).
template <class TPage>
TPage* ShowFilled(TF10Frm& W, uint8_t Page) {
    F10ShowCodeNum(500001, Page);
    auto* p = qobject_cast<TPage*>(W.Frame);
    EXPECT_NE(p, nullptr) << "page " << int(Page) << " shows no " << TPage::staticMetaObject.className();
    if (!p) return nullptr;
    // A bound on the downloads, generous for a busy machine; then the page shows what they brought.
    if (const ::testing::AssertionResult done =
            WaitDownloadsDone("page " + std::to_string(Page) + "'s downloads", *GetDownCenter(), std::chrono::seconds(60));
        !done) {
        ADD_FAILURE() << done.message();
        return nullptr;
    }
    const bool filled = Filled(p);
    EXPECT_TRUE(filled) << "page " << int(Page) << " not filled once its downloads are done";
    return filled ? p : nullptr;
}

// Whether Column of View ends inside the view's width (not cut at its edge behind a scroll bar).
bool ColumnEndsInside(const QTreeView* View, int Column) {
    const QHeaderView* h = View->header();
    return Column >= 0 && Column < h->count() && h->sectionViewportPosition(Column) + h->sectionSize(Column) <= View->viewport()->width();
}

// Whether all of Part lies inside the window's view of the page (the scroll box's viewport).
bool InView(TF10Frm& W, const QWidget* Part) {
    const QWidget* view = W.ScrollViewport();
    return Part->isVisible() && view->rect().contains(QRect(Part->mapTo(view, QPoint(0, 0)), Part->size()));
}

#ifdef SAMPLEDATA_PATH
// The sample world written by the sample data tool and served on the loopback, with the code
// table and configuration the pages use (released when it goes).
struct TServedSample {
    TempProgramFolder Folder;
    TSampleWorld World{Folder.Root};
    bool Written = World.Written();
    TFakeConfigCenter* Config = World.LogIn();
    TFakeCodeTable* Table = new TFakeCodeTable(TSampleWorld::CodeEntries());
    RecordingMessageService Messages;
    ScopedService<MessageService> Guard{&Messages};
    ~TServedSample() {
        Table->Release();
        Config->Release();
    }
};
#endif

TEST(ProfileFigures, EveryTableOfThePagesShowsItsFiguresWhole) {
#ifndef SAMPLEDATA_PATH
    GTEST_SKIP() << "no sample data tool";
#else
    TServedSample sample;
    ASSERT_TRUE(sample.Written);
    TUserWindow user(sample.Table, sample.Config);
    TF10Frm& w = user.F10();
    const QString shots = qEnvironmentVariable("TIRROWAN_SCREENSHOT_DIR");
    // The initial issue's table is sized to its twelve rows: every one shows, the link row too.
    const auto issueRows = [&] {
        if (auto* issue = qobject_cast<TFundSCFXFrame*>(w.Frame)) { EXPECT_TRUE(ExpectEveryRowShown(issue->TLDetail)); }
    };
    // Every page lies whole in the maximised window: no outer vertical scroll bar. The pages of
    // one table that fills the visible page (its rows scroll inside it) fit the window narrowed
    // as well, where the page must not keep the height it took in the larger window.
    const std::set<int> fillingPages = {5, 11, 14, 16, 17};
    const auto noOuterBar = [&] { return NoOuterBar(w); };
    const auto expectWhole = [&](const QString& Name, int Page = -1) {
        EXPECT_TRUE(ExpectFiguresWhole(w.Frame)) << Name.toStdString() << " maximised";
        EXPECT_CHARTS_READ_RIGHT(w.Frame) << Name.toStdString() << " maximised";
        // The expansions' form of 35 fixed rows (about 990 pixels, the window shows 621) is the
        // one page here taller than the maximised window: it scrolls in it.
        if (!Name.startsWith(QStringLiteral("fit_expansions"))) {
            EXPECT_TRUE(noOuterBar()) << Name.toStdString() << " maximised: the page is " << w.Frame->ContentHeight()
                                      << " px high, the window shows " << w.ScrollBoxHeight();
        }
        issueRows();
        if (!shots.isEmpty()) user.PictureArea()->grab().save(shots + "/" + Name + ".png");
        user.Narrow();
        EXPECT_TRUE(ExpectFiguresWhole(w.Frame)) << Name.toStdString() << " narrowed to 1000 x 700";
        EXPECT_CHARTS_READ_RIGHT(w.Frame) << Name.toStdString() << " narrowed to 1000 x 700";
        if (fillingPages.count(Page)) { EXPECT_TRUE(noOuterBar()) << Name.toStdString() << " narrowed to 1000 x 700"; }
        issueRows();
        if (!shots.isEmpty()) user.PictureArea()->grab().save(shots + "/" + Name + "_narrow.png");
        user.Maximise();
    };
    for (uint8_t page : {5, 6, 8, 9, 10, 11, 12, 13, 14, 16, 17}) {
        F10ShowCodeNum(500001, page);
        ASSERT_NE(w.Frame, nullptr) << int(page);
        // The document pages 8 and 9 share one frame: the change of kind clears it by a posted
        // message, so until that is handled the frame still holds the previous page's rows.
        QCoreApplication::sendPostedEvents(w.Frame);
        // A bound on the event, generous for a busy machine (the tests' workers run at normal priority).
        EXPECT_TRUE(HoldsOnceDone("the page filled", [&] { return Filled(w.Frame); }, std::chrono::seconds(60))) << int(page);
        expectWhole(QStringLiteral("fit_page%1").arg(int(page), 2, 10, QLatin1Char('0')), page);
    }
    // The custodian's floating list, opened by a click on the custodian's name, lies inside the
    // visible page at either size, its close button and its "关闭该窗口" label in view (the list
    // scrolls inside it); at the larger size it has its whole design height.
    auto* custodian = ShowFilled<TFundTGRFrame>(w, 16);
    ASSERT_NE(custodian, nullptr);
    const auto openFloat = [&] {
        custodian->TLDetail->setCurrentItem(custodian->TLDetail->topLevelItem(0), 1);
        custodian->TLDetailClick();
        return WaitUntil("the custodian's floating list open", [&] { return custodian->pnlFloat->isVisible(); });
    };
    const auto floatInView = [&] {
        return InView(w, custodian->pnlFloat) && InView(w, custodian->btnHideFloat) && InView(w, custodian->RzPanel4);
    };
    ASSERT_TRUE(openFloat());
    EXPECT_GT(custodian->TLFloat->topLevelItemCount(), 0);
    const int designHeight = custodian->pnlFloat->height();
    EXPECT_TRUE(floatInView()) << "maximised";
    if (!shots.isEmpty()) user.PictureArea()->grab().save(shots + "/fit_page16_float.png");
    user.Narrow();
    ASSERT_TRUE(openFloat());
    const TF10Grid* list = custodian->TLFloat;
    // In view, and its columns shared out again over the list's width (the fit follows the refill).
    EXPECT_TRUE(WaitUntil("the floating list in view, its columns over its width",
                          [&] { return floatInView() && list->header()->length() == list->viewport()->width(); }))
        << "narrowed to 1000 x 700";
    // Its last fund shows or its list's own scroll bar reaches it.
    const QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
    EXPECT_TRUE(last.bottom() < list->viewport()->height() || list->verticalScrollBar()->maximum() > 0);
    if (!shots.isEmpty()) user.PictureArea()->grab().save(shots + "/fit_page16_float_narrow.png");
    user.Maximise();
    ASSERT_TRUE(openFloat());
    EXPECT_TRUE(WaitUntil("the floating list in view at its design height",
                          [&] { return floatInView() && custodian->pnlFloat->height() == designHeight; }))
        << "maximised again";
    // The units page's first three changes share its table's width at either size: the third
    // ends inside the table, not behind its sideways scroll bar (kept for a fourth and later).
    auto* units = ShowFilled<TFundFEJGFrame>(w, 17);
    ASSERT_NE(units, nullptr);
    ASSERT_GE(units->TLDetail->columnCount(), 4);
    const auto threeInside = [&] { return ColumnEndsInside(units->TLDetail, 3); };
    EXPECT_TRUE(threeInside()) << "maximised";
    user.Narrow();
    EXPECT_TRUE(WaitUntil("the third change ending inside the table", threeInside)) << "narrowed to 1000 x 700";
    user.Maximise();
    EXPECT_TRUE(WaitUntil("the third change ending inside the table", threeInside)) << "maximised again";
    // The initial issue's document panel open below its table.
    auto* issue = ShowFilled<TFundSCFXFrame>(w, 13);
    ASSERT_NE(issue, nullptr);
    issue->TLDetail->setCurrentItem(issue->TLDetail->topLevelItem(11), 1);
    issue->TLDetailClick();
    ASSERT_TRUE(WaitDownloadsDone("the issue's document", *GetDownCenter(), std::chrono::seconds(60)));
    EXPECT_FALSE(issue->pnlContent->isHidden()) << "the issue's document panel not open once its document is loaded";
    expectWhole(QStringLiteral("fit_page13_document"));
    // The expansions (shown by the window's action, they have no page number), then with a
    // prospectus open in the document panel.
    static_cast<TFundFrm&>(w).actJJKMExecute();
    auto* expansions = qobject_cast<TFundJJKMFrame*>(w.Frame);
    ASSERT_NE(expansions, nullptr);
    ASSERT_TRUE(WaitDownloadsDone("the expansions' downloads", *GetDownCenter(), std::chrono::seconds(60)));
    ASSERT_TRUE(Filled(expansions)) << "the expansions not filled once their downloads are done";
    expectWhole(QStringLiteral("fit_expansions"));
    // Two expansions share the table's width at either size: the second one's column ends inside the
    // table, never cut at its edge behind a scroll bar the narrowed page shows no part of.
    const auto columnsInside = [&] {
        return expansions->TLDetail->header()->count() == 3 && ColumnEndsInside(expansions->TLDetail, 2);
    };
    EXPECT_TRUE(columnsInside()) << "maximised";
    user.Narrow();
    EXPECT_TRUE(WaitUntil("the second expansion's column ending inside the table", columnsInside)) << "narrowed to 1000 x 700";
    user.Maximise();
    ASSERT_GT(expansions->TLList->topLevelItemCount(), 0);
    expansions->TLList->setCurrentItem(expansions->TLList->topLevelItem(0), 0);
    expansions->TLListClick();
    ASSERT_TRUE(WaitDownloadsDone("the prospectus", *GetDownCenter(), std::chrono::seconds(60)));
    EXPECT_FALSE(expansions->pnlContent->isHidden()) << "the prospectus not open in the document panel once it is loaded";
    expectWhole(QStringLiteral("fit_expansions_document"));
    // Narrower still, the title bar's hint gives way: the fund's name and code stay whole.
    F10ShowCodeNum(1, 6);
    user.Narrow(900, 700);
    for (QLabel* label : {w.RzLabelCodeName, w.RzLabelCodeNum}) {
        EXPECT_FALSE(label->text().isEmpty());
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
#endif
}

// The same pages opened in a main window that starts at 1000 x 700 (never maximised): laid out
// for that size from the start, their figures and charts whole.
TEST(ProfileFigures, PagesOpenedInAWindowOf1000x700) {
#ifndef SAMPLEDATA_PATH
    GTEST_SKIP() << "no sample data tool";
#else
    TServedSample sample;
    ASSERT_TRUE(sample.Written);
    TUserWindow user(sample.Table, sample.Config, TUserStart::Narrow);
    TF10Frm& w = user.F10();
    const QString shots = qEnvironmentVariable("TIRROWAN_SCREENSHOT_DIR");
    for (uint8_t page : {5, 6, 8, 9, 10, 11, 12, 13, 14, 16, 17}) {
        F10ShowCodeNum(500001, page);
        ASSERT_NE(w.Frame, nullptr) << int(page);
        QCoreApplication::sendPostedEvents(w.Frame);
        EXPECT_TRUE(HoldsOnceDone("the page filled", [&] { return Filled(w.Frame); }, std::chrono::seconds(60))) << int(page);
        TUserWindow::Settle();
        EXPECT_TRUE(ExpectFiguresWhole(w.Frame)) << int(page) << " opened at 1000 x 700";
        EXPECT_CHARTS_READ_RIGHT(w.Frame) << int(page) << " opened at 1000 x 700";
        if (!shots.isEmpty())
            user.PictureArea()->grab().save(shots + QStringLiteral("/fit_page%1_opened_narrow.png").arg(int(page), 2, 10, QLatin1Char('0')));
    }
#endif
}

}  // namespace
