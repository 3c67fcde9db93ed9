#pragma once
// A person's mouse and keys on a real X server, one xdotool run at a time, while the test's event
// loop goes on: clicks at a widget's own points and text typed at a pace without an Enter after it.
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <QtTest/QTest>

#include "LineEditPoints.h"
#include "WaitUntil.h"

// Runs xdotool with Args to its end (WaitMs at most); success when it ended well, else a failure
// that says what went wrong (use it in EXPECT_TRUE / ASSERT_TRUE).
inline ::testing::AssertionResult XDo(const QStringList& Args, int WaitMs = 60000) {
    const std::string run = ("xdotool " + Args.join(QLatin1Char(' '))).toStdString();
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), Args);
    if (!xdotool.waitForStarted(30000)) return ::testing::AssertionFailure() << run << " did not start";
    const ::testing::AssertionResult ended = WaitUntil(
        run + " to end", [&] { return xdotool.state() == QProcess::NotRunning; }, std::chrono::milliseconds(WaitMs));
    if (!ended) return ended;
    if (xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0)
        return ::testing::AssertionFailure() << run << " failed (exit code " << xdotool.exitCode()
                                             << "): " << xdotool.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}

// A left click at Point of Widget.
inline ::testing::AssertionResult XClick(const QWidget* Widget, QPoint Point) {
    const QPoint at = Widget->mapToGlobal(Point);
    return XDo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y()),
                QStringLiteral("click"), QStringLiteral("1")});
}

// Types Text, DelayMs between keys, and nothing after it.
inline ::testing::AssertionResult XTypeText(const QString& Text, int DelayMs) {
    return XDo({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(DelayMs), QStringLiteral("--"), Text});
}

// One key by its X name ("Return", "Tab").
inline ::testing::AssertionResult XKey(const QString& Key) { return XDo({QStringLiteral("key"), Key}); }

