// The announcement and report pages: shown by the control center from hand-laid saved files
// (no login), filtered by category, with the chosen document's text as plain text.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>

#include "PagesFixture.h"
#include "ProfileFiles.h"
#include "ServiceRecorders.h"
#include "window/frmFund.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "kit/uF10Grid.h"
#include "documents/uFrameGSWD.h"
#include "items/uGSWDF10DataItem.h"

namespace {

// Builds the F10 window inside a shown 1000 x 760 host, with a code table of one fund and a config
// center pointing at a local address. The pages are filled only from the files each test lays
// under the temporary program folder.
class DocumentPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Host.resize(1000, 760);
        Host.show();
        Table = new TFakeCodeTable({{500001, "示例封闭"}});
        Config = new TFakeConfigCenter("http://127.0.0.1:9/F10DATA/XFile/", false);
        F10Initialization(&Host, &Host, Table, Config);
    }
    // The F10 window is destroyed before the fakes it was initialised with are released.
    void TearDown() override {
        DestroyF10();
        Table->Release();
        Config->Release();
    }
    TF10Frm& Window() { return *TControlCenterFactory::GetControlCenter()->FundForm; }
    // Null when the F10 window shows a frame that is not a document frame.
    TGSWDFrame* Shown() { return qobject_cast<TGSWDFrame*>(Window().Frame); }
    // Several rounds are needed because handling posted events can post more events, such as the
    // list refill and the text load that follow a selection.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Lays a catalogue of two categories and five titles, but text for documents 11 and 14 only,
    // so selecting 12, 13 or 15 finds no saved text. Document 11's category 0x0201 has low byte 1,
    // so it maps to 年度报告; category 9 has no catalogue entry.
    void SaveDocs(const char* Page) {
        const std::string dir = std::string("Data/F10/Fund/") + Page + "/500001/";
        SavePacked(Folder.Root, dir + "500001_Titles.F10",
                   GSWDTitlesFile(1, {{1, G("年度报告")}, {2, G("季度报告")}},
                                  {{11, 0x0201, G("2005年第一季度报告"), 20050420},
                                   {12, 1, G("2004年年度报告"), 20050330},
                                   {13, 2, G("2004年第四季度报告"), 20050120},
                                   {14, 2, G("2004年第三季度报告"), 20041020},
                                   {15, 9, G("未分类"), 0}}));
        for (uint32_t id : {11u, 14u})
            SavePacked(Folder.Root, dir + "500001_" + std::to_string(id) + "_Content.F10",
                       DocumentContent(8, 12, id, id == 14 ? G("  \r\n\r\n \r\n正文第一行\r\n  第二行<a href=x>链接</a>")
                                                           : G("第一季度")));
    }
    TempProgramFolder Folder;
    QWidget Host;
    TFakeCodeTable* Table;
    TFakeConfigCenter* Config;
    RecordingMessageService Messages;
    ScopedService<MessageService> Guard{&Messages};
};

TEST_F(DocumentPageTest, ReportsFilteredByCategory) {
    SaveDocs("YJBG");
    F10ShowCodeNum(500001, 9);
    ASSERT_NE(Shown(), nullptr);
    Settle();
    TGSWDFrame& page = *Shown();
    EXPECT_EQ(page.DocType, 6);
    EXPECT_EQ(page.lblName->text(), " 业绩报告 ");
    EXPECT_FALSE(page.pnlTypeList->isHidden());
    EXPECT_FALSE(page.TLList->isColumnHidden(1));
    EXPECT_EQ(page.width(), Window().ScrollBox->viewport()->width());   // the page fills the scroll box
    // The filter always holds 显示全部 in front of the catalogue's categories: 1 + 2 entries here.
    ASSERT_EQ(page.WDTypeList->count(), 3);
    EXPECT_EQ(page.WDTypeList->itemText(0), "显示全部");
    EXPECT_EQ(page.WDTypeList->itemText(2), "季度报告");
    ASSERT_EQ(page.TLList->topLevelItemCount(), 5);
    // The category's low byte names the catalogue entry.
    EXPECT_EQ(page.TLList->CellText(0, 1), "年度报告");
    EXPECT_EQ(page.TLList->CellText(4, 1), "");
    // Row 0 is document 11, whose date 20050420 is shown as 2005年04月20日.
    EXPECT_EQ(page.TLList->CellText(0, 2), "2005年04月20日");
    // The first row's document is shown.
    EXPECT_EQ(page.reditContent->toPlainText(), "第一季度");
    EXPECT_EQ(page.pnlTitle->text(), "2005年第一季度报告");
    EXPECT_TRUE(page.pnlNoData->isHidden());

    // Filter on category 2: the second filtered row is the document 14, not the list's second one.
    page.WDTypeList->setCurrentIndex(2);
    page.WDTypeListChange();
    Settle();
    ASSERT_EQ(page.TLList->topLevelItemCount(), 2);
    page.TLList->setCurrentItem(page.TLList->topLevelItem(1));
    Settle();
    EXPECT_EQ(page.Item()->DocId, 14);
    // Leading blank lines are dropped; markup stays text.
    EXPECT_EQ(page.reditContent->toPlainText(), "正文第一行\n  第二行<a href=x>链接</a>");
    EXPECT_EQ(page.pnlTitle->text(), "2004年第三季度报告");
    // A document without a saved text leaves the text area empty.
    page.TLList->setCurrentItem(page.TLList->topLevelItem(0));
    Settle();
    EXPECT_EQ(page.Item()->DocId, 13);
    EXPECT_EQ(page.reditContent->toPlainText(), "");
}

TEST_F(DocumentPageTest, AnnouncementsHideTheCategoriesAndReuseTheFrame) {
    SaveDocs("JJGG");
    F10ShowCodeNum(500001, 9);
    TGSWDFrame* reports = Shown();
    ASSERT_NE(reports, nullptr);
    // Code 8 switches to the announcement page, which keeps the same frame but hides the category
    // column and filter.
    F10ShowCodeNum(500001, 8);
    Settle();
    EXPECT_EQ(Shown(), reports);   // the shown document frame is kept
    EXPECT_EQ(Shown()->lblName->text(), " 基金公告 ");
    EXPECT_TRUE(Shown()->pnlTypeList->isHidden());
    EXPECT_TRUE(Shown()->TLList->isColumnHidden(1));
    EXPECT_EQ(Shown()->TLList->topLevelItemCount(), 5);
    EXPECT_EQ(Shown()->Item()->GetCodePath(), Folder.Root + "Data/F10/Fund/JJGG/500001/");
}

TEST_F(DocumentPageTest, NoTitlesShowTheNoDataPanel) {
    // A titles file with no categories and no titles.
    SavePacked(Folder.Root, "Data/F10/Fund/YJBG/500001/500001_Titles.F10", GSWDTitlesFile(0, {}, {}));
    F10ShowCodeNum(500001, 9);
    Settle();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_FALSE(Shown()->pnlNoData->isHidden());
    EXPECT_EQ(Shown()->TLList->topLevelItemCount(), 0);
    EXPECT_EQ(Shown()->WDTypeList->count(), 1);
}

// The item of an unknown document type has no folder: it reads, saves and creates nothing.
TEST(DocumentItem, UnknownTypeHasNoPaths) {
    TempProgramFolder folder;
    auto item = TF10DataItem::Create<TStockGSWDDataItem>();
    // Types 0, 7 and -1 all give an empty path and URL, and computing them must not create any
    // folder; type 1 maps to Stock/RCGG.
    for (int32_t type : {0, 7, -1}) {
        item->SetCodeAndType(type, 500001);
        EXPECT_EQ(item->GetCodePath(), "") << type;
        EXPECT_EQ(item->GetCodeURL(), "") << type;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Root + "Data/F10/500001"));
    item->SetCodeAndType(1, 500001);
    EXPECT_EQ(item->GetCodePath(), folder.Root + "Data/F10/Stock/RCGG/500001/");
}

}  // namespace
