// The news and comment page: time sections, titles and the article from hand-laid saved files,
// the article written to TempContent.html and shown without loading anything, the loading rules
// when logged in over the loopback server, and the captions of the time kinds.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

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
#include "documents/uFrameIndexNews.h"
#include "items/uIndexNewsDataItem.h"
#include "base/uTimeUtils.h"

namespace {

TEST(NewsCaptions, TimeKinds) {
    struct Case {
        int32_t Kind, Key;
        const char* Text;
    };
    const Case cases[] = {{0, 20050315, "2005年03月15日"}, {1, 200512, "2005年 第12周"}, {2, 200503, "2005年3月"},
                          {3, 200502, "2005年 第2季度"},   {4, 2005, "2005年"},          {7, 200511, "2005年11月"}};
    for (const Case& c : cases) EXPECT_EQ(TIndexNewsFrame::SectionCaption(c.Kind, c.Key), QString::fromUtf8(c.Text)) << c.Kind;
}

class NewsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Host.resize(1000, 760);
        Host.show();
        Table = new TFakeCodeTable({{500001, "示例封闭"}});
    }
    void TearDown() override {
        DestroyF10();
        Table->Release();
        if (Config) Config->Release();
    }
    TF10Frm& Window() { return *TControlCenterFactory::GetControlCenter()->FundForm; }
    TIndexNewsFrame* Shown() { return qobject_cast<TIndexNewsFrame*>(Window().Frame); }
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    std::vector<NewsTitle> Titles(uint32_t FirstId) {
        return {{FirstId, G("  评论员 "), G("市场综述"), G("要闻"), TTimeUtil::IntToDate(20050315)},
                {FirstId + 1, "", G("基金动态"), "", TTimeUtil::IntToDate(20050316)}};
    }
    TempProgramFolder Folder;
    QWidget Host;
    TFakeCodeTable* Table;
    TFakeConfigCenter* Config = nullptr;
    RecordingMessageService Messages;
    ScopedService<MessageService> Guard{&Messages};
};

TEST_F(NewsPageTest, SectionsTitlesAndArticleFromSavedFiles) {
    const std::string dir = "Data/F10/Fund/News/";
    SavePacked(Folder.Root, dir + "FileList.F10", NewsFileList(1, {200512, 200511}));
    SavePacked(Folder.Root, dir + "Titles_1.F10", NewsTitles(1, Titles(70)));
    SavePacked(Folder.Root, dir + "Titles_200511.F10", NewsTitles(200511, Titles(80)));
    const std::string html = G("<html><body><p>正文<img src=\"file:///etc/passwd\"><script>alert(1)</script></p></body></html>");
    SavePacked(Folder.Root, dir + "70_Content.F10", NewsArticle(70, html));
    Config = new TFakeConfigCenter("http://127.0.0.1:9/F10DATA/XFile/", false);
    F10Initialization(&Host, &Host, Table, Config);
    F10ShowCodeNum(500001, 10);
    ASSERT_NE(Shown(), nullptr);
    Settle();
    TIndexNewsFrame& page = *Shown();
    EXPECT_EQ(page.lblName->text(), " 资讯与评论 ");
    EXPECT_TRUE(page.TLList->isColumnHidden(0));
    EXPECT_TRUE(page.TLList->isColumnHidden(2));
    EXPECT_EQ(Window().RzLabelCodeNum->text(), "");
    ASSERT_EQ(page.TimeListCombobox->count(), 3);
    EXPECT_EQ(page.TimeListCombobox->itemText(0), "最新");
    EXPECT_EQ(page.TimeListCombobox->itemText(1), "2005年 第12周");
    ASSERT_EQ(page.TLList->topLevelItemCount(), 2);
    EXPECT_EQ(page.TLList->CellText(0, 0), "评论员");
    EXPECT_EQ(page.TLList->CellText(0, 1), "市场综述");
    EXPECT_EQ(page.TLList->CellText(0, 3), "2005年03月15日");
    EXPECT_EQ(page.TLList->CellText(1, 3), "2005年03月16日");
    EXPECT_TRUE(page.pnlNoData->isHidden());
    // The first title's article: written whole to TempContent.html, shown as inert text.
    const std::string temp = Folder.Root + dir + "TempContent.html";
    EXPECT_EQ(page.ShownFile.toStdString(), temp);
    const std::vector<uint8_t> written = ReadBytes(temp);
    EXPECT_EQ(std::string(written.begin(), written.end()), html);
    EXPECT_EQ(page.pnlTitle->text(), "市场综述");
    EXPECT_TRUE(page.WebContent->toPlainText().contains("正文"));
    EXPECT_FALSE(page.WebContent->toPlainText().contains("alert"));
    EXPECT_FALSE(page.WebContent->loadResource(QTextDocument::ImageResource, QUrl("file:///etc/passwd")).isValid());
    // The second title has no saved article: nothing is shown.
    page.TLList->setCurrentItem(page.TLList->topLevelItem(1));
    Settle();
    EXPECT_EQ(page.ShownFile, "");
    EXPECT_EQ(page.WebContent->toPlainText(), "");
    // An older section from its saved titles.
    page.TimeListCombobox->setCurrentIndex(2);
    page.TimeListComboboxChange();
    Settle();
    EXPECT_EQ(page.Item()->TitlesKey, 200511);
    EXPECT_EQ(page.Item()->Titles.PeriodKey, 200511);
}

TEST_F(NewsPageTest, NoSavedFileListShowsTheNoDataPanel) {
    Config = new TFakeConfigCenter("http://127.0.0.1:9/F10DATA/XFile/", false);
    F10Initialization(&Host, &Host, Table, Config);
    F10ShowCodeNum(500001, 10);
    Settle();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->TimeListCombobox->count(), 0);
    EXPECT_FALSE(Shown()->pnlNoData->isHidden());
}

TEST_F(NewsPageTest, LoggedInTheLatestIsAlwaysDownloadedOlderSectionsReadWhenSaved) {
    LoopbackServer server;
    const std::string remote = "F10DATA/XFile/Fund/News/";
    server.PutPacked(remote + "FileList.F10", NewsFileList(2, {200503, 200502}));
    server.PutPacked(remote + "Titles_1.F10", NewsTitles(1, Titles(90)));
    server.PutPacked(remote + "Titles_200502.F10", NewsTitles(200502, Titles(95)));
    server.PutPacked(remote + "90_Content.F10", NewsArticle(90, G("<p>最新文章</p>")));
    const std::string dir = Folder.Root + "Data/F10/Fund/News/";
    SavePacked(Folder.Root, "Data/F10/Fund/News/Titles_1.F10", NewsTitles(1, {}));
    SavePacked(Folder.Root, "Data/F10/Fund/News/Titles_200502.F10", NewsTitles(200502, Titles(60)));
    Config = new TFakeConfigCenter(server.BaseUrl() + "/F10DATA/XFile/", true);
    F10Initialization(&Host, &Host, Table, Config);
    F10ShowCodeNum(500001, 10);
    ASSERT_NE(Shown(), nullptr);
    TIndexNewsFrame* page = Shown();
    // The list of sections, the newest section's titles and its first article: each download
    // asks for the next, and all are done when the center is idle.
    ASSERT_TRUE(WaitDownloadsDone("the list, the titles and the first article", *GetDownCenter(), std::chrono::seconds(60)));
    ASSERT_EQ(page->TimeListCombobox->count(), 3);
    EXPECT_EQ(page->TimeListCombobox->itemText(1), "2005年3月");
    // "最新" is fetched although a (here empty) saved file exists; its first article follows. (The
    // list message may be handled twice, once for the clearing and once for the download, so
    // the titles may be asked for twice.)
    EXPECT_EQ(page->TLList->topLevelItemCount(), 2);
    EXPECT_GE(server.Server().RequestCount("Titles_1.F10"), 1);
    EXPECT_FALSE(page->ShownFile.isEmpty());
    EXPECT_TRUE(page->WebContent->toPlainText().contains("最新文章")) << page->WebContent->toPlainText().toStdString();
    EXPECT_TRUE(std::filesystem::exists(dir + "90_Content.F10"));
    // An older saved section is read without a download.
    page->TimeListCombobox->setCurrentIndex(2);
    page->TimeListComboboxChange();
    Settle();
    EXPECT_EQ(page->Item()->Titles.Titles.size(), 2u);
    EXPECT_EQ(page->Item()->Titles.Titles.front().Number, 60u);
    EXPECT_TRUE(NeverWithin("a download of the saved older section",
                            [&] { return server.Server().RequestCount("Titles_200502.F10") > 0; }, std::chrono::milliseconds(500)));
}

// Categories of a code need a six-digit code; unknown categories have no folder.
TEST(NewsItem, CategoryFolders) {
    TempProgramFolder folder;
    auto item = TF10DataItem::Create<TIndexNewsDataItem>();
    struct Case {
        int32_t Category;
        const char* Path;
    };
    const Case cases[] = {{56, "Data/F10/Fund/News/"}, {1, "Data/F10/Index/JRTS/"}, {53, "Data/F10/Index/BGZL/"},
                          {59, "Data/F10/Debt/ZZ/News/500001/"}, {0, ""}, {62, ""}};
    for (const Case& c : cases) {
        item->SetCodeAndCategory(c.Category, 500001);
        EXPECT_EQ(item->GetCodePath(), *c.Path ? folder.Root + c.Path : std::string()) << c.Category;
    }
    EXPECT_EQ(TIndexNewsDataItem::CategoryFolders(54, "../x"), (std::vector<std::string>{"Stock", "News", "../x"}));
}

}  // namespace
