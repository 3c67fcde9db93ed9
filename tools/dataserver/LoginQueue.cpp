/*
 * Orders waiting logins by client address and hashes them on a fixed set of worker threads.
 * TLoginTurns holds one deque per address and a rotation of addresses. TLoginQueue guards it with
 * one mutex: its workers take a login under the lock, then check and run it outside the lock, so
 * Add is never held up by a hash. The destructor calls Shutdown, which closes every socket still
 * waiting.
 */
#include "LoginQueue.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

std::optional<TLogin> TLoginTurns::Add(const std::string& Address, TLogin Login) {
    std::optional<TLogin> out;
    // Full. For example, with capacity 4, A holding 3 and B holding 1, a new login from B pushes
    // out A's newest. A new login from A (own 3, longest 3) is refused itself. On a tie in length,
    // the first address in map order is chosen.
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
    return out;
}

std::optional<TLogin> TLoginTurns::Take() {
    if (FTurns.empty()) return std::nullopt;
    // Round robin: the front address gives up its oldest login, and goes to the back only if it
    // still has more waiting.
    const std::string address = std::move(FTurns.front());
    FTurns.pop_front();
    auto it = FQueues.find(address);
    TLogin login = std::move(it->second.front());
    it->second.pop_front();
    --FWaiting;
    if (it->second.empty()) FQueues.erase(it);
    else FTurns.push_back(address);
    return login;
}

std::vector<TLogin> TLoginTurns::TakeAll() {
    std::vector<TLogin> all;
    for (auto& [address, queue] : FQueues)
        for (TLogin& l : queue) all.push_back(std::move(l));
    FQueues.clear();
    FTurns.clear();
    FWaiting = 0;
    return all;
}

TLoginQueue::TLoginQueue(size_t Workers, size_t Capacity, TRun Run, std::function<void()> OnDropped)
    : FRun(std::move(Run)), FOnDropped(std::move(OnDropped)), FTurns(Capacity) {
    // The workers are started last, after every member they use has been built.
    for (size_t i = 0; i < Workers; ++i) FWorkers.emplace_back([this] { Work(); });
}

TLoginQueue::~TLoginQueue() { Shutdown(); }

std::optional<TLogin> TLoginQueue::Add(const std::string& Address, TLogin Login) {
    std::optional<TLogin> out;
    {
        std::lock_guard<std::mutex> g(FMutex);
        // Once stopping, the arriving login is handed straight back to be refused.
        if (FStopping) return Login;
        out = FTurns.Add(Address, std::move(Login));
    }
    // Notified after the lock is released, so the woken worker does not block on it at once.
    FCond.notify_one();
    return out;
}

void TLoginQueue::Shutdown() {
    {
        std::lock_guard<std::mutex> g(FMutex);
        if (FStopping) return;
        FStopping = true;
    }
    FCond.notify_all();
    for (std::thread& t : FWorkers) t.join();
    // This runs only after the join, so no worker still takes from the turns. These logins are
    // closed without ever being run.
    for (TLogin& l : FTurns.TakeAll()) ::close(l.Fd);
}

void TLoginQueue::Work() {
    for (;;) {
        TLogin login;
        {
            std::unique_lock<std::mutex> g(FMutex);
            FCond.wait(g, [&] { return FStopping || FTurns.Waiting() > 0; });
            // Stopping wins over logins still waiting; Shutdown closes those.
            if (FStopping) return;
            // Dereferencing is sound here: Waiting() > 0 means some address is still in the turns.
            login = std::move(*FTurns.Take());
        }
        // The check and the run happen outside the lock, so other workers and Add carry on during
        // a hash.
        if (!ClientStillWaits(login.Fd)) {
            ::close(login.Fd);
            if (FOnDropped) FOnDropped();
            continue;
        }
        FRun(login);
    }
}

bool ClientStillWaits(int Fd) {
    pollfd p{Fd, POLLIN, 0};
    int r;
    do r = ::poll(&p, 1, 0);
    while (r < 0 && errno == EINTR);
    // Nothing readable yet, or poll itself failed: both count as still waiting.
    if (r <= 0) return true;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    char c;
    // Readable: one byte is peeked. 0 means the client closed its side. Bytes or a would-block
    // mean it is still there. Any other error counts as gone.
    const ssize_t n = ::recv(Fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
}
