#pragma once
// The one stand-in of each outside interface the tests hand to the code under test: a
// configuration center and a code table. Both answer what the test sets and record what the
// code asked of them. Both are reference-counted like the real objects: a test makes one with
// new (one reference) and gives it to the code, which releases it.
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "base/uCommonFuncs.h"
#include "interfaces/uPublicInterface.h"

// A configuration center with the base URL, web host and login state the test sets. It logs
// every setter call in Calls ("SetProxyPort(8080)") and can refuse to log out, as a center with
// rules of its own may.
class TFakeConfigCenter : public ICorvaneCenter {
public:
    explicit TFakeConfigCenter(std::string BaseUrl = std::string(), bool LoggedIn = false)
        : BaseURL(std::move(BaseUrl)), State(LoggedIn ? 1 : 0) {}

    int32_t AddRef() override { return ++Refs; }
    int32_t Release() override {
        const int32_t r = --Refs;
        if (r == 0) delete this;
        return r;
    }
    const char* GetBaseURL() override { return BaseURL.c_str(); }
    void SetLoginUser(const char* Text) override {
        User = Text ? Text : "";
        Record("SetLoginUser(" + User + ")");
    }
    void SetProxyActive(int32_t V) override { Record("SetProxyActive(" + std::to_string(V) + ")"); }
    void SetProxyType(int32_t V) override { Record("SetProxyType(" + std::to_string(V) + ")"); }
    void SetProxyAddr(const char* T) override { Record(std::string("SetProxyAddr(") + T + ")"); }
    void SetProxyPort(int32_t V) override { Record("SetProxyPort(" + std::to_string(V) + ")"); }
    void SetProxyUserName(const char* T) override { Record(std::string("SetProxyUserName(") + T + ")"); }
    void SetProxyPassword(const char* T) override { Record(std::string("SetProxyPassword(") + T + ")"); }
    int32_t GetLoginState() override { return State; }
    void SetLoginState(int32_t V) override {
        Record("SetLoginState(" + std::to_string(V) + ")");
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

    std::string BaseURL;
    std::string WebHost;
    std::string User;
    std::atomic<int32_t> State;
    bool RefuseLogout = false;
    std::vector<std::string> Calls;   // setter calls in their order
    std::atomic<int32_t> Refs{1};

private:
    void Record(std::string Call) {
        std::lock_guard<std::mutex> lock(FCallsMutex);
        Calls.push_back(std::move(Call));
    }
    std::mutex FCallsMutex;
};

// A code table over a list of (code, name) entries, empty unless the test gives some. Search
// matches digits at the start of the code text and returns the codes comma-separated, or
// ForcedResult when set. It records every file it was told to load.
class TFakeCodeTable : public IIstravel {
public:
    struct Entry {
        int32_t Code;
        std::string Name;
    };
    explicit TFakeCodeTable(std::vector<Entry> e = {}) : Entries(std::move(e)) {}

    int32_t AddRef() override { return ++Refs; }
    int32_t Release() override {
        const int32_t r = --Refs;
        if (r == 0) delete this;
        return r;
    }
    void LoadFromFile(const char* FileName) override { Loaded.push_back(FileName ? FileName : ""); }
    int32_t GetCodeType(int32_t Code) override { return IndexOfCode(Code) >= 0 ? CodeTypeOpenEnd : CodeTypeNone; }
    const char* GetCodeText(int32_t Code) override {
        thread_local std::string text;
        text = FormatFundCode(Code);
        return text.c_str();
    }
    int32_t IndexOfCode(int32_t Code) override {
        for (size_t i = 0; i < Entries.size(); ++i)
            if (Entries[i].Code == Code) return int32_t(i);
        return -1;
    }
    bool GetEntry(int32_t Index, TCodeTableEntry* Out) override {
        *Out = TCodeTableEntry{};
        if (Index < 0 || size_t(Index) >= Entries.size()) return false;
        Out->Code = Entries[Index].Code;
        std::strncpy(Out->Name, Entries[Index].Name.c_str(), sizeof(Out->Name) - 1);
        return true;
    }
    const char* Search(const char* Text, int32_t) override {
        const std::string t = Text ? Text : "";
        FSearch.clear();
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
    std::vector<std::string> Loaded;   // every file LoadFromFile was given, in order
    std::atomic<int32_t> Refs{1};

private:
    std::string FSearch;
};
