// The download center against the loopback server: queue rules, priorities, failures, retries,
// concurrency and shutdown.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "DownloadTestUtil.h"
#include "LoopbackServer.h"
#include "container/uZLibCompress.h"
#include "download/uDownCenter.h"

namespace {

// Records every completion: key -> bytes.
struct Recorder {
    std::mutex m;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> done;
    TDownDoneEvent Handler() {
        return [this](const std::string& code, TMemoryStream& s) {
            std::lock_guard<std::mutex> g(m);
            done.emplace_back(code, s.Bytes());
        };
    }
    size_t Count() {
        std::lock_guard<std::mutex> g(m);
        return done.size();
    }
    std::vector<std::string> Keys() {
        std::lock_guard<std::mutex> g(m);
        std::vector<std::string> k;
        for (auto& d : done) k.push_back(d.first);
        return k;
    }
};

THttpReq Req(const std::string& code, const std::string& url, uint8_t prio, TDownDoneEvent done) {
    THttpReq r;
    r.Code = code;
    r.URL = url;
    r.Priority = prio;
    r.OnDone = std::move(done);
    return r;
}

std::vector<uint8_t> Body(char c, size_t n = 64) { return std::vector<uint8_t>(n, static_cast<uint8_t>(c)); }

class DownCenterTest : public ::testing::Test {
protected:
    LoopbackServer srv;
    Recorder rec;

    void SetUp() override {
        for (const char* f : {"h1", "h2", "h3", "a", "b", "c", "d", "x", "y"}) srv.PutFile(std::string("q/") + f + ".F10", Body(f[0]));
    }
    // Three held requests keep the three workers busy.
    void OccupyWorkers(TDownCenter& center) {
        for (const char* f : {"h1", "h2", "h3"}) {
            srv.Server().SetFault(std::string(f) + ".F10", {.Hold = true});
            center.AddTask(Req(f, srv.Url(std::string("/q/") + f + ".F10"), 9, rec.Handler()));
        }
        ASSERT_TRUE(srv.Server().WaitHeld(3));
        ASSERT_TRUE(WaitFor("the queue emptied", [&] { return center.Tasks().Count() == 0; }));
    }
};

}  // namespace

TEST_F(DownCenterTest, DuplicateURLIgnoredWhileQueuedAcceptedAfterTaken) {
    TDownCenter center(TDownPolicy::For(TDownVariant::Morvith), FastHttp());
    OccupyWorkers(center);
    center.AddTask(Req("x", srv.Url("/q/x.F10"), 1, rec.Handler()));
    center.AddTask(Req("x2", srv.Url("/q/x.F10"), 1, rec.Handler()));
    EXPECT_EQ(center.Tasks().Count(), 1u);
    // Another spelling is another URL (the comparison is exact).
    center.AddTask(Req("x3", srv.Url("/q/X.F10"), 1, rec.Handler()));
    EXPECT_EQ(center.Tasks().Count(), 2u);
    srv.Server().ReleaseAll();
    ASSERT_TRUE(WaitIdle(center));

    // Once taken out (in flight), the same URL can be queued again.
    srv.Server().SetFault("y.F10", {.Hold = true});
    center.AddTask(Req("y", srv.Url("/q/y.F10"), 1, rec.Handler()));
    ASSERT_TRUE(srv.Server().WaitHeld(1));
    center.AddTask(Req("y", srv.Url("/q/y.F10"), 1, rec.Handler()));
    // Accepted: an idle worker takes it at once.
    EXPECT_TRUE(srv.Server().WaitHeld(2));
    srv.Server().ReleaseAll();
    ASSERT_TRUE(WaitIdle(center));
    auto keys = rec.Keys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "x"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "x2"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "x3"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "y"), 2);
}

TEST_F(DownCenterTest, HigherPriorityServedFirstAndEqualPrioritiesInArrivalOrder) {
    TDownCenter center(TDownPolicy::For(TDownVariant::Morvith), FastHttp());
    OccupyWorkers(center);
    for (const char* f : {"a", "b", "c"}) center.AddTask(Req(f, srv.Url(std::string("/q/") + f + ".F10"), 1, rec.Handler()));
    center.AddTask(Req("d", srv.Url("/q/d.F10"), 2, rec.Handler()));
    std::vector<std::string> order;
    auto& list = center.Tasks().LockList();
    for (auto& r : list) order.push_back(r->Code);
    center.Tasks().UnlockList();
    EXPECT_EQ(order, (std::vector<std::string>{"d", "a", "b", "c"}));

    // Let one worker go: it takes the priority-2 request next.
    srv.Server().ClearLog();
    srv.Server().Release("h1.F10");
    ASSERT_TRUE(WaitFor("the next request at the server", [&] { return srv.Server().RequestLog().size() >= 1; }));
    EXPECT_EQ(srv.Server().RequestLog().front().substr(0, 9), "/q/d.F10?");
    srv.Server().ReleaseAll();
    ASSERT_TRUE(WaitIdle(center));
    EXPECT_EQ(rec.Count(), 7u);
    EXPECT_EQ(CompareTaskPriority(Req("", "", 2, nullptr), Req("", "", 1, nullptr)), -1);
    EXPECT_EQ(CompareTaskPriority(Req("", "", 1, nullptr), Req("", "", 1, nullptr)), 0);
    EXPECT_EQ(CompareTaskPriority(Req("", "", 0, nullptr), Req("", "", 255, nullptr)), 1);
}

TEST_F(DownCenterTest, EmptyBodyCallsNothingAndEmptyKeyOrURLIsIgnored) {
    srv.PutFile("q/empty.F10", {});
    TDownCenter center(TDownPolicy::For(TDownVariant::Morvith), FastHttp());
    std::atomic<int> failed{0};
    THttpReq empty = Req("e", srv.Url("/q/empty.F10"), 1, rec.Handler());
    empty.OnFail = [&](const std::string& code, const std::string&) { failed += code == "e"; };
    center.AddTask(empty);
    ASSERT_TRUE(WaitFor("the request of empty.F10 at the server", [&] { return srv.Server().RequestCount("empty.F10") == 1; }));
    ASSERT_TRUE(WaitIdle(center));
    EXPECT_EQ(rec.Count(), 0u);
    // The request itself hears that it brought nothing.
    EXPECT_EQ(failed.load(), 1);

    center.AddTask(Req("", srv.Url("/q/a.F10"), 1, rec.Handler()));
    center.AddTask(Req("k", "", 1, rec.Handler()));
    EXPECT_EQ(center.Tasks().Count(), 0u);
    // Quendal and Druvaine queue a request when either is present.
    TDownCenter quendal(TDownPolicy::For(TDownVariant::Quendal), FastHttp());
    quendal.AddTask(Req("", srv.Url("/q/a.F10"), 1, rec.Handler()));
    ASSERT_TRUE(WaitFor("the answer of the queued request", [&] { return rec.Count() == 1; }));
    ASSERT_TRUE(WaitIdle(quendal));
}

TEST_F(DownCenterTest, StoppingAcceptsButDropsRequests) {
    TDownCenter center(TDownPolicy::For(TDownVariant::Morvith), FastHttp());
    center.StopDownloads();
    EXPECT_TRUE(center.Stopping());
    center.AddTask(Req("a", srv.Url("/q/a.F10"), 1, rec.Handler()));
    // The next worker that wakes takes it out and hands nothing on.
    ASSERT_TRUE(WaitIdle(center));
    EXPECT_EQ(rec.Count(), 0u);
    EXPECT_EQ(srv.Server().RequestLog().size(), 0u);
    THttpReq r;
    center.AddTask(Req("b", srv.Url("/q/b.F10"), 1, rec.Handler()));
    EXPECT_FALSE(center.GetTask(r));
}

TEST_F(DownCenterTest, ThrowingCompletionDoesNotStopTheWorkers) {
    TDownCenter center(TDownPolicy::For(TDownVariant::Morvith), FastHttp());
    std::atomic<int> failed{0};
    auto thrower = [](const std::string&, TMemoryStream&) { throw std::runtime_error("parse failed"); };
    for (const char* f : {"a", "b", "c", "d"}) {
        THttpReq r = Req(f, srv.Url(std::string("/q/") + f + ".F10"), 1, thrower);
        r.OnFail = [&](const std::string&, const std::string&) { ++failed; };
        center.AddTask(r);
    }
    ASSERT_TRUE(WaitIdle(center));
    EXPECT_EQ(failed.load(), 4);
    for (const char* f : {"x", "y", "h1", "h2"}) center.AddTask(Req(f, srv.Url(std::string("/q/") + f + ".F10"), 1, rec.Handler()));
    ASSERT_TRUE(WaitIdle(center));
    EXPECT_EQ(rec.Count(), 4u);
}

TEST_F(DownCenterTest, FailedTransfersNeverReachTheCompletionNorReuseEarlierBytes) {
    srv.PutFile("f/e404.F10", Body('4'));
    srv.PutFile("f/e500.F10", Body('5'));
    srv.PutFile("f/cut.F10", Body('c', 5000));
    srv.PutFile("f/stall.F10", Body('s', 5000));
    srv.Server().SetFault("e404.F10", {.Status = 404});
    srv.Server().SetFault("e500.F10", {.Status = 500});
    srv.Server().SetFault("cut.F10", {.Truncate = true});
    srv.Server().SetFault("stall.F10", {.Stall = true});
    // A few KB on the wire that declare 2 MiB of zeros, more than a file of one fund can hold.
    const std::vector<uint8_t> zeros(2u << 20, 0);
    srv.PutFile("f/huge.F10", PackContainer(zeros.data(), zeros.size()));
    TDownCenter center(TDownPolicy::For(TDownVariant::Morvith), FastHttp());
    std::mutex failMutex;
    std::vector<std::string> failedKeys;
    auto withFail = [&](THttpReq r) {
        r.OnFail = [&](const std::string& code, const std::string&) {
            std::lock_guard<std::mutex> g(failMutex);
            failedKeys.push_back(code);
        };
        return r;
    };
    size_t expectedFailures = 0;
    for (const char* bad : {"/f/e404.F10", "/f/e500.F10", "/f/cut.F10", "/f/stall.F10", "/f/missing.F10", "/f/huge.F10"}) {
        // A good file first, so that a worker has earlier bytes it could wrongly hand on.
        center.AddTask(withFail(Req("good", srv.Url("/q/a.F10"), 1, rec.Handler())));
        ASSERT_TRUE(WaitIdle(center));
        center.AddTask(withFail(Req("bad", srv.Url(bad), 1, rec.Handler())));
        ASSERT_TRUE(WaitIdle(center)) << bad;
        ++expectedFailures;
        std::lock_guard<std::mutex> g(failMutex);
        EXPECT_EQ(failedKeys.size(), expectedFailures) << bad;
    }
    // Each failed request, and only those, heard of its own failure.
    EXPECT_EQ(failedKeys, std::vector<std::string>(6, "bad"));
    auto keys = rec.Keys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "bad"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "good"), 6);
}

// A download is capped at what its family can hold, and its overall deadline follows that cap: a
// server that drips a file of one fund holds a worker for less than a minute.
TEST(DownCenterCaps, FollowTheFamily) {
    struct Case {
        const char* url;
        size_t cap;
    } cases[] = {
        {"http://h/F10DATA/XFile/Fund/JJGK/000001/000001_General.F10?time=1", 1u << 20},
        {"http://h/F10DATA/XFile/Fund/LSJJJZ/000001/000001_2006.F10", 1u << 20},
        {"http://h/F10DATA/XFile/Fund/News/5001_Content.F10", 1u << 20},
        {"http://h/F10DATA/XFile/fund/ssjjjz/101010/101010_1000.F10", 4u << 20},
        {"http://h/F10DATA/XFile/Fund/SSJJCP/101030/101030_2000.F10", 4u << 20},
        {"http://h/F10DATA/UPDATE/FundCodeTable.F10", 4u << 20},
        {"http://h/F10DATA/XFile/fund/Bonus/FundBonusH.F10", 4u << 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DownloadPayloadCap(c.url), c.cap) << c.url;
        THttpOptions o;
        o.MaxBytes = PackedCap(DownloadPayloadCap(c.url));
        EXPECT_LE(HttpDeadlineMs(o), c.cap == (1u << 20) ? 60000 : 120000) << c.url;
    }
}

TEST_F(DownCenterTest, RetryBoundPerVariant) {
    struct Case {
        TDownVariant variant;
        int failTimes;
        bool completes;
        int requests;
    } cases[] = {
        {TDownVariant::Morvith, 1, false, 1},
        {TDownVariant::Quendal, DownCenterRetries, true, DownCenterRetries + 1},
        {TDownVariant::Quendal, DownCenterRetries + 1, false, DownCenterRetries + 1},
        {TDownVariant::Druvaine, DownCenterRetries, true, DownCenterRetries + 1},
        {TDownVariant::Druvaine, 99, false, DownCenterRetries + 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string name = "r" + std::to_string(n++) + ".F10";
        srv.PutFile("r/" + name, Body('r'));
        srv.Server().SetFault(name, {.Status = 503, .FailTimes = c.failTimes});
        TDownCenter center(TDownPolicy::For(c.variant), FastHttp());
        Recorder local;
        center.AddTask(Req(name, srv.Url("/r/" + name), 1, local.Handler()));
        ASSERT_TRUE(WaitFor("the request of " + name + " at the server", [&] { return srv.Server().RequestCount(name) >= 1; }));
        ASSERT_TRUE(WaitIdle(center));
        EXPECT_EQ(local.Count(), c.completes ? 1u : 0u) << name;
        EXPECT_EQ(srv.Server().RequestCount(name), c.requests) << name;
    }
}

TEST_F(DownCenterTest, ThreeTransfersAtOnceAndNoMore) {
    TDownCenter center(TDownPolicy::For(TDownVariant::Morvith), FastHttp());
    for (const char* f : {"a", "b", "c", "d"}) {
        srv.Server().SetFault(std::string(f) + ".F10", {.Hold = true});
        center.AddTask(Req(f, srv.Url(std::string("/q/") + f + ".F10"), 1, rec.Handler()));
    }
    ASSERT_TRUE(srv.Server().WaitHeld(3));
    // The fourth stays queued while three are in transfer.
    EXPECT_EQ(center.Tasks().Count(), 1u);
    EXPECT_EQ(center.ActiveCount(), 3);
    EXPECT_EQ(srv.Server().InFlight(), 3);
    srv.Server().ReleaseAll();
    ASSERT_TRUE(WaitIdle(center));
    EXPECT_EQ(rec.Count(), 4u);
    EXPECT_EQ(srv.Server().MaxInFlight(), 3);
}

TEST_F(DownCenterTest, TimeQueryPerVariant) {
    TDownCenter morvith(TDownPolicy::For(TDownVariant::Morvith), FastHttp());
    TDownCenter druvaine(TDownPolicy::For(TDownVariant::Druvaine), FastHttp());
    morvith.AddTask(Req("a", srv.Url("/q/a.F10"), 1, rec.Handler()));
    druvaine.AddTask(Req("b", srv.Url("/q/b.F10"), 1, rec.Handler()));
    ASSERT_TRUE(WaitIdle(morvith));
    ASSERT_TRUE(WaitIdle(druvaine));
    ASSERT_TRUE(WaitFor("the answers of both requests", [&] { return rec.Count() == 2; }));
    std::map<std::string, std::string> seen;
    for (auto& t : srv.Server().RequestLog()) seen[t.substr(0, 8)] = t;
    EXPECT_EQ(seen["/q/a.F10"].rfind("/q/a.F10?time=", 0), 0u);
    EXPECT_EQ(seen["/q/b.F10"], "/q/b.F10");
    EXPECT_EQ(morvith.FullURL("http://h/x.F10?v=1").rfind("http://h/x.F10?v=1&time=", 0), 0u);
}

TEST_F(DownCenterTest, DestroyingTheCenterAbortsRunningTransfersAndJoins) {
    // One transfer waits for its answer, one for the rest of its body; neither would end by itself
    // for half a minute. Destroying the center ends both at once: within the bound, not by their
    // time-outs. Should it not, the server lets them go after a while, so the test ends red, not hung.
    THttpOptions patient = FastHttp();
    patient.LowSpeedSeconds = 30;
    std::atomic<int> calls{0};
    std::chrono::steady_clock::duration took{};
    std::mutex m;
    std::condition_variable cv;
    bool destroyed = false;
    std::thread watchdog;
    {
        auto center = std::make_unique<TDownCenter>(TDownPolicy::For(TDownVariant::Morvith), patient);
        srv.Server().SetFault("a.F10", {.Hold = true});
        srv.Server().SetFault("b.F10", {.Stall = true});
        center->AddTask(Req("a", srv.Url("/q/a.F10"), 1, [&](const std::string&, TMemoryStream&) { ++calls; }));
        center->AddTask(Req("b", srv.Url("/q/b.F10"), 0, [&](const std::string&, TMemoryStream&) { ++calls; }));
        ASSERT_TRUE(srv.Server().WaitHeld(1));
        ASSERT_TRUE(WaitFor("the request of b.F10 at the server", [&] { return srv.Server().RequestCount("b.F10") == 1; }));
        watchdog = std::thread([&] {
            std::unique_lock<std::mutex> g(m);
            if (!cv.wait_for(g, std::chrono::seconds(10), [&] { return destroyed; })) srv.Server().ReleaseAll();
        });
        const auto start = std::chrono::steady_clock::now();
        center.reset();
        took = std::chrono::steady_clock::now() - start;
    }
    {
        std::lock_guard<std::mutex> g(m);
        destroyed = true;
    }
    cv.notify_all();
    watchdog.join();
    srv.Server().ReleaseAll();
    // The transfers look at the abort every 50 ms; the bound leaves room for two busy cores under
    // the sanitizers and is still far below the 10 s after which the server lets them go.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 5000);
    EXPECT_EQ(calls.load(), 0);
}

TEST_F(DownCenterTest, RequestWithDeadTargetIsNotCompleted) {
    TDownCenter center(TDownPolicy::For(TDownVariant::Morvith), FastHttp());
    struct Target {
        std::atomic<int>* calls;
    };
    std::atomic<int> calls{0};
    auto target = std::make_shared<Target>(Target{&calls});
    srv.Server().SetFault("a.F10", {.Hold = true});
    THttpReq r = Req("a", srv.Url("/q/a.F10"), 1, nullptr);
    Target* raw = target.get();
    r.OnDone = [raw](const std::string&, TMemoryStream&) { ++*raw->calls; };
    r.OnFail = [raw](const std::string&, const std::string&) { ++*raw->calls; };
    r.SetTarget(target);
    center.AddTask(r);
    r.OnDone = nullptr;
    ASSERT_TRUE(srv.Server().WaitHeld(1));
    target.reset();  // dies while its transfer is in flight
    srv.Server().ReleaseAll();
    ASSERT_TRUE(WaitIdle(center));
    EXPECT_EQ(calls.load(), 0);
}

TEST(DownCenterLifetime, HeldCentersEndWithTheirLastHolder) {
    int before = RunningDownWorkers();
    SetDownCenterVariant(TDownVariant::Quendal);
    auto a = GetDownCenter();
    auto b = GetDownCenter();
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(RunningDownWorkers(), before + DownWorkerCount);
    FreeDownCenter(a);
    EXPECT_EQ(a, nullptr);
    // Closing one holder does not end the downloads of another.
    EXPECT_EQ(RunningDownWorkers(), before + DownWorkerCount);
    FreeDownCenter(b);
    EXPECT_EQ(RunningDownWorkers(), before);
    auto c = GetDownCenter();
    EXPECT_EQ(c->Policy().Variant, TDownVariant::Quendal);
    FreeDownCenter(c);
    EXPECT_EQ(RunningDownWorkers(), before);
    SetDownCenterVariant(TDownVariant::Morvith);
    auto m1 = GetDownCenter();
    const TDownCenter* first = m1.get();
    // Morvith's center may have been made by an earlier test of this process: counted from here.
    const int withMorvith = RunningDownWorkers();
    FreeDownCenter(m1);
    auto m2 = GetDownCenter();
    // Morvith's center lives on: the same center, its workers still running.
    EXPECT_EQ(m2.get(), first);
    EXPECT_EQ(RunningDownWorkers(), withMorvith);
    EXPECT_EQ(m2->Policy().Variant, TDownVariant::Morvith);
}

TEST(DownCenterLifetime, LastHolderReleasedInsideACompletion) {
    LoopbackServer srv;
    srv.PutFile("a.F10", Body('a'));
    int before = RunningDownWorkers();
    auto holder = std::make_shared<std::shared_ptr<TDownCenter>>(std::make_shared<TDownCenter>(TDownPolicy::For(TDownVariant::Druvaine), FastHttp()));
    std::atomic<bool> done{false};
    THttpReq r = Req("a", srv.Url("/a.F10"), 1, nullptr);
    std::weak_ptr<std::shared_ptr<TDownCenter>> weakHolder = holder;
    r.OnDone = [holder, &done](const std::string&, TMemoryStream&) {
        // The center's last reference goes on its own worker.
        holder->reset();
        done = true;
    };
    (*holder)->AddTask(r);
    r.OnDone = nullptr;
    holder.reset();
    ASSERT_TRUE(WaitFor("the completion that released the center", [&] { return done.load(); }));
    EXPECT_TRUE(WaitFor("the center's workers gone", [&] { return RunningDownWorkers() == before; }));
}

namespace {

std::set<std::string> ThreadIds() {
    std::set<std::string> ids;
    for (auto& e : std::filesystem::directory_iterator("/proc/self/task")) ids.insert(e.path().filename().string());
    return ids;
}

long VoluntarySwitches(const std::string& tid) {
    std::ifstream f("/proc/self/task/" + tid + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    return -1;
}

}  // namespace

TEST(DownCenterIdle, WorkersRunAtTheLowestNormalPriorityAndSleepWithoutWaking) {
    // The product's priority: the tests' environment keeps workers normal (the seam), this one not.
    const char* seam = std::getenv("TIRROWAN_DOWN_WORKERS");
    const std::string kept = seam ? seam : "";
    ::unsetenv("TIRROWAN_DOWN_WORKERS");
    auto before = ThreadIds();
    TDownCenter center(TDownPolicy::For(TDownVariant::Morvith), FastHttp());
    if (seam) ::setenv("TIRROWAN_DOWN_WORKERS", kept.c_str(), 1);
    std::vector<std::string> workers;
    ASSERT_TRUE(WaitFor("every worker started at the lowest priority", [&] {
        workers.clear();
        for (auto& id : ThreadIds())
            if (!before.count(id)) workers.push_back(id);
        return workers.size() == size_t(DownWorkerCount) && std::all_of(workers.begin(), workers.end(), [](const std::string& t) {
                   errno = 0;
                   const int nice = ::getpriority(PRIO_PROCESS, id_t(std::stoi(t)));
                   return sched_getscheduler(std::stoi(t)) == SCHED_BATCH && nice == 19 && errno == 0;
               });
    }));
    // Let them reach their wait (low-priority threads get little time on a busy machine: wait
    // until their switch counts stand still), then watch them for longer than a
    // polling period would be.
    auto counts = [&] {
        std::vector<long> c;
        for (auto& t : workers) c.push_back(VoluntarySwitches(t));
        return c;
    };
    std::vector<long> first = counts();
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        auto now = counts();
        if (now == first) break;
        first = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (size_t i = 0; i < workers.size(); ++i) EXPECT_EQ(VoluntarySwitches(workers[i]), first[i]) << "worker " << workers[i] << " woke while idle";
}
