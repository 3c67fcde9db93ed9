// The first pages: the management company page on the main road (download and saved file), and
// the fills of the overview, management company and custodian pages from records set by hand.
#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <mutex>

#include "ByteBuilder.h"
#include "base/GbkCodec.h"
#include "KeyWizard.h"
#include "LoopbackServer.h"
#include "SampleWorldFixture.h"
#include "PagesFixture.h"
#include "ServiceRecorders.h"
#include "DownloadsDone.h"
#include "WaitUntil.h"
#include "window/frmFund.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "kit/uF10Grid.h"
#include "profile/uFrameFundGLR.h"
#include "profile/uFrameFundJJGK.h"
#include "profile/uFrameFundTGR.h"
#include "items/uFundProfileDataItems.h"
#include "container/uZLibCompress.h"

namespace {

// Converts a UTF-8 literal to the GBK bytes that the file's text fields and the expected cell
// texts are compared in.
std::string G(const char* utf8) { return Utf8ToGbk(utf8); }

// The management company file of a fund, laid out field by field.
std::vector<uint8_t> GLRFile() {
    ByteBuilder b;
    // The record body starts at offset 11. The u32 that follows fills bytes 11 to 14, so the name
    // field's length byte sits at 15 and its text starts at 16. RefreshLoadsThePageAgain patches
    // exactly those bytes.
    b.header(1, 7, 21, 28).at(11);
    // The file order is not the page's row order. For example, the founding date is the second
    // field here but shows in row 3, and the postcode is next to last here but shows in row 7.
    b.u32(1)
        .text(100, G("示例基金管理有限公司"))
        .i32(19980327)
        .text(20, G("张三"))
        .f64(12.5)
        .text(100, G("北京市西城区金融大街1号"))
        .text(20, G("李四"))
        .text(20, G("王五"))
        .text(50, "010-12345678")
        .text(50, "010-87654321")
        .text(80, "service@example.com")
        .text(6, "100033")
        .block(G("公司成立于1998年。"));
    // The payload is returned unpacked. LoopbackServer::PutPacked packs it for the download, and
    // Packed below packs it for a saved file.
    return b.take();
}

// Wraps a payload in the container format that a saved page file has on disk, so the saved-file
// test can write one by hand.
std::vector<uint8_t> Packed(const std::vector<uint8_t>& Payload) {
    return PackContainer(Payload.data(), Payload.size());
}

// Drives the exported entry points (F10Initialization, F10ShowCodeNum, F10RefreshData) inside a
// plain host widget shown at 1000 x 760.
class MainRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Host.resize(1000, 760);
        Host.show();
        // A fresh code table for each test. TearDown releases it.
        Table = new TFakeCodeTable({{500001, "示例成长"}, {500002, "示例价值"}});
    }
    void TearDown() override {
        // The F10 window was initialised with Table and Config, so it is destroyed before either
        // of them is released. Config stays null in a test that never creates one.
        DestroyF10();
        Table->Release();
        if (Config) Config->Release();
    }
    // Valid only after F10Initialization, which creates the control center's fund form.
    TF10Frm& Window() { return *TControlCenterFactory::GetControlCenter()->FundForm; }
    // Null whenever the shown frame is not the management company page, for example while another
    // page is shown.
    TFundGLRFrame* Shown() { return qobject_cast<TFundGLRFrame*>(Window().Frame); }
    // Waits until the page's loads are done; the result says whether the page shows Name then.
    ::testing::AssertionResult LoadedName(const QString& Name = QStringLiteral("示例基金管理有限公司")) {
        // A failed wait is returned as it stands, so its message names what is still loading.
        if (::testing::AssertionResult done = WaitDownloadsDone("the page's loads", *GetDownCenter()); !done) return done;
        if (!Shown()) return ::testing::AssertionFailure() << "the management company's page is not shown";
        // Row 0, column 1 holds the company name.
        const QString shown = Shown()->TLDetail->CellText(0, 1);
        if (shown == Name) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the page shows the company \"" << shown.toStdString() << "\", not \""
                                             << Name.toStdString() << "\"";
    }
    void ExpectFilled() {
        TF10Grid* t = Shown()->TLDetail;
        // Shows the formatting with its numbers: the date 19980327 becomes "1998年03月27日" and the
        // capital 12.5 becomes "12.50".
        const QStringList expected{"示例基金管理有限公司", "张三", "李四", "1998年03月27日", "12.50",
                                   "北京市西城区金融大街1号", "王五", "100033", "010-12345678", "010-87654321",
                                   "service@example.com", "公司成立于1998年。"};
        for (int r = 0; r < expected.size(); ++r) EXPECT_EQ(t->CellText(r, 1), expected[r]) << r;
        EXPECT_TRUE(Shown()->pnlNoData->isHidden());
        // The detail panel takes the whole scroll box height below the page's title panel.
        EXPECT_EQ(Shown()->pnlDetail->height(), Window().ScrollBoxHeight() - Shown()->pnlTitle->height());
        EXPECT_EQ(ReadBytes(Folder.Root + "System/Routes.dat"), (std::vector<uint8_t>{0x21, 0xA1, 0x07, 0, 5, 0, 0, 0}));
    }

    // Declared first, so the temporary program folder exists before every other member and
    // outlives them all.
    TempProgramFolder Folder;
    QWidget Host;
    TFakeCodeTable* Table;
    TFakeConfigCenter* Config = nullptr;
    RecordingMessageService Messages;
    // Installs Messages as the message service for the fixture's lifetime. Declared after
    // Messages, it is destroyed before it.
    ScopedService<MessageService> Guard{&Messages};
};

TEST_F(MainRoadTest, ManagementCompanyPageFromADownload) {
    LoopbackServer server;
    server.PutPacked("F10DATA/XFile/Fund/GLR/500001/500001_Manage.F10", GLRFile());
    // Logged in (true), unlike the saved-file tests, so the page is fetched from the server at
    // this base URL.
    Config = new TFakeConfigCenter(server.BaseUrl() + "/F10DATA/XFile/", true);
    F10Initialization(&Host, &Host, Table, Config);
    // Page 5 is the management company page that Shown casts to.
    F10ShowCodeNum(500001, 5);
    ASSERT_NE(Shown(), nullptr);
    ASSERT_TRUE(LoadedName());
    ExpectFilled();
    // The download was saved packed under the fund's folder (by its completion, before the
    // center was idle).
    EXPECT_TRUE(std::filesystem::exists(Folder.Root + "Data/F10/Fund/GLR/500001/500001_Manage.F10"));
}

TEST_F(MainRoadTest, RefreshLoadsThePageAgain) {
    LoopbackServer server;
    server.PutPacked("F10DATA/XFile/Fund/GLR/500001/500001_Manage.F10", GLRFile());
    Config = new TFakeConfigCenter(server.BaseUrl() + "/F10DATA/XFile/", true);
    F10Initialization(&Host, &Host, Table, Config);
    F10ShowCodeNum(500001, 5);
    ASSERT_TRUE(LoadedName());
    std::vector<uint8_t> changed = GLRFile();
    const std::string newName = G("新名称基金管理公司");
    // The new GBK name is 18 bytes long (9 characters of 2 bytes). It overwrites the first 18 of
    // the old 20 bytes, and the length byte set to 18 leaves the two old bytes out of the name.
    changed[11 + 4] = uint8_t(newName.size());
    std::copy(newName.begin(), newName.end(), changed.begin() + 11 + 5);
    server.PutPacked("F10DATA/XFile/Fund/GLR/500001/500001_Manage.F10", changed);
    TChildBaseFrame* shown = Window().Frame;
    Window().RzBmpButton1->click();
    EXPECT_TRUE(LoadedName(QStringLiteral("新名称基金管理公司"))) << "after the refresh";
    EXPECT_EQ(Window().Frame, shown);
    // Through the export as well (CurrentForm is set by now): the server has the first name again.
    server.PutPacked("F10DATA/XFile/Fund/GLR/500001/500001_Manage.F10", GLRFile());
    // The exported refresh acts on the form the earlier show made current.
    F10RefreshData();
    EXPECT_TRUE(LoadedName()) << "after the exported refresh";
    EXPECT_EQ(Window().Frame, shown);
}

TEST_F(MainRoadTest, ManagementCompanyPageFromASavedFileWithoutLogin) {
    // The file is written where a download would have been saved, before the window exists.
    const std::string dir = Folder.Root + "Data/F10/Fund/GLR/500001/";
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> packed = Packed(GLRFile());
    FILE* f = std::fopen((dir + "500001_Manage.F10").c_str(), "wb");
    std::fwrite(packed.data(), 1, packed.size(), f);
    std::fclose(f);
    // Not logged in, with a loopback port that has no server, so the page can only fill from the
    // saved file.
    Config = new TFakeConfigCenter("http://127.0.0.1:9/F10DATA/XFile/", false);
    F10Initialization(&Host, &Host, Table, Config);
    F10ShowCodeNum(500001, 5);
    ASSERT_TRUE(LoadedName());
    ExpectFilled();
}

TEST_F(MainRoadTest, AFundWithoutDataShowsTheNoDataPanel) {
    Config = new TFakeConfigCenter("http://127.0.0.1:9/F10DATA/XFile/", false);
    F10Initialization(&Host, &Host, Table, Config);
    // Fund 500002 has no file on any server or on disk.
    F10ShowCodeNum(500002, 5);
    ASSERT_NE(Shown(), nullptr);
    ASSERT_TRUE(WaitDownloadsDone("the page's loads", *GetDownCenter()));
    // The no-data panel's position is only final after the pending layouts run.
    SettleLayouts();
    EXPECT_FALSE(Shown()->pnlNoData->isHidden());
    // The no-data panel is centred in the detail panel. For example, a width of 800 gives x = (800
    // - 293) / 2 = 253.
    EXPECT_EQ(Shown()->pnlNoData->x(), (Shown()->pnlDetail->width() - 293) / 2);
    // The empty record still formats two rows: the date in row 3 shows "-" and the capital in row
    // 4 shows "0.00". Every other row stays empty.
    for (int r = 0; r < 12; ++r) EXPECT_EQ(Shown()->TLDetail->CellText(r, 1), r == 3 ? "-" : (r == 4 ? "0.00" : "")) << r;
}

#ifdef SAMPLEDATA_PATH
// The sample data server tree, served on the loopback: the three profile pages of a sample fund
// fill from downloads, and the downloads are saved under the program folder.
TEST_F(MainRoadTest, ProfilePagesOfASampleFundFromTheSampleServer) {
    TSampleWorld world(Folder.Root);
    ASSERT_TRUE(world.Written());
    Config = world.LogIn();
    F10Initialization(&Host, &Host, Table, Config);
    // Overview (12), management company (5) and custodian (16), in that order, so the custodian
    // page is the one left shown for the check after the loop.
    for (uint8_t page : {uint8_t(12), uint8_t(5), uint8_t(16)}) {
        F10ShowCodeNum(500001, page);
        ASSERT_NE(Window().Frame, nullptr);
        auto filled = [&] {
            // The overview page keeps its first value in TLFund1. The company and custodian pages
            // both cast to TCompanyProfileFrame and keep theirs in TLDetail.
            if (auto* j = qobject_cast<TFundJJGKFrame*>(Window().Frame)) return !j->TLFund1->CellText(0, 1).isEmpty();
            if (auto* c = qobject_cast<TCompanyProfileFrame*>(Window().Frame)) return !c->TLDetail->CellText(0, 1).isEmpty();
            return false;
        };
        // A bound on the event, generous for a busy machine (the tests' workers run at normal priority).
        ASSERT_TRUE(WaitDownloadsDone("page " + std::to_string(page) + "'s downloads", *GetDownCenter(), std::chrono::seconds(60)));
        EXPECT_TRUE(filled()) << int(page);
        EXPECT_TRUE(Window().Frame->pnlNoData->isHidden()) << int(page);
    }
    auto* tgr = qobject_cast<TFundTGRFrame*>(Window().Frame);
    ASSERT_NE(tgr, nullptr);
    EXPECT_FALSE(tgr->TLDetail->CellText(0, 1).isEmpty());
    // A download is saved right after it was parsed, by its completion: saved once the center is idle.
    for (const char* folder : {"JJGK/500001/500001_General.F10", "GLR/500001/500001_Manage.F10", "TGR/500001/500001_owner.F10"})
        EXPECT_TRUE(std::filesystem::exists(Folder.Root + "Data/F10/Fund/" + folder)) << folder;
}
#endif

// Fills a page's record by hand and delivers the message as the item would.
template <class TItem, class TRec>
void Deliver(TChildBaseFrame& Frame, TItem& Item, const TRec& Rec) {
    {
        // The record is written under the item's own lock. The lock is released before the message
        // is posted, so the frame's handler can take it.
        std::lock_guard<std::recursive_mutex> lock(Item.Lock());
        Item.Data = Rec;
    }
    Frame.PostF10Message(WM_F10_DATELIST);
    // Sends the posted message at once, so the fill is done before the next expectation reads the
    // grid.
    QCoreApplication::sendPostedEvents(&Frame);
}

class PageFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        Window.resize(963, 723);
        Window.show();
        // Runs the layouts the show and resize queued before any test reads sizes.
        QCoreApplication::processEvents();
    }
    TempProgramFolder Folder;
    TFundFrm Window;
};

TEST_F(PageFillTest, OverviewTexts) {
    auto* frame = new TFundJJGKFrame;
    Window.SetFrame(frame);
    // A scroll box 1000 high: pnlFund 334 (954 x 0.35 = 333.9), pnlBase 620.
    Window.resize(963, Window.height() - Window.ScrollBoxHeight() + 1000);
    QCoreApplication::processEvents();
    ASSERT_EQ(Window.ScrollBoxHeight(), 1000);
    TFundJJGKData d;
    d.Lead = 1;
    d.Info.ShortName = "示例成长";
    d.Info.Code = "500001";
    d.Info.NetValue = 1.2345f;
    d.Info.TotalBonus = 0;
    d.Info.Premium = -3.5f;
    d.Detail.ManageFeeRate = 1.5f;
    d.Detail.Term = 15;
    d.Detail.IssueDate = 20040315;
    d.Objective = "长期稳定增值";
    Deliver(*frame, *frame->Item(), d);
    EXPECT_EQ(frame->TLFund1->CellText(0, 1), "示例成长");
    EXPECT_EQ(frame->TLFund1->CellText(0, 3), "500001");
    // NetValue 1.2345 is shown with two decimals.
    EXPECT_EQ(frame->TLFund1->CellText(1, 3), "1.23");
    EXPECT_EQ(frame->TLFund1->CellText(2, 1), "-3.50%");
    EXPECT_EQ(frame->TLFund1->CellText(2, 3), "0.00");   // painted "-"
    // Fields left unset in the record show "-".
    for (auto [r, c] : {std::pair{2, 5}, {3, 1}, {3, 3}, {3, 5}}) EXPECT_EQ(frame->TLFund1->CellText(r, c), "-");
    EXPECT_EQ(frame->TLFund2->CellText(1, 1), "长期稳定增值");
    EXPECT_EQ(frame->TLBase2->CellText(3, 1), "1.50%");
    EXPECT_EQ(frame->TLBase2->CellText(7, 3), "15年");
    EXPECT_EQ(frame->TLBase2->CellText(4, 1), "2004年03月15日");
    EXPECT_EQ(frame->TLBase2->CellText(4, 3), "-");
    EXPECT_EQ(frame->pnlFund->height(), 334);
    EXPECT_EQ(frame->pnlBase->height(), 620);
    EXPECT_TRUE(frame->pnlNoData->isHidden());
    // Each fixed table is exactly as tall as its rows, plus its frame width, plus 3.
    EXPECT_EQ(frame->TLFund1->height(), frame->TLFund1->RowsBottom() + frame->TLFund1->frameWidth() + 3);

    // A small window: the panels keep their fixed tables whole.
    Window.resize(963, Window.height() - Window.ScrollBoxHeight() + 300);
    QCoreApplication::processEvents();
    // Delivered again so the fill lays the panels out for the new, smaller scroll box.
    Deliver(*frame, *frame->Item(), d);
    EXPECT_GE(frame->pnlFund->height(), frame->TLFund1->height());
    EXPECT_GE(frame->pnlBase->height(), frame->TLBase1->height() + frame->TLBase2->height());
    EXPECT_EQ(frame->TLBase2->height(), frame->TLBase2->RowsBottom() + frame->TLBase2->frameWidth() + 3);

    // An empty record clears the texts and shows the no-data panel centred over pnlFund.
    d = TFundJJGKData{};
    Deliver(*frame, *frame->Item(), d);
    EXPECT_EQ(frame->TLBase2->CellText(7, 3), "0年");
    EXPECT_EQ(frame->TLFund1->CellText(0, 1), "");
    EXPECT_FALSE(frame->pnlNoData->isHidden());
    EXPECT_EQ(frame->pnlNoData->x(), (frame->pnlFund->width() - 293) / 2);
}

TEST_F(PageFillTest, CustodianListGroupsFundsByCompany) {
    auto* frame = new TFundTGRFrame;
    Window.SetFrame(frame);
    TFundTGRData d;
    d.Lead = 1;
    d.Name = "示例银行";
    d.Capital = 12.5;
    // Three funds of company A and one of B. The list groups them by company and names the company
    // only on a group's first row.
    d.Funds = {{"A", "a1", "000001"}, {"B", "b1", "000002"}, {"A", "a2", "000003"}, {"A", "a3", "000004"}};
    Deliver(*frame, *frame->Item(), d);
    EXPECT_EQ(frame->TLDetail->CellText(3, 1), "12.50");
    // Row 3 shows the capital with two decimals, and row 1, left unset, shows "-".
    EXPECT_EQ(frame->TLDetail->CellText(1, 1), "-");
    // The custodian's name is a link.
    TCellLook look;
    frame->TLDetail->OnCustomDrawCell(0, 1, false, look);
    EXPECT_TRUE(look.Underline);
    EXPECT_EQ(look.Foreground, QColor(0, 0, 255));
    // A click on the name opens the list.
    frame->TLDetail->setCurrentItem(frame->TLDetail->topLevelItem(0), 1);
    frame->TLDetailClick();
    ASSERT_FALSE(frame->pnlFloat->isHidden());
    EXPECT_EQ(frame->lblHeader->text(), "托管在 示例银行 的基金及其基金管理公司名录");
    QStringList rows;
    for (int r = 0; r < frame->TLFloat->topLevelItemCount(); ++r)
        rows << frame->TLFloat->CellText(r, 0) + "|" + frame->TLFloat->CellText(r, 1);
    // Within group A the order comes out a1, a3, a2.
    EXPECT_EQ(rows, (QStringList{"A|a1", "|a3", "|a2", "B|b1"}));
    // A new fill closes the list; an empty name opens nothing.
    d.Name.clear();
    Deliver(*frame, *frame->Item(), d);
    EXPECT_TRUE(frame->pnlFloat->isHidden());
    frame->TLDetail->setCurrentItem(frame->TLDetail->topLevelItem(0), 1);
    frame->TLDetailClick();
    EXPECT_TRUE(frame->pnlFloat->isHidden());
    // The look is reset before drawing again, so the earlier underline cannot carry over.
    frame->TLDetail->OnCustomDrawCell(0, 1, false, look = TCellLook{});
    EXPECT_FALSE(look.Underline);
}

TEST_F(PageFillTest, ProfileRowIsLeftAlignedAndValuesCentred) {
    auto* frame = new TFundGLRFrame;
    Window.SetFrame(frame);
    TCellLook look;
    look.Align = Qt::AlignCenter;
    // Row 11 holds the long profile text: it is drawn left-aligned even though the grid's rule
    // centres values.
    frame->TLDetail->OnCustomDrawCell(11, 1, false, look);
    EXPECT_EQ(look.Align, Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(frame->TLDetail->Rules.ValueAlign, Qt::AlignCenter);
}

TEST_F(PageFillTest, KeysTypedOnAPageOpenTheWizardAndTheCodeFieldShowsTheCode) {
    auto* table = new TFakeCodeTable({{500001, "示例成长"}, {500002, "示例价值"}});
    // The window needs a code table for the wizard. ForcedResult makes the wizard pick 500002
    // whatever is typed.
    Window.SetCodeTable(table);
    Window.SetCode(500001);
    std::vector<std::pair<int32_t, uint8_t>> nav;
    // Records every navigation the window asks for as (code, page).
    Window.OnNavigate = [&](int32_t c, uint8_t p) { nav.push_back({c, p}); };
    auto* frame = new TFundGLRFrame;
    Window.SetFrame(frame);
    frame->Page = 5;
    table->ForcedResult = "500002";
    ModalWindow wizard("the code-lookup wizard opened by W", [](QWidget& w) {
        auto* k = qobject_cast<TKeyBoardFrm*>(&w);
        // The typed key reaches the wizard's edit field as the lowercase text "w".
        EXPECT_EQ(k->Edit1->text(), "w");
        QTest::keyClick(k->Edit1, Qt::Key_Return);
    }, {.Find = ModalOrWizard});
    QTest::keyClick(frame->TLDetail, Qt::Key_W);
    EXPECT_TRUE(wizard.Done());
    EXPECT_EQ(frame->Code, 500002);
    EXPECT_EQ(frame->pnlRzCode->text(), "500002");
    // Choosing a fund navigates once, to the chosen code on the frame's own page, 5.
    EXPECT_EQ(nav, (std::vector<std::pair<int32_t, uint8_t>>{{500002, 5}}));
    // Escape in the wizard: the field shows the page's code again.
    ModalWindow escaped("the code-lookup wizard opened by 3", [](QWidget& w) { QTest::keyClick(qobject_cast<TKeyBoardFrm*>(&w)->Edit1, Qt::Key_Escape); },
                        {.Find = ModalOrWizard});
    QTest::keyClick(frame->pnlRzCode, Qt::Key_3);
    EXPECT_TRUE(escaped.Done());
    EXPECT_EQ(frame->pnlRzCode->text(), "500002");
    // Escape in the wizard asks for no navigation.
    EXPECT_EQ(nav.size(), 1u);
    QTest::mouseClick(frame->pnlRzCode, Qt::LeftButton);
    // A click on the code field clears it for typing.
    EXPECT_EQ(frame->pnlRzCode->text(), "");
    Window.SetFrame(new TFundJJGKFrame);
    // The frame is replaced and the code table detached before the table is released, so the
    // window holds no released table.
    Window.SetCodeTable(nullptr);
    table->Release();
}

TEST_F(PageFillTest, WheelScrollsTheScrollBoxOneLine) {
    Window.SetFrame(new TFundJJGKFrame);
    // Only 300 high, so the scroll box has a range to scroll.
    Window.resize(963, 300);
    QCoreApplication::processEvents();
    QScrollBar* bar = Window.ScrollBox->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // One notch down (-120) moves the bar one single step, and one notch up (120) brings it back
    // to 0.
    Window.ScrollBoxMouseWheel(-120);
    EXPECT_EQ(bar->value(), bar->singleStep());
    Window.ScrollBoxMouseWheel(120);
    EXPECT_EQ(bar->value(), 0);
}

}  // namespace
