#pragma once
// Our stand-in for the outside configuration center library: TCorvaneCenter implements
// ICorvaneCenter. On creation it reads System/config.ini below the program folder: [Server] Host
// (scheme, host and port) gives the base URL Host + "/F10DATA/XFile/", WebHost the web pages'
// host (defaults to Host); [Proxy] gives the proxy settings, mapped as the shell maps them. The
// shell's Set* calls replace them. The login state is what callers set last. Each object holds
// its own state; the shell shares one by handing the same reference on.
#include <atomic>
#include <mutex>
#include <string>

#include "interfaces/uPublicInterface.h"

class TCorvaneCenter : public ICorvaneCenter {
public:
    TCorvaneCenter();
    int32_t AddRef() override;
    int32_t Release() override;
    const char* GetBaseURL() override;
    void SetLoginUser(const char* Text) override;
    void SetProxyActive(int32_t Value) override;
    void SetProxyType(int32_t Value) override;
    void SetProxyAddr(const char* Text) override;
    void SetProxyPort(int32_t Value) override;
    void SetProxyUserName(const char* Text) override;
    void SetProxyPassword(const char* Text) override;
    int32_t GetLoginState() override;
    void SetLoginState(int32_t Value) override;
    bool IsLoggedIn() override;
    const char* GetLoginUser() override;
    int32_t GetProxyActive() override;
    int32_t GetProxyType() override;
    const char* GetProxyAddr() override;
    int32_t GetProxyPort() override;
    const char* GetProxyUserName() override;
    bool HasProxyPassword() override;
    const char* GetWebHost() override;

private:
    ~TCorvaneCenter() override = default;
    std::atomic<int32_t> FRefs{1};
    std::atomic<int32_t> FLoginState{0};
    std::string FBaseURL;   // fixed after construction
    std::string FWebHost;   // fixed after construction
    std::mutex FMutex;      // guards the fields below
    std::string FLoginUser;
    int32_t FProxyActive = 0;
    int32_t FProxyType = -1;
    std::string FProxyAddr;
    int32_t FProxyPort = 0;
    std::string FProxyUserName;
    std::string FProxyPassword;
};

// The base URL for a [Server] Host value: "" unless it is an http or https URL with a host.
std::string BaseURLForHost(const std::string& Host);
