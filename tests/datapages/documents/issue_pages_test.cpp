// The initial issue page and the expansions frame: the facts fill from hand-laid saved files, a
// click on a document loads its saved text into the text panel (as plain text), and the empty
// cases show the no-data panel or open nothing.
#include <gtest/gtest.h>

#include <QScrollBar>

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>

#include "PagesFixture.h"
#include "WaitUntil.h"
#include "ProfileFiles.h"
#include "window/frmFund.h"
#include "kit/uF10Grid.h"
#include "base/uFormat.h"
#include "documents/uFrameFundJJKM.h"
#include "documents/uFrameFundSCFX.h"

namespace {

class IssuePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Table = new TFakeCodeTable({{500001, "示例封闭"}, {500002, "示例开放"}});
        Window.SetCodeTable(Table);
        Table->Release();
        Window.resize(963, 723);
        Window.show();
        QCoreApplication::processEvents();
    }
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    template <class TFrame>
    TFrame* Show(int32_t Code) {
        auto* f = qobject_cast<TFrame*>(Window.Frame);
        if (!f) {
            f = new TFrame;
            Window.SetFrame(f);
        }
        f->SetCode(Code);
        Settle();
        return f;
    }
    TempProgramFolder Folder;
    TFakeCodeTable* Table = nullptr;
    TFundFrm Window;
};

IssueFacts Facts() {
    IssueFacts f;
    f.FundType = G("契约型封闭式");
    f.Price = 1.01f;
    f.Units = 20;
    f.IssueDate = 19980327;
    f.Underwriter = G("示例证券");
    f.Method = G("上网定价");
    f.AllotRate = 0.25f;
    f.Subscribers = 0;
    f.SubscribedUnits = 12345;
    f.Documents = {{201, G("基金契约")}, {202, G("招募说明书")}};
    return f;
}

TEST_F(IssuePageTest, InitialIssueFactsAndTheDocumentText) {
    SavePacked(Folder.Root, "Data/F10/Fund/SCFX/500001/500001_Open.F10", SCFXFile(Facts()));
    SavePacked(Folder.Root, "Data/F10/Fund/SCFX/500001/500001_201_Content.F10",
               DocumentContent(27, 36, 201, G("第一行<b>粗</b>\r\n<script>x()</script>第二行")));
    auto* page = Show<TFundSCFXFrame>(500001);
    TF10Grid* t = page->TLDetail;
    const QStringList expected{"契约型封闭式", "1.01", "20", "1998年03月27日", "-", "示例证券", "",
                               "上网定价", "0.25%", "0", "12,345", "基金契约"};
    for (int r = 0; r < expected.size(); ++r) EXPECT_EQ(t->CellText(r, 1), expected[r]) << r;
    EXPECT_EQ(t->ShownText(6, 1), "-");
    EXPECT_EQ(t->ShownText(9, 1), "-");
    EXPECT_TRUE(page->pnlNoData->isHidden());
    EXPECT_TRUE(page->pnlContent->isHidden());
    const int available = Window.ScrollBoxHeight() - page->pnlSep->height() - page->pnlTitle->height();
    // Half of the visible page, never less than the table's twelve rows.
    EXPECT_EQ(page->pnlDetail->height(), std::max(t->HeightOfRows(), int(RoundHalfEven(available * 0.5))));
    EXPECT_FALSE(t->verticalScrollBar()->isVisible());
    // The document title is a link.
    TCellLook look;
    t->OnCustomDrawCell(11, 1, false, look);
    EXPECT_TRUE(look.Underline);

    // A click on another cell opens nothing; a click on the title loads the first document.
    t->setCurrentItem(t->topLevelItem(11), 0);
    page->TLDetailClick();
    Settle();
    EXPECT_TRUE(page->pnlContent->isHidden());
    t->setCurrentItem(t->topLevelItem(11), 1);
    page->TLDetailClick();
    Settle();
    ASSERT_FALSE(page->pnlContent->isHidden());
    EXPECT_EQ(page->lblContentTitle->text(), "基金契约");
    // The text is shown exactly as it came, markup and all.
    EXPECT_EQ(page->SCFXMemo->toPlainText(), "第一行<b>粗</b>\n<script>x()</script>第二行");
    EXPECT_EQ(page->pnlContent->height(), std::max(60, available - page->pnlDetail->height()));
    page->btnHideClick();
    EXPECT_TRUE(page->pnlContent->isHidden());
    EXPECT_EQ(page->SCFXMemo->toPlainText(), "");
    EXPECT_EQ(page->lblContentTitle->text(), "");
}

TEST_F(IssuePageTest, InitialIssueWithoutDocumentsOrData) {
    IssueFacts f = Facts();
    f.Documents.clear();
    SavePacked(Folder.Root, "Data/F10/Fund/SCFX/500001/500001_Open.F10", SCFXFile(f));
    auto* page = Show<TFundSCFXFrame>(500001);
    EXPECT_EQ(page->TLDetail->CellText(11, 1), "");
    EXPECT_EQ(page->TLDetail->ShownText(11, 1), "-");
    page->TLDetail->setCurrentItem(page->TLDetail->topLevelItem(11), 1);
    page->TLDetailClick();
    Settle();
    EXPECT_TRUE(page->pnlContent->isHidden());
    EXPECT_EQ(page->lblContentTitle->text(), "");

    // A record without fund type, and a fund without a saved file: the no-data panel.
    f.FundType.clear();
    SavePacked(Folder.Root, "Data/F10/Fund/SCFX/500002/500002_Open.F10", SCFXFile(f));
    page = Show<TFundSCFXFrame>(500002);
    EXPECT_FALSE(page->pnlNoData->isHidden());
    EXPECT_EQ(page->pnlNoData->x(), (page->pnlDetail->width() - 293) / 2);
    page = Show<TFundSCFXFrame>(500001);
    EXPECT_TRUE(page->pnlNoData->isHidden());
}

TEST_F(IssuePageTest, ExpansionsOneColumnEachAndTheProspectusText) {
    SavePacked(Folder.Root, "Data/F10/Fund/JJKM/500001/500001_Open.F10",
               JJKMFile(1,
                        {{20040315, 123456789.0, 12.5f, 20040310, G("示例证券"), 20040301},
                         {20050620, 1000.0, 0, 0, "", 0}},
                        {{301, 20040301, G("扩募说明书")}, {302, 0, G("无日期")}}));
    SavePacked(Folder.Root, "Data/F10/Fund/JJKM/500001/500001_301_Content.F10",
               DocumentContent(28, 38, 301, G("扩募全文")));
    Window.Code = 500001;
    Window.actJJKMExecute();   // the expansions frame has no page number: the window's action shows it
    auto* page = qobject_cast<TFundJJKMFrame*>(Window.Frame);
    ASSERT_NE(page, nullptr);
    Settle();
    TF10Grid* t = page->TLDetail;
    ASSERT_EQ(t->columnCount(), 3);
    EXPECT_EQ(t->headerItem()->text(1), "2004年03月15日");
    // Two expansions: (table width - 180) div 2 - 2 each.
    for (int c : {1, 2}) EXPECT_EQ(t->columnWidth(c), (t->width() - 180) / 2 - 2);
    EXPECT_EQ(t->CellText(0, 1), "123,456,789");
    EXPECT_EQ(t->CellText(3, 1), "12.50%");
    EXPECT_EQ(t->CellText(4, 1), "2004年03月10日");
    EXPECT_EQ(t->CellText(12, 1), "示例证券");
    EXPECT_EQ(t->CellText(30, 1), "2004年03月01日");
    EXPECT_EQ(t->ShownText(3, 2), "-");
    EXPECT_EQ(t->height(), t->RowsBottom() + t->frameWidth() + 3);
    ASSERT_EQ(page->TLList->topLevelItemCount(), 2);
    EXPECT_EQ(page->TLList->CellText(0, 0), "扩募说明书");
    EXPECT_EQ(page->TLList->CellText(1, 1), "-");
    EXPECT_TRUE(page->pnlNoData->isHidden());

    page->TLList->setCurrentItem(page->TLList->topLevelItem(0), 0);
    page->TLListClick();
    Settle();
    ASSERT_FALSE(page->pnlContent->isHidden());
    EXPECT_EQ(page->lblContentTitle->text(), "扩募说明书");
    EXPECT_EQ(page->JJKMMemo->toPlainText(), "扩募全文");
    // The second prospectus has no saved text: the panel closes, and stays closed while its
    // download (the text is fetched when not saved) fails in the background.
    page->TLList->setCurrentItem(page->TLList->topLevelItem(1), 0);
    Settle();
    EXPECT_TRUE(page->pnlContent->isHidden());
    EXPECT_TRUE(NeverWithin("the document panel open for the prospectus without a saved text",
                            [&] { return !page->pnlContent->isHidden(); }, std::chrono::milliseconds(500)));
}

TEST_F(IssuePageTest, ExpansionsWithoutEntries) {
    SavePacked(Folder.Root, "Data/F10/Fund/JJKM/500001/500001_Open.F10", JJKMFile(1, {}, {}));
    auto* page = Show<TFundJJKMFrame>(500001);
    EXPECT_EQ(page->TLDetail->columnCount(), 1);
    EXPECT_EQ(page->TLList->height(), 46);
    EXPECT_FALSE(page->pnlNoData->isHidden());
    // Five expansions: 150-pixel columns that scroll sideways, rows kept whole.
    std::vector<Expansion> five;
    for (int k = 0; k < 5; ++k) five.push_back({20000101 + 10000 * k, 1, 1, 0, "", 0});
    SavePacked(Folder.Root, "Data/F10/Fund/JJKM/500001/500001_Open.F10", JJKMFile(1, five, {}));
    page = Show<TFundJJKMFrame>(500001);
    ASSERT_EQ(page->TLDetail->columnCount(), 6);
    EXPECT_EQ(page->TLDetail->columnWidth(3), 150);
    EXPECT_GE(page->TLDetail->height(), page->TLDetail->RowsBottom());
    EXPECT_TRUE(page->pnlNoData->isHidden());
}

}  // namespace
