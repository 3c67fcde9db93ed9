// DataServer: serves a sample data tree on loopback for trying the suite and for tests.
//   DataServer --root DIR [--host 127.0.0.1] [--port N] [--users FILE] [--delay-ms N]
//              [--fail-every N] [--truncate]
// Prints "listening on http://HOST:PORT" once it accepts requests and runs until it is ended.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <pthread.h>

#include "DataServerRoutes.h"
#include "FileTreeServer.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: DataServer --root DIR [--host 127.0.0.1] [--port N] [--users FILE] [--delay-ms N] "
                 "[--fail-every N] [--truncate]\n");
    return 2;
}

bool ParseInt(const char* Text, int& Value) {
    char* end = nullptr;
    long v = std::strtol(Text, &end, 10);
    if (!end || *end != '\0' || v < 0 || v > 1000000000) return false;
    Value = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root, host = "127.0.0.1", users;
    int port = 0, delayMs = 0, failEvery = 0;
    bool truncate = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--root" && hasValue) root = argv[++i];
        else if (a == "--host" && hasValue) host = argv[++i];
        else if (a == "--users" && hasValue) users = argv[++i];
        else if (a == "--port" && hasValue) {
            if (!ParseInt(argv[++i], port) || port > 65535) return Usage();
        } else if (a == "--delay-ms" && hasValue) {
            if (!ParseInt(argv[++i], delayMs)) return Usage();
        } else if (a == "--fail-every" && hasValue) {
            if (!ParseInt(argv[++i], failEvery)) return Usage();
        } else if (a == "--truncate") truncate = true;
        else return Usage();
    }
    if (root.empty()) return Usage();

    TFileTreeServer server(root);
    server.SetDelayMs(delayMs);
    server.SetFailEvery(failEvery);
    server.SetTruncate(truncate);
    AddDataServerRoutes(server, users);
    // The serving threads inherit a mask without SIGINT and SIGTERM; the main thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    if (!server.Start(host, port)) {
        std::fprintf(stderr, "DataServer: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    std::printf("listening on %s\n", server.BaseUrl().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
