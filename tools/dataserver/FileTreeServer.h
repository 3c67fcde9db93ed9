#pragma once
// A small HTTP server (cpp-httplib) that serves the files below one folder, as the data server
// does: paths match without regard to case (the original server ran on Windows), the query is
// ignored, nothing outside the folder is ever served. Faults for trying by hand (the DataServer
// program's flags): a slow answer, an HTTP 500 every Nth request, every body cut mid-way.
// One request per connection. A connection waits for its whole request in the waiting room
// (WaitingRoom.h) without a thread of its own, so silent or dribbling clients hold no worker; logins
// (POST) are answered by two workers of their own in the login queue's turns (LoginQueue.h).
// Hooks (FileTreeHooks.h) let a test watch every request and shape its answer.
// Used by the DataServer program and by the tests' loopback fixture.
#include <memory>
#include <string>
#include <thread>

#include "FileTreeHooks.h"

namespace httplib {
class Server;
}

class TFileTreeServer {
public:
    explicit TFileTreeServer(std::string Root);
    ~TFileTreeServer();
    TFileTreeServer(const TFileTreeServer&) = delete;
    TFileTreeServer& operator=(const TFileTreeServer&) = delete;

    // Binds (port 0: a free port) and starts serving on a thread of its own; false when the
    // address cannot be bound. Requests are accepted once it returns.
    bool Start(const std::string& Host = "127.0.0.1", int Port = 0);
    // Ends every stalled answer (and, through the hooks, every held one) and the listener; joins
    // the thread.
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

    // Hooks to call (not owned; nullptr: none), set before Start; they must outlive the server's
    // threads, which Stop ends.
    void SetHooks(IFileTreeHooks* Hooks);

    // The underlying server, to add routes before Start (the login stand-in).
    httplib::Server& Http();

    // The file below Root for an URL path, matched without regard to case; "" when there is none
    // or the path would leave Root.
    static std::string ResolvePath(const std::string& Root, const std::string& UrlPath);
    // True when Path ends with Suffix, compared without regard to case as the server compares paths.
    static bool PathEndsWith(const std::string& Path, const std::string& Suffix);

private:
    struct TState;
    std::string FRoot;
    std::string FHost = "127.0.0.1";
    int FPort = 0;
    std::unique_ptr<httplib::Server> FServer;
    std::thread FThread;
    std::shared_ptr<TState> FState;
};
