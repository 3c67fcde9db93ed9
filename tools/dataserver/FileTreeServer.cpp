#include "FileTreeServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string S) {
    for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return S;
}

bool EndsWithNoCase(const std::string& Text, const std::string& Suffix) {
    if (Suffix.size() > Text.size()) return false;
    return Lower(Text.substr(Text.size() - Suffix.size())) == Lower(Suffix);
}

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
        if (FHeadPos < FHead.size()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(FDeadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        return Wait(POLLIN, static_cast<int>(std::min<long long>(left.count(), SilenceMs)));
    }
    bool is_writable() const override { return Wait(POLLOUT, SilenceMs); }
    ssize_t read(char* Ptr, size_t Size) override {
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
        return r > 0 && (p.revents & (Events | POLLHUP | POLLERR)) != 0;
    }
    void Address(bool Peer, std::string& Ip, int& Port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        const int r = Peer ? ::getpeername(FFd, reinterpret_cast<sockaddr*>(&addr), &len)
                           : ::getsockname(FFd, reinterpret_cast<sockaddr*>(&addr), &len);
        char host[NI_MAXHOST] = {}, port[NI_MAXSERV] = {};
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

// What the waiting room makes of the bytes of a request so far.
struct TRequestState {
    long long End = -1;   // -1 not yet all of it, else the bytes after which a worker can take it
    int Refuse = 0;       // an HTTP status the waiting room answers itself (no worker): 413, 431, 411
};

// The head has not ended within MaxHead bytes: 431. A body announced above MaxBody: 413, as soon
// as the head is in (the body is never read). A body without a length (chunked): 411.
TRequestState RequestEnd(const std::string& Bytes, size_t MaxHead, size_t MaxBody) {
    TRequestState st;
    const size_t headEnd = Bytes.find("\r\n\r\n");
    if (headEnd == std::string::npos || headEnd + 4 > MaxHead) {
        if (Bytes.size() >= MaxHead) st.Refuse = 431;
        return st;
    }
    const std::string head = Lower(Bytes.substr(0, headEnd + 2));
    if (head.find("\r\ntransfer-encoding:") != std::string::npos) {
        st.Refuse = 411;
        return st;
    }
    const size_t at = head.find("\r\ncontent-length:");
    if (at == std::string::npos) {
        st.End = static_cast<long long>(headEnd + 4);
        return st;
    }
    const char* digits = head.c_str() + at + 17;
    while (*digits == ' ' || *digits == '\t') ++digits;
    errno = 0;
    char* stop = nullptr;
    const unsigned long long length = std::strtoull(digits, &stop, 10);
    if (stop == digits || errno == ERANGE || length > MaxBody) {
        st.Refuse = 413;
        return st;
    }
    const size_t end = headEnd + 4 + static_cast<size_t>(length);
    if (Bytes.size() >= end) st.End = static_cast<long long>(end);
    return st;
}

const char* RefusalText(int Status) {
    switch (Status) {
    case 411: return "HTTP/1.1 411 Length Required\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    case 413: return "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    case 431: return "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    default: return "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
}

// True while the client of Fd still waits for its answer: it has neither closed its side of the
// connection nor reset it. Looks without waiting and without taking any byte.
bool ClientStillWaits(int Fd) {
    pollfd p{Fd, POLLIN, 0};
    int r;
    do r = ::poll(&p, 1, 0);
    while (r < 0 && errno == EINTR);
    if (r <= 0) return true;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    char c;
    const ssize_t n = ::recv(Fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
}

// Logins waiting for their memory-hard hash: one queue per client address, and the workers take
// the addresses in turn (an address that had nothing waiting first), so that a flood from one
// address delays a login from another by at most the hash a worker is busy with. Past Capacity waiting logins, the newest login of the address with the most
// waiting is pushed out (the arriving one itself when its own address has as many), and its client
// is refused at once: a flood cannot fill the queue against the others. A login whose client has
// gone by the time a worker takes it is dropped unhashed, so that a flood's abandoned logins do not
// keep the workers busy after it ends.
class TLoginQueue {
public:
    struct TLogin {
        int Fd = -1;
        std::chrono::steady_clock::time_point Deadline;
        std::shared_ptr<std::string> Bytes;
    };
    using TRun = std::function<void(TLogin&)>;

    TLoginQueue(size_t Workers, size_t Capacity, TRun Run, std::function<void()> OnDropped)
        : FCapacity(Capacity), FRun(std::move(Run)), FOnDropped(std::move(OnDropped)) {
        for (size_t i = 0; i < Workers; ++i) FWorkers.emplace_back([this] { Work(); });
    }
    ~TLoginQueue() { Shutdown(); }

    // Queues Login of a client at Address; returns the login pushed out to be refused, if any.
    std::optional<TLogin> Add(const std::string& Address, TLogin Login) {
        std::optional<TLogin> out;
        {
            std::lock_guard<std::mutex> g(FMutex);
            if (FStopping) return Login;
            if (FWaiting >= FCapacity) {
                auto own = FQueues.find(Address);
                const size_t ownCount = own == FQueues.end() ? 0 : own->second.size();
                auto longest = FQueues.end();
                for (auto it = FQueues.begin(); it != FQueues.end(); ++it)
                    if (longest == FQueues.end() || it->second.size() > longest->second.size()) longest = it;
                if (longest == FQueues.end() || longest->second.size() <= ownCount) return Login;
                out = std::move(longest->second.back());
                longest->second.pop_back();
                --FWaiting;
                if (longest->second.empty()) {
                    FTurns.erase(std::find(FTurns.begin(), FTurns.end(), longest->first));
                    FQueues.erase(longest);
                }
            }
            // An address that had nothing waiting has its turn next: it was not served lately.
            auto& queue = FQueues[Address];
            if (queue.empty()) FTurns.push_front(Address);
            queue.push_back(std::move(Login));
            ++FWaiting;
        }
        FCond.notify_one();
        return out;
    }

    // Ends the workers (a hash under way is finished) and closes the connections still waiting.
    void Shutdown() {
        {
            std::lock_guard<std::mutex> g(FMutex);
            if (FStopping) return;
            FStopping = true;
        }
        FCond.notify_all();
        for (std::thread& t : FWorkers) t.join();
        for (auto& [address, queue] : FQueues)
            for (TLogin& l : queue) ::close(l.Fd);
        FQueues.clear();
        FTurns.clear();
    }

private:
    void Work() {
        for (;;) {
            TLogin login;
            {
                std::unique_lock<std::mutex> g(FMutex);
                FCond.wait(g, [&] { return FStopping || !FTurns.empty(); });
                if (FStopping) return;
                const std::string address = std::move(FTurns.front());
                FTurns.pop_front();
                auto it = FQueues.find(address);
                login = std::move(it->second.front());
                it->second.pop_front();
                --FWaiting;
                if (it->second.empty()) FQueues.erase(it);
                else FTurns.push_back(address);
            }
            if (!ClientStillWaits(login.Fd)) {
                ::close(login.Fd);
                if (FOnDropped) FOnDropped();
                continue;
            }
            FRun(login);
        }
    }

    const size_t FCapacity;
    TRun FRun;
    std::function<void()> FOnDropped;
    std::mutex FMutex;
    std::condition_variable FCond;
    bool FStopping = false;
    size_t FWaiting = 0;
    std::map<std::string, std::deque<TLogin>> FQueues;   // by client address, oldest first
    std::deque<std::string> FTurns;                      // addresses with waiting logins, next first
    std::vector<std::thread> FWorkers;
};

// The numeric address of the peer of Fd ("" when it cannot be had).
std::string PeerAddress(int Fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    char host[NI_MAXHOST] = {};
    if (::getpeername(Fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        ::getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
        return std::string();
    return host;
}

// Connections wait here, without a thread of their own, until their whole request has arrived:
// one thread polls them all. A complete request goes to a worker of the pool; a connection whose
// time to send its request passes, that stays silent for 5 s, or that closes, is closed. So clients
// that connect and say nothing, or dribble their request, hold no worker however many they are.
// A request the server will not take (a head past 64 KiB, a body announced past 64 KiB, a body of
// unknown length) is answered here at once, and the rest of what its client sends is read and
// dropped here until it closes, falls silent or 10 s pass: it never reaches a worker either.
// Logins (the only POSTs) go to a queue of their own (TLoginQueue): each costs a memory-hard hash,
// and however many arrive at once the file workers stay free and the server's memory stays bounded.
class TWaitingRoom : public httplib::TaskQueue {
public:
    using THandOver = std::function<void(int Fd, std::chrono::steady_clock::time_point Deadline, std::string Bytes)>;

    TWaitingRoom(size_t Workers, THandOver HandOver, std::function<void(int)> OnCount, std::function<void()> OnLogin,
                 std::function<void()> OnLoginDropped)
        : FPool(Workers),
          FLogins(LoginWorkers, MaxLoginQueue,
                  [this](TLoginQueue::TLogin& L) { FHandOver(L.Fd, L.Deadline, std::move(*L.Bytes)); },
                  std::move(OnLoginDropped)),
          FHandOver(std::move(HandOver)), FOnCount(std::move(OnCount)), FOnLogin(std::move(OnLogin)) {
        if (::pipe2(FWake, O_CLOEXEC | O_NONBLOCK) != 0) FWake[0] = FWake[1] = -1;
        FThread = std::thread([this] { Run(); });
    }
    ~TWaitingRoom() override {
        shutdown();
        if (FWake[0] >= 0) ::close(FWake[0]);
        if (FWake[1] >= 0) ::close(FWake[1]);
    }

    // The accept loop's task (process_and_close_socket) runs at once: it only parks the socket.
    void enqueue(std::function<void()> Fn) override { Fn(); }
    void shutdown() override {
        {
            std::lock_guard<std::mutex> g(FMutex);
            if (FStopping) return;
            FStopping = true;
        }
        Wake();
        if (FThread.joinable()) FThread.join();
        FPool.shutdown();
        FLogins.Shutdown();
    }

    void Park(int Fd, std::chrono::steady_clock::time_point Deadline) {
        {
            std::lock_guard<std::mutex> g(FMutex);
            if (FStopping || FNew.size() + FCount >= MaxParked) {
                ::close(Fd);
                return;
            }
            FNew.push_back(Fd);
            FNewDeadlines.push_back(Deadline);
        }
        Wake();
    }

private:
    static constexpr size_t MaxParked = 4096;
    static constexpr int SilenceMs = 5000;
    static constexpr size_t MaxHead = 64 * 1024;
    static constexpr size_t MaxBody = 64 * 1024;
    static constexpr size_t LoginWorkers = 2;
    static constexpr size_t MaxLoginQueue = 256;
    // A refused client's rest is dropped while it keeps sending, for at most DrainMs in all; a
    // refused client silent for DrainSilenceMs is closed. Closing while it still sends would reset
    // the connection, and a reset can throw away the answer before the client reads it.
    static constexpr int DrainMs = 10000;
    static constexpr int DrainSilenceMs = 2000;

    struct TGuest {
        int Fd;
        std::chrono::steady_clock::time_point Deadline;
        std::chrono::steady_clock::time_point Heard;
        std::string Bytes;
        bool Draining = false;   // answered by the waiting room; what still comes is dropped
    };

    // Answers a refused request from this thread: the short answer fits the socket's buffer, the
    // sending side is shut, and the guest stays only to drop what its client still sends (closing
    // with unread bytes would reset the connection before the client read the answer).
    static void Refuse(TGuest& Guest, int Status, std::chrono::steady_clock::time_point Now) {
        const char* text = RefusalText(Status);
        (void)!::send(Guest.Fd, text, std::strlen(text), MSG_DONTWAIT | MSG_NOSIGNAL);
        ::shutdown(Guest.Fd, SHUT_WR);
        Guest.Draining = true;
        Guest.Bytes.clear();
        Guest.Bytes.shrink_to_fit();
        Guest.Deadline = Now + std::chrono::milliseconds(DrainMs);
        Guest.Heard = Now;
    }

    void Wake() {
        const char b = 1;
        if (FWake[1] >= 0) (void)!::write(FWake[1], &b, 1);
    }

    void Run() {
        std::vector<TGuest> guests;
        for (;;) {
            {
                std::lock_guard<std::mutex> g(FMutex);
                if (FStopping) break;
                const auto now = std::chrono::steady_clock::now();
                for (size_t i = 0; i < FNew.size(); ++i) guests.push_back({FNew[i], FNewDeadlines[i], now, {}});
                FNew.clear();
                FNewDeadlines.clear();
            }
            Count(guests.size());
            std::vector<pollfd> fds;
            fds.push_back({FWake[0], POLLIN, 0});
            auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(SilenceMs);
            for (const TGuest& c : guests) {
                fds.push_back({c.Fd, POLLIN, 0});
                next = std::min({next, c.Deadline, c.Heard + std::chrono::milliseconds(SilenceMs)});
            }
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
            const int r = ::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(wait.count() + 1, 0, SilenceMs)));
            if (r < 0 && errno != EINTR) break;
            if (fds[0].revents) {
                char buf[64];
                while (::read(FWake[0], buf, sizeof buf) > 0) {
                }
            }
            const auto now = std::chrono::steady_clock::now();
            std::vector<TGuest> staying;
            for (size_t i = 0; i < guests.size(); ++i) {
                TGuest& c = guests[i];
                bool close = false;
                if (fds[i + 1].revents) {
                    char buf[4096];
                    const ssize_t n = ::recv(c.Fd, buf, sizeof buf, MSG_DONTWAIT);
                    if (n > 0) {
                        if (!c.Draining) c.Bytes.append(buf, static_cast<size_t>(n));
                        c.Heard = now;
                    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                        close = true;
                    }
                }
                if (c.Draining) {
                    if (close || now >= c.Deadline || now - c.Heard >= std::chrono::milliseconds(DrainSilenceMs)) {
                        ::close(c.Fd);
                        continue;
                    }
                    staying.push_back(std::move(c));
                    continue;
                }
                const TRequestState st = close ? TRequestState{} : RequestEnd(c.Bytes, MaxHead, MaxBody);
                if (st.Refuse != 0) {
                    Refuse(c, st.Refuse, now);
                    staying.push_back(std::move(c));
                    continue;
                }
                if (st.End >= 0) {
                    const bool login = c.Bytes.compare(0, 5, "POST ") == 0;
                    const int fd = c.Fd;
                    const auto deadline = c.Deadline;
                    auto bytes = std::make_shared<std::string>(std::move(c.Bytes));
                    if (login) {
                        if (FOnLogin) FOnLogin();
                        if (auto out = FLogins.Add(PeerAddress(fd), {fd, deadline, bytes})) {
                            TGuest refused{out->Fd, now, now, {}};
                            Refuse(refused, 503, now);
                            staying.push_back(std::move(refused));
                        }
                    } else {
                        FPool.enqueue([this, fd, deadline, bytes] { FHandOver(fd, deadline, std::move(*bytes)); });
                    }
                    continue;
                }
                if (close || now >= c.Deadline || now - c.Heard >= std::chrono::milliseconds(SilenceMs)) {
                    ::close(c.Fd);
                    continue;
                }
                staying.push_back(std::move(c));
            }
            guests = std::move(staying);
        }
        for (TGuest& c : guests) ::close(c.Fd);
        std::lock_guard<std::mutex> g(FMutex);
        for (int fd : FNew) ::close(fd);
        FNew.clear();
        FCount = 0;
    }

    void Count(size_t N) {
        {
            std::lock_guard<std::mutex> g(FMutex);
            FCount = N;
        }
        if (FOnCount) FOnCount(static_cast<int>(N));
    }

    httplib::ThreadPool FPool;
    TLoginQueue FLogins;
    THandOver FHandOver;
    std::function<void(int)> FOnCount;
    std::function<void()> FOnLogin;
    std::mutex FMutex;
    bool FStopping = false;
    std::vector<int> FNew;
    std::vector<std::chrono::steady_clock::time_point> FNewDeadlines;
    size_t FCount = 0;
    int FWake[2] = {-1, -1};
    std::thread FThread;
};

// httplib's server with one request per connection: the accept loop parks each connection in the
// waiting room; a worker answers it once its request is in, read through TDeadlineStream.
class TDeadlineServer : public httplib::Server {
public:
    TDeadlineServer() { set_payload_max_length(64 * 1024); }
    void SetTimeoutMs(int Ms) { FTimeoutMs = Ms; }
    void SetWaitingRoom(TWaitingRoom* Room) { FRoom.store(Room); }
    void Answer(int Fd, std::chrono::steady_clock::time_point Deadline, std::string Bytes) {
        TDeadlineStream stream(Fd, Deadline, std::move(Bytes));
        bool closed = false;
        process_request(stream, true, closed, nullptr);
        ::shutdown(Fd, SHUT_RDWR);
        ::close(Fd);
    }

private:
    bool process_and_close_socket(socket_t Sock) override {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FTimeoutMs.load());
        if (TWaitingRoom* room = FRoom.load()) {
            room->Park(Sock, deadline);
            return true;
        }
        Answer(Sock, deadline, std::string());
        return true;
    }

    std::atomic<int> FTimeoutMs{10000};
    std::atomic<TWaitingRoom*> FRoom{nullptr};
};

}  // namespace

struct TFileTreeServer::TState {
    std::mutex Mutex;
    std::condition_variable Cond;
    bool Stopping = false;
    int DelayMs = 0;
    int FailEvery = 0;
    bool Truncate = false;
    long long Counter = 0;
    std::map<std::string, TServerFault> Faults;     // lower-case suffix -> fault
    std::map<std::string, int> FaultHits;           // lower-case suffix -> requests seen
    int Held = 0;
    int Waiting = 0;         // connections in the waiting room
    int Logins = 0;          // login requests handed to the login queue so far
    int LoginsDropped = 0;   // logins dropped unhashed: their client had gone
    bool PoolReady = false;  // the listening loop's worker threads exist
    std::vector<std::string> Log;
};

TFileTreeServer::TFileTreeServer(std::string Root)
    : FRoot(std::move(Root)), FServer(std::make_unique<TDeadlineServer>()), FState(std::make_shared<TState>()) {
    auto state = FState;
    std::string root = FRoot;
    std::atomic<int>* inFlight = &FInFlight;
    std::atomic<int>* maxInFlight = &FMaxInFlight;
    FServer->Get(R"(/.*)", [state, root, inFlight, maxInFlight](const httplib::Request& req, httplib::Response& res) {
        int now = ++*inFlight;
        int seen = maxInFlight->load();
        while (now > seen && !maxInFlight->compare_exchange_weak(seen, now)) {
        }
        struct TLeave {
            std::atomic<int>* C;
            ~TLeave() { --*C; }
        } leave{inFlight};

        TServerFault fault;
        bool failEvery = false;
        bool truncateAll = false;
        std::string key;
        {
            std::unique_lock<std::mutex> g(state->Mutex);
            state->Log.push_back(req.target);
            ++state->Counter;
            failEvery = state->FailEvery > 0 && state->Counter % state->FailEvery == 0;
            truncateAll = state->Truncate;
            fault.DelayMs = state->DelayMs;
            for (auto& [suffix, f] : state->Faults) {
                if (EndsWithNoCase(req.path, suffix)) {
                    key = suffix;
                    int hit = ++state->FaultHits[suffix];
                    fault = f;
                    if (fault.DelayMs == 0) fault.DelayMs = state->DelayMs;
                    if (fault.Status != 0 && fault.FailTimes >= 0 && hit > fault.FailTimes) fault.Status = 0;
                    break;
                }
            }
            if (fault.Hold) {
                ++state->Held;
                state->Cond.notify_all();
                state->Cond.wait(g, [&] {
                    auto it = state->Faults.find(key);
                    return state->Stopping || it == state->Faults.end() || !it->second.Hold;
                });
                --state->Held;
            }
            if (fault.DelayMs > 0) {
                state->Cond.wait_for(g, std::chrono::milliseconds(fault.DelayMs), [&] { return state->Stopping; });
            }
            if (state->Stopping) {
                res.status = 503;
                return;
            }
        }
        if (failEvery) {
            res.status = 500;
            res.set_content("failure on demand", "text/plain");
            return;
        }
        if (fault.Status != 0) {
            res.status = fault.Status;
            res.set_content("failure on demand", "text/plain");
            return;
        }
        std::string path = TFileTreeServer::ResolvePath(root, req.path);
        auto body = std::make_shared<std::string>();
        if (path.empty() || !ReadFileBytes(path, *body)) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        if (fault.TrickleMs > 0 && !body->empty()) {
            const int trickleMs = fault.TrickleMs;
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
        if (!(fault.Truncate || truncateAll || fault.Stall) || body->size() < 2) {
            // Web pages (the sample help and link pages) go to a browser, which needs their type.
            res.set_content(*body, EndsWithNoCase(path, ".html") ? "text/html; charset=utf-8" : "application/octet-stream");
            return;
        }
        bool stall = fault.Stall;
        res.set_content_provider(body->size(), "application/octet-stream",
                                 [body, stall, state](size_t offset, size_t, httplib::DataSink& sink) {
                                     size_t half = body->size() / 2;
                                     if (offset < half) {
                                         sink.write(body->data() + offset, half - offset);
                                         return true;
                                     }
                                     if (stall) {
                                         // Nothing more until the test ends the server (or a long time passed).
                                         std::unique_lock<std::mutex> g(state->Mutex);
                                         state->Cond.wait_for(g, std::chrono::seconds(60), [&] { return state->Stopping; });
                                     }
                                     return false;  // the connection closes before the announced length
                                 });
    });
}

TFileTreeServer::~TFileTreeServer() { Stop(); }

bool TFileTreeServer::Start(const std::string& Host, int Port) {
    FHost = Host;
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
    FServer->new_task_queue = [state, server] {
        auto* pool = new TWaitingRoom(
            CPPHTTPLIB_THREAD_POOL_COUNT,
            [server](int Fd, std::chrono::steady_clock::time_point Deadline, std::string Bytes) {
                server->Answer(Fd, Deadline, std::move(Bytes));
            },
            [state](int Waiting) {
                {
                    std::lock_guard<std::mutex> g(state->Mutex);
                    if (state->Waiting == Waiting) return;
                    state->Waiting = Waiting;
                }
                state->Cond.notify_all();
            },
            [state] {
                {
                    std::lock_guard<std::mutex> g(state->Mutex);
                    ++state->Logins;
                }
                state->Cond.notify_all();
            },
            [state] {
                {
                    std::lock_guard<std::mutex> g(state->Mutex);
                    ++state->LoginsDropped;
                }
                state->Cond.notify_all();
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
        if (!FState->Cond.wait_for(g, std::chrono::seconds(60), [&] { return FState->PoolReady; })) return false;
    }
    while (!FServer->is_running()) std::this_thread::yield();
    return true;
}

void TFileTreeServer::Stop() {
    {
        std::lock_guard<std::mutex> g(FState->Mutex);
        FState->Stopping = true;
    }
    FState->Cond.notify_all();
    if (FThread.joinable()) {
        FServer->stop();
        FThread.join();
    }
    static_cast<TDeadlineServer*>(FServer.get())->SetWaitingRoom(nullptr);
}

std::string TFileTreeServer::BaseUrl() const { return "http://" + FHost + ":" + std::to_string(FPort); }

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

void TFileTreeServer::SetFault(const std::string& PathSuffix, const TServerFault& Fault) {
    std::lock_guard<std::mutex> g(FState->Mutex);
    FState->Faults[Lower(PathSuffix)] = Fault;
    FState->FaultHits[Lower(PathSuffix)] = 0;
}

void TFileTreeServer::ClearFaults() {
    {
        std::lock_guard<std::mutex> g(FState->Mutex);
        FState->Faults.clear();
        FState->FaultHits.clear();
    }
    FState->Cond.notify_all();
}

void TFileTreeServer::Release(const std::string& PathSuffix) {
    {
        std::lock_guard<std::mutex> g(FState->Mutex);
        auto it = FState->Faults.find(Lower(PathSuffix));
        if (it != FState->Faults.end()) it->second.Hold = false;
    }
    FState->Cond.notify_all();
}

void TFileTreeServer::ReleaseAll() {
    {
        std::lock_guard<std::mutex> g(FState->Mutex);
        for (auto& [k, f] : FState->Faults) f.Hold = false;
    }
    FState->Cond.notify_all();
}

bool TFileTreeServer::WaitHeld(int Count, int TimeoutMs) {
    std::unique_lock<std::mutex> g(FState->Mutex);
    return FState->Cond.wait_for(g, std::chrono::milliseconds(TimeoutMs), [&] { return FState->Held >= Count; });
}

bool TFileTreeServer::WaitWaiting(int Count, int TimeoutMs) {
    std::unique_lock<std::mutex> g(FState->Mutex);
    return FState->Cond.wait_for(g, std::chrono::milliseconds(TimeoutMs), [&] { return FState->Waiting >= Count; });
}

bool TFileTreeServer::WaitLogins(int Count, int TimeoutMs) {
    std::unique_lock<std::mutex> g(FState->Mutex);
    return FState->Cond.wait_for(g, std::chrono::milliseconds(TimeoutMs), [&] { return FState->Logins >= Count; });
}

bool TFileTreeServer::WaitLoginsDropped(int Count, int TimeoutMs) {
    std::unique_lock<std::mutex> g(FState->Mutex);
    return FState->Cond.wait_for(g, std::chrono::milliseconds(TimeoutMs), [&] { return FState->LoginsDropped >= Count; });
}

int TFileTreeServer::HeldCount() {
    std::lock_guard<std::mutex> g(FState->Mutex);
    return FState->Held;
}

std::vector<std::string> TFileTreeServer::RequestLog() {
    std::lock_guard<std::mutex> g(FState->Mutex);
    return FState->Log;
}

int TFileTreeServer::RequestCount(const std::string& PathSuffix) {
    std::lock_guard<std::mutex> g(FState->Mutex);
    int n = 0;
    for (const auto& target : FState->Log) {
        std::string path = target.substr(0, target.find('?'));
        if (EndsWithNoCase(path, PathSuffix)) ++n;
    }
    return n;
}

void TFileTreeServer::ClearLog() {
    std::lock_guard<std::mutex> g(FState->Mutex);
    FState->Log.clear();
}

httplib::Server& TFileTreeServer::Http() { return *FServer; }

namespace {

// Walks Parts from Index below Current; every folder entry whose name equals the part without
// regard to case is tried (the exact spelling first), as folders that differ only in case were one
// folder on the original server.
bool Walk(const fs::path& Current, const std::vector<std::string>& Parts, size_t Index, fs::path& Found) {
    std::error_code ec;
    if (Index == Parts.size()) {
        if (!fs::is_regular_file(Current, ec)) return false;
        Found = Current;
        return true;
    }
    const std::string& part = Parts[Index];
    fs::path exact = Current / part;
    if (fs::exists(exact, ec) && Walk(exact, Parts, Index + 1, Found)) return true;
    std::string want = Lower(part);
    std::vector<fs::path> others;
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

std::string TFileTreeServer::ResolvePath(const std::string& Root, const std::string& UrlPath) {
    std::error_code ec;
    fs::path root = fs::canonical(fs::path(Root), ec);
    if (ec) return std::string();
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= UrlPath.size()) {
        size_t slash = UrlPath.find('/', pos);
        std::string part = UrlPath.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        pos = slash == std::string::npos ? UrlPath.size() + 1 : slash + 1;
        if (part.empty()) continue;
        if (part == "." || part == "..") return std::string();
        for (unsigned char ch : part)
            if (ch < 0x20 || ch == '\\' || ch == ':') return std::string();
        parts.push_back(part);
    }
    // A folder's address ("/", "/bbs/") names its index page, as on any web server.
    if (UrlPath.empty() || UrlPath.back() == '/') parts.push_back("index.html");
    if (parts.size() > 32) return std::string();
    fs::path found;
    if (!Walk(root, parts, 0, found)) return std::string();
    fs::path real = fs::canonical(found, ec);
    if (ec || !fs::is_regular_file(real, ec)) return std::string();
    // Nothing outside the served folder, symbolic links included.
    auto rel = real.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return std::string();
    return real.string();
}
