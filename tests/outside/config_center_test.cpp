// Our stand-in configuration center: server and proxy settings from System/config.ini, the login
// state shared by every holder of one reference, and the data items that ask it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/AtomicFile.h"
#include "LoopbackServer.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "items/uF10DataItem.h"
#include "interfaces/uPublicInterface.h"

namespace {

// Points the program folder of this test and of the libraries (TIRROWAN_HOME) at a temporary folder.
class ProgramHome {
public:
    // Sets TIRROWAN_HOME for the libraries and the program folder for this test, both to the
    // temporary folder. It writes System/config.ini only for non-empty text, so an empty case has
    // no config.ini at all rather than an empty one.
    explicit ProgramHome(const std::string& configIni) {
        setenv("TIRROWAN_HOME", tmp.Path().c_str(), 1);
        SetProgramFolder(tmp.Path());
        if (!configIni.empty()) WriteFileAtomic(tmp.Path() + "System/config.ini", configIni.data(), configIni.size());
    }
    // The member tmp is destroyed after this body runs, so the variable is cleared while the
    // folder still exists.
    ~ProgramHome() { unsetenv("TIRROWAN_HOME"); }
    TempFolder tmp;
};

// Each call makes a separate center. The login test relies on this, since a second instance does
// not see the first one's login state.
TIntfPtr<ICorvaneCenter> NewCenter() { return TIntfPtr<ICorvaneCenter>::Adopt(CreateCorvaneCenterObject()); }

// Gives the data item's three hooks empty bodies, so an item can be built just to use its
// config-center accessors.
class TBareItem : public TF10DataItem {
public:
    using TF10DataItem::TF10DataItem;
    void Clear() override {}
    void ParseData(TMemoryStream&) override {}
    void Refresh() override {}
};

}  // namespace

TEST(CorvaneCenter, BaseURLAndWebHostFromServerSection) {
    struct Case {
        const char* ini;
        const char* base;
        const char* web;
    } cases[] = {
        {"[Server]\nHost=http://127.0.0.1:8610\n", "http://127.0.0.1:8610/F10DATA/XFile/", "http://127.0.0.1:8610"},
        {"[server]\nhost = https://data.example:443/ \nWebHost=http://web.example/\n", "https://data.example:443/F10DATA/XFile/",
         "http://web.example"},
        // Only http and https hosts are used.
        {"[Server]\nHost=ftp://127.0.0.1\n", "", ""},
        {"[Server]\nHost=127.0.0.1:8610\n", "", ""},
        {"[Server]\nHost=file:///etc\n", "", ""},
        {"[Proxy]\nProxyActive=0\n", "", ""},
        {"", "", ""},
    };
    // A fresh folder and center for each case, so no setting from an earlier case carries over.
    for (const auto& c : cases) {
        ProgramHome home(c.ini);
        auto center = NewCenter();
        EXPECT_STREQ(center->GetBaseURL(), c.base) << c.ini;
        EXPECT_STREQ(center->GetWebHost(), c.web) << c.ini;
    }
}

// Type names match exactly: Http gives 0, Socks4 gives 1, Socks5 gives 3, and "SOCKS5" gives -1. A
// missing port reads 0. A ProxyActive other than 1 gives 0 and blanks address, type and user.
TEST(CorvaneCenter, ProxyFromConfigAndFromTheShell) {
    struct Case {
        const char* ini;
        int active, type;
        const char* addr;
        int port;
        const char* user;
        bool password;
    } cases[] = {
        {"[Proxy]\nProxyActive=1\nProxyType=Http\nProxyAddr= proxy.local \nProxyPort=3128\nProxyUserName= bob \nProxyPassword=pw\n", 1, 0,
         "proxy.local", 3128, "bob", true},
        {"[Proxy]\nProxyActive=1\nProxyType=Socks4\nProxyAddr=s\nProxyPort=1080\n", 1, 1, "s", 1080, "", false},
        {"[Proxy]\nProxyActive=1\nProxyType=Socks5\nProxyAddr=s\n", 1, 3, "s", 0, "", false},
        {"[Proxy]\nProxyActive=1\nProxyType=SOCKS5\nProxyAddr=s\n", 1, -1, "s", 0, "", false},
        {"[Proxy]\nProxyActive=2\nProxyType=Http\nProxyAddr=s\n", 0, -1, "", 0, "", false},
    };
    for (const auto& c : cases) {
        ProgramHome home(c.ini);
        auto center = NewCenter();
        EXPECT_EQ(center->GetProxyActive(), c.active) << c.ini;
        EXPECT_EQ(center->GetProxyType(), c.type) << c.ini;
        EXPECT_STREQ(center->GetProxyAddr(), c.addr) << c.ini;
        EXPECT_EQ(center->GetProxyPort(), c.port) << c.ini;
        EXPECT_STREQ(center->GetProxyUserName(), c.user) << c.ini;
        EXPECT_EQ(center->HasProxyPassword(), c.password) << c.ini;
    }
    // The shell's calls replace what the file said; texts are trimmed.
    ProgramHome home("");
    auto center = NewCenter();
    // These setters take over from whatever config.ini said; the texts given below carry spaces to
    // show the trimming.
    center->SetProxyActive(1);
    center->SetProxyType(3);
    center->SetProxyAddr("  10.1.1.1 ");
    center->SetProxyPort(9050);
    center->SetProxyUserName(" u ");
    center->SetProxyPassword(" secret ");
    EXPECT_EQ(center->GetProxyActive(), 1);
    EXPECT_EQ(center->GetProxyType(), 3);
    EXPECT_STREQ(center->GetProxyAddr(), "10.1.1.1");
    EXPECT_EQ(center->GetProxyPort(), 9050);
    EXPECT_STREQ(center->GetProxyUserName(), "u");
    EXPECT_TRUE(center->HasProxyPassword());
    // A null address is stored as an empty text, not rejected.
    center->SetProxyAddr(nullptr);
    EXPECT_STREQ(center->GetProxyAddr(), "");
}

// Only state 1 counts as logged in. Any copy of one reference sees the same state, and a
// separately created center keeps its own.
TEST(CorvaneCenter, LoginStateIsSharedThroughTheReference) {
    ProgramHome home("[Server]\nHost=http://127.0.0.1:1\n");
    auto shell = NewCenter();
    TIntfPtr<ICorvaneCenter> handedOn = shell;  // Morvith keeps the same object
    auto other = NewCenter();                   // the download center's own instance
    EXPECT_FALSE(shell->IsLoggedIn());
    EXPECT_EQ(shell->GetLoginState(), 0);

    auto center = std::make_shared<TDownCenter>();
    auto item = TF10DataItem::Create<TBareItem>(center);
    // The item is handed a raw pointer from the copy, not from shell.
    item->SetConfigCenter(handedOn.get());
    EXPECT_FALSE(item->IsLoggedIn());
    EXPECT_EQ(item->GetBaseURL(), "http://127.0.0.1:1/F10DATA/XFile/");

    // The user name is trimmed, so " someone " reads back as "someone".
    shell->SetLoginUser(" someone ");
    shell->SetLoginState(1);
    EXPECT_TRUE(handedOn->IsLoggedIn());
    EXPECT_EQ(handedOn->GetLoginState(), 1);
    EXPECT_STREQ(handedOn->GetLoginUser(), "someone");
    EXPECT_TRUE(item->IsLoggedIn());
    EXPECT_FALSE(other->IsLoggedIn());

    shell->SetLoginState(0);
    EXPECT_FALSE(item->IsLoggedIn());
    // State 2 is stored and read back as 2, yet IsLoggedIn stays false.
    shell->SetLoginState(2);
    EXPECT_FALSE(item->IsLoggedIn());
    EXPECT_EQ(shell->GetLoginState(), 2);

    // The item keeps its own reference: the shell letting go does not free the center under it.
    shell.reset();
    handedOn.reset();
    EXPECT_EQ(item->GetBaseURL(), "http://127.0.0.1:1/F10DATA/XFile/");
}
