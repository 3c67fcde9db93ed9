// Every figure of the profile, issue, document and overview pages whole, with the sample data
// served on the loopback: the pages fill from downloads, then each of their tables is measured.
#include <gtest/gtest.h>

#include "window/FrmChildBase.h"
#include "ItemViewFit.h"
#include "LoopbackServer.h"
#include "../window/PagesFixture.h"
#include "RunTool.h"
#include "ServiceRecorders.h"
#include "window/frmFund.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "kit/uF10Grid.h"
#include "documents/uFrameFundJJKM.h"
#include "documents/uFrameFundSCFX.h"

namespace {

// A page has filled when it shows no "no data" panel and one of its tables holds a value.
bool Filled(TChildBaseFrame* F) {
    if (!F || !F->pnlNoData->isHidden()) return false;
    for (TF10Grid* g : F->findChildren<TF10Grid*>())
        for (int r = 0; r < g->topLevelItemCount(); ++r)
            for (int c = 1; c < g->columnCount(); ++c)
                if (!g->CellText(r, c).isEmpty()) return true;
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
    QWidget host;
    host.resize(1000, 760);
    host.show();
    F10Initialization(&host, &host, table, config);
    TF10Frm& w = *TControlCenterFactory::GetControlCenter()->FundForm;
    for (uint8_t page : {5, 6, 8, 9, 10, 11, 12, 13, 14, 16, 17}) {
        F10ShowCodeNum(500001, page);
        ASSERT_NE(w.Frame, nullptr) << int(page);
        // A bound on the event, generous for a busy machine (the tests' workers run at normal priority).
        EXPECT_TRUE(QTest::qWaitFor([&] { return Filled(w.Frame); }, 60000)) << int(page);
        EXPECT_TRUE(ExpectFiguresWhole(w.Frame)) << int(page);
    }
    // The initial issue's document panel open below its table.
    F10ShowCodeNum(500001, 13);
    auto* issue = qobject_cast<TFundSCFXFrame*>(w.Frame);
    ASSERT_NE(issue, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Filled(issue); }, 60000));
    issue->TLDetail->setCurrentItem(issue->TLDetail->topLevelItem(11), 1);
    issue->TLDetailClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !issue->pnlContent->isHidden(); }, 60000));
    EXPECT_TRUE(ExpectFiguresWhole(w.Frame)) << "issue with its document";
    // The expansions (shown by the window's action, they have no page number), then with a
    // prospectus open in the document panel.
    static_cast<TFundFrm&>(w).actJJKMExecute();
    auto* expansions = qobject_cast<TFundJJKMFrame*>(w.Frame);
    ASSERT_NE(expansions, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Filled(expansions); }, 60000));
    EXPECT_TRUE(ExpectFiguresWhole(w.Frame)) << "expansions";
    ASSERT_GT(expansions->TLList->topLevelItemCount(), 0);
    expansions->TLList->setCurrentItem(expansions->TLList->topLevelItem(0), 0);
    expansions->TLListClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !expansions->pnlContent->isHidden(); }, 60000));
    EXPECT_TRUE(ExpectFiguresWhole(w.Frame)) << "expansions with a prospectus";
    DestroyF10();
    table->Release();
    config->Release();
#endif
}

}  // namespace
