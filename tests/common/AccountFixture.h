#pragma once
// A temporary program folder per test (Data/Account/ below it), removed afterwards, and helpers
// that lay account files out by hand and pack them with bare zlib, as another program would.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "ByteBuilder.h"
#include "base/uCommonFuncs.h"

class AccountFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        home_ = std::filesystem::temp_directory_path() /
                ("tirrowan_account_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_ / "Data" / "Account");
        SetProgramFolder(home_.string());
    }
    void TearDown() override {
        SetProgramFolder("");
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    std::string Account(const std::string& rel) const { return (home_ / "Data" / "Account" / rel).string(); }
    std::string Prefix(const std::string& name) const { return Account(name); }

    std::filesystem::path home_;
};

// A container made with bare zlib at another level than ours.
inline std::vector<uint8_t> ForeignPack(const std::vector<uint8_t>& payload) {
    uLongf n = compressBound(payload.size());
    std::vector<uint8_t> z(n);
    compress2(z.data(), &n, payload.data(), payload.size(), 1);
    ByteBuilder b;
    b.u32(uint32_t(payload.size())).raw(std::string(z.begin(), z.begin() + long(n)));
    return b.take();
}

inline void WriteForeign(const std::string& file, const std::vector<uint8_t>& payload) {
    ASSERT_TRUE(WriteFileAtomic(file, ForeignPack(payload)));
}

inline std::vector<uint8_t> FileBytes(const std::string& file) {
    std::vector<uint8_t> b;
    ReadWholeFile(file, b);
    return b;
}

// The 51-byte account-file header laid out by hand.
inline ByteBuilder& HandHeader(ByteBuilder& b, int32_t count, const std::string& password = "",
                               const std::string& lead = "") {
    b.at(0).text(16, lead).at(17).text(16, password).at(34).i32(count).at(38).zeros(13);
    return b;
}

namespace gbk {
inline const std::string kHuaXiaJiJin = kHuaXia + kJiJin;   // 华夏基金
}
