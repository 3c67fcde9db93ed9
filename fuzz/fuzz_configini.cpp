// System/config.ini, which the user (or an installer) edits by hand: the settings reader and what
// the suite takes from it (the data server's address, the web host, the proxy) may not crash on any
// bytes, and a proxy port it takes is a port.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSeeds.h"
#include "download/HttpClient.h"
#include "base/IniFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string a = "\xEF\xBB\xBF[Server]\r\nHost=http://127.0.0.1:8610\r\nWebHost = http://127.0.0.1:8610/\r\n"
                          "[Proxy]\r\nProxyActive=1\r\nProxyType=Socks5\r\nProxyAddr= 10.0.0.1 \r\nProxyPort=1080\r\n"
                          "ProxyUserName=user\r\nProxyPassword=secret\r\n";
    const std::string b = "; comment\n[server]\nhost=https://example.invalid:443/\n[Proxy]\nProxyActive=0\n";
    fuzzseeds::WriteSeeds({std::vector<uint8_t>(a.begin(), a.end()), std::vector<uint8_t>(b.begin(), b.end())});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TIniFile ini;
    ini.LoadFromText(std::string(reinterpret_cast<const char*>(Data), Size));
    for (const char* key : {"Host", "WebHost"}) (void)IsHttpUrl(TrimText(ini.ReadString("Server", key)));
    const THttpProxy proxy = ReadProxySettings(ini);
    if (proxy.Port < 0 || proxy.Port > 65535) std::abort();
    (void)ini.ReadInteger("Proxy", "ProxyPort", 0);
    return 0;
}
