#include "uBackupFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>

#include "base/AtomicFile.h"
#include "base/GbkCodec.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "uDosDateTime.h"
#include "uLzrw1kh.h"

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Archive layout. All integers are 32-bit little-endian signed; texts are raw GBK bytes.
//
//   header   title length, title, total bytes, file count
//   entry    name length (> 0), name, DOS date, data segment          (repeated)
//   end      0 where the next name length would stand
//   volume   entry "NEXT:DISK" + three digits (no date); the next volume opens with a data
//            segment continuing the same file, then the following entries
//
//   EC2 data segment   "EC2" 0, blocks, 0
//       block          n > 0 and n bytes of one zlib stream of one piece of the file, or
//                      -n and n bytes of the piece stored as it is
//   ECS data segment   "ECS" 0, remaining count, blocks of n and n bytes of one LZRW1-KH block;
//                      the count shrinks by n + 4 per block and the segment ends at 0 or less
// ---------------------------------------------------------------------------------------------
namespace {

const uint8_t kSigEC2[4] = {'E', 'C', '2', 0};
const uint8_t kSigECS[4] = {'E', 'C', 'S', 0};
const std::string kFileListName = "FILE:LIST";
const std::string kNextDiskName = "NEXT:DISK";
constexpr int kMaxVolumes = 999;

// Bounds on what an archive may declare: names are paths, the title a short text, a block
// holds one piece (compressed into a buffer of the piece size, or stored raw).
constexpr int32_t kMaxNameLength = 32767;
constexpr int32_t kMaxTitleLength = 65535;
constexpr int32_t kMaxBlock = TBackupFile::PieceSize;

const char* const kTextCannotReadArchive = "Cannot read archive";
const char* const kTextInvalidArchiveType = "Invalid archive type";

[[noreturn]] void ThrowCannotRead() { throw EBackupError(kTextCannotReadArchive); }

int ZLibLevel(TCompressionLevel Level) {
    switch (Level) {
    case clFastest: return 1;
    case clNone: return 0;
    case clDefault: return Z_DEFAULT_COMPRESSION;
    case clMax: return 9;
    }
    return Z_DEFAULT_COMPRESSION;
}

// A name is stored as GBK; a path that GBK cannot carry would come back as another name.
bool EncodeStoredName(const std::string& Utf8, std::string& Gbk) {
    return TryUtf8ToGbk(Utf8, Gbk) && !Gbk.empty() && GbkToUtf8(Gbk) == Utf8;
}

// ---- mask expansion --------------------------------------------------------------------------

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Windows wildcards over one name: '*' any run, '?' one character (a whole UTF-8 sequence);
// "*.*" also matches names without a dot. Case is kept, as Linux names are case-sensitive.
bool MatchWildcard(const char* p, const char* n) {
    while (*p) {
        if (*p == '*') {
            while (*p == '*') ++p;
            if (!*p) return true;
            for (const char* k = n; *k; ++k)
                if (MatchWildcard(p, k)) return true;
            return false;
        }
        if (!*n) return false;
        if (*p == '?') {
            ++n;
            while ((static_cast<unsigned char>(*n) & 0xC0) == 0x80) ++n;
            ++p;
            continue;
        }
        if (*p != *n) return false;
        ++p;
        ++n;
    }
    return !*n;
}

bool MatchMask(const std::string& Pattern, const std::string& Name) {
    if (Pattern == "*.*") return true;
    return MatchWildcard(Pattern.c_str(), Name.c_str());
}

// The path with symbolic links and "." / ".." resolved, for telling whether two names are the same file.
std::string CanonicalName(const std::string& Path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(Path), ec), ec);
    if (ec) return fs::absolute(fs::path(Path), ec).lexically_normal().string();
    return p.string();
}

struct TCollector {
    std::vector<std::string> Files;  // absolute paths, case kept
    std::set<std::string> Seen;      // canonical names of Files
    std::string ArchiveCanonical;    // "" for a stream archive
    std::set<std::string> VisitedFolders;

    void AddFile(const std::string& Path) {
        // A temporary file of an atomic write that a crash left behind is no file of the user's.
        if (IsAtomicTempName(Path)) return;
        std::string canon = CanonicalName(Path);
        if (!ArchiveCanonical.empty() && canon == ArchiveCanonical) return;
        if (!Seen.insert(canon).second) return;
        Files.push_back(Path);
    }

    void Expand(const std::string& Folder, const std::string& Pattern, bool Subfolders) {
        std::error_code ec;
        if (Subfolders && !VisitedFolders.insert(CanonicalName(Folder)).second) return;
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(fs::path(Folder), ec), end; !ec && it != end; it.increment(ec))
            entries.push_back(*it);
        // A fixed order, so that an archive of the same files comes out the same.
        std::sort(entries.begin(), entries.end(),
                  [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
        for (const auto& e : entries) {
            const std::string name = e.path().filename().string();
            if (name == "." || name == "..") continue;
            std::error_code sec;
            if (e.is_directory(sec)) {
                // Every real subfolder is searched, whatever the mask: the option means "the
                // files of the subfolders too". Links to folders are not followed, so a link
                // cycle cannot keep the search going.
                if (Subfolders && !e.is_symlink(sec)) Expand(Folder + name + "/", Pattern, true);
                continue;
            }
            // Only regular files: reading a pipe or a device could block or never end.
            if (!e.is_regular_file(sec)) continue;
            if (MatchMask(Pattern, name)) AddFile(Folder + name);
        }
    }

    void ExpandMask(const std::string& Mask) {
        std::string m = Trim(Mask);
        bool subfolders = false;
        // The option stands apart from the name ("/data/*.dat /s"), since on Linux "/s" may
        // begin a folder name ("/srv/...").
        if (m.size() >= 3 && m[m.size() - 2] == '/' && (m.back() == 's' || m.back() == 'S') &&
            std::isspace(static_cast<unsigned char>(m[m.size() - 3]))) {
            subfolders = true;
            m = Trim(m.substr(0, m.size() - 2));
        }
        if (m.empty()) return;
        std::error_code ec;
        std::string abs = fs::absolute(fs::path(m), ec).lexically_normal().string();
        if (ec || abs.empty()) return;
        size_t slash = abs.rfind('/');
        if (slash == std::string::npos) return;
        std::string folder = abs.substr(0, slash + 1);
        std::string pattern = abs.substr(slash + 1);
        if (pattern.empty()) return;
        Expand(folder, pattern, subfolders);
    }
};

// ---- input -----------------------------------------------------------------------------------

class TArchiveInput {
public:
    virtual ~TArchiveInput() = default;
    virtual size_t Read(void* Buffer, size_t Count) = 0;
};

class TFileInput : public TArchiveInput {
public:
    // Only a regular file is read: opening a pipe or a device could block or never end.
    explicit TFileInput(const std::string& Name) : FFile(nullptr) {
        int fd = ::open(Name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(FFile = ::fdopen(fd, "rb"))) ::close(fd);
    }
    ~TFileInput() override {
        if (FFile) std::fclose(FFile);
    }
    bool IsOpen() const { return FFile != nullptr; }
    size_t Read(void* Buffer, size_t Count) override { return FFile ? std::fread(Buffer, 1, Count, FFile) : 0; }

private:
    FILE* FFile;
};

class TStreamInput : public TArchiveInput {
public:
    explicit TStreamInput(TMemoryStream& Stream) : FStream(Stream) {}
    size_t Read(void* Buffer, size_t Count) override { return FStream.Read(Buffer, Count); }

private:
    TMemoryStream& FStream;
};

// ---- where decoded bytes go ------------------------------------------------------------------

class TSink {
public:
    virtual ~TSink() = default;
    virtual bool Put(const uint8_t* Data, size_t Count) = 0;
    virtual bool CountsProgress() const = 0;
};

}  // namespace

// A restored file: its bytes are gathered and written through the suite's one atomic writer, which
// makes the files of an account folder private (0600) and replaces the target only when whole.
class TRestoredFile {
public:
    TRestoredFile(std::string Target, uint32_t Date = 0) : FTarget(std::move(Target)), FDate(Date) {}
    bool Write(const void* Data, size_t Count) {
        if (!FStarted) {
            FStarted = true;
            FOpened = FFile.Begin(FTarget);
        }
        return FOpened && FFile.Write(Data, Count);
    }
    // The temporary file complete and synced; the target still untouched.
    bool Finish() {
        if (!FStarted && !Write(nullptr, 0)) return false;
        return FOpened && FFile.Finish();
    }
    // Puts the file in place of its target, then gives it its stored modification time.
    bool Place() {
        if (!FOpened || !FFile.Commit()) return false;
        time_t when;
        if (DosDateTimeToUnix(FDate, when)) {
            struct timespec times[2];
            times[0].tv_sec = when;
            times[0].tv_nsec = 0;
            times[1] = times[0];
            ::utimensat(AT_FDCWD, FTarget.c_str(), times, 0);
        }
        return true;
    }
    void SetDate(uint32_t Date) { FDate = Date; }
    const std::string& Target() const { return FTarget; }
    const std::string& TempPath() const { return FFile.TempPath(); }

private:
    std::string FTarget;
    uint32_t FDate;
    // Opened with the first bytes, so that an entry that is never decoded touches nothing.
    TAtomicWriter FFile;
    bool FStarted = false;
    bool FOpened = false;
};

namespace {

class TFileSink : public TSink {
public:
    explicit TFileSink(const std::string& Target) : File(std::make_unique<TRestoredFile>(Target)) {}
    bool Put(const uint8_t* Data, size_t Count) override { return File->Write(Data, Count); }
    bool CountsProgress() const override { return true; }
    std::unique_ptr<TRestoredFile> File;
};

// Adds up the decoded size of one listed entry (by index: the list grows while volumes follow).
class TCountSink : public TSink {
public:
    TCountSink(std::vector<TBackupEntry>& List, size_t Index) : FList(List), FIndex(Index) {}
    bool Put(const uint8_t*, size_t Count) override {
        FList[FIndex].Size += Count;
        return true;
    }
    bool CountsProgress() const override { return false; }

private:
    std::vector<TBackupEntry>& FList;
    size_t FIndex;
};

// Inflates one zlib stream that must end within PieceSize bytes of output.
bool InflateBlock(const std::vector<uint8_t>& In, std::vector<uint8_t>& Out) {
    Out.resize(TBackupFile::PieceSize);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(In.data());
    z.avail_in = uInt(In.size());
    z.next_out = Out.data();
    z.avail_out = uInt(Out.size());
    int rc = inflate(&z, Z_FINISH);
    size_t produced = Out.size() - z.avail_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return false;
    Out.resize(produced);
    return true;
}

// Where a stored name lands, or "" when it must not be restored: empty names, control
// characters, absolute names without a target folder, and any "." or ".." that a joined path
// would walk through. Folder is "" or ends with '/'. Both separators count, since archives
// written on Windows use '\'.
std::string RestoreTargetOf(const std::string& Folder, const std::string& Stored, bool FullPath) {
    if (Stored.empty()) return "";
    for (unsigned char c : Stored)
        if (c < 0x20 || c == 0x7F) return "";
    auto isSep = [](char c) { return c == '/' || c == '\\'; };
    const bool hasDrive = Stored.size() >= 2 && Stored[1] == ':' && std::isalpha(static_cast<unsigned char>(Stored[0]));

    std::vector<std::string> parts;
    std::string cur;
    for (char c : Stored) {
        if (isSep(c)) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    auto bad = [](const std::string& p) { return p == "." || p == ".."; };

    if (!Folder.empty() && !FullPath) {
        const std::string& name = parts.back();
        if (name.empty() || bad(name) || (parts.size() == 1 && hasDrive)) return "";
        return Folder + name;
    }
    if (Folder.empty() && (isSep(Stored[0]) || hasDrive)) return "";
    if (hasDrive) parts.front().erase(0, 2);  // the drive part is dropped
    std::string rel;
    for (const auto& p : parts) {
        if (p.empty()) continue;
        if (bad(p)) return "";
        if (!rel.empty()) rel += '/';
        rel += p;
    }
    if (rel.empty() || isSep(Stored.back())) return "";
    return Folder + rel;
}

bool PathExists(const std::string& Path, struct stat& St) { return ::lstat(Path.c_str(), &St) == 0; }

// The non-empty elements of a path with links, "." and ".." resolved as far as it exists.
std::vector<std::string> ResolvedElements(const fs::path& Path, bool& Ok) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(Path, ec), ec);
    Ok = !ec;
    std::vector<std::string> parts;
    for (const auto& e : p)
        if (!e.empty() && e != "/") parts.push_back(e.string());
    return parts;
}

// True when the folder of Target, with links followed, lies within Folder ("" = the current
// folder). The stored name alone cannot leave it, but a link already in the folder could lead
// elsewhere.
bool StaysWithin(const std::string& Folder, const std::string& Target) {
    bool ok1 = false, ok2 = false;
    const auto folder = ResolvedElements(Folder.empty() ? fs::path(".") : fs::path(Folder), ok1);
    const fs::path parentPath = fs::path(Target).parent_path();
    const auto parent = ResolvedElements(parentPath.empty() ? fs::path(".") : parentPath, ok2);
    return ok1 && ok2 && parent.size() >= folder.size() && std::equal(folder.begin(), folder.end(), parent.begin());
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string BackupErrorText(int32_t Error) {
    switch (Error) {
    case beCannotReadFile: return "Cannot read file";
    case beOverwritingFailed: return "Overwriting file failed";
    case beCannotReadArchive: return kTextCannotReadArchive;
    case beCannotWriteArchive: return "Cannot write to archive";
    case beInvalidArchiveType: return kTextInvalidArchiveType;
    case beCompressionError: return "Compression error";
    case beCannotCreateTempFile: return "Cannot create temporary file to save the file IDs";
    }
    return "";
}

std::string BackupVolumeName(const std::string& ArchiveName, int Number) {
    if (Number <= 1) return ArchiveName;
    char ext[8];
    std::snprintf(ext, sizeof ext, ".%03d", Number % 1000);
    size_t slash = ArchiveName.find_last_of('/');
    size_t dot = ArchiveName.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return ArchiveName.substr(0, dot) + ext;
    return ArchiveName + ext;
}

void TBackupFile::SetBackupMode(TBackupMode Value) {
    FBackupMode = Value;
    SetArchiveFlag = Value == bmIncremental;
}

void TBackupFile::SetError(int32_t Error) { FErrorCode = Error; }

void TBackupFile::ReportError() {
    if (FErrorCode == 0) return;
    const std::string text = BackupErrorText(FErrorCode);
    if (OnError) {
        OnError(this, FErrorCode, text);
    } else if (MessageBox) {
        MessageBox(text, false);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void TBackupFile::Progress(const std::string& Name, uint64_t Processed, uint64_t Total) {
    if (!OnProgress) return;
    TPercentage percent = Total > 0 ? TPercentage(std::min<uint64_t>(100, Processed * 100 / Total)) : 0;
    OnProgress(this, Name, percent, FContinue);
}

bool TBackupFile::AskForDisk(int Number) {
    bool go = FContinue;
    if (OnNeedDisk) {
        OnNeedDisk(this, uint16_t(Number), go);
    } else if (MessageBox) {
        go = MessageBox("Please insert disk " + std::to_string(Number) + " and click OK to continue.", true);
    }
    FContinue = go;
    return go;
}

// ---- Backup ----------------------------------------------------------------------------------

class TArchiveWriterRun {
public:
    TArchiveWriterRun(TBackupFile& Owner, const std::string& ArchiveName)
        : B(Owner), FArchiveName(ArchiveName), FUseStream(ArchiveName == BackupStreamName) {}

    bool Run(const std::vector<std::string>& Masks);

private:
    // One source of pieces: a file being stored, or the file list text held in memory.
    struct TPieceSource {
        int Fd = -1;
        const std::string* Text = nullptr;
        size_t TextPos = 0;
        bool Error = false;
        ~TPieceSource() {
            if (Fd >= 0) ::close(Fd);
        }
        size_t Next(uint8_t* Buf) {
            if (Text) {
                size_t n = std::min<size_t>(TBackupFile::PieceSize, Text->size() - TextPos);
                std::memcpy(Buf, Text->data() + TextPos, n);
                TextPos += n;
                return n;
            }
            size_t got = 0;
            while (got < size_t(TBackupFile::PieceSize)) {
                ssize_t r = ::read(Fd, Buf + got, TBackupFile::PieceSize - got);
                if (r < 0) {
                    if (errno == EINTR) continue;
                    Error = true;
                    return 0;
                }
                if (r == 0) break;
                got += size_t(r);
            }
            return got;
        }
    };

    bool Put(const void* Data, size_t Count) {
        if (FUseStream) {
            B.BackupStream->Write(Data, Count);
            return true;
        }
        if (!FVolumes.empty() && FVolumes.back()->Write(Data, Count)) return true;
        B.SetError(beCannotWriteArchive);
        B.FContinue = false;
        return false;
    }
    bool PutI32(int32_t V) {
        uint8_t b[4] = {uint8_t(V), uint8_t(V >> 8), uint8_t(V >> 16), uint8_t(V >> 24)};
        return Put(b, 4);
    }
    uint64_t Position() const {
        if (FUseStream) return B.BackupStream->Position();
        return FVolumes.empty() ? 0 : FVolumes.back()->Position();
    }
    bool OpenVolume(int Number) {
        // An archive holds the password hashes and every trade: the owner's alone.
        // The archive goes where the user chose: a missing folder is an error, not made anew.
        TAtomicWriteOptions options;
        options.NewFileMode = 0600;
        options.Private = true;
        options.CreateFolders = false;
        auto v = std::make_unique<TAtomicWriter>();
        if (!v->Begin(BackupVolumeName(FArchiveName, Number), options)) {
            B.SetError(beCannotWriteArchive);
            B.FContinue = false;
            return false;
        }
        FVolumes.push_back(std::move(v));
        return true;
    }
    bool RoomForBlock() const { return B.MaxSize == 0 || Position() < uint64_t(B.MaxSize - TBackupFile::VolumeReserve); }
    void WriteBlock(const uint8_t* Piece, size_t Size);
    void WriteData(TPieceSource& Source, const std::string& EntryName);

    TBackupFile& B;
    std::string FArchiveName;
    bool FUseStream;
    std::vector<std::unique_ptr<TAtomicWriter>> FVolumes;
    uint64_t FTotal = 0;
    uint64_t FProcessed = 0;
    std::vector<uint8_t> FPacked = std::vector<uint8_t>(TBackupFile::PieceSize);
};

void TArchiveWriterRun::WriteBlock(const uint8_t* Piece, size_t Size) {
    // A fresh stream per piece, so that any block can be decoded on its own.
    z_stream z{};
    if (deflateInit(&z, ZLibLevel(B.CompressionLevel)) != Z_OK) {
        B.SetError(beCompressionError);
        B.FContinue = false;
        return;
    }
    z.next_in = const_cast<Bytef*>(Piece);
    z.avail_in = uInt(Size);
    z.next_out = FPacked.data();
    z.avail_out = uInt(FPacked.size());
    int rc = deflate(&z, Z_FINISH);
    size_t packed = FPacked.size() - z.avail_out;
    deflateEnd(&z);
    if (rc == Z_STREAM_END) {
        if (PutI32(int32_t(packed))) Put(FPacked.data(), packed);
    } else if (rc == Z_OK || rc == Z_BUF_ERROR) {
        // Does not fit the piece size compressed: stored as it is.
        if (PutI32(-int32_t(Size))) Put(Piece, Size);
    } else {
        B.SetError(beCompressionError);
        B.FContinue = false;
    }
}

void TArchiveWriterRun::WriteData(TPieceSource& Source, const std::string& EntryName) {
    std::vector<uint8_t> piece(TBackupFile::PieceSize);
    size_t have = Source.Next(piece.data());
    int volume = int(FVolumes.size());
    for (;;) {
        if (Source.Error) break;
        if (!Put(kSigEC2, 4)) return;
        while (have > 0 && B.FContinue && RoomForBlock()) {
            WriteBlock(piece.data(), have);
            if (!B.FContinue) break;
            FProcessed += have;
            if (B.ProcessMessages) B.ProcessMessages();
            B.Progress(EntryName, FProcessed, FTotal);
            have = Source.Next(piece.data());
            if (Source.Error) break;
        }
        if (Source.Error) break;
        if (!PutI32(0)) return;
        if (have == 0 || !B.FContinue) return;

        // The volume is full: name the next one, close this one and ask for the next.
        const int next = volume + 1;
        if (next > kMaxVolumes) {
            B.SetError(beCannotWriteArchive);
            B.FContinue = false;
            return;
        }
        char name[24];
        std::snprintf(name, sizeof name, "NEXT:DISK%03d", next);
        if (!PutI32(int32_t(std::strlen(name))) || !Put(name, std::strlen(name))) return;
        if (!FVolumes.back()->Finish()) {
            B.SetError(beCannotWriteArchive);
            B.FContinue = false;
            return;
        }
        if (!B.AskForDisk(next)) return;
        if (!OpenVolume(next)) return;
        volume = next;
    }
    B.SetError(beCannotReadFile);
    B.FContinue = false;
}

bool TArchiveWriterRun::Run(const std::vector<std::string>& Masks) {
    TCollector collector;
    if (!FUseStream) collector.ArchiveCanonical = CanonicalName(FArchiveName);
    for (const auto& mask : Masks) collector.ExpandMask(mask);
    B.Progress("", 0, 0);

    // Totals and the file list over the files that exist now.
    std::string fileList;
    int32_t count = 0;
    for (const auto& f : collector.Files) {
        struct stat st {};
        if (::stat(f.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        FTotal += uint64_t(st.st_size);
        ++count;
        if (B.SaveFileID)
            // A name GBK cannot carry stops the archive when its file comes (EncodeStoredName).
            fileList += Utf8ToGbkLossy(f) + "\t" + std::to_string(UnixToDosDateTime(st.st_mtime)) + "=" +
                        std::to_string(uint64_t(st.st_size)) + "\r\n";
    }
    // The file list is kept in memory rather than in a temporary file: it is small, and nothing
    // can be left behind in the temporary folder.
    if (B.SaveFileID) FTotal += fileList.size();

    bool ok = true;
    if (B.MaxSize < 0 || (B.MaxSize > 0 && (B.MaxSize < TBackupFile::MinVolumeSize || FUseStream))) {
        // Volumes too small for one block would follow each other without end; a stream has no next volume.
        B.SetError(beCannotWriteArchive);
        B.FContinue = false;
        ok = false;
    } else if (FUseStream ? B.BackupStream == nullptr : !OpenVolume(1)) {
        B.SetError(beCannotWriteArchive);
        B.FContinue = false;
        ok = false;
    }

    if (ok) {
        std::string title;
        if (!TryUtf8ToGbk(B.BackupTitle, title)) {
            B.SetError(beCannotWriteArchive);
            B.FContinue = false;
            ok = false;
        }
        title = CutGbk(title, kMaxTitleLength);
        ok = ok && PutI32(int32_t(title.size())) && Put(title.data(), title.size()) &&
             PutI32(int32_t(std::min<uint64_t>(FTotal, INT32_MAX))) && PutI32(count);
    }

    if (ok && B.SaveFileID && B.FContinue) {
        TPieceSource src;
        src.Text = &fileList;
        B.FCurrentName = kFileListName;
        ok = PutI32(int32_t(kFileListName.size())) && Put(kFileListName.data(), kFileListName.size()) &&
             PutI32(int32_t(UnixToDosDateTime(std::time(nullptr))));
        if (ok) WriteData(src, kFileListName);
    }
    for (size_t i = 0; ok && B.FContinue && i < collector.Files.size(); ++i) {
        const std::string& path = collector.Files[i];
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) continue;  // gone since the list was made
        B.FCurrentName = path;
        std::string stored;
        TPieceSource src;
        if (EncodeStoredName(path, stored) && int32_t(stored.size()) <= kMaxNameLength)
            src.Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (src.Fd < 0 || ::fstat(src.Fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            B.SetError(beCannotReadFile);
            B.FContinue = false;
            break;
        }
        if (!PutI32(int32_t(stored.size())) || !Put(stored.data(), stored.size()) ||
            !PutI32(int32_t(UnixToDosDateTime(st.st_mtime))))
            break;
        WriteData(src, path);
        // Linux keeps no archive attribute, so there is nothing to clear with SetArchiveFlag.
    }

    bool result = false;
    if (ok && B.FContinue && PutI32(0)) {
        result = true;
        if (!FUseStream) {
            // Earlier volumes were closed when they filled up; all are put in place only now
            // that every one of them is complete.
            if (!FVolumes.back()->Finish()) result = false;
            for (auto& v : FVolumes)
                if (result && !v->Commit()) result = false;
            if (!result) B.SetError(beCannotWriteArchive);
        }
    }
    FVolumes.clear();  // whatever was not put in place is removed
    B.Progress("", 100, 100);
    return result;
}

bool TBackupFile::Backup(const std::vector<std::string>& Files, const std::string& ArchiveName) {
    FErrorCode = 0;
    FContinue = true;
    FCurrentName.clear();
    bool result = TArchiveWriterRun(*this, ArchiveName).Run(Files);
    ReportError();
    return result;
}

// ---- Restore and List ------------------------------------------------------------------------

class TArchiveReaderRun {
public:
    TArchiveReaderRun(TBackupFile& Owner, const std::string& ArchiveName, const std::string& Folder,
                      std::vector<TBackupEntry>* Listing)
        : B(Owner), FArchiveName(ArchiveName), FFolder(Folder), FListing(Listing) {}

    void Run();

private:
    void ReadExact(void* Buffer, size_t Count) {
        if (FInput->Read(Buffer, Count) != Count) ThrowCannotRead();
    }
    int32_t ReadI32() {
        uint8_t b[4];
        ReadExact(b, 4);
        return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    std::vector<uint8_t> ReadBytes(size_t Count) {
        std::vector<uint8_t> v(Count);
        if (Count) ReadExact(v.data(), Count);
        return v;
    }
    void OpenVolume(const std::string& Name) {
        if (Name == BackupStreamName) {
            if (!B.RestoreStream) ThrowCannotRead();
            FInput = std::make_unique<TStreamInput>(*B.RestoreStream);
            return;
        }
        auto f = std::make_unique<TFileInput>(Name);
        if (!f->IsOpen()) ThrowCannotRead();
        FInput = std::move(f);
    }
    // Decodes one data segment into Sink, or passes over it when Sink is null. Returns with
    // FContinue false when it was stopped or failed.
    void ReadData(TSink* Sink);
    bool Deliver(TSink* Sink, const std::vector<uint8_t>& Bytes);
    void NextVolume(int Number);
    void FinishPending();
    bool DoRestoreByMode(const std::string& Target, uint32_t Date);

    TBackupFile& B;
    std::string FArchiveName;
    std::string FFolder;
    std::vector<TBackupEntry>* FListing;
    std::unique_ptr<TArchiveInput> FInput;
    int FVolume = 1;
    int64_t FTotal = 0;
    uint64_t FProcessed = 0;

    // The file being restored stays open until the next entry shows that no volume continues it.
    std::unique_ptr<TFileSink> FPending;
    uint32_t FPendingDate = 0;
    // Where the bytes of the current entry go when a volume continues it (may be null: skipped).
    TSink* FCurrentSink = nullptr;
    std::unique_ptr<TCountSink> FCounter;
    std::vector<uint8_t> FDecoded;
};

bool TArchiveReaderRun::Deliver(TSink* Sink, const std::vector<uint8_t>& Bytes) {
    if (!Sink->Put(Bytes.data(), Bytes.size())) {
        B.SetError(beCannotReadFile);
        B.FContinue = false;
        return false;
    }
    if (Sink->CountsProgress()) {
        FProcessed += Bytes.size();
        B.Progress(B.FCurrentName, FProcessed, FTotal > 0 ? uint64_t(FTotal) : 0);
    }
    return true;
}

void TArchiveReaderRun::ReadData(TSink* Sink) {
    uint8_t sig[4];
    ReadExact(sig, 4);
    if (std::memcmp(sig, kSigEC2, 4) == 0) {
        while (B.FContinue) {
            const int32_t n = ReadI32();
            if (n == 0) break;
            if (n > kMaxBlock || n < -kMaxBlock) ThrowCannotRead();
            std::vector<uint8_t> block = ReadBytes(size_t(n > 0 ? n : -int64_t(n)));
            if (Sink) {
                if (n > 0) {
                    if (!InflateBlock(block, FDecoded)) {
                        B.SetError(beCompressionError);
                        B.FContinue = false;
                        return;
                    }
                    if (!Deliver(Sink, FDecoded)) return;
                } else if (!Deliver(Sink, block)) {
                    return;
                }
            }
            if (B.ProcessMessages) B.ProcessMessages();
        }
        return;
    }
    if (std::memcmp(sig, kSigECS, 4) == 0) {
        int64_t remaining = ReadI32();
        while (remaining > 0 && B.FContinue) {
            const int32_t n = ReadI32();
            if (n <= 0 || size_t(n) > Lzrw1khMaxBlock) ThrowCannotRead();
            std::vector<uint8_t> block = ReadBytes(size_t(n));
            remaining -= int64_t(n) + 4;
            if (Sink) {
                if (!Lzrw1khDecompress(block.data(), block.size(), FDecoded)) {
                    B.SetError(beCompressionError);
                    B.FContinue = false;
                    return;
                }
                if (!Deliver(Sink, FDecoded)) return;
            }
            if (B.ProcessMessages) B.ProcessMessages();
        }
        return;
    }
    throw EBackupError(kTextInvalidArchiveType);
}

void TArchiveReaderRun::FinishPending() {
    if (!FPending) return;
    FPending->File->SetDate(FPendingDate);
    if (!FPending->File->Finish() || (!B.KeepRestored && !FPending->File->Place())) {
        B.SetError(beCannotReadFile);
        B.FContinue = false;
    } else if (B.KeepRestored) {
        B.FKept.push_back(std::move(FPending->File));
    }
    FPending.reset();
}

void TArchiveReaderRun::NextVolume(int Number) {
    // Volumes only move forward; a mark naming this volume or an earlier one would loop.
    if (Number <= FVolume || Number > kMaxVolumes || FArchiveName == BackupStreamName) ThrowCannotRead();
    FInput.reset();
    const bool canAskAgain = bool(B.OnNeedDisk) || bool(B.MessageBox);
    std::string name;
    std::error_code ec;
    for (;;) {
        B.AskForDisk(Number);
        name = BackupVolumeName(FArchiveName, Number);
        if (!B.FContinue || fs::exists(fs::path(name), ec)) break;
        if (!canAskAgain) {
            // Nobody to insert a disk: the volume is simply missing.
            B.FContinue = false;
            break;
        }
    }
    if (!B.FContinue) return;
    FVolume = Number;
    OpenVolume(name);
    ReadData(FCurrentSink);
}

bool TArchiveReaderRun::DoRestoreByMode(const std::string& Target, uint32_t Date) {
    struct stat st {};
    const bool exists = PathExists(Target, st);
    // DOS date-times compare as unsigned values: a larger one is newer.
    const bool older = exists && UnixToDosDateTime(st.st_mtime) < Date;
    switch (B.RestoreMode) {
    case rmAll: return true;
    case rmNoOverwrite: return !exists;
    case rmNewer: return !exists || older;
    case rmExisting: return exists;
    case rmExistingNewer: return older;
    }
    return false;
}

void TArchiveReaderRun::Run() {
    OpenVolume(FArchiveName);
    const int32_t titleLength = ReadI32();
    if (titleLength < 0 || titleLength > kMaxTitleLength) ThrowCannotRead();
    ReadBytes(size_t(titleLength));
    FTotal = ReadI32();
    ReadI32();  // file count: not needed to walk the entries

    do {
        const int32_t length = ReadI32();
        if (length == 0) break;
        if (length < 0 || length > kMaxNameLength) ThrowCannotRead();
        std::vector<uint8_t> raw = ReadBytes(size_t(length));
        const std::string stored(raw.begin(), raw.end());

        if (stored.compare(0, kNextDiskName.size(), kNextDiskName) == 0) {
            const std::string digits = stored.substr(kNextDiskName.size());
            if (digits.size() != 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                ThrowCannotRead();
            NextVolume(std::stoi(digits));
            continue;
        }

        FinishPending();
        if (!B.FContinue) break;
        const uint32_t date = uint32_t(ReadI32());
        B.FCurrentName = GbkToUtf8(stored);
        FCurrentSink = nullptr;
        if (stored == kFileListName) {
            ReadData(nullptr);  // nobody restores the file list
            continue;
        }
        if (FListing) {
            FListing->push_back(TBackupEntry{B.FCurrentName, date, 0});
            FCounter = std::make_unique<TCountSink>(*FListing, FListing->size() - 1);
            FCurrentSink = FCounter.get();
            ReadData(FCurrentSink);
            continue;
        }

        std::string target = RestoreTargetOf(FFolder, B.FCurrentName, B.RestoreFullPath);
        if (target.empty() || !StaysWithin(FFolder, target)) {
            // A name that would land outside the target folder, or nowhere: refused.
            B.SetError(beCannotReadFile);
            B.FContinue = false;
            break;
        }
        bool doRestore = DoRestoreByMode(target, date);
        if (B.OnRestoreFile) B.OnRestoreFile(&B, target, date, doRestore);
        if (doRestore) {
            const fs::path parent = fs::path(target).parent_path();
            if (!parent.empty()) {
                EnsureDirectory(parent.string());
                std::error_code ec;
                doRestore = fs::is_directory(parent, ec);
            }
        }
        if (!doRestore) {
            ReadData(nullptr);
            continue;
        }
        auto sink = std::make_unique<TFileSink>(target);
        FCurrentSink = sink.get();
        ReadData(FCurrentSink);
        if (B.FContinue) {
            FPending = std::move(sink);
            FPendingDate = date;
        } else {
            FCurrentSink = nullptr;  // the temporary file goes with the sink
        }
    } while (B.FContinue);

    if (B.FContinue) FinishPending();
    FPending.reset();  // a stopped or failed file never replaces its target
    FCurrentSink = nullptr;
}

bool TBackupFile::RunRead(const std::string& ArchiveName, const std::string& TargetFolder,
                          std::vector<TBackupEntry>* Listing) {
    std::string folder = TargetFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    if (ArchiveName != BackupStreamName) {
        std::error_code ec;
        if (!fs::exists(fs::path(ArchiveName), ec)) return false;
    }
    FErrorCode = 0;
    FContinue = true;
    FCurrentName.clear();
    DiscardRestored();
    try {
        TArchiveReaderRun(*this, ArchiveName, folder, Listing).Run();
    } catch (...) {
        DiscardRestored();  // an unreadable archive restores nothing of what it held
        throw;
    }
    const bool result = FErrorCode == 0 && FContinue;
    if (!result) DiscardRestored();
    Progress("", 100, 100);
    ReportError();
    return result;
}

bool TBackupFile::Restore(const std::string& ArchiveName, const std::string& TargetFolder) {
    return RunRead(ArchiveName, TargetFolder, nullptr);
}

bool TBackupFile::List(const std::string& ArchiveName, std::vector<TBackupEntry>& Entries) {
    Entries.clear();
    return RunRead(ArchiveName, "", &Entries);
}

TBackupFile::TBackupFile() = default;
TBackupFile::~TBackupFile() = default;

std::vector<std::string> TBackupFile::RestoredTargets() const {
    std::vector<std::string> targets;
    for (const auto& f : FKept) targets.push_back(f->Target());
    return targets;
}

std::string TBackupFile::RestoredTempPath(size_t Index) const {
    return Index < FKept.size() ? FKept[Index]->TempPath() : std::string();
}

bool TBackupFile::PlaceRestored(size_t Index) { return Index < FKept.size() && FKept[Index] && FKept[Index]->Place(); }

void TBackupFile::DiscardRestored() { FKept.clear(); }
