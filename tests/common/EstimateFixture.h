#pragma once
// A temporary program folder per test (Data/Account/ below it) and builders of estimate payloads
// laid out by hand from the offset table: the estimate files' tests and the valuation windows'.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "ByteBuilder.h"
#include "LoopbackServer.h"
#include "base/uCommonFuncs.h"
#include "records/uEstimateFiles.h"
#include "container/uZLibCompress.h"

struct HandRecord {
    std::string CodeGbk;
    std::string NameGbk;
    float PrevNav = 0, TodayNav = 0, TodayGrowth = 0, EstNav = 0, EstGrowth = 0, Deviation = 0;
    int32_t LastMinute = 0;
    std::vector<std::pair<int, float>> Minutes;   // (index, value); the rest zero
};

// Estimate.F10 payload from the offset table: 11-byte header, information block with UpdateTime
// at 11+168, two int32 at 187 and 191, Count at 195, records of 1036 bytes from 199.
inline std::vector<uint8_t> HandEstimatePayload(double UpdateTime, const std::vector<HandRecord>& Records,
                                                uint8_t Group = 43, uint8_t Kind = 54, int64_t Count = -1,
                                                int32_t R1 = 0, int32_t R2 = 0) {
    ByteBuilder b;
    b.header(2, 0, Group, Kind);
    b.at(11).raw(std::string("INFO-BLOCK"));
    b.at(11 + 168).f64(UpdateTime);
    b.at(187).i32(R1);
    b.at(191).i32(R2);
    b.at(195).i32(Count >= 0 ? int32_t(uint32_t(Count)) : int32_t(Records.size()));
    for (size_t i = 0; i < Records.size(); ++i) {
        const HandRecord& r = Records[i];
        const size_t base = 199 + i * 1036;
        b.at(base).text(10, r.CodeGbk);
        b.at(base + 11).text(30, r.NameGbk);
        b.at(base + 44).f32(r.PrevNav).f32(r.TodayNav).f32(r.TodayGrowth).f32(r.EstNav).f32(r.EstGrowth).f32(r.Deviation);
        b.at(base + 68).i32(r.LastMinute);
        b.at(base + 72 + 240 * 4).f32(0);   // the record's full length
        for (auto [k, v] : r.Minutes) b.at(base + 72 + size_t(k) * 4).f32(v);
    }
    return b.take();
}

inline HandRecord Rec(const std::string& Code, const std::string& NameGbk, float PrevNav, float EstGrowth = 1.5f) {
    HandRecord r;
    r.CodeGbk = Code;
    r.NameGbk = NameGbk;
    r.PrevNav = PrevNav;
    r.EstNav = PrevNav * (1 + EstGrowth / 100);
    r.EstGrowth = EstGrowth;
    r.LastMinute = 2;
    r.Minutes = {{0, PrevNav}, {1, PrevNav * 1.01f}, {2, PrevNav * 0.99f}};
    return r;
}

class EstimateFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(Folder.Path());
        EnsureDirectory(AccountFolder());
    }
    void TearDown() override { SetProgramFolder(""); }
    void PutPacked(const std::string& Name, const std::vector<uint8_t>& Payload) {
        const auto packed = PackContainer(Payload.data(), Payload.size());
        ASSERT_TRUE(WriteFileAtomic(AccountFolder() + Name, packed));
    }
    void WriteConfig(const std::string& Host) {
        EnsureDirectory(SystemFolder());
        const std::string text = "[Server]\nHost=" + Host + "\n";
        ASSERT_TRUE(WriteFileAtomic(SystemFolder() + "config.ini", text.data(), text.size()));
    }
    TempFolder Folder;
};
