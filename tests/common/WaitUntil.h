#pragma once
// The one bounded wait of the window tests: runs the event loop until a condition holds, and
// fails, naming what it waited for, when its deadline passes first. It returns as soon as the
// condition holds, so the deadline can be generous (the tests run on two busy cores) without
// slowing a passing test; a broken product turns the test red within the deadline instead of
// hanging it.
//
//   ASSERT_TRUE(WaitUntil("the page filled", [&] { return !Grid->CellText(0, 1).isEmpty(); }));
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

// How long a test waits for an event before it fails.
constexpr std::chrono::milliseconds EventDeadline = std::chrono::seconds(30);

inline ::testing::AssertionResult WaitUntil(const std::string& What, const std::function<bool()>& Done,
                                            std::chrono::milliseconds Deadline = EventDeadline) {
    QElapsedTimer t;
    t.start();
    if (QTest::qWaitFor(Done, int(Deadline.count()))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << t.elapsed() << " ms for " << What << ", and it did not come";
}

// The layouts of every widget are settled: the layout requests a resize or a new child posted are
// handled now (they are queued events, so sending them leaves none behind), and the events they
// post in turn (moves, resizes, repaint requests) are handled as well.
inline void SettleLayouts() {
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents();
    }
}

// Nothing announces that a thing did not happen: the event loop runs for Window, and the result
// fails, naming the thing, as soon as Happened holds. Only for what would follow its cause within
// a moment (a second download asking the local server); everything else waits on its event.
inline ::testing::AssertionResult NeverWithin(const std::string& What, const std::function<bool()>& Happened,
                                              std::chrono::milliseconds Window) {
    if (QTest::qWaitFor(Happened, int(Window.count())))
        return ::testing::AssertionFailure() << What << " happened, and it should not have";
    return ::testing::AssertionSuccess();
}

// Widget's window is on the screen (exposed), and its layouts are settled: what a picture shows.
inline ::testing::AssertionResult WaitShown(QWidget& Widget) {
    QWidget* window = Widget.window();
    const ::testing::AssertionResult shown =
        WaitUntil(std::string("the window ") + window->metaObject()->className() + " on the screen",
                  [window] { return window->windowHandle() && window->windowHandle()->isExposed(); });
    SettleLayouts();
    return shown;
}
