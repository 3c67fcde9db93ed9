#pragma once
// Helpers of the download tests: bounded waits (never timing assertions), a payload maker and an
// in-process configuration center.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ByteBuilder.h"
#include "download/uDownCenter.h"
#include "interfaces/uPublicInterface.h"

// Polls Cond until it holds or TimeoutMs passed; true when it holds.
inline bool WaitFor(const std::function<bool()>& Cond, int TimeoutMs = 60000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (Cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Cond();
}

// The center has nothing queued and nothing running.
inline bool WaitIdle(TDownCenter& Center, int TimeoutMs = 60000) {
    return WaitFor([&] { return Center.Tasks().Count() == 0 && Center.ActiveCount() == 0; }, TimeoutMs);
}

// Test transfers give up on a stalled body after a few seconds. The threshold is a stall (no byte
// at all), not a slow rate: workers on a busy machine may get little time for a while,
// and a slow but moving transfer must not fail the test.
inline THttpOptions FastHttp() {
    THttpOptions o;
    o.ConnectTimeoutMs = 10000;
    o.LowSpeedBytes = 1;
    o.LowSpeedSeconds = 3;
    return o;
}

// An unpacked data file: the 11-byte header, then uint32 leading word, uint32 period, uint32 value.
inline std::vector<uint8_t> RecordPayload(uint8_t Group, uint8_t Kind, uint32_t Period, uint32_t Value,
                                          uint8_t VerMajor = 1, uint8_t VerMinor = 7) {
    ByteBuilder b;
    b.header(VerMajor, VerMinor, Group, Kind);
    b.at(11).u32(1).u32(Period).u32(Value);
    return b.take();
}

// Date list payload: header (kind 13), uint32 First, uint16 Count, Count uint32 dates.
inline std::vector<uint8_t> DateListPayload(uint8_t Group, const std::vector<uint32_t>& Dates,
                                            uint8_t VerMajor = 1, uint8_t VerMinor = 7) {
    ByteBuilder b;
    b.header(VerMajor, VerMinor, Group, 13);
    b.at(11).u32(0).u16(static_cast<uint16_t>(Dates.size()));
    for (uint32_t d : Dates) b.u32(d);
    return b.take();
}

// An in-process configuration center: base URL and login state as the test sets them.
class TFakeConfigCenter : public ICorvaneCenter {
public:
    explicit TFakeConfigCenter(std::string BaseUrl) : FBase(std::move(BaseUrl)) {}
    int32_t AddRef() override { return ++FRefs; }
    int32_t Release() override {
        int32_t r = --FRefs;
        if (r == 0) delete this;
        return r;
    }
    const char* GetBaseURL() override { return FBase.c_str(); }
    void SetLoginUser(const char*) override {}
    void SetProxyActive(int32_t) override {}
    void SetProxyType(int32_t) override {}
    void SetProxyAddr(const char*) override {}
    void SetProxyPort(int32_t) override {}
    void SetProxyUserName(const char*) override {}
    void SetProxyPassword(const char*) override {}
    int32_t GetLoginState() override { return FLogged ? 1 : 0; }
    void SetLoginState(int32_t V) override { FLogged = V == 1; }
    bool IsLoggedIn() override { return FLogged; }
    const char* GetLoginUser() override { return ""; }
    int32_t GetProxyActive() override { return 0; }
    int32_t GetProxyType() override { return -1; }
    const char* GetProxyAddr() override { return ""; }
    int32_t GetProxyPort() override { return 0; }
    const char* GetProxyUserName() override { return ""; }
    bool HasProxyPassword() override { return false; }
    const char* GetWebHost() override { return ""; }

private:
    std::atomic<int32_t> FRefs{1};
    std::string FBase;
    std::atomic<bool> FLogged{false};
};

// A code table that knows nothing but the code texts.
class TFakeCodeTable : public IIstravel {
public:
    int32_t AddRef() override { return ++FRefs; }
    int32_t Release() override {
        int32_t r = --FRefs;
        if (r == 0) delete this;
        return r;
    }
    void LoadFromFile(const char*) override {}
    int32_t GetCodeType(int32_t) override { return 0; }
    const char* GetCodeText(int32_t Code) override {
        thread_local std::string text;
        text = Code >= 0 && Code <= 999999 ? std::string(6 - std::to_string(Code).size(), '0') + std::to_string(Code) : "";
        return text.c_str();
    }
    int32_t IndexOfCode(int32_t) override { return -1; }
    bool GetEntry(int32_t, TCodeTableEntry*) override { return false; }
    const char* Search(const char*, int32_t) override { return ""; }
    int32_t GetCount() override { return 0; }

private:
    std::atomic<int32_t> FRefs{1};
};
