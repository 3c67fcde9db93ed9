// Pictures of the net-value history, premium and discount, and trading statistics pages for a
// person to look at: run with TIRROWAN_SCREENSHOT_DIR set (under Xvfb with the CJK fonts) and the test
// writes one PNG per page, filled over the loopback server from the sample data, of the main window
// maximised on the 1280 x 800 screen with the F10 window in it, and again narrowed to 1000 x 700
// ("..._narrow"). Without the variable it is skipped.
#include <gtest/gtest.h>

#include <QLineSeries>
#include <QPixmap>
#include <QTreeWidget>

#include "Screenshot.h"
#include "LoopbackServer.h"
#include "SampleWorldFixture.h"
#include "PagesFixture.h"
#include "DownloadsDone.h"
#include "UserWindow.h"
#include "window/frmFund.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "kit/uF10Grid.h"
#include "series/uFrameFundCPTJ.h"
#include "series/uFrameFundLSJJJZ.h"
#include "series/uFrameFundSTSL.h"
#include "uLsjzView.h"

namespace {

// Once Ready holds: the picture maximised (Name.png), then narrowed (Name_narrow.png).
void Save(TUserWindow& User, const QString& Name, std::function<bool()> Ready) {
    // Nothing left to download, its layouts done, and the page ready then.
    EXPECT_TRUE(HoldsOnceDone("the page ready", Ready, std::chrono::minutes(3))) << Name.toStdString();
    User.Settle();
    const QString dir = QString::fromLocal8Bit(qgetenv("TIRROWAN_SCREENSHOT_DIR"));
    SaveShot(User.PictureArea(), dir + "/" + Name + ".png");
    User.Narrow();
    SaveShot(User.PictureArea(), dir + "/" + Name + "_narrow.png");
    User.Maximise();
}

TEST(Screenshot, SeriesPages) {
#ifndef SAMPLEDATA_PATH
    GTEST_SKIP() << "no sample data tool";
#else
    if (qgetenv("TIRROWAN_SCREENSHOT_DIR").isEmpty()) GTEST_SKIP() << "TIRROWAN_SCREENSHOT_DIR not set";
    TempProgramFolder folder;
    TSampleWorld world(folder.Root);
    ASSERT_TRUE(world.Written());
    auto* config = world.LogIn();
    auto* table = new TFakeCodeTable(TSampleWorld::CodeEntries());
    TUserWindow user(table, config);
    TF10Frm& w = user.F10();
    F10ShowCodeNum(1, 27);
    Save(user, "page27_netvalue_code1", [&] {
        auto* f = qobject_cast<TFundLSJJJZFrame*>(w.Frame);
        return f && f->View->TLNetValue->topLevelItemCount() > 0 && f->View->SeriesLJJZ->count() > 0;
    });
    F10ShowCodeNum(500001, 27);
    Save(user, "page27_netvalue_closed", [&] {
        auto* f = qobject_cast<TFundLSJJJZFrame*>(w.Frame);
        return f && f->Code == 500001 && f->View->TLNetValue->topLevelItemCount() > 0 && f->View->SeriesLJJZ->count() > 0;
    });
    static_cast<TFundFrm&>(w).actSTSLExecute();
    Save(user, "frame_premium", [&] {
        auto* f = qobject_cast<TFundSTSLFrame*>(w.Frame);
        return f && f->TLNetValue->topLevelItemCount() > 0 && f->SeriesLJJZ->count() > 0;
    });
    static_cast<TFundFrm&>(w).actCPTJExecute();
    Save(user, "frame_trading", [&] {
        auto* f = qobject_cast<TFundCPTJFrame*>(w.Frame);
        return f && f->TLInfo->topLevelItemCount() > 0;
    });
    if (auto* f = qobject_cast<TFundCPTJFrame*>(w.Frame)) {
        f->TLInfoBandClick(4);
        f->Label2Click();
        Save(user, "frame_trading_repurchase_hint", [] { return true; });
    }
    table->Release();
    config->Release();
#endif
}

}  // namespace
