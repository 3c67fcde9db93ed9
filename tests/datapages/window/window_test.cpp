// The F10 window's key path and the code-lookup wizard, frame placement, the frame base's
// posted messages and no-data panel.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/AtomicFile.h"
#include "kit/FrmChildBase.h"
#include "KeyWizard.h"
#include "PagesFixture.h"
#include "FileTreeServer.h"
#include "LoopbackServer.h"
#include "ServiceRecorders.h"
#include "WaitUntil.h"
#include "download/HttpClient.h"
#include "window/frmFund.h"
#include "window/uFundNavigateFrame.h"
#include "uVirtualKey.h"

namespace {

// Page frames of given widths, standing in for the pages.
template <int Width>
class SizedFrame : public TChildBaseFrame {
public:
    explicit SizedFrame(QWidget* Owner = nullptr) : TChildBaseFrame(Owner) { setFixedSize(Width, 500); }
};
using FrameA = SizedFrame<581>;
using FrameB = SizedFrame<681>;

struct NavRecord {
    std::vector<std::pair<int32_t, uint8_t>> Calls;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Table = new TFakeCodeTable({{500001, "示例成长"}, {500002, "示例价值"}, {510050, "上证五零"}});
        Window.resize(963, 723);
        Window.SetCodeTable(Table);
        Window.OnNavigate = [this](int32_t c, uint8_t p) { Nav.Calls.push_back({c, p}); };
        Window.show();
    }
    void TearDown() override { Table->Release(); }
    // Types Key on the window's page and lets Drive act on the wizard.
    void TypeKey(uint16_t Key, std::function<void(TKeyBoardFrm*)> Drive) {
        ModalWindow wizard("the code-lookup wizard", [Drive](QWidget& w) { Drive(qobject_cast<TKeyBoardFrm*>(&w)); },
                           {.Find = ModalOrWizard});
        Window.TVModulesKeyDown(nullptr, Key, Qt::NoModifier);
        EXPECT_TRUE(wizard.Done());
    }

    TempProgramFolder Folder;
    TFakeCodeTable* Table;
    TFundFrm Window;
    NavRecord Nav;
    RecordingMessageService Messages;
    ScopedService<MessageService> Guard{&Messages};
};

TEST_F(WindowTest, WizardOpensWithTheTypedDigitAndEnterChoosesTheFirstMatch) {
    auto* frame = new FrameB;
    Window.SetFrame(frame);
    frame->Page = 12;
    QStringList lines;
    QString edit;
    int cursor = -1;
    TypeKey('5', [&](TKeyBoardFrm* w) {
        ASSERT_NE(w, nullptr);
        edit = w->Edit1->text();
        cursor = w->Edit1->cursorPosition();
        for (int i = 0; i < w->ListBox1->count(); ++i) lines << w->ListBox1->item(i)->text();
        QTest::keyClick(w->Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(edit, "5");
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(lines, (QStringList{"[500001]  [示例成长]        ,500001", "[500002]  [示例价值]        ,500002",
                                  "[510050]  [上证五零]        ,510050"}));
    EXPECT_GE(Table->Loaded.size(), 1u);
    EXPECT_EQ(Table->Loaded.back(), Folder.Root + "System/FundCodeTable.F10");
    // Same frame object, new code, one navigation entry for the page.
    EXPECT_EQ(Window.Frame, frame);
    EXPECT_EQ(Window.Code, 500001);
    EXPECT_EQ(frame->Code, 500001);
    EXPECT_EQ(Nav.Calls, (std::vector<std::pair<int32_t, uint8_t>>{{500001, 12}}));
}

TEST_F(WindowTest, KeysOnTheNavigationPageReachTheWizard) {
    ASSERT_NE(qobject_cast<TFundNavigateFrame*>(Window.Frame), nullptr);
    Table->ForcedResult = "500002";
    ModalWindow wizard("the code-lookup wizard", [](QWidget& w) { QTest::keyClick(qobject_cast<TKeyBoardFrm*>(&w)->Edit1, Qt::Key_Return); },
                       {.Find = ModalOrWizard});
    QTest::keyClick(&Window, Qt::Key_5);
    EXPECT_TRUE(wizard.Done());
    EXPECT_EQ(Window.Code, 500002);
    EXPECT_EQ(Nav.Calls, (std::vector<std::pair<int32_t, uint8_t>>{{500002, 0}}));
}

TEST_F(WindowTest, EscapeAndEmptyingTheEditChooseNothing) {
    Window.SetCode(500002);
    TypeKey('5', [](TKeyBoardFrm* w) { QTest::keyClick(w->Edit1, Qt::Key_Escape); });
    TypeKey('5', [](TKeyBoardFrm* w) {
        w->ListBox1->setFocus();
        QTest::keyClick(w->ListBox1, Qt::Key_Escape);
    });
    TypeKey('5', [](TKeyBoardFrm* w) { QTest::keyClick(w->Edit1, Qt::Key_Backspace); });
    EXPECT_EQ(Window.Code, 500002);
    EXPECT_TRUE(Nav.Calls.empty());
}

// A fund's code and a name of sixteen Chinese characters stand whole in the wizard's list, in the
// wizard's own font, and the wizard stays at the window's lower right inside the window.
TEST_F(WindowTest, WizardListShowsALongNameWhole) {
    Table->Entries.push_back({500003, "示例沪深三百指数增强证券投资基金"});
    Table->ForcedResult = "500003";
    int shown = 0, needed = 0;
    QRect wizardRect;
    TypeKey('5', [&](TKeyBoardFrm* w) {
        ASSERT_EQ(w->ListBox1->count(), 1);
        const QString line = w->ListBox1->item(0)->text();
        needed = w->ListBox1->fontMetrics().horizontalAdvance(line.left(line.lastIndexOf(']') + 1));
        shown = w->ListBox1->viewport()->width();
        wizardRect = w->geometry();
        QTest::keyClick(w->Edit1, Qt::Key_Escape);
    });
    EXPECT_GT(needed, 0);
    EXPECT_LE(needed, shown);
    EXPECT_LE(wizardRect.width(), Window.width());
}

TEST_F(WindowTest, ListKeysAppendToTheEdit) {
    QString edit;
    bool editFocused = false;
    TypeKey('5', [&](TKeyBoardFrm* w) {
        w->ListBox1->setFocus();
        QTest::keyClick(w->ListBox1, Qt::Key_1, Qt::KeypadModifier);
        edit = w->Edit1->text();
        editFocused = w->focusWidget() == w->Edit1;
        QTest::keyClick(w->Edit1, Qt::Key_Down);
        QTest::keyClick(w->ListBox1, Qt::Key_Return);
    });
    EXPECT_EQ(edit, "51");
    EXPECT_TRUE(editFocused);
    EXPECT_EQ(Window.Code, 510050);
}

TEST_F(WindowTest, OnlyOneToSixDigitChoicesAreTaken) {
    Window.SetCode(500002);
    // A name holding a comma: the code piece after the last comma is taken.
    Table->Entries.push_back({500003, "甲,乙基金"});
    Table->ForcedResult = "500003";
    TypeKey('5', [](TKeyBoardFrm* w) { QTest::keyClick(w->Edit1, Qt::Key_Return); });
    EXPECT_EQ(Window.Code, 500003);
    // A search piece that is not a code gives a line whose code piece is not digits: ignored.
    Table->ForcedResult = "ABCDEFG";
    TypeKey('5', [](TKeyBoardFrm* w) { QTest::keyClick(w->Edit1, Qt::Key_Return); });
    EXPECT_EQ(Window.Code, 500003);
    // An empty list: Enter chooses nothing.
    Table->ForcedResult.clear();
    TypeKey('9', [](TKeyBoardFrm* w) { QTest::keyClick(w->Edit1, Qt::Key_Return); });
    EXPECT_EQ(Window.Code, 500003);
}

TEST_F(WindowTest, QuickSeekHandsBackCodeAndName) {
    QString text = "old";
    uint16_t key = 'A' ;
    Table->ForcedResult = "500002";
    ModalWindow wizard("the code-lookup wizard", [](QWidget& w) {
        auto* k = qobject_cast<TKeyBoardFrm*>(&w);
        EXPECT_EQ(k->Edit1->text(), "a");
        QTest::keyClick(k->Edit1, Qt::Key_Return);
    }, {.Find = ModalOrWizard});
    Window.TVModulesQuickSeek(nullptr, key, Qt::NoModifier, text);
    EXPECT_TRUE(wizard.Done());
    EXPECT_EQ(text, "500002,示例价值");
    EXPECT_EQ(Window.Code, 0);
    key = VK::Left;
    Window.TVModulesQuickSeek(nullptr, key, Qt::NoModifier, text);
    EXPECT_EQ(text, "");
}

TEST_F(WindowTest, InputMethodKeyShowsTheMessage) {
    uint16_t key = VK::ProcessKey;
    Window.TVModulesKeyDown(nullptr, key, Qt::NoModifier);
    ASSERT_EQ(Messages.entries.size(), 1);
    EXPECT_EQ(Messages.entries[0].caption, "提示");
    EXPECT_EQ(Messages.entries[0].text, "您现在可能是在中文输入法状态下，请先退出中文输入法状态再输入！");
    EXPECT_EQ(Messages.entries[0].icon, MessageService::Icon::Information);
}

TEST_F(WindowTest, WithoutCodeTableTheKeyPathDoesNothing) {
    TFundFrm bare;
    bare.SetCode(500001);
    uint16_t key = '5';
    bare.TVModulesKeyDown(nullptr, key, Qt::NoModifier);   // no wizard opens (it would block)
    EXPECT_EQ(bare.RzLabelCodeNum->text(), "");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WindowTest, KeyMapTable) {
    const std::pair<uint16_t, uint16_t> cases[] = {{27, 27}, {33, 33}, {34, 34}, {37, 37}, {40, 40}, {48, 48},
                                                   {57, 57}, {96, 48}, {103, 55}, {105, 57}, {65, 65}, {90, 90},
                                                   {112, 112}, {123, 123}, {13, 0}, {8, 0}, {229, 0}, {124, 0}};
    for (const auto& [key, mapped] : cases) {
        TKeyMap m;
        m.SetKey(key);
        EXPECT_EQ(m.Map(0), mapped) << key;
    }
    EXPECT_EQ(TKeyMap::KeyText(55), "7");
    EXPECT_EQ(TKeyMap::KeyText(65), "a");
}

TEST_F(WindowTest, FramesArePlacedAndKeptAlive) {
    // The navigation frame (590 x 454) is centred both ways.
    ASSERT_NE(qobject_cast<TFundNavigateFrame*>(Window.Frame), nullptr);
    const int vw = Window.ScrollBoxWidth(), vh = Window.ScrollBoxHeight();
    EXPECT_EQ(Window.Frame->pos(), QPoint((vw - 590) / 2, std::max(0, (vh - 454) / 2)));
    QPointer<TChildBaseFrame> nav = Window.Frame;
    auto* glr = new FrameA;
    Window.SetFrame(glr);
    EXPECT_EQ(Window.PrevFrame, nav.data());
    // A page takes the window's width (at least its own design width), from the left edge.
    EXPECT_EQ(glr->pos(), QPoint(0, 0));
    EXPECT_EQ(glr->width(), std::max(vw, 581));
    // Same class: the new frame is freed at once and the shown one stays.
    QPointer<FrameA> second = new FrameA;
    Window.SetFrame(second);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(Window.Frame, glr);
    Window.SetFrame(new FrameB);
    EXPECT_EQ(Window.PrevFrame, glr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(nav.isNull());
    // A frame wider than the scroll box sits at the left.
    Window.resize(500, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window.Frame->x(), 0);
}

TEST_F(WindowTest, AFrameAlignedToTheClientFollowsTheScrollBox) {
    auto* frame = new SizedFrame<300>;
    frame->setMinimumSize(0, 0);
    frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    frame->AlignClient = true;
    Window.SetFrame(frame);
    EXPECT_EQ(frame->geometry(), QRect(0, 0, Window.ScrollBoxWidth(), Window.ScrollBoxHeight()));
    Window.resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->geometry(), QRect(0, 0, Window.ScrollBoxWidth(), Window.ScrollBoxHeight()));
}

TEST_F(WindowTest, AccountBookVariantKeepsOneCodeTableForTheProgram) {
    int created = 0;
    TFakeCodeTable* made = nullptr;
    for (int i = 0; i < 2; ++i) {
        TKeyBoardFrm wizard;
        wizard.UseGlobalCodeTable = true;
        wizard.CreateCodeTable = [&] {
            ++created;
            return made = new TFakeCodeTable({{500001, "示例成长"}});
        };
        wizard.LoadCodeTable();
        wizard.Edit1->setText("5");
        EXPECT_EQ(wizard.ListBox1->count(), 1);
    }
    EXPECT_EQ(created, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Loaded.size(), 2u);   // the table file is read at every opening
    TKeyBoardFrm::GlobalCodeTable().reset();
}

TEST(KeyWizardTest, WithoutTheTableFileNothingIsListedNorCreated) {
    TempProgramFolder folder(false);
    int created = 0;
    TKeyBoardFrm wizard;
    wizard.UseGlobalCodeTable = true;
    wizard.CreateCodeTable = [&] { ++created; return static_cast<IIstravel*>(nullptr); };
    wizard.LoadCodeTable();
    wizard.Edit1->setText("5");
    EXPECT_EQ(created, 0);
    EXPECT_EQ(wizard.ListBox1->count(), 0);
    wizard.AcceptSelection();
    EXPECT_EQ(wizard.GetSelectedCode(), "");
}

// While the wizard runs, the rest of the application is closed to input as under a modal window:
// keys sent to another window are the wizard's, in order; clicks there do nothing. Once it has
// closed, that window takes its keys and clicks again.
TEST_F(WindowTest, WhileTheWizardRunsOtherWindowsKeysAreItsAndTheirClicksAreRefused) {
    QWidget other;
    auto* edit = new QLineEdit(&other);
    auto* button = new QPushButton(QStringLiteral("按钮"), &other);
    button->move(0, 40);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    other.show();
    ASSERT_TRUE(WaitShown(other));
    QString typed;
    TypeKey('5', [&](TKeyBoardFrm* w) {
        for (Qt::Key k : {Qt::Key_0, Qt::Key_0, Qt::Key_0}) QTest::keyClick(edit, k);
        QTest::mouseClick(button, Qt::LeftButton);
        typed = w->Edit1->text();
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    EXPECT_EQ(typed, "5000");
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(TKeyBoardFrm::Running(), nullptr);
    QTest::keyClick(edit, Qt::Key_7);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(edit->text(), "7");
    EXPECT_EQ(clicks, 1);
}

// The window keeps one wizard, readied behind it: made hidden with its window created, the table
// file loaded once, nothing of the readying left in it. Later openings read the file again only
// when it has changed, and a table given to the window is read at its next opening.
TEST_F(WindowTest, TheKeptWizardIsReadiedOnceAndReadsTheTableFileAgainOnlyWhenItChanges) {
    auto* keeper = Window.findChild<TKeptKeyWizard*>();
    ASSERT_NE(keeper, nullptr);
    ASSERT_TRUE(WaitUntil("the wizard readied", [&] { return keeper->Ready(); }));
    const QList<TKeyBoardFrm*> made = Window.findChildren<TKeyBoardFrm*>();
    ASSERT_EQ(made.size(), 1);
    TKeyBoardFrm* wizard = made[0];
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(wizard->testAttribute(Qt::WA_WState_Created));
    EXPECT_TRUE(wizard->Edit1->text().isEmpty());
    EXPECT_EQ(wizard->ListBox1->count(), 0);
    const std::string file = Folder.Root + "System/FundCodeTable.F10";
    EXPECT_EQ(Table->Loaded, std::vector<std::string>{file});

    const auto replace = [&] { ASSERT_TRUE(WriteFileAtomic(file, std::vector<uint8_t>{'x'})); };
    auto* other = new TFakeCodeTable({{500001, "示例成长"}});
    struct Case {
        const char* What;
        std::function<void()> Before;
        size_t Reads, OtherReads;
    } cases[] = {
        {"the file unchanged", {}, 1, 0},
        {"the file still unchanged", {}, 1, 0},
        {"the file replaced", replace, 2, 0},
        {"the file unchanged since", {}, 2, 0},
        {"another table given to the window", [&] { Window.SetCodeTable(other); }, 2, 1},
        {"the other table, the file unchanged", {}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.Before) c.Before();
        TypeKey('5', [&](TKeyBoardFrm* w) {
            EXPECT_EQ(w, wizard);
            QTest::keyClick(w->Edit1, Qt::Key_Escape);
        });
        EXPECT_EQ(Table->Loaded.size(), c.Reads);
        EXPECT_EQ(other->Loaded.size(), c.OtherReads);
    }
    EXPECT_EQ(Window.findChildren<TKeyBoardFrm*>().size(), 1);
    Window.SetCodeTable(Table);
    other->Release();
}

// Every opening of the kept wizard starts as a new wizard does, whatever the last one left: the
// edit holds the one key typed, the list the table's matches as they are now, and a choice made
// before is no choice of this opening, however it closes.
TEST_F(WindowTest, EveryOpeningOfTheKeptWizardStartsAfresh) {
    TypeKey('5', [](TKeyBoardFrm* w) {
        QTest::keyClick(w->Edit1, Qt::Key_1);
        QTest::keyClick(w->Edit1, Qt::Key_Down);
        QTest::keyClick(w->ListBox1, Qt::Key_Return);
    });
    ASSERT_EQ(Window.Code, 510050);
    struct Opened {
        QString Edit;
        int Cursor = -1;
        bool EditFocused = false;
        QStringList Lines;
        int Row = -1;
    };
    const auto opening = [&](std::function<void(TKeyBoardFrm*)> Close) {
        Opened o;
        TypeKey('5', [&](TKeyBoardFrm* w) {
            o.Edit = w->Edit1->text();
            o.Cursor = w->Edit1->cursorPosition();
            o.EditFocused = w->focusWidget() == w->Edit1;
            for (int i = 0; i < w->ListBox1->count(); ++i) o.Lines << w->ListBox1->item(i)->text();
            o.Row = w->ListBox1->currentRow();
            Close(w);
        });
        return o;
    };
    const QStringList all{"[500001]  [示例成长]        ,500001", "[500002]  [示例价值]        ,500002",
                          "[510050]  [上证五零]        ,510050"};
    // Closed by the title bar's button: nothing chosen, though the last opening chose a fund.
    Opened o = opening([](TKeyBoardFrm* w) { w->close(); });
    EXPECT_EQ(o.Edit, "5");
    EXPECT_EQ(o.Cursor, 1);
    EXPECT_TRUE(o.EditFocused);
    EXPECT_EQ(o.Lines, all);
    EXPECT_EQ(o.Row, 0);
    EXPECT_EQ(Window.Code, 510050);
    EXPECT_EQ(Nav.Calls.size(), 1u);
    // The same key again, the table's answer changed meanwhile: the list is the new answer.
    Table->ForcedResult = "500002";
    o = opening([](TKeyBoardFrm* w) { QTest::keyClick(w->Edit1, Qt::Key_Return); });
    EXPECT_EQ(o.Edit, "5");
    EXPECT_EQ(o.Lines, QStringList{all[1]});
    EXPECT_EQ(Window.Code, 500002);
    EXPECT_EQ(Nav.Calls.size(), 2u);
}

// A kept wizard is handed out only while it is not running: one opened from within its own run
// is another wizard, and the kept one is handed out again once its run has ended.
TEST(KeptKeyWizardTest, ARunningWizardIsNotHandedOutAgain) {
    TempProgramFolder folder;
    QWidget owner;
    TKeptKeyWizard keeper(&owner, [] { return static_cast<IIstravel*>(nullptr); });
    QPointer<TKeyBoardFrm> wizard = keeper.Take();
    ASSERT_NE(wizard, nullptr);
    TKeyBoardFrm* duringRun = wizard;
    ModalWindow running("the kept wizard", [&](QWidget& w) {
        duringRun = keeper.Take();
        static_cast<TKeyBoardFrm&>(w).reject();
    }, {.Find = ModalOrWizard});
    wizard->exec();
    EXPECT_TRUE(running.Done());
    EXPECT_EQ(duringRun, nullptr);
    EXPECT_EQ(keeper.Take(), wizard.data());
}

class CountingFrame : public TChildBaseFrame {
public:
    int Data = 0, DateList = 0, Extra = 0;

protected:
    void WMF10Data() override { ++Data; }
    void WMF10DateList() override { ++DateList; }
    void WMF10Extra() override { ++Extra; }
};

TEST(FrameBase, PostedMessagesRunTheirHandlersOnceEach) {
    CountingFrame f;
    f.PostF10Message(WM_F10_DATELIST);
    f.PostF10Message(WM_F10_DATELIST);
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) f.PostF10Message(WM_F10_DATA);
        f.PostF10Message(WM_F10_EXTRA);
    });
    worker.join();
    EXPECT_EQ(f.DateList, 0);   // nothing runs before the event loop
    QCoreApplication::sendPostedEvents(&f);
    // Messages of one kind posted before the first is handled run its handler once.
    EXPECT_EQ(f.DateList, 1);
    EXPECT_EQ(f.Data, 1);
    EXPECT_EQ(f.Extra, 1);
    // Once handled, a new message of that kind runs the handler again.
    f.PostF10Message(WM_F10_DATELIST);
    QCoreApplication::sendPostedEvents(&f);
    EXPECT_EQ(f.DateList, 2);
    EXPECT_EQ(f.Data, 1);
}

// A message posted while its handler runs (the record changed again) is not lost.
class RepostingFrame : public TChildBaseFrame {
public:
    int Data = 0;

protected:
    void WMF10Data() override {
        if (++Data == 1) PostF10Message(WM_F10_DATA);
    }
};

TEST(FrameBase, MessagePostedDuringItsHandlerRunsAgain) {
    RepostingFrame f;
    f.PostF10Message(WM_F10_DATA);
    QCoreApplication::sendPostedEvents(&f);
    QCoreApplication::sendPostedEvents(&f);
    EXPECT_EQ(f.Data, 2);
}

// The no-data panel lies whole inside its page, centred across it, at its design top or the top
// asked for; it is centred again when the page's size changes.
TEST(FrameBase, NoDataPanelPlacement) {
    FrameA f;
    ASSERT_EQ(f.size(), QSize(581, 500));
    f.show();
    f.ShowNoData(-1, -1);
    EXPECT_EQ(f.pnlNoData->geometry(), QRect(144, 104, 293, 96));
    EXPECT_FALSE(f.pnlNoData->isHidden());
    f.ShowNoData(10, 20);
    EXPECT_EQ(f.pnlNoData->pos(), QPoint(144, 20));
    // A top too low for the page: the page grows to hold the panel, and takes its own height
    // again when the panel no longer needs the room.
    f.ShowNoData(-1, 450);
    EXPECT_EQ(f.pnlNoData->pos(), QPoint(144, 450));
    EXPECT_TRUE(f.rect().contains(f.pnlNoData->geometry())) << f.height();
    f.ShowNoData(-1, 104);
    EXPECT_EQ(f.height(), 500);
    f.setFixedSize(781, 400);
    EXPECT_TRUE(WaitUntil("the panel centred across the wider page", [&] { return f.pnlNoData->pos() == QPoint(244, 104); }))
        << f.pnlNoData->x();
    f.HideNoData();
    EXPECT_TRUE(f.pnlNoData->isHidden());
}

// A page shorter than the panel needs below its top (a title strip and an empty table) grows to
// hold it whole while it shows, its parts staying where they are, and takes its own height again
// once the panel goes.
TEST(FrameBase, ShortPageGrowsToHoldTheNoDataPanel) {
    TChildBaseFrame f;
    auto* column = new QVBoxLayout(&f);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new QFrame(&f);
    strip->setFixedHeight(25);
    auto* table = new QFrame(&f);
    table->setFixedHeight(77);
    column->addWidget(strip);
    column->addWidget(table);
    f.setFixedSize(623, 102);
    f.show();
    f.ShowNoData(-1, -1);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(f.rect().contains(f.pnlNoData->geometry())) << f.height();
    EXPECT_EQ(f.pnlNoData->y(), 104);
    EXPECT_EQ(strip->y(), 0);
    EXPECT_EQ(table->y(), 25);
    f.HideNoData();
    EXPECT_EQ(f.height(), 102);
    EXPECT_EQ(f.minimumHeight(), 102);
    EXPECT_EQ(f.maximumHeight(), 102);
}

// While the data server cannot be reached, the no-data panel says so instead of "no data"; once a
// download reaches it again, the panel is back to saying there is no data.
TEST(FrameBase, NoDataPanelSaysWhenTheServerCannotBeReached) {
    TempFolder root;
    TFileTreeServer first(root.Path());
    ASSERT_TRUE(first.Start());
    const int port = first.Port();
    const std::string base = first.BaseUrl();
    first.Stop();
    FrameA f;
    f.SetConfigCenter(new TFakeConfigCenter(base + "/F10DATA/XFile/", true));
    f.ShowNoData(-1, -1);
    EXPECT_EQ(f.imgNoData->accessibleName(), QStringLiteral("暂无相关数据"));
    std::vector<uint8_t> body;
    EXPECT_TRUE(HttpGet(base + "/F10DATA/XFile/Fund/JJGK/000001/000001_General.F10", body).Unreachable);
    f.ShowNoData(-1, -1);
    EXPECT_EQ(f.imgNoData->accessibleName(), QStringLiteral("无法连接数据服务器"));
    TFileTreeServer again(root.Path());
    ASSERT_TRUE(again.Start("127.0.0.1", port));
    EXPECT_FALSE(HttpGet(base + "/F10DATA/XFile/Fund/JJGK/000001/000001_General.F10", body).Unreachable);
    f.ShowNoData(-1, -1);
    EXPECT_EQ(f.imgNoData->accessibleName(), QStringLiteral("暂无相关数据"));
}

}  // namespace
