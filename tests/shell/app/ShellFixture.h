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
#include "interfaces/uPublicInterface.h"
#include "container/uZLibCompress.h"

// Configuration center that logs the calls the shell makes and keeps the login state.
class TRecordingCenter : public ICorvaneCenter {
public:
    int32_t AddRef() override { return ++Refs; }
    int32_t Release() override {
        const int32_t r = --Refs;
        if (r == 0) delete this;
        return r;
    }
    const char* GetBaseURL() override { return BaseURL.c_str(); }
    void SetLoginUser(const char* Text) override { User = Text ? Text : ""; Calls.push_back("SetLoginUser(" + User + ")"); }
    void SetProxyActive(int32_t V) override { Calls.push_back("SetProxyActive(" + std::to_string(V) + ")"); }
    void SetProxyType(int32_t V) override { Calls.push_back("SetProxyType(" + std::to_string(V) + ")"); }
    void SetProxyAddr(const char* T) override { Calls.push_back(std::string("SetProxyAddr(") + T + ")"); }
    void SetProxyPort(int32_t V) override { Calls.push_back("SetProxyPort(" + std::to_string(V) + ")"); }
    void SetProxyUserName(const char* T) override { Calls.push_back(std::string("SetProxyUserName(") + T + ")"); }
    void SetProxyPassword(const char* T) override { Calls.push_back(std::string("SetProxyPassword(") + T + ")"); }
    int32_t GetLoginState() override { return State; }
    void SetLoginState(int32_t V) override {
        Calls.push_back("SetLoginState(" + std::to_string(V) + ")");
        // A center may refuse to log out (its own rules); the shell then keeps its texts.
        if (V == 0 && RefuseLogout) return;
        State = V;
    }
    bool IsLoggedIn() override { return State == 1; }
    const char* GetLoginUser() override { return User.c_str(); }
    int32_t GetProxyActive() override { return 0; }
    int32_t GetProxyType() override { return 0; }
    const char* GetProxyAddr() override { return ""; }
    int32_t GetProxyPort() override { return 0; }
    const char* GetProxyUserName() override { return ""; }
    bool HasProxyPassword() override { return false; }
    const char* GetWebHost() override { return WebHost.c_str(); }

    int32_t Refs = 1;
    std::string BaseURL = "http://127.0.0.1:8610/F10DATA/XFile/";
    std::string WebHost = "http://web.example:8620";
    std::string User;
    int32_t State = 0;
    bool RefuseLogout = false;
    std::vector<std::string> Calls;
};

class TRecordingCodeTable : public IIstravel {
public:
    int32_t AddRef() override { return ++Refs; }
    int32_t Release() override {
        const int32_t r = --Refs;
        if (r == 0) delete this;
        return r;
    }
    void LoadFromFile(const char* FileName) override { Loaded.push_back(FileName); }
    int32_t GetCodeType(int32_t) override { return 0; }
    const char* GetCodeText(int32_t) override { return ""; }
    int32_t IndexOfCode(int32_t) override { return -1; }
    bool GetEntry(int32_t, TCodeTableEntry*) override { return false; }
    const char* Search(const char*, int32_t) override { return ""; }
    int32_t GetCount() override { return 0; }
    int32_t Refs = 1;
    std::vector<std::string> Loaded;
};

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
    int ChangeWindowPos = 0;
    int Destroys = 0;
    int LoginForms = 0;
    // What the login form does when it is opened: its result, and an action (writing the file).
    int LoginResult = 0;
    std::function<void()> OnLogin;
    TRecordingCenter* Center = nullptr;
    TRecordingCodeTable* CodeTable = nullptr;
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
    b.F10ShowCodeNum = [](int code, unsigned char page) { Log().Shown.push_back({code, page}); };
    b.F10ChangeWindowPos = [] { ++Log().ChangeWindowPos; };
    b.DestroyF10 = [] { ++Log().Destroys; };
    b.OpenLoginForm = [](void*) {
        ++Log().LoginForms;
        if (Log().OnLogin) Log().OnLogin();
        return Log().LoginResult;
    };
    b.CreateCorvaneCenterObject = []() -> ICorvaneCenter* {
        Log().Center = new TRecordingCenter;
        return Log().Center;
    };
    b.CreateIstravelObject = []() -> IIstravel* {
        Log().CodeTable = new TRecordingCodeTable;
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
        ASSERT_TRUE(QTest::qWaitFor([] { return Log().LoginForms > 0; }, 5000));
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
