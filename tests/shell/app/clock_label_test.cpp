// The status bar's clock: a new time repaints the clock and lays nothing out again, the widest time
// fits, and the tick runs only while the clock can be seen, showing the time at once when it can
// be seen again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include <xcb/xcb.h>

#include "uClockLabel.h"
#include "WaitUntil.h"

namespace {

// A main window with a menu and a status bar as the suite's: its texts, the clock at the right.
struct TClockWindow {
    QMainWindow Window;
    QLabel* Status;
    TClockLabel* Clock;
    TClockWindow() {
        Window.menuBar()->addMenu(QStringLiteral("系统"));
        Status = new QLabel(QStringLiteral("您还未登录，请点击左上角“系统”进行登录。"), Window.statusBar());
        Window.statusBar()->addWidget(Status, 1);
        Clock = new TClockLabel(107, Window.statusBar());
        Window.statusBar()->addPermanentWidget(Clock, 0);
        Window.resize(800, 400);
    }
};

// Counts the layout requests that reach the watched widgets.
struct TLayoutRequests : QObject {
    int Count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest) ++Count;
        return false;
    }
};

TEST(ClockLabel, ANewTimeLaysNothingOutAndTheWidestTimeFits) {
    TClockWindow w;
    w.Window.show();
    TLayoutRequests requests;
    for (QWidget* watched : {static_cast<QWidget*>(&w.Window), static_cast<QWidget*>(w.Window.statusBar())})
        watched->installEventFilter(&requests);
    // What the show itself asked for is laid out first.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
    requests.Count = 0;
    const QSize size = w.Clock->size();
    const QDateTime times[] = {QDateTime(QDate(2026, 1, 1), QTime(1, 0, 0)), QDateTime(QDate(2026, 12, 28), QTime(23, 59, 58)),
                               QDateTime(QDate(2027, 1, 9), QTime(8, 0, 9))};
    for (const QDateTime& t : times) {
        w.Clock->setText(TClockLabel::TimeText(t));
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
    w.Clock->showTime();
    QApplication::processEvents();
    EXPECT_EQ(requests.Count, 0);
    EXPECT_EQ(w.Clock->size(), size);
    // The widest text of the format fits, whatever the font's widest digit.
    const QFontMetrics fm(w.Clock->font());
    for (char d = '0'; d <= '9'; ++d) {
        QString widest = QStringLiteral("0000-00-00 00:00:00");
        widest.replace(QLatin1Char('0'), QLatin1Char(d));
        EXPECT_LE(fm.horizontalAdvance(widest), w.Clock->contentsRect().width()) << d;
    }
    EXPECT_GE(w.Clock->width(), 107);
    EXPECT_EQ(TClockLabel::TimeText(times[1]), QStringLiteral("2026-12-28 23:59:58"));
}

TEST(ClockLabel, TicksOnlyWhileItCanBeSeenAndShowsTheTimeWhenSeenAgain) {
    TClockWindow w;
    EXPECT_FALSE(w.Clock->isTicking());   // never shown yet
    w.Window.show();
    EXPECT_TRUE(w.Clock->isTicking());
    const QString now = w.Clock->text();
    EXPECT_TRUE(QDateTime::fromString(now, QStringLiteral("yyyy-M-d H:mm:ss")).isValid()) << now.toStdString();
    // Each way of leaving sight stops the tick; coming back shows the time at once.
    const std::function<void()> away[] = {
        [&] { w.Window.setWindowState(Qt::WindowMinimized); },
        [&] { w.Window.hide(); },
        [&] { w.Window.statusBar()->hide(); },
    };
    const std::function<void()> back[] = {
        [&] { w.Window.setWindowState(Qt::WindowNoState); },
        [&] { w.Window.show(); },
        [&] { w.Window.statusBar()->show(); },
    };
    for (size_t i = 0; i < std::size(away); ++i) {
        SCOPED_TRACE(i);
        away[i]();
        EXPECT_FALSE(w.Clock->isTicking());
        w.Clock->setText(QStringLiteral("stale"));
        back[i]();
        EXPECT_TRUE(w.Clock->isTicking());
        EXPECT_NE(w.Clock->text(), QStringLiteral("stale"));
    }
    // The X server's notices: wholly covered stops the tick, any part seen again restarts it;
    // notices about other windows change nothing.
    const auto notice = [&](xcb_window_t Window, uint8_t State) {
        xcb_visibility_notify_event_t e {};
        e.response_type = XCB_VISIBILITY_NOTIFY;
        e.window = Window;
        e.state = State;
        EXPECT_FALSE(w.Clock->nativeEventFilter("xcb_generic_event_t", &e, nullptr));   // Qt sees it too
    };
    const auto own = static_cast<xcb_window_t>(w.Window.winId());
    notice(own + 1, XCB_VISIBILITY_FULLY_OBSCURED);
    EXPECT_TRUE(w.Clock->isTicking());
    notice(own, XCB_VISIBILITY_FULLY_OBSCURED);
    EXPECT_TRUE(w.Clock->isCovered());
    EXPECT_FALSE(w.Clock->isTicking());
    w.Clock->setText(QStringLiteral("stale"));
    notice(own, XCB_VISIBILITY_PARTIALLY_OBSCURED);
    EXPECT_TRUE(w.Clock->isTicking());
    EXPECT_NE(w.Clock->text(), QStringLiteral("stale"));
    // The tick itself: the text follows the time (bounded wait on the timer's event).
    w.Clock->setText(QStringLiteral("stale"));
    EXPECT_TRUE(WaitUntil("the clock's tick showing the time", [&] { return w.Clock->text() != QStringLiteral("stale"); }));
}

}  // namespace
