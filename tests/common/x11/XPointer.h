#pragma once
// A person's mouse and keys on a real X server, one xdotool run at a time, while the test's event
// loop goes on: clicks at a widget's own points and text typed at a pace without an Enter after it.
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <QtTest/QTest>

#include "LineEditPoints.h"

// Runs xdotool with Args to its end (WaitMs at most); true when it ended well.
inline bool XDo(const QStringList& Args, int WaitMs = 60000) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), Args);
    if (!xdotool.waitForStarted(30000)) return false;
    (void)QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, WaitMs);
    return xdotool.state() == QProcess::NotRunning && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

// A left click at Point of Widget.
inline bool XClick(const QWidget* Widget, QPoint Point) {
    const QPoint at = Widget->mapToGlobal(Point);
    return XDo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y()),
                QStringLiteral("click"), QStringLiteral("1")});
}

// Types Text, DelayMs between keys, and nothing after it.
inline bool XTypeText(const QString& Text, int DelayMs) {
    return XDo({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(DelayMs), QStringLiteral("--"), Text});
}

// One key by its X name ("Return", "Tab").
inline bool XKey(const QString& Key) { return XDo({QStringLiteral("key"), Key}); }

