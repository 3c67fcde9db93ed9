/*
 * Each test gets its own empty folder under the system temp directory, set as the program folder
 * by SetUp and removed by TearDown. The Path, Write and Read helpers resolve names against root,
 * so they are only valid between SetUp and TearDown. The packed helpers wrap and unwrap payloads
 * in the container format around the raw atomic writes and whole-file reads.
 */
#pragma once
// A temporary program folder for each test (System/, Data/Account/ below it), removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/uCommonFuncs.h"
#include "container/uZLibCompress.h"

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid plus a counter shared by every test in the process gives each test its own
        // folder, even across test programs running side by side; for example, the second test of
        // pid 4321 gets tirrowan_watched_4321_1.
        static std::atomic<int> n{0};
        root = std::filesystem::temp_directory_path() /
               ("tirrowan_watched_" + std::to_string(getpid()) + "_" + std::to_string(n++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        SetProgramFolder(root.string());
    }
    void TearDown() override {
        // The program folder is cleared before the files are removed, so later path lookups do not
        // point into a deleted folder.
        SetProgramFolder(std::string());
        std::filesystem::remove_all(root);
    }
    std::string Path(const std::string& rel) const { return (root / rel).string(); }
    void WritePacked(const std::string& rel, const std::vector<uint8_t>& payload) {
        // An ASSERT in this helper returns only from the helper, not from the test, so callers
        // must check HasFatalFailure() if they need to stop.
        ASSERT_TRUE(WriteFileAtomic(Path(rel), PackContainer(payload.data(), payload.size())));
    }
    void WriteRaw(const std::string& rel, const std::vector<uint8_t>& bytes) { ASSERT_TRUE(WriteFileAtomic(Path(rel), bytes)); }
    std::vector<uint8_t> ReadRaw(const std::string& rel) {
        std::vector<uint8_t> b;
        EXPECT_TRUE(ReadWholeFile(Path(rel), b)) << rel;
        return b;
    }
    std::vector<uint8_t> ReadPacked(const std::string& rel) {
        auto raw = ReadRaw(rel);
        return UnpackContainer(raw.data(), raw.size());
    }
    std::filesystem::path root;
};
