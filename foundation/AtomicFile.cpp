/*
 * Writes a whole buffer to a file through a uniquely named temporary file beside it. The temporary
 * file is filled, flushed with fsync, closed and renamed over the target, and then the folder is
 * synced so the rename itself survives a crash. Reading takes a whole regular file up to a size
 * cap. WriteFileIfChanged reads the current file with the new size as cap, so an identical file
 * costs one read and no write.
 */
#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// The pid keeps processes apart, the atomic counter keeps calls and threads of one process apart,
// and the steady-clock ticks keep apart a later process that reuses the pid; for "a.dat", pid
// 1234, counter 0 and ticks 0x1f the name is "a.dat.tmp1234_0_1f".
std::string MakeTempNameBeside(const std::string& FileName) {
    static std::atomic<unsigned> counter{0};
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[96];
    std::snprintf(suffix, sizeof suffix, ".tmp%d_%u_%llx", int(getpid()), counter.fetch_add(1),
                  static_cast<unsigned long long>(ticks));
    return FileName + suffix;
}

bool WriteFileAtomic(const std::string& FileName, const void* Data, size_t Size) {
    if (FileName.empty()) return false;
    std::error_code ec;
    fs::path target(FileName);
    // Errors from creating folders are ignored here; a folder that is still missing shows up as
    // the open below failing.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

    std::string tmp = MakeTempNameBeside(FileName);
    // O_EXCL makes the open fail rather than reuse an existing file that happens to have the
    // generated name.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(Data);
    size_t left = Size;
    bool ok = true;
    // write may take fewer bytes than asked, so the loop advances by what was taken, and EINTR
    // retries the same piece.
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += w;
        left -= size_t(w);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    // close runs even after a failed write or sync so the descriptor is released.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), FileName.c_str()) != 0) ok = false;
    // On any failure the temporary file is removed and the target keeps its old content.
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened only costs the durability of the rename; the write has still
    // succeeded.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool WriteFileIfChanged(const std::string& FileName, const void* Data, size_t Size) {
    std::vector<uint8_t> old;
    // A file larger than the new bytes differs anyway: the read stops there.
    if (ReadWholeFile(FileName, old, Size) && old.size() == Size && (Size == 0 || std::memcmp(old.data(), Data, Size) == 0))
        return true;
    // A missing, unreadable or differing file is written whole.
    return WriteFileAtomic(FileName, Data, Size);
}

bool ReadWholeFile(const std::string& FileName, std::vector<uint8_t>& Bytes, size_t MaxSize) {
    int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Only regular files are read, and a size above MaxSize fails before any byte is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > MaxSize) {
        ::close(fd);
        return false;
    }
    std::vector<uint8_t> buf;
    buf.reserve(size_t(st.st_size));
    uint8_t chunk[65536];
    for (;;) {
        ssize_t r = ::read(fd, chunk, sizeof chunk);
        if (r < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (r == 0) break;
        // The file may grow after fstat, so the cap is checked again as bytes arrive.
        if (buf.size() + size_t(r) > MaxSize) {
            ::close(fd);
            return false;
        }
        buf.insert(buf.end(), chunk, chunk + r);
    }
    ::close(fd);
    // Bytes changes only on success; on every failure path the caller's vector keeps what it held.
    Bytes = std::move(buf);
    return true;
}

bool FileExists(const std::string& FileName) {
    struct stat st {};
    return ::stat(FileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFileIfExists(const std::string& FileName) {
    // A file that is already gone counts as deleted, so a repeated call also answers true.
    return ::unlink(FileName.c_str()) == 0 || errno == ENOENT;
}
