#include "FileTreeServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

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
    bool PoolReady = false;  // the listening loop's worker threads exist
    std::vector<std::string> Log;
};

TFileTreeServer::TFileTreeServer(std::string Root)
    : FRoot(std::move(Root)), FServer(std::make_unique<httplib::Server>()), FState(std::make_shared<TState>()) {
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
        if (!(fault.Truncate || truncateAll || fault.Stall) || body->size() < 2) {
            res.set_content(*body, "application/octet-stream");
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
    FServer->new_task_queue = [state] {
        auto* pool = new httplib::ThreadPool(CPPHTTPLIB_THREAD_POOL_COUNT);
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
}

std::string TFileTreeServer::BaseUrl() const { return "http://" + FHost + ":" + std::to_string(FPort); }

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
    if (parts.empty() || parts.size() > 32) return std::string();
    fs::path found;
    if (!Walk(root, parts, 0, found)) return std::string();
    fs::path real = fs::canonical(found, ec);
    if (ec || !fs::is_regular_file(real, ec)) return std::string();
    // Nothing outside the served folder, symbolic links included.
    auto rel = real.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return std::string();
    return real.string();
}
