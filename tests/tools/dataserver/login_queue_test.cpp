// The data server's login queue: the order in which waiting logins are hashed, played on a clock of
// the test's own (a table of arrivals, a hash of fixed length), so that how long a login waits under
// a flood is a figure in milliseconds rather than the outcome of a flood of threads; and the
// workers that hash in that order, which drop a login whose client has gone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "LoginQueue.h"
#include "SocketPair.h"

namespace {

// Count logins from address From at AtMs on the test's clock; the right login carries Tag.
struct TArrival {
    int AtMs;
    const char* From;
    int Count;
    const char* Tag = "";
};

// What became of the logins: when each tagged one's hash ended (or that it was refused), the
// order in which all were hashed.
struct TOutcome {
    std::map<std::string, int> DoneAtMs;
    std::map<std::string, bool> Refused;
    std::vector<std::string> Hashed;   // "address#n" in the order the workers took them
    int RefusedCount = 0;
};

// Plays the arrivals through TLoginTurns with Workers hashing HashMs each on a clock that moves
// from one event (an arrival, a hash ended) to the next.
TOutcome Play(std::vector<TArrival> Arrivals, size_t Workers, int HashMs, size_t Capacity) {
    std::stable_sort(Arrivals.begin(), Arrivals.end(), [](const TArrival& a, const TArrival& b) { return a.AtMs < b.AtMs; });
    TLoginTurns turns(Capacity);
    TOutcome out;
    std::vector<std::string> names;   // login n is names[n]: its tag, or its address and number
    std::vector<int> busyUntil(Workers, -1);
    std::vector<int> holding(Workers, -1);
    std::map<std::string, int> perAddress;
    size_t next = 0;
    const auto finish = [&](size_t w) {
        const std::string& name = names[size_t(holding[w])];
        if (out.DoneAtMs.count(name)) out.DoneAtMs[name] = busyUntil[w];
        holding[w] = -1;
    };
    for (int now = 0;;) {
        for (size_t w = 0; w < Workers; ++w)
            if (holding[w] >= 0 && busyUntil[w] <= now) finish(w);
        for (; next < Arrivals.size() && Arrivals[next].AtMs <= now; ++next) {
            const TArrival& a = Arrivals[next];
            for (int i = 0; i < a.Count; ++i) {
                const bool tagged = *a.Tag != '\0';
                names.push_back(tagged ? std::string(a.Tag) : std::string(a.From) + "#" + std::to_string(perAddress[a.From]++));
                if (tagged) out.DoneAtMs[a.Tag] = -1;
                TLogin login;
                login.Fd = int(names.size() - 1);
                if (auto refused = turns.Add(a.From, login)) {
                    ++out.RefusedCount;
                    out.Refused[names[size_t(refused->Fd)]] = true;
                }
            }
        }
        for (size_t w = 0; w < Workers; ++w) {
            if (holding[w] >= 0) continue;
            const std::optional<TLogin> login = turns.Take();
            if (!login) break;
            holding[w] = login->Fd;
            busyUntil[w] = now + HashMs;
            out.Hashed.push_back(names[size_t(login->Fd)]);
        }
        int later = next < Arrivals.size() ? Arrivals[next].AtMs : -1;
        for (size_t w = 0; w < Workers; ++w)
            if (holding[w] >= 0 && (later < 0 || busyUntil[w] < later)) later = busyUntil[w];
        if (later < 0) return out;
        now = later;
    }
}

constexpr int HashMs = 400;   // about one memory-hard hash on a busy core
constexpr size_t Workers = 2;
constexpr size_t Capacity = 256;

// A login from an address of its own waits at most for the hash a worker is busy with, then its
// own: two hashes, whatever floods the queue meanwhile, and it is never refused.
TEST(LoginTurns, ALoginFromAnotherAddressWaitsForNoFlood) {
    const struct {
        const char* what;
        std::vector<TArrival> arrivals;
        int rightAtMs;
    } cases[] = {
        {"one address floods the queue to its brim", {{0, "10.0.0.1", 256}, {500, "10.0.0.1", 50}, {1000, "10.0.0.9", 1, "right"}}, 1000},
        {"the flood goes on past the brim as the login comes",
         {{0, "10.0.0.1", 300}, {990, "10.0.0.1", 100}, {1000, "10.0.0.9", 1, "right"}, {1010, "10.0.0.1", 100}}, 1000},
        {"two addresses flood", {{0, "10.0.0.1", 128}, {0, "10.0.0.2", 128}, {700, "10.0.0.9", 1, "right"}}, 700},
        {"a flood from every address but one", {{0, "10.0.1.1", 60}, {0, "10.0.1.2", 60}, {0, "10.0.1.3", 60},
                                                {0, "10.0.1.4", 60}, {1, "10.0.0.9", 1, "right"}}, 1},
        {"nothing else waits", {{250, "10.0.0.9", 1, "right"}}, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TOutcome out = Play(c.arrivals, Workers, HashMs, Capacity);
        EXPECT_FALSE(out.Refused.count("right"));
        const int waitedMs = out.DoneAtMs.at("right") - c.rightAtMs;
        EXPECT_GT(waitedMs, 0);
        EXPECT_LE(waitedMs, 2 * HashMs) << "answered " << waitedMs << " ms after it came";
    }
}

// Past the brim the newest login of the address with the most waiting makes room, the arriving
// one itself when its own address has as many: a flood loses its own logins, never another's.
TEST(LoginTurns, PastTheBrimTheFloodLosesItsOwnLogins) {
    const TOutcome flood = Play({{0, "10.0.0.1", 300}}, 0, HashMs, Capacity);
    EXPECT_EQ(flood.RefusedCount, 300 - int(Capacity));
    const TOutcome other = Play({{0, "10.0.0.1", 256}, {5, "10.0.0.9", 3, "right"}}, 0, HashMs, Capacity);
    EXPECT_EQ(other.RefusedCount, 3);
    EXPECT_FALSE(other.Refused.count("right")) << "the other address's login was pushed out";
    // Two addresses with as many each at the brim: the late login of one is refused, the other's
    // logins stay.
    const TOutcome even = Play({{0, "10.0.0.1", 128}, {0, "10.0.0.2", 128}, {5, "10.0.0.2", 1, "late"}}, 0, HashMs, Capacity);
    EXPECT_EQ(even.RefusedCount, 1);
    EXPECT_TRUE(even.Refused.count("late"));
}

// From one address the logins are hashed in their order of arrival (nothing tells the user's own
// login from a flood's before the hash), and the addresses take turns one login at a time.
TEST(LoginTurns, OneAddressKeepsItsOrderAndAddressesTakeTurns) {
    const TOutcome out = Play({{0, "a", 3}, {0, "b", 2}, {0, "c", 1}}, 1, HashMs, Capacity);
    // "c" came last with nothing waiting: it is taken before the addresses already waiting, then
    // the turns go round.
    EXPECT_EQ(out.Hashed, (std::vector<std::string>{"c#0", "b#0", "a#0", "b#1", "a#1", "a#2"}));
}

// The workers hash a login whose client still waits, and drop unhashed one whose client has gone.
TEST(LoginQueue, ALoginWhoseClientHasGoneIsDroppedUnhashed) {
    std::mutex m;
    std::condition_variable cv;
    std::vector<int> run;
    int dropped = 0;
    TLoginQueue queue(
        1, Capacity,
        [&](TLogin& L) {
            ::close(L.Fd);
            std::lock_guard<std::mutex> g(m);
            run.push_back(L.Fd);
            cv.notify_all();
        },
        [&] {
            std::lock_guard<std::mutex> g(m);
            ++dropped;
            cv.notify_all();
        });
    TSocketPair gone, waiting;
    ASSERT_GE(gone.Server, 0);
    ASSERT_GE(waiting.Server, 0);
    ::close(gone.Client);
    const int waitingFd = waiting.Server;
    EXPECT_FALSE(queue.Add("a", {gone.Server, {}, {}}));
    EXPECT_FALSE(queue.Add("a", {waiting.Server, {}, {}}));
    std::unique_lock<std::mutex> g(m);
    ASSERT_TRUE(cv.wait_for(g, std::chrono::seconds(30), [&] { return dropped + int(run.size()) == 2; }));
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(run, std::vector<int>{waitingFd});
    ::close(waiting.Client);
}

// Ending the queue closes every connection still waiting, and refuses what comes after.
TEST(LoginQueue, ShutdownClosesTheWaitingAndRefusesTheLate) {
    std::atomic<int> run{0};
    TLoginQueue queue(0, Capacity, [&](TLogin&) { ++run; }, nullptr);   // no worker: every login waits
    std::vector<TSocketPair> clients(3);
    for (const TSocketPair& c : clients) EXPECT_FALSE(queue.Add("a", {c.Server, {}, {}}));
    queue.Shutdown();
    for (const TSocketPair& c : clients) EXPECT_TRUE(c.ClosedWithin(10000));
    TSocketPair late;
    const std::optional<TLogin> refused = queue.Add("b", {late.Server, {}, {}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Fd, late.Server);
    EXPECT_EQ(run.load(), 0);
    ::close(late.Server);
    ::close(late.Client);
    for (const TSocketPair& c : clients) ::close(c.Client);
}

}  // namespace
