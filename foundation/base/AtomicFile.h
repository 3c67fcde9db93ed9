#pragma once
// Whole-file reads and atomic whole-file writes: the bytes go to a unique temporary file in the
// same folder, are flushed to disk, then renamed over the target, so a crash leaves either the
// old file or the new one, never a torn file. Missing parent folders are created. Temporary files
// that a killed writer left in the folder are removed by the next write there.
//
// A file replaced keeps the permission bits of the file it replaces (a user's own chmod stays);
// a new file gets NewFileMode, less the umask. A private file (base/uPrivateFiles.h: every file of
// an account folder, System/config.ini) is new 0600, and a replaced one keeps only its owner's bits.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Synced: the file and the rename are flushed to disk before the answer (what the user keeps).
// Unsynced: the same temporary file and rename, so a reader or a crash still sees the old file or
// the new one whole, but nothing waits for the disk; a power loss may keep the old file. For
// convenience files written often on the window thread (the last route).
enum class TDurability { Synced, Unsynced };

// The one atomic writer, streaming: Begin creates the temporary file beside the target (with the
// mode the target will have), Write hands bytes over (buffered), Commit flushes, syncs and renames
// over the target, Cancel (or destruction without Commit) removes the temporary file and leaves
// the target as it was. Every step answers false on failure and Failure() names the reason.
//
// Finish is Commit without the rename: the temporary file is complete, synced and closed, and the
// target still untouched; a caller that must put several files in place together (the volumes of
// an archive) finishes each as it completes and commits them all at the end.
//
// A writer that cannot hand bytes over itself (a library that writes to a file name) may write
// to TempPath() between Begin and Commit; the file there already has its final mode.
struct TAtomicWriteOptions {
    unsigned NewFileMode = 0644;  // the mode of a new file, less the umask
    TDurability Durability = TDurability::Synced;
    // Private makes the file private whatever its path (new 0600, a replaced one keeps only its
    // owner's bits), as every file of an account folder and System/config.ini are anyway.
    bool Private = false;
    // Missing parent folders are created; a caller writing where the user chose a folder turns
    // this off, so that a folder gone since is an error.
    bool CreateFolders = true;
};

class TAtomicWriter {
public:
    TAtomicWriter() = default;
    TAtomicWriter(const TAtomicWriter&) = delete;
    TAtomicWriter& operator=(const TAtomicWriter&) = delete;
    ~TAtomicWriter();

    bool Begin(const std::string& FileName, const TAtomicWriteOptions& Options = {});
    bool Write(const void* Data, size_t Size);
    bool Finish();
    bool Commit();
    void Cancel();

    bool Active() const { return FFd >= 0 || FFinished; }
    const std::string& TempPath() const { return FTemp; }
    const std::string& FileName() const { return FTarget; }
    // Bytes handed over since Begin.
    uint64_t Position() const { return FPosition; }
    // Why the last failing step failed ("" while nothing failed).
    const std::string& Failure() const { return FFailure; }

private:
    bool Fail(const char* What, int Errno);
    bool FlushBuffer();
    bool WriteOut(const uint8_t* Data, size_t Size);

    std::string FTarget;
    std::string FTemp;
    std::string FFailure;
    std::vector<uint8_t> FBuffer;
    uint64_t FPosition = 0;
    int FFd = -1;
    bool FSync = true;
    bool FFinished = false;  // complete and closed, not yet renamed
    bool FFailed = false;
};

// The whole buffer through TAtomicWriter. Failure, when given, receives the reason of a failure.
bool WriteFileAtomic(const std::string& FileName, const void* Data, size_t Size, unsigned NewFileMode = 0644,
                     TDurability Durability = TDurability::Synced, std::string* Failure = nullptr);
inline bool WriteFileAtomic(const std::string& FileName, const void* Data, size_t Size, TDurability Durability) {
    return WriteFileAtomic(FileName, Data, Size, 0644, Durability);
}
inline bool WriteFileAtomic(const std::string& FileName, const std::vector<uint8_t>& Bytes, unsigned NewFileMode = 0644) {
    return WriteFileAtomic(FileName, Bytes.data(), Bytes.size(), NewFileMode);
}
// WriteFileAtomic, unless the file already holds exactly these bytes: then nothing is written or
// synced and the answer is true. For files saved again and again with mostly the same content.
bool WriteFileIfChanged(const std::string& FileName, const void* Data, size_t Size, TDurability Durability = TDurability::Synced);
inline bool WriteFileIfChanged(const std::string& FileName, const std::vector<uint8_t>& Bytes) {
    return WriteFileIfChanged(FileName, Bytes.data(), Bytes.size());
}
// Reads at most MaxSize bytes (default: the container cap); false when missing, unreadable or larger.
bool ReadWholeFile(const std::string& FileName, std::vector<uint8_t>& Bytes, size_t MaxSize = 64u * 1024u * 1024u);

// A file that is there but could not be opened or read (EMFILE, EACCES, EIO): its bytes may be
// perfectly good, so unlike damaged bytes this never makes a caller delete the file.
class EFileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A file that could not be written (its folder not writable, a full disk): the file on disk is the
// one that was there before.
class EFileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The whole of a saved file, for a reader that deletes damaged files and must tell them from files
// it merely could not read: Missing, Unreadable (open or read failed: keep the file), TooLarge
// (larger than MaxSize, which no file of ours ever is: damaged), or Read.
enum class TReadOutcome { Read, Missing, Unreadable, TooLarge };
TReadOutcome ReadSavedFile(const std::string& FileName, std::vector<uint8_t>& Bytes, size_t MaxSize = 64u * 1024u * 1024u);
bool FileExists(const std::string& FileName);
bool DeleteFileIfExists(const std::string& FileName);
// What identifies a file as it is now: device, inode, size, modification and change time ("-" when
// there is no such file). An atomic write replaces the file, so every write changes it.
std::string FileIdentity(const std::string& FileName);
// A unique temporary file name next to FileName (same folder), not yet created:
// FileName + ".tmp<pid>_<counter>_<hex ticks>".
std::string MakeTempNameBeside(const std::string& FileName);
// True when the file name (with or without folder) has the form MakeTempNameBeside gives.
bool IsAtomicTempName(const std::string& FileName);
// Removes the temporary files of our own atomic writes in Folder whose writing process no longer
// runs (a writer that was killed or lost power). Temporary files of running writers stay.
void RemoveStaleTempFiles(const std::string& Folder);

// Test seam: when set, the hook is asked before each step of every atomic write (TAtomicWriter,
// so WriteFileAtomic, downloads into a file, workbooks, archives): Write once all bytes are
// handed over, before they are flushed and synced; Rename before the temporary file replaces the
// target. Returning false makes that step fail as an I/O error would. A test may also end the
// process inside the hook to leave the folder as a crash at that point would.
enum class TAtomicStep { Write, Rename };
using TAtomicWriteHook = bool (*)(TAtomicStep Step, const std::string& FileName);
void SetAtomicWriteHook(TAtomicWriteHook Hook);
// Asks the hook (true when none is set).
bool AtomicStepAllowed(TAtomicStep Step, const std::string& FileName);
// Test seam for reads: when set, ReadWholeFile asks it before reading; false makes the read fail
// as an I/O error would (the hook may also throw, e.g. std::bad_alloc).
using TReadFileHook = bool (*)(const std::string& FileName);
void SetReadFileHook(TReadFileHook Hook);
