#pragma once
// Drives a modal window that a call opens and waits in (exec() returns only when the window
// closes). Made before the call: while the call runs, a timer looks for the window and calls Step
// with it, on every turn until Step returns true (a Step returning nothing is done after one
// call). Bounded both ways, so that a broken product turns the test red instead of hanging it:
// - a window that does not appear, or whose Step is not done, within Deadline fails the test
//   naming What, and every open dialog is closed so that the call returns;
// - a window that Step's own keys should have closed and that is still open Close later is
//   closed by the test and fails it, naming the window.
//
//   ModalWindow box("the question box", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); });
//   service.question("提示", "?");
//   EXPECT_TRUE(box.Done());
//
// The outcome is reported once: by Done() (or InTime()), or else when the object goes.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <type_traits>

#include "WaitUntil.h"

struct ModalWindowOptions {
    // The window to act on, or null while it is not there; the active modal window when empty.
    std::function<QWidget*()> Find;
    // How long the window may take to appear and Step to be done.
    std::chrono::milliseconds Deadline = EventDeadline;
    // How long the window may stay open after Step is done, when Step's own keys close it.
    std::chrono::milliseconds Close = std::chrono::seconds(10);
    // The test closes the window as soon as Step is done (Step only waits for something).
    bool CloseWhenDone = false;
    // A window that may not come at all: its absence is no failure (see Appeared()).
    bool MayNotAppear = false;
};

// A window the test only watches: Step waits for what the window shows, and the test closes it
// then. The long deadline is for dialogs that fill over the network on two busy cores.
inline const ModalWindowOptions ClosedByTheTest{.Deadline = std::chrono::seconds(60), .CloseWhenDone = true};

class ModalWindow {
public:
    using Options = ModalWindowOptions;

    template <class F>
    ModalWindow(std::string What, F Step, Options Opt = {})
        : FWhat(std::move(What)), FStep(AsStep(std::move(Step))), FOpt(std::move(Opt)) {
        if (!FOpt.Find) FOpt.Find = [] { return QApplication::activeModalWidget(); };
        FClock.start();
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
        FTimer.start(5);
    }
    ModalWindow(const ModalWindow&) = delete;
    ModalWindow& operator=(const ModalWindow&) = delete;
    ~ModalWindow() {
        if (!FReported) { EXPECT_TRUE(Done()); }
    }

    // Waits until the window has come, Step is done and the window closed (or, for a window that
    // may not come, until now when it has not come); fails naming what did not happen.
    ::testing::AssertionResult Done() {
        FReported = true;
        if (FOpt.MayNotAppear && !FSeen) Finish(State::Absent);
        const auto bound = FOpt.Deadline + FOpt.Close + std::chrono::seconds(5);
        if (!QTest::qWaitFor([this] { return Final(); }, int(bound.count())))
            return ::testing::AssertionFailure() << "the driver of " << FWhat << " did not end";
        if (FState == State::Failed) return ::testing::AssertionFailure() << FMessage;
        return ::testing::AssertionSuccess();
    }
    // Success unless the window or what Step waits for did not come in time, or it stayed open.
    ::testing::AssertionResult InTime() { return Done(); }
    // The window was found (Step was called with it).
    bool Appeared() const { return FSeen; }

private:
    enum class State { Waiting, Closing, Closed, Absent, Failed };

    template <class F>
    static std::function<bool(QWidget&)> AsStep(F Step) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, QWidget&>>)
            return [Step = std::move(Step)](QWidget& W) mutable {
                Step(W);
                return true;
            };
        else
            return std::function<bool(QWidget&)>(std::move(Step));
    }

    bool Final() const { return FState == State::Closed || FState == State::Absent || FState == State::Failed; }
    void Finish(State S) {
        FState = S;
        FTimer.stop();
    }
    void Fail(const std::string& Message) {
        FMessage = Message;
        Finish(State::Failed);
        // Whatever is still open goes, so that the call waiting in it returns.
        if (FWindow && FWindow->isVisible()) CloseWindow(FWindow);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
    }
    static void CloseWindow(QWidget* W) {
        if (auto* d = qobject_cast<QDialog*>(W)) d->reject();
        else W->close();
    }
    std::string WindowName() const {
        return FWindow ? std::string("the window ") + FWindow->metaObject()->className() : std::string("the window");
    }

    void Tick() {
        if (FInStep || Final()) return;
        if (FState == State::Closing) {
            if (!FWindow || !FWindow->isVisible()) return Finish(State::Closed);
            if (FSinceDone.elapsed() > FOpt.Close.count())
                Fail(WindowName() + " (" + FWhat + ") was still open " + std::to_string(FSinceDone.elapsed()) +
                     " ms after the test's action should have closed it; the test closed it");
            return;
        }
        QWidget* w = FOpt.Find();
        if (w) {
            FSeen = true;
            FWindow = w;
            const bool failedBefore = ::testing::Test::HasFailure();
            FInStep = true;
            const bool done = FStep(*w);
            FInStep = false;
            if (done) {
                FState = State::Closing;
                FSinceDone.start();
                // A step that failed an assertion may have stopped before its closing key.
                if ((FOpt.CloseWhenDone || (!failedBefore && ::testing::Test::HasFailure())) && FWindow)
                    CloseWindow(FWindow);
                return;
            }
        }
        if (FClock.elapsed() <= FOpt.Deadline.count()) return;
        if (!FSeen && FOpt.MayNotAppear) return Finish(State::Absent);
        if (!FSeen)
            Fail("waited " + std::to_string(FClock.elapsed()) + " ms for " + FWhat + ", and the window did not open");
        else
            Fail("waited " + std::to_string(FClock.elapsed()) + " ms for " + FWhat + ", and it did not come; the test closed " +
                 WindowName());
    }

    std::string FWhat;
    std::function<bool(QWidget&)> FStep;
    Options FOpt;
    QElapsedTimer FClock;
    QElapsedTimer FSinceDone;
    QTimer FTimer;
    QPointer<QWidget> FWindow;
    State FState = State::Waiting;
    std::string FMessage;
    bool FSeen = false;
    bool FInStep = false;
    bool FReported = false;
};
