/*
 * One thread (Run) polls every parked connection together with a wake pipe, appending what each
 * sends until RequestEnd finds the request whole, then hands the bytes off: requests starting with
 * POST go to the login queue with the peer's address, all others to the worker pool through
 * FHandOver. Park and shutdown run on other threads and reach Run only through FNew, FNewDeadlines
 * and FStopping under FMutex, each followed by a byte on the wake pipe so poll returns at once. A
 * refused request is answered by Refuse on the polling thread and stays as a draining guest until
 * it closes or times out.
 */
#include "WaitingRoom.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Lowers byte by byte through unsigned char, so header names match in whatever case the client
// wrote them.
std::string Lower(std::string S) {
    for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return S;
}

// Each text is a whole bodiless HTTP/1.1 response asking the client to close; any status other
// than 411, 413 or 431 gets the 503 text, which is what a login turned away by the queue receives.
const char* RefusalText(int Status) {
    switch (Status) {
    case 411: return "HTTP/1.1 411 Length Required\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    case 413: return "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    case 431: return "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    default: return "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
}

// The numeric address of the peer of Fd ("" when it cannot be had).
std::string PeerAddress(int Fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    char host[NI_MAXHOST] = {};
    // NI_NUMERICHOST gives the textual IPv4 or IPv6 address without any name lookup.
    if (::getpeername(Fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        ::getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
        return std::string();
    return host;
}

}  // namespace

// Called again after every read on the bytes so far; End stays -1 until head and announced body
// are all in. Example: a head ending in CRLFCRLF at offset 116 (headEnd 116) with Content-Length:
// 30 gives End 150 once 150 bytes have arrived.
TRequestState RequestEnd(const std::string& Bytes, size_t MaxHead, size_t MaxBody) {
    TRequestState st;
    const size_t headEnd = Bytes.find("\r\n\r\n");
    // A head whose end lies past MaxHead counts as unfinished, and once MaxHead bytes are in
    // without such an end the answer is 431.
    if (headEnd == std::string::npos || headEnd + 4 > MaxHead) {
        if (Bytes.size() >= MaxHead) st.Refuse = 431;
        return st;
    }
    // The head is kept up to the CRLF of its last header line, so every header can be found as
    // CRLF followed by its name, and the request line, having no CRLF before it, never matches.
    const std::string head = Lower(Bytes.substr(0, headEnd + 2));
    if (head.find("\r\ntransfer-encoding:") != std::string::npos) {
        st.Refuse = 411;
        return st;
    }
    const size_t at = head.find("\r\ncontent-length:");
    if (at == std::string::npos) {
        st.End = static_cast<long long>(headEnd + 4);
        return st;
    }
    // 17 is the length of "\r\ncontent-length:"; the parse stops at the CRLF kept at the end of
    // the head.
    const char* digits = head.c_str() + at + 17;
    while (*digits == ' ' || *digits == '\t') ++digits;
    errno = 0;
    char* stop = nullptr;
    const unsigned long long length = std::strtoull(digits, &stop, 10);
    // No digits, a value beyond unsigned long long, or one above MaxBody are all refused with 413
    // before any body byte is read.
    if (stop == digits || errno == ERANGE || length > MaxBody) {
        st.Refuse = 413;
        return st;
    }
    // length is at most MaxBody here, so this sum cannot overflow.
    const size_t end = headEnd + 4 + static_cast<size_t>(length);
    if (Bytes.size() >= end) st.End = static_cast<long long>(end);
    return st;
}

// The login queue's hand-over captures this and calls FHandOver, which is built before FLogins
// because it is declared first.
TWaitingRoom::TWaitingRoom(size_t Workers, THandOver HandOver, std::function<void(int)> OnCount,
                           std::function<void()> OnLogin, std::function<void()> OnLoginDropped)
    : FHandOver(std::move(HandOver)),
      FPool(Workers),
      FLogins(LoginWorkers, MaxLoginQueue, [this](TLogin& L) { FHandOver(L.Fd, L.Deadline, std::move(*L.Bytes)); },
              std::move(OnLoginDropped)),
      FOnCount(std::move(OnCount)),
      FOnLogin(std::move(OnLogin)) {
    // Without a pipe both ends stay -1: Wake writes nothing and poll ignores the negative
    // descriptor, so newly parked connections are picked up only when poll's timeout runs out,
    // within SilenceMs.
    if (::pipe2(FWake, O_CLOEXEC | O_NONBLOCK) != 0) FWake[0] = FWake[1] = -1;
    // Started last, once every member that Run uses is built.
    FThread = std::thread([this] { Run(); });
}

TWaitingRoom::~TWaitingRoom() {
    // shutdown joins the thread before the pipe ends are closed, so Run never polls or reads a
    // closed descriptor.
    shutdown();
    if (FWake[0] >= 0) ::close(FWake[0]);
    if (FWake[1] >= 0) ::close(FWake[1]);
}

void TWaitingRoom::shutdown() {
    {
        std::lock_guard<std::mutex> g(FMutex);
        // A second call returns at once, so the destructor can call shutdown after an explicit
        // call.
        if (FStopping) return;
        FStopping = true;
    }
    // The wake byte breaks Run out of poll so that it sees FStopping without waiting for its
    // timeout.
    Wake();
    // Joining first means Run adds no more tasks to the pool or the login queue while they shut
    // down.
    if (FThread.joinable()) FThread.join();
    FPool.shutdown();
    FLogins.Shutdown();
}

void TWaitingRoom::Park(int Fd, TClock::time_point Deadline) {
    {
        std::lock_guard<std::mutex> g(FMutex);
        // FNew holds connections not yet picked up and FCount those Run held at its last pass, so
        // together they bound the room at MaxParked.
        if (FStopping || FNew.size() + FCount >= MaxParked) {
            ::close(Fd);
            return;
        }
        // The two vectors are filled in step, index for index, and Run reads them in pairs.
        FNew.push_back(Fd);
        FNewDeadlines.push_back(Deadline);
    }
    Wake();
}

// Answers a refused request from this thread: the short answer fits the socket's buffer, the
// sending side is shut, and the guest stays only to drop what its client still sends (closing
// with unread bytes would reset the connection before the client read the answer).
void TWaitingRoom::Refuse(TGuest& Guest, int Status, TClock::time_point Now) {
    const char* text = RefusalText(Status);
    (void)!::send(Guest.Fd, text, std::strlen(text), MSG_DONTWAIT | MSG_NOSIGNAL);
    ::shutdown(Guest.Fd, SHUT_WR);
    Guest.Draining = true;
    // A draining guest keeps nothing it reads, so the buffered request is released now.
    Guest.Bytes.clear();
    Guest.Bytes.shrink_to_fit();
    // The client's own deadline is replaced by DrainMs from the refusal.
    Guest.Deadline = Now + std::chrono::milliseconds(DrainMs);
    // Heard starts at Now so that DrainSilenceMs counts from the refusal.
    Guest.Heard = Now;
}

void TWaitingRoom::Wake() {
    const char b = 1;
    // A failed write on the full non-blocking pipe does no harm: one unread byte already there is
    // enough to wake poll.
    if (FWake[1] >= 0) (void)!::write(FWake[1], &b, 1);
}

void TWaitingRoom::Run() {
    std::vector<TGuest> guests;
    for (;;) {
        {
            std::lock_guard<std::mutex> g(FMutex);
            if (FStopping) break;
            const auto now = std::chrono::steady_clock::now();
            // Guests taken in one pass all get Heard set to the time they entered the polling set,
            // so their silence counts from there.
            for (size_t i = 0; i < FNew.size(); ++i) guests.push_back({FNew[i], FNewDeadlines[i], now, {}});
            FNew.clear();
            FNewDeadlines.clear();
        }
        // Published every pass, so Park's size check counts the guests just moved out of FNew.
        Count(guests.size());
        std::vector<pollfd> fds;
        // Slot 0 is the wake pipe, so guest i sits at fds[i + 1].
        fds.push_back({FWake[0], POLLIN, 0});
        // The next wake-up is the earliest of any guest's deadline or silence limit, and never
        // later than SilenceMs from now.
        auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(SilenceMs);
        for (const TGuest& c : guests) {
            fds.push_back({c.Fd, POLLIN, 0});
            next = std::min({next, c.Deadline, c.Heard + std::chrono::milliseconds(SilenceMs)});
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
        // One millisecond is added so poll does not return just short of the limit; the clamp
        // keeps the timeout between 0 and SilenceMs. Example: a limit 1200.4 ms away truncates to
        // 1200 and waits 1201.
        const int r = ::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(wait.count() + 1, 0, SilenceMs)));
        // EINTR just runs another pass; any other poll error leaves the loop, which closes every
        // guest.
        if (r < 0 && errno != EINTR) break;
        if (fds[0].revents) {
            char buf[64];
            // The pipe is non-blocking, so this empties it and stops on EAGAIN; several wakes fold
            // into one pass.
            while (::read(FWake[0], buf, sizeof buf) > 0) {
            }
        }
        const auto now = std::chrono::steady_clock::now();
        std::vector<TGuest> staying;
        for (size_t i = 0; i < guests.size(); ++i) {
            TGuest& c = guests[i];
            bool close = false;
            if (fds[i + 1].revents) {
                char buf[4096];
                // At most 4096 bytes are read per guest per pass; more waiting data leaves the
                // socket readable, so the next poll returns at once.
                const ssize_t n = ::recv(c.Fd, buf, sizeof buf, MSG_DONTWAIT);
                if (n > 0) {
                    if (!c.Draining) c.Bytes.append(buf, static_cast<size_t>(n));
                    c.Heard = now;
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    close = true;
                }
            }
            if (c.Draining) {
                // A draining guest ends on close, at its DrainMs deadline or after DrainSilenceMs
                // of silence, whichever comes first.
                if (close || now >= c.Deadline || now - c.Heard >= std::chrono::milliseconds(DrainSilenceMs)) {
                    ::close(c.Fd);
                    continue;
                }
                staying.push_back(std::move(c));
                continue;
            }
            // A closed guest skips parsing and falls to the close check below; its bytes were
            // incomplete, since a whole request leaves on the pass that completes it.
            const TRequestState st = close ? TRequestState{} : RequestEnd(c.Bytes, MaxHead, MaxBody);
            if (st.Refuse != 0) {
                // Refuse marks the guest draining, so from the next pass on it takes the draining
                // branch above.
                Refuse(c, st.Refuse, now);
                staying.push_back(std::move(c));
                continue;
            }
            if (st.End >= 0) {
                // Only a request line beginning with "POST " goes to the login queue; every other
                // request goes to the file workers.
                const bool login = c.Bytes.compare(0, 5, "POST ") == 0;
                const int fd = c.Fd;
                const auto deadline = c.Deadline;
                // The bytes move into a shared_ptr so that the copyable task can carry the request
                // without copying it.
                auto bytes = std::make_shared<std::string>(std::move(c.Bytes));
                if (login) {
                    if (FOnLogin) FOnLogin();
                    // Add may give back an entry it turned away; that connection is not handed
                    // over but answered 503 here and drained like any refusal.
                    if (auto out = FLogins.Add(PeerAddress(fd), {fd, deadline, bytes})) {
                        // The turned-away connection becomes a fresh guest, and Refuse then sets
                        // its deadline and silence clock.
                        TGuest refused{out->Fd, now, now, {}};
                        Refuse(refused, 503, now);
                        staying.push_back(std::move(refused));
                    }
                } else {
                    FPool.enqueue([this, fd, deadline, bytes] { FHandOver(fd, deadline, std::move(*bytes)); });
                }
                // The guest leaves the room without being closed: the queue or worker now answers
                // and closes its descriptor.
                continue;
            }
            // An incomplete request is closed on peer close, at its deadline, or after SilenceMs
            // with nothing received.
            if (close || now >= c.Deadline || now - c.Heard >= std::chrono::milliseconds(SilenceMs)) {
                ::close(c.Fd);
                continue;
            }
            staying.push_back(std::move(c));
        }
        // The list is rebuilt every pass, so the next poll's fds follow the order of the guests
        // that stay.
        guests = std::move(staying);
    }
    // On stop or a poll failure every guest and every connection still in FNew is closed, and
    // FCount is zeroed.
    for (TGuest& c : guests) ::close(c.Fd);
    std::lock_guard<std::mutex> g(FMutex);
    for (int fd : FNew) ::close(fd);
    FNew.clear();
    FCount = 0;
}

// FCount is set under the lock, but OnCount runs without FMutex held.
void TWaitingRoom::Count(size_t N) {
    {
        std::lock_guard<std::mutex> g(FMutex);
        FCount = N;
    }
    if (FOnCount) FOnCount(static_cast<int>(N));
}

