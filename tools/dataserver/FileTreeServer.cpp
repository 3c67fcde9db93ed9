/*
 * Serves the files under a root folder over HTTP through httplib, shaping each answer on request.
 * A GET first goes to the hooks' Arrived, then the shared delay, fail-every and truncate settings,
 * then path resolution, and finally the body goes out whole, one byte at a time, or cut at half.
 * The accept loop parks each connection in a TWaitingRoom; a worker answers it through
 * TDeadlineStream and then closes it, so every connection carries one request. The handlers, the
 * waiting room and Start/Stop share TState under one mutex and condition variable, and its
 * Stopping flag ends every timed wait. Start returns only once the loop's worker pool exists; Stop
 * sets Stopping, tells the hooks, then stops the loop and joins its thread.
 */
#include "FileTreeServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "WaitingRoom.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string S) {
    // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values,
    // which tolower does not accept.
    for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return S;
}

// Reads the whole file as binary; false when it cannot be opened or a read error set badbit, while
// an empty file gives true with an empty Out.
bool ReadFileBytes(const std::string& Path, std::string& Out) {
    std::ifstream f(Path, std::ios::binary);
    if (!f) return false;
    Out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

// The socket of one connection as a worker reads and writes it: the bytes of the request that the
// waiting room already read come first; every further read waits at most 5 s for a byte and never
// past the connection's deadline (the time the client has to send its whole request), every write
// waits at most 5 s for room.
class TDeadlineStream : public httplib::Stream {
public:
    TDeadlineStream(int Fd, std::chrono::steady_clock::time_point Deadline, std::string Head)
        : FFd(Fd), FDeadline(Deadline), FHead(std::move(Head)) {}

    bool is_readable() const override {
        // Head bytes count as readable without touching the socket; otherwise the poll waits the
        // smaller of the time left and SilenceMs: 12 s left polls 5000 ms, 300 ms left polls 300
        // ms, and a passed deadline fails at once.
        if (FHeadPos < FHead.size()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(FDeadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        return Wait(POLLIN, static_cast<int>(std::min<long long>(left.count(), SilenceMs)));
    }
    bool is_writable() const override { return Wait(POLLOUT, SilenceMs); }
    ssize_t read(char* Ptr, size_t Size) override {
        // The head is drained first, over several calls if Size is smaller; -1 means no byte came
        // in time, while 0 from recv means the peer closed.
        if (FHeadPos < FHead.size()) {
            const size_t n = std::min(Size, FHead.size() - FHeadPos);
            std::memcpy(Ptr, FHead.data() + FHeadPos, n);
            FHeadPos += n;
            return static_cast<ssize_t>(n);
        }
        if (!is_readable()) return -1;
        ssize_t n;
        do n = ::recv(FFd, Ptr, Size, 0);
        while (n < 0 && errno == EINTR);
        return n;
    }
    ssize_t write(const char* Ptr, size_t Size) override {
        if (!is_writable()) return -1;
        ssize_t n;
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE
        // in the process.
        do n = ::send(FFd, Ptr, Size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }
    void get_remote_ip_and_port(std::string& Ip, int& Port) const override { Address(true, Ip, Port); }
    void get_local_ip_and_port(std::string& Ip, int& Port) const override { Address(false, Ip, Port); }
    socket_t socket() const override { return FFd; }

private:
    static constexpr int SilenceMs = 5000;

    bool Wait(short Events, int TimeoutMs) const {
        pollfd p{FFd, Events, 0};
        int r;
        do r = ::poll(&p, 1, TimeoutMs);
        while (r < 0 && errno == EINTR);
        // POLLHUP and POLLERR count as ready so the next recv or send reports the hang-up at once
        // instead of the full timeout passing; an interrupted poll restarts with the whole
        // timeout.
        return r > 0 && (p.revents & (Events | POLLHUP | POLLERR)) != 0;
    }
    void Address(bool Peer, std::string& Ip, int& Port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        const int r = Peer ? ::getpeername(FFd, reinterpret_cast<sockaddr*>(&addr), &len)
                           : ::getsockname(FFd, reinterpret_cast<sockaddr*>(&addr), &len);
        char host[NI_MAXHOST] = {}, port[NI_MAXSERV] = {};
        // Numeric flags avoid any name lookup; on failure Ip and Port keep what the caller passed
        // in.
        if (r == 0 && ::getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, port, sizeof port,
                                    NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
            Ip = host;
            Port = std::atoi(port);
        }
    }

    int FFd;
    std::chrono::steady_clock::time_point FDeadline;
    std::string FHead;
    size_t FHeadPos = 0;
};

// httplib's server with one request per connection: the accept loop parks each connection in the
// waiting room; a worker answers it once its request is in, read through TDeadlineStream.
class TDeadlineServer : public httplib::Server {
public:
    // Request bodies over 64 KiB are refused by httplib.
    TDeadlineServer() { set_payload_max_length(64 * 1024); }
    void SetTimeoutMs(int Ms) { FTimeoutMs = Ms; }
    void SetWaitingRoom(TWaitingRoom* Room) { FRoom.store(Room); }
    void Answer(int Fd, std::chrono::steady_clock::time_point Deadline, std::string Bytes) {
        TDeadlineStream stream(Fd, Deadline, std::move(Bytes));
        bool closed = false;
        // Whatever process_request did, the socket is shut down and closed here, so Answer owns Fd
        // from this point.
        process_request(stream, true, closed, nullptr);
        ::shutdown(Fd, SHUT_RDWR);
        ::close(Fd);
    }

private:
    bool process_and_close_socket(socket_t Sock) override {
        // The deadline starts at accept, so the client has FTimeoutMs (10000 by default) for its
        // whole request. With a room set, this accept thread hands the connection off and returns;
        // without one it answers here with no head bytes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FTimeoutMs.load());
        if (TWaitingRoom* room = FRoom.load()) {
            room->Park(Sock, deadline);
            return true;
        }
        Answer(Sock, deadline, std::string());
        return true;
    }

    // Atomic because the owner sets them while the accept loop and the task-queue factory read
    // them.
    std::atomic<int> FTimeoutMs{10000};
    std::atomic<TWaitingRoom*> FRoom{nullptr};
};

}  // namespace

// Held through a shared_ptr by the server and every handler lambda, so a handler or content
// provider still running keeps it alive.
struct TFileTreeServer::TState {
    std::mutex Mutex;
    std::condition_variable Cond;
    bool Stopping = false;
    int DelayMs = 0;
    int FailEvery = 0;
    bool Truncate = false;
    long long Counter = 0;
    bool PoolReady = false;  // the listening loop's worker threads exist
    IFileTreeHooks* Hooks = nullptr;
};

TFileTreeServer::TFileTreeServer(std::string Root)
    : FRoot(std::move(Root)), FServer(std::make_unique<TDeadlineServer>()), FState(std::make_shared<TState>()) {
    auto state = FState;
    std::string root = FRoot;
    FServer->Get(R"(/.*)", [state, root](const httplib::Request& req, httplib::Response& res) {
        // Read once per request; TLeave calls Answered on every way out, including the early 503,
        // 500 and 404 returns.
        IFileTreeHooks* hooks = state->Hooks;
        struct TLeave {
            IFileTreeHooks* Hooks;
            ~TLeave() {
                if (Hooks) Hooks->Answered();
            }
        } leave{hooks};
        // What the hooks ask for comes first (they may hold the request a while); the server's own
        // settings apply to every request.
        const TAnswerShape shape = hooks ? hooks->Arrived(req.target, req.path) : TAnswerShape{};
        bool failEvery = false;
        bool truncateAll = false;
        {
            std::unique_lock<std::mutex> g(state->Mutex);
            ++state->Counter;
            // Every request counts, whatever the hooks asked for: with FailEvery 3, requests 3, 6
            // and 9 get 500.
            failEvery = state->FailEvery > 0 && state->Counter % state->FailEvery == 0;
            truncateAll = state->Truncate;
            const int delayMs = shape.DelayMs > 0 ? shape.DelayMs : state->DelayMs;
            // The hooks' delay replaces the server's, so 200 from the hooks with a server delay of
            // 1000 waits 200 ms; wait_for releases the mutex while waiting and returns early once
            // Stopping is set.
            if (delayMs > 0) state->Cond.wait_for(g, std::chrono::milliseconds(delayMs), [&] { return state->Stopping; });
            if (state->Stopping) {
                res.status = 503;
                return;
            }
        }
        // Fail-every wins over the hooks' status, which wins over the file lookup, so even a
        // missing path gets the forced 500.
        if (failEvery) {
            res.status = 500;
            res.set_content("failure on demand", "text/plain");
            return;
        }
        if (shape.Status != 0) {
            res.status = shape.Status;
            res.set_content("failure on demand", "text/plain");
            return;
        }
        // An empty path means ResolvePath refused the address or found no file; both, and an
        // unreadable file, answer 404.
        std::string path = TFileTreeServer::ResolvePath(root, req.path);
        auto body = std::make_shared<std::string>();
        if (path.empty() || !ReadFileBytes(path, *body)) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        // Each provider call waits trickleMs, then writes the single byte at offset; returning
        // false when Stopping is set ends the body early. An empty body skips this and goes out
        // whole below.
        if (shape.TrickleMs > 0 && !body->empty()) {
            const int trickleMs = shape.TrickleMs;
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [body, trickleMs, state](size_t offset, size_t, httplib::DataSink& sink) {
                                         std::unique_lock<std::mutex> g(state->Mutex);
                                         if (state->Cond.wait_for(g, std::chrono::milliseconds(trickleMs),
                                                                  [&] { return state->Stopping; }))
                                             return false;
                                         g.unlock();
                                         return sink.write(body->data() + offset, 1);
                                     });
            return;
        }
        // Bodies under 2 bytes go out whole even when cutting is asked for, since their half would
        // be 0 bytes.
        if (!(shape.Truncate || truncateAll || shape.Stall) || body->size() < 2) {
            // Web pages (the sample help and link pages) go to a browser, which needs their type.
            res.set_content(*body, TFileTreeServer::PathEndsWith(path, ".html") ? "text/html; charset=utf-8" : "application/octet-stream");
            return;
        }
        bool stall = shape.Stall;
        res.set_content_provider(body->size(), "application/octet-stream",
                                 [body, stall, state](size_t offset, size_t, httplib::DataSink& sink) {
                                     // With a 10-byte body half is 5: the call at offset 0 writes
                                     // 5 bytes, the call at offset 5 returns false, and the client
                                     // sees 5 of the announced 10.
                                     size_t half = body->size() / 2;
                                     if (offset < half) {
                                         sink.write(body->data() + offset, half - offset);
                                         return true;
                                     }
                                     if (stall) {
                                         // Nothing more until the server stops (or a long time passed).
                                         std::unique_lock<std::mutex> g(state->Mutex);
                                         // The stalled half waits at most 60 s or until Stop, then
                                         // ends like a truncated one.
                                         state->Cond.wait_for(g, std::chrono::seconds(60), [&] { return state->Stopping; });
                                     }
                                     return false;  // the connection closes before the announced length
                                 });
    });
}

// Stopping here joins the loop thread before FServer and FState's owner go away.
TFileTreeServer::~TFileTreeServer() { Stop(); }

// Stored without the mutex; the task-queue factory copies it when the loop starts, so a SetHooks
// after Start does not reach the waiting room's callbacks.
void TFileTreeServer::SetHooks(IFileTreeHooks* Hooks) { FState->Hooks = Hooks; }

bool TFileTreeServer::Start(const std::string& Host, int Port) {
    FHost = Host;
    // Port 0 lets the system choose; FPort keeps the chosen one for BaseUrl.
    if (Port == 0) {
        FPort = FServer->bind_to_any_port(Host);
        if (FPort <= 0) return false;
    } else {
        if (!FServer->bind_to_port(Host, Port)) return false;
        FPort = Port;
    }
    // The listening loop marks itself running before it makes its worker pool. Start returns only
    // once the pool's threads exist, so that a caller counting the process's threads right after
    // Start sees all of the server's; and httplib's stop() does nothing until the loop runs, so a
    // Stop that came first would leave the loop waiting in accept for ever.
    auto state = FState;
    auto* server = static_cast<TDeadlineServer*>(FServer.get());
    // listen_after_bind calls this on FThread and takes the returned waiting room as its task
    // queue; setting PoolReady under the mutex before notifying keeps Start's wait from missing
    // it.
    FServer->new_task_queue = [state, server] {
        IFileTreeHooks* hooks = state->Hooks;
        auto* pool = new TWaitingRoom(
            CPPHTTPLIB_THREAD_POOL_COUNT,
            [server](int Fd, std::chrono::steady_clock::time_point Deadline, std::string Bytes) {
                server->Answer(Fd, Deadline, std::move(Bytes));
            },
            [hooks](int Waiting) {
                if (hooks) hooks->Waiting(Waiting);
            },
            [hooks] {
                if (hooks) hooks->LoginQueued();
            },
            [hooks] {
                if (hooks) hooks->LoginDropped();
            });
        server->SetWaitingRoom(pool);
        {
            std::lock_guard<std::mutex> g(state->Mutex);
            state->PoolReady = true;
        }
        state->Cond.notify_all();
        return pool;
    };
    FThread = std::thread([this] { FServer->listen_after_bind(); });
    {
        std::unique_lock<std::mutex> g(FState->Mutex);
        // Without the pool after 60 s Start fails while FThread still runs; Stop or the destructor
        // joins it.
        if (!FState->Cond.wait_for(g, std::chrono::seconds(60), [&] { return FState->PoolReady; })) return false;
    }
    while (!FServer->is_running()) std::this_thread::yield();
    return true;
}

void TFileTreeServer::Stop() {
    {
        std::lock_guard<std::mutex> g(FState->Mutex);
        // Stopping is never cleared, so it stays set for the rest of the object's life.
        FState->Stopping = true;
    }
    FState->Cond.notify_all();
    // The condition wakes the delay, trickle and stall waits first; the hooks then release
    // requests they hold, so the loop's workers can finish before the join.
    if (FState->Hooks) FState->Hooks->Stopping();
    // Without a started thread only the flags and hooks are touched, and a second Stop, such as
    // the destructor's, joins nothing.
    if (FThread.joinable()) {
        FServer->stop();
        FThread.join();
    }
    // Clears the server's pointer to the waiting room made for the finished loop.
    static_cast<TDeadlineServer*>(FServer.get())->SetWaitingRoom(nullptr);
}

std::string TFileTreeServer::BaseUrl() const { return "http://" + FHost + ":" + std::to_string(FPort); }

// Only connections accepted afterwards get the new time, since each deadline is fixed at accept.
void TFileTreeServer::SetRequestReadTimeoutMs(int Ms) { static_cast<TDeadlineServer*>(FServer.get())->SetTimeoutMs(Ms); }

void TFileTreeServer::SetDelayMs(int Ms) {
    std::lock_guard<std::mutex> g(FState->Mutex);
    FState->DelayMs = Ms;
}

void TFileTreeServer::SetFailEvery(int N) {
    std::lock_guard<std::mutex> g(FState->Mutex);
    FState->FailEvery = N;
}

void TFileTreeServer::SetTruncate(bool On) {
    std::lock_guard<std::mutex> g(FState->Mutex);
    FState->Truncate = On;
}

httplib::Server& TFileTreeServer::Http() { return *FServer; }

bool TFileTreeServer::PathEndsWith(const std::string& Path, const std::string& Suffix) {
    // Compares without regard to case: "Index.HTML" ends with ".html".
    if (Suffix.size() > Path.size()) return false;
    return Lower(Path.substr(Path.size() - Suffix.size())) == Lower(Suffix);
}

namespace {

// Walks Parts from Index below Current; every folder entry whose name equals the part without
// regard to case is tried (the exact spelling first), as folders that differ only in case were one
// folder on the original server.
bool Walk(const fs::path& Current, const std::vector<std::string>& Parts, size_t Index, fs::path& Found) {
    std::error_code ec;
    // A match needs every part used up and a regular file at the end, so a path naming a folder
    // fails.
    if (Index == Parts.size()) {
        if (!fs::is_regular_file(Current, ec)) return false;
        Found = Current;
        return true;
    }
    const std::string& part = Parts[Index];
    fs::path exact = Current / part;
    // The exact spelling is tried first; if that branch fails further down, the other case
    // variants follow in sorted order, e.g. "DATA" before "data" when "Data" is missing.
    if (fs::exists(exact, ec) && Walk(exact, Parts, Index + 1, Found)) return true;
    std::string want = Lower(part);
    std::vector<fs::path> others;
    // A folder that cannot be listed ends the scan quietly and counts as no match.
    for (fs::directory_iterator it(Current, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name != part && Lower(name) == want) others.push_back(it->path());
    }
    std::sort(others.begin(), others.end());
    for (const auto& p : others)
        if (Walk(p, Parts, Index + 1, Found)) return true;
    return false;
}

}  // namespace

// Returns the canonical path of the file, or an empty string for any refused or unresolved
// address.
std::string TFileTreeServer::ResolvePath(const std::string& Root, const std::string& UrlPath) {
    std::error_code ec;
    fs::path root = fs::canonical(fs::path(Root), ec);
    if (ec) return std::string();
    std::vector<std::string> parts;
    size_t pos = 0;
    // Scanning up to size() inclusive handles the last part; empty parts from a leading slash or
    // "//" are skipped, so "/bbs//a.txt" gives "bbs" and "a.txt".
    while (pos <= UrlPath.size()) {
        size_t slash = UrlPath.find('/', pos);
        std::string part = UrlPath.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        pos = slash == std::string::npos ? UrlPath.size() + 1 : slash + 1;
        if (part.empty()) continue;
        // Dot parts are refused rather than resolved; control bytes, backslash and colon refuse
        // the whole address too.
        if (part == "." || part == "..") return std::string();
        for (unsigned char ch : part)
            if (ch < 0x20 || ch == '\\' || ch == ':') return std::string();
        parts.push_back(part);
    }
    // A folder's address ("/", "/bbs/") names its index page, as on any web server.
    if (UrlPath.empty() || UrlPath.back() == '/') parts.push_back("index.html");
    // At most 32 parts, which also bounds Walk's recursion.
    if (parts.size() > 32) return std::string();
    fs::path found;
    if (!Walk(root, parts, 0, found)) return std::string();
    // canonical follows symbolic links, so the containment test below sees where the file really
    // lies.
    fs::path real = fs::canonical(found, ec);
    if (ec || !fs::is_regular_file(real, ec)) return std::string();
    // Nothing outside the served folder, symbolic links included.
    auto rel = real.lexically_relative(root);
    // A relative path that is empty or starts with ".." lies outside the root.
    if (rel.empty() || *rel.begin() == "..") return std::string();
    return real.string();
}
