// Pictures of the profile, issue and document pages for a person to look at: run with
// TIRROWAN_SCREENSHOT_DIR set (under Xvfb with the CJK fonts) and the test writes one PNG per page,
// filled over the loopback server from the sample data, of the main window maximised on the
// 1280 x 800 screen and narrowed to 1000 x 700 ("..._narrow"). Without the variable it is skipped.
#include <gtest/gtest.h>

#include <QPixmap>

#include "Screenshot.h"
#include "WaitUntil.h"
#include "LoopbackServer.h"
#include "SampleWorldFixture.h"
#include "PagesFixture.h"
#include "UserWindow.h"
#include "ServiceRecorders.h"
#include "window/frmFund.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "kit/uF10Grid.h"
#include "profile/uFrameFundJJJL.h"
#include "documents/uFrameFundSCFX.h"

namespace {

// The main window maximised on the 1280 x 800 screen (Name.png), then narrowed to 1000 x 700
// (Name_narrow.png).
void Save(TUserWindow& User, const QString& Name) {
    // Nothing left to download and every layout done: the page as it stays.
    EXPECT_TRUE(WaitPageSettled([] { return true; })) << Name.toStdString();
    User.Settle();
    const QString dir = QString::fromLocal8Bit(qgetenv("TIRROWAN_SCREENSHOT_DIR"));
    SaveShot(User.PictureArea(), dir + "/" + Name + ".png");
    User.Narrow();
    SaveShot(User.PictureArea(), dir + "/" + Name + "_narrow.png");
    User.Maximise();
}

TEST(Screenshot, ProfileAndDocumentPages) {
#ifndef SAMPLEDATA_PATH
    GTEST_SKIP() << "no sample data tool";
#else
    if (qgetenv("TIRROWAN_SCREENSHOT_DIR").isEmpty()) GTEST_SKIP() << "TIRROWAN_SCREENSHOT_DIR not set";
    TempProgramFolder folder;
    TSampleWorld world(folder.Root);
    ASSERT_TRUE(world.Written());
    auto* config = world.LogIn();
    auto* table = new TFakeCodeTable(TSampleWorld::CodeEntries());
    // The F10 window in the main window, as the user has it.
    TUserWindow user(table, config);
    TF10Frm& w = *TControlCenterFactory::GetControlCenter()->FundForm;
    F10ShowCodeNum(500001, 6);
    Save(user, "page06_results");
    F10ShowCodeNum(500001, 14);
    Save(user, "page14_managers");
    if (auto* jjjl = qobject_cast<TFundJJJLFrame*>(w.Frame); jjjl && jjjl->TLInfo->topLevelItemCount() > 0) {
        jjjl->TLInfo->setCurrentItem(jjjl->TLInfo->topLevelItem(0), 0);
        jjjl->TLInfoClick();
        Save(user, "page14_managers_resume");
    }
    F10ShowCodeNum(500001, 17);
    Save(user, "page17_units");
    F10ShowCodeNum(500001, 11);
    Save(user, "page11_dividends");
    F10ShowCodeNum(500001, 13);
    Save(user, "page13_issue");
    if (auto* scfx = qobject_cast<TFundSCFXFrame*>(w.Frame)) {
        scfx->TLDetail->setCurrentItem(scfx->TLDetail->topLevelItem(11), 1);
        scfx->TLDetailClick();
        Save(user, "page13_issue_text");
    }
    static_cast<TFundFrm&>(w).actJJKMExecute();
    Save(user, "frame_expansions");
    F10ShowCodeNum(500001, 9);
    Save(user, "page09_reports");
    F10ShowCodeNum(500001, 8);
    Save(user, "page08_announcements");
    F10ShowCodeNum(500001, 10);
    Save(user, "page10_news");
    F10ShowCodeNum(123456, 6);   // a fund the server does not know
    Save(user, "page06_nodata");
    table->Release();
    config->Release();
#endif
}

}  // namespace
