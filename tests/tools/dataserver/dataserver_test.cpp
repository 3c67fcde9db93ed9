// The sample data and the DataServer program end to end: SampleData writes the trees, DataServer
// serves the server tree on loopback, the HTTP layer fetches from it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "base/AtomicFile.h"
#include "download/HttpClient.h"
#include "LoopbackServer.h"
#include "SampleWorldFixture.h"
#include "RunTool.h"
#include "interfaces/uPublicInterface.h"
#include "container/uZLibCompress.h"

#include <filesystem>

#include "FileTreeServer.h"

TEST(FileTreeServer, ResolvesPathsWithoutCaseAndNeverLeavesTheRoot) {
    TempFolder root, outside;
    WriteFileAtomic(root.Path() + "F10DATA/XFile/Fund/FQR/000001/a.F10", std::vector<uint8_t>{1});
    // A second folder that differs only in case, as two writers may spell it.
    WriteFileAtomic(root.Path() + "F10DATA/XFile/fund/Bonus/b.F10", std::vector<uint8_t>{2});
    WriteFileAtomic(outside.Path() + "secret", std::vector<uint8_t>{3});
    WriteFileAtomic(root.Path() + "bbs/index.html", std::vector<uint8_t>{4});
    std::filesystem::create_symlink(outside.Path() + "secret", root.Path() + "F10DATA/link");
    struct Case {
        const char* path;
        const char* expect;  // relative to the root, "" for none
    } cases[] = {
        {"/F10DATA/XFile/Fund/FQR/000001/a.F10", "F10DATA/XFile/Fund/FQR/000001/a.F10"},
        {"/f10data/xfile/FUND/fqr/000001/A.f10", "F10DATA/XFile/Fund/FQR/000001/a.F10"},
        {"/F10DATA/XFile/fund/FQR/000001/a.F10", "F10DATA/XFile/Fund/FQR/000001/a.F10"},
        {"/F10DATA/XFile/Fund/Bonus/b.F10", "F10DATA/XFile/fund/Bonus/b.F10"},
        {"//F10DATA//XFile/fund/bonus/B.F10", "F10DATA/XFile/fund/Bonus/b.F10"},
        {"/F10DATA/../../secret", ""},
        {"/F10DATA/./XFile/Fund/FQR/000001/a.F10", ""},
        {"/F10DATA/link", ""},
        {"/F10DATA/XFile", ""},
        {"/F10DATA\\XFile", ""},
        {"/", ""},  // no index page at the root
        {"/bbs/", "bbs/index.html"},
        {"/BBS/", "bbs/index.html"},
        {"/bbs", ""},
    };
    std::string canonicalRoot = std::filesystem::canonical(root.Path()).string() + "/";
    for (const auto& c : cases) {
        std::string got = TFileTreeServer::ResolvePath(root.Path(), c.path);
        EXPECT_EQ(got, *c.expect ? canonicalRoot + c.expect : std::string()) << c.path;
    }
}

#if defined(DATASERVER_PATH) && defined(SAMPLEDATA_PATH)

namespace {

// Runs DataServer with Args, returns its pid and the URL it reports (or "" when it fails).
pid_t StartDataServer(const std::vector<std::string>& Args, std::string& Url) {
    int out[2];
    if (pipe(out) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(DATASERVER_PATH));
        for (auto& a : Args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(DATASERVER_PATH, argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char ch;
    while (read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
    close(out[0]);
    const std::string prefix = "listening on ";
    Url = line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : "";
    return pid;
}

int StopDataServer(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(DataServer, ServesTheSampleTreeOnLoopback) {
    // The sample world the build wrote (SampleWorldFixture.h), served in place.
    ASSERT_TRUE(TSampleWorld(std::string(), false).Written());
    const std::string server = TSampleWorld::ServerTree(), program = TSampleWorld::ProgramTree();

    std::string url;
    pid_t pid = StartDataServer({"--root", server, "--port", "0"}, url);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    std::vector<uint8_t> body, onDisk;
    // Case-insensitive paths, the query ignored, as the data items ask.
    THttpResult r = HttpGet(url + "/F10DATA/XFile/fund/fqr/000001/000001_DateList.F10?time=1", body);
    EXPECT_TRUE(r.Ok) << r.Error;
    ASSERT_TRUE(ReadWholeFile(server + "F10DATA/XFile/Fund/FQR/000001/000001_DateList.F10", onDisk));
    EXPECT_EQ(body, onDisk);
    EXPECT_FALSE(HttpGet(url + "/F10DATA/../../etc/passwd", body).Ok);
    EXPECT_FALSE(HttpGet(url + "/F10DATA/XFile/Fund/FQR/000001/none.F10", body).Ok);
    EXPECT_EQ(StopDataServer(pid), 0);

    // The program folder's code table reads back through the code table library.
    auto table = TIntfPtr<IIstravel>::Adopt(CreateIstravelObject());
    table->LoadFromFile((program + "System/FundCodeTable.F10").c_str());
    // Every fund of the sample market: three thousand of each kind.
    EXPECT_EQ(table->GetCount(), 9000);
    EXPECT_EQ(table->GetCodeType(500001), CodeTypeClosedEnd);
    EXPECT_EQ(table->GetCodeType(3003), CodeTypeMoneyMarket);
    EXPECT_TRUE(FileExists(server + "F10DATA/UPDATE/FundCodeTable.F10"));
}

TEST(DataServer, FaultFlags) {
    TempFolder server;
    std::vector<uint8_t> file(4000, 7);
    WriteFileAtomic(server.Path() + "F10DATA/a.F10", file);
    std::string url;
    pid_t pid = StartDataServer({"--root", server.Path(), "--fail-every", "2"}, url);
    ASSERT_GT(pid, 0);
    std::vector<uint8_t> body;
    EXPECT_TRUE(HttpGet(url + "/F10DATA/a.F10", body).Ok);
    THttpResult second = HttpGet(url + "/F10DATA/a.F10", body);
    EXPECT_FALSE(second.Ok);
    EXPECT_EQ(second.Status, 500);
    EXPECT_EQ(StopDataServer(pid), 0);

    pid = StartDataServer({"--root", server.Path(), "--truncate"}, url);
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(HttpGet(url + "/F10DATA/a.F10", body).Ok);
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(StopDataServer(pid), 0);

    EXPECT_NE(RunTool(std::string(DATASERVER_PATH) + " --port 70000 --root " + server.Path()).exitCode, 0);
    EXPECT_NE(RunTool(std::string(DATASERVER_PATH)).exitCode, 0);
}

#endif

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

// Clients that trickle their request a byte at a time are cut off once their time to send the
// request has passed, so that they cannot hold every worker: a normal request is still answered,
// and every trickling connection is closed by the server.
TEST(FileTreeServer, TricklingClientsCannotHoldEveryWorker) {
    LoopbackServer srv;
    srv.PutFile("F10DATA/a.F10", std::vector<uint8_t>{1, 2, 3});
    srv.Server().SetRequestReadTimeoutMs(300);
    constexpr int Clients = 24;   // more than the server has workers
    std::mutex m;
    std::condition_variable cv;
    int started = 0;
    std::atomic<int> closedByServer{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < Clients; ++i) {
        clients.emplace_back([&] {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(static_cast<uint16_t>(srv.Server().Port()));
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            {
                std::lock_guard<std::mutex> g(m);
                ++started;
            }
            cv.notify_all();
            const std::string request = "GET /F10DATA/a.F10 HTTP/1.1\r\nHost: x\r\nX-Slow: ";
            // One byte every 100 ms (far within the server's 5 s silence limit), until the server
            // closes the connection; bounded so that a server without the limit fails, not hangs.
            for (int sent = 0; connected && sent < 400; ++sent) {
                const char ch = sent < int(request.size()) ? request[size_t(sent)] : 'x';
                if (::send(fd, &ch, 1, MSG_NOSIGNAL) != 1) {
                    ++closedByServer;
                    break;
                }
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 100) > 0) {
                    char buf[256];
                    if (::recv(fd, buf, sizeof buf, 0) <= 0) {
                        ++closedByServer;
                        break;
                    }
                }
            }
            ::close(fd);
        });
    }
    {
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return started == Clients; });
    }
    std::vector<uint8_t> body;
    THttpOptions o;
    o.DeadlineMs = 30000;
    const THttpResult r = HttpGet(srv.Url("/F10DATA/a.F10"), body, o);
    EXPECT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(body, (std::vector<uint8_t>{1, 2, 3}));
    for (auto& t : clients) t.join();
    EXPECT_EQ(closedByServer.load(), Clients);
}

// Fifty clients that connect and then say nothing, or dribble their request a byte at a time, with
// the whole time to send a request far beyond the test: none of them holds a worker, so a normal
// request is answered while they all still wait.
TEST(FileTreeServer, SilentAndDribblingClientsHoldNoWorker) {
    LoopbackServer srv;
    srv.PutFile("F10DATA/a.F10", std::vector<uint8_t>{1, 2, 3});
    srv.Server().SetRequestReadTimeoutMs(600000);
    constexpr int Clients = 50;   // far more than the server has workers
    std::vector<int> fds;
    for (int i = 0; i < Clients; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(srv.Server().Port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        fds.push_back(fd);
    }
    // Every other client sends a byte of its request now and then (well within the 5 s of silence
    // the server allows), until the test is over.
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread dribbler([&] {
        const std::string request = "GET /F10DATA/a.F10 HTTP/1.1\r\nHost: x\r\nX-Slow: ";
        std::unique_lock<std::mutex> g(m);
        for (size_t sent = 0; !done; ++sent) {
            for (size_t i = 0; i < fds.size(); i += 2) {
                const char ch = sent < request.size() ? request[sent] : 'x';
                (void)::send(fds[i], &ch, 1, MSG_NOSIGNAL);
            }
            cv.wait_for(g, std::chrono::milliseconds(200), [&] { return done; });
        }
    });
    // The silent half is let go after 5 s of silence; the dribbling half waits on.
    EXPECT_TRUE(srv.Server().WaitWaiting(Clients / 2));
    std::vector<uint8_t> body;
    THttpOptions o;
    o.DeadlineMs = 30000;   // a server that gave each waiting client a worker would not answer in it
    const THttpResult r = HttpGet(srv.Url("/F10DATA/a.F10"), body, o);
    EXPECT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(body, (std::vector<uint8_t>{1, 2, 3}));
    {
        std::lock_guard<std::mutex> g(m);
        done = true;
    }
    cv.notify_all();
    dribbler.join();
    for (int fd : fds) ::close(fd);
}

#include <future>

// The fault plan reaches the server only through its hooks: the plan sees every request in order,
// shapes the answers of the files it names, and a request it holds ends when the server stops,
// without the test letting it go (a server that did not tell its hooks would wait for ever).
TEST(FileTreeServer, TheHooksShapeAnswersAndAHeldRequestEndsWithTheServer) {
    TempFolder root;
    ASSERT_TRUE(WriteFileAtomic(root.Path() + "F10DATA/a.F10", std::vector<uint8_t>(100, 7)));
    ASSERT_TRUE(WriteFileAtomic(root.Path() + "F10DATA/b.F10", std::vector<uint8_t>(100, 8)));
    auto server = std::make_unique<TTestServer>(root.Path());
    ASSERT_TRUE(server->Start());
    server->SetFault("a.F10", {.Status = 404, .FailTimes = 1});
    server->SetFault("b.f10", {.Truncate = true});
    std::vector<uint8_t> body;
    EXPECT_EQ(HttpGet(server->BaseUrl() + "/F10DATA/a.F10?time=1", body).Status, 404);
    EXPECT_TRUE(HttpGet(server->BaseUrl() + "/f10data/A.F10", body).Ok);
    EXPECT_EQ(body, std::vector<uint8_t>(100, 7));
    EXPECT_FALSE(HttpGet(server->BaseUrl() + "/F10DATA/b.F10", body).Ok);
    EXPECT_EQ(server->RequestLog(), (std::vector<std::string>{"/F10DATA/a.F10?time=1", "/f10data/A.F10", "/F10DATA/b.F10"}));
    EXPECT_EQ(server->RequestCount("A.f10"), 2);

    server->SetFault("a.F10", {.Hold = true});
    auto answered = std::async(std::launch::async, [&] {
        std::vector<uint8_t> held;
        return HttpGet(server->BaseUrl() + "/F10DATA/a.F10", held);
    });
    ASSERT_TRUE(server->WaitHeld(1));
    auto stopped = std::async(std::launch::async, [&] { server->Stop(); });
    const bool ended = stopped.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!ended) server->ReleaseAll();
    stopped.wait();
    EXPECT_TRUE(ended) << "the server's stop waited for the held request";
    EXPECT_FALSE(answered.get().Ok);
}

#include "LoginRoute.h"

namespace {

int ConnectTo(int Port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(Port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the server answers on Fd until it closes the connection, waiting at most TimeoutMs.
std::string ReadAnswer(int Fd, int TimeoutMs) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{Fd, POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0) break;
        char buf[4096];
        const ssize_t n = ::recv(Fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, size_t(n));
    }
    return got;
}

// The requests a server must refuse without a worker, and the status line it answers each with.
struct TOversized {
    std::string request;
    const char* status;
};
std::vector<TOversized> OversizedRequests() {
    return {
        {"GET /F10DATA/a.F10 HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(1u << 20, 'a') + "\r\n\r\n",
         "HTTP/1.1 431 "},
        {"POST /F10DATA/Login HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: 1048576\r\n\r\n",
         "HTTP/1.1 413 "},
        {"GET /F10DATA/a.F10 HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999999999999999\r\n\r\n", "HTTP/1.1 413 "},
        {"POST /F10DATA/Login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 411 "},
    };
}

}  // namespace

// A head past 64 KiB, a body announced past 64 KiB (or past any number) and a body of no stated
// length are answered at once by the waiting room, before the rest is read.
TEST(FileTreeServer, OversizedRequestsAreAnsweredAtOnce) {
    LoopbackServer srv;
    srv.PutFile("F10DATA/a.F10", std::vector<uint8_t>{1, 2, 3});
    for (const TOversized& c : OversizedRequests()) {
        SCOPED_TRACE(c.status);
        const int fd = ConnectTo(srv.Server().Port());
        ASSERT_GE(fd, 0);
        // Sent on a thread of its own: the server answers while the client may still be sending.
        std::thread sender([&] {
            size_t sent = 0;
            while (sent < c.request.size()) {
                const ssize_t n = ::send(fd, c.request.data() + sent, c.request.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
        });
        const std::string answer = ReadAnswer(fd, 20000);
        ::shutdown(fd, SHUT_RDWR);
        sender.join();
        ::close(fd);
        EXPECT_EQ(answer.compare(0, std::strlen(c.status), c.status), 0) << answer.substr(0, 80);
    }
}

// Fifty clients that send an oversized request and then hold their connection, and fifty logins
// with a wrong password (each a memory-hard hash) all at once: files are still answered within
// 2 s, since neither holds a file worker; every oversized client got its refusal, every login its
// 403.
TEST(FileTreeServer, FilesAreAnsweredUnderOversizedHeadsAndParallelLogins) {
    TempFolder root;
    ASSERT_TRUE(WriteFileAtomic(root.Path() + "F10DATA/a.F10", std::vector<uint8_t>{1, 2, 3}));
    const std::string users = root.Path() + "users.txt";
    const std::string line = MakeUserLine("alice", "right") + "\n";
    ASSERT_TRUE(WriteFileAtomic(users, line.data(), line.size()));
    TTestServer server(root.Path());
    AddLoginRoute(server, users);
    ASSERT_TRUE(server.Start());

    constexpr int Clients = 50;
    const auto requests = OversizedRequests();
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::atomic<int> refused{0};
    int sentAll = 0;
    std::vector<std::thread> holders;
    for (int i = 0; i < Clients; ++i)
        holders.emplace_back([&, i] {
            // Heads past 64 KiB never ended, and heads announcing a large body never sent.
            const bool bigHead = i % 2 == 0;
            const std::string request = bigHead ? "GET /F10DATA/a.F10 HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(100000, 'a')
                                                : requests[1].request;
            const int fd = ConnectTo(server.Port());
            if (fd < 0) return;
            size_t sent = 0;
            while (sent < request.size()) {
                const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
            {
                std::lock_guard<std::mutex> g(m);
                ++sentAll;
            }
            cv.notify_all();
            const std::string answer = ReadAnswer(fd, 30000);
            if (answer.compare(0, 13, bigHead ? "HTTP/1.1 431 " : "HTTP/1.1 413 ") == 0) ++refused;
            // The connection is held (as far as the client goes) until the test is over.
            std::unique_lock<std::mutex> g(m);
            cv.wait_for(g, std::chrono::seconds(60), [&] { return done; });
            ::close(fd);
        });
    std::atomic<int> forbidden{0};
    std::vector<std::thread> logins;
    for (int i = 0; i < Clients; ++i)
        logins.emplace_back([&] {
            THttpOptions o;
            o.DeadlineMs = 300000;
            o.LowSpeedSeconds = 300;   // queued behind the other logins' hashes, on busy cores
            std::vector<uint8_t> body;
            const THttpResult r =
                HttpPostForm(server.BaseUrl() + "/F10DATA/Login", {{"UserName", "alice"}, {"Password", "wrong"}}, body, o);
            if (r.Status == 403) ++forbidden;
        });
    // Every client is connected and has sent its request before the file is asked for.
    EXPECT_TRUE(server.WaitLogins(Clients));
    {
        std::unique_lock<std::mutex> g(m);
        EXPECT_TRUE(cv.wait_for(g, std::chrono::seconds(60), [&] { return sentAll == Clients; }));
    }

    std::vector<uint8_t> body;
    THttpOptions o;
    o.DeadlineMs = 2000;
    const THttpResult r = HttpGet(server.BaseUrl() + "/F10DATA/a.F10", body, o);
    EXPECT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(body, (std::vector<uint8_t>{1, 2, 3}));

    for (auto& t : logins) t.join();
    {
        std::lock_guard<std::mutex> g(m);
        done = true;
    }
    cv.notify_all();
    for (auto& t : holders) t.join();
    EXPECT_EQ(refused.load(), Clients);
    EXPECT_EQ(forbidden.load(), Clients);
    server.Stop();
}

namespace {

// A login request with the form fields as the login stand-in sends them.
std::string LoginRequest(const std::string& Name, const std::string& Password) {
    const std::string body = "UserName=" + Name + "&Password=" + Password;
    return "POST /F10DATA/Login HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Connects from the loopback address From and sends Request whole; -1 when it cannot.
int SendFrom(const char* From, int Port, const std::string& Request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{}, addr{};
    local.sin_family = addr.sin_family = AF_INET;
    inet_pton(AF_INET, From, &local.sin_addr);
    addr.sin_port = htons(static_cast<uint16_t>(Port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    for (size_t sent = 0; sent < Request.size();) {
        const ssize_t n = ::send(fd, Request.data() + sent, Request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        sent += size_t(n);
    }
    return fd;
}

// A server with one user, alice, whose password is "right".
struct TLoginServer {
    TempFolder root;
    std::unique_ptr<TTestServer> server;
    TLoginServer() {
        const std::string users = root.Path() + "users.txt";
        const std::string line = MakeUserLine("alice", "right") + "\n";
        EXPECT_TRUE(WriteFileAtomic(users, line.data(), line.size()));
        server = std::make_unique<TTestServer>(root.Path());
        AddLoginRoute(*server, users);
        EXPECT_TRUE(server->Start());
    }
};

}  // namespace

// Two hundred clients send wrong passwords as fast as they are answered, each a new request as soon
// as its last one was answered or refused: a login with the right password is still answered within
// a few seconds, whether the flood repeats one wrong password from the very address of the user or tries a new
// password each time from another address. Once the flood's clients have gone, what they left
// queued is dropped unhashed.
TEST(FileTreeServer, ALoginFloodKeepsNoRightLoginWaiting) {
    struct TFlood {
        const char* what;
        const char* from;
        bool newPasswordEachTime;
    } floods[] = {
        {"one wrong password from the user's own address", "127.0.0.1", false},
        {"a new wrong password each time from another address", "127.0.0.2", true},
    };
    for (const TFlood& flood : floods) {
        SCOPED_TRACE(flood.what);
        TLoginServer s;
        constexpr int Flooders = 200;
        std::atomic<bool> done{false};
        std::vector<std::thread> flooders;
        for (int t = 0; t < Flooders; ++t)
            flooders.emplace_back([&, t] {
                // Bounded: at most 2000 requests or 120 s each, then the flooder stops by itself.
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
                for (int i = 0; i < 2000 && !done && std::chrono::steady_clock::now() < end; ++i) {
                    const std::string password = flood.newPasswordEachTime ? "w" + std::to_string(t) + "x" + std::to_string(i) : "wrong";
                    const int fd = SendFrom(flood.from, s.server->Port(), LoginRequest("alice", password));
                    if (fd < 0) continue;
                    // Waits for the whole answer, looking now and then whether the test is over:
                    // then the flooder leaves without it, as a client that gave up does.
                    for (bool open = true; open && !done;) {
                        pollfd p{fd, POLLIN, 0};
                        if (::poll(&p, 1, 50) <= 0) continue;
                        char buf[512];
                        open = ::recv(fd, buf, sizeof buf, 0) > 0;
                    }
                    ::close(fd);
                }
            });
        // Every flooder has a login queued before the right one is sent.
        EXPECT_TRUE(s.server->WaitLogins(Flooders));
        std::vector<uint8_t> body;
        THttpOptions o;
        // A liveness bound: answered at all under the flood (about a second on eight busy cores;
        // without the fair queue, over a minute).
        o.DeadlineMs = 10000;
        const auto start = std::chrono::steady_clock::now();
        const THttpResult r =
            HttpPostForm(s.server->BaseUrl() + "/F10DATA/Login", {{"UserName", "alice"}, {"Password", "right"}}, body, o);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_TRUE(r.Ok) << r.Error << " status " << r.Status;
        EXPECT_EQ(r.Status, 200);
        std::printf("right login under the flood (%s): answered after %lld ms\n", flood.what, static_cast<long long>(ms.count()));
        done = true;
        for (auto& t : flooders) t.join();
        if (flood.newPasswordEachTime) {
            // The flood's clients have gone: most of their queued logins are dropped, not hashed.
            EXPECT_TRUE(s.server->WaitLoginsDropped(Flooders / 2));
        }
        s.server->Stop();
    }
}

// Logins whose clients have gone before a worker takes them are dropped without a hash, so that the
// workers are free for the next login at once.
TEST(FileTreeServer, AbandonedLoginsAreNotHashed) {
    TLoginServer s;
    constexpr int Logins = 20;
    for (int i = 0; i < Logins; ++i) {
        // Each client gives up right after sending its login.
        const int fd = SendFrom("127.0.0.1", s.server->Port(), LoginRequest("alice", "wrong" + std::to_string(i)));
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    ASSERT_TRUE(s.server->WaitLogins(Logins));
    // Only a login an idle worker took before its client left is hashed (at most one per worker,
    // and as many again on busy cores).
    EXPECT_TRUE(s.server->WaitLoginsDropped(Logins - 4, 30000));
    std::vector<uint8_t> body;
    const THttpResult r =
        HttpPostForm(s.server->BaseUrl() + "/F10DATA/Login", {{"UserName", "alice"}, {"Password", "right"}}, body);
    EXPECT_EQ(r.Status, 200) << r.Error;
    s.server->Stop();
}
