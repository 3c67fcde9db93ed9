#pragma once
// The download center: a queue of download requests served by priority and three worker threads
// at the lowest normal priority (nice 19, batch class) that fetch each file over HTTP and hand its bytes to the request's completion
// on the worker thread. One center per deliverable (GetDownCenter); each deliverable picks its
// variant (Morvith, Quendal, Druvaine) once at start-up with SetDownCenterVariant.
//
// Lifetimes: a request may name a target (a weak reference); when the target has died by the time
// the file arrived, the completion is not called. Destroying the center aborts the running
// transfers and joins its workers; a download goes to memory, so no file is left half written.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "download/HttpClient.h"
#include "base/TMemoryStream.h"

// Completion of a request: the request's key and the downloaded bytes (still packed). Runs on a
// download worker; an exception it raises is caught by the worker.
using TDownDoneEvent = std::function<void(const std::string& Code, TMemoryStream& Stream)>;
// A request's failure notice: the request's key and URL.
using TDownErrorEvent = std::function<void(const std::string& Code, const std::string& URL)>;

struct THttpReq {
    std::string Code;      // key handed back to the completion: a fund code text or a file name
    std::string URL;       // full URL of the file, without the cache-breaking query
    uint8_t Priority = 0;  // higher is served first
    TDownDoneEvent OnDone;
    // The request's own failure notice: the transfer failed (after the policy's retries), the
    // server sent nothing, or the completion raised. Runs on the worker, under the same target
    // rule as OnDone; not called for requests dropped because the center stops.
    TDownErrorEvent OnFail;
    // When set, the completion is called only while this object is alive, and the object is kept
    // alive for the duration of the call.
    std::weak_ptr<const void> Target;
    bool HasTarget = false;

    template <class T>
    void SetTarget(const std::shared_ptr<T>& Object) {
        Target = std::shared_ptr<const void>(Object);
        HasTarget = true;
    }
};

// The queue: owned request copies behind their own lock.
class TTaskList {
public:
    std::vector<std::unique_ptr<THttpReq>>& LockList();
    void UnlockList();
    void Add(std::unique_ptr<THttpReq> Req);
    void Sort(int (*Compare)(const THttpReq& A, const THttpReq& B));
    void Clear();
    size_t Count();

private:
    std::mutex FMutex;
    std::vector<std::unique_ptr<THttpReq>> FList;
};

// Sort order of the queue: negative when A's Priority is greater than B's, 0 when equal.
int CompareTaskPriority(const THttpReq& A, const THttpReq& B);

enum class TDownVariant { Morvith, Quendal, Druvaine };

// What differs between the deliverables' centers.
struct TDownPolicy {
    TDownVariant Variant = TDownVariant::Morvith;
    bool AppendTimeQuery = true;     // "?time=" + milliseconds of the day on every transfer
    bool RequireCodeAndURL = true;   // Morvith: both must be non-empty; the others: either one
    int Retries = 0;                 // immediate retries of a failed transfer
    static TDownPolicy For(TDownVariant Variant);
};

// Bound of the immediate retries of the Quendal and Druvaine centers.
constexpr int DownCenterRetries = 2;
constexpr int DownWorkerCount = 3;

class TDownCenter {
public:
    explicit TDownCenter(const TDownPolicy& Policy = TDownPolicy{}, const THttpOptions& Http = THttpOptions{});
    // Stops the downloads, aborts running transfers and joins the workers (a worker that destroys
    // its own center from inside a completion is let go instead, and ends by itself).
    ~TDownCenter();
    TDownCenter(const TDownCenter&) = delete;
    TDownCenter& operator=(const TDownCenter&) = delete;

    // Queues a copy of Req unless its key or URL is missing (per the policy) or its URL is
    // already queued (exact comparison). Any thread.
    void AddTask(const THttpReq& Req);
    // Sets Stopping, aborts running transfers and drops every queued request. Later requests are
    // still accepted but dropped by the next worker that takes them.
    void StopDownloads();
    // The workers' step: takes the first queued request out. False when nothing is handed out
    // (the queue was empty, or Stopping is set).
    bool GetTask(THttpReq& Req);

    const TDownPolicy& Policy() const { return FPolicy; }
    // Requests taken by a worker and not yet finished.
    int ActiveCount() const;
    bool Stopping() const;
    TTaskList& Tasks();

    // The URL a transfer actually fetches for URL (the cache-breaking query per the policy).
    std::string FullURL(const std::string& URL) const;

    // The state the center shares with its workers.
    struct TShared;

private:
    TDownPolicy FPolicy;
    std::shared_ptr<TShared> FShared;
    std::vector<std::thread> FThreads;
};

// One worker: sleeps on the center's event, takes requests one at a time through the center's
// GetTask, downloads each into Result and calls its completion. Each worker thread owns its
// TDownThread, which ends with the thread.
class TDownThread {
public:
    TDownThread(std::shared_ptr<TDownCenter::TShared> Center);
    // The worker loop, until the center ends.
    void Execute();
    // Downloads one request and completes it; a failure (or an error of the completion) drops
    // the request and tells it through its OnFail. The Quendal and Druvaine variants retry first.
    void ProcessTask(THttpReq& Req);
    // The whole body of URL (with the policy's query) into Result; false on any failure, Result
    // then empty.
    bool DownloadToStream(const std::string& URL, TMemoryStream& Result);

private:
    std::shared_ptr<TDownCenter::TShared> FCenter;
    TMemoryStream Result;
};

// A download's cap and deadline follow its family (DownloadPayloadCap, PackedCap in HttpClient.h):
// a file of one fund holds a worker 46 s at the most, and a container that declares more than its
// family holds is refused before it is inflated or saved.

// The deliverable's variant; call once before the first GetDownCenter (default Morvith).
void SetDownCenterVariant(TDownVariant Variant);
TDownVariant DownCenterVariant();
// The deliverable's center, created on the first call. Morvith's lives until the library is
// unloaded; Quendal's and Druvaine's live while a holder keeps the returned reference and end
// when the last holder lets go (a later call creates a new one).
std::shared_ptr<TDownCenter> GetDownCenter();
// A holder gives its reference back (the data items' destructors).
void FreeDownCenter(std::shared_ptr<TDownCenter>& Held);
// Waits until every download worker of this deliverable has ended. A plug-in calls it before it
// returns to its host, for the rare worker that ended its own center from inside a completion.
void WaitForDownWorkers();
// Number of download workers of this deliverable still running (for tests).
int RunningDownWorkers();
