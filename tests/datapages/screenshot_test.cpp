// Pictures of the F10 window for a person to look at: run with F10_SCREENSHOT_DIR set (under
// Xvfb with the CJK fonts) and the test writes one PNG per page. Without the variable it is skipped.
#include <gtest/gtest.h>

#include <QPixmap>

#include <mutex>

#include "PagesFixture.h"
#include "ServiceRecorders.h"
#include "frmFund.h"
#include "uControlCenter.h"
#include "uF10Grid.h"
#include "uF10Exports.h"
#include "uFrameFundGLR.h"
#include "uFrameFundJJGK.h"
#include "uFrameFundTGR.h"
#include "uFundProfileDataItems.h"

namespace {

// Makes the window's current frame show Rec. The test fails if the frame is not a TFrame. Rec is
// copied into the frame's item while the item's lock is held. Posting WM_F10_DATELIST then has the
// frame redraw from that data, and the 100 ms wait lets the posted message be handled.
template <class TFrame, class TRec>
void ShowWith(TF10Frm& Window, const TRec& Rec) {
    auto* frame = qobject_cast<TFrame*>(Window.Frame);
    ASSERT_NE(frame, nullptr);
    {
        // Code that takes the same recursive lock never sees Data half assigned; the scope ends
        // before the message is posted.
        std::lock_guard<std::recursive_mutex> lock(frame->Item()->Lock());
        frame->Item()->Data = Rec;
    }
    frame->PostF10Message(WM_F10_DATELIST);
    QTest::qWait(100);
}

// The 200 ms wait lets pending paints finish before the grab. Each PNG lands in the directory
// named by F10_SCREENSHOT_DIR, joined with "/".
void Save(QWidget& Host, const QString& Name) {
    QTest::qWait(200);
    Host.grab().save(QString::fromLocal8Bit(qgetenv("F10_SCREENSHOT_DIR")) + "/" + Name);
}

TEST(Screenshot, F10WindowPages) {
    // Without the directory there is nowhere to write, so the whole test is skipped.
    if (qgetenv("F10_SCREENSHOT_DIR").isEmpty()) GTEST_SKIP() << "F10_SCREENSHOT_DIR not set";
    TempProgramFolder folder;
    // The table is created with new and handed back through Release() at the end, after
    // DestroyF10.
    auto* table = new FakeCodeTable({{500001, "示例成长混合"}, {500002, "示例价值精选"}});
    QWidget host;
    host.setWindowTitle("F10");
    host.resize(1000, 760);
    host.show();
    // FundForm is only read after this initialisation, and the first picture shows the host before
    // any fund is chosen.
    F10Initialization(&host, &host, table, nullptr);
    Save(host, "page00_navigate.png");
    TF10Frm& w = *TControlCenterFactory::GetControlCenter()->FundForm;

    // The second argument picks the page; it matches the number in each file name, here 12 for
    // "page12_overview".
    F10ShowCodeNum(500001, 12);
    TFundJJGKData j;
    j.Lead = 1;
    j.Info = {"示例成长混合", "500001", "混合型", "成长型", 1.2345f, 2.8765f, -3.5f, 0.85f, {}, "2007年每10份派1.20元"};
    j.Detail.FundName = "示例成长混合型证券投资基金";
    j.Detail.Address = "北京市西城区金融大街1号示例大厦";
    j.Detail.Manager = "示例基金管理有限公司";
    j.Detail.PostCode = "100033";
    j.Detail.Exchange = "上海证券交易所";
    j.Detail.Contact = "王五";
    j.Detail.Email = "service@example.com";
    j.Detail.Phone = "010-12345678";
    j.Detail.Fax = "010-87654321";
    j.Detail.ManageFeeRate = 1.5f;
    j.Detail.CustodyFeeRate = 0.25f;
    j.Detail.IssueDate = 20040315;
    j.Detail.ListDate = 20040420;
    j.Detail.IssueMethod = "网上定价发行";
    j.Detail.IssueTarget = "中华人民共和国境内的个人投资者和机构投资者";
    j.Detail.IssueUnits = 30.25;
    j.Detail.RaisedFunds = 30.25;
    j.Detail.IssueCost = 120;
    j.Detail.Term = 15;
    j.Detail.FoundDate = 20040401;
    j.Detail.MaturityDate = 20190401;
    j.Detail.Sponsors = "示例证券股份有限公司";
    j.Detail.Custodian = "示例银行股份有限公司";
    j.Detail.Lawyers = "示例律师事务所";
    j.Detail.Accountants = "示例会计师事务所";
    j.Objective = "在控制风险的前提下，追求基金资产的长期稳定增值，为基金份额持有人谋求长期、稳定的投资回报。";
    j.Scope = "具有良好流动性的金融工具，包括国内依法公开发行上市的股票、债券以及中国证监会允许基金投资的其他金融工具。";
    j.CompanyIntro = "示例基金管理有限公司成立于1998年，是国内首批成立的基金管理公司之一，注册资本一亿元人民币。";
    ShowWith<TFundJJGKFrame>(w, j);
    Save(host, "page12_overview.png");

    F10ShowCodeNum(500001, 5);
    TFundGLRData g{1, "示例基金管理有限公司", 19980327, "张三", 1.0, "北京市西城区金融大街1号示例大厦", "李四",
                   "王五", "010-12345678", "010-87654321", "service@example.com", "100033",
                   "示例基金管理有限公司成立于1998年，是国内首批成立的基金管理公司之一。公司秉承稳健经营、规范运作的理念，"
                   "为投资者提供专业的资产管理服务，管理多只开放式与封闭式基金。"};
    ShowWith<TFundGLRFrame>(w, g);
    Save(host, "page05_company.png");

    F10ShowCodeNum(500001, 16);
    TFundTGRData t;
    t.Lead = 1;
    t.Name = "示例银行股份有限公司";
    t.FoundDate = 19870401;
    t.LegalRep = "赵六";
    t.Capital = 156.23;
    t.Address = "上海市浦东新区银城中路188号";
    t.Principal = "钱七";
    t.Contact = "孙八";
    t.PostCode = "200120";
    t.Phone = "021-58781234";
    t.Fax = "021-58784321";
    t.Intro = "示例银行是一家全国性股份制商业银行，资产托管业务覆盖证券投资基金、保险资产等多个领域。";
    t.Funds = {{"示例基金管理有限公司", "示例成长混合", "500001"}, {"另一基金管理有限公司", "另一稳健债券", "500010"},
               {"示例基金管理有限公司", "示例价值精选", "500002"}};
    ShowWith<TFundTGRFrame>(w, t);
    Save(host, "page16_custodian.png");
    // Selecting column 1 of the first custodian row and calling the click handler brings up the
    // picture saved as "page16_custodian_list".
    auto* tgr = qobject_cast<TFundTGRFrame*>(w.Frame);
    tgr->TLDetail->setCurrentItem(tgr->TLDetail->topLevelItem(0), 1);
    tgr->TLDetailClick();
    Save(host, "page16_custodian_list.png");

    // Fund 500002 gets no record through ShowWith, so this picture shows the page with no data.
    F10ShowCodeNum(500002, 5);   // no data
    QTest::qWait(100);
    Save(host, "page05_nodata.png");
    DestroyF10();
    table->Release();
}

}  // namespace
