// Pictures of the two dialogs for a person to look at: run with TIRROWAN_SCREENSHOT_DIR set
// (under Xvfb with the CJK fonts) and the test writes one PNG per dialog, filled over the
// loopback server from the sample data. Without the variable it is skipped.
#include <gtest/gtest.h>

#include <QLineSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>

#include "Screenshot.h"
#include "ItemViewFit.h"
#include "DruvaineFixtures.h"
#include "SampleWorldFixture.h"
#include "frmLsjz.h"
#include "frmXszg.h"

using namespace druvtest;

namespace {

TEST(Screenshot, DruvaineDialogs) {
#ifndef SAMPLEDATA_PATH
    GTEST_SKIP() << "no sample data tool";
#else
    const QString dir = QString::fromLocal8Bit(qgetenv("TIRROWAN_SCREENSHOT_DIR"));
    if (dir.isEmpty()) GTEST_SKIP() << "TIRROWAN_SCREENSHOT_DIR not set";
    TSampleWorld world("");
    ASSERT_TRUE(world.Written());
    ProgramFolderFixture program(world.BaseUrl());
    {
        TLsjzForm form;
        form.show();
        form.InitForm("000001", "示例成长混合");
        // A picture of the filled dialog: the table and the line come from the sample server in
        // more than one round of loads, so the picture waits for both to be there.
        ASSERT_TRUE(WaitUntil("the net value table and line", [&] { return form.TLNetValue->topLevelItemCount() > 0 && form.SeriesLJJZ->count() > 0; }));
        ASSERT_TRUE(WaitShown(form));
        SaveShot(form, dir + "/druvaine_netvalue.png");
        form.sbSize->verticalScrollBar()->setValue(form.sbSize->verticalScrollBar()->maximum());
        SettleLayouts();
        SaveShot(form, dir + "/druvaine_netvalue_bottom.png");
        form.Label2Click();
        SettleLayouts();
        SaveShot(form, dir + "/druvaine_netvalue_hint.png");
        ShowExtremeFigures(&form);
        SettleLayouts();
        SaveShot(form, dir + "/druvaine_netvalue_extreme.png");
    }
    {
        TXszgForm form;
        form.show();
        form.InitForm("000001", "示例成长混合");
        ASSERT_TRUE(WaitUntil("the quote table's rows", [&] { return form.TLInfo->topLevelItemCount() > 0; }));
        form.TLInfo->setCurrentItem(form.TLInfo->topLevelItem(1));
        ASSERT_TRUE(WaitShown(form));
        SaveShot(form, dir + "/druvaine_sales.png");
        ShowExtremeFigures(&form);
        SettleLayouts();
        SaveShot(form, dir + "/druvaine_sales_extreme.png");
    }
#endif
}

}  // namespace
