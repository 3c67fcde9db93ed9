#pragma once
// TBackupFile packs a list of files into one backup archive and unpacks such an archive into a
// folder; the shell backs up and restores the account folder with it. It writes archives of the
// kind "EC2" (a zlib stream or a stored piece per block of at most 16384 bytes of a file) and
// reads "EC2" and the older "ECS" (LZRW1-KH blocks). An archive may span several volumes of
// MaxSize bytes: archive.zrw, archive.002, archive.003 ...
//
// Every file it writes appears whole or not at all: the archive (each volume) is written to a
// temporary file beside it and renamed only once the end mark is written, and each restored
// file is decoded into a temporary file beside its target (both through the suite's atomic
// writer) and renamed over the target once it is whole. So a stopped or failed backup leaves the previous archive as it was, and a
// stopped or failed restore leaves the current target as it was. Archives are 0600 (they hold
// the account files); restored account files are private as the atomic writer makes them.
//
// Archive bytes are untrusted: every length is bounded, a stored name reaches a path only when it
// stays below the target folder, and any damage ends the run with an error rather than a crash
// or an endless loop. Texts are UTF-8 in memory, GBK in the archive.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TMemoryStream;
class TRestoredFile;

enum TBackupMode { bmAll, bmIncremental };
enum TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };
// zlib levels 1, 0, Z_DEFAULT_COMPRESSION, 9.
enum TCompressionLevel { clFastest, clNone, clDefault, clMax };

// 0..100.
using TPercentage = int;

class TBackupFile;
using TProgressEvent = std::function<void(TBackupFile* Sender, const std::string& Filename, TPercentage Percent,
                                          bool& Continue)>;
using TNeedDiskEvent = std::function<void(TBackupFile* Sender, uint16_t DiskID, bool& Continue)>;
using TRestoreFileEvent = std::function<void(TBackupFile* Sender, std::string& Filename, uint32_t FA,
                                             bool& DoRestore)>;
using TBackupErrorEvent = std::function<void(TBackupFile* Sender, int32_t Error, const std::string& ErrString)>;
// Stands in for the message boxes: with Question false it shows an error text (OK button) and
// the result is ignored; with Question true it asks OK/Cancel and returns true for OK. The window
// layer wires its own message box; without one, errors go to stderr and questions are answered
// OK once (see Restore for volumes that stay missing).
using TBackupMessageBox = std::function<bool(const std::string& Text, bool Question)>;
// Lets the window process its messages between blocks.
using TProcessMessages = std::function<void()>;

// Raised by Restore and List for an archive that cannot be read at all: "Cannot read archive"
// (header, lengths, truncation, missing end mark) and "Invalid archive type" (a data segment of
// another kind). The run is left at once; files already restored stay.
class EBackupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Error codes of a run, reported through OnError (or the message box) at its end.
enum : int32_t {
    beCannotReadFile = 1,
    beOverwritingFailed = 2,
    beCannotReadArchive = 3,
    beCannotWriteArchive = 4,
    beInvalidArchiveType = 5,
    beCompressionError = 6,
    beCannotCreateTempFile = 7,
};
// The text of an error code ("" for codes outside the table).
std::string BackupErrorText(int32_t Error);

// One stored file as List sees it.
struct TBackupEntry {
    std::string Name;   // the stored name, UTF-8
    uint32_t Date = 0;  // DOS date-time
    uint64_t Size = 0;  // bytes after decoding
};

// The archive name that stands for BackupStream / RestoreStream.
inline const char* const BackupStreamName = ":STREAM";

// Name of volume Number (1..999) of an archive: the archive name itself for volume 1, else the
// name with its extension replaced by "." and three digits (archive.zrw -> archive.002).
std::string BackupVolumeName(const std::string& ArchiveName, int Number);

class TBackupFile {
public:
    TBackupFile();
    ~TBackupFile();
    TBackupFile(const TBackupFile&) = delete;
    TBackupFile& operator=(const TBackupFile&) = delete;

    // Always "3.00"; setting it does nothing.
    std::string Version() const { return "3.00"; }
    void SetVersion(const std::string&) {}

    TBackupMode BackupMode() const { return FBackupMode; }
    // Choosing the incremental mode also asks for the archive attribute to be cleared.
    void SetBackupMode(TBackupMode Value);

    std::string BackupTitle;
    TCompressionLevel CompressionLevel = clFastest;
    TRestoreMode RestoreMode = rmAll;
    // Volume size in bytes; 0 writes one volume. A size that cannot hold one block (below
    // MinVolumeSize) is refused, since every volume would end before its first block.
    int32_t MaxSize = 0;
    // Linux keeps no archive attribute: every file counts as changed, and clearing is a no-op.
    bool SetArchiveFlag = false;
    bool RestoreFullPath = false;
    bool SaveFileID = false;

    TProgressEvent OnProgress;
    TNeedDiskEvent OnNeedDisk;
    TRestoreFileEvent OnRestoreFile;
    TBackupErrorEvent OnError;
    TBackupMessageBox MessageBox;
    TProcessMessages ProcessMessages;

    // Used in place of a file when the archive name is ":STREAM"; never freed here.
    TMemoryStream* BackupStream = nullptr;
    TMemoryStream* RestoreStream = nullptr;

    // Stores the files that the masks name (a file name with '*' and '?' in its last part,
    // optionally followed by whitespace and "/s" or "/S" to search the subfolders too). True
    // when the whole archive was written and put in place.
    bool Backup(const std::vector<std::string>& Files, const std::string& ArchiveName);
    // Restores the archive into TargetFolder by RestoreMode. True when no error was set and the
    // run was not stopped; false at once (no events) when the archive file does not exist.
    // Throws EBackupError for an archive that cannot be read. An empty TargetFolder means the
    // current folder: stored names are then used as relative paths, and absolute ones refused.
    bool Restore(const std::string& ArchiveName, const std::string& TargetFolder);
    // Walks the whole archive like Restore but writes nothing: one entry per stored file (the
    // file list entry left out) with its decoded size. Same result, events and errors as Restore.
    bool List(const std::string& ArchiveName, std::vector<TBackupEntry>& Entries);

    // With KeepRestored set, Restore replaces no target: each file is decoded whole into a synced
    // temporary file beside its target and kept, and Restore answers true only when every file of
    // the archive was. The caller then puts the kept files in place one by one, in the order it
    // needs (several files that must change together), or lets them go: a kept file not placed is
    // removed with its TBackupFile (or by DiscardRestored, or the next run), and one that a crash
    // left behind is a temporary file of an atomic write, removed by the next write in its folder.
    bool KeepRestored = false;
    // The targets of the kept files, in archive order (a name stored twice: twice).
    std::vector<std::string> RestoredTargets() const;
    // Where the bytes of kept file Index lie until it is placed.
    std::string RestoredTempPath(size_t Index) const;
    // Renames kept file Index over its target and gives it its stored time; false when it fails
    // (the target then stays as it was) or was placed already.
    bool PlaceRestored(size_t Index);
    void DiscardRestored();

    // Error code of the last run (0 = none) and the name of the entry being processed.
    int32_t ErrorCode() const { return FErrorCode; }
    const std::string& CurrentName() const { return FCurrentName; }

    // Bytes of a file per block, and the room a volume keeps free for the block in progress.
    static constexpr int32_t PieceSize = 16384;
    static constexpr int32_t VolumeReserve = PieceSize + 100;
    // The smallest MaxSize with room for one block after a data segment's signature.
    static constexpr int32_t MinVolumeSize = VolumeReserve + 4 + 1;

private:
    friend class TArchiveReaderRun;
    friend class TArchiveWriterRun;

    void SetError(int32_t Error);
    void ReportError();
    void Progress(const std::string& Name, uint64_t Processed, uint64_t Total);
    bool AskForDisk(int Number);
    bool RunRead(const std::string& ArchiveName, const std::string& TargetFolder, std::vector<TBackupEntry>* Listing);

    TBackupMode FBackupMode = bmAll;
    int32_t FErrorCode = 0;
    bool FContinue = true;
    std::string FCurrentName;
    std::vector<std::unique_ptr<TRestoredFile>> FKept;
};
