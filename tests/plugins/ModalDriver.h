#pragma once
// Drives a dialog that a plug-in's entry shows modally and waits in (the call returns only when
// the dialog is closed). While the call runs, Step is called with the modal dialog every 20 ms
// until it returns true; the driver then closes that dialog. When the deadline passes first,
// every visible dialog is closed so that the call ends, and InTime() fails naming What: a dialog
// that never gets what the test waits for turns the test red instead of hanging it.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

class ModalDriver {
public:
    ModalDriver(std::string What, std::function<bool(QDialog&)> Step,
                std::chrono::milliseconds Deadline = std::chrono::seconds(60))
        : FWhat(std::move(What)), FStep(std::move(Step)), FDeadline(Deadline) {
        FClock.start();
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
        FTimer.start(20);
    }
    // Success unless the deadline passed before Step was done.
    ::testing::AssertionResult InTime() const {
        if (!FTimedOut) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "waited " << FDeadline.count() << " ms for " << FWhat
                                             << ", and it did not come";
    }
    bool SawDialog() const { return FSawDialog; }

private:
    void Tick() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (FClock.elapsed() > FDeadline.count()) {
            FTimedOut = true;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
            return;
        }
        if (!dialog) return;
        FSawDialog = true;
        if (FStep(*dialog)) dialog->reject();
    }
    std::string FWhat;
    std::function<bool(QDialog&)> FStep;
    std::chrono::milliseconds FDeadline;
    QElapsedTimer FClock;
    QTimer FTimer;
    bool FTimedOut = false;
    bool FSawDialog = false;
};
