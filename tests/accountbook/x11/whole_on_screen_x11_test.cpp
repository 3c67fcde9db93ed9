// The account book's windows open whole on a 1280 x 800 screen under a real window manager, frame
// and title bar included, opened as the program opens them: the login window, the account's main
// window over it, and each window of the account over that.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest/QTest>

#include <chrono>
#include <functional>
#include <memory>

#include "QuendalFixture.h"
#include "WaitUntil.h"
#include "TradeRecords.h"
#include "frmCCMX.h"
#include "frmCZZN.h"
#include "frmDinTou.h"
#include "frmEditOurFund.h"
#include "frmInvestLogin.h"
#include "frmLSYK.h"
#include "frmManageInvest.h"
#include "frmZCPZ.h"
#include "uAccountFiles.h"

namespace {

constexpr int WaitMs = 60000;

class WholeOnScreen : public QuendalTest {};

std::string Text(const QRect& R) {
    return std::to_string(R.x()) + "," + std::to_string(R.y()) + " " + std::to_string(R.width()) + "x" +
           std::to_string(R.height());
}

// Waits until Window is on the screen, the window manager has framed it (its frame is known), and
// the frame lies whole on Window's screen; a failure names the step that did not come.
::testing::AssertionResult FramedAndWhole(QWidget& Window) {
    ::testing::AssertionResult step = WaitUntil(
        "the window on the screen", [&] { return Window.windowHandle() && Window.windowHandle()->isExposed(); },
        std::chrono::milliseconds(WaitMs));
    if (step)
        step = WaitUntil("the window manager's frame around the window",
                         [&] { return Window.frameGeometry() != Window.geometry(); }, std::chrono::milliseconds(WaitMs));
    const QRect area = Window.screen()->availableGeometry();
    if (step) step = WaitUntil("the frame whole on the screen", [&] { return area.contains(Window.frameGeometry()); });
    return step << " (the frame " << Text(Window.frameGeometry()) << " on " << Text(area) << ")";
}

TEST_F(WholeOnScreen, EveryWindowOfTheAccountOpensWholeOverTheWindowsBelowIt) {
    const std::string prefix = Path("Data/Account/tester");
    TArrAllRecord trades{MakeTrade(ttPurchaseFront, "000001", "示例成长混合", 20070105, 1.0, 1000, 1.5),
                         MakeTrade(ttPurchaseFront, "000002", "示例价值精选", 20070205, 1.2, 500, 1.5)};
    ASSERT_TRUE(SaveTrades(prefix, AccountHeader{}, trades));
    ASSERT_EQ(QApplication::primaryScreen()->size(), QSize(1280, 800));

    TInvestLogin login;
    login.show();
    EXPECT_TRUE(FramedAndWhole(login));
    TSuperviseInvest main(&login);
    main.AccountPrefix = prefix;
    main.RefreshAccount();
    main.show();
    EXPECT_TRUE(FramedAndWhole(main));

    struct Case {
        const char* Name;
        std::function<std::unique_ptr<QWidget>()> Open;
    };
    const Case cases[] = {
        {"历史盈亏", [&] { auto w = std::make_unique<TLSYK>(&main); w->Entry(prefix); return std::unique_ptr<QWidget>(std::move(w)); }},
        {"持仓明细", [&] { auto w = std::make_unique<TCCMX>(&main); w->Entry(prefix); return std::unique_ptr<QWidget>(std::move(w)); }},
        {"交易列表", [&] { auto w = std::make_unique<TCZZN>(&main); w->Entry(prefix, QString()); return std::unique_ptr<QWidget>(std::move(w)); }},
        {"资产配置", [&] { auto w = std::make_unique<TZCPZ>(&main); w->Entry(prefix); return std::unique_ptr<QWidget>(std::move(w)); }},
        {"关注基金", [&] { auto w = std::make_unique<TEditOurFund>(&main); w->Entry(prefix); return std::unique_ptr<QWidget>(std::move(w)); }},
        {"定投计划", [&] { auto w = std::make_unique<TAddDinTou>(&main); w->OpenAccount(prefix); return std::unique_ptr<QWidget>(std::move(w)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<QWidget> window = c.Open();
        window->show();
        EXPECT_TRUE(FramedAndWhole(*window));
        window->close();
    }
}

}  // namespace
