// The last fund shown (System/Routes.dat) and the [Proxy] table of System/config.ini.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/AtomicFile.h"
#include "ByteBuilder.h"
#include "base/IniFile.h"
#include "ShellFixture.h"
#include "uShellSettings.h"

namespace {

namespace fs = std::filesystem;

// With no file the code is 1. With a file, its first four bytes are read little-endian, and
// missing bytes count as zero.
TEST(LastFundCode, ReadsTheFirstValueOfRoutesDat) {
    // A folder named after the process id, so parallel runs do not share a Routes.dat.
    const fs::path dir = fs::temp_directory_path() / ("routes_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string folder = dir.string() + "/";
    EXPECT_EQ(ReadLastFundCode(folder), 1) << "no file";

    // Worked example: 21 A1 07 00 gives 0x0007A121, which is 500001. Three bytes give the same
    // value with the high byte as zero. An empty file gives 0, not the no-file 1.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t code;
    } cases[] = {
        {"code and page as the pages write them", ByteBuilder().i32(161005).u8(14).zeros(3).take(), 161005},
        {"fund 500001, page 12", {0x21, 0xA1, 0x07, 0x00, 0x0C, 0, 0, 0}, 500001},
        {"three bytes: the rest reads as zero", {0x21, 0xA1, 0x07}, 0x07A121},
        {"one byte", {0x05}, 5},
        {"empty file", {}, 0},
        {"longer file: only the first value counts", ByteBuilder().i32(1).u8(0).zeros(3).i32(999).take(), 1},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file before it is read.
        ASSERT_TRUE(WriteFileAtomic(folder + "Routes.dat", c.bytes));
        EXPECT_EQ(ReadLastFundCode(folder), c.code) << c.what;
    }
    fs::remove_all(dir);
}

// Socks5 maps to 3, not 2. Any other spelling or case, and the empty text, gives -1.
TEST(ProxySettings, TypeTextsMapOnlyInTheirExactCase) {
    struct {
        const char* text;
        int32_t value;
    } cases[] = {{"Http", 0}, {"Socks4", 1}, {"Socks5", 3}, {"http", -1}, {"SOCKS5", -1}, {"Socks", -1}, {"", -1}};
    for (auto c : cases) EXPECT_EQ(ProxyTypeValue(c.text), c.value) << c.text;
}

// Once ProxyActive is 1, keys that are missing still produce calls with empty text or 0. Only an
// unknown type skips its call. Values are trimmed before use.
TEST(ProxySettings, HandsTheSectionToTheCenterInOrderOnlyWhenActiveIsOne) {
    struct Case {
        const char* what;
        const char* ini;
        std::vector<std::string> calls;
    } cases[] = {
        {"full settings",
         "[Proxy]\nProxyActive=1\nProxyType=Socks5\nProxyAddr= proxy.example \nProxyPort=1080\n"
         "ProxyUserName= alice\nProxyPassword= s3cret \n",
         {"SetProxyActive(1)", "SetProxyType(3)", "SetProxyAddr(proxy.example)", "SetProxyPort(1080)",
          "SetProxyUserName(alice)", "SetProxyPassword(s3cret)"}},
        {"type in lower case sets no type",
         "[Proxy]\nProxyActive=1\nProxyType=socks5\nProxyAddr=p\nProxyPort=8080\n",
         {"SetProxyActive(1)", "SetProxyAddr(p)", "SetProxyPort(8080)", "SetProxyUserName()", "SetProxyPassword()"}},
        {"type text with blanks is trimmed first", "[Proxy]\nProxyActive=1\nProxyType=  Http \n",
         {"SetProxyActive(1)", "SetProxyType(0)", "SetProxyAddr()", "SetProxyPort(0)", "SetProxyUserName()",
          "SetProxyPassword()"}},
        {"active 2 sets nothing", "[Proxy]\nProxyActive=2\nProxyType=Http\nProxyAddr=p\n", {}},
        {"active 0 sets nothing", "[Proxy]\nProxyActive=0\nProxyAddr=p\n", {}},
        {"no active key sets nothing", "[Proxy]\nProxyAddr=p\n", {}},
        {"no proxy section sets nothing", "[Server]\nHost=http://h\n", {}},
        {"port that is not a number reads as 0", "[Proxy]\nProxyActive=1\nProxyPort=abc\n",
         {"SetProxyActive(1)", "SetProxyAddr()", "SetProxyPort(0)", "SetProxyUserName()", "SetProxyPassword()"}},
    };
    for (const auto& c : cases) {
        TIniFile ini;
        ini.LoadFromText(c.ini);
        // Each case gets its own center, ended with Release, so the calls recorded never mix
        // between cases.
        auto* center = new TFakeConfigCenter;
        ApplyProxySettings(ini, *center);
        EXPECT_EQ(center->Calls, c.calls) << c.what;
        center->Release();
    }
}

// The data-server host keeps the scheme, host and port but drops the path. The web host loses its
// trailing slash. An empty URL gives an empty host.
TEST(ServerHosts, AreTakenFromTheCenter) {
    auto* center = new TFakeConfigCenter;
    center->BaseURL = "http://127.0.0.1:8610/F10DATA/XFile/";
    center->WebHost = "http://web.example/";
    EXPECT_EQ(DataServerHost(*center), "http://127.0.0.1:8610");
    EXPECT_EQ(WebHost(*center), "http://web.example");
    center->BaseURL = "";
    EXPECT_EQ(DataServerHost(*center), "");
    center->Release();
}

}  // namespace
