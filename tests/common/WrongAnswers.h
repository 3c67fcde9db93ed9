#pragma once
// What a server may answer with status 200 instead of the file asked for: the login page of a
// captive portal, random bytes, and a container that declares more payload than it holds.
#include <cstdint>
#include <string>
#include <vector>

inline std::vector<uint8_t> CaptivePortalPage() {
    const std::string page = "<html><head><title>登录</title></head><body>请先登录网络</body></html>";
    return {page.begin(), page.end()};
}

inline std::vector<uint8_t> RandomBytes(size_t Count, uint32_t Seed = 12345) {
    std::vector<uint8_t> b(Count);
    for (auto& c : b) c = uint8_t((Seed = Seed * 1103515245u + 12345u) >> 16);
    return b;
}

// Packed (a container) with its declared payload length set to Declared (64 MiB by default).
inline std::vector<uint8_t> DeclaringContainer(std::vector<uint8_t> Packed, uint32_t Declared = 64u << 20) {
    for (int i = 0; i < 4 && size_t(i) < Packed.size(); ++i) Packed[size_t(i)] = uint8_t(Declared >> (8 * i));
    return Packed;
}
