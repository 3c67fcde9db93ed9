/*
 * Implements the header's atomic writes through one streaming writer. Begin removes stale
 * temporary files from the target's folder and opens a fresh temporary file with a mode suited to
 * the target. Write collects small pieces in a 64 KiB buffer, Finish flushes, optionally syncs and
 * closes the file, and Commit renames it over the target and syncs the folder. Cancel, which the
 * destructor also runs, closes and unlinks whatever temporary file is left, so a failing step
 * never touches the target. Process-wide hooks held in atomics let tests fail the write, rename or
 * read steps.
 */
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

// For "a.dat", pid 1234, counter 0 and ticks 0x1f the name is "a.dat.tmp1234_0_1f";
// ParseTempSuffix below reads exactly this shape back.
std::string MakeTempNameBeside(const std::string& FileName) {
    static std::atomic<unsigned> counter{0};
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[96];
    std::snprintf(suffix, sizeof suffix, ".tmp%d_%u_%llx", int(getpid()), counter.fetch_add(1),
                  static_cast<unsigned long long>(ticks));
    return FileName + suffix;
}

namespace {

// Held in atomics so a test may set or clear a hook while other threads write or read.
std::atomic<TAtomicWriteHook> GWriteHook{nullptr};
std::atomic<TReadFileHook> GReadHook{nullptr};

// Parses the part after ".tmp": "<pid>_<counter>_<hex>"; the pid when it has that form.
bool ParseTempSuffix(const std::string& Suffix, long& Pid) {
    // Accepts only decimal digits, '_', decimal digits, '_' and hex digits up to the end, each run
    // 1 to 20 characters long; "1234_0_1f" gives Pid 1234. A pid longer than nine digits is
    // refused, which keeps std::stol from throwing on a value too large for a long.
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

// Only the last ".tmp" in the base name counts, and a name that starts with it is refused:
// "a.dat.tmp12_3_ff" gives 12, while ".tmp12_3_ff" has no target name before it.
bool TempNamePid(const std::string& FileName, long& Pid) {
    const size_t slash = FileName.find_last_of('/');
    const std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
    const size_t tmp = name.rfind(".tmp");
    if (tmp == std::string::npos || tmp == 0) return false;
    return ParseTempSuffix(name.substr(tmp + 4), Pid);
}

// Signal 0 only probes the process. Any answer but ESRCH, such as EPERM for another user's
// process, counts as running, so a file whose writer may still live is kept; a pid of zero or
// below counts as not running.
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
    // The prefix ends in exactly one slash either way, so "d" and "d/" build the same paths.
    const std::string prefix = (dir.back() == '/') ? dir : dir + "/";
    while (dirent* e = ::readdir(d)) {
        long pid = 0;
        const std::string name = e->d_name;
        // Files of this process and of any process that may still run are skipped, so concurrent
        // writers in the same folder keep their temporary files.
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

namespace {

// Pieces smaller than this collect in FBuffer, so many small writes turn into few system calls.
constexpr size_t kWriteBufferSize = 65536;

std::string FolderOf(const std::string& FileName) {
    const fs::path target(FileName);
    return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

}  // namespace

TAtomicWriter::~TAtomicWriter() { Cancel(); }

// Sets the failed state, which makes every later Write and Finish answer false, and returns false
// so callers can return its result directly; the errno text is added only when an error number is
// given.
bool TAtomicWriter::Fail(const char* What, int Errno) {
    FFailed = true;
    FFailure = What;
    if (Errno != 0) FFailure += std::string(": ") + std::strerror(Errno);
    return false;
}

bool TAtomicWriter::Begin(const std::string& FileName, const TAtomicWriteOptions& Options) {
    // A writer may be reused: Cancel first drops any temporary file from an earlier Begin, then
    // every field starts anew.
    Cancel();
    FFailure.clear();
    FFailed = false;
    FPosition = 0;
    FBuffer.clear();
    FTarget = FileName;
    FSync = Options.Durability == TDurability::Synced;
    if (FileName.empty()) return Fail("no file name", 0);
    if (Options.CreateFolders && fs::path(FileName).has_parent_path()) EnsureDirectory(FolderOf(FileName));
    // This runs on every Begin, so files left by a killed writer disappear with the next write
    // into that folder.
    RemoveStaleTempFiles(FolderOf(FileName));

    // The replaced file's permission bits carry over; a new file gets NewFileMode less the umask.
    // A private file is new 0600, and a replaced one keeps only its owner's bits: whatever the
    // group or others could do with it goes.
    const bool isPrivate = Options.Private || IsPrivateFilePath(FileName);
    struct stat old {};
    const bool replacing = ::stat(FileName.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t keep = isPrivate ? mode_t(0700) : mode_t(07777);
    // A file that replaces another, or is private, is created 0600 and widened below by fchmod
    // only as far as the old mode and keep allow, so its bytes are never readable by more users
    // than the final file. For example, a private file replacing a 0644 one ends as 0644 & 0700 =
    // 0600.
    const mode_t createMode = replacing || isPrivate ? mode_t(0600) : mode_t(Options.NewFileMode & 0777);
    // Up to eight names are tried. Only EEXIST, a clash with an existing file, moves on to a new
    // name; any other error stops at once.
    for (int attempt = 0; attempt < 8 && FFd < 0; ++attempt) {
        FTemp = MakeTempNameBeside(FileName);
        FFd = ::open(FTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (FFd < 0 && errno != EEXIST) break;
    }
    if (FFd < 0) {
        // errno is saved before anything else can overwrite it.
        const int err = errno;
        FTemp.clear();
        return Fail("cannot create the temporary file", err);
    }
    if (replacing && ::fchmod(FFd, old.st_mode & keep) != 0) {
        const int err = errno;
        Cancel();
        return Fail("cannot give the temporary file the mode of the file it replaces", err);
    }
    return true;
}

bool TAtomicWriter::WriteOut(const uint8_t* Data, size_t Size) {
    size_t done = 0;
    while (done < Size) {
        const ssize_t w = ::write(FFd, Data + done, Size - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return Fail("cannot write the temporary file", errno);
        }
        done += size_t(w);
    }
    return true;
}

// The buffer is emptied even when writing fails, since the writer has failed by then and keeps
// nothing to retry.
bool TAtomicWriter::FlushBuffer() {
    const bool ok = WriteOut(FBuffer.data(), FBuffer.size());
    FBuffer.clear();
    return ok;
}

// FPosition counts every byte handed over, including bytes still buffered. With 60000 bytes
// buffered, a 10000-byte piece would reach 70000, so the 60000 go out first and the 10000 become
// the new buffer; a 100000-byte piece instead goes straight to the file after that flush.
bool TAtomicWriter::Write(const void* Data, size_t Size) {
    if (FFd < 0 || FFailed) return false;
    const uint8_t* p = static_cast<const uint8_t*>(Data);
    FPosition += Size;
    if (FBuffer.size() + Size < kWriteBufferSize) {
        if (Size) FBuffer.insert(FBuffer.end(), p, p + Size);
        return true;
    }
    // A large piece goes straight to the file once what is buffered is out.
    if (!FlushBuffer()) return false;
    if (Size < kWriteBufferSize) {
        FBuffer.insert(FBuffer.end(), p, p + Size);
        return true;
    }
    return WriteOut(p, Size);
}

bool TAtomicWriter::Finish() {
    // A repeated Finish after success answers true and does nothing, which lets Commit call Finish
    // whether or not the caller already did.
    if (FFinished) return true;
    if (FFd < 0 || FFailed) return false;
    bool ok = FlushBuffer();
    // The hook is asked once all bytes are written but before the fsync, so a test can fail or end
    // the process at exactly that point.
    if (ok && !AtomicStepAllowed(TAtomicStep::Write, FTarget)) ok = Fail("cannot write the temporary file", EIO);
    if (ok && FSync && ::fsync(FFd) != 0) ok = Fail("cannot flush the temporary file to disk", errno);
    // close runs even after a failure so the descriptor is released; its own error is reported
    // only when nothing failed before it. FFd is reset so Cancel below only unlinks.
    if (::close(FFd) != 0 && ok) ok = Fail("cannot close the temporary file", errno);
    FFd = -1;
    if (!ok) {
        Cancel();
        return false;
    }
    FFinished = true;
    return true;
}

bool TAtomicWriter::Commit() {
    if (!Finish()) return false;
    if (!AtomicStepAllowed(TAtomicStep::Rename, FTarget)) {
        Cancel();
        return Fail("cannot replace the file", EIO);
    }
    // On failure Cancel removes the temporary file, and the target stays as it was.
    if (::rename(FTemp.c_str(), FTarget.c_str()) != 0) {
        const int err = errno;
        Cancel();
        return Fail("cannot replace the file", err);
    }
    // After the rename the temporary name no longer exists, so FTemp is cleared and a later Cancel
    // or the destructor unlinks nothing.
    FFinished = false;
    FTemp.clear();
    // An unsynced write skips the folder sync as well as the file sync.
    if (!FSync) return true;
    // Make the rename itself durable.
    const int dfd = ::open(FolderOf(FTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// FFailed and FFailure are left untouched, so Failure() still names the reason after a failed step
// has cancelled.
void TAtomicWriter::Cancel() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
    if (!FTemp.empty()) ::unlink(FTemp.c_str());
    FTemp.clear();
    FFinished = false;
    FBuffer.clear();
}

bool WriteFileAtomic(const std::string& FileName, const void* Data, size_t Size, unsigned NewFileMode, TDurability Durability,
                     std::string* Failure) {
    TAtomicWriter w;
    TAtomicWriteOptions options;
    options.NewFileMode = NewFileMode;
    options.Durability = Durability;
    // Each step runs only if the one before it succeeded; on failure the writer's destructor
    // removes the temporary file.
    const bool ok = w.Begin(FileName, options) && w.Write(Data, Size) && w.Commit();
    if (!ok && Failure) *Failure = w.Failure();
    return ok;
}

bool WriteFileIfChanged(const std::string& FileName, const void* Data, size_t Size, TDurability Durability) {
    std::vector<uint8_t> old;
    // A file larger than the new bytes differs anyway: the read stops there.
    if (ReadWholeFile(FileName, old, Size) && old.size() == Size && (Size == 0 || std::memcmp(old.data(), Data, Size) == 0))
        return true;
    // Missing, unreadable or differing content is rewritten whole with the chosen durability.
    return WriteFileAtomic(FileName, Data, Size, Durability);
}

bool ReadWholeFile(const std::string& FileName, std::vector<uint8_t>& Bytes, size_t MaxSize) {
    // A refusing read hook fails with errno EIO before the file is even opened, so callers treat
    // it like any other read error.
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

std::string FileIdentity(const std::string& FileName) {
    struct stat st {};
    // stat follows links, so a link is identified by the file it points at.
    if (::stat(FileName.c_str(), &st) != 0) return "-";
    return std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' + std::to_string(st.st_size) + ':' +
           std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) + ':' +
           std::to_string(st.st_ctim.tv_sec) + '.' + std::to_string(st.st_ctim.tv_nsec);
}

bool DeleteFileIfExists(const std::string& FileName) {
    // A file that is already gone counts as deleted, so a repeated call also answers true.
    return ::unlink(FileName.c_str()) == 0 || errno == ENOENT;
}

TReadOutcome ReadSavedFile(const std::string& FileName, std::vector<uint8_t>& Bytes, size_t MaxSize) {
    // Bytes is cleared first, so it is empty for every outcome except Read.
    Bytes.clear();
    struct stat st {};
    // ENOENT or ENOTDIR means nothing is there; every other stat failure is Unreadable, which a
    // caller must not take as damage.
    if (::stat(FileName.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? TReadOutcome::Missing : TReadOutcome::Unreadable;
    // Something that is not a file where the file should be: nothing to read, nothing to delete.
    if (!S_ISREG(st.st_mode)) return TReadOutcome::Unreadable;
    // Checked before reading, so an oversized file is judged without being loaded.
    if (uint64_t(st.st_size) > MaxSize) return TReadOutcome::TooLarge;
    if (!ReadWholeFile(FileName, Bytes, MaxSize)) {
        // Grown past the cap between the two looks counts as too large; anything else is a read error.
        if (::stat(FileName.c_str(), &st) == 0 && uint64_t(st.st_size) > MaxSize) return TReadOutcome::TooLarge;
        return TReadOutcome::Unreadable;
    }
    return TReadOutcome::Read;
}
