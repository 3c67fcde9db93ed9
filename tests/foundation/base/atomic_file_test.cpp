// The one atomic writer: a file is replaced whole or not at all, whatever fails or dies.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/AtomicFile.h"
#include "WriteStepPlan.h"

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tirrowan_atomic_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    size_t FilesIn(const std::filesystem::path& d) {
        size_t n = 0;
        for (auto& e : std::filesystem::directory_iterator(d)) (void)e, ++n;
        return n;
    }
    std::filesystem::path dir_;
};

TEST_F(AtomicFileTest, ReplacesWholeAndLeavesNoTemporaryFiles) {
    // Synced or not, the new bytes replace the old file whole through a temporary file.
    for (TDurability durability : {TDurability::Synced, TDurability::Unsynced}) {
        std::string f = (dir_ / "a.dat").string();
        const std::vector<uint8_t> big(1000, 'x'), small{'y'};
        ASSERT_TRUE(WriteFileAtomic(f, big.data(), big.size(), durability));
        ASSERT_TRUE(WriteFileAtomic(f, small.data(), small.size(), durability));
        std::vector<uint8_t> back;
        ASSERT_TRUE(ReadWholeFile(f, back));
        EXPECT_EQ(back, small);
        EXPECT_EQ(FilesIn(dir_), 1u);
    }
}

TEST_F(AtomicFileTest, AWriteOverAFolderFailsAndLeavesItAndNoTemporaryFile) {
    // The target is a folder with something in it: the rename fails, the folder stays as it was.
    // (A write that fails or dies over a file is the table of the next test.)
    std::string blocked = (dir_ / "blocked").string();
    std::filesystem::create_directories(dir_ / "blocked" / "inner");
    EXPECT_FALSE(WriteFileAtomic(blocked, std::vector<uint8_t>{'z'}));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "blocked" / "inner"));
    EXPECT_EQ(FilesIn(dir_), 1u);  // no temporary file left behind
}

TEST_F(AtomicFileTest, AFailedOrKilledWriteOverAnExistingFileKeepsItsOldBytes) {
    // The new bytes are fully written (and, at the rename step, flushed) when the step fails or the
    // writer dies: only a write that never touches the target before its rename keeps the old bytes.
    const std::string f = (dir_ / "Account.dat").string();
    const std::vector<uint8_t> oldBytes{'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'};
    const std::vector<uint8_t> newBytes(3000, 'n');
    const TWriteStepCase cases[] = {
        {TAtomicStep::Write, false, "the write fails"},
        {TAtomicStep::Rename, false, "the rename fails"},
        {TAtomicStep::Write, true, "killed after writing"},
        {TAtomicStep::Rename, true, "killed between write and rename"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(WriteFileAtomic(f, oldBytes));
        PlanWriteStep(c.Step, c.Kill);
        if (!c.Kill) {
            TWriteStepHookScope hook;
            EXPECT_FALSE(WriteFileAtomic(f, newBytes));
            EXPECT_EQ(FilesIn(dir_), 1u);  // the failed write's temporary file is gone
        } else {
            ASSERT_TRUE(KilledInTheHook([&] { WriteFileAtomic(f, newBytes); }));
        }
        std::vector<uint8_t> back;
        ASSERT_TRUE(ReadWholeFile(f, back));
        EXPECT_EQ(back, oldBytes);
        // The next write replaces the file whole and removes what a killed writer left.
        ASSERT_TRUE(WriteFileAtomic(f, newBytes));
        ASSERT_TRUE(ReadWholeFile(f, back));
        EXPECT_EQ(back, newBytes);
        EXPECT_EQ(FilesIn(dir_), 1u);
    }
}

// The new bytes handed over in pieces of very different sizes, so that the writer's buffer is
// both filled, bypassed and left part-full at the end.
std::vector<std::vector<uint8_t>> StreamPieces() {
    std::vector<std::vector<uint8_t>> pieces;
    for (size_t size : {size_t(1), size_t(4), size_t(70000), size_t(3), size_t(65535), size_t(200000), size_t(17)}) {
        std::vector<uint8_t> p(size);
        for (size_t i = 0; i < size; ++i) p[i] = uint8_t(pieces.size() * 31 + i * 7);
        pieces.push_back(std::move(p));
    }
    return pieces;
}

bool StreamInto(TAtomicWriter& W, const std::string& File) {
    if (!W.Begin(File)) return false;
    for (const auto& p : StreamPieces())
        if (!W.Write(p.data(), p.size())) return false;
    return true;
}

TEST_F(AtomicFileTest, StreamedBytesArriveWholeInTheirOrder) {
    const std::string f = (dir_ / "stream.dat").string();
    std::vector<uint8_t> expected;
    for (const auto& p : StreamPieces()) expected.insert(expected.end(), p.begin(), p.end());
    ASSERT_TRUE(WriteFileAtomic(f, std::vector<uint8_t>{'o', 'l', 'd'}));
    TAtomicWriter w;
    ASSERT_TRUE(StreamInto(w, f));
    EXPECT_EQ(w.Position(), expected.size());
    // Until the commit the old file stands, the new bytes wait in the temporary file.
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(f, back));
    EXPECT_EQ(back, (std::vector<uint8_t>{'o', 'l', 'd'}));
    ASSERT_TRUE(w.Commit()) << w.Failure();
    ASSERT_TRUE(ReadWholeFile(f, back));
    EXPECT_EQ(back, expected);
    EXPECT_EQ(FilesIn(dir_), 1u);
    EXPECT_EQ(w.Failure(), "");
}

TEST_F(AtomicFileTest, AStreamedWriteThatFailsIsKilledOrIsDroppedKeepsTheOldBytes) {
    const std::string f = (dir_ / "book.dat").string();
    const std::vector<uint8_t> oldBytes{'o', 'l', 'd'};
    enum TEnd { Fails, Killed, Cancelled, Destroyed, FinishedOnly };
    struct {
        TAtomicStep step;
        TEnd end;
        const char* what;
    } cases[] = {
        {TAtomicStep::Write, Fails, "the write fails"},
        {TAtomicStep::Rename, Fails, "the rename fails"},
        {TAtomicStep::Write, Killed, "killed after handing the bytes over"},
        {TAtomicStep::Rename, Killed, "killed between write and rename"},
        {TAtomicStep::Write, Cancelled, "cancelled"},
        {TAtomicStep::Write, Destroyed, "dropped without a commit"},
        {TAtomicStep::Write, FinishedOnly, "finished but never committed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileAtomic(f, oldBytes));
        PlanWriteStep(c.step, c.end == Killed);
        if (c.end == Killed) {
            ASSERT_TRUE(KilledInTheHook([&] {
                TAtomicWriter w;
                if (StreamInto(w, f)) w.Commit();
            }));
        } else if (c.end == Fails) {
            TWriteStepHookScope hook;
            TAtomicWriter w;
            ASSERT_TRUE(StreamInto(w, f));
            EXPECT_FALSE(w.Commit());
            EXPECT_NE(w.Failure(), "") << "a failure names its reason";
            EXPECT_EQ(FilesIn(dir_), 1u);  // the failed write's temporary file is gone
        } else {
            {
                TAtomicWriter w;
                ASSERT_TRUE(StreamInto(w, f));
                if (c.end == Cancelled) w.Cancel();
                if (c.end == FinishedOnly) {
                    ASSERT_TRUE(w.Finish());
                    EXPECT_EQ(FilesIn(dir_), 2u) << "the finished temporary file waits beside the target";
                }
            }
            EXPECT_EQ(FilesIn(dir_), 1u);
        }
        std::vector<uint8_t> back;
        ASSERT_TRUE(ReadWholeFile(f, back));
        EXPECT_EQ(back, oldBytes);
    }
    // A killed writer's temporary file is removed by the next write in the folder.
    ASSERT_TRUE(WriteFileAtomic(f, oldBytes));
    EXPECT_EQ(FilesIn(dir_), 1u);
}

TEST_F(AtomicFileTest, FailuresNameTheirReason) {
    // A file where the folder should be: nothing can be created below it.
    ASSERT_TRUE(WriteFileAtomic((dir_ / "plain").string(), std::vector<uint8_t>{'x'}));
    std::filesystem::create_directories(dir_ / "folder" / "inner");
    TAtomicWriteOptions noFolders;
    noFolders.CreateFolders = false;
    struct {
        std::string file;
        TAtomicWriteOptions options;
        const char* reason;
    } cases[] = {
        {(dir_ / "plain" / "x.dat").string(), {}, "cannot create the temporary file"},
        {(dir_ / "missing" / "x.dat").string(), noFolders, "cannot create the temporary file"},
        {(dir_ / "folder").string(), {}, "cannot replace the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TAtomicWriter w;
        const bool ok = w.Begin(c.file, c.options) && w.Write("abc", 3) && w.Commit();
        EXPECT_FALSE(ok);
        EXPECT_EQ(w.Failure().rfind(c.reason, 0), 0u) << w.Failure();
        if (!c.options.CreateFolders) continue;
        // The whole-buffer writer hands the same reason on.
        std::string failure;
        EXPECT_FALSE(WriteFileAtomic(c.file, "abc", 3, 0644, TDurability::Synced, &failure));
        EXPECT_EQ(failure.rfind(c.reason, 0), 0u) << failure;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing")) << "a writer told not to make folders made one";
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder" / "inner"));
}

TEST_F(AtomicFileTest, ModesOfNewReplacedAndPrivateFiles) {
    const mode_t oldUmask = ::umask(022);
    std::filesystem::create_directories(dir_ / "Data" / "Account");
    std::filesystem::create_directories(dir_ / "System");
    TAtomicWriteOptions private644;
    private644.Private = true;
    TAtomicWriteOptions new640;
    new640.NewFileMode = 0640;
    struct {
        std::string name;
        int before;  // -1: no file yet
        TAtomicWriteOptions options;
        unsigned after;
    } cases[] = {
        {"plain.dat", -1, {}, 0644},
        {"plain640.dat", -1, new640, 0640},
        {"keeps.dat", 0604, {}, 0604},             // a user's own chmod stays
        {"keepsexec.dat", 0755, {}, 0755},
        {"Data/Account/Account.dat", -1, {}, 0600},
        {"Data/Account/wide.dat", 0666, {}, 0600},  // tightened, not kept
        {"Data/Account/owner.dat", 0700, {}, 0700},
        {"System/config.ini", -1, {}, 0600},
        {"System/config2.ini", 0644, {}, 0644},      // only config.ini itself is private
        {"archive.zrw", -1, private644, 0600},
        {"archive2.zrw", 0644, private644, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string f = (dir_ / c.name).string();
        if (c.before >= 0) {
            std::ofstream(f) << "old";
            ASSERT_EQ(::chmod(f.c_str(), mode_t(c.before)), 0);
        }
        // Streamed and whole-buffer writes follow the same rules.
        TAtomicWriter w;
        ASSERT_TRUE(w.Begin(f, c.options) && w.Write("new", 3) && w.Commit()) << w.Failure();
        struct stat st {};
        ASSERT_EQ(::stat(f.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << (st.st_mode & 07777);
        if (!c.options.Private) {
            ASSERT_TRUE(WriteFileAtomic(f, "again", 5, c.options.NewFileMode));
            ASSERT_EQ(::stat(f.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.after) << "whole-buffer write " << std::oct << (st.st_mode & 07777);
        }
    }
    ::umask(oldUmask);
}

TEST_F(AtomicFileTest, ReadRefusesFoldersAndOversizedFiles) {
    std::vector<uint8_t> back;
    EXPECT_FALSE(ReadWholeFile(dir_.string(), back));
    std::string f = (dir_ / "big").string();
    ASSERT_TRUE(WriteFileAtomic(f, std::vector<uint8_t>(100, 1)));
    EXPECT_FALSE(ReadWholeFile(f, back, 99));
    EXPECT_TRUE(ReadWholeFile(f, back, 100));
}

TEST_F(AtomicFileTest, WriteIfChangedLeavesEqualBytesAlone) {
    const std::string f = (dir_ / "Routes.dat").string();
    const std::vector<uint8_t> bytes{1, 0, 0, 0, 5, 0, 0, 0};
    ASSERT_TRUE(WriteFileIfChanged(f, bytes));   // missing: written
    struct stat before {};
    ASSERT_EQ(::stat(f.c_str(), &before), 0);
    ASSERT_TRUE(WriteFileIfChanged(f, bytes));   // the same bytes: the file is not replaced
    struct stat same {};
    ASSERT_EQ(::stat(f.c_str(), &same), 0);
    EXPECT_EQ(same.st_ino, before.st_ino);
    // Other bytes, a longer and a shorter content each replace it.
    // (The route file is written unsynced: the same rules.)
    for (const std::vector<uint8_t>& next : {std::vector<uint8_t>{1, 0, 0, 0, 6, 0, 0, 0}, std::vector<uint8_t>(9, 1),
                                             std::vector<uint8_t>{1}}) {
        ASSERT_TRUE(WriteFileIfChanged(f, next.data(), next.size(), TDurability::Unsynced));
        std::vector<uint8_t> back;
        ASSERT_TRUE(ReadWholeFile(f, back));
        EXPECT_EQ(back, next);
    }
    EXPECT_EQ(FilesIn(dir_), 1u);
}

}  // namespace
