#include "base/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/uCommonFuncs.h"
#include "base/uPrivateFiles.h"

namespace fs = std::filesystem;

std::string MakeTempNameBeside(const std::string& FileName) {
    static std::atomic<unsigned> counter{0};
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[96];
    std::snprintf(suffix, sizeof suffix, ".tmp%d_%u_%llx", int(getpid()), counter.fetch_add(1),
                  static_cast<unsigned long long>(ticks));
    return FileName + suffix;
}

namespace {

std::atomic<TAtomicWriteHook> GWriteHook{nullptr};
std::atomic<TReadFileHook> GReadHook{nullptr};

// Parses the part after ".tmp": "<pid>_<counter>_<hex>"; the pid when it has that form.
bool ParseTempSuffix(const std::string& Suffix, long& Pid) {
    size_t i = 0;
    auto digits = [&](bool hex) {
        size_t start = i;
        while (i < Suffix.size() && (hex ? std::isxdigit(static_cast<unsigned char>(Suffix[i]))
                                         : std::isdigit(static_cast<unsigned char>(Suffix[i]))))
            ++i;
        return i > start && i - start <= 20;
    };
    if (!digits(false)) return false;
    const std::string pid = Suffix.substr(0, i);
    if (i >= Suffix.size() || Suffix[i++] != '_' || !digits(false)) return false;
    if (i >= Suffix.size() || Suffix[i++] != '_' || !digits(true)) return false;
    if (i != Suffix.size() || pid.size() > 9) return false;
    Pid = std::stol(pid);
    return true;
}

bool TempNamePid(const std::string& FileName, long& Pid) {
    const size_t slash = FileName.find_last_of('/');
    const std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
    const size_t tmp = name.rfind(".tmp");
    if (tmp == std::string::npos || tmp == 0) return false;
    return ParseTempSuffix(name.substr(tmp + 4), Pid);
}

bool ProcessRuns(long Pid) {
    if (Pid <= 0) return false;
    if (Pid == long(getpid())) return true;
    return ::kill(pid_t(Pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

bool IsAtomicTempName(const std::string& FileName) {
    long pid = 0;
    return TempNamePid(FileName, pid);
}

void RemoveStaleTempFiles(const std::string& Folder) {
    const std::string dir = Folder.empty() ? std::string(".") : Folder;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = (dir.back() == '/') ? dir : dir + "/";
    while (dirent* e = ::readdir(d)) {
        long pid = 0;
        const std::string name = e->d_name;
        if (!TempNamePid(name, pid) || ProcessRuns(pid)) continue;
        struct stat st {};
        // Only regular files: a folder or link of that name is not ours.
        if (::lstat((prefix + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink((prefix + name).c_str());
    }
    ::closedir(d);
}

void SetAtomicWriteHook(TAtomicWriteHook Hook) { GWriteHook.store(Hook); }

bool AtomicStepAllowed(TAtomicStep Step, const std::string& FileName) {
    TAtomicWriteHook hook = GWriteHook.load();
    return !hook || hook(Step, FileName);
}

void SetReadFileHook(TReadFileHook Hook) { GReadHook.store(Hook); }

bool WriteFileAtomic(const std::string& FileName, const void* Data, size_t Size, unsigned NewFileMode, TDurability Durability) {
    const bool sync = Durability == TDurability::Synced;
    if (FileName.empty()) return false;
    fs::path target(FileName);
    if (target.has_parent_path()) EnsureDirectory(target.parent_path().string());
    RemoveStaleTempFiles(target.has_parent_path() ? target.parent_path().string() : std::string("."));

    std::string tmp = MakeTempNameBeside(FileName);
    // The replaced file's permission bits carry over; a new file gets NewFileMode less the umask.
    // A private file is new 0600, and a replaced one keeps only its owner's bits: whatever the
    // group or others could do with it goes.
    const bool isPrivate = IsPrivateFilePath(FileName);
    struct stat old {};
    const bool replacing = ::stat(FileName.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t keep = isPrivate ? mode_t(0700) : mode_t(07777);
    const mode_t createMode = replacing || isPrivate ? mode_t(0600) : mode_t(NewFileMode & 0777);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
    if (fd < 0) return false;
    if (replacing && ::fchmod(fd, old.st_mode & keep) != 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    const char* p = static_cast<const char*>(Data);
    size_t left = Size;
    bool ok = true;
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
    if (ok && !AtomicStepAllowed(TAtomicStep::Write, FileName)) ok = false;
    if (ok && sync && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && !AtomicStepAllowed(TAtomicStep::Rename, FileName)) ok = false;
    if (ok && ::rename(tmp.c_str(), FileName.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (!sync) return true;
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool WriteFileIfChanged(const std::string& FileName, const void* Data, size_t Size, TDurability Durability) {
    std::vector<uint8_t> old;
    // A file larger than the new bytes differs anyway: the read stops there.
    if (ReadWholeFile(FileName, old, Size) && old.size() == Size && (Size == 0 || std::memcmp(old.data(), Data, Size) == 0))
        return true;
    return WriteFileAtomic(FileName, Data, Size, Durability);
}

bool ReadWholeFile(const std::string& FileName, std::vector<uint8_t>& Bytes, size_t MaxSize) {
    if (TReadFileHook hook = GReadHook.load(); hook && !hook(FileName)) {
        errno = EIO;
        return false;
    }
    int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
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
        if (buf.size() + size_t(r) > MaxSize) {
            ::close(fd);
            return false;
        }
        buf.insert(buf.end(), chunk, chunk + r);
    }
    ::close(fd);
    Bytes = std::move(buf);
    return true;
}

bool FileExists(const std::string& FileName) {
    struct stat st {};
    return ::stat(FileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFileIfExists(const std::string& FileName) {
    return ::unlink(FileName.c_str()) == 0 || errno == ENOENT;
}

TReadOutcome ReadSavedFile(const std::string& FileName, std::vector<uint8_t>& Bytes, size_t MaxSize) {
    Bytes.clear();
    struct stat st {};
    if (::stat(FileName.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? TReadOutcome::Missing : TReadOutcome::Unreadable;
    // Something that is not a file where the file should be: nothing to read, nothing to delete.
    if (!S_ISREG(st.st_mode)) return TReadOutcome::Unreadable;
    if (uint64_t(st.st_size) > MaxSize) return TReadOutcome::TooLarge;
    if (!ReadWholeFile(FileName, Bytes, MaxSize)) {
        // Grown past the cap between the two looks counts as too large; anything else is a read error.
        if (::stat(FileName.c_str(), &st) == 0 && uint64_t(st.st_size) > MaxSize) return TReadOutcome::TooLarge;
        return TReadOutcome::Unreadable;
    }
    return TReadOutcome::Read;
}
