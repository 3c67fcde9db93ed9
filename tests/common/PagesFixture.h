#pragma once
// Shared fixtures of the data-pages tests: the fake code table and configuration center
// (FakeOutside.h), a temporary program folder with System/, and helpers to drive the modal code-lookup wizard.
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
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
#include "ModalWindow.h"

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

// The active modal window, or else the code-lookup wizard whose exec() runs (it is shown without
// Qt's modality): what a ModalWindow of the pages' tests acts on.
inline QWidget* ModalOrWizard() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return TKeyBoardFrm::Running();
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
