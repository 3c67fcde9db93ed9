// The company results, fund managers, unit structure and dividends pages: each fills from a file
// laid out by hand and saved where the page looks for it (no login, so the saved file is all it
// has), shows its no-data panel for empty records, and the results page also over the loopback
// server.
#include <gtest/gtest.h>

#include "ChartProbe.h"

#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>

#include "LoopbackServer.h"
#include "PagesFixture.h"
#include "ProfileFiles.h"
#include "ServiceRecorders.h"
#include "DownloadsDone.h"
#include "WaitUntil.h"
#include "window/frmFund.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "kit/uF10Grid.h"
#include "profile/uFrameFundFEJG.h"
#include "profile/uFrameFundFHSP.h"
#include "profile/uFrameFundGSYJ.h"
#include "profile/uFrameFundJJJL.h"

namespace {

class ProfilePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The items take their code texts from the code table.
        Table = new TFakeCodeTable({{500001, "示例封闭"}, {500002, "示例开放"}});
        Window.SetCodeTable(Table);
        Table->Release();
        Window.resize(963, 723);
        Window.show();
        QCoreApplication::processEvents();
    }
    // Shows the page in the window (the window keeps a shown frame of the same class) and gives
    // it the code: the frame's item loads the saved file on this thread, and the posted message
    // fills the page.
    template <class TFrame>
    TFrame* Show(int32_t Code) {
        auto* f = qobject_cast<TFrame*>(Window.Frame);
        if (!f) {
            f = new TFrame;
            Window.SetFrame(f);
        }
        f->SetCode(Code);
        QCoreApplication::sendPostedEvents(f);
        QCoreApplication::processEvents();
        return f;
    }
    QStringList Row(TF10Grid* Grid, int R) {
        QStringList cells;
        for (int c = 0; c < Grid->columnCount(); ++c) cells << Grid->CellText(R, c);
        return cells;
    }
    std::string Fund(const char* Folder, const char* Suffix) {
        return std::string("Data/F10/Fund/") + Folder + "/500001/500001" + Suffix;
    }

    TempProgramFolder Folder;
    TFakeCodeTable* Table = nullptr;
    TFundFrm Window;
};

const std::vector<ListFund> SampleFunds{
    {0, G("示例封闭一号"), "500001", 20.0, 19980327, 1.00, 2.0, 10.0},
    {1, G("示例开放"), "000001", 33.0, 20010918, 1.2345, -1.5, 8.5},
    {0, G("示例封闭二号"), "500002", 30.5, 19990514, 1.50, 4.0, 20.0},
    {1, G("无代码开放"), "", 0, 0, 0, 0, 0},
};

TEST_F(ProfilePageTest, CompanyResultsFillsChartsListsAndTotals) {
    SavePacked(Folder.Root, Fund("GSYJ", "_Manage.F10"),
               GSYJFile(1, G("示例基金管理有限公司"), {{20050331, 1.2f}, {20041231, 1.1f}, {20040930, 1.0f}},
                        {{20050630, 2.0f}, {20050331, 1.6f}}, SampleFunds));
    auto* page = Show<TFundGSYJFrame>(500001);

    // Closed-end trend relative to its oldest point, in array order, labels with '-'.
    ASSERT_EQ(page->LineFB->count(), 3);
    EXPECT_NEAR(page->LineFB->at(0).y(), 1.2, 1e-6);
    EXPECT_NEAR(page->LineFB->at(1).y(), 1.1, 1e-6);
    EXPECT_NEAR(page->LineFB->at(2).y(), 1.0, 1e-6);
    EXPECT_EQ(page->LabelsFB, (QStringList{"2005-03-31", "2004-12-31", "2004-09-30"}));
    ASSERT_EQ(page->LineKF->count(), 2);
    EXPECT_NEAR(page->LineKF->at(0).y(), 1.25, 1e-6);
    EXPECT_EQ(page->LineFB->color(), QColor(255, 0, 0));
    // The newest average is drawn at the right end under the newest date.
    EXPECT_CHART_READS_RIGHT(page->ChartFB, TChartExpect{.NewestValue = {{"LineFB", 1.2}}});
    EXPECT_CHART_READS_RIGHT(page->ChartKF, TChartExpect{.NewestValue = {{"LineKF", 1.25}}});
    EXPECT_EQ(page->pnlLineTitle->text(), " 示例基金管理有限公司旗下各基金平均单位净值变化趋势图 ");
    EXPECT_EQ(page->pnlTop->text(), "基金管理人：示例基金管理有限公司        最新数据日期2005年06月30日");

    // Closed-end funds with their totals: the average of 1.00 and 1.50 is 1.25.
    ASSERT_EQ(page->TLFBDetail->topLevelItemCount(), 2);
    EXPECT_EQ(Row(page->TLFBDetail, 0),
              (QStringList{"示例封闭一号", "500001", "20.00", "1998年03月27日", "1.00", "2.00%", "10.00%"}));
    EXPECT_EQ(Row(page->TLFBTotal, 0), (QStringList{"总       计", "50.50", "平  均", "1.25", "3.00%", "15.00%"}));
    // Open-end funds: no size, and the totals row has "-" there.
    ASSERT_EQ(page->TLKFDetail->topLevelItemCount(), 2);
    EXPECT_EQ(Row(page->TLKFDetail, 0),
              (QStringList{"示例开放", "000001", "-", "2001年09月18日", "1.23", "-1.50%", "8.50%"}));
    EXPECT_EQ(Row(page->TLKFTotal, 0), (QStringList{"总       计", "-", "平  均", "0.62", "-0.75%", "4.25%"}));
    EXPECT_EQ(page->TLKFDetail->ShownText(1, 1), "");   // no "-" rule in the lists
    EXPECT_TRUE(page->pnlNoData->isHidden());

    // Heights: the charts take 0.4 of the page below the two titles, the lists share the rest.
    const int sbh = Window.ScrollBoxHeight();
    const int below = sbh - page->pnlTitle->height() - page->RzPanel4->height();
    EXPECT_EQ(page->RzPanel2->height(), qRound(below * 0.4));
    EXPECT_EQ(page->pnlDetail->height(), below - page->RzPanel2->height());
    const int lists = page->pnlDetail->height() - page->pnlTop->height() - page->pnlSep->height() -
                      page->TLFBTotal->height() - page->TLKFTotal->height();
    EXPECT_EQ(page->TLFBDetail->height(), qRound(lists * 0.4));
    EXPECT_EQ(page->TLKFDetail->height(), lists - page->TLFBDetail->height() - 5);
    // The totals stand under the list's columns: size under size, averages under their columns.
    QCoreApplication::processEvents();
    auto left = [](TF10Grid* g, int c) { return g->header()->sectionViewportPosition(c); };
    for (TF10Grid* total : {page->TLFBTotal, page->TLKFTotal})
        for (auto [t, l] : {std::pair{1, 2}, {3, 4}, {4, 5}, {5, 6}}) EXPECT_NEAR(left(total, t), left(page->TLFBDetail, l), 3);

    // Link and focus looks.
    TCellLook look;
    page->TLFBDetail->OnCustomDrawCell(0, 0, false, look);
    EXPECT_TRUE(look.Underline);
    EXPECT_EQ(look.Foreground, QColor(0, 0, 255));
    look = TCellLook{};
    page->TLKFDetail->OnCustomDrawCell(1, 1, false, look);   // empty code: no link
    EXPECT_FALSE(look.Underline);
}

TEST_F(ProfilePageTest, CompanyResultsWithAZeroBaseStopsBeforeTheLists) {
    SavePacked(Folder.Root, Fund("GSYJ", "_Manage.F10"),
               GSYJFile(1, G("公司"), {{20050331, 1.2f}, {20041231, 0.0f}}, {}, SampleFunds));
    auto* page = Show<TFundGSYJFrame>(500001);
    EXPECT_EQ(page->LineFB->count(), 0);
    EXPECT_EQ(page->TLFBDetail->topLevelItemCount(), 0);
    EXPECT_EQ(page->TLKFDetail->topLevelItemCount(), 0);
    EXPECT_EQ(page->pnlTop->text(), "");
    // An empty list is 36 high, or as high as its banded header where that is taller: the
    // titles stay whole.
    EXPECT_GE(page->TLFBDetail->height(), 36);
    EXPECT_GE(page->TLFBDetail->height(), page->TLFBDetail->RowsBottom() + page->TLFBDetail->frameWidth());
    EXPECT_GE(page->TLKFDetail->height(), page->TLKFDetail->RowsBottom() + page->TLKFDetail->frameWidth());
    EXPECT_TRUE(page->pnlNoData->isHidden());   // the panel keeps its state
}

TEST_F(ProfilePageTest, CompanyResultsSearchesOnlyOnAClickOnANameOrCode) {
    SavePacked(Folder.Root, Fund("GSYJ", "_Manage.F10"), GSYJFile(1, "C", {}, {}, SampleFunds));
    RecordingUrlOpener opener;
    ScopedService<UrlOpener> guard(&opener);
    auto* page = Show<TFundGSYJFrame>(500001);
    TF10Grid* kf = page->TLKFDetail;
    ASSERT_EQ(kf->topLevelItemCount(), 2);
    struct Case {
        int Row, Column;
        bool Click;
        int Opened;
    };
    // A keyboard move opens nothing; a click on the name or code opens the search; a click on
    // another column, or on a fund without code, opens nothing.
    const Case cases[] = {{0, 0, false, 0}, {0, 0, true, 1}, {0, 1, true, 1}, {0, 4, true, 0}, {1, 0, true, 0}};
    for (const Case& c : cases) {
        opener.opened.clear();
        kf->setCurrentItem(kf->topLevelItem(c.Row), c.Column);
        if (c.Click) page->TLKFDetailClick();
        EXPECT_EQ(opener.opened.size(), c.Opened) << c.Row << "," << c.Column;
    }
    // The search carries the fund's name; the list's focus mark is yellow once it was focused.
    kf->setCurrentItem(kf->topLevelItem(0), 0);
    page->TLKFDetailClick();
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened[0].toString(QUrl::FullyEncoded).contains("%CA%BE%C0%FD")) << opener.opened[0].toString().toStdString();
    EXPECT_TRUE(page->FocusKF);
    EXPECT_FALSE(page->FocusFB);
    TCellLook look;
    kf->OnCustomDrawCell(0, 3, true, look);
    EXPECT_EQ(look.Background, QColor(255, 255, 0));
}

TEST_F(ProfilePageTest, FundManagersWithTheirResume) {
    SavePacked(Folder.Root, Fund("JJJL", "_Manager.F10"),
               JJJLFile(1, {{G("张三"), 20020101, 20050101, G("男"), 1968, G("博士"), G("中国"), G("一行\r\n二行\r\n三行")},
                            {G("李四"), 20050102, 0, G("女"), 0, G("硕士"), G("中国"), ""}}));
    auto* page = Show<TFundJJJLFrame>(500001);
    ASSERT_EQ(page->TLInfo->topLevelItemCount(), 2);
    EXPECT_EQ(Row(page->TLInfo, 0), (QStringList{"张三", "2002年01月01日", "2005年01月01日", "男", "1968年", "博士", "中国"}));
    // Still in office and no year of birth: both show "-".
    EXPECT_EQ(page->TLInfo->ShownText(1, 2), "-");
    EXPECT_EQ(page->TLInfo->CellText(1, 4), "0年");
    EXPECT_EQ(page->TLInfo->ShownText(1, 4), "-");
    // The table's panel fills the visible page, its margins included: the page is exactly as high.
    EXPECT_EQ(page->pnlInfo->height(), Window.ScrollBoxHeight() - page->pnlTop1->height() - 2 * 12);
    EXPECT_EQ(page->height(), Window.ScrollBoxHeight());
    EXPECT_TRUE(page->pnlNoData->isHidden());

    // A click on a name opens the résumé below and to the right of the name cell; another
    // column closes it.
    page->TLInfo->setCurrentItem(page->TLInfo->topLevelItem(0), 0);
    page->TLInfoClick();
    ASSERT_FALSE(page->pnlFloat->isHidden());
    EXPECT_EQ(page->lblHeader->text(), "张三 个人简历");
    EXPECT_EQ(page->MemoFloat->toPlainText(), "一行\n二行\n三行");
    const QRect cell = page->TLInfo->visualItemRect(page->TLInfo->topLevelItem(0));
    const QPoint cellBottomRight = page->TLInfo->viewport()->mapTo(page, QPoint(page->TLInfo->columnWidth(0), cell.bottom() + 1));
    EXPECT_EQ(page->pnlFloat->pos(), cellBottomRight);
    const int fh = QFontMetrics(page->MemoFloat->font()).height();
    EXPECT_EQ(page->pnlFloat->height(), fh * 5 + page->pnlHeader->height() + page->pnlFloatBottom->height());
    page->TLInfo->setCurrentItem(page->TLInfo->topLevelItem(1), 2);
    EXPECT_TRUE(page->pnlFloat->isHidden());
    page->TLInfo->setCurrentItem(page->TLInfo->topLevelItem(1), 0);
    page->TLInfoClick();
    EXPECT_FALSE(page->pnlFloat->isHidden());
    page->btnHideFloatClick();
    EXPECT_TRUE(page->pnlFloat->isHidden());
}

TEST_F(ProfilePageTest, UnitStructureColumnsPerChange) {
    // (table width - 201) div 3 - 1 with three or more changes, div n - 2 below: in a table
    // 618 wide 138, 206 and 415. The page takes the window's width, so the table is at least that.
    for (int n : {5, 2, 1}) {
        std::vector<UnitChange> changes;
        for (int k = 0; k < n; ++k)
            changes.push_back({20050101 + k, {10000.5, 8000, 1000, 7000, 0, 2000.25, 2000.25}, G("扩募")});
        SavePacked(Folder.Root, Fund("FEJG", "_Struct.F10"), FEJGFile(1, changes));
        auto* page = Show<TFundFEJGFrame>(500001);
        const int width = page->TLDetail->width();
        ASSERT_GE(width, 618);
        const int expected = n >= 3 ? (width - 201) / 3 - 1 : (width - 201) / n - 2;
        ASSERT_EQ(page->TLDetail->columnCount(), 1 + n) << n;
        for (int k = 1; k <= n; ++k) EXPECT_EQ(page->TLDetail->columnWidth(k), expected) << n;
        EXPECT_EQ(page->TLDetail->Bands()->Bands().size(), 2);
        EXPECT_EQ(page->TLDetail->CellText(0, 1), "2005年01月01日");
        EXPECT_EQ(page->TLDetail->CellText(1, 1), "扩募");
        EXPECT_EQ(page->TLDetail->CellText(2, 1), "10,000.50");
        EXPECT_EQ(page->TLDetail->ShownText(6, 1), "-");
        EXPECT_EQ(page->TLDetail->CellText(4, 0), "    发起人持有(流通部分)(万份)");
        EXPECT_EQ(page->pnlDetail->height(), Window.ScrollBoxHeight() - page->pnlTitle->height());
        EXPECT_TRUE(page->pnlNoData->isHidden());
    }
    // Value cells: dates and reasons centred, unit counts right-aligned.
    auto* page = qobject_cast<TFundFEJGFrame*>(Window.Frame);
    TCellLook look;
    page->TLDetail->OnCustomDrawCell(1, 1, false, look);
    EXPECT_EQ(look.Align, Qt::AlignCenter);
    page->TLDetail->OnCustomDrawCell(5, 1, false, look);
    EXPECT_EQ(look.Align, Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(ProfilePageTest, DividendsWithSeparatedDates) {
    SavePacked(Folder.Root, Fund("FHSP", "_Bonus.F10"),
               FHSPFile(1, {{G("2005年度"), 0.5, 0.45, 1.25, 20050615, 20050616, 0}, {"2004", 0, 0, 0, 0, 0, 0}}));
    auto* page = Show<TFundFHSPFrame>(500001);
    ASSERT_EQ(page->TLInfo->topLevelItemCount(), 2);
    EXPECT_EQ(Row(page->TLInfo, 0), (QStringList{"2005年度", "0.50", "0.45", "1.25", "2005-06-15", "2005-06-16", "-"}));
    EXPECT_EQ(page->TLInfo->ShownText(1, 1), "-");
    // The table panel and its 12-pixel margins fill the visible page: the note below the table
    // is on the page.
    EXPECT_EQ(page->pnlInfo->height(), Window.ScrollBoxHeight() - page->pnlTop1->height() - 2 * 12);
    EXPECT_EQ(page->pnlBottom->text(), "*数量为每10基金单位派送单位数量");
    EXPECT_LE(page->pnlBottom->mapTo(page, QPoint(0, page->pnlBottom->height())).y(), Window.ScrollBoxHeight());
    EXPECT_TRUE(page->pnlNoData->isHidden());
}

// A record that is empty, has a zero leading field, or was never saved: each page shows its
// no-data panel, centred across the page.
TEST_F(ProfilePageTest, NoDataPanels) {
    SavePacked(Folder.Root, Fund("FHSP", "_Bonus.F10"), FHSPFile(1, {}));
    auto* fhsp = Show<TFundFHSPFrame>(500001);
    EXPECT_EQ(fhsp->pnlInfo->height(), 71);
    EXPECT_FALSE(fhsp->pnlNoData->isHidden());
    EXPECT_EQ(fhsp->pnlNoData->x(), (fhsp->width() - 293) / 2);

    SavePacked(Folder.Root, Fund("JJJL", "_Manager.F10"), JJJLFile(0, {{G("张三"), 0, 0, "", 0, "", "", ""}}));
    auto* jjjl = Show<TFundJJJLFrame>(500001);
    EXPECT_EQ(jjjl->TLInfo->topLevelItemCount(), 1);
    EXPECT_FALSE(jjjl->pnlNoData->isHidden());

    SavePacked(Folder.Root, Fund("FEJG", "_Struct.F10"), FEJGFile(1, {}));
    auto* fejg = Show<TFundFEJGFrame>(500001);
    EXPECT_EQ(fejg->TLDetail->columnCount(), 1);
    EXPECT_FALSE(fejg->pnlNoData->isHidden());

    SavePacked(Folder.Root, Fund("GSYJ", "_Manage.F10"), GSYJFile(1, "C", {}, {}, {}));
    auto* gsyj = Show<TFundGSYJFrame>(500001);
    EXPECT_FALSE(gsyj->pnlNoData->isHidden());
    EXPECT_EQ(gsyj->pnlNoData->x(), (gsyj->pnlDetail->width() - 293) / 2);

    // Nothing saved and no login: the emptied record shows the panel.
    SavePacked(Folder.Root, Fund("GSYJ", "_Manage.F10"), GSYJFile(1, "C", {}, {}, SampleFunds));
    gsyj = Show<TFundGSYJFrame>(500001);
    ASSERT_TRUE(gsyj->pnlNoData->isHidden());
    gsyj = Show<TFundGSYJFrame>(500002);
    EXPECT_FALSE(gsyj->pnlNoData->isHidden());
    EXPECT_EQ(gsyj->TLFBDetail->topLevelItemCount(), 0);
}

// The main road: the control center shows page 6, the item downloads the results file from the
// loopback server, saves it and fills the page.
TEST(ProfileMainRoad, CompanyResultsPageOverTheLoopbackServer) {
    TempProgramFolder folder;
    QWidget host;
    host.resize(1000, 760);
    host.show();
    auto* table = new TFakeCodeTable({{500001, "示例封闭"}});
    LoopbackServer server;
    server.PutPacked("F10DATA/XFile/Fund/GSYJ/500001/500001_Manage.F10",
                     GSYJFile(1, G("示例基金管理有限公司"), {{20050331, 1.2f}, {20041231, 1.0f}}, {}, SampleFunds));
    auto* config = new TFakeConfigCenter(server.BaseUrl() + "/F10DATA/XFile/", true);
    F10Initialization(&host, &host, table, config);
    F10ShowCodeNum(500001, 6);
    TF10Frm& w = *TControlCenterFactory::GetControlCenter()->FundForm;
    auto shown = [&] { return qobject_cast<TFundGSYJFrame*>(w.Frame); };
    ASSERT_NE(shown(), nullptr);
    ASSERT_TRUE(WaitDownloadsDone("the results file's download", *GetDownCenter()));
    EXPECT_EQ(shown()->TLFBDetail->topLevelItemCount(), 2);
    EXPECT_EQ(shown()->TLFBTotal->CellText(0, 3), "1.25");
    EXPECT_EQ(shown()->LineFB->count(), 2);
    // Saved by the download's completion, before the center was idle.
    EXPECT_TRUE(std::filesystem::exists(folder.Root + "Data/F10/Fund/GSYJ/500001/500001_Manage.F10"));
    DestroyF10();
    table->Release();
    config->Release();
}

// The page's own transfer is cut mid-way (the server goes away during it): at that moment the
// page says it cannot reach the data server, not "no data". Once a transfer reaches the server
// again the notice goes: a refresh answered 404 says there is no data, and a refresh that brings
// the file shows it.
TEST(ProfileMainRoad, PageWhoseTransferIsCutSaysItCannotReachTheServer) {
    TempProgramFolder folder;
    QWidget host;
    host.resize(1000, 760);
    host.show();
    auto* table = new TFakeCodeTable({{500001, "示例封闭"}});
    LoopbackServer server;
    server.PutPacked("F10DATA/XFile/Fund/GSYJ/500001/500001_Manage.F10",
                     GSYJFile(1, G("示例基金管理有限公司"), {{20050331, 1.2f}, {20041231, 1.0f}}, {}, SampleFunds));
    server.Server().SetFault("_Manage.F10", {.Truncate = true});
    auto* config = new TFakeConfigCenter(server.BaseUrl() + "/F10DATA/XFile/", true);
    F10Initialization(&host, &host, table, config);
    F10ShowCodeNum(500001, 6);
    TF10Frm& w = *TControlCenterFactory::GetControlCenter()->FundForm;
    auto shown = [&] { return qobject_cast<TFundGSYJFrame*>(w.Frame); };
    ASSERT_NE(shown(), nullptr);
    auto notice = [&] { return shown()->pnlNoData->isHidden() ? QString() : shown()->imgNoData->accessibleName(); };
    ASSERT_TRUE(WaitDownloadsDone("the cut transfer", *GetDownCenter()));
    EXPECT_EQ(notice().toStdString(), "无法连接数据服务器");
    EXPECT_EQ(server.Server().RequestCount("_Manage.F10"), 1);

    server.Server().SetFault("_Manage.F10", {.Status = 404});
    shown()->Refresh();
    ASSERT_TRUE(WaitDownloadsDone("the refresh answered 404", *GetDownCenter()));
    EXPECT_EQ(server.Server().RequestCount("_Manage.F10"), 2);
    EXPECT_EQ(notice().toStdString(), "暂无相关数据");

    server.Server().ClearFaults();
    shown()->Refresh();
    ASSERT_TRUE(WaitDownloadsDone("the refresh that brings the file", *GetDownCenter()));
    EXPECT_EQ(shown()->TLFBDetail->topLevelItemCount(), 2);
    EXPECT_TRUE(shown()->pnlNoData->isHidden());
    DestroyF10();
    table->Release();
    config->Release();
}

}  // namespace
