#pragma once
// Shared fixtures of the data-pages tests: the fake code table and configuration center
// (FakeOutside.h), a temporary program folder with System/, and helpers to drive the modal code-lookup wizard.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/uCommonFuncs.h"
#include "FakeOutside.h"
#include "KeyWizard.h"

// A temporary program folder with System/ (and the code table file the wizard looks for).
class TempProgramFolder {
public:
    explicit TempProgramFolder(bool WithCodeTableFile = true) {
        Root = Dir.path().toStdString() + "/";
        std::filesystem::create_directories(Root + "System");
        if (WithCodeTableFile) {
            FILE* f = std::fopen((Root + "System/FundCodeTable.F10").c_str(), "wb");
            if (f) std::fclose(f);
        }
        SetProgramFolder(Root);
    }
    ~TempProgramFolder() { SetProgramFolder(""); }
    std::string Root;

private:
    QTemporaryDir Dir;
};

// Runs Action on the next modal window or code-lookup wizard that opens (polled from the event loop).
// Bounded both ways: polling stops when nothing opened within Appear; a window the action should
// have closed and that is still open Close later fails the running test and is rejected, so a
// broken close fails the test instead of leaving its exec() waiting for ever.
inline void OnNextModal(std::function<void(QWidget*)> Action,
                        std::chrono::milliseconds Appear = std::chrono::seconds(30),
                        std::chrono::milliseconds Close = std::chrono::seconds(10)) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    const auto deadline = std::chrono::steady_clock::now() + Appear;
    QObject::connect(timer, &QTimer::timeout, [timer, Action, deadline, Close] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) w = TKeyBoardFrm::Running();
        if (!w && std::chrono::steady_clock::now() < deadline) return;
        timer->stop();
        timer->deleteLater();
        if (!w) return;
        QPointer<QWidget> opened(w);
        Action(w);
        QTimer::singleShot(Close, [opened] {
            auto* dialog = qobject_cast<QDialog*>(opened.data());
            if (!dialog || !dialog->isVisible()) return;
            ADD_FAILURE() << "the window " << dialog->metaObject()->className()
                          << " was still open long after the test's keys should have closed it";
            dialog->reject();
        });
    });
    timer->start();
}

inline std::vector<uint8_t> ReadBytes(const std::string& Name) {
    std::vector<uint8_t> b;
    FILE* f = std::fopen(Name.c_str(), "rb");
    if (!f) return b;
    int c;
    while ((c = std::fgetc(f)) != EOF) b.push_back(uint8_t(c));
    std::fclose(f);
    return b;
}
