#include "base/uFileLock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "base/uCommonFuncs.h"

std::string LockFileNameFor(const std::string& FileName) { return FileName + ".lock"; }

TFileLock::TFileLock(const std::string& LockFileName, int TimeoutMs) {
    auto slash = LockFileName.find_last_of('/');
    if (slash != std::string::npos && slash > 0) EnsureDirectory(LockFileName.substr(0, slash));
    // Private like the files it guards (an account's lock lies in its folder).
    int fd = ::open(LockFileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            FFd = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(fd);
}

TFileLock::~TFileLock() {
    if (FFd >= 0) {
        ::flock(FFd, LOCK_UN);
        ::close(FFd);
    }
}
