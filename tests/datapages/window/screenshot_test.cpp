// Pictures of the F10 window for a person to look at: run with TIRROWAN_SCREENSHOT_DIR set (under
// Xvfb with the CJK fonts) and the test writes one PNG per page, filled over the loopback server
// from the sample data. Without the variable it is skipped.
#include <gtest/gtest.h>

#include <QPixmap>

#include "Screenshot.h"
#include "LoopbackServer.h"
#include "PagesFixture.h"
#include "RunTool.h"
#include "ServiceRecorders.h"
#include "window/frmFund.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "kit/uF10Grid.h"
#include "profile/uFrameFundTGR.h"

namespace {

void Save(QWidget& Host, const QString& Name) {
    QTest::qWait(300);
    SaveShot(Host, QString::fromLocal8Bit(qgetenv("TIRROWAN_SCREENSHOT_DIR")) + "/" + Name);
}

TEST(Screenshot, F10WindowPages) {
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
    Save(host, "page00_navigate.png");
    TF10Frm& w = *TControlCenterFactory::GetControlCenter()->FundForm;
    F10ShowCodeNum(500001, 12);
    Save(host, "page12_overview.png");
    // The code-lookup wizard over the page, a long name among its matches.
    table->Entries.push_back({500003, "示例沪深三百指数增强证券投资基金"});
    OnNextModal([](QWidget* Wizard) {
        QTest::qWait(300);
        SaveShot(Wizard, QString::fromLocal8Bit(qgetenv("TIRROWAN_SCREENSHOT_DIR")) + "/wizard.png");
        QTest::keyClick(Wizard, Qt::Key_Escape);
    });
    uint16_t key = '5';
    w.TVModulesKeyDown(nullptr, key, Qt::NoModifier);
    F10ShowCodeNum(500001, 5);
    Save(host, "page05_company.png");
    F10ShowCodeNum(500001, 16);
    Save(host, "page16_custodian.png");
    auto* tgr = qobject_cast<TFundTGRFrame*>(w.Frame);
    ASSERT_NE(tgr, nullptr);
    tgr->TLDetail->setCurrentItem(tgr->TLDetail->topLevelItem(0), 1);
    tgr->TLDetailClick();
    Save(host, "page16_custodian_list.png");
    F10ShowCodeNum(123456, 5);   // a fund the server does not know
    Save(host, "page05_nodata.png");
    DestroyF10();
    table->Release();
    config->Release();
#endif
}

}  // namespace
