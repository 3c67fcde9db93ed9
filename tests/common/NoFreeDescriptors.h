#pragma once
// While a TNoFreeDescriptors lives, the process has no free file descriptor: every open() fails
// with EMFILE, as in a process that ran out of them. The limit is lowered to the descriptors in
// use and the holes below it are filled; the destructor gives all back. Keep the scope short:
// every thread of the process is affected.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

class TNoFreeDescriptors {
public:
    TNoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &FOld);
        int highest = 2;
        if (DIR* d = ::opendir("/proc/self/fd")) {
            while (dirent* e = ::readdir(d)) {
                const int fd = std::atoi(e->d_name);
                if (fd > highest) highest = fd;
            }
            ::closedir(d);
        }
        rlimit low = FOld;
        low.rlim_cur = rlim_t(highest) + 1;
        FLowered = ::setrlimit(RLIMIT_NOFILE, &low) == 0;
        for (int i = 0; i < 100000; ++i) {
            const int fd = ::dup(0);
            if (fd < 0) break;
            FHeld.push_back(fd);
        }
    }
    ~TNoFreeDescriptors() {
        for (int fd : FHeld) ::close(fd);
        if (FLowered) ::setrlimit(RLIMIT_NOFILE, &FOld);
    }
    TNoFreeDescriptors(const TNoFreeDescriptors&) = delete;
    TNoFreeDescriptors& operator=(const TNoFreeDescriptors&) = delete;
    bool Active() const { return FLowered; }

private:
    rlimit FOld{};
    bool FLowered = false;
    std::vector<int> FHeld;
};
