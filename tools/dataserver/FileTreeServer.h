#pragma once
// A small HTTP server (cpp-httplib) that serves the files below one folder, as the data server
// does: paths match without regard to case (the original server ran on Windows), the query is
// ignored, nothing outside the folder is ever served. Faults on demand for tests and for trying
// by hand: a slow answer, an HTTP error status (always, every Nth request or the first N times),
// a body cut mid-way, a body that stalls or trickles, and requests held until a test lets them go.
// One request per connection. A connection waits for its whole request without a thread of its own
// (one thread watches them all), so silent or dribbling clients hold no worker; a client that does
// not send its request in time is cut off. A head past 64 KiB (431), a body announced past 64 KiB
// (413) or of no stated length (411) is answered there too, without a worker. Logins (POST) are
// answered by two workers of their own, so that no number of them delays the files, and the
// memory their hashes take stays bounded; they take the client addresses in turn, refuse at once
// what passes a bounded queue, and drop unhashed a login whose client has gone.
// Used by the DataServer program and by the tests' loopback fixture.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

struct TServerFault {
    int Status = 0;         // answer this HTTP status instead of the file (0: serve the file)
    int FailTimes = -1;     // with Status: only the first FailTimes requests fail (-1: every one)
    bool Truncate = false;  // announce the whole length, send the first half, close
    bool Stall = false;     // send the first half, then nothing until released or stopped
    bool Hold = false;      // wait before answering until released
    int DelayMs = 0;        // wait this long before answering
    int TrickleMs = 0;      // send the body one byte at a time, this long apart
};

class TFileTreeServer {
public:
    explicit TFileTreeServer(std::string Root);
    ~TFileTreeServer();
    TFileTreeServer(const TFileTreeServer&) = delete;
    TFileTreeServer& operator=(const TFileTreeServer&) = delete;

    // Binds (port 0: a free port) and starts serving on a thread of its own; false when the
    // address cannot be bound. Requests are accepted once it returns.
    bool Start(const std::string& Host = "127.0.0.1", int Port = 0);
    // Ends every held or stalled answer and the listener; joins the thread.
    void Stop();
    int Port() const { return FPort; }
    const std::string& Host() const { return FHost; }
    // "http://127.0.0.1:PORT"
    std::string BaseUrl() const;
    const std::string& Root() const { return FRoot; }

    // Time a client has, from the moment its connection is accepted, to send its whole request
    // (default 10 s); the connection is closed when it passes, or after 5 s of silence.
    void SetRequestReadTimeoutMs(int Ms);

    // Faults for every request.
    void SetDelayMs(int Ms);
    void SetFailEvery(int N);    // every Nth request answers 500 (0: never)
    void SetTruncate(bool On);   // every body is cut mid-way
    // Faults for requests whose path ends with PathSuffix (compared without regard to case).
    void SetFault(const std::string& PathSuffix, const TServerFault& Fault);
    void ClearFaults();
    // Lets the held requests of PathSuffix go (and later ones pass); ReleaseAll lets every one go.
    void Release(const std::string& PathSuffix);
    void ReleaseAll();
    // Waits until at least Count requests are held (or TimeoutMs passed); true when reached.
    bool WaitHeld(int Count, int TimeoutMs = 60000);
    int HeldCount();
    // Waits until at least Count login requests were handed to the login queue (or TimeoutMs passed).
    bool WaitLogins(int Count, int TimeoutMs = 60000);
    // Waits until at least Count logins were dropped unhashed because their client had gone.
    bool WaitLoginsDropped(int Count, int TimeoutMs = 60000);
    // Waits until at least Count connections wait for the rest of their request (or TimeoutMs passed).
    bool WaitWaiting(int Count, int TimeoutMs = 60000);
    // Requests being answered now, and the most at once so far.
    int InFlight() const { return FInFlight.load(); }
    int MaxInFlight() const { return FMaxInFlight.load(); }

    // Paths of the requests in order of arrival (query included).
    std::vector<std::string> RequestLog();
    // Requests whose path (without query) ends with PathSuffix, without regard to case.
    int RequestCount(const std::string& PathSuffix);
    void ClearLog();

    // The underlying server, to add routes before Start (the login stand-in).
    httplib::Server& Http();

    // The file below Root for an URL path, matched without regard to case; "" when there is none
    // or the path would leave Root.
    static std::string ResolvePath(const std::string& Root, const std::string& UrlPath);

private:
    struct TState;
    std::string FRoot;
    std::string FHost = "127.0.0.1";
    int FPort = 0;
    std::unique_ptr<httplib::Server> FServer;
    std::thread FThread;
    std::atomic<int> FInFlight{0};
    std::atomic<int> FMaxInFlight{0};
    std::shared_ptr<TState> FState;
};
