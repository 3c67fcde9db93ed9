#pragma once
// The small settings the shell reads itself: the last fund shown (System/Routes.dat, read at every
// page command) and the [Proxy] section of System/config.ini, handed to the configuration center
// once at start-up. The proxy password goes only to the center: it is never logged or shown.
#include <cstdint>
#include <string>

class ICorvaneCenter;
class TIniFile;

// The first 32-bit little-endian value of Routes.dat in SystemFolder (with trailing '/'): the code of
// the last fund shown; 1 when the file does not exist. A short file reads as zero-filled.
int32_t ReadLastFundCode(const std::string& SystemFolder);

// "Http" 0, "Socks4" 1, "Socks5" 3 (exact case); -1 for any other text (no type is set).
int32_t ProxyTypeValue(const std::string& Text);

// Puts the [Proxy] settings into the center: nothing unless ProxyActive is 1; then active, type
// (when known), address, port, user name and password, in this order; texts trimmed.
void ApplyProxySettings(const TIniFile& Ini, ICorvaneCenter& Center);

// The data server host (scheme, host and port, no trailing '/') behind the center's base URL
// (Host + "/F10DATA/XFile/"); "" when the center has no base URL.
std::string DataServerHost(ICorvaneCenter& Center);
// [Server] WebHost (defaults to Host), no trailing '/'.
std::string WebHost(ICorvaneCenter& Center);
