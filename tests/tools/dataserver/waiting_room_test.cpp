// The data server's waiting room: when a request is whole, what it refuses itself, and what it does
// with connections that never finish their request, on connected socket pairs instead of a server.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "SocketPair.h"
#include "WaitingRoom.h"

namespace {

TEST(WaitingRoom, WhenARequestIsWholeOrRefused) {
    constexpr size_t MaxHead = 64, MaxBody = 16;
    const std::string head = "GET /a HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string post = "POST /l HTTP/1.1\r\nContent-Length: 5\r\n\r\n";
    const struct {
        const char* what;
        std::string bytes;
        long long end;
        int refuse;
    } cases[] = {
        {"a head not yet ended", "GET /a HTTP/1.1\r\nHost: x\r\n", -1, 0},
        {"a whole head without a body", head, (long long)head.size(), 0},
        {"a whole head and what follows it", head + "GET", (long long)head.size(), 0},
        {"a body not yet whole", post + "abc", -1, 0},
        {"a whole body", post + "abcde", (long long)(post.size() + 5), 0},
        {"a length in other case and spacing", "POST /l HTTP/1.1\r\nCONTENT-LENGTH:\t5\r\n\r\nabcde", 44, 0},
        {"a head past its room", "GET /a HTTP/1.1\r\nX: " + std::string(64, 'a'), -1, 431},
        {"a head ended past its room", "GET /a HTTP/1.1\r\nX: " + std::string(50, 'a') + "\r\n\r\n", -1, 431},
        {"a body announced past its room", "POST /l HTTP/1.1\r\nContent-Length: 17\r\n\r\n", -1, 413},
        {"a length that is no number", "POST /l HTTP/1.1\r\nContent-Length: x\r\n\r\n", -1, 413},
        {"a length past any number", "POST /l HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", -1, 413},
        {"a body of no stated length", "POST /l HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", -1, 411},
    };
    for (const auto& c : cases) {
        const TRequestState st = RequestEnd(c.bytes, MaxHead, MaxBody);
        EXPECT_EQ(st.End, c.end) << c.what;
        EXPECT_EQ(st.Refuse, c.refuse) << c.what;
    }
}

// A room whose hand-over records what reaches a worker (and closes the connection, as the
// server's answer does).
class Room : public ::testing::Test {
protected:
    std::mutex M;
    std::condition_variable Cond;
    std::vector<std::string> HandedOver;
    int Waiting = -1;
    int Logins = 0;
    TWaitingRoom R{
        2,
        [this](int Fd, TWaitingRoom::TClock::time_point, std::string Bytes) {
            ::close(Fd);
            std::lock_guard<std::mutex> g(M);
            HandedOver.push_back(std::move(Bytes));
            Cond.notify_all();
        },
        [this](int N) {
            std::lock_guard<std::mutex> g(M);
            Waiting = N;
            Cond.notify_all();
        },
        [this] {
            std::lock_guard<std::mutex> g(M);
            ++Logins;
            Cond.notify_all();
        },
        nullptr};

    template <class TDone>
    bool WaitFor(TDone Done) {
        std::unique_lock<std::mutex> g(M);
        return Cond.wait_for(g, std::chrono::seconds(30), Done);
    }
    static TWaitingRoom::TClock::time_point In(int Ms) { return TWaitingRoom::TClock::now() + std::chrono::milliseconds(Ms); }
};

// A request sent in pieces reaches a worker once, whole, byte for byte; a login (a POST) goes
// through the login queue with its body.
TEST_F(Room, AWholeRequestReachesAWorkerOnceAndByteForByte) {
    const std::string get = "GET /F10DATA/a.F10 HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string login = "POST /F10DATA/Login HTTP/1.1\r\nContent-Length: 9\r\n\r\nUserName=";
    TSocketPair file, post;
    R.Park(file.Server, In(60000));
    R.Park(post.Server, In(60000));
    file.Send(get.substr(0, 20));
    post.Send(login.substr(0, login.size() - 4));
    ASSERT_TRUE(WaitFor([&] { return Waiting == 2; })) << "both connections wait for the rest";
    file.Send(get.substr(20));
    post.Send(login.substr(login.size() - 4));
    ASSERT_TRUE(WaitFor([&] { return HandedOver.size() == 2; }));
    EXPECT_NE(std::find(HandedOver.begin(), HandedOver.end(), get), HandedOver.end());
    EXPECT_NE(std::find(HandedOver.begin(), HandedOver.end(), login), HandedOver.end());
    EXPECT_EQ(Logins, 1);
    ::close(file.Client);
    ::close(post.Client);
}

// What the room answers itself never reaches a worker; a connection that closes, or whose time
// to send its request passes, is closed without one.
TEST_F(Room, RefusedClosedAndLateConnectionsReachNoWorker) {
    TSocketPair big, closing, late;
    R.Park(big.Server, In(60000));
    R.Park(closing.Server, In(60000));
    R.Park(late.Server, In(300));
    big.Send("GET /a HTTP/1.1\r\nX: " + std::string(70 * 1024, 'a'));
    closing.Send("GET /a HTTP/1.1\r\n");
    late.Send("GET /a HTTP/1.1\r\n");
    ::shutdown(closing.Client, SHUT_WR);
    bool closed = false;
    EXPECT_EQ(big.Answer(30000, closed).compare(0, 13, "HTTP/1.1 431 "), 0);
    EXPECT_TRUE(closing.Answer(30000, closed).empty());
    EXPECT_TRUE(closed) << "a connection its client closed";
    EXPECT_TRUE(late.Answer(30000, closed).empty());
    EXPECT_TRUE(closed) << "a connection past its time";
    std::lock_guard<std::mutex> g(M);
    EXPECT_TRUE(HandedOver.empty());
    EXPECT_EQ(Logins, 0);
    for (const TSocketPair* p : {&big, &closing, &late}) ::close(p->Client);
}

}  // namespace
