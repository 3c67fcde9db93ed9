// The web panel: the configuration file read from hand-laid bytes, the check page rule, the gate
// of the Windows build, and the whole run against a loopback data server: download on a worker,
// result on the window thread, page shown or refused, thread ended when the window closes.
#include <QSignalSpy>
#include <QTextBrowser>

#include <random>

#include "ByteBuilder.h"
#include "LoopbackServer.h"
#include "Mutate.h"
#include "ShellFixture.h"
#include "ShortDeadlines.h"

#include <future>
#include "uWebPanel.h"
#include "uWebPanelView.h"
#include "WrongAnswers.h"
#include "WaitUntil.h"

namespace {

namespace L = WebPanelLayout;

std::vector<uint8_t> ConfigBytes(char b9, char b10, int32_t w, int32_t h, const std::string& url, int lenOverride = -1,
                                 size_t total = L::HeaderSize + L::RecordSize) {
    ByteBuilder b;
    b.at(0).raw({1, 0, 0, 0, 0, 0, 0, 0, 0}).u8(uint8_t(b9)).u8(uint8_t(b10));
    const size_t r = L::HeaderSize;
    b.at(r + 0).u32(111).u32(222);
    b.at(r + L::PanelWidth).i32(w);
    b.at(r + L::PanelHeight).i32(h);
    b.at(r + L::Unused16).u32(333);
    b.at(r + L::PageURL).text(200, url, lenOverride);
    b.at(r + 237).raw(std::string(1608, 'z'));
    std::vector<uint8_t> bytes = b.bytes();
    bytes.resize(total);
    return bytes;
}

TEST(WebPanelConfigTest, FieldsAtTheirOffsetsAndHeaderChecked) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
        int32_t w, h;
        std::string url;
    };
    const std::string longUrl = "http://h/" + std::string(191, 'a');   // exactly 200
    const Case cases[] = {
        {"normal", ConfigBytes('&', '1', 468, 60, "http://h/p.html"), true, 468, 60, "http://h/p.html"},
        {"negative sizes", ConfigBytes('&', '1', -5, -1, "x"), true, -5, -1, "x"},
        {"length byte past the field", ConfigBytes('&', '1', 1, 2, longUrl, 255), true, 1, 2, longUrl},
        {"short record", ConfigBytes('&', '1', 7, 8, "", -1, L::HeaderSize + 12), true, 7, 0, ""},
        {"header only", ConfigBytes('&', '1', 7, 8, "", -1, L::HeaderSize), true, 0, 0, ""},
        {"wrong kind byte", ConfigBytes('&', '2', 468, 60, "http://h/"), false, 0, 0, ""},
        {"wrong group byte", ConfigBytes('%', '1', 468, 60, "http://h/"), false, 0, 0, ""},
        {"empty", {}, false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        TWebPanelConfig config;
        EXPECT_EQ(ParseWebPanelConfig(c.bytes, config), c.ok) << c.what;
        EXPECT_EQ(config.PanelWidth, c.w) << c.what;
        EXPECT_EQ(config.PanelHeight, c.h) << c.what;
        EXPECT_EQ(config.PageURL, c.url) << c.what;
    }
    // Our writer matches the hand layout.
    TWebPanelConfig config{468, 60, "http://h/p.html"};
    std::vector<uint8_t> built = BuildWebPanelConfigPayload(config);
    std::vector<uint8_t> hand = ConfigBytes('&', '1', 468, 60, "http://h/p.html");
    ASSERT_EQ(built.size(), hand.size());
    for (size_t i : {size_t(9), size_t(10), L::HeaderSize + L::PanelWidth, L::HeaderSize + L::PanelHeight,
                     L::HeaderSize + L::PageURL, L::HeaderSize + L::PageURL + 1})
        EXPECT_EQ(built[i], hand[i]) << i;
}

TEST(WebPanelConfigTest, FilesMissingDamagedOrMutatedNeverCrash) {
    TempFolder dir;
    TWebPanelConfig config;
    EXPECT_FALSE(ReadWebPanelConfig(dir.Path() + "none.F10", config));
    const std::string file = dir.Path() + "ZelvarNews.F10";
    const std::string text = "not a container";
    ASSERT_TRUE(WriteFileAtomic(file, text.data(), text.size()));
    EXPECT_FALSE(ReadWebPanelConfig(file, config));
    const auto seed = ConfigBytes('&', '1', 468, 60, "http://h/p.html");
    ASSERT_TRUE(WriteFileAtomic(file, PackContainer(seed.data(), seed.size())));
    ASSERT_TRUE(ReadWebPanelConfig(file, config));
    EXPECT_EQ(config.PageURL, "http://h/p.html");
    ForEachMutation({seed}, 3000, [](const std::vector<uint8_t>& bytes) {
        TWebPanelConfig c;
        ParseWebPanelConfig(bytes, c);
        EXPECT_LE(c.PageURL.size(), 3u * 200u);
    });
}

TEST(WebPanelRulesTest, CheckPageRefusesScriptAndFrameTagsAnywhere) {
    const std::pair<const char*, bool> cases[] = {
        {"<html><body>news</body></html>", true},
        {"", true},
        {"script and iframe as words", true},
        {"<p>\n   <script src=x></script>\n</p>", false},
        {"text <iframe src=y> text", false},
        {"<SCRIPT>", false},
        {"\t<IfRaMe>", false},
        {"< script>", true},
        {"line\r\n<scRipt", false},
    };
    for (const auto& [page, safe] : cases) EXPECT_EQ(IsAdPageSafe(page), safe) << page;
}

TEST(WebPanelRulesTest, LegacyGateOfTheWindowsBuild) {
    const std::tuple<int, int, int, bool> versions[] = {
        {2, 5, 1, true}, {2, 5, 0, false}, {2, 5, 2, false}, {1, 5, 1, false}, {2, 6, 1, false}, {2, 4, 1, false}};
    for (const auto& [p, ma, mi, xp] : versions) EXPECT_EQ(IsWindowsXPVersion(p, ma, mi), xp) << p << ma << mi;
    struct Case {
        bool xp, exists;
        const char* version;
        bool pass;
    };
    const Case cases[] = {
        {true, true, "6.0.2900.2180", true}, {true, true, "7.0.5730.13", false}, {true, true, "5.6.1", true},
        {true, true, "", false},             {false, true, "6.0", false},       {true, false, "6.0", false},
        {true, true, "8.00.6001", false},    {true, true, "16.0", true},  {true, true, "5.6", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LegacyWebPanelGate(c.xp, c.exists, c.version), c.pass) << c.version;
}

TEST(WebPanelRulesTest, CacheBreakerIsMillisecondsSinceMidnight) {
    const std::string s = CacheBreaker();
    ASSERT_EQ(s.rfind("?time=", 0), 0u);
    const std::string digits = s.substr(6);
    ASSERT_FALSE(digits.empty());
    EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), ::isdigit));
    EXPECT_LT(std::stoll(digits), 86400000LL);
}

// The whole run against a loopback server.
class WebPanelTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        WriteText("System/config.ini", "[Server]\nHost=" + Srv.BaseUrl() + "\n[Proxy]\nProxyActive=0\n");
        std::filesystem::create_directories(Folder / "Update");
        const std::string page = "<html><body><p>Tirrowan panel news</p><img src=\"logo.png\"></body></html>";
        Srv.PutFile("panel/page.html", std::vector<uint8_t>(page.begin(), page.end()));
        const std::string ver = "[Ver]\nOlvenar=1\n";
        Srv.PutFile("F10DATA/UPDATE/FileVer.ini", std::vector<uint8_t>(ver.begin(), ver.end()));
        PutConfig(ConfigBytes('&', '1', 300, 41, Srv.Url("/panel/page.html")));
        PutCheckPage("<html><body>ok</body></html>");
    }
    void PutConfig(const std::vector<uint8_t>& payload) { Srv.PutPacked("F10DATA/ZelvarNewsA.F10", payload); }
    void PutCheckPage(const std::string& page) {
        Srv.PutFile("MiniNewsBoard.html", std::vector<uint8_t>(page.begin(), page.end()));
    }
    // Starts the window, the center pointing at the server, and fires the timer's first tick.
    void RunDownload() {
        StartWindow();
        ASSERT_TRUE(WaitUntil("the panel's browser made by the start-up", [&] { return Window->WebBrowser1 != nullptr; }));
        PageShown = std::make_unique<QSignalSpy>(Window->WebBrowser1, &TWebPanelView::NavigateComplete);
        Log().Center->BaseURL = Srv.BaseUrl() + "/F10DATA/XFile/";
        Log().Center->WebHost = Srv.BaseUrl();
        Window->Timer1Timer();
        ASSERT_TRUE(WaitUntil("the panel's download ended", [&] { return Window->HttpThreadDoneReceived; }));
        QApplication::processEvents();
    }
    // The strip under the toolbar opens to the panel's height once the page has loaded.
    ::testing::AssertionResult StripOpens() {
        if (auto shown = WaitUntil("the panel's page shown", [&] { return PageShown->count() > 0; }); !shown) return shown;
        const int height = Window->RzPanelItemName->height();
        if (height == 60) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the strip is " << height << " pixels high with the page shown, not 60";
    }
    LoopbackServer Srv;
    // The browser's reports of the page shown, from the start of RunDownload.
    std::unique_ptr<QSignalSpy> PageShown;
};

TEST_F(WebPanelTest, SafePageIsShownAndTheStripOpensOnceItArrives) {
    RunDownload();
    EXPECT_TRUE(FileExists(Path("System/ZelvarNews.F10")));
    EXPECT_TRUE(FileExists(Path("Update/FileVer.ini")));
    EXPECT_EQ(Window->PanelReady, 1);
    ASSERT_NE(Window->WebBrowser1, nullptr);
    ASSERT_TRUE(StripOpens());
    EXPECT_EQ(Window->Panel1->size(), QSize(300, 41));
    EXPECT_TRUE(Window->WebBrowser1->toPlainText().contains("Tirrowan panel news"));
    EXPECT_EQ(Window->WebBrowser1->geometry(), QRect(-194, -115, 983, 607));
    // The requests carry the cache breaker; the picture was asked through the HTTP layer.
    bool breaker = false;
    for (const auto& r : Srv.Server().RequestLog())
        if (r.find("ZelvarNewsA.F10?time=") != std::string::npos) breaker = true;
    EXPECT_TRUE(breaker);
    EXPECT_TRUE(WaitUntil("the page's picture asked from the server",
                          [&] { return Srv.Server().RequestCount("/panel/logo.png") == 1; }));
    // A navigation of a sub-frame resizes nothing.
    Window->RzPanelItemName->setFixedHeight(0);
    Window->WebBrowser1NavigateComplete2(false);
    EXPECT_EQ(Window->RzPanelItemName->height(), 0);
}

// One download per program run, whenever the timer ticks again. A tick while the download is
// held at the server: a second download would have to abort the first (which then delivers
// nothing), so the result that reaches the window comes from the download whose news request is
// counted, and exactly one such request means no second download ran. A tick after the end: a
// second download would ask the local server within a moment.
TEST_F(WebPanelTest, LaterTicksStartNoSecondDownload) {
    Srv.Server().SetFault("ZelvarNewsA.F10", {.Hold = true});
    StartWindow();
    Log().Center->BaseURL = Srv.BaseUrl() + "/F10DATA/XFile/";
    Log().Center->WebHost = Srv.BaseUrl();
    Window->Timer1Timer();
    ASSERT_TRUE(Srv.Server().WaitHeld(1, int(EventDeadline.count()))) << "the news request held at the server";
    Window->Timer1Timer();
    Srv.Server().ReleaseAll();
    ASSERT_TRUE(WaitUntil("the panel's download ended", [&] { return Window->HttpThreadDoneReceived; }));
    EXPECT_EQ(Srv.Server().RequestCount("ZelvarNewsA.F10"), 1) << "a tick during the download started another";
    EXPECT_EQ(Window->PanelReady, 1);
    Window->Timer1Timer();
    EXPECT_TRUE(NeverWithin("a second download of the news file after the first ended",
                            [&] { return Srv.Server().RequestCount("ZelvarNewsA.F10") > 1; }, std::chrono::milliseconds(500)));
}

TEST_F(WebPanelTest, CheckPageWithAScriptRefusesThePanelForGood) {
    PutCheckPage("<html>\n   <script>alert(1)</script>\n</html>");
    RunDownload();
    EXPECT_EQ(Window->PanelReady, 0);
    EXPECT_EQ(Window->WebBrowser1, nullptr);
    EXPECT_TRUE(Window->RzPanelItemName->isHidden());
    EXPECT_EQ(Srv.Server().RequestCount("/panel/page.html"), 0);
    EXPECT_FALSE(FileExists(Path("System/Security.html")));
}

TEST_F(WebPanelTest, MissingCheckPageCountsAsSafe) {
    Srv.RemoveFile("MiniNewsBoard.html");
    RunDownload();
    EXPECT_EQ(Window->PanelReady, 1);
    EXPECT_TRUE(StripOpens());
}

TEST_F(WebPanelTest, NothingWithoutTheUpdateFolderOrWithAWrongHeader) {
    struct Case {
        const char* what;
        bool updateFolder;
        std::vector<uint8_t> config;
    };
    const Case cases[] = {
        {"no Update folder", false, ConfigBytes('&', '1', 300, 41, "http://127.0.0.1:1/")},
        {"header &2", true, ConfigBytes('&', '2', 300, 41, "http://127.0.0.1:1/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.updateFolder) std::filesystem::remove_all(Folder / "Update");
        // No configuration saved by an earlier case (a good one would stay over a wrong header).
        std::filesystem::remove(Folder / "System/ZelvarNews.F10");
        PutConfig(c.config);
        RunDownload();
        EXPECT_EQ(Window->PanelReady, 0);
        EXPECT_NE(Window->WebBrowser1, nullptr);   // the browser stays; the strip stays collapsed
        EXPECT_EQ(Window->RzPanelItemName->height(), 0);
        EXPECT_FALSE(Window->RzPanelItemName->isHidden());
        EXPECT_EQ(FileExists(Path("Update/FileVer.ini")), c.updateFolder);
        Window.reset();
        Log() = TBindingLog{};
        std::filesystem::create_directories(Folder / "Update");
    }
}

TEST_F(WebPanelTest, DamagedDownloadKeepsTheSavedConfiguration) {
    // A good configuration from an earlier run; the server now sends bytes that do not unpack.
    const auto good = ConfigBytes('&', '1', 200, 30, Srv.Url("/panel/page.html"));
    WriteBytes("System/ZelvarNews.F10", PackContainer(good.data(), good.size()));
    Srv.PutFile("F10DATA/ZelvarNewsA.F10", {'j', 'u', 'n', 'k'});
    RunDownload();
    TWebPanelConfig config;
    ASSERT_TRUE(ReadWebPanelConfig(Path("System/ZelvarNews.F10"), config));
    EXPECT_EQ(config.PanelWidth, 200);
    EXPECT_EQ(Window->PanelReady, 1);
    EXPECT_TRUE(StripOpens());
    EXPECT_EQ(Window->Panel1->size(), QSize(200, 30));
}

TEST_F(WebPanelTest, PageAddressOtherThanHttpIsNeverRequested) {
    const char* urls[] = {"file:///etc/passwd", "javascript:alert(1)", "", "ftp://h/x"};
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        PutConfig(ConfigBytes('&', '1', 300, 41, url));
        RunDownload();
        EXPECT_EQ(Window->PanelReady, 0);
        EXPECT_EQ(Window->WebBrowser1, nullptr);
        Window.reset();
        Log() = TBindingLog{};
    }
}

TEST_F(WebPanelTest, ClosingTheWindowEndsAHangingDownload) {
    TServerFault hold;
    hold.Hold = true;
    Srv.Server().SetFault("ZelvarNewsA.F10", hold);
    StartWindow();
    Log().Center->BaseURL = Srv.BaseUrl() + "/F10DATA/XFile/";
    Window->Timer1Timer();
    ASSERT_TRUE(Srv.Server().WaitHeld(1, int(EventDeadline.count()))) << "the news request held at the server";
    Window->close();
    // The thread was aborted and joined by the close; nothing arrives afterwards.
    EXPECT_FALSE(Window->HttpThreadRunning());
    // Whatever the joined thread handed to the window waits in the queue now: deliver it.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(Window->HttpThreadDoneReceived);
    Srv.Server().ReleaseAll();
}

}  // namespace

// A server that drips the news file two bytes a second holds the panel's download only for the
// family's deadline (a file of its own, 1 MiB), never the old default's 17.6 minutes; the saved
// configuration is kept. A news file whose container declares more than that family holds is
// refused before it is unpacked.
TEST(WebPanelDownload, DrippedOrOversizedNewsFileKeepsTheSavedOne) {
    TShortDeadlines shortened;
    TempFolder program;
    LoopbackServer srv;
    const auto good = ConfigBytes('&', '1', 200, 30, srv.Url("/panel/page.html"));
    const std::vector<uint8_t> saved = PackContainer(good.data(), good.size());
    ASSERT_TRUE(WriteFileAtomic(program.Path() + "System/ZelvarNews.F10", saved));
    const auto other = ConfigBytes('&', '1', 300, 40, srv.Url("/panel/page.html"));
    std::vector<uint8_t> oversized = PackContainer(other.data(), other.size());
    const uint32_t declared = (1u << 20) + 1;   // one byte past the family's payload cap
    for (int i = 0; i < 4; ++i) oversized[size_t(i)] = uint8_t(declared >> (8 * i));
    for (bool drip : {true, false}) {
        SCOPED_TRACE(drip);
        srv.Server().ClearFaults();
        if (drip) {
            srv.PutPacked("F10DATA/ZelvarNewsA.F10", other);
            srv.Server().SetFault("ZelvarNewsA.F10", {.TrickleMs = DripMs});
        } else {
            srv.PutFile("F10DATA/ZelvarNewsA.F10", oversized);
        }
        std::promise<void> done;
        auto ended = done.get_future();
        Olvenar::THttpThread t(srv.BaseUrl(), "", program.Path());
        t.Start([&](const THttpThreadResult&) { done.set_value(); });
        EXPECT_EQ(ended.wait_for(std::chrono::milliseconds(FamilyBoundMs)), std::future_status::ready)
            << "the news download outlived its family's deadline";
        t.Stop();
        std::vector<uint8_t> now;
        ASSERT_TRUE(ReadWholeFile(program.Path() + "System/ZelvarNews.F10", now));
        EXPECT_EQ(now, saved);
    }
}

// A 200 answer that is not the panel's configuration (another family, random bytes, a web page)
// never replaces the saved one, and the run says the news file did not arrive; a good one does.
TEST(WebPanelDownload, AnswersThatAreNotTheConfigurationKeepTheSavedOne) {
    TempFolder program;
    LoopbackServer srv;
    const auto good = ConfigBytes('&', '1', 200, 30, srv.Url("/panel/page.html"));
    const std::vector<uint8_t> saved = PackContainer(good.data(), good.size());
    const auto otherFamily = ConfigBytes('+', '6', 300, 40, srv.Url("/panel/page.html"));
    const auto newer = ConfigBytes('&', '1', 300, 40, srv.Url("/panel/page.html"));
    struct Case {
        const char* what;
        std::vector<uint8_t> answer;
        bool replaces;
    };
    const Case cases[] = {
        {"another family", PackContainer(otherFamily.data(), otherFamily.size()), false},
        {"random bytes", RandomBytes(2000), false},
        {"a web page", CaptivePortalPage(), false},
        {"a container declaring 64 MiB", DeclaringContainer(PackContainer(newer.data(), newer.size())), false},
        {"a newer configuration", PackContainer(newer.data(), newer.size()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileAtomic(program.Path() + "System/ZelvarNews.F10", saved));
        srv.PutFile("F10DATA/ZelvarNewsA.F10", c.answer);
        std::promise<THttpThreadResult> done;
        auto ended = done.get_future();
        Olvenar::THttpThread t(srv.BaseUrl(), "", program.Path());
        t.Start([&](const THttpThreadResult& r) { done.set_value(r); });
        ASSERT_EQ(ended.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        t.Stop();
        EXPECT_EQ(ended.get().NewsFileSaved, c.replaces);
        std::vector<uint8_t> now;
        ASSERT_TRUE(ReadWholeFile(program.Path() + "System/ZelvarNews.F10", now));
        EXPECT_EQ(now == saved, !c.replaces);
    }
}
