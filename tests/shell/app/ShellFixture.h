#pragma once
// A temporary program folder and recorders for everything the main window calls outside itself:
// the data pages' exports, the login form, the two outside objects, message boxes, web pages and
// programs. The bindings are plain function pointers, so the recorders are process-wide; each test
// runs in a process of its own.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "FrmMain.h"
#include "ProcessControl.h"
#include "ServiceRecorders.h"
#include "base/uCommonFuncs.h"
#include "records/uLoginResult.h"
#include "uPluginLauncher.h"
#include "FakeOutside.h"
#include "WaitUntil.h"
#include "container/uZLibCompress.h"

struct TShowCall {
    int Code;
    int Page;
    bool operator==(const TShowCall& O) const { return Code == O.Code && Page == O.Page; }
};

// What the shell did through its bindings.
struct TBindingLog {
    int Initializations = 0;
    void* InitAppHandle = nullptr;
    void* InitParent = nullptr;
    IIstravel* InitCodeTable = nullptr;
    ICorvaneCenter* InitCenter = nullptr;
    size_t CodeTableLoadsAtInit = 0;   // files the code table had loaded when the data pages were built
    std::vector<TShowCall> Shown;
    std::function<void()> OnShow;   // called as a page is shown, before it is logged
    int ChangeWindowPos = 0;
    int Destroys = 0;
    int LoginForms = 0;
    // What the login form does when it is opened: its result, and an action (writing the file).
    int LoginResult = 0;
    std::function<void()> OnLogin;
    TFakeConfigCenter* Center = nullptr;
    TFakeCodeTable* CodeTable = nullptr;
};

inline TBindingLog& Log() {
    static TBindingLog log;
    return log;
}

inline TShellBindings RecordingBindings() {
    TShellBindings b;
    b.F10Initialization = [](void* app, void* parent, IIstravel* table, ICorvaneCenter* center) {
        ++Log().Initializations;
        Log().InitAppHandle = app;
        Log().InitParent = parent;
        Log().InitCodeTable = table;
        Log().InitCenter = center;
        Log().CodeTableLoadsAtInit = Log().CodeTable ? Log().CodeTable->Loaded.size() : 0;
    };
    b.F10ShowCodeNum = [](int code, unsigned char page) {
        if (Log().OnShow) Log().OnShow();
        Log().Shown.push_back({code, page});
    };
    b.F10ChangeWindowPos = [] { ++Log().ChangeWindowPos; };
    b.DestroyF10 = [] { ++Log().Destroys; };
    b.OpenLoginForm = [](void*) {
        ++Log().LoginForms;
        if (Log().OnLogin) Log().OnLogin();
        return Log().LoginResult;
    };
    b.CreateCorvaneCenterObject = []() -> ICorvaneCenter* {
        Log().Center = new TFakeConfigCenter("http://127.0.0.1:8610/F10DATA/XFile/");
        Log().Center->WebHost = "http://web.example:8620";
        return Log().Center;
    };
    b.CreateIstravelObject = []() -> IIstravel* {
        Log().CodeTable = new TFakeCodeTable;
        return Log().CodeTable;
    };
    return b;
}

class TRecordingProcessControl : public ProcessControl {
public:
    void endProgram(const std::string& Path) override { Calls.push_back("end " + Path); }
    bool startProgram(const std::string& Path, const std::vector<std::string>& Args) override {
        std::string c = "start " + Path;
        for (const auto& a : Args) c += " " + a;
        Calls.push_back(c);
        return StartResult;
    }
    std::vector<std::string> Calls;
    bool StartResult = true;   // what every start answers
};

// A login result container as the login library saves it.
inline std::vector<uint8_t> LoginResultFile(const std::string& bulletin, const std::string& link, const std::string& user) {
    TLoginResultRec rec{bulletin, link, user};
    std::vector<uint8_t> payload = BuildLoginResultPayload(rec);
    return PackContainer(payload.data(), payload.size());
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log() = TBindingLog{};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Folder = std::filesystem::temp_directory_path() /
                 ("shell_app_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder / "System");
        SetProgramFolder(Folder.string());
        SetPluginFolder(Folder.string());
        WriteText("System/config.ini", "[Server]\nHost=http://127.0.0.1:8610\n[Proxy]\nProxyActive=0\n");
        ProcessControl::setCurrent(&Processes);
        MessageService::setCurrent(&Messages);
        UrlOpener::setCurrent(&Urls);
    }
    void TearDown() override {
        Window.reset();
        Globals.reset();
        ProcessControl::setCurrent(nullptr);
        MessageService::setCurrent(nullptr);
        UrlOpener::setCurrent(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }

    std::string Path(const std::string& rel) const { return (Folder / rel).string(); }
    void WriteText(const std::string& rel, const std::string& text) {
        ASSERT_TRUE(WriteFileAtomic(Path(rel), text.data(), text.size()));
    }
    void WriteBytes(const std::string& rel, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(WriteFileAtomic(Path(rel), bytes));
    }

    // Creates and shows the main window and waits for its start-up to finish.
    void StartWindow() {
        Globals = std::make_unique<TShellGlobals>();
        Window = std::make_unique<TMainFrm>(*Globals, RecordingBindings());
        Window->show();
        ASSERT_TRUE(WaitUntil("the start-up's login form", [] { return Log().LoginForms > 0; }));
        ASSERT_TRUE(WaitUntil("the start-up's steps", [this] { return Window->StartUpDone(); }));
        QApplication::processEvents();
    }

    void Trigger(const std::string& item) {
        QAction* a = Window->MenuAction(item);
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
    }

    std::vector<QString> MessageTexts() const {
        std::vector<QString> texts;
        for (const auto& e : Messages.entries) texts.push_back(e.text);
        return texts;
    }

    std::filesystem::path Folder;
    TRecordingProcessControl Processes;
    RecordingMessageService Messages;
    RecordingUrlOpener Urls;
    std::unique_ptr<TShellGlobals> Globals;
    std::unique_ptr<TMainFrm> Window;
};
