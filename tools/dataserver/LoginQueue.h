#pragma once
// Logins waiting for their memory-hard hash. Each costs a hash that takes a worker a good part of a
// second, so the order in which they are taken decides who waits:
//  - TLoginTurns, the order alone (no thread, no socket): one queue per client address, and the
//    addresses take turns, an address that had nothing waiting first. A flood from one address
//    delays a login from another by at most the hash a worker is busy with. Past its capacity the
//    newest login of the address with the most waiting is pushed out (the arriving one itself when
//    its own address has as many), so a flood cannot fill the queue against the others.
//  - TLoginQueue, the workers that hash in that order: a login whose client has gone by the time a
//    worker takes it is dropped unhashed, so that a flood's abandoned logins do not keep the
//    workers busy after it ends.
// From one address the logins keep their order of arrival: nothing tells a flood of wrong
// passwords from the user's own login before the hash.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct TLogin {
    int Fd = -1;                                      // the client's connection (the turns never touch it)
    std::chrono::steady_clock::time_point Deadline;   // the time the client has to send its request
    std::shared_ptr<std::string> Bytes;               // the request as received
};

class TLoginTurns {
public:
    explicit TLoginTurns(size_t Capacity) : FCapacity(Capacity) {}

    // Queues Login of a client at Address; returns the login pushed out to be refused, if any (it
    // may be Login itself).
    std::optional<TLogin> Add(const std::string& Address, TLogin Login);
    // The next login to hash; nothing when none waits.
    std::optional<TLogin> Take();
    // Every login still waiting, in no particular order; the turns are empty afterwards.
    std::vector<TLogin> TakeAll();
    size_t Waiting() const { return FWaiting; }

private:
    const size_t FCapacity;
    size_t FWaiting = 0;
    std::map<std::string, std::deque<TLogin>> FQueues;   // by client address, oldest first
    std::deque<std::string> FTurns;                      // addresses with waiting logins, next first
};

class TLoginQueue {
public:
    using TRun = std::function<void(TLogin&)>;

    // Workers threads take the logins in turn: Run answers one (and closes its connection);
    // OnDropped is told of each login dropped because its client had gone.
    TLoginQueue(size_t Workers, size_t Capacity, TRun Run, std::function<void()> OnDropped);
    ~TLoginQueue();
    TLoginQueue(const TLoginQueue&) = delete;
    TLoginQueue& operator=(const TLoginQueue&) = delete;

    // Queues Login of a client at Address; returns the login pushed out to be refused, if any.
    // After Shutdown every login is returned at once.
    std::optional<TLogin> Add(const std::string& Address, TLogin Login);
    // Ends the workers (a hash under way is finished) and closes the connections still waiting.
    void Shutdown();

private:
    void Work();

    TRun FRun;
    std::function<void()> FOnDropped;
    std::mutex FMutex;
    std::condition_variable FCond;
    bool FStopping = false;
    TLoginTurns FTurns;
    std::vector<std::thread> FWorkers;
};

// True while the client of Fd still waits for its answer: it has neither closed its side of the
// connection nor reset it. Looks without waiting and without taking any byte.
bool ClientStillWaits(int Fd);
