// The login side of bench_startup: built with the main program's own main.cpp and linked with
// exactly what the main program links (bench/CMakeLists.txt takes both from the Olvenar target), so
// the start is the user's start. This file adds only a watch on the paints: once the application's
// modal window has painted, the process reports it and ends (BenchFirstPaint.h). The start-up
// opens the login form as that window; any other modal window (a message box of the start-up)
// reports "another window", which fails the benchmark.
//
// With TIRROWAN_BENCH_PAGE=P the process goes on past the login instead: the login form is
// cancelled TIRROWAN_BENCH_LOGIN_MS milliseconds after its first paint ("warm": once the data
// pages' warm-up has run to its end), and page P (26, 27, 28, 1 or 12) is opened at once when the
// form is gone, before any other turn of the event loop (a user as fast as can be), by its menu
// command (the hint to log in that some pages give is not shown). The page's show is timed from
// the page command (the start-up's steps not yet run, which it runs first, included) until the page's own posted work is handled and the window has painted once; the
// warm-up's steps still queued then are held back meanwhile, so the figure is the page's alone, at
// the warm-up's state the login left. The process writes one line and ends:
//   "page MS RETURN_MS STEPS LONGEST_STEP_MS LONGEST_START_STEP_MS"
// MS: the show; RETURN_MS: the turn in which the login returned (the start-up's remaining steps);
// STEPS: the warm-up's steps run before the page; LONGEST_STEP_MS: the longest of them;
// LONGEST_START_STEP_MS: the longest of the main window's start-up steps run behind the login.
// Under callgrind (--collect-atstart=no) only the show is counted.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include "BenchFirstPaint.h"
#include "FrmMain.h"
#include "MessageService.h"

namespace {

// Turns callgrind's count on or off (run with --collect-atstart=no); nothing outside callgrind.
void ToggleCount() {
#ifdef CALLGRIND_TOGGLE_COLLECT
    CALLGRIND_TOGGLE_COLLECT;
#endif
}


// The run after the login, when a page is asked for.
struct TPageRun {
    int Page = -1;
    int CloseMs = 0;   // after the login's first paint; negative: once the warm-up has ended
    bool Closing = false;
    bool WarmUpEnded = false;
    bool Holding = false;   // the warm-up's steps held back (the page is being timed)
    bool PageWork = false;   // a delivery of the page's own work in this round
    int Steps = 0;
    double LongestStep = 0;
    double LongestStartStep = 0;   // the main window's start-up steps behind the login
    QElapsedTimer Return;   // from the login form's end to the page command
};

TPageRun gRun;

// Each step of the data pages' warm-up is a queued call to the data pages' window; after one, an
// event posted behind everything then queued (the next step among it) finds whether another step
// followed: when none did, the warm-up has ended.
class TWarmUpEnd : public QObject {
public:
    struct TProbe : QEvent {
        explicit TProbe(int Steps) : QEvent(QEvent::User), StepsThen(Steps) {}
        int StepsThen;
    };

protected:
    bool event(QEvent* Event) override {
        if (Event->type() != QEvent::User) return QObject::event(Event);
        if (static_cast<TProbe*>(Event)->StepsThen == gRun.Steps) gRun.WarmUpEnded = true;
        return true;
    }
};

// Delivers a warm-up step itself, timed.
void RunWarmUpStep(QObject* Window, QEvent* Event) {
    QElapsedTimer timer;
    timer.start();
    Window->event(Event);
    gRun.LongestStep = std::max(gRun.LongestStep, double(timer.nsecsElapsed()) / 1e6);
    ++gRun.Steps;
    static TWarmUpEnd end;
    QCoreApplication::postEvent(&end, new TWarmUpEnd::TProbe(gRun.Steps), Qt::LowEventPriority);
}

// The menu item of each page timed: the command the user gives.
const char* MenuItemOfPage(int Page) {
    switch (Page) {
    case 26: return "SSJJJZMenu";
    case 27: return "LSJJJZMenu";
    case 28: return "SSJJCPMenu";
    case 1: return "JJCCMenu";
    case 12: return "JJGKMenu";
    default: return nullptr;
    }
}

// The hint that some pages ask for a login: not shown in this run (the login was cancelled).
class TQuietMessages : public MessageService {
public:
    void message(const QString&, const QString&, Icon) override {}
    bool question(const QString&, const QString&) override { return false; }
};

TMainFrm* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MainFrm")) return static_cast<TMainFrm*>(w);
    return nullptr;
}

// Marks the end of a round of page work (posted at low priority: after everything posted before).
class TRoundEnd : public QObject {
public:
    bool Arrived = false;

protected:
    bool event(QEvent* Event) override {
        if (Event->type() != QEvent::User) return QObject::event(Event);
        Arrived = true;
        return true;
    }
};

[[gnu::noinline]] double TimePage() {
    TMainFrm* main = MainWindow();
    const char* item = MenuItemOfPage(gRun.Page);
    if (!main || !item) return -1;
    static TQuietMessages quiet;
    MessageService::setCurrent(&quiet);
    ToggleCount();
    QElapsedTimer timer;
    timer.start();
    gRun.Holding = true;
    // As the menu gives it: what the start-up has not done yet runs first.
    main->RunCommand(item);
    // The page's posted work, round after round, until a round has none; then the paint.
    TRoundEnd end;
    for (int round = 0; round < 100; ++round) {
        gRun.PageWork = false;
        end.Arrived = false;
        QCoreApplication::postEvent(&end, new QEvent(QEvent::User), Qt::LowEventPriority);
        while (!end.Arrived) QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!gRun.PageWork) break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    ToggleCount();
    return ms;
}

// Opens the page once the login form is gone, ahead of anything else queued.
class TOpenPage : public QObject {
protected:
    bool event(QEvent* Event) override {
        if (Event->type() != QEvent::User) return QObject::event(Event);
        const double returnMs = double(gRun.Return.nsecsElapsed()) / 1e6;
        const int steps = gRun.Steps;
        const double longest = gRun.LongestStep;
        const double ms = TimePage();
        if (ms < 0) {
            std::printf("no page\n");
        } else {
            std::printf("page %.3f %.3f %d %.3f %.3f\n", ms, returnMs, steps, longest, gRun.LongestStartStep);
        }
        std::fflush(stdout);
        std::_Exit(0);
    }
};

void CloseLogin(QDialog* Login) {
    QPointer<QDialog> login(Login);
    QObject::connect(Login, &QObject::destroyed, [] {
        gRun.Return.start();
        static TOpenPage open;
        QCoreApplication::postEvent(&open, new QEvent(QEvent::User), Qt::HighEventPriority);
    });
    if (gRun.CloseMs >= 0) {
        QTimer::singleShot(gRun.CloseMs, Login, [login] {
            if (login) login->reject();
        });
        return;
    }
    // Once the warm-up has ended: looked at every few milliseconds.
    auto* poll = new QTimer(Login);
    QObject::connect(poll, &QTimer::timeout, Login, [login] {
        if (gRun.WarmUpEnded && login) login->reject();
    });
    poll->start(5);
}

class TLoginPaintWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override {
        if (gRun.Page >= 0) return PageRunFilter(Object, Event);
        if (Event->type() == QEvent::Paint && Object->isWidgetType()) {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && static_cast<QWidget*>(Object)->window() == modal)
                bench::TFirstPaintEnd::Post(modal->objectName() == QLatin1String("LoginForm") ? "painted" : "another window");
        }
        return false;
    }

private:
    bool PageRunFilter(QObject* Object, QEvent* Event) {
        const QEvent::Type type = Event->type();
        const bool warmUpStep = type == QEvent::MetaCall && Object->inherits("TF10Frm");
        // The main window's queued calls: the first is the start-up itself, which holds the
        // login; those that come while it runs are its steps behind the login window.
        if (!gRun.Holding && type == QEvent::MetaCall && Object->objectName() == QLatin1String("MainFrm")) {
            static int depth = 0;
            QElapsedTimer timer;
            timer.start();
            ++depth;
            Object->event(Event);
            --depth;
            if (depth > 0) gRun.LongestStartStep = std::max(gRun.LongestStartStep, double(timer.nsecsElapsed()) / 1e6);
            return true;
        }
        if (gRun.Holding) {
            if (warmUpStep) return true;
            if (type == QEvent::MetaCall || type == QEvent::DeferredDelete || (int(type) >= 1124 && int(type) <= 1126))
                gRun.PageWork = true;
            return false;
        }
        if (!gRun.Closing && type == QEvent::Paint && Object->isWidgetType()) {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && static_cast<QWidget*>(Object)->window() == modal && modal->objectName() == QLatin1String("LoginForm")) {
                gRun.Closing = true;
                CloseLogin(static_cast<QDialog*>(modal));
            }
        }
        if (warmUpStep) {
            RunWarmUpStep(Object, Event);
            return true;
        }
        return false;
    }
};

// Runs as the application object is made, before main() builds any window.
void WatchPaints() {
    if (const char* page = std::getenv("TIRROWAN_BENCH_PAGE"); page && *page) {
        gRun.Page = std::atoi(page);
        const char* close = std::getenv("TIRROWAN_BENCH_LOGIN_MS");
        gRun.CloseMs = close && std::strcmp(close, "warm") == 0 ? -1 : (close ? std::atoi(close) : 0);
    }
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new TLoginPaintWatch(app));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchPaints)
