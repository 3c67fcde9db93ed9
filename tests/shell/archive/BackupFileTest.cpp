// TBackupFile: the archive layout it writes, round trips, masks, volumes, restore modes,
// stopping, and the archives (old and hostile) that it must read or refuse.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArchiveTestUtil.h"
#include "base/AtomicFile.h"
#include "base/GbkCodec.h"
#include "base/TMemoryStream.h"
#include "uBackupFile.h"
#include "uDosDateTime.h"

using namespace archtest;

namespace {

// Records what a run reported.
struct Recorder {
    // Each OnError call appends its code and text in order, so a test can check that a failure was
    // reported exactly once and with which text.
    std::vector<std::pair<int32_t, std::string>> errors;
    // Holds one pair per OnProgress call. The tests read an empty name as the run's start and end
    // reports, and a non-empty name as a report made while a file's blocks are processed.
    std::vector<std::pair<std::string, int>> progress;
    // Holds the volume numbers asked for through OnNeedDisk, in the order asked, so that writing
    // and reading can be checked to request the same sequence.
    std::vector<int> disks;
    // Replaces all three handlers on the given object. The lambdas capture this, so the Recorder
    // must outlive the run. A test that wants a different OnProgress must assign it after Attach,
    // as the stopping tests do.
    void Attach(TBackupFile& b) {
        b.OnError = [this](TBackupFile*, int32_t code, const std::string& text) { errors.push_back({code, text}); };
        // The continue flag is left untouched, so recording progress never stops a run.
        b.OnProgress = [this](TBackupFile*, const std::string& name, TPercentage p, bool&) {
            progress.push_back({name, p});
        };
        // The flag is left as it comes, so every volume request is answered by going on; the
        // volume tests rely on this to get all volumes written and read.
        b.OnNeedDisk = [this](TBackupFile*, uint16_t disk, bool&) { disks.push_back(disk); };
    }
};

// Outcome of reading an archive: the raised text, or "ok"/"false" with the error code.
std::string RestoreOutcome(TBackupFile& b, const std::string& archive, const std::string& folder) {
    try {
        bool ok = b.Restore(archive, folder);
        return (ok ? "ok" : "false") + std::string(" ") + std::to_string(b.ErrorCode());
    } catch (const EBackupError& e) {
        return e.what();
    }
}

// The seconds value is even because a DOS date-time keeps seconds in two-second steps. An odd
// value would not survive the round trip, and the MTime comparisons would fail.
const time_t kWhen = LocalTime(2021, 3, 4, 5, 6, 8);

}  // namespace

// ---- what the writer lays down ---------------------------------------------------------------

TEST(BackupLayout, HeaderEntryAndBlocksAtTheirOffsets) {
    // A fresh scratch folder per test. dir("x") gives the path of x inside it.
    ScratchDir dir;
    const std::string file = dir("src/Data.bin");
    // 16385 compressible bytes: one full piece and a piece of one byte.
    WriteFile(file, std::string(16385, 'A'));
    SetMTime(file, kWhen);
    TBackupFile b;
    b.BackupTitle = "T";
    b.CompressionLevel = clMax;
    ASSERT_TRUE(b.Backup({file}, dir("a.zrw")));

    // Walks the archive field by field. Integers are 4 bytes, and every string is preceded by its
    // length. A block of length 0 ends a file's segment, and a name length of 0 ends the archive.
    const Bytes d = ReadBytes(dir("a.zrw"));
    LayoutReader r(d);
    EXPECT_EQ(r.I32(), 1);                                    // 0: title length
    EXPECT_EQ(r.Str(1), "T");                                 // 4: title
    EXPECT_EQ(r.I32(), 16385);                                // 5: total bytes
    EXPECT_EQ(r.I32(), 1);                                    // 9: file count
    EXPECT_EQ(r.I32(), int32_t(file.size()));                 // 13: name length
    EXPECT_EQ(r.Str(file.size()), file);                      // 17: full path, case kept
    // The date is stored as the packed 32-bit DOS value, not as Unix time.
    EXPECT_EQ(uint32_t(r.I32()), UnixToDosDateTime(kWhen));   // file date
    EXPECT_EQ(r.Str(4), std::string("EC2\0", 4));             // data segment
    int32_t n1 = r.I32();
    ASSERT_GT(n1, 0);
    // Pieces are 16384 bytes, so the 16385-byte file gives a first block inflating to exactly
    // 16384 'A's and a second block holding the one left over.
    EXPECT_EQ(Inflate(r.Str(size_t(n1))), std::string(16384, 'A'));
    int32_t n2 = r.I32();
    ASSERT_GT(n2, 0);
    EXPECT_EQ(Inflate(r.Str(size_t(n2))), "A");
    EXPECT_EQ(r.I32(), 0);  // end of the segment
    EXPECT_EQ(r.I32(), 0);  // end of the archive
    // Checks that the end mark is the last thing written, with no padding or stray bytes after it.
    EXPECT_EQ(r.pos(), d.size());
}

// Random data does not shrink, so the writer keeps the piece as it is and marks it with the
// negated length: -16384 for the first full piece. Data is the joined content, so the 100-byte
// tail piece must decode too.
TEST(BackupLayout, IncompressiblePiecesAreStoredWithNegativeLengths) {
    ScratchDir dir;
    const std::string data = Random(16384 + 100, 1);
    WriteFile(dir("r.bin"), data);
    TBackupFile b;
    b.CompressionLevel = clMax;
    ASSERT_TRUE(b.Backup({dir("r.bin")}, dir("a.zrw")));
    ParsedArchive a = ParseVolume(ReadBytes(dir("a.zrw")));
    ASSERT_EQ(a.Entries.size(), 1u);
    EXPECT_EQ(a.Entries[0].BlockLengths[0], -16384);
    EXPECT_EQ(a.Entries[0].Data, data);
    EXPECT_TRUE(a.EndMark);
}

TEST(BackupLayout, FileListEntryComesFirst) {
    ScratchDir dir;
    WriteFile(dir("a.dat"), std::string("12345"));
    WriteFile(dir("b.dat"), std::string(""));
    SetMTime(dir("a.dat"), kWhen);
    SetMTime(dir("b.dat"), kWhen);
    TBackupFile b;
    // SaveFileID makes the writer put a FILE:LIST entry before the real files.
    b.SaveFileID = true;
    // The mask matches both files. The empty b.dat still gets an entry.
    ASSERT_TRUE(b.Backup({dir("*.dat")}, dir("a.zrw")));
    ParsedArchive a = ParseVolume(ReadBytes(dir("a.zrw")));
    const std::string date = std::to_string(UnixToDosDateTime(kWhen));
    // One line per file: the path, a tab, the DOS date in decimal, '=', the size, then CRLF.
    const std::string list = dir("a.dat") + "\t" + date + "=5\r\n" + dir("b.dat") + "\t" + date + "=0\r\n";
    ASSERT_EQ(a.Entries.size(), 3u);
    EXPECT_EQ(a.Entries[0].Name, "FILE:LIST");
    EXPECT_EQ(a.Entries[0].Data, list);
    // Three entries but a count of 2. The list's text, however, is added to the total: 5 bytes of
    // a.dat plus the list's length.
    EXPECT_EQ(a.Count, 2) << "the file list is not counted";
    EXPECT_EQ(a.Total, int32_t(5 + list.size())) << "but its text is in the total";
    EXPECT_TRUE(a.Entries[2].BlockLengths.empty()) << "an empty file gets a segment without blocks";
}

// ---- round trips -----------------------------------------------------------------------------

TEST(BackupRoundTrip, FilesComeBackByteExactWithTheirDates) {
    // Each case runs in its own scratch folder, so files from one case cannot leak into the next
    // case's Listing check.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        TCompressionLevel level;
    };
    const std::vector<Case> cases = {
        {"empty folder", {}, clMax},
        {"one full piece", {{"p16384.bin", Text(16384)}}, clMax},
        {"a full piece and one byte", {{"p16385.bin", Text(16385)}}, clFastest},
        {"incompressible", {{"noise.bin", Random(40000, 2)}}, clMax},
        {"level none", {{"plain.txt", Text(20000)}}, clNone},
        {"Chinese and upper-case names", {{"账户Ab.DAT", "x"}, {"README", Text(100)}, {"Account.dat", Text(3000)}}, clDefault},
        {"empty file", {{"empty", ""}}, clMax},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        for (const auto& [name, data] : c.files) {
            WriteFile(dir("src/" + name), data);
            SetMTime(dir("src/" + name), kWhen);
        }
        fs::create_directories(dir("src"));
        TBackupFile b;
        b.CompressionLevel = c.level;
        b.SaveFileID = true;
        // One recorder is attached to both the writer and the reader, so the errors check at the
        // end covers both runs.
        Recorder rec;
        rec.Attach(b);
        ASSERT_TRUE(b.Backup({dir("src/*")}, dir("a.zrw"))) << c.what;
        TBackupFile r;
        rec.Attach(r);
        ASSERT_TRUE(r.Restore(dir("a.zrw"), dir("out"))) << c.what;
        EXPECT_TRUE(rec.errors.empty()) << c.what;
        std::vector<std::string> expectedNames;
        for (const auto& [name, data] : c.files) {
            expectedNames.push_back(name);
            EXPECT_EQ(ReadFile(dir("out/" + name)), data) << c.what << ": " << name;
            // Restore must set the modified time from the stored DOS date, not leave it at the
            // time of writing.
            EXPECT_EQ(MTime(dir("out/" + name)), kWhen) << c.what << ": " << name;
        }
        std::sort(expectedNames.begin(), expectedNames.end());
        // Ensures out exists even when nothing was restored, so Listing has a folder to read in
        // the empty case.
        fs::create_directories(dir("out"));
        // Listing includes every file under out, so an extra or temporary file would fail the
        // comparison.
        EXPECT_EQ(Listing(dir("out")), expectedNames) << c.what << ": exactly the files, no leftovers";
    }
}

TEST(BackupRoundTrip, StreamsStandInForFiles) {
    ScratchDir dir;
    WriteFile(dir("x.txt"), Text(30000));
    TMemoryStream out;
    TBackupFile b;
    // With the name ":STREAM" the writer goes to BackupStream instead of a file, and the reader
    // takes RestoreStream.
    b.BackupStream = &out;
    ASSERT_TRUE(b.Backup({dir("x.txt")}, ":STREAM"));
    // The reader gets its own stream built from the bytes written, so it reads from the start,
    // independent of the writer's position.
    TMemoryStream in(out.Bytes());
    TBackupFile r;
    r.RestoreStream = &in;
    ASSERT_TRUE(r.Restore(":STREAM", dir("out")));
    EXPECT_EQ(ReadFile(dir("out/x.txt")), Text(30000));
    // A stream has no next volume.
    TMemoryStream other;
    b.BackupStream = &other;
    // With a size limit set, the data would have to go on in a second volume. A stream cannot
    // supply one, so Backup returns false with beCannotWriteArchive instead of writing an
    // unlimited stream.
    b.MaxSize = 20000;
    EXPECT_FALSE(b.Backup({dir("x.txt")}, ":STREAM"));
    EXPECT_EQ(b.ErrorCode(), beCannotWriteArchive);
}

TEST(BackupRoundTrip, ProgressStaysWithinBoundsAndEndsAtHundred) {
    ScratchDir dir;
    WriteFile(dir("a"), Random(50000, 4));
    WriteFile(dir("b"), Text(70000));
    TBackupFile b;
    Recorder rec;
    rec.Attach(b);
    ASSERT_TRUE(b.Backup({dir("a"), dir("b")}, dir("x.zrw")));
    // At least a start report, one per-file report and an end report.
    ASSERT_GE(rec.progress.size(), 3u);
    EXPECT_EQ(rec.progress.front(), std::make_pair(std::string(), 0));
    EXPECT_EQ(rec.progress.back(), std::make_pair(std::string(), 100));
    for (size_t i = 1; i < rec.progress.size(); ++i) {
        EXPECT_GE(rec.progress[i].second, rec.progress[i - 1].second);
        EXPECT_LE(rec.progress[i].second, 100);
    }
    // The first report after the start names the first file, so per-file reports carry the source
    // path.
    EXPECT_EQ(rec.progress[1].first, dir("a"));
}

// ---- masks -----------------------------------------------------------------------------------

namespace {
// Reads the archive's entry names through List, in stored order. The EXPECT inside reports a
// failure to list without stopping the calling test.
std::vector<std::string> StoredNames(const std::string& archive) {
    TBackupFile b;
    std::vector<TBackupEntry> entries;
    EXPECT_TRUE(b.List(archive, entries));
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.Name);
    return names;
}
}

// Every case writes into the same archive inside src, so the archive itself would match the wide
// masks and must be left out by name.
TEST(BackupMasks, WildcardsSubfoldersDuplicatesAndTheArchiveItself) {
    ScratchDir dir;
    const std::string s = dir("src/");
    WriteFile(s + "a.dat", "a");
    WriteFile(s + "B.DAT", "b");
    WriteFile(s + "noext", "n");
    WriteFile(s + "sub/c.dat", "c");
    WriteFile(s + "sub/deeper/d.txt", "d");
    WriteFile(s + "s", "a file named s");
    // Named after this process, which runs: the archive's own atomic write leaves them in place.
    const std::string tmpA = s + "a.dat.tmp" + std::to_string(getpid()) + "_0_1f";
    WriteFile(tmpA, "left by a crash");
    WriteFile(s + "B.DAT.tmp" + std::to_string(getpid()) + "_12_abc", "left by a crash");
    fs::create_directory_symlink("..", s + "sub/loop");  // must not send the search round in circles
    const std::string archive = s + "arch.zrw";
    // An older archive already sits at the target path, so "*.*" matches it on the first case too.
    WriteFile(archive, "old archive");

    struct Case {
        const char* what;
        std::vector<std::string> masks;
        std::vector<std::string> stored;
    } cases[] = {
        {"case is kept", {s + "*.dat"}, {s + "a.dat"}},
        {"*.* takes names without a dot too", {s + "*.*"}, {s + "B.DAT", s + "a.dat", s + "noext", s + "s"}},
        {"question mark", {s + "?.DAT"}, {s + "B.DAT"}},
        {"upper-case /S searches every subfolder",
         {s + "*.* /S"},
         {s + "B.DAT", s + "a.dat", s + "noext", s + "s", s + "sub/c.dat", s + "sub/deeper/d.txt"}},
        {"subfolders whose names do not match are searched", {s + "*.dat /s"}, {s + "a.dat", s + "sub/c.dat"}},
        {"listed twice, stored once", {s + "a.dat", s + "./a.dat", s + "sub/../a.dat"}, {s + "a.dat"}},
        {"a trailing /s without a space is a path", {s + "s"}, {s + "s"}},
        {"a file named like the archive is left out", {s + "arch.zrw", s + "a.dat"}, {s + "a.dat"}},
        {"temporary files of interrupted atomic writes are left out",
         {s + "*.*", tmpA},
         {s + "B.DAT", s + "a.dat", s + "noext", s + "s"}},
    };
    for (const auto& c : cases) {
        TBackupFile b;
        // Each case overwrites the archive left by the previous case.
        ASSERT_TRUE(b.Backup(c.masks, archive)) << c.what;
        EXPECT_EQ(StoredNames(archive), c.stored) << c.what;
    }
}

TEST(BackupMasks, NamesThatGbkCannotCarryAreAnErrorNotASilentlyWrongName) {
    ScratchDir dir;
    WriteFile(dir("ok.dat"), "1");
    // The name cannot be converted for storage, so the whole backup fails rather than storing a
    // changed name.
    WriteFile(dir("\xF0\x9F\x98\x80.dat"), "2");  // an emoji has no GBK form
    WriteFile(dir("a.zrw"), "previous backup");
    TBackupFile b;
    Recorder rec;
    rec.Attach(b);
    // The failed run reports once. CurrentName() still names the offending file, and the earlier
    // archive's content stays exactly as it was.
    EXPECT_FALSE(b.Backup({dir("*.dat")}, dir("a.zrw")));
    ASSERT_EQ(rec.errors.size(), 1u);
    EXPECT_EQ(rec.errors[0], std::make_pair(int32_t(beCannotReadFile), std::string("Cannot read file")));
    EXPECT_EQ(b.CurrentName(), dir("\xF0\x9F\x98\x80.dat")) << "the report can name the file";
    EXPECT_EQ(ReadFile(dir("a.zrw")), "previous backup");
}

TEST(BackupErrors, ArchiveThatCannotBeCreatedIsReportedOnce) {
    ScratchDir dir;
    WriteFile(dir("a.dat"), "1");
    TBackupFile b;
    Recorder rec;
    rec.Attach(b);
    EXPECT_FALSE(b.Backup({dir("a.dat")}, dir("no/such/folder/a.zrw")));
    ASSERT_EQ(rec.errors.size(), 1u);
    EXPECT_EQ(rec.errors[0], std::make_pair(int32_t(beCannotWriteArchive), std::string("Cannot write to archive")));
    // Without an error handler the message box shows the text.
    TBackupFile quiet;
    std::vector<std::string> shown;
    quiet.MessageBox = [&shown](const std::string& text, bool question) {
        // The question flag is false for an error, so no "?" is appended and exactly the plain
        // text is expected.
        shown.push_back(text + (question ? "?" : ""));
        return true;
    };
    EXPECT_FALSE(quiet.Backup({dir("a.dat")}, dir("no/such/folder/a.zrw")));
    EXPECT_EQ(shown, std::vector<std::string>{"Cannot write to archive"});
}

TEST(BackupErrors, ArchiveIsTheOwnersAloneAndAFailedRenameKeepsThePreviousOne) {
    ScratchDir dir;
    WriteFile(dir("src/a.dat"), Random(3000, 4));
    // With umask 022 a plain create would give 0644. The expected 0600 shows that the mode is set
    // explicitly, not taken from the umask.
    const mode_t oldUmask = ::umask(022);
    // New, and replacing an archive others could read: both come out 0600.
    for (int before : {-1, 0644}) {
        SCOPED_TRACE(before);
        const std::string archive = dir("mode" + std::to_string(before) + ".zrw");
        if (before >= 0) {
            WriteFile(archive, "old");
            ASSERT_EQ(::chmod(archive.c_str(), mode_t(before)), 0);
        }
        TBackupFile b;
        ASSERT_TRUE(b.Backup({dir("src/a.dat")}, archive));
        struct stat st {};
        ASSERT_EQ(::stat(archive.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    ::umask(oldUmask);

    // The archive goes through the suite's atomic writer: a rename that fails leaves the last one.
    WriteFile(dir("last.zrw"), "the last good backup");
    // The hook returns false only for the rename step on last.zrw, which makes just that final
    // step fail. Every earlier step of the atomic write still runs.
    SetAtomicWriteHook([](TAtomicStep Step, const std::string& File) {
        return !(Step == TAtomicStep::Rename && File.find("last.zrw") != std::string::npos);
    });
    TBackupFile b;
    Recorder rec;
    rec.Attach(b);
    const bool written = b.Backup({dir("src/a.dat")}, dir("last.zrw"));
    // The hook is cleared before the expectations so that it cannot affect later tests, even if an
    // expectation fails.
    SetAtomicWriteHook(nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(rec.errors.size(), 1u);
    EXPECT_EQ(ReadFile(dir("last.zrw")), "the last good backup");
}

// ---- volumes ---------------------------------------------------------------------------------

TEST(BackupVolumes, SpansIntoNumberedVolumesAndReadsThemBack) {
    ScratchDir dir;
    const std::string big = Random(60000, 5);
    WriteFile(dir("src/big.bin"), big);
    WriteFile(dir("src/small.txt"), "after the big one");
    TBackupFile b;
    // A 20000-byte limit. Each stored block takes 16384 bytes plus its 4-byte length, so at most
    // one block fits in a volume.
    b.MaxSize = 20000;
    Recorder rec;
    rec.Attach(b);
    // The random 60000 bytes make four pieces (3 × 16384 = 49152, plus 10848 left over), and each
    // piece is stored as it is.
    ASSERT_TRUE(b.Backup({dir("src/big.bin"), dir("src/small.txt")}, dir("arc.zrw")));
    // Four pieces of the big file, one volume each; the small file's entry still fits in volume 4
    // but its block does not, so it goes on in volume 5.
    EXPECT_EQ(rec.disks, (std::vector<int>{2, 3, 4, 5}));
    // Volume 2 and later keep the archive's base name with a three-digit number as the extension.
    EXPECT_EQ(BackupVolumeName(dir("arc.zrw"), 2), dir("arc.002"));
    for (const char* v : {"arc.zrw", "arc.002", "arc.003", "arc.004", "arc.005"}) {
        ASSERT_TRUE(fs::exists(dir(v))) << v;
        EXPECT_LE(fs::file_size(dir(v)), 20000u) << v;
    }
    // Volume 1: one block (taken while the position was below 20000 - 16484 = 3516), then the
    // end of the segment and the mark naming volume 2.
    ParsedArchive v1 = ParseVolume(ReadBytes(dir("arc.zrw")));
    ASSERT_EQ(v1.Entries.size(), 2u);
    EXPECT_EQ(v1.Entries[0].BlockLengths, std::vector<int32_t>{-16384});
    EXPECT_EQ(v1.Entries[1].Name, "NEXT:DISK002");
    // The parser consumed the whole file, so nothing follows the NEXT:DISK mark in volume 1.
    EXPECT_EQ(v1.Consumed, fs::file_size(dir("arc.zrw")));
    ParsedArchive v4 = ParseVolume(ReadBytes(dir("arc.004")), false);
    ASSERT_EQ(v4.Entries.size(), 3u);
    // Volume 4 carries the last piece of big.bin: the 10848 bytes from offset 49152 on.
    EXPECT_EQ(v4.Entries[0].Data, big.substr(3 * 16384));
    EXPECT_EQ(v4.Entries[1].Name, dir("src/small.txt"));
    // The small file's entry starts in volume 4 without blocks, and its data follows in volume 5.
    EXPECT_TRUE(v4.Entries[1].BlockLengths.empty());
    EXPECT_EQ(v4.Entries[2].Name, "NEXT:DISK005");
    ParsedArchive v5 = ParseVolume(ReadBytes(dir("arc.005")), false);
    ASSERT_EQ(v5.Entries.size(), 1u);
    EXPECT_EQ(v5.Entries[0].Data, "after the big one");
    EXPECT_TRUE(v5.EndMark);

    TBackupFile r;
    Recorder rrec;
    rrec.Attach(r);
    ASSERT_TRUE(r.Restore(dir("arc.zrw"), dir("out")));
    // Reading asks for the same volumes in the same order as writing did.
    EXPECT_EQ(rrec.disks, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(ReadFile(dir("out/big.bin")), big);
    EXPECT_EQ(ReadFile(dir("out/small.txt")), "after the big one");
    EXPECT_EQ(Listing(dir("out")), (std::vector<std::string>{"big.bin", "small.txt"}));
}

TEST(BackupVolumes, SizesTooSmallForOneBlockAreRefused) {
    struct Case {
        int32_t maxSize;
        bool ok;
    } cases[] = {{1, false}, {16488, false}, {-20000, false}, {TBackupFile::MinVolumeSize, true}, {0, true}};
    for (const auto& c : cases) {
        ScratchDir dir;
        WriteFile(dir("f.bin"), Random(20000, 6));
        TBackupFile b;
        b.MaxSize = c.maxSize;
        // The empty handler leaves the continue flag as it comes, so any refusal comes from the
        // size check alone and not from a cancelled disk request.
        b.OnNeedDisk = [](TBackupFile*, uint16_t, bool&) {};
        EXPECT_EQ(b.Backup({dir("f.bin")}, dir("a.zrw")), c.ok) << c.maxSize;
        // A refused size leaves no archive file at all.
        EXPECT_EQ(fs::exists(dir("a.zrw")), c.ok) << c.maxSize;
        if (!c.ok) {
            EXPECT_EQ(b.ErrorCode(), beCannotWriteArchive);
            continue;
        }
        TBackupFile r;
        ASSERT_TRUE(r.Restore(dir("a.zrw"), dir("out"))) << c.maxSize;
        EXPECT_EQ(ReadFile(dir("out/f.bin")), Random(20000, 6));
    }
}

TEST(BackupVolumes, CancelledDiskOrMissingVolumeStopsWithoutAPartialFile) {
    ScratchDir dir;
    WriteFile(dir("src/big.bin"), Random(40000, 8));
    TBackupFile b;
    b.MaxSize = 20000;
    ASSERT_TRUE(b.Backup({dir("src/big.bin")}, dir("arc.zrw")));

    // The user cancels the disk question while writing: no archive at all.
    TBackupFile cancelled;
    cancelled.MaxSize = 20000;
    // Clearing the flag at the first volume request abandons the run. The exists check shows that
    // even the first volume is not left on disk.
    cancelled.OnNeedDisk = [](TBackupFile*, uint16_t, bool& go) { go = false; };
    EXPECT_FALSE(cancelled.Backup({dir("src/big.bin")}, dir("other.zrw")));
    EXPECT_FALSE(fs::exists(dir("other.zrw")));

    // Restoring without volume 3: nobody to insert it, the run stops, the target stays as it was.
    fs::remove(dir("arc.003"));
    WriteFile(dir("out/big.bin"), "the old copy");
    TBackupFile r;
    EXPECT_FALSE(r.Restore(dir("arc.zrw"), dir("out")));
    // The half-read big.bin does not replace the old copy, and Listing shows no temporary file was
    // left.
    EXPECT_EQ(ReadFile(dir("out/big.bin")), "the old copy");
    EXPECT_EQ(Listing(dir("out")), std::vector<std::string>{"big.bin"});
}

// ---- restore modes ---------------------------------------------------------------------------

TEST(RestoreModes, ModeAgainstTargetState) {
    enum State { Missing, Older, Same, Newer };
    // The stored time has zero seconds, so the "Same" state matches the DOS date exactly. The
    // one-hour offsets are far beyond the two-second step.
    const time_t stored = LocalTime(2022, 6, 1, 12, 0, 0);
    struct Case {
        TRestoreMode mode;
        bool restores[4];  // Missing, Older, Same, Newer
    } cases[] = {
        {rmAll, {true, true, true, true}},
        {rmNoOverwrite, {true, false, false, false}},
        {rmNewer, {true, true, false, false}},
        {rmExisting, {false, true, true, true}},
        {rmExistingNewer, {false, true, false, false}},
    };
    ScratchDir dir;
    WriteFile(dir("src/f.txt"), "from the archive");
    SetMTime(dir("src/f.txt"), stored);
    // A second entry after f.txt, so a skipped f.txt must not end the run early.
    WriteFile(dir("src/g.txt"), "second entry");
    TBackupFile b;
    ASSERT_TRUE(b.Backup({dir("src/f.txt"), dir("src/g.txt")}, dir("a.zrw")));

    for (const auto& c : cases) {
        for (int s = Missing; s <= Newer; ++s) {
            fs::remove_all(dir("out"));
            fs::create_directories(dir("out"));
            if (s != Missing) {
                WriteFile(dir("out/f.txt"), "local");
                // Older, Same and Newer set the local file an hour before, exactly at, or an hour
                // after the stored date.
                SetMTime(dir("out/f.txt"), s == Older ? stored - 3600 : s == Same ? stored : stored + 3600);
            }
            TBackupFile r;
            r.RestoreMode = c.mode;
            ASSERT_TRUE(r.Restore(dir("a.zrw"), dir("out"))) << "mode " << c.mode << " state " << s;
            // When the file was missing and is not restored, the expected text is empty; when it
            // existed and is not restored, it keeps "local".
            const std::string want = c.restores[s] ? "from the archive" : (s == Missing ? "" : "local");
            EXPECT_EQ(ReadFile(dir("out/f.txt")), want) << "mode " << c.mode << " state " << s;
        }
    }
}

TEST(RestoreModes, DatesCompareUnsignedPast2043) {
    ScratchDir dir;
    WriteFile(dir("src/f.txt"), "from 2050");
    // This date is far enough ahead to set the high bit of the packed 32-bit DOS value. A signed
    // comparison would rank it older than the local file, and rmNewer would then skip it.
    SetMTime(dir("src/f.txt"), LocalTime(2050, 1, 1, 0, 0, 0));
    TBackupFile b;
    ASSERT_TRUE(b.Backup({dir("src/f.txt")}, dir("a.zrw")));
    WriteFile(dir("out/f.txt"), "from 2020");
    SetMTime(dir("out/f.txt"), LocalTime(2020, 1, 1, 0, 0, 0));
    TBackupFile r;
    r.RestoreMode = rmNewer;
    ASSERT_TRUE(r.Restore(dir("a.zrw"), dir("out")));
    EXPECT_EQ(ReadFile(dir("out/f.txt")), "from 2050");
}

TEST(RestoreModes, RestoreFileEventMayRenameOrVeto) {
    ScratchDir dir;
    WriteFile(dir("src/keep.txt"), "k");
    WriteFile(dir("src/skip.txt"), "s");
    SetMTime(dir("src/keep.txt"), kWhen);
    TBackupFile b;
    ASSERT_TRUE(b.Backup({dir("src/keep.txt"), dir("src/skip.txt")}, dir("a.zrw")));
    TBackupFile r;
    std::vector<std::pair<std::string, uint32_t>> seen;
    // The handler receives the target path and the stored DOS date. Assigning to name redirects
    // the write, and clearing doRestore skips the entry.
    r.OnRestoreFile = [&](TBackupFile*, std::string& name, uint32_t date, bool& doRestore) {
        seen.push_back({name, date});
        if (name.ends_with("skip.txt")) doRestore = false;
        else name = fs::path(name).parent_path().string() + "/renamed/kept.txt";
    };
    ASSERT_TRUE(r.Restore(dir("a.zrw"), dir("out")));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(dir("out/keep.txt"), UnixToDosDateTime(kWhen)));
    // Listing includes folders. skip.txt and the original keep.txt path are both absent.
    EXPECT_EQ(Listing(dir("out")), (std::vector<std::string>{"renamed", "renamed/kept.txt"}));
}

TEST(RestoreModes, MissingArchiveReturnsFalseWithoutEvents) {
    ScratchDir dir;
    TBackupFile r;
    Recorder rec;
    rec.Attach(r);
    // A missing archive gives false before any event, not even the start progress report.
    EXPECT_FALSE(r.Restore(dir("nothing.zrw"), dir("out")));
    EXPECT_TRUE(rec.progress.empty());
    EXPECT_TRUE(rec.errors.empty());
}

// ---- stopping --------------------------------------------------------------------------------

TEST(Stopping, StoppedBackupKeepsThePreviousArchive) {
    ScratchDir dir;
    WriteFile(dir("src/a.bin"), Random(50000, 10));
    WriteFile(dir("a.zrw"), "the last good backup");
    TBackupFile b;
    Recorder rec;
    rec.Attach(b);
    // Replaces the recorder's progress handler after Attach. It stops at the first per-file
    // report, while errors are still recorded.
    b.OnProgress = [](TBackupFile*, const std::string& name, TPercentage, bool& go) {
        if (!name.empty()) go = false;
    };
    EXPECT_FALSE(b.Backup({dir("src/a.bin")}, dir("a.zrw")));
    EXPECT_TRUE(rec.errors.empty()) << "a stop is no error";
    EXPECT_EQ(ReadFile(dir("a.zrw")), "the last good backup");
    // Listing of the scratch root shows no temporary file from the abandoned atomic write.
    EXPECT_EQ(Listing(dir("")), (std::vector<std::string>{"a.zrw", "src", "src/a.bin"})) << "no temporary left";
}

TEST(Stopping, StoppedRestoreLeavesTheTargetAsItWas) {
    ScratchDir dir;
    WriteFile(dir("src/a.bin"), Random(50000, 11));
    TBackupFile b;
    ASSERT_TRUE(b.Backup({dir("src/a.bin")}, dir("a.zrw")));
    WriteFile(dir("out/a.bin"), "previous");
    TBackupFile r;
    int blocks = 0;
    r.OnProgress = [&blocks](TBackupFile*, const std::string& name, TPercentage, bool& go) {
        // Stops at the second per-file report. The 50000 bytes make four pieces, so the stop comes
        // in the middle of the file.
        if (!name.empty() && ++blocks == 2) go = false;
    };
    EXPECT_FALSE(r.Restore(dir("a.zrw"), dir("out")));
    // A count of exactly 2 shows that no further block was reported after the stop.
    EXPECT_EQ(blocks, 2) << "stops after the current block";
    EXPECT_EQ(ReadFile(dir("out/a.bin")), "previous");
    EXPECT_EQ(Listing(dir("out")), std::vector<std::string>{"a.bin"});
}

// ---- archives this project did not write -----------------------------------------------------

TEST(ForeignArchives, Ec2WrittenOnWindowsWithGbkNames) {
    // Laid out by hand: lower-case Windows paths, a GBK name whose second byte is '\' (0x95 0x5C),
    // the file list first, one zlib and one stored block.
    const std::string gbkName = std::string("\x95\x5C") + ".txt";
    const std::string gbkDir = "c:\\tirrowan\\data\\" + gbk::kJiJin + "\\";
    const uint32_t date = 0x50B1528Fu;  // 2020-05-17 10:20:30
    ArchiveBuilder a;
    // The total is 11, the length of "hello world". The count is 2 because the file list is not
    // counted.
    a.Header(gbk::kHuaXia, 11, 2)
        .Entry("FILE:LIST", date).EC2().RawBlock("whatever\r\n").End()
        .Entry(gbkDir + "account.dat", date).EC2().ZBlock("hello ").RawBlock("world").End()
        .Entry(gbkDir + gbkName, date).EC2().End()
        .End();
    ScratchDir dir;
    a.Save(dir("old.zrw"));
    // Offsets of the first fields, from the layout table.
    ASSERT_EQ(a.bytes()[0], 4);                   // title length at 0
    // The title takes bytes 4 to 7, so the total's low byte is at offset 8.
    ASSERT_EQ(a.bytes()[8], 11);                  // total at 4 + 4
    ASSERT_EQ(a.bytes()[12], 2);                  // count at 12
    ASSERT_EQ(a.bytes()[16], 9);                  // first name length at 16
    ASSERT_EQ(std::string(a.str(), 20, 9), "FILE:LIST");

    TBackupFile r;
    ASSERT_TRUE(r.Restore(dir("old.zrw"), dir("out")));
    const std::string utf8Name = GbkToUtf8(gbkName);
    EXPECT_EQ(utf8Name, "昞.txt");
    // FILE:LIST is not written out. Without the full path only the file part after the last
    // backslash is used, converted from GBK to UTF-8.
    EXPECT_EQ(Listing(dir("out")), (std::vector<std::string>{"account.dat", utf8Name}));
    EXPECT_EQ(ReadFile(dir("out/account.dat")), "hello world");
    EXPECT_EQ(MTime(dir("out/account.dat")), LocalTime(2020, 5, 17, 10, 20, 30));

    // With the full path the drive part is dropped and the folders are made below the target.
    TBackupFile full;
    full.RestoreFullPath = true;
    ASSERT_TRUE(full.Restore(dir("old.zrw"), dir("full")));
    EXPECT_EQ(ReadFile(dir("full/tirrowan/data/基金/account.dat")), "hello world");
    EXPECT_TRUE(fs::exists(dir("full/tirrowan/data/基金/" + utf8Name)));

    std::vector<TBackupEntry> entries;
    ASSERT_TRUE(TBackupFile().List(dir("old.zrw"), entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Name, "c:\\tirrowan\\data\\基金\\account.dat");
    // Size is the sum of the decoded blocks: "hello " plus "world".
    EXPECT_EQ(entries[0].Size, 11u);
    EXPECT_EQ(entries[0].Date, date);
}

TEST(ForeignArchives, EcsSegmentsWithLzrwBlocks) {
    const std::string first = Text(16384), second = Random(1000, 12) + std::string(300, 'z');
    // The copy item has offset 2 and length 7, so it reads back over bytes it is still writing.
    // After "ab" it yields "ababababa"; the run item then adds 20 dots.
    std::vector<LzItem> handItems = {{LzItem::Literal, 'a', 0, 0}, {LzItem::Literal, 'b', 0, 0},
                                     {LzItem::Copy, 0, 2, 7}, {LzItem::Run, '.', 0, 20}};
    ArchiveBuilder a;
    // A header total of 0 means no percentage can be computed from the bytes done.
    a.Header("", 0, 3)
        .Entry("c:\\acc\\one.dat", 0x50B1528Fu).ECS({LzEncode(first), LzEncode(second)})
        .Entry("c:\\acc\\two.dat", 0x50B1528Fu).ECS({LzStored("stored as it is"), LzBlock(handItems)})
        .Entry("c:\\acc\\empty.dat", 0x50B1528Fu).ECS({})
        .End();
    ScratchDir dir;
    a.Save(dir("old.zrw"));
    TBackupFile r;
    Recorder rec;
    rec.Attach(r);
    ASSERT_TRUE(r.Restore(dir("old.zrw"), dir("out")));
    EXPECT_EQ(ReadFile(dir("out/one.dat")), first + second);
    EXPECT_EQ(ReadFile(dir("out/two.dat")), "stored as it is" + std::string("ababababa") + std::string(20, '.'));
    EXPECT_EQ(ReadFile(dir("out/empty.dat")), "");
    for (const auto& p : rec.progress) {
        if (!p.first.empty()) {
            EXPECT_EQ(p.second, 0) << "a total of 0 counts no percentage";
        }
    }
}

// ---- hostile and damaged archives ------------------------------------------------------------

TEST(HostileArchives, RefusedWithoutWritingOutsideTheTarget) {
    const uint32_t date = 0x50B1528Fu;
    auto one = [&](const std::string& name) {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry(name, date).EC2().RawBlock("x").End().End();
        return a;
    };
    std::string badZlib = ZlibStream("data");
    // Flipping a byte inside the stream must make inflation fail.
    badZlib[3] ^= 0x55;
    // 20000 bytes inflate past the 16384-byte piece limit.
    const std::string tooLong = ZlibStream(std::string(20000, 'o'));
    // The copy reaches back 9 bytes when only one byte has been produced.
    std::vector<LzItem> beyond = {{LzItem::Literal, 'a', 0, 0}, {LzItem::Copy, 0, 9, 3}};

    struct Case {
        const char* what;
        ArchiveBuilder bytes;
        bool fullPath;
        std::string outcome;
    };
    std::vector<Case> cases;
    // Each case pairs a damaged archive with the outcome RestoreOutcome must give: raised text for
    // a broken structure, "false 6" for block content that cannot be decoded, "false 1" for a name
    // that is refused, and "ok 0" for names the reader can map inside the target.
    auto add = [&](const char* what, ArchiveBuilder b, bool full, const std::string& outcome) {
        cases.push_back({what, std::move(b), full, outcome});
    };
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry("c:\\x", date).Raw(std::string("EC3\0", 4)).End().End();
        add("bad segment signature", a, false, "Invalid archive type");
    }
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry("c:\\x", date).EC2().I32(100).Raw(std::string(50, 'x'));
        add("truncated inside a block", a, false, "Cannot read archive");
    }
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry("c:\\x", date).EC2().RawBlock("x").End();
        add("missing end mark", a, false, "Cannot read archive");
    }
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).I32(-1);
        add("negative name length", a, false, "Cannot read archive");
    }
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).I32(0x7FFFFFFF).Raw("c:\\x");
        add("huge name length", a, false, "Cannot read archive");
    }
    {
        ArchiveBuilder a;
        a.I32(0x7FFFFFFF);
        add("huge title length", a, false, "Cannot read archive");
    }
    {
        ArchiveBuilder a;
        // INT32_MIN has no positive counterpart, so a stored block's length cannot be taken by
        // negating it.
        a.Header("", 1, 1).Entry("c:\\x", date).EC2().I32(INT32_MIN).End().End();
        add("huge negative block length", a, false, "Cannot read archive");
    }
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry("c:\\x", date).EC2().I32(16385).Raw(std::string(16385, 'x')).End().End();
        add("block longer than a piece", a, false, "Cannot read archive");
    }
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry("c:\\x", date).EC2().I32(int32_t(badZlib.size())).Raw(badZlib).End().End();
        add("damaged zlib stream", a, false, "false 6");
    }
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry("c:\\x", date).EC2().I32(int32_t(tooLong.size())).Raw(tooLong).End().End();
        add("zlib stream inflating past a piece", a, false, "false 6");
    }
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry("c:\\x", date).ECS({LzBlock(beyond)}).End();
        add("LZRW offset beyond the output", a, false, "false 6");
    }
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry("c:\\x", date).Raw(std::string("ECS\0", 4)).I32(100).I32(-4).End();
        add("ECS block of negative length", a, false, "Cannot read archive");
    }
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry("c:\\x", date).Raw(std::string("ECS\0", 4)).I32(0x7FFFFFFF).I32(40000);
        add("ECS block beyond the maximum", a, false, "Cannot read archive");
    }
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry("c:\\x", date).EC2().RawBlock("x").End().Name("NEXT:DISK001");
        // Volume 1 is the current one, so a mark naming it would make the reader loop.
        add("volume mark pointing backwards", a, false, "Cannot read archive");
    }
    {
        ArchiveBuilder a;
        // The volume number after NEXT:DISK must be decimal digits.
        a.Header("", 1, 1).Name("NEXT:DISK0x2");
        add("volume mark without a number", a, false, "Cannot read archive");
    }
    add("parent folders with the full path", one("..\\..\\x"), true, "false 1");
    add("parent folders inside the path", one("c:\\a\\..\\..\\..\\x"), true, "false 1");
    add("name ending in a separator", one("c:\\dir\\"), false, "false 1");
    add("name that is only dots", one("c:\\dir\\.."), false, "false 1");
    add("control characters", one(std::string("c:\\a\nb")), false, "false 1");
    add("drive only", one("c:"), true, "false 1");
    // Without the full path only the file part is used: these land inside the target.
    add("parent folders, file part only", one("..\\..\\x"), false, "ok 0");
    add("absolute Unix name, file part only", one("/etc/x"), false, "ok 0");
    // With the full path the Unix name is placed below the target instead of at the root.
    add("absolute Unix name below the target", one("/etc/x"), true, "ok 0");

    for (auto& c : cases) {
        ScratchDir dir;
        // The archive lives in its own folder beside the target, so any write outside "t" shows up
        // in the listing check.
        c.bytes.Save(dir("in/h.zrw"));
        WriteFile(dir("t/x"), "kept");
        TBackupFile r;
        r.RestoreFullPath = c.fullPath;
        EXPECT_EQ(RestoreOutcome(r, dir("in/h.zrw"), dir("t")), c.outcome) << c.what;
        // Nothing beside the target folder and the archive; no temporary file left.
        for (const auto& n : Listing(dir("")))
            EXPECT_TRUE(n == "in" || n == "in/h.zrw" || n == "t" || n.rfind("t/", 0) == 0) << c.what << ": " << n;
        // A leftover temporary file inside the target would show that a failed run did not clean
        // up.
        for (const auto& n : Listing(dir("t"))) EXPECT_EQ(n.find(".tmp"), std::string::npos) << c.what << ": " << n;
        if (c.outcome != "ok 0") {
            EXPECT_EQ(ReadFile(dir("t/x")), "kept") << c.what;
        }
    }
}

TEST(HostileArchives, AbsoluteNamesNeedATargetFolder) {
    ScratchDir dir;
    ArchiveBuilder a;
    a.Header("", 1, 1).Entry(dir("x"), 0x50B1528Fu).EC2().RawBlock("x").End().End();
    a.Save(dir("a.zrw"));
    TBackupFile r;
    // An empty target folder gives nowhere to root an absolute name, so the entry is refused
    // instead of being written at its stored path.
    EXPECT_EQ(RestoreOutcome(r, dir("a.zrw"), ""), "false 1");
    EXPECT_FALSE(fs::exists(dir("x")));
}

TEST(HostileArchives, DamagedBlockLeavesTheTargetAsItWas) {
    ScratchDir dir;
    std::string bad = ZlibStream(Text(1000));
    bad[bad.size() - 1] ^= 1;  // Adler-32 no longer matches
    ArchiveBuilder a;
    // The first block is good and the second is damaged, so the failure comes after part of the
    // file has been decoded. The total of 2000 covers both 1000-byte blocks.
    a.Header("", 2000, 1).Entry("c:\\f.txt", 0x50B1528Fu).EC2().ZBlock(Text(1000)).I32(int32_t(bad.size())).Raw(bad).End().End();
    a.Save(dir("a.zrw"));
    WriteFile(dir("t/f.txt"), "good old data");
    TBackupFile r;
    Recorder rec;
    rec.Attach(r);
    EXPECT_FALSE(r.Restore(dir("a.zrw"), dir("t")));
    // The damaged block gives exactly one error report, with beCompressionError.
    EXPECT_EQ(rec.errors, (std::vector<std::pair<int32_t, std::string>>{{beCompressionError, "Compression error"}}));
    EXPECT_EQ(ReadFile(dir("t/f.txt")), "good old data");
    EXPECT_EQ(Listing(dir("t")), std::vector<std::string>{"f.txt"});
}

TEST(HostileArchives, LinksInsideTheTargetDoNotLeadOut) {
    ScratchDir dir;
    fs::create_directories(dir("t"));
    fs::create_directories(dir("elsewhere"));
    // t/sub points outside the target, so a path that goes through it would escape.
    fs::create_directory_symlink(dir("elsewhere"), dir("t/sub"));
    ArchiveBuilder a;
    a.Header("", 1, 1).Entry("c:\\sub\\x", 0x50B1528Fu).EC2().RawBlock("x").End().End();
    a.Save(dir("a.zrw"));
    TBackupFile r;
    r.RestoreFullPath = true;
    // The stored path c:\sub\x would pass through the link, so it is refused with code 1 and
    // nothing reaches elsewhere.
    EXPECT_EQ(RestoreOutcome(r, dir("a.zrw"), dir("t")), "false 1");
    EXPECT_TRUE(Listing(dir("elsewhere")).empty());
}

TEST(HostileArchives, PipesNeitherBlockTheReaderNorTheBackup) {
    ScratchDir dir;
    // Opening a FIFO for reading would wait for a writer. The expected raised text shows the
    // reader refuses it instead of hanging.
    ASSERT_EQ(mkfifo(dir("pipe.zrw").c_str(), 0600), 0);
    TBackupFile r;
    EXPECT_EQ(RestoreOutcome(r, dir("pipe.zrw"), dir("t")), "Cannot read archive");
    WriteFile(dir("src/a.dat"), "a");
    ASSERT_EQ(mkfifo(dir("src/p.dat").c_str(), 0600), 0);
    TBackupFile b;
    ASSERT_TRUE(b.Backup({dir("src/*")}, dir("b.zrw")));
    EXPECT_EQ(StoredNames(dir("b.zrw")), std::vector<std::string>{dir("src/a.dat")});
}
