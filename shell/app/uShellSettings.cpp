/*
 * Reads the last fund code from Routes.dat, puts the [Proxy] section into the configuration
 * center, and derives the data server and web host addresses from the center's URLs, trailing
 * slashes removed.
 */
#include "uShellSettings.h"

#include <fstream>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/IniFile.h"
#include "interfaces/uPublicInterface.h"

int32_t ReadLastFundCode(const std::string& SystemFolder) {
    const std::string fileName = SystemFolder + "Routes.dat";
    if (!FileExists(fileName)) return 1;
    // Only the code is needed; whatever the file holds beyond its first four bytes is not read.
    uint8_t bytes[4] = {0, 0, 0, 0};
    std::ifstream in(fileName, std::ios::binary);
    if (in) in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    return TByteReader(bytes, sizeof bytes).I32();
}

int32_t ProxyTypeValue(const std::string& Text) {
    if (Text == "Http") return 0;
    if (Text == "Socks4") return 1;
    if (Text == "Socks5") return 3;
    return -1;
}

void ApplyProxySettings(const TIniFile& Ini, ICorvaneCenter& Center) {
    // Only exactly 1 turns the proxy on; 0, 2 or a missing key leave the center untouched.
    if (Ini.ReadInteger("Proxy", "ProxyActive", 0) != 1) return;
    Center.SetProxyActive(1);
    const int32_t type = ProxyTypeValue(TrimText(Ini.ReadString("Proxy", "ProxyType")));
    // An unknown type leaves the center's type as it was, but address, port and credentials are
    // still set.
    if (type >= 0) Center.SetProxyType(type);
    Center.SetProxyAddr(TrimText(Ini.ReadString("Proxy", "ProxyAddr")).c_str());
    Center.SetProxyPort(static_cast<int32_t>(Ini.ReadInteger("Proxy", "ProxyPort", 0)));
    Center.SetProxyUserName(TrimText(Ini.ReadString("Proxy", "ProxyUserName")).c_str());
    Center.SetProxyPassword(TrimText(Ini.ReadString("Proxy", "ProxyPassword")).c_str());
}

std::string DataServerHost(ICorvaneCenter& Center) {
    static const std::string suffix = "/F10DATA/XFile/";
    const char* base = Center.GetBaseURL();
    std::string url = base ? base : "";
    if (url.size() >= suffix.size() && url.compare(url.size() - suffix.size(), suffix.size(), suffix) == 0)
        url.resize(url.size() - suffix.size());
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

std::string WebHost(ICorvaneCenter& Center) {
    const char* host = Center.GetWebHost();
    std::string url = host ? host : "";
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}
