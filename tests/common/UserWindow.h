#pragma once
// The data pages at the size the user has them: Olvenar's own main window as a window manager
// maximises it on the 1280 x 800 design screen, with the F10 window built in its client panel by
// the program's own start-up; and the same main window narrowed to 1000 x 700.
//
//     TUserWindow user(table, config);        // main window maximised, F10 window in it
//     F10ShowCodeNum(500001, 12);
//     ExpectFiguresWhole(&user.F10());
//     user.Narrow();                          // 1000 x 700 with its frame
//     ExpectFiguresWhole(&user.F10());
//     TUserWindow small(table, config, TUserStart::Narrow);   // starts at 1000 x 700
//
// Qt's offscreen platform draws no window frame (the fit tests' screen turns its frame margins
// off), so the fixture places the main window where openbox, the window manager of the X11 tests,
// puts it: maximised, below a title bar of 19 pixels; a normal window with a border of 1 pixel at
// the sides, a title bar of 20 and a bottom handle of 5. The F10 window is then 1277 x 686 as the
// user sees it (the client panel less the room the data pages leave), not a fixed host.
//
// The program folder must hold System/ (the start-up reads System/config.ini; one is written
// when missing). Link the test with olvenarcore.
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>

#include "FrmMain.h"
#include "DownloadsDone.h"
#include "ItemViewFit.h"
#include "WaitUntil.h"
#include "base/uCommonFuncs.h"
#include "download/uDownCenter.h"
#include "window/FrmF10.h"
#include "window/frmFund.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"

using itemviewfit::kFrameBottom;
using itemviewfit::kFrameSide;
using itemviewfit::kFrameTitle;
using itemviewfit::kMaximisedTitleBar;
// The narrow window of the fit tests, with its frame.
inline constexpr int kNarrowWidth = 1000, kNarrowHeight = 700;

// Where the main window starts: maximised, or as a normal window of 1000 x 700 with its frame
// (a user who never maximised it: every page opens at that size, not narrowed after it filled).
enum class TUserStart { Maximised, Narrow };

// A rectangle as a failure message shows it: "x,y wxh".
inline std::string RectText(const QRect& R) {
    return std::to_string(R.x()) + "," + std::to_string(R.y()) + " " + std::to_string(R.width()) + "x" +
           std::to_string(R.height());
}

// The F10 window shows its page without a vertical scroll bar of its own: the page lies whole in
// the visible area (a table that fills it scrolls its rows inside itself).
inline ::testing::AssertionResult NoOuterBar(const TF10Frm& F10, const std::string& Beside = "page") {
    const QScrollBar* bar = F10.ScrollBox->verticalScrollBar();
    return WaitUntil("no outer scroll bar beside the " + Beside, [bar] { return !bar->isVisible(); });
}

class TUserWindow {
public:
    TUserWindow(IIstravel* CodeTable, ICorvaneCenter* ConfigCenter, TUserStart Start = TUserStart::Maximised) {
        const std::string config = SystemFolder() + "config.ini";
        if (!std::filesystem::exists(config)) {
            std::filesystem::create_directories(SystemFolder());
            if (FILE* f = std::fopen(config.c_str(), "wb")) {
                std::fputs("[Proxy]\nProxyActive=0\n", f);
                std::fclose(f);
            }
        }
        FGlobals.CodeTable = TIntfPtr<IIstravel>(CodeTable);
        FGlobals.ConfigCenter = TIntfPtr<ICorvaneCenter>(ConfigCenter);
        TShellBindings b;
        b.F10Initialization = &F10Initialization;
        b.F10ShowCodeNum = &F10ShowCodeNum;
        b.F10ChangeWindowPos = &F10ChangeWindowPos;
        b.DestroyF10 = &DestroyF10;
        Main = std::make_unique<TMainFrm>(FGlobals, b);
        // The web panel's download would go to the configured host: none here.
        Main->Timer1->stop();
        if (Start == TUserStart::Narrow) Narrow();
        else Maximise();
        Main->show();
        // The start-up runs after the first paint and builds the F10 window in the client panel.
        if (const ::testing::AssertionResult built =
                WaitUntil("the F10 window built by the main window's start-up",
                          [] { return TControlCenterFactory::GetControlCenter()->FundForm != nullptr; });
            !built)
            ADD_FAILURE() << built.message();
        Settle();
    }
    ~TUserWindow() {
        Main.reset();
        DestroyF10();
    }

    // The main window maximised on the 1280 x 800 screen, below the window manager's title bar.
    void Maximise() {
        const QRect screen = Main->screen()->availableGeometry();
        Main->setProperty(itemviewfit::kMaximisedByWindowManager, true);
        Main->setGeometry(screen.adjusted(0, kMaximisedTitleBar, 0, 0));
        Settle();
    }
    // The main window 1000 x 700 with its frame: a user narrows it from the maximised size.
    void Narrow(int Width = kNarrowWidth, int Height = kNarrowHeight) {
        Main->setProperty(itemviewfit::kMaximisedByWindowManager, false);
        Main->setGeometry(QRect(kFrameSide, kFrameTitle, Width - 2 * kFrameSide, Height - kFrameTitle - kFrameBottom));
        Settle();
    }
    // Pending resizes and the layouts they start.
    static void Settle() {
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
    }

    TF10Frm& F10() const { return *TControlCenterFactory::GetControlCenter()->FundForm; }
    TMainFrm& Window() const { return *Main; }
    // What a picture shows: the main window with its menus, toolbar and the page.
    QWidget* PictureArea() const { return Main.get(); }

private:
    TShellGlobals FGlobals;
    std::unique_ptr<TMainFrm> Main;
};

// Waits until the page has settled: the saved files show first, and the downloads that follow may
// bring fresh copies, a new period list (which clears the page and asks again) or a document's
// text. Settled: nothing left to download, nothing posted to the window, and Ready() true. A
// failure names What (the page and what it should show) and whether the downloads or the page
// did not come to rest.
inline ::testing::AssertionResult WaitPageSettled(const std::string& What, const std::function<bool()>& Ready,
                                                  int TimeoutMs = 180000) {
    const auto idle = [] { return DownCenterIdle(*GetDownCenter()); };
    for (int round = 0; round < 100; ++round) {
        const ::testing::AssertionResult settled = WaitUntil(
            What + " with no download left", [&] { return idle() && Ready(); }, std::chrono::milliseconds(TimeoutMs));
        if (!settled)
            return ::testing::AssertionFailure()
                   << settled.message() << (idle() ? " (the page not ready)" : " (downloads still running)");
        QCoreApplication::sendPostedEvents();
        if (idle() && Ready()) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << What << ": the page kept changing after 100 rounds of settling";
}
// The same, as a plain answer for callers that name the page themselves.
inline bool WaitPageSettled(const std::function<bool()>& Ready, int TimeoutMs = 180000) {
    return bool(WaitPageSettled("the page settled", Ready, TimeoutMs));
}
