#pragma once
// The "done" of a window that fills itself from a download center: nothing queued, nothing
// running, and every message the completions posted to the window delivered. A test waits for
// this and then asserts what the window shows, so a window that shows the wrong thing fails at
// once with the wrong value printed, instead of after the deadline of a wait for the right one.
//
//   form.InitForm("000001", "A");
//   ASSERT_TRUE(WaitDownloadsDone("the dialog's loads", *form.DataItem()->GetCenter()));
//   EXPECT_EQ(form.TLNetValue->topLevelItemCount(), 3);
//
// A completion posts its message before its worker counts as idle, and loads read from a saved
// file post theirs at once; so once the center is idle, a turn of the event loop (which delivers
// the posted events) shows everything that arrived. A message handler may ask for more (a new date list chooses a period
// and loads it): the wait goes on until a delivery leaves the center idle.
#include <QCoreApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "WaitUntil.h"
#include "download/uDownCenter.h"

// Center has nothing queued and nothing running.
inline bool DownCenterIdle(TDownCenter& Center) { return Center.Tasks().Count() == 0 && Center.ActiveCount() == 0; }

inline ::testing::AssertionResult WaitDownloadsDone(const std::string& What, TDownCenter& Center,
                                                    std::chrono::milliseconds Deadline = EventDeadline) {
    for (int round = 0; round < 100; ++round) {
        // Whatever the test's own step posted (a deferred load) starts before the center is asked.
        QCoreApplication::processEvents();
        if (::testing::AssertionResult idle = WaitUntil(What, [&] { return DownCenterIdle(Center); }, Deadline); !idle)
            return idle << " (" << Center.Tasks().Count() << " queued, " << Center.ActiveCount() << " running)";
        QCoreApplication::processEvents();
        // A handler may ask for the next load a few turns later (through a timer or another
        // thread's queue): the loads are done when none starts within a moment of the idle center.
        if (DownCenterIdle(Center) && !QTest::qWaitFor([&] { return !DownCenterIdle(Center); }, 200))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << What << ": the loads kept starting new ones after 100 rounds";
}

// Waits until the downloads of the deliverable's center are done and the layouts settled, then
// tells whether Holds holds: a window that shows something else fails at once, naming What.
inline ::testing::AssertionResult HoldsOnceDone(const std::string& What, const std::function<bool()>& Holds,
                                                std::chrono::milliseconds Deadline = EventDeadline) {
    if (::testing::AssertionResult done = WaitDownloadsDone("the downloads before " + What, *GetDownCenter(), Deadline); !done)
        return done;
    SettleLayouts();
    if (Holds()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not " << What << " once the downloads are done";
}
