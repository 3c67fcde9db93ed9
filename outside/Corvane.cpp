/*
 * Reads the server and proxy settings from config.ini once, at construction, and serves them
 * through a reference-counted interface. Base URL and web host never change after that, so their
 * getters take no lock. The login state is an atomic that is read and written without the mutex.
 * The other Set* and Get* calls go through FMutex. Text getters copy the value into a per-thread
 * slot while holding the lock, so the returned pointer stays valid after the lock is released, but
 * only until the same thread calls that getter again.
 */
#include "Corvane.h"
#include "corvane_export.h"

#include "download/HttpClient.h"
#include "base/IniFile.h"
#include "base/uCommonFuncs.h"

namespace {

// Set* calls accept null as empty text.
std::string TrimmedText(const char* Text) { return TrimText(Text ? Text : ""); }

// Texts handed out stay valid on the calling thread until its next call of the same kind.
const char* Hand(std::string& Slot, const std::string& Value) {
    Slot = Value;
    return Slot.c_str();
}

std::string WithoutTrailingSlashes(std::string S) {
    while (!S.empty() && S.back() == '/') S.pop_back();
    return S;
}

}  // namespace

std::string BaseURLForHost(const std::string& Host) {
    std::string host = WithoutTrailingSlashes(TrimText(Host));
    // A query or fragment would sit in front of the appended path and swallow it, so such a host
    // gives an empty base URL.
    if (!IsHttpUrl(host) || host.find('?') != std::string::npos || host.find('#') != std::string::npos) return std::string();
    return host + "/F10DATA/XFile/";
}

TCorvaneCenter::TCorvaneCenter() {
    std::string ini = SystemFolder() + "config.ini";
    TIniFile settings(ini);
    std::string host = TrimText(settings.ReadString("Server", "Host"));
    FBaseURL = BaseURLForHost(host);
    std::string web = TrimText(settings.ReadString("Server", "WebHost"));
    // An empty WebHost falls back to Host; if the result is not an http URL, FWebHost stays empty.
    if (web.empty()) web = host;
    FWebHost = IsHttpUrl(web) ? WithoutTrailingSlashes(web) : std::string();
    THttpProxy p = ReadProxySettings(ini);
    // The proxy fields keep their defaults (inactive, type -1) unless the file marks the proxy
    // active.
    if (p.Active) {
        FProxyActive = 1;
        FProxyType = p.Type;
        FProxyAddr = p.Addr;
        FProxyPort = p.Port;
        FProxyUserName = p.UserName;
        FProxyPassword = p.Password;
    }
}

int32_t TCorvaneCenter::AddRef() { return ++FRefs; }

int32_t TCorvaneCenter::Release() {
    int32_t r = --FRefs;
    // The count starts at 1, so the creator holds the first reference. The call that brings it to
    // zero deletes the object, and the private destructor leaves this as the only way to destroy
    // it.
    if (r == 0) delete this;
    return r;
}

const char* TCorvaneCenter::GetBaseURL() { return FBaseURL.c_str(); }
const char* TCorvaneCenter::GetWebHost() { return FWebHost.c_str(); }

void TCorvaneCenter::SetLoginUser(const char* Text) {
    std::lock_guard<std::mutex> g(FMutex);
    FLoginUser = TrimmedText(Text);
}

void TCorvaneCenter::SetProxyActive(int32_t Value) {
    std::lock_guard<std::mutex> g(FMutex);
    FProxyActive = Value;
}

void TCorvaneCenter::SetProxyType(int32_t Value) {
    std::lock_guard<std::mutex> g(FMutex);
    FProxyType = Value;
}

void TCorvaneCenter::SetProxyAddr(const char* Text) {
    std::lock_guard<std::mutex> g(FMutex);
    FProxyAddr = TrimmedText(Text);
}

void TCorvaneCenter::SetProxyPort(int32_t Value) {
    std::lock_guard<std::mutex> g(FMutex);
    FProxyPort = Value;
}

void TCorvaneCenter::SetProxyUserName(const char* Text) {
    std::lock_guard<std::mutex> g(FMutex);
    FProxyUserName = TrimmedText(Text);
}

void TCorvaneCenter::SetProxyPassword(const char* Text) {
    std::lock_guard<std::mutex> g(FMutex);
    FProxyPassword = TrimmedText(Text);
}

int32_t TCorvaneCenter::GetLoginState() { return FLoginState.load(); }
void TCorvaneCenter::SetLoginState(int32_t Value) { FLoginState = Value; }
bool TCorvaneCenter::IsLoggedIn() { return FLoginState.load() == 1; }

const char* TCorvaneCenter::GetLoginUser() {
    // Each text getter has its own thread_local slot, so a pointer from GetLoginUser is not
    // overwritten by a call to GetProxyAddr.
    thread_local std::string slot;
    std::lock_guard<std::mutex> g(FMutex);
    return Hand(slot, FLoginUser);
}

int32_t TCorvaneCenter::GetProxyActive() {
    std::lock_guard<std::mutex> g(FMutex);
    return FProxyActive;
}

int32_t TCorvaneCenter::GetProxyType() {
    std::lock_guard<std::mutex> g(FMutex);
    return FProxyType;
}

const char* TCorvaneCenter::GetProxyAddr() {
    thread_local std::string slot;
    std::lock_guard<std::mutex> g(FMutex);
    return Hand(slot, FProxyAddr);
}

int32_t TCorvaneCenter::GetProxyPort() {
    std::lock_guard<std::mutex> g(FMutex);
    return FProxyPort;
}

const char* TCorvaneCenter::GetProxyUserName() {
    thread_local std::string slot;
    std::lock_guard<std::mutex> g(FMutex);
    return Hand(slot, FProxyUserName);
}

// Reports only whether a password is set; no getter here hands the password out.
bool TCorvaneCenter::HasProxyPassword() {
    std::lock_guard<std::mutex> g(FMutex);
    return !FProxyPassword.empty();
}

// The caller gets the one reference the count starts with and must give it back through Release.
extern "C" CORVANE_EXPORT ICorvaneCenter* CreateCorvaneCenterObject() { return new TCorvaneCenter(); }
