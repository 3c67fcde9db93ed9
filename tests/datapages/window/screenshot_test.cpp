// Pictures of the F10 window for a person to look at: run with TIRROWAN_SCREENSHOT_DIR set (under
// Xvfb with the CJK fonts) and the test writes one PNG per page, filled over the loopback server
// from the sample data, of the main window maximised on the 1280 x 800 screen and narrowed to
// 1000 x 700 ("..._narrow"). Without the variable it is skipped.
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
#include "profile/uFrameFundTGR.h"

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

TEST(Screenshot, F10WindowPages) {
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
    Save(user, "page00_navigate");
    TF10Frm& w = *TControlCenterFactory::GetControlCenter()->FundForm;
    F10ShowCodeNum(500001, 12);
    Save(user, "page12_overview");
    // The code-lookup wizard over the page, a long name among its matches.
    table->Entries.push_back({500003, "示例沪深三百指数增强证券投资基金"});
    ModalWindow wizard("the code-lookup wizard", [](QWidget& Wizard) {
        EXPECT_TRUE(WaitShown(Wizard));
        SaveShot(&Wizard, QString::fromLocal8Bit(qgetenv("TIRROWAN_SCREENSHOT_DIR")) + "/wizard.png");
        QTest::keyClick(&Wizard, Qt::Key_Escape);
    }, {.Find = ModalOrWizard});
    uint16_t key = '5';
    w.TVModulesKeyDown(nullptr, key, Qt::NoModifier);
    EXPECT_TRUE(wizard.Done());
    F10ShowCodeNum(500001, 5);
    Save(user, "page05_company");
    F10ShowCodeNum(500001, 16);
    Save(user, "page16_custodian");
    auto* tgr = qobject_cast<TFundTGRFrame*>(w.Frame);
    ASSERT_NE(tgr, nullptr);
    tgr->TLDetail->setCurrentItem(tgr->TLDetail->topLevelItem(0), 1);
    tgr->TLDetailClick();
    Save(user, "page16_custodian_list");
    F10ShowCodeNum(123456, 5);   // a fund the server does not know
    Save(user, "page05_nodata");
    table->Release();
    config->Release();
#endif
}

}  // namespace
