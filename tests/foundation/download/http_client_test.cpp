// The HTTP layer against the loopback server: whole bodies only, errors never look like data.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "base/AtomicFile.h"
#include "DownloadTestUtil.h"
#include "download/HttpClient.h"
#include "base/IniFile.h"
#include "FileTreeServer.h"
#include "LoopbackServer.h"
#include "ShortDeadlines.h"
#include "WriteStepPlan.h"

namespace {

std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
}

}  // namespace

TEST(HttpClient, FetchesWholeBodyAndMatchesPathsWithoutCaseIgnoringQuery) {
    LoopbackServer srv;
    auto body = Bytes(100000, 3);
    srv.PutFile("F10DATA/XFile/Fund/JJGK/000001/000001_General.F10", body);
    std::vector<uint8_t> got;
    THttpResult r = HttpGet(srv.Url("/F10DATA/XFile/fund/jjgk/000001/000001_general.F10?time=12345"), got, FastHttp());
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(got, body);
}

TEST(HttpClient, FailuresYieldNoBody) {
    LoopbackServer srv;
    auto body = Bytes(4000, 9);
    srv.PutFile("a/e404.F10", body);
    srv.PutFile("a/e500.F10", body);
    srv.PutFile("a/cut.F10", body);
    srv.PutFile("a/stall.F10", body);
    srv.Server().SetFault("e404.F10", {.Status = 404});
    srv.Server().SetFault("e500.F10", {.Status = 500});
    srv.Server().SetFault("cut.F10", {.Truncate = true});
    srv.Server().SetFault("stall.F10", {.Stall = true});
    struct Case {
        const char* path;
        long status;
    } cases[] = {{"/a/e404.F10", 404}, {"/a/e500.F10", 500}, {"/a/cut.F10", 200}, {"/a/stall.F10", 200}, {"/a/missing.F10", 404}};
    for (const auto& c : cases) {
        std::vector<uint8_t> got = {1, 2, 3};
        THttpResult r = HttpGet(srv.Url(c.path), got, FastHttp());
        EXPECT_FALSE(r.Ok) << c.path;
        EXPECT_TRUE(got.empty()) << c.path;
        EXPECT_EQ(r.Status, c.status) << c.path;
    }
}

TEST(HttpClient, RefusesAnythingButHttpAndHttps) {
    TempFolder tmp;
    WriteFileAtomic(tmp.Path() + "secret.txt", std::vector<uint8_t>{'x'});
    for (std::string url : {"file://" + tmp.Path() + "secret.txt", std::string("ftp://127.0.0.1/x"),
                            std::string("Fund/FQR/000001/a.F10"), std::string("http:///nohost"), std::string("")}) {
        std::vector<uint8_t> got;
        EXPECT_FALSE(HttpGet(url, got).Ok) << url;
        EXPECT_TRUE(got.empty());
    }
    EXPECT_TRUE(IsHttpUrl("HTTP://127.0.0.1:1/x"));
    EXPECT_TRUE(IsHttpUrl("https://example.invalid/"));
}

TEST(HttpClient, SizeCapAndAbort) {
    LoopbackServer srv;
    srv.PutFile("big.bin", Bytes(200000, 1));
    THttpOptions o = FastHttp();
    o.MaxBytes = 1000;
    std::vector<uint8_t> got;
    EXPECT_FALSE(HttpGet(srv.Url("/big.bin"), got, o).Ok);
    EXPECT_TRUE(got.empty());

    // A held answer ends as soon as the abort flag is set from another thread.
    srv.Server().SetFault("big.bin", {.Hold = true});
    std::atomic<bool> abort{false};
    THttpOptions a = FastHttp();
    a.LowSpeedSeconds = 600;
    a.Abort = &abort;
    THttpResult result;
    std::thread t([&] { result = HttpGet(srv.Url("/big.bin"), got, a); });
    ASSERT_TRUE(srv.Server().WaitHeld(1));
    abort = true;
    t.join();
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Error, "aborted");
    srv.Server().ReleaseAll();
}

TEST(HttpClient, DownloadToFileReplacesOnlyOnSuccess) {
    LoopbackServer srv;
    TempFolder tmp;
    auto good = Bytes(5000, 5);
    srv.PutFile("f/good.F10", good);
    srv.PutFile("f/cut.F10", Bytes(5000, 6));
    srv.Server().SetFault("cut.F10", {.Truncate = true});
    std::string target = tmp.Path() + "sub/file.F10";
    ASSERT_TRUE(HttpDownloadToFile(srv.Url("/f/good.F10"), target, FastHttp()).Ok);
    EXPECT_FALSE(HttpDownloadToFile(srv.Url("/f/cut.F10"), target, FastHttp()).Ok);
    EXPECT_FALSE(HttpDownloadToFile(srv.Url("/f/none.F10"), target, FastHttp()).Ok);
    std::vector<uint8_t> onDisk;
    ASSERT_TRUE(ReadWholeFile(target, onDisk));
    EXPECT_EQ(onDisk, good);
    // No temporary file stays behind.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(tmp.Path() + "sub")) (void)e, ++files;
    EXPECT_EQ(files, 1);
}

TEST(HttpClient, ADownloadThatFailsOrIsKilledBeforeItsRenameKeepsTheOldFile) {
    LoopbackServer srv;
    TempFolder tmp;
    const std::vector<uint8_t> oldBytes = Bytes(3000, 1);
    srv.PutFile("f/new.F10", Bytes(150000, 2));
    const std::string target = tmp.Path() + "keep/file.F10";
    const TWriteStepCase cases[] = {
        {TAtomicStep::Write, false, "the write fails"},
        {TAtomicStep::Rename, false, "the rename fails"},
        {TAtomicStep::Rename, true, "killed between write and rename"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(WriteFileAtomic(target, oldBytes));
        // Only the download's own target is touched.
        PlanWriteStep(c.Step, c.Kill, target);
        if (!c.Kill) {
            THttpResult r;
            {
                TWriteStepHookScope hook;
                r = HttpDownloadToFile(srv.Url("/f/new.F10"), target, FastHttp());
            }
            EXPECT_FALSE(r.Ok);
            EXPECT_FALSE(r.Error.empty());
            EXPECT_GE(GWriteStepPlan.Asked.load(), 1) << "the download never asked the write hook";
        } else {
            ASSERT_TRUE(KilledInTheHook([&] { HttpDownloadToFile(srv.Url("/f/new.F10"), target, FastHttp()); }));
        }
        std::vector<uint8_t> onDisk;
        ASSERT_TRUE(ReadWholeFile(target, onDisk));
        EXPECT_EQ(onDisk, oldBytes);
    }
    // The next download replaces the file whole and clears what the killed one left.
    ASSERT_TRUE(HttpDownloadToFile(srv.Url("/f/new.F10"), target, FastHttp()).Ok);
    std::vector<uint8_t> onDisk;
    ASSERT_TRUE(ReadWholeFile(target, onDisk));
    EXPECT_EQ(onDisk, Bytes(150000, 2));
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(tmp.Path() + "keep")) (void)e, ++files;
    EXPECT_EQ(files, 1);
}

TEST(HttpClient, DownloadedFilesFollowTheModeRules) {
    LoopbackServer srv;
    TempFolder tmp;
    srv.PutFile("f/a.F10", Bytes(100, 3));
    const mode_t oldUmask = ::umask(022);
    struct {
        std::string file;
        int before;  // -1: no file yet
        unsigned after;
    } cases[] = {
        {"Data/Account/login.F10", -1, 0600},
        {"Data/Account/wide.F10", 0644, 0600},
        {"System/new.F10", -1, 0644},
        {"System/mine.F10", 0640, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string f = tmp.Path() + c.file;
        if (c.before >= 0) {
            ASSERT_TRUE(WriteFileAtomic(f, std::vector<uint8_t>{'o'}));
            ASSERT_EQ(::chmod(f.c_str(), mode_t(c.before)), 0);
        }
        ASSERT_TRUE(HttpDownloadToFile(srv.Url("/f/a.F10"), f, FastHttp()).Ok);
        struct stat st {};
        ASSERT_EQ(::stat(f.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << (st.st_mode & 07777);
    }
    ::umask(oldUmask);
}

TEST(HttpClient, ProxySettingsMapping) {
    TempFolder tmp;
    struct Case {
        const char* ini;
        bool active;
        int type;
        const char* addr;
        int port;
        const char* user;
    } cases[] = {
        {"[Proxy]\nProxyActive=1\nProxyType= Http \nProxyAddr= 10.0.0.1 \nProxyPort=8080\nProxyUserName= u \nProxyPassword= p \n",
         true, 0, "10.0.0.1", 8080, "u"},
        {"[proxy]\nproxyactive=1\nProxyType=Socks4\nProxyAddr=h\nProxyPort=1080\n", true, 1, "h", 1080, ""},
        {"[Proxy]\nProxyActive=1\nProxyType=Socks5\nProxyAddr=h\nProxyPort=x\n", true, 3, "h", 0, ""},
        // Exact case of the type text; another text sets no type.
        {"[Proxy]\nProxyActive=1\nProxyType=http\nProxyAddr=h\n", true, -1, "h", 0, ""},
        // Only 1 switches the proxy on; anything else leaves the rest unread.
        {"[Proxy]\nProxyActive=2\nProxyType=Http\nProxyAddr=h\n", false, -1, "", 0, ""},
        {"[Server]\nHost=http://127.0.0.1:1\n", false, -1, "", 0, ""},
    };
    for (const auto& c : cases) {
        std::string ini = tmp.Path() + "config.ini";
        std::string text = c.ini;
        ASSERT_TRUE(WriteFileAtomic(ini, text.data(), text.size()));
        THttpProxy p = ReadProxySettings(ini);
        EXPECT_EQ(p.Active, c.active) << c.ini;
        EXPECT_EQ(p.Type, c.type) << c.ini;
        EXPECT_EQ(p.Addr, c.addr) << c.ini;
        EXPECT_EQ(p.Port, c.port) << c.ini;
        EXPECT_EQ(p.UserName, c.user) << c.ini;
    }
    EXPECT_FALSE(ReadProxySettings(tmp.Path() + "missing.ini").Active);
}

TEST(IniFile, SectionsKeysAndValues) {
    TIniFile ini;
    ini.LoadFromText("\xEF\xBB\xBF; comment\r\n[Server]\r\nHost = http://a:1 \r\nHost=second\r\n[Other]\nN= 42 \nBad=4x\n");
    EXPECT_EQ(TrimText(ini.ReadString("server", "HOST")), "http://a:1");
    EXPECT_EQ(ini.ReadInteger("Other", "N", -1), 42);
    EXPECT_EQ(ini.ReadInteger("Other", "Bad", -1), -1);
    EXPECT_EQ(ini.ReadString("Other", "Missing", "d"), "d");
    EXPECT_FALSE(ini.HasKey("Server", "N"));
}

// A server that keeps trickling bytes (fast enough for the stall limit) is cut off by the overall
// deadline, and the transfer fails with no body and no file.
TEST(HttpClient, OverallDeadlineEndsATricklingTransfer) {
    LoopbackServer srv;
    TempFolder tmp;
    srv.PutFile("slow/trickle.F10", Bytes(2000, 4));
    srv.Server().SetFault("trickle.F10", {.TrickleMs = 20});
    THttpOptions o = FastHttp();
    o.LowSpeedSeconds = 600;
    o.DeadlineMs = 400;
    std::vector<uint8_t> got = {9};
    THttpResult r = HttpGet(srv.Url("/slow/trickle.F10"), got, o);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, "deadline passed");
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(HttpDownloadToFile(srv.Url("/slow/trickle.F10"), tmp.Path() + "t.F10", o).Ok);
    EXPECT_FALSE(FileExists(tmp.Path() + "t.F10"));
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));
}

TEST(HttpClient, DeadlineFollowsTheSizeCap) {
    struct Case {
        size_t maxBytes;
        long deadlineMs;
        long expect;
    } cases[] = {
        {64u << 20, 0, 30000 + 1024 * 1000},   // the data-file cap: about 17.5 minutes
        {1u << 20, 0, 30000 + 16 * 1000},
        {0, 0, 30000},
        {32 * 1024, 0, 30500},
        {64u << 20, 1234, 1234},               // an explicit deadline wins
    };
    for (const Case& c : cases) {
        THttpOptions o;
        o.MaxBytes = c.maxBytes;
        o.DeadlineMs = c.deadlineMs;
        EXPECT_EQ(HttpDeadlineMs(o), c.expect) << c.maxBytes;
    }
}

// A server that refuses connections is marked unreachable, as is a name that does not resolve; any
// answer from it again, even an error status, takes the mark back. Other servers keep their own.
TEST(HttpClient, UnreachableServerIsMarkedUntilItAnswersAgain) {
    LoopbackServer other;
    other.PutFile("a.F10", Bytes(10, 1));
    TFileTreeServer first(other.Server().Root());
    ASSERT_TRUE(first.Start());
    const int port = first.Port();
    const std::string url = first.BaseUrl() + "/a.F10";
    std::vector<uint8_t> got;
    ASSERT_TRUE(HttpGet(url, got, FastHttp()).Ok);
    EXPECT_FALSE(ServerUnreachable(url));
    first.Stop();
    THttpResult r = HttpGet(url, got, FastHttp());
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Unreachable) << r.Error;
    EXPECT_TRUE(ServerUnreachable(url));
    EXPECT_TRUE(ServerUnreachable("HTTP://127.0.0.1:" + std::to_string(port) + "/F10DATA/other.F10?time=1"));
    ASSERT_TRUE(HttpGet(other.Url("/a.F10"), got, FastHttp()).Ok);
    EXPECT_TRUE(ServerUnreachable(url));
    EXPECT_FALSE(ServerUnreachable(other.Url("/a.F10")));

    TFileTreeServer again(other.Server().Root());
    ASSERT_TRUE(again.Start("127.0.0.1", port));
    r = HttpGet(again.BaseUrl() + "/missing.F10", got, FastHttp());
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Unreachable);
    EXPECT_FALSE(ServerUnreachable(url));

    r = HttpGet("http://no-such-host.invalid/a.F10", got, FastHttp());
    EXPECT_TRUE(r.Unreachable) << r.Error;
    EXPECT_TRUE(ServerUnreachable("http://no-such-host.invalid/"));
}

// What an answer tells of the server: a 4xx status is its own answer ("no such file") and shows it
// is there; a 5xx status (a server stopping, overloaded or broken) and an answer that stalls past
// the time-out count as a server that cannot be reached, at once.
TEST(HttpClient, FailedAnswersMarkTheServerUnreachableAndOwnAnswersDoNot) {
    struct TCase {
        const char* Name;
        TServerFault Fault;
        bool Unreachable;
    };
    const TCase cases[] = {
        {"404", {.Status = 404}, false},
        {"403", {.Status = 403}, false},
        {"500", {.Status = 500}, true},
        {"502", {.Status = 502}, true},
        {"503", {.Status = 503}, true},
        {"body stalls", {.Stall = true}, true},
    };
    LoopbackServer srv;
    srv.PutFile("a/x.F10", Bytes(4000, 7));
    srv.PutFile("a/good.F10", Bytes(10, 6));
    THttpOptions o = FastHttp();
    o.LowSpeedSeconds = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> got;
        ASSERT_TRUE(HttpGet(srv.Url("/a/good.F10"), got, o).Ok);
        srv.Server().SetFault("x.F10", c.Fault);
        const THttpResult r = HttpGet(srv.Url("/a/x.F10"), got, o);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Unreachable, c.Unreachable) << r.Error;
        EXPECT_EQ(ServerUnreachable(srv.Url("/")), c.Unreachable);
        srv.Server().ReleaseAll();
        srv.Server().ClearFaults();
    }
}

// Every transfer takes its family's cap and the deadline that follows, whatever options the caller
// left at their defaults; a cap of the caller's own (a web page, a picture) stays its own.
TEST(HttpClientFamily, DefaultOptionsTakeTheFamilyCapAndDeadline) {
    LoopbackServer srv;
    srv.PutFile("F10DATA/XFile/Fund/JJGK/000001/000001_General.F10", Bytes(10, 1));
    srv.PutFile("F10DATA/ForeCast/Estimate.F10", Bytes(10, 2));
    srv.PutFile("page.html", Bytes(10, 3));
    struct Case {
        const char* path;
        size_t maxBytes;       // the caller's
        size_t expectBytes;
    } cases[] = {
        {"/F10DATA/XFile/Fund/JJGK/000001/000001_General.F10", 0, PackedCap(1u << 20)},
        {"/F10DATA/ForeCast/Estimate.F10?time=5", 0, PackedCap(4u << 20)},
        {"/page.html", 4u << 20, 4u << 20},
    };
    for (const Case& c : cases) {
        THttpOptions o;
        o.MaxBytes = c.maxBytes;
        std::vector<uint8_t> got;
        const THttpResult r = HttpGet(srv.Url(c.path), got, o);
        ASSERT_TRUE(r.Ok) << c.path << " " << r.Error;
        EXPECT_EQ(r.MaxBytes, c.expectBytes) << c.path;
        THttpOptions expect;
        expect.MaxBytes = c.expectBytes;
        EXPECT_EQ(r.DeadlineMs, HttpDeadlineMs(expect)) << c.path;
        EXPECT_LE(r.DeadlineMs, 100000) << c.path;   // never the 17.6 minutes of the old default
    }
    // The test divisor shortens the derived deadlines only.
    {
        TShortDeadlines shortened;
        std::vector<uint8_t> got;
        EXPECT_EQ(HttpGet(srv.Url(cases[0].path), got).DeadlineMs, (30000 + 16016) / DeadlineDivisor);
        THttpOptions fixed;
        fixed.DeadlineMs = 7000;
        EXPECT_EQ(HttpGet(srv.Url(cases[0].path), got, fixed).DeadlineMs, 7000);
    }
}

// A container that declares more than its family holds is refused as soon as its head arrives,
// before anyone inflates it (into memory or into a file); one within the family passes, and bytes
// that merely look like such a head pass when the transfer is not of a container.
TEST(HttpClientFamily, ContainerDeclaringMoreThanItsFamilyIsRefused) {
    LoopbackServer srv;
    TempFolder tmp;
    auto head = [](uint32_t declared) {
        std::vector<uint8_t> b = {uint8_t(declared), uint8_t(declared >> 8), uint8_t(declared >> 16),
                                  uint8_t(declared >> 24), 0x78, 0xDA};
        b.resize(200, 0);
        return b;
    };
    srv.PutFile("F10DATA/XFile/Fund/JJGK/000001/big.F10", head((1u << 20) + 1));
    srv.PutFile("F10DATA/XFile/Fund/JJGK/000001/fits.F10", head(1u << 20));
    srv.PutFile("F10DATA/XFile/Fund/SSJJJZ/101010/101010_1000.F10", head(3u << 20));
    struct Case {
        const char* path;
        bool container;
        bool ok;
    } cases[] = {
        {"/F10DATA/XFile/Fund/JJGK/000001/big.F10", true, false},
        {"/F10DATA/XFile/Fund/JJGK/000001/big.F10", false, true},
        {"/F10DATA/XFile/Fund/JJGK/000001/fits.F10", true, true},
        {"/F10DATA/XFile/Fund/SSJJJZ/101010/101010_1000.F10", true, true},   // a whole-market table
    };
    for (const Case& c : cases) {
        THttpOptions o = FastHttp();
        o.Container = c.container;
        std::vector<uint8_t> got;
        const THttpResult r = HttpGet(srv.Url(c.path), got, o);
        EXPECT_EQ(r.Ok, c.ok) << c.path << " " << r.Error;
        EXPECT_EQ(got.empty(), !c.ok) << c.path;
        if (!c.ok) {
            EXPECT_EQ(r.Error, "container declares more than its family holds");
        }
        const std::string file = tmp.Path() + "saved.F10";
        std::remove(file.c_str());
        EXPECT_EQ(HttpDownloadToFile(srv.Url(c.path), file, o).Ok, c.ok) << c.path;
        EXPECT_EQ(FileExists(file), c.ok) << c.path;
    }
}

// A transfer the server cuts mid-way (closed before the announced length) or refuses marks it
// unreachable at once, not only at the next attempt; a whole answer takes the mark back.
TEST(HttpClient, TransferCutMidwayMarksTheServerUnreachable) {
    LoopbackServer srv;
    srv.PutFile("a/cut.F10", Bytes(4000, 5));
    srv.PutFile("a/good.F10", Bytes(10, 6));
    srv.Server().SetFault("cut.F10", {.Truncate = true});
    std::vector<uint8_t> got;
    ASSERT_TRUE(HttpGet(srv.Url("/a/good.F10"), got, FastHttp()).Ok);
    EXPECT_FALSE(ServerUnreachable(srv.Url("/")));
    const THttpResult r = HttpGet(srv.Url("/a/cut.F10"), got, FastHttp());
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Unreachable) << r.Error;
    EXPECT_TRUE(ServerUnreachable(srv.Url("/")));
    ASSERT_TRUE(HttpGet(srv.Url("/a/good.F10"), got, FastHttp()).Ok);
    EXPECT_FALSE(ServerUnreachable(srv.Url("/")));
}
