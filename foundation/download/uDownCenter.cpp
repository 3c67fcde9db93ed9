#include "download/uDownCenter.h"

#include "base/uWorkerPriority.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <ctime>

namespace {

// The count of running workers lives as long as the process: a worker that was let go (it ended
// its own center) may finish while static objects are being destroyed.
struct TWorkerCount {
    std::mutex Mutex;
    std::condition_variable Ended;
    int Running = 0;
};
TWorkerCount& Workers() {
    static TWorkerCount* count = new TWorkerCount();
    return *count;
}

// Milliseconds elapsed since midnight of the local clock.
long long MillisecondsOfDay() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return (static_cast<long long>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 + ms;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TTaskList

std::vector<std::unique_ptr<THttpReq>>& TTaskList::LockList() {
    FMutex.lock();
    return FList;
}

void TTaskList::UnlockList() { FMutex.unlock(); }

void TTaskList::Add(std::unique_ptr<THttpReq> Req) {
    std::lock_guard<std::mutex> g(FMutex);
    FList.push_back(std::move(Req));
}

void TTaskList::Sort(int (*Compare)(const THttpReq& A, const THttpReq& B)) {
    std::lock_guard<std::mutex> g(FMutex);
    std::stable_sort(FList.begin(), FList.end(),
                     [Compare](const std::unique_ptr<THttpReq>& a, const std::unique_ptr<THttpReq>& b) {
                         return Compare(*a, *b) < 0;
                     });
}

void TTaskList::Clear() {
    std::vector<std::unique_ptr<THttpReq>> dropped;
    {
        std::lock_guard<std::mutex> g(FMutex);
        dropped.swap(FList);
    }
    // The requests' completions are destroyed outside the lock: they may hold the last reference
    // to something whose destructor queues or stops downloads.
}

size_t TTaskList::Count() {
    std::lock_guard<std::mutex> g(FMutex);
    return FList.size();
}

int CompareTaskPriority(const THttpReq& A, const THttpReq& B) {
    if (A.Priority > B.Priority) return -1;
    if (A.Priority < B.Priority) return 1;
    return 0;
}

TDownPolicy TDownPolicy::For(TDownVariant Variant) {
    TDownPolicy p;
    p.Variant = Variant;
    switch (Variant) {
    case TDownVariant::Morvith:
        p.AppendTimeQuery = true;
        p.RequireCodeAndURL = true;
        p.Retries = 0;
        break;
    case TDownVariant::Quendal:
        p.AppendTimeQuery = true;
        p.RequireCodeAndURL = false;
        p.Retries = DownCenterRetries;
        break;
    case TDownVariant::Druvaine:
        p.AppendTimeQuery = false;
        p.RequireCodeAndURL = false;
        p.Retries = DownCenterRetries;
        break;
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The state the workers share with the center. Workers hold it by shared reference, so a worker
// that outlives its center (it destroyed the center from inside a completion) touches nothing freed.

struct TDownCenter::TShared {
    TDownPolicy Policy;
    THttpOptions Http;
    TTaskList Tasks;
    std::mutex Lock;                 // serialises GetTask
    // Manual-reset event: signalled while the queue may hold work.
    std::mutex EventMutex;
    std::condition_variable EventCond;
    bool EventSet = false;
    std::atomic<bool> Stopping{false};
    std::atomic<bool> Terminated{false};
    std::atomic<bool> Abort{false};  // aborts every running transfer at once
    std::atomic<int> Active{0};
    bool NormalPriority = false;     // the test seam above

    void SetEvent() {
        {
            std::lock_guard<std::mutex> g(EventMutex);
            EventSet = true;
        }
        EventCond.notify_all();
    }
    void ResetEvent() {
        std::lock_guard<std::mutex> g(EventMutex);
        EventSet = false;
    }
    // Sleeps until work may be queued or the worker is asked to end: no polling while idle.
    void WaitEvent() {
        std::unique_lock<std::mutex> g(EventMutex);
        EventCond.wait(g, [this] { return EventSet || Terminated.load(); });
    }

    std::string FullURL(const std::string& URL) const {
        if (!Policy.AppendTimeQuery) return URL;
        return URL + (URL.find('?') == std::string::npos ? "?time=" : "&time=") + std::to_string(MillisecondsOfDay());
    }

    // CountActive: the worker counts the request as running until it has finished it.
    bool GetTask(THttpReq& Req, bool CountActive) {
        std::lock_guard<std::mutex> g(Lock);
        Req = THttpReq{};
        std::unique_ptr<THttpReq> taken;
        bool handOut = false;
        auto& list = Tasks.LockList();
        if (!list.empty()) {
            taken = std::move(list.front());
            list.erase(list.begin());
            handOut = !Stopping.load() && !taken->URL.empty();
            // Counted before it leaves the queue's lock, so the center never looks idle in between.
            if (handOut && CountActive) ++Active;
        } else {
            ResetEvent();
        }
        Tasks.UnlockList();
        if (!handOut) return false;
        Req = std::move(*taken);
        return true;
    }

};

// ---------------------------------------------------------------------------------------------
// TDownThread

TDownThread::TDownThread(std::shared_ptr<TDownCenter::TShared> Center) : FCenter(std::move(Center)) {}

void TDownThread::Execute() {
    if (!FCenter->NormalPriority) LowerWorkerPriority();
    TDownCenter::TShared& c = *FCenter;
    while (!c.Terminated.load()) {
        c.WaitEvent();
        if (c.Terminated.load()) break;
        THttpReq req;
        if (c.GetTask(req, true)) {
            ProcessTask(req);
            // The request (and the completion it holds) dies before the worker counts as idle.
            req = THttpReq{};
            --c.Active;
        }
    }
}

bool TDownThread::DownloadToStream(const std::string& URL, TMemoryStream& Out) {
    Out.Clear();
    THttpOptions o = FCenter->Http;
    o.Abort = &FCenter->Abort;
    // The family's cap and deadline (the transfer resolves them for the URL); a container that
    // declares more than its family can hold is refused before anyone inflates it, so it never
    // replaces a good saved file. Other bytes go on to the completion, whose unpacking refuses them.
    o.MaxBytes = std::min(o.MaxBytes ? o.MaxBytes : SIZE_MAX, PackedCap(DownloadPayloadCap(URL)));
    o.Container = true;
    std::vector<uint8_t> body;
    THttpResult r = HttpGet(FCenter->FullURL(URL), body, o);
    if (!r.Ok) return false;
    Out = TMemoryStream(std::move(body));
    return true;
}

namespace {
// Tells the request itself that it failed, while its target (if any) is alive.
void NotifyRequestFailed(const THttpReq& Req) {
    if (!Req.OnFail) return;
    try {
        std::shared_ptr<const void> target;
        if (Req.HasTarget) {
            target = Req.Target.lock();
            if (!target) return;
        }
        Req.OnFail(Req.Code, Req.URL);
    } catch (...) {
    }
}
}  // namespace

void TDownThread::ProcessTask(THttpReq& Req) {
    if (Req.URL.empty()) return;
    TDownCenter::TShared& c = *FCenter;
    try {
        // Each transfer lands in memory of its own: no scratch file is shared between workers,
        // and a failed transfer never hands on bytes of an earlier one.
        bool ok = false;
        for (int attempt = 0; attempt <= c.Policy.Retries && !ok; ++attempt) {
            if (c.Terminated.load() || c.Stopping.load()) break;
            ok = DownloadToStream(Req.URL, Result);
        }
        if (!ok) {
            Result.Clear();
            // A transfer cut short because the center stops is no failure of the request.
            if (!c.Terminated.load() && !c.Stopping.load()) NotifyRequestFailed(Req);
            return;
        }
        if (Result.Size() == 0 || !Req.OnDone) {
            Result.Clear();
            if (Req.OnDone) NotifyRequestFailed(Req);
            return;
        }
        std::shared_ptr<const void> target;
        if (Req.HasTarget) {
            // The target stays alive for the duration of the call, or the call is not made.
            target = Req.Target.lock();
            if (!target) {
                Result.Clear();
                return;
            }
        }
        Result.Seek(0);
        Req.OnDone(Req.Code, Result);
        Result.Clear();
    } catch (...) {
        Result.Clear();
        NotifyRequestFailed(Req);
    }
}

// ---------------------------------------------------------------------------------------------
// TDownCenter

TDownCenter::TDownCenter(const TDownPolicy& Policy, const THttpOptions& Http)
    : FPolicy(Policy), FShared(std::make_shared<TShared>()) {
    FShared->Policy = Policy;
    FShared->Http = Http;
    FShared->Http.Abort = nullptr;
    // Read once per center, on the thread that creates it.
    FShared->NormalPriority = WorkersKeepNormalPriority();
    for (int i = 0; i < DownWorkerCount; ++i) {
        {
            std::lock_guard<std::mutex> g(Workers().Mutex);
            ++Workers().Running;
        }
        FThreads.emplace_back([shared = FShared] {
            {
                TDownThread worker(shared);
                worker.Execute();
            }
            TWorkerCount& w = Workers();
            std::lock_guard<std::mutex> g(w.Mutex);
            --w.Running;
            w.Ended.notify_all();
        });
    }
}

TDownCenter::~TDownCenter() {
    StopDownloads();
    FShared->Terminated = true;
    FShared->Abort = true;
    {
        std::lock_guard<std::mutex> g(FShared->EventMutex);
    }
    FShared->EventCond.notify_all();
    for (auto& t : FThreads) {
        if (!t.joinable()) continue;
        if (t.get_id() == std::this_thread::get_id()) {
            // The last holder let go inside a completion on this very worker: it cannot join itself.
            // It ends as soon as the completion returns; it holds only the shared state.
            t.detach();
        } else {
            t.join();
        }
    }
}

void TDownCenter::AddTask(const THttpReq& Req) {
    if (FPolicy.RequireCodeAndURL) {
        if (Req.Code.empty() || Req.URL.empty()) return;
    } else {
        if (Req.Code.empty() && Req.URL.empty()) return;
    }
    auto& list = FShared->Tasks.LockList();
    bool queued = std::any_of(list.begin(), list.end(), [&](const std::unique_ptr<THttpReq>& q) { return q->URL == Req.URL; });
    if (!queued) {
        list.push_back(std::make_unique<THttpReq>(Req));
        std::stable_sort(list.begin(), list.end(), [](const std::unique_ptr<THttpReq>& a, const std::unique_ptr<THttpReq>& b) {
            return CompareTaskPriority(*a, *b) < 0;
        });
    }
    FShared->Tasks.UnlockList();
    if (!queued) FShared->SetEvent();
}

void TDownCenter::StopDownloads() {
    FShared->Stopping = true;
    FShared->Abort = true;
    FShared->ResetEvent();
    FShared->Tasks.Clear();
}

bool TDownCenter::GetTask(THttpReq& Req) { return FShared->GetTask(Req, false); }

int TDownCenter::ActiveCount() const { return FShared->Active.load(); }

bool TDownCenter::Stopping() const { return FShared->Stopping.load(); }

TTaskList& TDownCenter::Tasks() { return FShared->Tasks; }

std::string TDownCenter::FullURL(const std::string& URL) const { return FShared->FullURL(URL); }

// ---------------------------------------------------------------------------------------------
// The deliverable's center

namespace {

std::mutex GCenterMutex;
TDownVariant GVariant = TDownVariant::Morvith;
std::shared_ptr<TDownCenter> GMorvithCenter;  // Morvith's lives until the library unloads
std::weak_ptr<TDownCenter> GHeldCenter;       // Quendal's and Druvaine's live while held

}  // namespace

void SetDownCenterVariant(TDownVariant Variant) {
    std::lock_guard<std::mutex> g(GCenterMutex);
    GVariant = Variant;
}

TDownVariant DownCenterVariant() {
    std::lock_guard<std::mutex> g(GCenterMutex);
    return GVariant;
}

std::shared_ptr<TDownCenter> GetDownCenter() {
    std::lock_guard<std::mutex> g(GCenterMutex);
    if (GVariant == TDownVariant::Morvith) {
        if (!GMorvithCenter) GMorvithCenter = std::make_shared<TDownCenter>(TDownPolicy::For(GVariant));
        return GMorvithCenter;
    }
    std::shared_ptr<TDownCenter> c = GHeldCenter.lock();
    if (!c) {
        c = std::make_shared<TDownCenter>(TDownPolicy::For(GVariant));
        GHeldCenter = c;
    }
    return c;
}

void FreeDownCenter(std::shared_ptr<TDownCenter>& Held) {
    // The last holder's release ends the center (its destructor joins the workers).
    std::shared_ptr<TDownCenter> dropped = std::move(Held);
    Held.reset();
}

void WaitForDownWorkers() {
    TWorkerCount& w = Workers();
    std::unique_lock<std::mutex> g(w.Mutex);
    w.Ended.wait(g, [&w] { return w.Running == 0; });
}

int RunningDownWorkers() {
    TWorkerCount& w = Workers();
    std::lock_guard<std::mutex> g(w.Mutex);
    return w.Running;
}
