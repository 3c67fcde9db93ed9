// The built libDruvaine.so loaded through the hosts' launcher: kinds other than 1 and 2 return at
// once, each dialog opens modally for the fund and fills from saved files and over the loopback
// server, and no thread of the plug-in is left once the call has returned; nor is the library
// itself. Texts read from the dialogs are copied: the library is unloaded after each call.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTreeWidget>

#include "DruvaineFixtures.h"
#include "LoadedLibraries.h"
#include "ModalWindow.h"
#include "ServiceRecorders.h"
#include "uPluginLauncher.h"

using namespace druvtest;

namespace {

class PluginTest : public ::testing::Test {
protected:
    LoopbackServer srv;
    ProgramFolderFixture program{srv.BaseUrl()};
    void SetUp() override { SetPluginFolder(DRUVAINE_LIBRARY_DIR); }
    void TearDown() override { SetPluginFolder(std::string()); }
};

TEST_F(PluginTest, TheLibraryIsUnmappedOnceTheCallReturns) {
    EXPECT_EQ(GnuUniqueSymbols(PluginFileName("Druvaine")), std::vector<std::string>());
    program.Save("Data/F10/Fund/LSJJJZ/000001/000001_DateList.F10", DateListPayload({2007}));
    program.Save("Data/F10/Fund/LSJJJZ/000001/000001_2007.F10",
                 YearPayload(2007, {{20071231, 1.025f, 2.5f, 0.01f, -0.01234f}, {20071228, 1.0f, 2.25f, 0, 0.005f}}));
    srv.PutPacked("F10DATA/XFile/fund/XSZG/000001H.F10", XszgPayload(20040318, 20071231, 1.0, 0, {}));
    // Each dialog twice, filled (the saved files, the server's answer), then closed.
    for (int round = 0; round < 2; ++round)
        for (int kind : {PluginKindSales, PluginKindNetValue}) {
            SCOPED_TRACE(testing::Message() << "round " << round << " kind " << kind);
            ModalWindow driver("the dialog filled", [kind](QWidget& d) {
                if (kind == PluginKindNetValue) {
                    auto* table = d.findChild<QTreeWidget*>("TLNetValue");
                    return table && table->topLevelItemCount() == 2;
                }
                auto* hint = d.findChild<QLabel*>("pnlRefreshHint");
                return hint && !hint->text().isEmpty();
            }, ClosedByTheTest);
            EXPECT_TRUE(ShowPluginMainFrm("Druvaine", kind, "000001", "A"));
            EXPECT_TRUE(driver.InTime());
            EXPECT_TRUE(driver.Appeared());
            EXPECT_FALSE(IsMapped("libDruvaine.so"));
        }
}

TEST_F(PluginTest, OtherKindsReturnAtOnceWithoutADialog) {
    // One call first, so that what loading the library starts once for the process is counted.
    ShowPluginMainFrm("Druvaine", 0, "000001", "A");
    const int threads = ThreadCount();
    for (int kind : {0, 3, -1}) {
        ModalWindow driver("no dialog at all", [](QWidget&) { return true; },
                           {.Deadline = std::chrono::seconds(3), .CloseWhenDone = true, .MayNotAppear = true});
        EXPECT_TRUE(ShowPluginMainFrm("Druvaine", kind, "000001", "A"));
        EXPECT_FALSE(driver.Appeared()) << kind;
    }
    EXPECT_EQ(ThreadCount(), threads);
}

TEST_F(PluginTest, NetValueDialogFromSavedFilesLeavesNoThreadBehind) {
    program.Save("Data/F10/Fund/LSJJJZ/000001/000001_DateList.F10", DateListPayload({2007}));
    program.Save("Data/F10/Fund/LSJJJZ/000001/000001_2007.F10",
                 YearPayload(2007, {{20071231, 1.025f, 2.5f, 0.01f, -0.01234f}, {20071228, 1.0f, 2.25f, 0, 0.005f}}));
    // One call first, so that what Qt starts once for the process is there before counting.
    {
        ModalWindow warmUp("the first dialog", [](QWidget&) { return true; }, ClosedByTheTest);
        ShowFundNetValueForm("000009", "warm");
    }
    const int threads = ThreadCount();
    for (int round = 0; round < 2; ++round) {
        QString title, firstDate, year;
        int rows = 0, threadsWhileOpen = 0;
        ModalWindow driver("the net value table's two rows", [&](QWidget& d) {
            auto* table = d.findChild<QTreeWidget*>("TLNetValue");
            if (!table || table->topLevelItemCount() < 2) return false;
            title = OwnCopy(d.windowTitle());
            rows = table->topLevelItemCount();
            firstDate = OwnCopy(table->topLevelItem(0)->text(0));
            year = OwnCopy(d.findChild<QComboBox*>("ComboDateList")->currentText());
            threadsWhileOpen = ThreadCount();
            return true;
        }, ClosedByTheTest);
        ShowFundNetValueForm("000001", "华夏成长");
        ASSERT_TRUE(driver.InTime()) << round;
        EXPECT_EQ(title, "华夏成长(000001)历史净值");
        EXPECT_EQ(rows, 2);
        EXPECT_EQ(firstDate, "2007年12月31日");
        EXPECT_EQ(year, "2007年");
        // The plug-in's download workers ran while the dialog was open and are gone now.
        EXPECT_GE(threadsWhileOpen, threads + 3);
        EXPECT_EQ(ThreadCount(), threads) << round << "\n" << ThreadNames();
        // The dialog went with the call.
        for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "LsjzForm");
    }
}

TEST_F(PluginTest, SalesDialogFillsOverTheServer) {
    srv.PutPacked("F10DATA/XFile/fund/XSZG/000001H.F10",
                  XszgPayload(20040318, 20071231, 12.3456, 1, {{kGongShang + kYinHang, kYinHang, kWangWu, "010-1234"}}));
    const int threads = ThreadCount();
    QString title, hint, agency;
    ModalWindow driver("the agencies from the server", [&](QWidget& d) {
        auto* list = d.findChild<QTreeWidget*>("TLInfo");
        if (!list || list->topLevelItemCount() < 1) return false;
        title = OwnCopy(d.windowTitle());
        agency = OwnCopy(list->topLevelItem(0)->text(1));
        hint = OwnCopy(d.findChild<QLabel*>("pnlRefreshHint")->text());
        return true;
    }, ClosedByTheTest);
    ShowFundSalesForm("000001", "华夏成长");
    ASSERT_TRUE(driver.InTime());
    EXPECT_EQ(title, "华夏成长(000001)销售机构");
    EXPECT_EQ(agency, "工商银行");
    EXPECT_EQ(hint, "本基金成立的日期是：2004年03月18日；最近总份额(2007年12月31日)是：12.35(亿份)");
    // The file was saved below the host's program folder.
    EXPECT_TRUE(FileExists(program.Root() + "Data/F10/Fund/XSZG/000001.F10"));
    EXPECT_LE(ThreadCount(), threads) << ThreadNames();
}

TEST_F(PluginTest, NullTextsAreAcceptedAndAClosedDialogAbandonsItsDownload) {
    srv.PutPacked("F10DATA/XFile/fund/XSZG/000001H.F10", XszgPayload(20040318, 20071231, 1.0, 0, {}));
    srv.Server().SetFault("000001H.F10", {.Hold = true});
    const int threads = ThreadCount();
    QString title;
    {
        ModalWindow driver("the dialog", [&](QWidget& d) {
            title = OwnCopy(d.windowTitle());
            return true;
        }, ClosedByTheTest);
        EXPECT_TRUE(ShowPluginMainFrm("Druvaine", 1, nullptr, nullptr));
        EXPECT_EQ(title, "()销售机构");
    }
    // Closed while its download is held by the server: the call still returns, the transfer
    // is aborted, and nothing of the plug-in runs on.
    {
        ModalWindow driver("the dialog's download held by the server", [&](QWidget&) { return srv.Server().HeldCount() > 0; }, ClosedByTheTest);
        ShowFundSalesForm("000001", "A");
        EXPECT_TRUE(driver.InTime());
    }
    EXPECT_LE(ThreadCount(), threads);
    srv.Server().ReleaseAll();
}

}  // namespace
