#pragma once
// Shared fixtures of the data-pages tests: an in-memory code table, a temporary program folder
// with System/, and helpers to drive the modal code-lookup wizard.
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
#include "interfaces/uPublicInterface.h"
#include "KeyWizard.h"

// A code table over a list of (code, name) entries. Search matches digits at the start of the
// code text and letters at the start of the name's Latin letters, returning codes comma-separated.
class FakeCodeTable : public IIstravel {
public:
    struct Entry {
        int32_t Code;
        std::string Name;
    };
    explicit FakeCodeTable(std::vector<Entry> e) : Entries(std::move(e)) {}

    int32_t AddRef() override { return ++Refs; }
    int32_t Release() override {
        const int32_t r = --Refs;
        if (r == 0) delete this;
        return r;
    }
    void LoadFromFile(const char* FileName) override { LoadedFrom = FileName ? FileName : ""; ++Loads; }
    int32_t GetCodeType(int32_t) override { return CodeTypeOpenEnd; }
    const char* GetCodeText(int32_t Code) override {
        FText = (Code >= 0 && Code <= 999999) ? FormatFundCode(Code) : std::string();
        return FText.c_str();
    }
    int32_t IndexOfCode(int32_t Code) override {
        for (size_t i = 0; i < Entries.size(); ++i)
            if (Entries[i].Code == Code) return int32_t(i);
        return -1;
    }
    bool GetEntry(int32_t Index, TCodeTableEntry* Entry) override {
        *Entry = TCodeTableEntry{};
        if (Index < 0 || size_t(Index) >= Entries.size()) return false;
        Entry->Code = Entries[Index].Code;
        std::strncpy(Entry->Name, Entries[Index].Name.c_str(), sizeof(Entry->Name) - 1);
        return true;
    }
    const char* Search(const char* Text, int32_t) override {
        const std::string t = Text ? Text : "";
        FSearch.clear();
        ++Searches;
        if (!ForcedResult.empty()) return ForcedResult.c_str();
        for (const Entry& e : Entries) {
            const std::string code = FormatFundCode(e.Code);
            if (!t.empty() && code.compare(0, t.size(), t) == 0) {
                if (!FSearch.empty()) FSearch += ",";
                FSearch += code;
            }
        }
        return FSearch.c_str();
    }
    int32_t GetCount() override { return int32_t(Entries.size()); }

    std::vector<Entry> Entries;
    std::string ForcedResult;
    std::string LoadedFrom;
    int Loads = 0;
    int Searches = 0;
    std::atomic<int32_t> Refs{1};

private:
    std::string FText, FSearch;
};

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

// A configuration center with a base URL and a login state.
class FakeConfigCenter : public ICorvaneCenter {
public:
    FakeConfigCenter(std::string BaseUrl, bool LoggedIn) : Base(std::move(BaseUrl)), State(LoggedIn ? 1 : 0) {}
    int32_t AddRef() override { return ++Refs; }
    int32_t Release() override {
        const int32_t r = --Refs;
        if (r == 0) delete this;
        return r;
    }
    const char* GetBaseURL() override { return Base.c_str(); }
    void SetLoginUser(const char*) override {}
    void SetProxyActive(int32_t) override {}
    void SetProxyType(int32_t) override {}
    void SetProxyAddr(const char*) override {}
    void SetProxyPort(int32_t) override {}
    void SetProxyUserName(const char*) override {}
    void SetProxyPassword(const char*) override {}
    int32_t GetLoginState() override { return State; }
    void SetLoginState(int32_t Value) override { State = Value; }
    bool IsLoggedIn() override { return State == 1; }
    const char* GetLoginUser() override { return ""; }
    int32_t GetProxyActive() override { return 0; }
    int32_t GetProxyType() override { return 0; }
    const char* GetProxyAddr() override { return ""; }
    int32_t GetProxyPort() override { return 0; }
    const char* GetProxyUserName() override { return ""; }
    bool HasProxyPassword() override { return false; }
    const char* GetWebHost() override { return ""; }

    std::string Base;
    std::atomic<int32_t> State;
    std::atomic<int32_t> Refs{1};
};
