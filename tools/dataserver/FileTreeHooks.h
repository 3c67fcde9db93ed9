#pragma once
// What the file-tree server tells an observer of its requests, and how the observer may shape an
// answer: the tests' fault plan (tests/common/FaultPlan.h) holds requests, fails or cuts the files
// it names and keeps the log of what was asked. Every call comes from a thread of the server; the
// server calls none once Stop has returned.
#include <string>

// How to answer one file request.
struct TAnswerShape {
    int Status = 0;         // answer this HTTP status instead of the file (0: serve the file)
    bool Truncate = false;  // announce the whole length, send the first half, close
    bool Stall = false;     // send the first half, then nothing until the server stops
    int DelayMs = 0;        // wait this long before answering (0: the server's own delay)
    int TrickleMs = 0;      // send the body one byte at a time, this long apart
};

class IFileTreeHooks {
public:
    virtual ~IFileTreeHooks() = default;
    // A file request arrived: Target as sent (query included), Path without the query. May wait
    // (a held request) until Stopping is called; returns how to answer.
    virtual TAnswerShape Arrived(const std::string& Target, const std::string& Path) = 0;
    // The request's answer was handed to the connection (a body sent in pieces may still be going).
    virtual void Answered() = 0;
    // The server is stopping: whatever Arrived waits for must end now.
    virtual void Stopping() = 0;
    // How many connections wait for the rest of their request, whenever it may have changed.
    virtual void Waiting(int Count) = 0;
    // A login was handed to the login queue; a queued login was dropped unhashed (its client gone).
    virtual void LoginQueued() = 0;
    virtual void LoginDropped() = 0;
};
