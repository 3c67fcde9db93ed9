#pragma once
// Types a fund code and Enter, as a person does, into whichever window has the focus, and runs the
// event loop until the typing has ended and no code-lookup wizard is shown. A wizard still shown
// 15 s after the last key (its Enter lost, say) is closed so that the test ends; the result says so.
// Typing that does not end within WaitMs is no typing: the result names what did not come.
#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include "XTypist.h"
#include "KeyWizard.h"
#include "WaitUntil.h"

struct TTypedCode {
    bool Typed = false;             // xdotool ran to its end, and no lookup was left shown
    bool LookupLeftOpen = false;    // a wizard had to be closed after the last key
    QString Errors;
};

inline QList<TKeyBoardFrm*> ShownLookups() {
    QList<TKeyBoardFrm*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* k = qobject_cast<TKeyBoardFrm*>(w); k && k->isVisible()) shown << k;
    return shown;
}

inline TTypedCode TypeCode(const QString& Text, int WaitMs = 120000) {
    TTypedCode result;
    TXTypist typist;
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [&] {
        for (TKeyBoardFrm* k : ShownLookups()) {
            result.LookupLeftOpen = true;
            k->reject();
        }
    });
    // Checked from every event loop, the wizard's own included.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (typist.Finished() && !stuck.isActive()) stuck.start(15000);
    });
    watch.start(50);
    typist.Type(Text, TypingDelayMs());
    if (!typist.Started()) {
        result.Errors = QStringLiteral("xdotool did not start");
        return result;
    }
    const ::testing::AssertionResult ended =
        WaitUntil("the typing ended and no code lookup shown",
                  [&] { return typist.Finished() && ShownLookups().isEmpty(); }, std::chrono::milliseconds(WaitMs));
    result.Typed = ended && typist.Succeeded();
    if (!ended) result.Errors += QString::fromStdString(ended.message()) + QLatin1Char('\n');
    result.Errors += typist.Errors();
    return result;
}
