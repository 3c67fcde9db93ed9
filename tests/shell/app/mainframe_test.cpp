// The main window: start-up once, login outcomes, logout, menus and toolbar, page commands,
// web links, programs and the end of the run, all observed through recorders.
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include "ModalWindow.h"
#include "ShellFixture.h"
#include "uBulletinPane.h"
#include "uShellTables.h"
#include "WaitUntil.h"

namespace {

// Converts a UTF-8 literal to a QString, so the Chinese captions and texts the window shows
// compare exactly with the expected ones.
QString Q(const char* s) { return QString::fromUtf8(s); }

// Start-up hangs on the window's first paint. Here five rounds of repaints must still give one
// login form and one data-pages initialization.
TEST_F(ShellTest, StartUpRunsOnceHoweverOftenTheWindowRepaints) {
    WriteText("System/FundCodeTable.F10", "x");
    StartWindow();
    // Each round paints at once (repaint), queues a paint (update) and handles events. A start-up
    // tied to every paint would be queued here again and again.
    for (int i = 0; i < 5; ++i) {
        Window->repaint();
        Window->update();
        QApplication::processEvents();
    }
    // Waits only for the first initialization. The flush below then runs any further queued
    // start-up, which would show up as a second count.
    ASSERT_TRUE(WaitUntil("the start-up's data pages", [] { return Log().Initializations > 0; }));
    // A start-up a paint asked for is a queued call: any left waits in the queue now.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Log().LoginForms, 1);
    EXPECT_EQ(Log().Initializations, 1);
    EXPECT_FALSE(Window->FirstPaintPending());
    // The client panel is the data pages' application window and parent; both objects handed over.
    EXPECT_EQ(Log().InitAppHandle, static_cast<void*>(Window->ClientPanel));
    EXPECT_EQ(Log().InitParent, static_cast<void*>(Window->ClientPanel));
    // The center and the code table the window made are the very objects passed to the data pages'
    // initialization, compared by pointer.
    EXPECT_EQ(Log().InitCenter, Log().Center);
    EXPECT_EQ(Log().InitCodeTable, Log().CodeTable);
    // The table is loaded exactly once, from the file this test wrote, even though the window
    // painted many times.
    ASSERT_EQ(Log().CodeTable->Loaded.size(), 1u);
    EXPECT_EQ(Log().CodeTable->Loaded[0], Path("System/FundCodeTable.F10"));
    EXPECT_EQ(Window->RzPanelItemName->height(), 0);
    // With the fixture's config.ini in place, start-up raises no message. The test that deletes
    // that file shows the one warning it would give.
    EXPECT_TRUE(Messages.entries.isEmpty());
}

// The hidden forms the program keeps beside its main window (the help topics, the backup
// dialog): how many exist, and how many of them are shown.
struct HiddenForms {
    // Made counts the matching top-level widgets, and Shown counts those of them that are visible.
    int Made = 0, Shown = 0;
};
// Scans every top-level widget anew on each call and matches by object name. The bool from
// isVisible adds 0 or 1 to Shown.
HiddenForms CountHiddenForms() {
    HiddenForms forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpTopic") || w->objectName() == QLatin1String("BackAccount")) {
            ++forms.Made;
            forms.Shown += w->isVisible();
        }
    return forms;
}

// Records what the start-up has made when the watched window first paints.
class FirstPaintProbe : public QObject {
public:
    // Must be set before the first paint reaches the filter, because eventFilter reads the
    // window's members through it.
    TMainFrm* Window = nullptr;
    // -1 until the first paint. Setting it is also what keeps later paints from overwriting the
    // recorded values.
    int InitializationsAtPaint = -1;
    // These start true, so a probe that never saw a paint fails the EXPECT_FALSE checks instead of
    // passing.
    bool StatusPartsAtPaint = true, WebPanelAtPaint = true, CodeTableAtPaint = true;
    int HiddenFormsAtPaint = -1;

protected:
    // Returns the base class's answer, so the paint still reaches the dialog and only gets
    // observed.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint && InitializationsAtPaint < 0) {
            InitializationsAtPaint = Log().Initializations;
            // Any one of the three status-bar parts already existing counts as "made".
            StatusPartsAtPaint = Window->rzStatus || Window->rzBulletinPanel || Window->RzClockStatus1;
            WebPanelAtPaint = Window->WebBrowser1 != nullptr;
            CodeTableAtPaint = !Log().CodeTable->Loaded.empty();
            HiddenFormsAtPaint = CountHiddenForms().Made;
        }
        return QObject::eventFilter(Watched, Event);
    }
};

TEST_F(ShellTest, TheLoginWindowShowsFirstAndTheDataPagesAreBuiltBehindIt) {
    WriteText("System/FundCodeTable.F10", "x");
    // A real modal login window: it closes once the data pages exist (or after five seconds).
    FirstPaintProbe probe;
    bool closedByPages = false;
    // Runs inside the start-up's login step. The dialog's exec() below blocks in a nested event
    // loop, so the rest of start-up can only progress through events handled in that loop.
    Log().OnLogin = [&] {
        probe.Window = Window.get();
        QDialog login;
        login.resize(240, 120);
        login.installEventFilter(&probe);
        // The check passes as soon as one initialization has happened. With CloseWhenDone the
        // watcher then closes the dialog, which ends exec().
        ModalWindow pages("the data pages built behind the login window", [&](QWidget&) {
            if (Log().Initializations == 0) return false;
            closedByPages = true;
            return true;
        }, {.Find = [&login] { return login.isVisible() ? &login : nullptr; }, .CloseWhenDone = true});
        login.exec();
        // Done() tells a passed check apart from the watcher giving up on its own.
        EXPECT_TRUE(pages.Done());
    };
    // StartWindow returns once the login step is over, so by then the probe has recorded the first
    // paint.
    StartWindow();
    // Nothing the login window does not need is made before it shows: not the data pages, the
    // status bar's parts, the web panel's browser, the code table nor the hidden forms.
    EXPECT_EQ(probe.InitializationsAtPaint, 0);
    EXPECT_FALSE(probe.StatusPartsAtPaint);
    EXPECT_FALSE(probe.WebPanelAtPaint);
    EXPECT_FALSE(probe.CodeTableAtPaint);
    EXPECT_EQ(probe.HiddenFormsAtPaint, 0);
    EXPECT_TRUE(closedByPages);                   // built while the login window is up
    EXPECT_EQ(Log().Initializations, 1);          // and only once
    // All of it is there once the login is over, the code table loaded before the data pages.
    EXPECT_NE(Window->RzClockStatus1, nullptr);
    EXPECT_NE(Window->WebBrowser1, nullptr);
    // No login result was set in this test, so the status bar ends with the not-logged-in text.
    EXPECT_EQ(Window->rzStatus->text(), Q(NotLoggedInText));
    ASSERT_EQ(Log().CodeTable->Loaded.size(), 1u);
    // One load seen at initialization, equal to the total of one, means the table was loaded
    // before the pages and never again after.
    EXPECT_EQ(Log().CodeTableLoadsAtInit, 1u);
    // The two hidden forms, made once and never shown.
    EXPECT_EQ(CountHiddenForms().Made, 2);
    EXPECT_EQ(CountHiddenForms().Shown, 0);
}

TEST_F(ShellTest, ALoginThatClosesAtOnceLeavesTheStepsToTheTurnsAfterIt) {
    // The login closes before its window ever painted: its return shows the result in the status
    // bar at once, and the other steps (the data pages among them, a turn too long for one frame
    // together) go on one per turn. A page command in the very next turn has them run first.
    WriteText("System/FundCodeTable.F10", "x");
    // The -1 defaults show that the lambda they belong to never ran.
    struct Seen {
        bool StatusParts = false;
        int Initializations = -1;
        int InitializationsAtShow = -1;
    } seen;
    // Result 1 together with a valid result file written during the login gives a successful
    // login.
    Log().LoginResult = 1;
    Log().OnLogin = [&] {
        WriteBytes("System/Olvenar.F10", LoginResultFile("公告", "http://news.example/b", "sample"));
        // The turn after the login's: queued before anything the return queues.
        QTimer::singleShot(0, [&] {
            seen.StatusParts = Window->rzStatus && Window->rzStatus->text() == Q(LoggedInText);
            seen.Initializations = Log().Initializations;
            // Records the initialization count at the moment the page command reaches the data
            // pages.
            Log().OnShow = [&] { seen.InitializationsAtShow = Log().Initializations; };
            // This command opens page 26 with code 101010, as the page-command table lists.
            Trigger("SSJJJZMenu");
        });
    };
    StartWindow();
    // The status bar already exists and reads logged-in in that first turn, so the result was
    // shown as soon as the login returned.
    EXPECT_TRUE(seen.StatusParts);
    // Zero here: the data pages were not yet built in that turn.
    EXPECT_EQ(seen.Initializations, 0);
    // Yet one by the time the page opens, so the command ran the pending steps before showing.
    EXPECT_EQ(seen.InitializationsAtShow, 1);
    ASSERT_EQ(Log().Shown.size(), 1u);
    EXPECT_EQ(Log().Shown[0].Page, 26);
    // Every step ran, each once.
    EXPECT_EQ(Log().Initializations, 1);
    EXPECT_EQ(Log().CodeTableLoadsAtInit, 1u);
    EXPECT_NE(Window->WebBrowser1, nullptr);
    EXPECT_EQ(CountHiddenForms().Made, 2);
}

// Counts the paints of the main window (any widget of it) and those of the login window.
class PaintOrder : public QObject {
public:
    QWidget* Main = nullptr;
    QWidget* Login = nullptr;
    int MainPaints = 0, LoginPaints = 0;
    // Stays -1 if the login window never paints.
    int MainPaintsAtLoginPaint = -1;   // when the login window first painted

protected:
    // Always returns false, so every event still reaches its widget. Events that are not paints,
    // or not on widgets, are ignored.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::Paint || !Watched->isWidgetType()) return false;
        // window() maps any child widget to its top-level window, so the paint of a panel inside
        // the main window counts for Main.
        QWidget* w = static_cast<QWidget*>(Watched)->window();
        if (w == Main) ++MainPaints;
        // The post-increment compares the old count, so only the login window's first paint
        // records MainPaints.
        if (Login && w == Login && LoginPaints++ == 0) MainPaintsAtLoginPaint = MainPaints;
        return false;
    }
};

TEST_F(ShellTest, TheMainWindowPaintsBehindTheLoginWindowNotBeforeIt) {
    // The main window takes the whole screen: its paint (and the buffer it paints into) waits
    // until the login window is on the screen, then comes while the login window is still up.
    Globals = std::make_unique<TShellGlobals>();
    // Built directly rather than through StartWindow, so the filter is installed before the first
    // show triggers the start-up.
    Window = std::make_unique<TMainFrm>(*Globals, RecordingBindings());
    PaintOrder order;
    order.Main = Window.get();
    // An application-wide filter sees the paints of every widget, including those of the dialog
    // created later.
    qApp->installEventFilter(&order);
    bool paintedBehind = false;
    Log().OnLogin = [&] {
        QDialog login;
        login.resize(240, 120);
        order.Login = &login;
        ModalWindow behind("the main window painted behind the login window", [&](QWidget&) {
            // Needs both: the login window has painted, and the main window painted after that
            // first login paint.
            paintedBehind = order.LoginPaints > 0 && order.MainPaints > order.MainPaintsAtLoginPaint;
            return paintedBehind;
        }, {.Find = [&login] { return login.isVisible() ? &login : nullptr; }, .CloseWhenDone = true});
        login.exec();
        EXPECT_TRUE(behind.Done());
        // Cleared before the dialog goes out of scope, so later paints are never compared with its
        // address.
        order.Login = nullptr;
    };
    // Showing the window maximised is what sets off the start-up and its login.
    Window->showMaximized();
    ASSERT_TRUE(WaitUntil("the start-up's login form", [] { return Log().LoginForms > 0; }));
    qApp->removeEventFilter(&order);
    // Zero: the main window did not paint at all before the login window's first paint.
    EXPECT_EQ(order.MainPaintsAtLoginPaint, 0);
    EXPECT_TRUE(paintedBehind);
    // Updates are enabled again at the end, so whatever held the paint back has been released.
    EXPECT_TRUE(Window->updatesEnabled());
}

TEST_F(ShellTest, TheMainWindowPaintsAfterALoginThatShowsNoWindow) {
    // No login window ever paints (the form closed before its first paint, or none at all): the
    // window paints once the login is over.
    Globals = std::make_unique<TShellGlobals>();
    Window = std::make_unique<TMainFrm>(*Globals, RecordingBindings());
    PaintOrder order;
    order.Main = Window.get();
    qApp->installEventFilter(&order);
    // No OnLogin is set, so the login shows no window that could paint.
    Window->show();
    ASSERT_TRUE(WaitUntil("the start-up's login form", [] { return Log().LoginForms > 0; }));
    // Updates are already enabled once the login is over. The paint itself may come a little
    // later, hence the wait below.
    EXPECT_TRUE(Window->updatesEnabled());
    EXPECT_TRUE(WaitUntil("the main window's paint", [&] { return order.MainPaints > 0; }));
    qApp->removeEventFilter(&order);
}

TEST_F(ShellTest, StartUpWithoutConfigOrCodeTableWarnsOnceAndGoesOn) {
    // Without config.ini the code table is not loaded either, yet the start-up goes on to the data
    // pages and the login.
    std::filesystem::remove(Path("System/config.ini"));
    StartWindow();
    // Exactly one message, with the missing-config text and caption.
    ASSERT_EQ(Messages.entries.size(), 1);
    EXPECT_EQ(Messages.entries[0].text, Q(MissingConfigText));
    EXPECT_EQ(Messages.entries[0].caption, Q("提示"));
    EXPECT_TRUE(Log().CodeTable->Loaded.empty());
    EXPECT_EQ(Log().Initializations, 1);
    EXPECT_EQ(Log().LoginForms, 1);
}

TEST_F(ShellTest, StartUpHandsAnActiveProxyToTheCenter) {
    // A [Proxy] section with ProxyActive=1 is handed to the center. The [Server] host points at an
    // unused local port.
    WriteText("System/config.ini",
              "[Server]\nHost=http://127.0.0.1:1\n[Proxy]\nProxyActive=1\nProxyType=Http\nProxyAddr=p.example\n"
              "ProxyPort=3128\nProxyUserName=u\nProxyPassword=pw\n");
    StartWindow();
    // Calls come in key order. ProxyType Http maps to 0, as the proxy-type table in the settings
    // tests shows.
    std::vector<std::string> expected = {"SetProxyActive(1)", "SetProxyType(0)", "SetProxyAddr(p.example)",
                                         "SetProxyPort(3128)", "SetProxyUserName(u)", "SetProxyPassword(pw)"};
    EXPECT_EQ(Log().Center->Calls, expected);
}

// One login scenario: the result given to the login, the result file written during it, and then
// the expected state, whether System/Olvenar.F10 remains, and whether the window closed.
struct LoginCase {
    const char* what;
    int result;
    enum { NoFile, GoodFile, BadFile } file;
    bool loggedIn;
    bool fileLeft;
    bool windowClosed;
};

TEST_F(ShellTest, LoginOutcomesSetStateTextsAndMenus) {
    // A successful result alone is not enough: with a bad file or no file the user stays logged
    // out, and the file is gone afterwards. A failure leaves a stale file where it was, and result
    // 2 logs in and then closes the window.
    const LoginCase cases[] = {
        {"cancel", 0, LoginCase::NoFile, false, false, false},
        {"failure with a stale file", -1, LoginCase::GoodFile, false, true, false},
        {"success", 1, LoginCase::GoodFile, true, true, false},
        {"success, bad file", 1, LoginCase::BadFile, false, false, false},
        {"success, no file", 1, LoginCase::NoFile, false, false, false},
        {"success and end the program", 2, LoginCase::GoodFile, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window holds a reference to the globals it was built with, so it is destroyed before
        // them.
        Window.reset();
        Globals.reset();
        // A fresh log per case, so the login and initialization counts do not carry over between
        // cases.
        Log() = TBindingLog{};
        Messages.entries.clear();
        // Removes the file an earlier case left behind, so NoFile cases really start without one.
        std::filesystem::remove(Path("System/Olvenar.F10"));
        Log().LoginResult = c.result;
        // The file kind is captured by value, so the lambda does not depend on the loop variable.
        Log().OnLogin = [this, file = c.file] {
            if (file == LoginCase::GoodFile)
                WriteBytes("System/Olvenar.F10", LoginResultFile("今日公告：基金净值已更新", "http://news.example/b", "sample"));
            else if (file == LoginCase::BadFile)
                WriteBytes("System/Olvenar.F10", {1, 2, 3});
        };
        StartWindow();
        ASSERT_NE(Log().Center, nullptr);
        EXPECT_EQ(Log().Center->IsLoggedIn(), c.loggedIn);
        EXPECT_EQ(FileExists(Path("System/Olvenar.F10")), c.fileLeft);
        // The login and logout items are always enabled opposite each other.
        EXPECT_EQ(Window->MenuAction("LoginMenu")->isEnabled(), !c.loggedIn);
        EXPECT_EQ(Window->MenuAction("LogOutMenu")->isEnabled(), c.loggedIn);
        EXPECT_EQ(Window->isVisible(), !c.windowClosed);
        if (c.loggedIn) {
            EXPECT_EQ(Window->rzStatus->text(), Q(LoggedInText));
            EXPECT_EQ(Window->rzBulletinPanel->text(), Q("今日公告：基金净值已更新"));
            EXPECT_EQ(Globals->LoginUserName, "sample");
            EXPECT_EQ(Globals->BulletinURL, "http://news.example/b");
            EXPECT_EQ(Log().Center->User, "sample");
        } else {
            EXPECT_EQ(Window->rzStatus->text(), Q(NotLoggedInText));
            EXPECT_EQ(Window->rzBulletinPanel->text(), Q(BulletinDefaultText));
            // A failed or cancelled login leaves the user name empty.
            EXPECT_EQ(Globals->LoginUserName, "");
        }
        // A login result file is never a reason for a message.
        EXPECT_TRUE(Messages.entries.isEmpty());
    }
}

// The login succeeds with an empty bulletin and link. The panel then keeps its default text rather
// than going blank.
TEST_F(ShellTest, AnEmptyBulletinKeepsThePreviousText) {
    Log().LoginResult = 1;
    Log().OnLogin = [this] { WriteBytes("System/Olvenar.F10", LoginResultFile("", "", "sample")); };
    StartWindow();
    EXPECT_TRUE(Log().Center->IsLoggedIn());
    EXPECT_EQ(Window->rzBulletinPanel->text(), Q(BulletinDefaultText));
}

TEST_F(ShellTest, LoginMenuRetriesAndLogoutResetsTheTexts) {
    // The first login is cancelled, which leaves the login item enabled for a retry.
    Log().LoginResult = 0;
    StartWindow();
    EXPECT_TRUE(Window->MenuAction("LoginMenu")->isEnabled());

    Log().LoginResult = 1;
    Log().OnLogin = [this] { WriteBytes("System/Olvenar.F10", LoginResultFile("公告", "http://b.example/", "sample")); };
    // The menu runs a second login form, and this time it succeeds.
    Trigger("LoginMenu");
    EXPECT_EQ(Log().LoginForms, 2);
    EXPECT_TRUE(Log().Center->IsLoggedIn());
    EXPECT_FALSE(Window->MenuAction("LoginMenu")->isEnabled());
    EXPECT_TRUE(Window->MenuAction("LogOutMenu")->isEnabled());

    // Logout puts back the not-logged-in texts and swaps the two menu items again.
    Trigger("LogOutMenu");
    EXPECT_FALSE(Log().Center->IsLoggedIn());
    EXPECT_TRUE(Window->MenuAction("LoginMenu")->isEnabled());
    EXPECT_FALSE(Window->MenuAction("LogOutMenu")->isEnabled());
    EXPECT_EQ(Window->rzStatus->text(), Q(NotLoggedInText));
    EXPECT_EQ(Window->rzBulletinPanel->text(), Q(BulletinDefaultText));
}

TEST_F(ShellTest, LogoutThatTheCenterRefusesLeavesTheTexts) {
    Log().LoginResult = 1;
    Log().OnLogin = [this] { WriteBytes("System/Olvenar.F10", LoginResultFile("公告", "", "sample")); };
    StartWindow();
    // The center refuses the logout, so the window keeps its logged-in texts and its enabled
    // logout item.
    Log().Center->RefuseLogout = true;
    Trigger("LogOutMenu");
    EXPECT_TRUE(Log().Center->IsLoggedIn());
    EXPECT_EQ(Window->rzStatus->text(), Q(LoggedInText));
    EXPECT_EQ(Window->rzBulletinPanel->text(), Q("公告"));
    EXPECT_TRUE(Window->MenuAction("LogOutMenu")->isEnabled());
}

TEST_F(ShellTest, PageCommandsCallTheDataPagesWithCodeAndPage) {
    StartWindow();
    struct Row {
        const char* item;
        int code;     // -1: the last fund shown
        int page;
    };
    const Row rows[] = {
        {"MYJJJZMenu", 101010, 30}, {"SSJJJZMenu", 101010, 26}, {"LSJJJZMenu", 1, 27}, {"SSJJCPMenu", 101030, 28},
        {"SSJJPJMenu", 101040, 29}, {"FBSSJJJZMenu", 202020, 31}, {"HBSSJJJZMenu", 303030, 32},
        {"JJCCMenu", -1, 1}, {"CCTZMenu", -1, 2}, {"HYTZMenu", -1, 3}, {"ZCTZMenu", -1, 4}, {"GLRMenu", -1, 5},
        {"GSYJMenu", -1, 6}, {"GSCCMenu", -1, 7}, {"JJWDMenu", -1, 8}, {"YJBGMenu", -1, 9}, {"NEWSMenu", -1, 10},
        {"FHSPMenu", -1, 11}, {"JJGKMenu", -1, 12}, {"SCFXMenu", -1, 13}, {"JJJLMenu", -1, 14}, {"TGRMenu", -1, 16},
        {"FEJGMenu", -1, 17}, {"CWZBMenu", -1, 22}, {"ZCFZMenu", -1, 23}, {"LRFPMenu", -1, 24},
    };
    // Without Routes.dat the last fund is code 1; with it, the code the pages wrote last, read
    // anew at every command.
    for (int lastFund : {1, 161005, 500001}) {
        // Routes.dat holds a little-endian 32-bit code, then a page byte and three zero bytes.
        // 161005 is 0x0274ED, written ED 74 02 00; the page byte (14) does not affect the code.
        // The first round, 1, writes no file.
        if (lastFund != 1) WriteBytes("System/Routes.dat", {uint8_t(lastFund), uint8_t(lastFund >> 8), uint8_t(lastFund >> 16), 0, 14, 0, 0, 0});
        for (const auto& r : rows) {
            Log().Shown.clear();
            Trigger(r.item);
            ASSERT_EQ(Log().Shown.size(), 1u) << r.item;
            // Rows with a fixed code always use it. Rows marked -1 use the last fund of this
            // round.
            EXPECT_EQ(Log().Shown[0].Code, r.code < 0 ? lastFund : r.code) << r.item;
            EXPECT_EQ(Log().Shown[0].Page, r.page) << r.item;
        }
    }
    // The window's page-command table has exactly as many entries as rows here, so every page
    // command is covered.
    EXPECT_EQ(PageCommands().size(), std::size(rows));
}

TEST_F(ShellTest, LoginHintComesBeforeWatchedFundsAndHistoryWhenNotLoggedIn) {
    StartWindow();
    for (const char* item : {"MYJJJZMenu", "LSJJJZMenu", "SSJJJZMenu", "GLRMenu"}) {
        Messages.entries.clear();
        Log().Shown.clear();
        Trigger(item);
        // Only these two commands give the login hint. The others open their page without a
        // message.
        const bool hint = std::string(item) == "MYJJJZMenu" || std::string(item) == "LSJJJZMenu";
        ASSERT_EQ(Messages.entries.size(), hint ? 1 : 0) << item;
        if (hint) {
            EXPECT_EQ(Messages.entries[0].text, Q(LoginHintText));
            EXPECT_EQ(Messages.entries[0].icon, MessageService::Icon::Information);
        }
        // The hint is informational: the page still opens once the message is answered.
        EXPECT_EQ(Log().Shown.size(), 1u) << item << ": the page opens after the hint";
    }
    // Once the user is logged in, the hint is no longer shown.
    Log().Center->SetLoginState(1);
    Messages.entries.clear();
    Trigger("MYJJJZMenu");
    EXPECT_TRUE(Messages.entries.isEmpty());
}

TEST_F(ShellTest, ToolbarButtonsRunTheirMenuCommands) {
    StartWindow();
    // Logged in, so the watched-funds button raises no login hint.
    Log().Center->SetLoginState(1);
    const std::vector<std::pair<QString, std::string>> expected = {
        {Q("关注基金"), "page 101010/30"}, {Q("帐户管理"), "start Quendal"}, {Q("选基平台"), "nothing"},
        {Q("实时估算"), "start Tavrosk"}, {Q("最新净值"), "page 101010/26"}, {Q("历史走势"), "page 1/27"},
        {Q("建议反馈"), "url http://web.example:8620/bbs/"},
    };
    // Buttons are found by their object-name prefix. The check relies on findChildren returning
    // them in the order of the expected list.
    const auto buttons = Window->RzToolbar1->findChildren<QToolButton*>(QRegularExpression("^RzToolButton"));
    ASSERT_EQ(buttons.size(), 7);
    for (int i = 0; i < 7; ++i) {
        Log().Shown.clear();
        Processes.Calls.clear();
        Urls.opened.clear();
        EXPECT_EQ(buttons[i]->text(), expected[i].first);
        buttons[i]->click();
        std::string did = "nothing";
        if (!Log().Shown.empty())
            did = "page " + std::to_string(Log().Shown[0].Code) + "/" + std::to_string(Log().Shown[0].Page);
        else if (!Processes.Calls.empty())
            did = "start " + std::filesystem::path(Processes.Calls.back().substr(6)).filename().string().substr(0, 7);
        else if (!Urls.opened.isEmpty())
            did = "url " + Urls.opened[0].toString().toStdString();
        EXPECT_EQ(did, expected[i].second) << i;
    }
}

TEST_F(ShellTest, MenuTreeHasEveryItemWithItsCaptionAndACommandBehindIt) {
    StartWindow();
    for (const auto& item : MainMenuItems()) {
        QAction* a = Window->MenuAction(item.Name);
        ASSERT_NE(a, nullptr) << item.Name;
        EXPECT_EQ(a->text(), Q(item.Caption)) << item.Name;
        EXPECT_EQ(a->isVisible(), item.Visible) << item.Name;
        if (item.Command == TShellCommand::Page) {
            EXPECT_NE(FindPageCommand(item.Name), nullptr) << item.Name;
        }
        if (item.Command == TShellCommand::WebLink) {
            EXPECT_NE(FindWebLink(item.Name), nullptr) << item.Name;
        }
        // An empty Parent means a top-level item. Otherwise the item must sit in that named menu's
        // actions.
        if (std::string(item.Parent).size()) {
            auto* parent = Window->findChild<QMenu*>(item.Parent);
            ASSERT_NE(parent, nullptr) << item.Name;
            EXPECT_TRUE(parent->actions().contains(a)) << item.Name;
        }
    }
    EXPECT_FALSE(Window->MenuAction("ZXMenu")->isVisible());
    EXPECT_FALSE(Window->MenuAction("mmBuy")->isVisible());
    EXPECT_EQ(Window->findChild<QMenu*>("JJTGYHHTTP")->actions().size(), 10);
    int companies = 0;
    // The six company groups hold 55 entries together.
    for (int g = 1; g <= 6; ++g) companies += Window->findChild<QMenu*>(QString("JJGSHTTP%1").arg(g))->actions().size();
    EXPECT_EQ(companies, 55);
    EXPECT_EQ(Window->findChild<QMenu*>("JGJGHTTP")->actions().size(), 6);
    EXPECT_EQ(Window->windowTitle(), Q("Tirrowan基金投资分析系统"));
}

TEST_F(ShellTest, WebLinksOpenBelowTheirHostAndOnlyHttp) {
    StartWindow();
    Trigger("JJDMBCHX");
    Trigger("UpdateInfoMenu");
    Trigger("HomeMenu");
    Trigger("JJTGYHHTTP1");
    Trigger("JJGSHTTP64");
    Trigger("JGJGHTTP15");
    ASSERT_EQ(Urls.opened.size(), 6);
    EXPECT_EQ(Urls.opened[0].toString(), "http://127.0.0.1:8610/fundcode.html");
    EXPECT_EQ(Urls.opened[1].toString(), "http://127.0.0.1:8610/F10DATA/UPDATE/UpdateInfo.html");
    EXPECT_EQ(Urls.opened[2].toString(), "http://web.example:8620/");
    // Every link opened, including the bank, company and institution items, is http or https.
    for (const QUrl& u : Urls.opened) EXPECT_TRUE(u.scheme() == "http" || u.scheme() == "https") << u.toString().toStdString();

    // A center without a usable host opens nothing.
    Urls.opened.clear();
    // With no data-server URL and no web host, both kinds of link open nothing.
    Log().Center->BaseURL = "";
    Log().Center->WebHost = "";
    Trigger("JJDMBCHX");
    Trigger("HomeMenu");
    EXPECT_TRUE(Urls.opened.isEmpty());
}

TEST_F(ShellTest, ManualUpdateOpensItsPageOnlyOnYes) {
    StartWindow();
    // Answering no still asks the question once, but opens nothing.
    Messages.answer = false;
    Trigger("HandUpdate");
    ASSERT_EQ(Messages.entries.size(), 1);
    EXPECT_TRUE(Messages.entries[0].isQuestion);
    EXPECT_EQ(Messages.entries[0].caption, Q("提示"));
    EXPECT_EQ(Messages.entries[0].text, Q(HandUpdateQuestion));
    EXPECT_TRUE(Urls.opened.isEmpty());
    Messages.answer = true;
    Trigger("HandUpdate");
    ASSERT_EQ(Urls.opened.size(), 1);
    EXPECT_EQ(Urls.opened[0].toString(), "http://127.0.0.1:8610/F10DATA/UPDATE/HandUpdate.html");
}

TEST_F(ShellTest, BulletinClickOpensOnlyAWebLink) {
    Log().LoginResult = 1;
    std::string link = "http://news.example/today";
    Log().OnLogin = [this, &link] { WriteBytes("System/Olvenar.F10", LoginResultFile("公告", link, "sample")); };
    StartWindow();
    Window->rzBulletinPanelClick();
    ASSERT_EQ(Urls.opened.size(), 1);
    EXPECT_EQ(Urls.opened[0].toString(), QString::fromStdString(link));

    // Each link that is not http or https, including an empty one, is refused when the bulletin is
    // clicked.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "ftp://x.example/", "/usr/bin/xterm"}) {
        Urls.opened.clear();
        Globals->BulletinURL = bad;
        Window->rzBulletinPanelClick();
        EXPECT_TRUE(Urls.opened.isEmpty()) << bad;
    }

    // Not logged in: the home page.
    Trigger("LogOutMenu");
    Urls.opened.clear();
    Window->rzBulletinPanelClick();
    ASSERT_EQ(Urls.opened.size(), 1);
    EXPECT_EQ(Urls.opened[0].toString(), "http://web.example:8620/");
}

// Each program is ended before it is started. The argument follows the absolute path after one
// space.
TEST_F(ShellTest, ProgramsAreEndedAndStartedByAbsolutePathWithTheirArgument) {
    StartWindow();
    Trigger("AccountManage");
    Trigger("SSJJGSMenu");
    const std::string folder = IncludeTrailingSlash(PluginFolder());
    const std::vector<std::string> expected = {
        "end " + folder + "Quendal", "start " + folder + "Quendal ;qonexecute;1;;",
        "end " + folder + "Tavrosk", "start " + folder + "Tavrosk ;qonexecute;1;;",
    };
    EXPECT_EQ(Processes.Calls, expected);
    EXPECT_EQ(folder.front(), '/');
}

TEST_F(ShellTest, TheCalculatorStartsWhereOneIsInstalledElseTheUserIsTold) {
    // The search path holds one folder: empty, or with a calculator program in it.
    const std::filesystem::path bin = Folder / "bin";
    std::filesystem::create_directories(bin);
    // Puts PATH back when the test leaves its scope, even when an ASSERT ends the test early.
    struct PathRestored {
        QByteArray Old = qgetenv("PATH");
        ~PathRestored() { qputenv("PATH", Old); }
    } restored;
    // PATH holds only the test's bin folder, so the calculator is found there or nowhere.
    qputenv("PATH", QByteArray::fromStdString(bin.string()));
    StartWindow();
    struct Case {
        const char* Name;
        bool Installed;
        bool Starts;
        bool Told;
    };
    // The calculator is started only when installed. The user is told when it is missing or fails
    // to start.
    for (const Case& c : {Case{"none installed", false, true, true}, Case{"installed", true, true, false},
                          Case{"installed but does not start", true, false, true}}) {
        SCOPED_TRACE(c.Name);
        // Removed before each case, so the first case really has none installed.
        std::filesystem::remove(bin / "xcalc");
        if (c.Installed) {
            WriteText("bin/xcalc", "#!/bin/sh\n");
            // Owner permissions include execute, so the file counts as an installed program.
            std::filesystem::permissions(bin / "xcalc", std::filesystem::perms::owner_all);
        }
        Processes.Calls.clear();
        Processes.StartResult = c.Starts;
        Messages.entries.clear();
        Trigger("Calculate");
        EXPECT_EQ(Processes.Calls, c.Installed ? std::vector<std::string>{"start " + (bin / "xcalc").string()}
                                               : std::vector<std::string>{});
        if (c.Told) {
            ASSERT_EQ(Messages.entries.size(), 1);
            EXPECT_EQ(Messages.entries[0].text, Q("未找到计算器程序"));
            EXPECT_EQ(Messages.entries[0].caption, Q("提示"));
            EXPECT_EQ(Messages.entries[0].icon, MessageService::Icon::Information);
        } else {
            EXPECT_TRUE(Messages.entries.isEmpty());
        }
    }
}

TEST_F(ShellTest, TheEndDestroysTheDataPagesAndEndsOstrevan) {
    StartWindow();
    // Cleared, so only the calls made by the window's destruction are counted.
    Processes.Calls.clear();
    Window.reset();
    EXPECT_EQ(Log().Destroys, 1);
    ASSERT_EQ(Processes.Calls.size(), 1u);
    EXPECT_EQ(Processes.Calls[0], "end " + IncludeTrailingSlash(PluginFolder()) + "Ostrevan");
}

TEST_F(ShellTest, ExitClosesTheWindowAndAMissingPluginShowsNothing) {
    StartWindow();
    // This command (the toolbar's 选基平台 button does nothing either) shows no message.
    Trigger("JJXZPTMenu");
    EXPECT_TRUE(Messages.entries.isEmpty());
    Trigger("ExitMenu");
    EXPECT_FALSE(Window->isVisible());
}

}  // namespace

namespace {

TEST_F(ShellTest, WithoutANotificationAreaTheWindowMinimisesNormally) {
    StartWindow();
    // The test environment must have no notification area; otherwise this case does not apply.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    Window->showMinimized();
    ASSERT_TRUE(WaitUntil("the window minimised", [&] { return Window->isMinimized(); }));
    EXPECT_TRUE(Window->isVisible()) << "the window stays reachable from the taskbar";
    // No tray icon object is created when there is no notification area.
    EXPECT_EQ(Window->findChild<QSystemTrayIcon*>(), nullptr);
}

}  // namespace
