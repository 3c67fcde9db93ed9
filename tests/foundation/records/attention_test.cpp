// Watched funds file System/Attention.our: reading, the 500-entry list, appending, and writers
// that run at the same time.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "ByteBuilder.h"
#include "base/uFileLock.h"
#include "WatchedFixture.h"
#include "records/uAttention.h"
#include "records/uFundSsgk.h"

namespace {

const std::string kHuaXiaJiJin = gbk::kHuaXia + gbk::kJiJin;   // 华夏基金

struct Rec {
    std::string code;   // raw bytes
    std::string name;   // GBK
    float first = 0;
};

// Header bytes that no reader interprets, so a rewrite that loses them shows.
ByteBuilder AttentionBytes(int32_t storedCount, const std::vector<Rec>& recs) {
    ByteBuilder b;
    for (size_t i = 0; i < 34; ++i) b.at(i).u8(uint8_t(0xA0 + i));
    b.at(34).i32(storedCount);
    for (size_t i = 38; i < 51; ++i) b.at(i).u8(uint8_t(0x30 + i));
    for (size_t k = 0; k < recs.size(); ++k) {
        size_t base = 51 + 66 * k;
        b.at(base).text(10, recs[k].code);
        b.at(base + 11).text(30, recs[k].name);
        b.at(base + 42).f32(recs[k].first);
        b.at(base + 62).f32(2.25f);   // the sixth value, last bytes of the record
    }
    return b;
}

class AttentionTest : public ProgramFolderTest {
protected:
    std::vector<std::pair<std::string, std::string>> messages;
    TShowInfoFn Recorder() {
        return [this](const std::string& caption, const std::string& text) { messages.push_back({caption, text}); };
    }
};

TEST_F(AttentionTest, LoadsHandLaidRecordsMarkedTwoAndTheStatusList) {
    WritePacked("System/Attention.our",
                AttentionBytes(3, {{"000001", kHuaXiaJiJin, 1.5f}, {"500001", "ABC"}, {"003003", ""}}).bytes());
    WriteRaw("Data/Account/FundSsgk.F10", ByteBuilder().text(8, "000001").i32(27).i32(6).i32(9).take());
    TFundHighLightData att;
    TFundSsgkData ssgk;
    LoadAttentionList(att, ssgk);
    ASSERT_EQ(att.Count, 3);
    ASSERT_EQ(att.Funds.size(), 3u);
    EXPECT_EQ(att.Funds[0].Mark, 2);
    EXPECT_EQ(att.Funds[0].Code, "000001");
    EXPECT_EQ(att.Funds[0].Name, "华夏基金");
    EXPECT_EQ(att.Funds[1].Code, "500001");
    EXPECT_EQ(att.Funds[1].Name, "ABC");
    EXPECT_EQ(att.Funds[2].Code, "003003");
    EXPECT_EQ(att.Funds[2].Mark, 2);
    ASSERT_EQ(ssgk.Count, 1);
    EXPECT_EQ(ssgk.Funds[0].FundType, 27);

    TAttentionFile file;
    ASSERT_TRUE(LoadAttentionFile(Path("System/Attention.our"), file));
    EXPECT_FLOAT_EQ(file.Records[0].Value(0), 1.5f);
    EXPECT_FLOAT_EQ(file.Records[0].Value(5), 2.25f);
}

TEST_F(AttentionTest, CountIsTheRecordsActuallyPresent) {
    struct Case {
        int32_t stored;
        size_t laid;
        size_t cutBytes;   // bytes removed from the end of the payload
        size_t expected;
    } cases[] = {
        {2, 2, 0, 2},
        {5, 2, 0, 2},              // count promises more than the file holds
        {0x7FFFFFFF, 1, 0, 1},
        {-1, 2, 0, 0},             // negative count: nothing
        {0, 2, 0, 0},              // the count rules, extra bytes are ignored
        {1, 2, 0, 1},
        {2, 2, 66 - 11, 2},        // second record cut after its code: present, zero name
    };
    for (const auto& c : cases) {
        std::vector<Rec> recs;
        for (size_t i = 0; i < c.laid; ++i) recs.push_back({FormatFundCode(int64_t(100 + i)), "N"});
        auto bytes = AttentionBytes(c.stored, recs).take();
        bytes.resize(bytes.size() - c.cutBytes);
        WritePacked("System/Attention.our", bytes);
        TFundHighLightData att;
        LoadAttentionListFrom(Path("System/Attention.our"), att);
        EXPECT_EQ(att.Count, c.expected) << "stored " << c.stored << " laid " << c.laid;
        EXPECT_EQ(att.Funds.size(), c.expected);
        if (c.cutBytes && att.Funds.size() == 2) {
            EXPECT_EQ(att.Funds[1].Code, "000101");
            EXPECT_EQ(att.Funds[1].Name, "");
        }
    }
}

TEST_F(AttentionTest, WatchedListHoldsAtMost500OfA600RecordFile) {
    std::vector<Rec> recs;
    for (int i = 0; i < 600; ++i) recs.push_back({FormatFundCode(i), "F"});
    WritePacked("System/Attention.our", AttentionBytes(600, recs).bytes());
    TFundHighLightData att;
    LoadAttentionListFrom(Path("System/Attention.our"), att);
    EXPECT_EQ(att.Count, 500);
    ASSERT_EQ(att.Funds.size(), 500u);
    EXPECT_EQ(att.Funds[499].Code, "000499");

    // The file itself keeps all 600: an append writes 601.
    EXPECT_EQ(AddToAttentionList("999999", "X", Recorder()), TAddAttentionResult::Added);
    TAttentionFile file;
    LoadAttentionFile(Path("System/Attention.our"), file);
    EXPECT_EQ(file.Records.size(), 601u);
}

TEST_F(AttentionTest, MissingFileGivesEmptyListAndDamagedFileThrowsWithoutWriting) {
    TFundHighLightData att;
    att.Count = 7;
    TFundSsgkData ssgk;
    LoadAttentionList(att, ssgk);
    EXPECT_EQ(att.Count, 0);
    EXPECT_TRUE(att.Funds.empty());
    EXPECT_EQ(ssgk.Count, 0);

    const std::vector<uint8_t> damaged = {40, 0, 0, 0, 0x78, 0xDA, 0x01, 0x02, 0x03};
    WriteRaw("System/Attention.our", damaged);
    EXPECT_THROW(LoadAttentionList(att, ssgk), EF10DataError);
    EXPECT_THROW(AddToAttentionList("000001", "A", Recorder()), EF10DataError);
    EXPECT_EQ(ReadRaw("System/Attention.our"), damaged);
    EXPECT_TRUE(messages.empty());
}

// What kept a change from being made is told apart, for the message that names it: damaged bytes
// (above), a file that cannot be read (something that is no file stands in its place: nothing in
// it is damaged), a lock that cannot be made. None of them writes anything.
TEST_F(AttentionTest, DamageReadFailureAndLockFailureAreToldApart) {
    std::filesystem::create_directories(Path("Other/Attention.our"));
    TAttentionFile file;
    EXPECT_THROW(LoadAttentionFile(Path("Other/Attention.our"), file), EFileReadError);

    const std::vector<uint8_t> payload = AttentionBytes(1, {{"000001", "A"}}).bytes();
    const std::vector<uint8_t> good = PackContainer(payload.data(), payload.size());
    WriteRaw("System/Attention.our", good);
    // The lock file cannot be made: a folder stands where it would be.
    std::filesystem::create_directories(Path("System/Attention.our.lock/x"));
    try {
        AddToAttentionList("000002", "B", Recorder());
        ADD_FAILURE() << "an add without its lock";
    } catch (const EFileLockError& e) {
        EXPECT_TRUE(e.Unavailable);
    }
    EXPECT_EQ(ReadRaw("System/Attention.our"), good);
}

TEST_F(AttentionTest, AddToMissingFileCreatesZeroHeaderWithCountOne) {
    // Name longer than its field: cut to at most 30 GBK bytes without splitting a character.
    EXPECT_EQ(AddToAttentionList("000001", "A华夏基金华夏基金华夏基金华夏基金", Recorder()), TAddAttentionResult::Added);
    EXPECT_TRUE(messages.empty());
    auto raw = ReadRaw("System/Attention.our");
    ASSERT_GE(raw.size(), 6u);
    EXPECT_EQ(raw[0], 117);   // container length: 51 + 66
    EXPECT_EQ(raw[4], 0x78);
    EXPECT_EQ(raw[5], 0xDA);

    auto p = ReadPacked("System/Attention.our");
    ByteBuilder want;
    want.at(34).i32(1);
    want.at(51).text(10, "000001");
    want.at(62).text(30, "A" + kHuaXiaJiJin + kHuaXiaJiJin + kHuaXiaJiJin + gbk::kHuaXia);   // 29 bytes
    want.at(51 + 66 - 1).u8(0);
    EXPECT_EQ(p, want.bytes());
}

TEST_F(AttentionTest, DuplicateShowsTheMessageAndLeavesTheFileByteIdentical) {
    const struct {
        std::string stored, added;
    } cases[] = {
        {"000001", "000001"},
        {"000001", " 000001\t"},   // the typed code is trimmed before it is compared
        {" 000001", "000001"},     // and so is a stored one
    };
    for (const auto& c : cases) {
        messages.clear();
        WritePacked("System/Attention.our", AttentionBytes(2, {{"500001", "A"}, {c.stored, "B"}}).bytes());
        const auto before = ReadRaw("System/Attention.our");
        EXPECT_EQ(AddToAttentionList(c.added, "Other", Recorder()), TAddAttentionResult::AlreadyWatched);
        EXPECT_EQ(ReadRaw("System/Attention.our"), before);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].first, "提示");
        EXPECT_EQ(messages[0].second, "目前该基金已存在于我所关注的基金项目中!");
    }
}

TEST_F(AttentionTest, CodesThatAreNotSixDigitsAddNothingAndShowNothing) {
    for (const char* code : {"12345", "", "   ", "1234567", "abc123", "12 345", "00000１"}) {
        EXPECT_EQ(AddToAttentionList(code, "N", Recorder()), TAddAttentionResult::InvalidCode) << code;
        EXPECT_FALSE(FileExists(Path("System/Attention.our"))) << code;
    }
    WritePacked("System/Attention.our", AttentionBytes(1, {{"500001", "A"}}).bytes());
    const auto before = ReadRaw("System/Attention.our");
    EXPECT_EQ(AddToAttentionList("12345", "N", Recorder()), TAddAttentionResult::InvalidCode);
    EXPECT_EQ(ReadRaw("System/Attention.our"), before);
    EXPECT_TRUE(messages.empty());
}

TEST_F(AttentionTest, AppendKeepsHeaderAndRecordsByteForByte) {
    // The stored count promises five records, two are present: the new count is three.
    auto original = AttentionBytes(5, {{"500001", kHuaXiaJiJin, 1.25f}, {"000001", "B", -3.5f}}).take();
    WritePacked("System/Attention.our", original);
    EXPECT_EQ(AddToAttentionList(" 003003 ", "C", Recorder()), TAddAttentionResult::Added);
    auto p = ReadPacked("System/Attention.our");
    ASSERT_EQ(p.size(), 51u + 3 * 66);
    std::vector<uint8_t> want = original;
    want[34] = 3;
    ByteBuilder rec;
    rec.text(10, "003003").at(11).text(30, "C").at(65).u8(0);
    want.insert(want.end(), rec.bytes().begin(), rec.bytes().end());
    EXPECT_EQ(p, want);
}

TEST_F(AttentionTest, WritersAtTheSameTimeLoseNoEntry) {
    WritePacked("System/Attention.our", AttentionBytes(1, {{"500001", "A"}}).bytes());
    constexpr int kThreads = 4, kEach = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) AddToAttentionList(FormatFundCode(t * 1000 + i), "N", {});
        });
    for (auto& th : threads) th.join();
    TAttentionFile file;
    ASSERT_TRUE(LoadAttentionFile(Path("System/Attention.our"), file));
    EXPECT_EQ(file.StoredCount, 1 + kThreads * kEach);
    std::set<std::string> codes;
    for (const auto& r : file.Records) codes.insert(r.Code());
    EXPECT_EQ(codes.size(), size_t(1 + kThreads * kEach));
    EXPECT_EQ(codes.count("003014"), 1u);
    EXPECT_EQ(codes.count("500001"), 1u);
}

}  // namespace
