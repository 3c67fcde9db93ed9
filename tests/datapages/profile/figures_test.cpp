// Every figure of the profile, issue, document and overview pages whole, with the sample data
// served on the loopback: the pages fill from downloads in the F10 window at the size the user has
// it (inside Olvenar's main window maximised on a 1280 x 800 screen), then each of their tables is
// measured; then the main window is narrowed to 1000 x 700 and they are measured again. With
// TIRROWAN_SCREENSHOT_DIR set, a picture of the main window is taken at both sizes.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>

#include "window/FrmChildBase.h"
#include "ChartProbe.h"
#include "ItemViewFit.h"
#include "LoopbackServer.h"
#include "PagesFixture.h"
#include "RunTool.h"
#include "ServiceRecorders.h"
#include "UserWindow.h"
#include "window/frmFund.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "kit/uF10Grid.h"
#include "documents/uFrameFundJJKM.h"
#include "documents/uFrameFundSCFX.h"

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

TEST(ProfileFigures, EveryTableOfThePagesShowsItsFiguresWhole) {
#ifndef SAMPLEDATA_PATH
    GTEST_SKIP() << "no sample data tool";
#else
    TempProgramFolder folder;
    TempFolder serverRoot;
    ASSERT_EQ(RunTool(std::string(SAMPLEDATA_PATH) + " --server " + serverRoot.Path() + " --program " + folder.Root).exitCode, 0);
    LoopbackServer server(serverRoot.Path());
    auto* config = new FakeConfigCenter(server.BaseUrl() + "/F10DATA/XFile/", true);
    auto* table = new FakeCodeTable({{1, "示例成长混合"}, {500001, "示例封闭基金"}, {3003, "示例货币A"}});
    RecordingMessageService messages;
    ScopedService<MessageService> guard(&messages);
    TUserWindow user(table, config);
    TF10Frm& w = user.F10();
    const QString shots = qEnvironmentVariable("TIRROWAN_SCREENSHOT_DIR");
    // The initial issue's table is sized to its twelve rows: every one shows, the link row too.
    const auto issueRows = [&] {
        if (auto* issue = qobject_cast<TFundSCFXFrame*>(w.Frame)) EXPECT_TRUE(ExpectEveryRowShown(issue->TLDetail));
    };
    const auto expectWhole = [&](const QString& Name) {
        EXPECT_TRUE(ExpectFiguresWhole(w.Frame)) << Name.toStdString() << " maximised";
        EXPECT_CHARTS_READ_RIGHT(w.Frame) << Name.toStdString() << " maximised";
        issueRows();
        if (!shots.isEmpty()) user.PictureArea()->grab().save(shots + "/" + Name + ".png");
        user.Narrow();
        EXPECT_TRUE(ExpectFiguresWhole(w.Frame)) << Name.toStdString() << " narrowed to 1000 x 700";
        EXPECT_CHARTS_READ_RIGHT(w.Frame) << Name.toStdString() << " narrowed to 1000 x 700";
        issueRows();
        if (!shots.isEmpty()) user.PictureArea()->grab().save(shots + "/" + Name + "_narrow.png");
        user.Maximise();
    };
    for (uint8_t page : {5, 6, 8, 9, 10, 11, 12, 13, 14, 16, 17}) {
        F10ShowCodeNum(500001, page);
        ASSERT_NE(w.Frame, nullptr) << int(page);
        // A bound on the event, generous for a busy machine (the tests' workers run at normal priority).
        EXPECT_TRUE(QTest::qWaitFor([&] { return Filled(w.Frame); }, 60000)) << int(page);
        expectWhole(QStringLiteral("fit_page%1").arg(int(page), 2, 10, QLatin1Char('0')));
    }
    // The initial issue's document panel open below its table.
    F10ShowCodeNum(500001, 13);
    auto* issue = qobject_cast<TFundSCFXFrame*>(w.Frame);
    ASSERT_NE(issue, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Filled(issue); }, 60000));
    issue->TLDetail->setCurrentItem(issue->TLDetail->topLevelItem(11), 1);
    issue->TLDetailClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !issue->pnlContent->isHidden(); }, 60000));
    expectWhole(QStringLiteral("fit_page13_document"));
    // The expansions (shown by the window's action, they have no page number), then with a
    // prospectus open in the document panel.
    static_cast<TFundFrm&>(w).actJJKMExecute();
    auto* expansions = qobject_cast<TFundJJKMFrame*>(w.Frame);
    ASSERT_NE(expansions, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Filled(expansions); }, 60000));
    expectWhole(QStringLiteral("fit_expansions"));
    // Two expansions share the table's width at either size: the second one's column ends inside the
    // table, never cut at its edge behind a scroll bar the narrowed page shows no part of.
    const auto columnsInside = [&] {
        const QHeaderView* h = expansions->TLDetail->header();
        const int last = h->count() - 1;
        return last == 2 && h->sectionViewportPosition(last) + h->sectionSize(last) <= expansions->TLDetail->viewport()->width();
    };
    EXPECT_TRUE(columnsInside()) << "maximised";
    user.Narrow();
    EXPECT_TRUE(QTest::qWaitFor(columnsInside, 10000)) << "narrowed to 1000 x 700";
    user.Maximise();
    ASSERT_GT(expansions->TLList->topLevelItemCount(), 0);
    expansions->TLList->setCurrentItem(expansions->TLList->topLevelItem(0), 0);
    expansions->TLListClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !expansions->pnlContent->isHidden(); }, 60000));
    expectWhole(QStringLiteral("fit_expansions_document"));
    // Narrower still, the title bar's hint gives way: the fund's name and code stay whole.
    F10ShowCodeNum(1, 6);
    user.Narrow(900, 700);
    for (QLabel* label : {w.RzLabelCodeName, w.RzLabelCodeNum}) {
        EXPECT_FALSE(label->text().isEmpty());
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
    table->Release();
    config->Release();
#endif
}

}  // namespace
