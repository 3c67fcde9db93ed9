/*
 * Keeps all of the plan's state under one mutex and one condition variable. Arrived logs each
 * request, counts it in flight and looks up the first matching fault; for a held fault it blocks
 * the server's thread until Release, ReleaseAll, ClearFaults or Stopping wakes it. The other hooks
 * bump counters and notify, and each Wait method blocks on the same condition variable until its
 * counter reaches Count. InFlight falls only through Answered, so it counts one per Arrived not
 * yet answered.
 */
#include "FaultPlan.h"

#include <algorithm>
#include <cctype>

namespace {

// Faults are kept by their suffix in lower case, so that one suffix is one fault however spelt.
std::string Lower(std::string S) {
    for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return S;
}

}  // namespace

void TFaultPlan::SetFault(const std::string& PathSuffix, const TServerFault& Fault) {
    std::lock_guard<std::mutex> g(FMutex);
    // The hit count restarts with each SetFault, so FailTimes counts from the new fault.
    FFaults[Lower(PathSuffix)] = Fault;
    FFaultHits[Lower(PathSuffix)] = 0;
}

void TFaultPlan::ClearFaults() {
    {
        std::lock_guard<std::mutex> g(FMutex);
        FFaults.clear();
        FFaultHits.clear();
    }
    // Held requests wake too: their key is gone, so the wait in Arrived ends.
    FCond.notify_all();
}

void TFaultPlan::Release(const std::string& PathSuffix) {
    {
        std::lock_guard<std::mutex> g(FMutex);
        auto it = FFaults.find(Lower(PathSuffix));
        if (it != FFaults.end()) it->second.Hold = false;
    }
    FCond.notify_all();
}

void TFaultPlan::ReleaseAll() {
    {
        std::lock_guard<std::mutex> g(FMutex);
        for (auto& [suffix, fault] : FFaults) fault.Hold = false;
    }
    FCond.notify_all();
}

bool TFaultPlan::WaitHeld(int Count, int TimeoutMs) {
    // The predicate runs under FMutex; a timeout still returns true if the count was reached by
    // then.
    return WaitFor(TimeoutMs, [&] { return FHeld >= Count; });
}

int TFaultPlan::HeldCount() {
    std::lock_guard<std::mutex> g(FMutex);
    return FHeld;
}

bool TFaultPlan::WaitLogins(int Count, int TimeoutMs) {
    return WaitFor(TimeoutMs, [&] { return FLogins >= Count; });
}

bool TFaultPlan::WaitLoginsDropped(int Count, int TimeoutMs) {
    return WaitFor(TimeoutMs, [&] { return FLoginsDropped >= Count; });
}

bool TFaultPlan::WaitWaiting(int Count, int TimeoutMs) {
    return WaitFor(TimeoutMs, [&] { return FWaiting >= Count; });
}

int TFaultPlan::InFlight() {
    std::lock_guard<std::mutex> g(FMutex);
    return FInFlight;
}

int TFaultPlan::MaxInFlight() {
    std::lock_guard<std::mutex> g(FMutex);
    return FMaxInFlight;
}

std::vector<std::string> TFaultPlan::RequestLog() {
    std::lock_guard<std::mutex> g(FMutex);
    return FLog;
}

int TFaultPlan::RequestCount(const std::string& PathSuffix) {
    std::lock_guard<std::mutex> g(FMutex);
    int n = 0;
    for (const auto& target : FLog) {
        // The query is cut off, so "x/a.F10?d=1" counts for the suffix "a.F10".
        const std::string path = target.substr(0, target.find('?'));
        if (TFileTreeServer::PathEndsWith(path, PathSuffix)) ++n;
    }
    return n;
}

void TFaultPlan::ClearLog() {
    std::lock_guard<std::mutex> g(FMutex);
    FLog.clear();
}

TAnswerShape TFaultPlan::Arrived(const std::string& Target, const std::string& Path) {
    std::unique_lock<std::mutex> g(FMutex);
    FLog.push_back(Target);
    // Incremented first, so the maximum includes this request.
    FMaxInFlight = std::max(FMaxInFlight, ++FInFlight);
    TServerFault fault;
    std::string key;
    // The map keeps its keys in order, so the alphabetically first matching suffix wins and the
    // rest are ignored.
    for (auto& [suffix, f] : FFaults) {
        if (TFileTreeServer::PathEndsWith(Path, suffix)) {
            key = suffix;
            const int hit = ++FFaultHits[suffix];
            fault = f;
            // With FailTimes 2, hits 1 and 2 get Status and hit 3 gets 0, so the file is served;
            // -1 never clears it. Hold and the body shapes still apply.
            if (fault.Status != 0 && fault.FailTimes >= 0 && hit > fault.FailTimes) fault.Status = 0;
            break;
        }
    }
    if (fault.Hold) {
        ++FHeld;
        // Wakes WaitHeld before this thread blocks.
        FCond.notify_all();
        // The fault is found again by key because ClearFaults may have removed it; the wait
        // releases FMutex, so the other hooks keep running.
        FCond.wait(g, [&] {
            auto it = FFaults.find(key);
            return FStopping || it == FFaults.end() || !it->second.Hold;
        });
        --FHeld;
    }
    TAnswerShape shape;
    shape.Status = fault.Status;
    shape.Truncate = fault.Truncate;
    shape.Stall = fault.Stall;
    shape.DelayMs = fault.DelayMs;
    shape.TrickleMs = fault.TrickleMs;
    return shape;
}

void TFaultPlan::Answered() {
    std::lock_guard<std::mutex> g(FMutex);
    --FInFlight;
}

void TFaultPlan::Stopping() {
    {
        std::lock_guard<std::mutex> g(FMutex);
        FStopping = true;
    }
    FCond.notify_all();
}

void TFaultPlan::Waiting(int Count) {
    {
        std::lock_guard<std::mutex> g(FMutex);
        // An unchanged count wakes nobody.
        if (FWaiting == Count) return;
        FWaiting = Count;
    }
    FCond.notify_all();
}

void TFaultPlan::LoginQueued() {
    {
        std::lock_guard<std::mutex> g(FMutex);
        ++FLogins;
    }
    FCond.notify_all();
}

void TFaultPlan::LoginDropped() {
    {
        std::lock_guard<std::mutex> g(FMutex);
        ++FLoginsDropped;
    }
    FCond.notify_all();
}
