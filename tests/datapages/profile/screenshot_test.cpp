// Pictures of the profile, issue and document pages for a person to look at: run with
// TIRROWAN_SCREENSHOT_DIR set (under Xvfb with the CJK fonts) and the test writes one PNG per page,
// filled over the loopback server from the sample data. Without the variable it is skipped.
#include <gtest/gtest.h>

#include <QPixmap>

#include "Screenshot.h"
#include "LoopbackServer.h"
#include "../window/PagesFixture.h"
#include "RunTool.h"
#include "ServiceRecorders.h"
#include "window/frmFund.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "kit/uF10Grid.h"
#include "profile/uFrameFundJJJL.h"
#include "documents/uFrameFundSCFX.h"

namespace {

void Save(QWidget& Host, const QString& Name) {
    QTest::qWait(1500);
    SaveShot(Host, QString::fromLocal8Bit(qgetenv("TIRROWAN_SCREENSHOT_DIR")) + "/" + Name);
}

TEST(Screenshot, ProfileAndDocumentPages) {
#ifndef SAMPLEDATA_PATH
    GTEST_SKIP() << "no sample data tool";
#else
    if (qgetenv("TIRROWAN_SCREENSHOT_DIR").isEmpty()) GTEST_SKIP() << "TIRROWAN_SCREENSHOT_DIR not set";
    TempProgramFolder folder;
    TempFolder serverRoot;
    ASSERT_EQ(RunTool(std::string(SAMPLEDATA_PATH) + " --server " + serverRoot.Path() + " --program " + folder.Root).exitCode, 0);
    LoopbackServer server(serverRoot.Path());
    auto* config = new FakeConfigCenter(server.BaseUrl() + "/F10DATA/XFile/", true);
    auto* table = new FakeCodeTable({{1, "示例成长混合"}, {500001, "示例封闭基金"}, {3003, "示例货币A"}});
    QWidget host;
    host.setWindowTitle("F10");
    host.resize(1000, 760);
    host.show();
    F10Initialization(&host, &host, table, config);
    TF10Frm& w = *TControlCenterFactory::GetControlCenter()->FundForm;
    F10ShowCodeNum(500001, 6);
    Save(host, "page06_results.png");
    F10ShowCodeNum(500001, 14);
    Save(host, "page14_managers.png");
    if (auto* jjjl = qobject_cast<TFundJJJLFrame*>(w.Frame); jjjl && jjjl->TLInfo->topLevelItemCount() > 0) {
        jjjl->TLInfo->setCurrentItem(jjjl->TLInfo->topLevelItem(0), 0);
        jjjl->TLInfoClick();
        Save(host, "page14_managers_resume.png");
    }
    F10ShowCodeNum(500001, 17);
    Save(host, "page17_units.png");
    F10ShowCodeNum(500001, 11);
    Save(host, "page11_dividends.png");
    F10ShowCodeNum(500001, 13);
    Save(host, "page13_issue.png");
    if (auto* scfx = qobject_cast<TFundSCFXFrame*>(w.Frame)) {
        scfx->TLDetail->setCurrentItem(scfx->TLDetail->topLevelItem(11), 1);
        scfx->TLDetailClick();
        Save(host, "page13_issue_text.png");
    }
    static_cast<TFundFrm&>(w).actJJKMExecute();
    Save(host, "frame_expansions.png");
    F10ShowCodeNum(500001, 9);
    Save(host, "page09_reports.png");
    F10ShowCodeNum(500001, 8);
    Save(host, "page08_announcements.png");
    F10ShowCodeNum(500001, 10);
    Save(host, "page10_news.png");
    F10ShowCodeNum(123456, 6);   // a fund the server does not know
    Save(host, "page06_nodata.png");
    DestroyF10();
    table->Release();
    config->Release();
#endif
}

}  // namespace
