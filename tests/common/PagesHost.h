#pragma once
// The main window (Olvenar's TMainFrm) with the real data pages in it, as the program runs them:
// its bindings call the data pages' own exports, the user closes the login form, the
// configuration center is logged in to the given data URL and the code table is the one the
// given factory makes. The bindings are plain function pointers: one host at a time.
//
//   TPagesHost host(server.BaseUrl() + "/F10DATA/XFile/", [] () -> IIstravel* { return ...; });
//   ASSERT_TRUE(host.Start(false));
//   host.Main->MenuAction("JJGKMenu")->trigger();   // host.Window->Frame is the page shown
#include <QApplication>
#include <QWidget>
#include <QtTest/QTest>

#include <chrono>
#include <memory>
#include <string>

#include "FakeOutside.h"
#include "FrmMain.h"
#include "WaitUntil.h"
#include "kit/FrmChildBase.h"
#include "window/FrmF10.h"
#include "window/uF10Exports.h"

class TPagesHost {
public:
    using TTableFactory = IIstravel* (*)();

    TPagesHost(std::string DataUrl, TTableFactory MakeTable) {
        Settings() = {std::move(DataUrl), MakeTable};
        TShellBindings b;
        b.F10Initialization = &F10Initialization;
        b.F10ShowCodeNum = &F10ShowCodeNum;
        b.F10ChangeWindowPos = &F10ChangeWindowPos;
        b.DestroyF10 = &DestroyF10;
        b.OpenLoginForm = [](void*) { return 0; };
        b.CreateCorvaneCenterObject = []() -> ICorvaneCenter* { return new TFakeConfigCenter(Settings().DataUrl, true); };
        b.CreateIstravelObject = [] { return Settings().MakeTable(); };
        Main = std::make_unique<TMainFrm>(Globals, b);
    }
    ~TPagesHost() { Main.reset(); }

    // Shows the main window (maximised, or at 1280 x 800 where nothing maximises it) and waits
    // until it is active and shows the data pages' window with its first page.
    ::testing::AssertionResult Start(bool Maximised, std::chrono::milliseconds Deadline = EventDeadline) {
        if (Maximised) {
            Main->showMaximized();
        } else {
            Main->resize(1280, 800);
            Main->show();
            Main->activateWindow();
        }
        if (!QTest::qWaitForWindowActive(Main.get(), int(Deadline.count())))
            return ::testing::AssertionFailure() << "the main window did not become active";
        return WaitUntil("the data pages' window in the main window", [&] {
            Window = Main->findChild<TF10Frm*>();
            return Window && Window->isVisible() && Window->Frame;
        }, Deadline);
    }

    // Whether the focus is on the page shown or a control of it.
    bool FocusInPage() const {
        const QWidget* f = QApplication::focusWidget();
        return f && Window && Window->Frame && (f == Window->Frame || Window->Frame->isAncestorOf(f));
    }

    // The class and name of the widget that has the focus, for a failure's message.
    static std::string FocusName() {
        const QWidget* f = QApplication::focusWidget();
        if (!f) return "nothing";
        return std::string(f->metaObject()->className()) + " " + f->objectName().toStdString();
    }

    TShellGlobals Globals;
    std::unique_ptr<TMainFrm> Main;
    TF10Frm* Window = nullptr;

private:
    struct TSettings {
        std::string DataUrl;
        TTableFactory MakeTable = nullptr;
    };
    static TSettings& Settings() {
        static TSettings settings;
        return settings;
    }
};
