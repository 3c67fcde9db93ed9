#pragma once
// Connections wait here, without a thread of their own, until their whole request has arrived:
// one thread polls them all. A complete request goes to a worker of the pool; a connection whose
// time to send its request passes, that stays silent for 5 s, or that closes, is closed. So clients
// that connect and say nothing, or dribble their request, hold no worker however many they are.
// A request the server will not take (a head past 64 KiB, a body announced past 64 KiB, a body of
// unknown length) is answered here at once, and the rest of what its client sends is read and
// dropped here until it closes, falls silent or 10 s pass: it never reaches a worker either.
// Logins (the only POSTs) go to a queue of their own (TLoginQueue): each costs a memory-hard hash,
// and however many arrive at once the file workers stay free and the server's memory stays bounded.
// The room is the task queue of httplib's accept loop: the loop parks each connection here.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoginQueue.h"

// What the waiting room makes of the bytes of a request so far.
struct TRequestState {
    long long End = -1;   // -1 not yet all of it, else the bytes after which a worker can take it
    int Refuse = 0;       // an HTTP status the waiting room answers itself (no worker): 413, 431, 411
};

// The head has not ended within MaxHead bytes: 431. A body announced above MaxBody (or of a length
// that is no number): 413, as soon as the head is in (the body is never read). A body without a
// length (chunked): 411.
TRequestState RequestEnd(const std::string& Bytes, size_t MaxHead, size_t MaxBody);

class TWaitingRoom : public httplib::TaskQueue {
public:
    using TClock = std::chrono::steady_clock;
    // Answers a whole request on a worker (and closes the connection).
    using THandOver = std::function<void(int Fd, TClock::time_point Deadline, std::string Bytes)>;

    // Workers: the threads that answer files. OnCount is told how many connections wait, OnLogin of
    // each login handed to the login queue, OnLoginDropped of each dropped unhashed.
    TWaitingRoom(size_t Workers, THandOver HandOver, std::function<void(int)> OnCount, std::function<void()> OnLogin,
                 std::function<void()> OnLoginDropped);
    ~TWaitingRoom() override;

    // The accept loop's task (process_and_close_socket) runs at once: it only parks the socket.
    void enqueue(std::function<void()> Fn) override { Fn(); }
    // Closes every waiting connection, ends the thread, the workers and the login queue.
    void shutdown() override;

    // Takes Fd until its request is whole; Deadline: the time its client has to send it. A full
    // room (4096 connections) or a room shutting down closes Fd at once.
    void Park(int Fd, TClock::time_point Deadline);

private:
    static constexpr size_t MaxParked = 4096;
    static constexpr int SilenceMs = 5000;
    static constexpr size_t MaxHead = 64 * 1024;
    static constexpr size_t MaxBody = 64 * 1024;
    static constexpr size_t LoginWorkers = 2;
    static constexpr size_t MaxLoginQueue = 256;
    // A refused client's rest is dropped while it keeps sending, for at most DrainMs in all; a
    // refused client silent for DrainSilenceMs is closed. Closing while it still sends would reset
    // the connection, and a reset can throw away the answer before the client reads it.
    static constexpr int DrainMs = 10000;
    static constexpr int DrainSilenceMs = 2000;

    struct TGuest {
        int Fd;
        TClock::time_point Deadline;
        TClock::time_point Heard;
        std::string Bytes;
        bool Draining = false;   // answered by the waiting room; what still comes is dropped
    };

    static void Refuse(TGuest& Guest, int Status, TClock::time_point Now);
    void Wake();
    void Run();
    void Count(size_t N);

    THandOver FHandOver;
    httplib::ThreadPool FPool;
    TLoginQueue FLogins;
    std::function<void(int)> FOnCount;
    std::function<void()> FOnLogin;
    std::mutex FMutex;
    bool FStopping = false;
    std::vector<int> FNew;
    std::vector<TClock::time_point> FNewDeadlines;
    size_t FCount = 0;
    int FWake[2] = {-1, -1};
    std::thread FThread;
};
