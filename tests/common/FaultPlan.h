#pragma once
// The tests' fault plan for the file-tree server, through the server's hooks: faults by file (an
// HTTP error always or the first N times, a body cut, stalled or trickled, a slow answer, a request
// held until the test lets it go), the log of the requests, and waits on what the server does
// (requests held, connections waiting for their request, logins queued and dropped). The shipped
// server knows none of this.
//
//   TTestServer server(root);            // a TFileTreeServer with its plan
//   server.SetFault("_General.F10", {.Hold = true});
//   server.Start();
//   ... ASSERT_TRUE(server.WaitHeld(1)); server.ReleaseAll();
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "FileTreeServer.h"

struct TServerFault {
    int Status = 0;         // answer this HTTP status instead of the file (0: serve the file)
    int FailTimes = -1;     // with Status: only the first FailTimes requests fail (-1: every one)
    bool Truncate = false;  // announce the whole length, send the first half, close
    bool Stall = false;     // send the first half, then nothing until the server stops
    bool Hold = false;      // wait before answering until released
    int DelayMs = 0;        // wait this long before answering
    int TrickleMs = 0;      // send the body one byte at a time, this long apart
};

class TFaultPlan : public IFileTreeHooks {
public:
    // Faults for requests whose path ends with PathSuffix (compared without regard to case); the
    // first suffix in alphabetical order that matches counts.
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
    int InFlight();
    int MaxInFlight();

    // Paths of the requests in order of arrival (query included).
    std::vector<std::string> RequestLog();
    // Requests whose path (without query) ends with PathSuffix, without regard to case.
    int RequestCount(const std::string& PathSuffix);
    void ClearLog();

    // The server's hooks.
    TAnswerShape Arrived(const std::string& Target, const std::string& Path) override;
    void Answered() override;
    void Stopping() override;
    void Waiting(int Count) override;
    void LoginQueued() override;
    void LoginDropped() override;

private:
    // Waits until Done() holds (or TimeoutMs passed).
    template <class TDone>
    bool WaitFor(int TimeoutMs, TDone Done) {
        std::unique_lock<std::mutex> g(FMutex);
        return FCond.wait_for(g, std::chrono::milliseconds(TimeoutMs), Done);
    }

    std::mutex FMutex;
    std::condition_variable FCond;
    bool FStopping = false;
    std::map<std::string, TServerFault> FFaults;   // lower-case suffix -> fault
    std::map<std::string, int> FFaultHits;         // lower-case suffix -> requests seen
    int FHeld = 0;
    int FWaiting = 0;
    int FLogins = 0;
    int FLoginsDropped = 0;
    int FInFlight = 0;
    int FMaxInFlight = 0;
    std::vector<std::string> FLog;
};

// A file-tree server with a fault plan of its own. The server stops before the plan goes.
class TTestServer : public TFaultPlan, public TFileTreeServer {
public:
    explicit TTestServer(std::string Root) : TFileTreeServer(std::move(Root)) { SetHooks(this); }
    ~TTestServer() override { Stop(); }
};
