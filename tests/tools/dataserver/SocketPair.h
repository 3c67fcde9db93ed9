#pragma once
// A connected pair of sockets standing for one connection to the data server, for the tests of the
// units that take a connection without a listener (the waiting room, the login queue).
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

struct TSocketPair {
    int Server = -1;   // the server's side, handed to the unit under test
    int Client = -1;   // the client's side, kept by the test
    TSocketPair() {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
            Server = fds[0];
            Client = fds[1];
        }
    }
    void Send(const std::string& Bytes) const {
        ASSERT_EQ(::send(Client, Bytes.data(), Bytes.size(), MSG_NOSIGNAL), ssize_t(Bytes.size()));
    }
    // What the server's side sends until it closes the connection, waiting at most TimeoutMs;
    // Closed tells whether it did close it.
    std::string Answer(int TimeoutMs, bool& Closed) const {
        std::string got;
        Closed = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p{Client, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) return got;
            char buf[512];
            const ssize_t n = ::recv(Client, buf, sizeof buf, 0);
            if (n <= 0) {
                Closed = true;
                return got;
            }
            got.append(buf, size_t(n));
        }
    }
    // True when the server's side closed the connection within TimeoutMs, having sent nothing.
    bool ClosedWithin(int TimeoutMs) const {
        bool closed = false;
        return Answer(TimeoutMs, closed).empty() && closed;
    }
};
