// The keys the data pages' title bar promises ("按数字键即弹出键盘精灵可查其它基金资料"), typed on the
// main window as a person does it, on a real X server with a window manager: a page opened from a
// menu with the mouse, then a digit typed without a click, opens the code-lookup wizard; so does a
// digit typed after a click on the page's empty part, wherever the focus was before; and a whole
// code typed after a menu command, from its first key, chooses that fund.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QtTest/QTest>

#include <string>

#include "ModalWindow.h"
#include "PageEmptyPart.h"
#include "PagesFixture.h"
#include "PagesHost.h"
#include "SampleWorldFixture.h"
#include "ServiceRecorders.h"
#include "WaitUntil.h"
#include "XPointer.h"
#include "TypeCode.h"
#include "XTypist.h"
#include "kit/FrmChildBase.h"
#include "window/FrmF10.h"

namespace {

// What the window manager and the X server do takes longer on a loaded machine than a window's
// own events: a cap of its own, and every wait still ends as soon as its event has happened.
constexpr std::chrono::milliseconds XDeadline = std::chrono::seconds(60);

class PageKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(World.Written());
        ASSERT_TRUE(Host.Start(true, XDeadline));
        Main = Host.Main.get();
        Window = Host.Window;
    }

    // Types Digit on whatever has the focus now; true when it opened the code-lookup wizard with
    // the digit typed in it (the test closes the wizard then).
    ::testing::AssertionResult DigitOpensTheWizard(const std::string& Where) {
        QString typed;
        ModalWindow wizard("the code-lookup wizard opened by \"5\" typed " + Where, [&](QWidget& w) {
            typed = qobject_cast<TKeyBoardFrm*>(&w)->Edit1->text();
        }, {.Find = ModalOrWizard, .Deadline = XDeadline, .CloseWhenDone = true});
        const ::testing::AssertionResult keys = XTypeText(QStringLiteral("5"), TypingDelayMs());
        const ::testing::AssertionResult opened = wizard.Done();
        if (!keys) return keys;
        if (!opened) return opened;
        if (typed != QLatin1String("5")) return ::testing::AssertionFailure() << "the wizard opened with \"" << typed.toStdString() << "\"";
        // The wizard has gone and the main window has the keys again before the next step.
        return WaitUntil("the main window active again", [&] { return Main->isActiveWindow(); }, XDeadline);
    }

    // Opens Item of the menu Menu with the mouse, as a person does.
    ::testing::AssertionResult OpenFromMenu(const char* Menu, const char* Item) {
        auto* menu = Main->findChild<QMenu*>(QString::fromLatin1(Menu));
        QAction* item = Main->MenuAction(Item);
        if (!menu || !item) return ::testing::AssertionFailure() << "no menu item " << Menu << " / " << Item;
        QMenuBar* bar = Main->menuBar();
        if (auto clicked = XClick(bar, bar->actionGeometry(menu->menuAction()).center()); !clicked) return clicked;
        if (auto shown = WaitUntil(std::string("the menu ") + Menu + " open", [&] { return menu->isVisible(); }, XDeadline); !shown)
            return shown;
        if (auto clicked = XClick(menu, menu->actionGeometry(item).center()); !clicked) return clicked;
        return WaitUntil(std::string("the menu ") + Menu + " closed", [&] { return !menu->isVisible(); }, XDeadline);
    }

    TempProgramFolder Folder{false};
    TSampleWorld World{Folder.Root};
    RecordingMessageService Messages;
    ScopedService<MessageService> MessagesGuard{&Messages};
    // The sample server, with the suite's own code table read from the program folder.
    TPagesHost Host{World.DataUrl(), &CreateIstravelObject};
    TMainFrm* Main = nullptr;
    TF10Frm* Window = nullptr;
};

TEST_F(PageKeys, KeysTypedOnAPageOpenedFromTheMenusOrClickedReachTheWizard) {
    // The first page the host shows, before any command.
    EXPECT_TRUE(DigitOpensTheWizard("on the first page of the main window"));

    struct Case {
        const char* Menu;
        const char* Item;
        int Page;
    };
    const Case cases[] = {
        {"N3", "ZCTZMenu", 4},      // 组合分析 → 资产配置及调整
        {"N11", "ZCFZMenu", 23},    // 财务状况 → 资产负债表
        {"N4", "JJGKMenu", 12},     // 基本资料 → 基金概况
        {"N2", "SSJJJZMenu", 26},   // 价值分析 → 实时净值排名
        {"NoUse", "GLRMenu", 5},    // 基金公司 → 基金管理公司概况
        {"NoUse1", "NEWSMenu", 10}, // 实时资讯 → 资讯与评论
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.Menu) + " / " + c.Item;
        SCOPED_TRACE(name);
        ASSERT_TRUE(OpenFromMenu(c.Menu, c.Item));
        ASSERT_TRUE(WaitUntil("page " + std::to_string(c.Page) + " shown",
                              [&] { return Window->Frame && Window->Frame->Page == c.Page && Window->Frame->isVisible(); }, XDeadline));
        // Each failed step waits out its deadline: the first one ends the test, whose later steps
        // would only wait again (the offscreen table names every page).
        ASSERT_TRUE(DigitOpensTheWizard("after " + name + ", without a click"));

        // The focus on the main window's toolbar, where its activation leaves it at the start, then
        // a click on the page's empty part.
        Main->findChild<QWidget*>(QStringLiteral("RzToolButton1"))->setFocus();
        const std::optional<QPoint> empty = EmptyPointOfPage(Window->Frame, Window->ScrollBox->viewport());
        ASSERT_TRUE(empty.has_value()) << "page " << c.Page << " shows no empty part";
        ASSERT_TRUE(XClick(Window->Frame, *empty));
        ASSERT_TRUE(WaitUntil("the focus in page " + std::to_string(c.Page) + " after the click on its empty part",
                              [&] { return Host.FocusInPage(); }, XDeadline));
        ASSERT_TRUE(DigitOpensTheWizard("after a click on the empty part of page " + std::to_string(c.Page)));
    }

    // A whole code typed after a menu command, from its first key, without a click: the fund typed
    // is the page's fund (a table of 9,000 funds in which a lost or moved key names another one).
    ASSERT_TRUE(WriteTypingCodeTable(Folder.Root + "System/FundCodeTable.F10"));
    ASSERT_TRUE(OpenFromMenu("N4", "JJJLMenu"));
    ASSERT_TRUE(WaitUntil("page 14 shown", [&] { return Window->Frame && Window->Frame->Page == 14; }, XDeadline));
    const TTypedCode typed = TypeCode(QStringLiteral("003003"), int(XDeadline.count()));
    EXPECT_TRUE(typed.Typed) << typed.Errors.toStdString();
    EXPECT_FALSE(typed.LookupLeftOpen) << "the lookup was still open after the last key";
    EXPECT_EQ(Window->Code, 3003);
    EXPECT_EQ(Window->Frame->Code, 3003);
}

}  // namespace
