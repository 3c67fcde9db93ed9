// Pictures of the account's report windows for a person to look at: run with
// TIRROWAN_SCREENSHOT_DIR set (under Xvfb with the CJK fonts) and the test writes one PNG per
// window over the sample account, its history fetched from the sample server. Without the
// variable it is skipped.
#ifdef SAMPLEDATA_PATH
#include <QComboBox>
#include <QLineSeries>
#include <QTest>

#include "Screenshot.h"
#include "QuendalFixture.h"
#include "SampleWorldFixture.h"
#include "frmCCMX.h"
#include "frmEditOurFund.h"
#include "frmLSYK.h"
#include "frmZCPZ.h"
#include "uAccountFiles.h"
#include "uAccountDataItem.h"
#include "uQuendalServices.h"

namespace {

using Screenshot = QuendalTest;

TEST_F(Screenshot, AccountReportWindows) {
    const QString dir = QString::fromLocal8Bit(qgetenv("TIRROWAN_SCREENSHOT_DIR"));
    if (dir.isEmpty()) GTEST_SKIP() << "TIRROWAN_SCREENSHOT_DIR not set";
    TSampleWorld sample(home_.string());
    ASSERT_TRUE(sample.Written());
    WriteText("System/config.ini", "[Server]\nHost=" + sample.BaseUrl() + "\n");
    std::string prefix;
    ASSERT_TRUE(MakeAccountPrefix("示例帐户", prefix));
    // The latest net values, fetched as the account main window fetches them when it opens.
    {
        auto item = std::make_shared<Quendal::TFundF10DataItem>();
        std::atomic<bool> changed{false};
        item->OnChanged = [&](Quendal::TF10DataItem&) { changed = true; };
        item->Request(std::string(), QuendalServerUrl(Quendal::TFundF10DataItem::LatestNavPath), Quendal::TFundF10DataItem::LatestNavFile);
        ASSERT_TRUE(WaitUntil("the latest net value table downloaded", [&] { return changed.load(); }));
        item->Detach();
    }
    // Sizes as on a 1280 x 1024 screen.
    {
        TCCMX w;
        w.resize(1000, 600);
        w.show();
        w.Entry(prefix);
        ASSERT_TRUE(WaitShown(w));
        SaveShot(w, dir + "/quendal_ccmx.png");
    }
    {
        TLSYK w;
        w.show();
        w.Entry(prefix);
        w.RzFundName->setCurrentText("示例成长混合");
        w.RzQueryClick();
        ASSERT_TRUE(WaitUntil("the fund's history rows and net value line", [&] { return w.Model->rowCount() > 0 && w.SeriesLJJZ->count() > 0; }));
        ASSERT_TRUE(WaitShown(w));
        SaveShot(w, dir + "/quendal_lsyk.png");
    }
    {
        TZCPZ w;
        w.resize(960, 768);
        w.show();
        w.Entry(prefix);
        ASSERT_TRUE(WaitShown(w));
        SaveShot(w, dir + "/quendal_zcpz.png");
    }
    {
        TEditOurFund w;
        w.resize(960, 717);
        w.show();
        w.Entry(prefix);
        ASSERT_TRUE(WaitShown(w));
        SaveShot(w, dir + "/quendal_gzjj.png");
    }
}

}  // namespace
#endif
