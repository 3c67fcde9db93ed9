#include "base/uFileLock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "base/uCommonFuncs.h"

std::string LockFileNameFor(const std::string& FileName) { return FileName + ".lock"; }

namespace {

// Byte 0 of the lock file is the turnstile, byte 1 the lock itself. Open-file-description locks
// belong to the open file, like flock: two objects of one process exclude each other, and the
// locks go with the descriptor when it is closed or the process ends.
constexpr off_t TurnstileByte = 0;
constexpr off_t LockByte = 1;

// Sets (F_WRLCK) or clears (F_UNLCK) the lock of one byte without waiting; false when it is held.
bool SetByteLock(int Fd, off_t Byte, short Type) {
    struct flock fl {};
    fl.l_type = Type;
    fl.l_whence = SEEK_SET;
    fl.l_start = Byte;
    fl.l_len = 1;
    return ::fcntl(Fd, F_OFD_SETLK, &fl) == 0;
}

bool TryLockByte(int Fd, off_t Byte) { return SetByteLock(Fd, Byte, F_WRLCK); }

void UnlockByte(int Fd, off_t Byte) { (void)SetByteLock(Fd, Byte, F_UNLCK); }

// Tries Byte until it is had or Deadline passes. False also on an error other than "held".
bool LockByteUntil(int Fd, off_t Byte, std::chrono::steady_clock::time_point Deadline) {
    for (;;) {
        if (TryLockByte(Fd, Byte)) return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= Deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

}  // namespace

TFileLock::TFileLock(const std::string& LockFileName, int TimeoutMs) {
    auto slash = LockFileName.find_last_of('/');
    if (slash != std::string::npos && slash > 0) EnsureDirectory(LockFileName.substr(0, slash));
    // Private like the files it guards (an account's lock lies in its folder).
    int fd = ::open(LockFileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        FUnavailable = true;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    // A writer passes the turnstile and holds it while it waits for the lock, and lets it go once
    // it has the lock. The holder that lets the lock go must pass the turnstile again before it
    // can take the lock anew, and the writer waiting there holds it: so a writer in a tight loop
    // can never take the lock twice while another waits for it. The waiting writer is served
    // within one hold of the lock, not by chance.
    if (LockByteUntil(fd, TurnstileByte, deadline)) {
        const bool locked = LockByteUntil(fd, LockByte, deadline);
        UnlockByte(fd, TurnstileByte);
        if (locked) {
            FFd = fd;
            return;
        }
    }
    ::close(fd);
}

TFileLock::~TFileLock() {
    if (FFd >= 0) {
        UnlockByte(FFd, LockByte);
        ::close(FFd);
    }
}
