// The exports, the control center's page dispatch, its back history and Routes.dat, and the
// F10 window's title, frames and previous/next fund buttons.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QToolButton>

#include "DividendTable.h"
#include "kit/FrmChildBase.h"
#include "PagesFixture.h"
#include "ServiceRecorders.h"
#include "WaitUntil.h"
#include "window/frmFund.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "window/uPageWarmUp.h"
#include "profile/uFrameFundGLR.h"
#include "profile/uFrameFundJJGK.h"
#include "window/uFundNavigateFrame.h"

namespace {

class ControlCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Host.resize(800, 600);
        Table = new TFakeCodeTable({{500001, "示例成长"}, {500002, "示例价值"}, {500003, "示例债券"}});
    }
    void TearDown() override {
        DestroyF10();
        Table->Release();
    }
    // The window, and its navigation page (built a turn of the event loop after the call).
    void Init() {
        F10Initialization(&Host, &Host, Table, nullptr);
        ASSERT_NE(CC().FundForm, nullptr);
        ASSERT_TRUE(WaitUntil("the navigation page", [this] { return Window().Frame != nullptr; }));
    }
    TControlCenter& CC() { return *TControlCenterFactory::GetControlCenter(); }
    TF10Frm& Window() { return *CC().FundForm; }
    std::vector<TRoute> History() { return CC().History; }
    std::string RoutesFile() { return Folder.Root + "System/Routes.dat"; }

    TempProgramFolder Folder;
    QWidget Host;
    TFakeCodeTable* Table;
    RecordingMessageService Messages;
    ScopedService<MessageService> Guard{&Messages};
};

TEST_F(ControlCenterTest, ExportsDoNothingBeforeInitialisation) {
    F10ShowCodeNum(500001, 12);
    F10ChangeWindowPos();
    F10RefreshData();
    GotoNavigate();
    HideMainF10();
    F10ShowAbout();
    EXPECT_FALSE(std::filesystem::exists(RoutesFile()));
    EXPECT_TRUE(Messages.entries.isEmpty());
    DestroyF10();
    DestroyF10();
}

// The host's call builds the window alone; its navigation page (the first font lookups) comes in
// the next turn, so the call stays short. A page command given before that keeps its page.
TEST_F(ControlCenterTest, NavigationPageComesATurnAfterTheWindowAndYieldsToAnEarlierCommand) {
    F10Initialization(&Host, &Host, Table, nullptr);
    ASSERT_NE(CC().FundForm, nullptr);
    EXPECT_EQ(Window().Frame, nullptr);
    EXPECT_EQ(Window().geometry(), QRect(0, 0, 797, 579));
    F10ShowCodeNum(500001, 12);
    ASSERT_NE(qobject_cast<TFundJJGKFrame*>(Window().Frame), nullptr);
    TChildBaseFrame* page = Window().Frame;
    // The warm-up starts in the turn after the navigation page's.
    bool warming = false;
    SetWarmUpStepObserver([&warming](const QString&, double) { warming = true; });
    const ::testing::AssertionResult started = WaitUntil("the warm-up's first step", [&warming] { return warming; });
    SetWarmUpStepObserver({});
    ASSERT_TRUE(started);
    EXPECT_EQ(Window().Frame, page);
    EXPECT_EQ(History(), (std::vector<TRoute>{{500001, 12}}));
}

TEST_F(ControlCenterTest, InitialisationShowsTheNavigationPageSizedToTheHost) {
    Init();
    ASSERT_NE(CC().FundForm, nullptr);
    EXPECT_EQ(Window().parentWidget(), &Host);
    EXPECT_EQ(Window().geometry(), QRect(0, 0, 797, 579));
    Host.resize(1000, 700);
    F10ChangeWindowPos();
    EXPECT_EQ(Window().geometry(), QRect(0, 0, 997, 679));
    auto* nav = qobject_cast<TFundNavigateFrame*>(Window().Frame);
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->Buttons().size(), 9);
    for (QToolButton* b : nav->Buttons()) {
        EXPECT_EQ(b->size(), QSize(165, 125));
        EXPECT_EQ(b->text(), " ");
    }
    EXPECT_EQ(nav->findChild<QToolButton*>("btnFundJJGK")->pos(), QPoint(40, 0));
    EXPECT_EQ(nav->findChild<QToolButton*>("btnFundGSCC")->pos(), QPoint(392, 288));
    EXPECT_FALSE(nav->pnlNoData->isVisible());
    nav->Refresh();   // no data item: nothing happens
    EXPECT_EQ(CC().CurrentForm, nullptr);
    EXPECT_TRUE(History().empty());
}

// The frames warmed behind the login are built in the window and gone again before the next
// paint: the window keeps its children and its page, and nothing is written.
TEST_F(ControlCenterTest, WarmUpLeavesTheWindowAsItWasAndWritesNothing) {
    const auto files = [this] {
        QSet<QString> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(Folder.Root))
            names.insert(QString::fromStdString(e.path().string()));
        return names;
    };
    const QSet<QString> filesBefore = files();
    Init();
    QWidget* frame = Window().Frame;
    const QObjectList childrenBefore = Window().children();
    // Counts the page frames the warm-up puts into the window.
    struct Counter : QObject {
        int Frames = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::ChildAdded && dynamic_cast<TChildBaseFrame*>(static_cast<QChildEvent*>(e)->child())) ++Frames;
            return false;
        }
    } counter;
    Window().installEventFilter(&counter);
    // Between its steps (when the window may paint) no warmed frame is to be seen; every step is
    // reported with its name and time, and the end with an empty name.
    QStringList steps;
    int shownBetween = 0;
    SetWarmUpStepObserver([&](const QString& Step, double Ms) {
        steps << Step;
        EXPECT_GE(Ms, 0.0);
        for (QObject* child : Window().children())
            if (auto* f = dynamic_cast<TChildBaseFrame*>(child); f && f != frame && !f->isHidden()) ++shownBetween;
    });
    bool done = false;
    WarmUpPages(&Window(), [&done] { done = true; });
    // Every page built and painted one after the other: longer than one event, still bounded.
    const ::testing::AssertionResult ended = WaitUntil("the warm-up's end", [&done] { return done; }, std::chrono::minutes(2));
    SetWarmUpStepObserver({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Window().removeEventFilter(&counter);
    ASSERT_TRUE(ended);
    EXPECT_GE(counter.Frames, 4);
    EXPECT_EQ(shownBetween, 0);
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_TRUE(steps.back().isEmpty());
    EXPECT_TRUE(steps.contains(QStringLiteral("build 26")) && steps.contains(QStringLiteral("paint 26"))) << steps.join(',').toStdString();
    EXPECT_EQ(QSet<QObject*>(Window().children().begin(), Window().children().end()),
              QSet<QObject*>(childrenBefore.begin(), childrenBefore.end()));
    EXPECT_EQ(Window().Frame, frame);
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(files(), filesBefore);
    EXPECT_TRUE(Messages.entries.isEmpty());
}

// The warm-up converts a dividend table into the status file without a market table being asked
// for, so the first market table finds the statuses ready.
TEST_F(ControlCenterTest, WarmUpConvertsTheDividendTableIntoTheStatusFile) {
    ASSERT_TRUE(WriteOneFundDividendTable("500001", 60, 5));
    Init();
    // The conversion's own "done": the dividend table no longer awaits it.
    ASSERT_TRUE(WaitUntil("the dividend table's conversion",
                          [] { return !FundBonusAwaitsConversion(FundBonusFileName(), FundSsgkFileName()); }));
    TFundSsgkData ssgk;
    ReadFundSsgkFile(FundSsgkFileName(), ssgk);
    ASSERT_EQ(ssgk.Funds.size(), 1u);
    EXPECT_EQ(ssgk.Funds[0].Code, "500001");
    EXPECT_EQ(ssgk.Funds[0].Status, 5);
}

TEST_F(ControlCenterTest, PageCommandWritesRoutesAndHistory) {
    Init();
    F10ShowCodeNum(500001, 12);
    ASSERT_NE(qobject_cast<TFundJJGKFrame*>(Window().Frame), nullptr);
    EXPECT_EQ(Window().Frame->Page, 12);
    EXPECT_EQ(Window().Frame->Code, 500001);
    EXPECT_EQ(Window().RzLabelCodeNum->text(), "500001");
    EXPECT_EQ(Window().RzLabelCodeName->text(), "示例成长");
    EXPECT_TRUE(Window().btnPrev->isVisibleTo(&Window()));
    EXPECT_TRUE(Window().btnNextFund->isVisibleTo(&Window()));
    EXPECT_EQ(ReadBytes(RoutesFile()), (std::vector<uint8_t>{0x21, 0xA1, 0x07, 0x00, 0x0C, 0, 0, 0}));
    EXPECT_EQ(History(), (std::vector<TRoute>{{500001, 12}}));
    EXPECT_EQ(CC().LoadRoute(), 500001);

    // The same page for another fund keeps the frame object and still records the command.
    TChildBaseFrame* shown = Window().Frame;
    F10ShowCodeNum(500002, 12);
    EXPECT_EQ(Window().Frame, shown);
    EXPECT_EQ(shown->Code, 500002);
    EXPECT_EQ(History().size(), 2u);
    EXPECT_EQ(CC().LoadRoute(), 500002);
}

TEST_F(ControlCenterTest, PagesWithoutFrameAndPseudoCodesLeaveHistoryAndRoutesAlone) {
    Init();
    for (int page : {15, 18, 21, 25, 33, 200}) {
        F10ShowCodeNum(500001, uint8_t(page));
        EXPECT_TRUE(History().empty()) << page;
        EXPECT_FALSE(std::filesystem::exists(RoutesFile())) << page;
        EXPECT_EQ(Window().RzLabelCodeNum->text(), "500001");
        EXPECT_NE(qobject_cast<TFundNavigateFrame*>(Window().Frame), nullptr);
    }
    const std::pair<int, const char*> titles[] = {{101010, "实时净值排名"}, {101030, "基金收益率排名"},
                                                  {101040, "基金评级排名"}, {202020, "封闭式基金净值"},
                                                  {303030, "货币式基金净值"}};
    for (const auto& [code, title] : titles) {
        F10ShowCodeNum(code, 15);
        EXPECT_EQ(Window().RzLabelCodeNum->text(), QString::fromUtf8(title));
    }
    // A pseudo-code on a page with a frame enters the history but never Routes.dat.
    F10ShowCodeNum(202020, 5);
    EXPECT_EQ(History().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(RoutesFile()));
}

TEST_F(ControlCenterTest, HistoryKeepsTenAndGoingBackKeepsTheOldest) {
    Init();
    // Eleven pages: the first drops out.
    for (int i = 0; i < 11; ++i) F10ShowCodeNum(500001 + (i % 3), i % 2 ? 5 : 12);
    ASSERT_EQ(History().size(), 10u);
    const std::vector<TRoute> full = History();
    EXPECT_EQ(full.front(), (TRoute{500002, 5}));
    // Back from a full history: e9 shows, the history is e1..e9.
    CC().GoBack();
    EXPECT_EQ(History(), std::vector<TRoute>(full.begin(), full.end() - 1));
    EXPECT_EQ(Window().Frame->Code, full[8].Code);
    EXPECT_EQ(Window().Frame->Page, full[8].Page);
    EXPECT_EQ(CC().LoadRoute(), full[8].Code);
    CC().GoBack();
    EXPECT_EQ(History(), std::vector<TRoute>(full.begin(), full.end() - 2));
    EXPECT_EQ(Window().Frame->Code, full[7].Code);
}

TEST_F(ControlCenterTest, BackThroughThreePages) {
    Init();
    F10ShowCodeNum(500001, 12);
    F10ShowCodeNum(500002, 5);
    F10ShowCodeNum(500003, 16);
    Window().btnPrevClick();
    EXPECT_EQ(History(), (std::vector<TRoute>{{500001, 12}, {500002, 5}}));
    EXPECT_NE(qobject_cast<TFundGLRFrame*>(Window().Frame), nullptr);
    EXPECT_EQ(Window().Frame->Code, 500002);
    // The page left stays alive, hidden, until the next change of frame class.
    ASSERT_NE(Window().PrevFrame, nullptr);
    EXPECT_FALSE(Window().PrevFrame->isVisible());
    Window().btnPrevClick();
    EXPECT_EQ(History(), (std::vector<TRoute>{{500001, 12}}));
    EXPECT_NE(qobject_cast<TFundJJGKFrame*>(Window().Frame), nullptr);
    Window().btnPrevClick();
    EXPECT_TRUE(History().empty());
    EXPECT_FALSE(Window().btnPrev->isVisibleTo(&Window()));
    EXPECT_NE(qobject_cast<TFundJJGKFrame*>(Window().Frame), nullptr);
    Window().btnPrevClick();   // nothing left
    EXPECT_TRUE(History().empty());
}

TEST_F(ControlCenterTest, NavigationButtonsUseTheCodeOfRoutes) {
    Init();
    // Before the first page command the window's own handlers show the page for code 1.
    auto* nav = qobject_cast<TFundNavigateFrame*>(Window().Frame);
    ASSERT_NE(nav, nullptr);
    nav->btnFundJJGK->click();
    EXPECT_NE(qobject_cast<TFundJJGKFrame*>(Window().Frame), nullptr);
    EXPECT_EQ(Window().Frame->Code, 1);
    EXPECT_EQ(History(), (std::vector<TRoute>{{1, 12}}));

    F10ShowCodeNum(500002, 5);
    F10ShowCodeNum(500002, 0);
    nav = qobject_cast<TFundNavigateFrame*>(Window().Frame);
    ASSERT_NE(nav, nullptr);
    nav->btnFundJJGK->click();   // rebound to the control center: the code of Routes.dat
    EXPECT_EQ(Window().Frame->Code, 500002);
    EXPECT_EQ(History().back(), (TRoute{500002, 12}));

    GotoNavigate();
    EXPECT_NE(qobject_cast<TFundNavigateFrame*>(Window().Frame), nullptr);
    EXPECT_EQ(ReadBytes(RoutesFile()), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
    qobject_cast<TFundNavigateFrame*>(Window().Frame)->btnFundJJGK->click();
    EXPECT_EQ(Window().Frame->Code, 1);
}

// On the window's first navigation page, after a code was typed, a button opens that fund's page:
// the page and the title name one fund.
TEST_F(ControlCenterTest, FirstNavigationPageOpensTheFundTheTitleNames) {
    Init();
    Host.show();
    ASSERT_NE(qobject_cast<TFundNavigateFrame*>(Window().Frame), nullptr);
    Table->ForcedResult = "500003";
    ModalWindow wizard("the code-lookup wizard", [](QWidget& w) { QTest::keyClick(qobject_cast<TKeyBoardFrm*>(&w)->Edit1, Qt::Key_Return); },
                       {.Find = ModalOrWizard});
    QTest::keyClick(&Window(), Qt::Key_5);
    ASSERT_TRUE(wizard.Done());
    ASSERT_EQ(Window().RzLabelCodeNum->text(), QStringLiteral("500003"));
    auto* nav = qobject_cast<TFundNavigateFrame*>(Window().Frame);
    ASSERT_NE(nav, nullptr);
    nav->btnFundJJGK->click();
    auto* page = qobject_cast<TFundJJGKFrame*>(Window().Frame);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Code, 500003);
    EXPECT_EQ(Window().RzLabelCodeNum->text(), QStringLiteral("500003"));
    EXPECT_EQ(Window().RzLabelCodeName->text(), QStringLiteral("示例债券"));
    EXPECT_EQ(History().back(), (TRoute{500003, 12}));
}

TEST_F(ControlCenterTest, RoutesFileEdgeCases) {
    Init();
    EXPECT_EQ(CC().LoadRoute(), 1);   // missing
    FILE* f = std::fopen(RoutesFile().c_str(), "wb");
    std::fputc(0x21, f);
    std::fputc(0xA1, f);
    std::fclose(f);
    EXPECT_EQ(CC().LoadRoute(), 0xA121);   // a short file gives what it holds
    // Without System/ nothing is written and nothing is created.
    std::filesystem::remove_all(Folder.Root + "System");
    F10ShowCodeNum(500001, 12);
    EXPECT_FALSE(std::filesystem::exists(Folder.Root + "System"));
    EXPECT_EQ(History().size(), 1u);
}

TEST_F(ControlCenterTest, DestroyResetsTheSingletonAndAllowsANewStart) {
    Init();
    QPointer<TF10Frm> first = CC().FundForm;
    DestroyF10();
    EXPECT_TRUE(first.isNull());
    F10ShowCodeNum(500001, 12);   // nothing
    EXPECT_FALSE(std::filesystem::exists(RoutesFile()));
    DestroyF10();
    Init();
    ASSERT_NE(CC().FundForm, nullptr);
    F10ShowCodeNum(500001, 12);
    EXPECT_TRUE(std::filesystem::exists(RoutesFile()));
}

TEST_F(ControlCenterTest, PreviousAndNextFundStopAtTheTableEnds) {
    Init();
    F10ShowCodeNum(500001, 12);
    Window().btnLastFundClick();   // first entry: nothing before it
    EXPECT_EQ(Window().Code, 500001);
    EXPECT_EQ(History().size(), 1u);
    Window().btnNextFundClick();
    EXPECT_EQ(Window().Code, 500002);
    EXPECT_EQ(Window().Frame->Code, 500002);
    EXPECT_EQ(History().back(), (TRoute{500002, 12}));
    Window().btnNextFundClick();
    Window().btnNextFundClick();   // past the last entry: nothing
    EXPECT_EQ(Window().Code, 500003);
    EXPECT_EQ(History().size(), 3u);
    Window().btnLastFundClick();
    EXPECT_EQ(Window().Code, 500002);
    // A code the table does not hold: next shows the first entry.
    F10ShowCodeNum(123456, 12);
    Window().btnNextFundClick();
    EXPECT_EQ(Window().Code, 500001);
}

TEST_F(ControlCenterTest, AboutBoxGoesThroughTheMessageService) {
    Init();
    F10ShowAbout();
    ASSERT_EQ(Messages.entries.size(), 1);
    EXPECT_TRUE(Messages.entries[0].caption.contains("F10 资料"));
}

TEST_F(ControlCenterTest, AClosedWindowIsForgotten) {
    Init();
    QPointer<TF10Frm> w = CC().FundForm;
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(CC().FundForm, nullptr);
    F10ShowCodeNum(500001, 12);   // no window: nothing happens
    F10ChangeWindowPos();
    EXPECT_FALSE(std::filesystem::exists(RoutesFile()));
}

TEST_F(ControlCenterTest, HideAndShowTheWindow) {
    Init();
    Host.show();
    HideMainF10();
    EXPECT_FALSE(Window().isVisible());
    EXPECT_FALSE(Window().isEnabled());
    ShowMainF10();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(Window().isEnabled());
}

}  // namespace
