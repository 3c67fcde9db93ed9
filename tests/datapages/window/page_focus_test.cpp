// The keys the data pages' title bar promises ("按数字键即弹出键盘精灵可查其它基金资料") reach the key
// path on every page the main window opens, however it was opened: the page takes the keyboard
// focus, so a digit typed next (delivered to the main window's focus widget, as the keyboard's
// are) opens the code-lookup wizard. Before each way in, the focus stands on the main window's
// toolbar, where the window's activation leaves it at the start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QWindow>
#include <QtTest/QTest>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "KeyWizard.h"
#include "LoopbackServer.h"
#include "ModalWindow.h"
#include "PageEmptyPart.h"
#include "PagesFixture.h"
#include "PagesHost.h"
#include "ServiceRecorders.h"
#include "WaitUntil.h"
#include "uShellTables.h"
#include "window/FrmF10.h"
#include "window/uFundNavigateFrame.h"

namespace {

// A code table of three funds; the wizard's list offers fund 3 whatever is typed.
IIstravel* ThreeFunds() {
    auto* table = new TFakeCodeTable({{1, "示例成长"}, {2, "示例价值"}, {3, "示例货币"}});
    table->ForcedResult = "3";
    return table;
}

bool IsMarketTable(int Page) { return Page == 26 || (Page >= 28 && Page <= 32); }

class PageFocus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Host.Start(false));
        Main = Host.Main.get();
        Window = Host.Window;
    }

    // The main window active again, as the window manager leaves it when a window over it (the
    // wizard) closes.
    void ActivateMain() {
        Main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Main));
    }

    // The focus on the main window's first toolbar button.
    void FocusTheToolbar() {
        ActivateMain();
        auto* button = Main->findChild<QToolButton*>(QStringLiteral("RzToolButton1"));
        ASSERT_NE(button, nullptr);
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());
    }

    // Types "5" into the main window as the keyboard does; true when the code-lookup wizard opened
    // with it. Drive acts on the open wizard (Esc by default).
    bool DigitOpensTheWizard(const std::function<void(TKeyBoardFrm*)>& Drive = {}) {
        ActivateMain();
        QString typed;
        ModalWindow wizard("the code-lookup wizard opened by \"5\"", [&](QWidget& w) {
            auto* k = qobject_cast<TKeyBoardFrm*>(&w);
            typed = k->Edit1->text();
            if (Drive) Drive(k);
            else QTest::keyClick(k->Edit1, Qt::Key_Escape);
        }, {.Find = ModalOrWizard, .MayNotAppear = true});
        QTest::keyClick(Main->windowHandle(), Qt::Key_5);
        EXPECT_TRUE(wizard.Done());
        ActivateMain();
        return wizard.Appeared() && typed == QLatin1String("5");
    }

    TempProgramFolder Folder;
    RecordingMessageService Messages;
    ScopedService<MessageService> MessagesGuard{&Messages};
    // A server without files: the pages show that they have no data; the keys are what counts.
    LoopbackServer Server;
    TPagesHost Host{Server.BaseUrl() + "/F10DATA/XFile/", &ThreeFunds};
    TMainFrm* Main = nullptr;
    TF10Frm* Window = nullptr;
};

// Every page command of the main window's menus, from the focus on the toolbar: the page shown
// holds the focus and a digit opens the wizard. The list of the commands and what a digit did is
// printed.
TEST_F(PageFocus, EveryPageOpenedFromTheMenusTakesTheKeys) {
    struct Row {
        std::string Item, Caption;
        int Page;
        bool Focused, Opened;
        std::string Focus;
    };
    std::vector<Row> rows;
    for (const TPageCommandDef& command : PageCommands()) {
        SCOPED_TRACE(command.Item);
        FocusTheToolbar();
        QAction* action = Main->MenuAction(command.Item);
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_TRUE(Window->Frame);
        ASSERT_EQ(Window->Frame->Page, command.Page);
        const TMenuItemDef* item = FindMenuItem(command.Item);
        Row row{command.Item, item ? item->Caption : "", command.Page, Host.FocusInPage(), false, TPagesHost::FocusName()};
        row.Opened = DigitOpensTheWizard();
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 26u);
    int market = 0;
    std::string failed;
    for (const Row& r : rows) {
        market += IsMarketTable(r.Page);
        std::cout << "  " << r.Item << " \"" << r.Caption << "\" page " << r.Page << (IsMarketTable(r.Page) ? " (market table)" : "")
                  << ": focus " << r.Focus << ", a typed digit " << (r.Opened ? "opens the wizard" : "opens NOTHING") << "\n";
        if (!r.Focused || !r.Opened) failed += " " + r.Item + " (page " + std::to_string(r.Page) + ", focus " + r.Focus + ")";
    }
    EXPECT_EQ(market, 6);
    EXPECT_TRUE(failed.empty()) << "a digit typed after these commands opened no wizard or the page had no focus:" << failed;
}

// The other ways a page comes on screen, each from the focus on the toolbar (the window's first
// page from where the start left it, the wizard from the page it was opened on): the page holds
// the focus and a digit opens the wizard.
TEST_F(PageFocus, EveryOtherWayToAPageLeavesItTheKeys) {
    auto click = [](QWidget* w, QPoint at = QPoint()) { QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at); };
    struct Way {
        const char* Name;
        bool FromTheToolbar;
        std::function<void()> Open;
        int Page;   // the page shown afterwards
    };
    const Way ways[] = {
        {"the window's first page, as the start leaves it", false, [] {}, 0},
        {"the toolbar's 最新净值", true, [&] { click(Main->findChild<QToolButton*>(QStringLiteral("RzToolButton5"))); }, 26},
        {"the title bar's 基金导航页", true, [&] { click(Window->btnNav); }, 0},
        {"the navigation page's 基金概况", true, [&] {
             click(qobject_cast<TFundNavigateFrame*>(Window->Frame)->btnFundJJGK);
         }, 12},
        {"the title bar's 后退", true, [&] { click(Window->btnPrev); }, 0},
        {"the navigation page's 资产配置", true, [&] {
             click(qobject_cast<TFundNavigateFrame*>(Window->Frame)->btnFundZCTZ);
         }, 4},
        {"the title bar's 下一只基金", true, [&] { click(Window->btnNextFund); }, 4},
        {"a fund chosen in the wizard opened on the page", false, [&] {
             ASSERT_TRUE(DigitOpensTheWizard([](TKeyBoardFrm* k) { QTest::keyClick(k->Edit1, Qt::Key_Return); }));
             ASSERT_EQ(Window->Code, 3);
         }, 4},
        {"a click on the page's empty part", true, [&] {
             const std::optional<QPoint> at = EmptyPointOfPage(Window->Frame, Window->ScrollBox->viewport());
             ASSERT_TRUE(at.has_value()) << "the page shows no empty part";
             click(Window->Frame, *at);
         }, 4},
        {"a click on the title bar", true, [&] { click(Window->rzLabel10); }, 4},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        if (way.FromTheToolbar) FocusTheToolbar();
        way.Open();
        ASSERT_TRUE(Window->Frame);
        ASSERT_EQ(Window->Frame->Page, way.Page);
        EXPECT_TRUE(Host.FocusInPage()) << "the focus is on " << TPagesHost::FocusName();
        EXPECT_TRUE(DigitOpensTheWizard());
    }
}

}  // namespace
