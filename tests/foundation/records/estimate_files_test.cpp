// Estimate.F10, EstimateInfo.F10 and ForeCast.dat: readers against hand-laid bytes, writers
// against the same layout, loading faults, the download cycle against the loopback server, and
// the mutation loop over all three readers.
#include <gtest/gtest.h>

#include <cstring>

#include "base/AtomicFile.h"
#include "Mutate.h"
#include "RunTool.h"
#include "EstimateFixture.h"
#include "ShortDeadlines.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>

// Builds one record with every field set and one minimal record. The minute list fills slots 0,
// 120, 121 and 240, so both ends of the 241-value minute array and two neighbouring middle slots
// are checked. The arguments after the records are group 43, kind 54, a count of -1 and the two
// reserved words. The -1 still reads back as Count 2, so it leaves the stored count at the number
// of records supplied.
TEST(EstimatePayload, ReadsEveryFieldFromItsOffset) {
    HandRecord a = Rec("000001", gbk::kHuaXia + gbk::kJiJin, 1.2345f, -1.25f);
    a.TodayNav = 1.25f;
    a.TodayGrowth = 0.5f;
    a.Deviation = -0.75f;
    a.LastMinute = 240;
    a.Minutes = {{0, 1.1f}, {120, 1.2f}, {121, 1.3f}, {240, 1.4f}};
    const auto payload = HandEstimatePayload(46367.5, {a, Rec("160105", "X", 2.0f)}, 43, 54, -1, 7, -9);
    TAFundEstimateData d;
    ASSERT_EQ(ReadEstimatePayload(payload, d), TEstimateRead::Ok);
    EXPECT_DOUBLE_EQ(d.UpdateTime(), 46367.5);
    // The info block is compared as raw bytes with memcmp because the field is a byte array, not a
    // string.
    EXPECT_EQ(0, std::memcmp(d.Info.Bytes.data(), "INFO-BLOCK", 10));
    EXPECT_EQ(d.Reserved1, 7);
    EXPECT_EQ(d.Reserved2, -9);
    ASSERT_EQ(d.Count, 2);
    ASSERT_EQ(d.Lists.size(), 2u);
    const auto& r = d.Lists[0];
    EXPECT_EQ(r.Code, "000001");
    EXPECT_EQ(r.Name, "华夏基金");
    EXPECT_FLOAT_EQ(r.PrevNav, 1.2345f);
    EXPECT_FLOAT_EQ(r.TodayNav, 1.25f);
    EXPECT_FLOAT_EQ(r.TodayGrowth, 0.5f);
    EXPECT_FLOAT_EQ(r.EstGrowth, -1.25f);
    EXPECT_FLOAT_EQ(r.Deviation, -0.75f);
    EXPECT_EQ(r.LastMinute, 240);
    EXPECT_FLOAT_EQ(r.MinuteNav[0], 1.1f);
    EXPECT_FLOAT_EQ(r.MinuteNav[120], 1.2f);
    EXPECT_FLOAT_EQ(r.MinuteNav[121], 1.3f);
    EXPECT_FLOAT_EQ(r.MinuteNav[240], 1.4f);
    EXPECT_EQ(d.Lists[1].Code, "160105");
    EXPECT_FLOAT_EQ(d.Lists[1].PrevNav, 2.0f);
    // The writer lays out the same bytes (apart from the header's lead, which no one reads).
    const auto again = WriteEstimatePayload(d);
    ASSERT_EQ(again.size(), payload.size());
    // The sizes must match exactly, but the comparison starts at byte 9 so the header's lead bytes
    // are not compared.
    EXPECT_TRUE(std::equal(again.begin() + 9, again.end(), payload.begin() + 9));
}

// Every case starts from a copy of keep, whose single entry is coded "kept". A read that throws or
// rejects the header can then be seen to leave the earlier data untouched.
TEST(EstimatePayload, HeaderCountAndShortFileCases) {
    TAFundEstimateData keep;
    keep.Count = 1;
    keep.Lists.resize(1);
    keep.Lists[0].Code = "kept";
    struct Case {
        const char* What;
        std::vector<uint8_t> Payload;
        int Expect;   // 0 Ok, 1 WrongHeader, 2 throws
        int Count;
    };
    // Returns a copy of the payload truncated to n bytes. 199 + 40 keeps the first record's code
    // but ends before its previous NAV, as the check after the loop shows.
    auto cut = [](std::vector<uint8_t> v, size_t n) { v.resize(n); return v; };
    const std::vector<Case> cases = {
        {"other group", HandEstimatePayload(1, {Rec("000001", "A", 1)}, 44, 54), 1, 0},
        {"other kind", HandEstimatePayload(1, {Rec("000001", "A", 1)}, 43, 13), 1, 0},
        {"negative count", HandEstimatePayload(1, {}, 43, 54, 0x80000000LL), 2, 0},
        {"count past the cap", HandEstimatePayload(1, {}, 43, 54, 70000), 2, 0},
        {"count of three, one record supplied", HandEstimatePayload(1, {Rec("000001", "A", 1)}, 43, 54, 3), 0, 3},
        {"header only", cut(HandEstimatePayload(1, {}), 11), 0, 0},
        {"record cut short", cut(HandEstimatePayload(1, {Rec("000001", "A", 1)}), 199 + 40), 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TAFundEstimateData d = keep;
        // The throwing cases are a negative count and a count of 70000, past the cap. Both must
        // fail before d is changed.
        if (c.Expect == 2) {
            EXPECT_THROW(ReadEstimatePayload(c.Payload, d), EF10DataError);
            EXPECT_EQ(d.Lists[0].Code, "kept");
            continue;
        }
        const TEstimateRead res = ReadEstimatePayload(c.Payload, d);
        // Only Ok versus any other result is told apart here. Group 44 or kind 13 must not be Ok,
        // and the old list must stay.
        EXPECT_EQ(res == TEstimateRead::Ok ? 0 : 1, c.Expect);
        if (c.Expect == 1) {
            EXPECT_EQ(d.Lists[0].Code, "kept");
            continue;
        }
        // A stored count of 3 with one record supplied still gives three entries. Entries past the
        // data read as an empty code and zero values, which is why the loop checks from index 1.
        ASSERT_EQ(int(d.Lists.size()), c.Count);
        for (size_t i = 1; i < d.Lists.size(); ++i) {
            EXPECT_EQ(d.Lists[i].Code, "");
            EXPECT_EQ(d.Lists[i].PrevNav, 0);
            EXPECT_EQ(d.Lists[i].LastMinute, 0);
        }
    }
    // The cut record keeps its code and reads zero beyond the cut.
    TAFundEstimateData d;
    ReadEstimatePayload(cut(HandEstimatePayload(1, {Rec("000001", "A", 1)}), 199 + 40), d);
    EXPECT_EQ(d.Lists[0].Code, "000001");
    EXPECT_EQ(d.Lists[0].PrevNav, 0);
}

// The update time is a double at offset 168. A 100-byte buffer ends before it, and NaN, 1e300 and
// -1e9 are all reported as 0, meaning no date.
TEST(EstimateInfo, UpdateTimeAtItsOffsetAndWildValuesAreNoDate) {
    ByteBuilder b;
    b.at(168).f64(46000.25);
    EXPECT_DOUBLE_EQ(InfoUpdateTime(ReadEstimateInfo(b.bytes())), 46000.25);
    EXPECT_DOUBLE_EQ(InfoUpdateTime(ReadEstimateInfo(std::vector<uint8_t>(100, 0xAB))), 0);   // short: zero
    for (double wild : {std::nan(""), 1e300, -1e9}) {
        ByteBuilder w;
        w.at(168).f64(wild);
        EXPECT_EQ(InfoUpdateTime(ReadEstimateInfo(w.bytes())), 0) << wild;
    }
}

// Byte 0 holds the only-followed flag, bytes 1 to 4 the reserved word and bytes 5 to 6 a 16-bit
// count. Each 42-byte record from offset 7 is a length-prefixed 10-byte code followed by a
// length-prefixed 30-byte name, so the second record starts at 49.
TEST(ForeCastPayload, HandLaidRecordsKeepTheReservedWordAndNeverInventEntries) {
    ByteBuilder b;
    b.at(0).u8(1).u32(0xA1B2C3D4).u16(2);
    b.at(7).text(10, "000001").text(30, gbk::kJiJin);
    b.at(49).text(10, "160105").text(30, "B");
    TFundSSJJGSData d;
    ReadForeCastPayload(b.bytes(), d);
    EXPECT_EQ(d.OnlyFollowed, 1);
    EXPECT_EQ(d.Reserved, 0xA1B2C3D4u);
    ASSERT_EQ(d.Count, 2);
    EXPECT_EQ(d.Funds[0].Code, "000001");
    EXPECT_EQ(d.Funds[0].Name, "基金");
    EXPECT_EQ(d.Funds[1].Code, "160105");
    // The writer reproduces the input exactly, reserved word included.
    EXPECT_EQ(WriteForeCastPayload(d), b.bytes());
    // A stored count of 60000 over two records keeps the two.
    ByteBuilder big = b;
    // Overwrites the 16-bit count at offset 5. The reader keeps only the two records the bytes
    // actually hold.
    big.at(5).u16(60000);
    ReadForeCastPayload(big.bytes(), d);
    EXPECT_EQ(d.Count, 2);
    // A name longer than the field is cut on a character boundary.
    TFundSSJJGSData w;
    w.Funds.push_back({"000001", std::string(20, 'x') + "基金基金基金"});
    const auto bytes = WriteForeCastPayload(w);
    ASSERT_EQ(bytes.size(), 7u + 42u);
    // Byte 7 + 11 is the name's length byte. A sixth two-byte character would make 32 bytes, past
    // the 30-byte field.
    EXPECT_EQ(bytes[7 + 11], 30);   // 20 + 5 whole characters of 2 bytes
}

class EstimateFileTest : public EstimateFolderTest {};

// Covers four states in order. A missing file resets Count. A wrong header keeps both the file and
// the previous data. Bytes that are no container count as damage: the file is deleted, but the
// data from the last good load stays.
TEST_F(EstimateFileTest, DamagedFileIsDeletedWrongHeaderKeptMissingEmpties) {
    TAFundEstimateData d;
    d.Count = 5;
    // Count is set to 5 first so that the reset to 0 shows.
    EXPECT_EQ(LoadEstimateFile(EstimateFileName(), d), TEstimateLoad::Missing);
    EXPECT_EQ(d.Count, 0);

    PutPacked("Estimate.F10", HandEstimatePayload(3, {Rec("000001", "A", 1)}));
    EXPECT_EQ(LoadEstimateFile(EstimateFileName(), d), TEstimateLoad::Loaded);
    EXPECT_EQ(d.Count, 1);

    PutPacked("Estimate.F10", HandEstimatePayload(3, {}, 43, 13));
    EXPECT_EQ(LoadEstimateFile(EstimateFileName(), d), TEstimateLoad::WrongHeader);
    EXPECT_TRUE(FileExists(EstimateFileName()));
    EXPECT_EQ(d.Count, 1);

    const std::string junk = "not a container at all";
    // Written unpacked with WriteFileAtomic, so the loader cannot unpack it.
    ASSERT_TRUE(WriteFileAtomic(EstimateFileName(), junk.data(), junk.size()));
    EXPECT_EQ(LoadEstimateFile(EstimateFileName(), d), TEstimateLoad::Damaged);
    EXPECT_FALSE(FileExists(EstimateFileName()));
    EXPECT_EQ(d.Count, 1);
}

// A missing ForeCast file returns false without throwing, while unreadable contents throw
// EF10DataError.
TEST_F(EstimateFileTest, ForeCastFileRoundTripAndDamage) {
    TFundSSJJGSData d;
    EXPECT_FALSE(LoadForeCastFile(ForeCastFileName(), d));
    d.OnlyFollowed = 1;
    d.Reserved = 77;
    d.Funds = {{"000001", "示例"}};
    ASSERT_TRUE(SaveForeCastFile(ForeCastFileName(), d));
    TFundSSJJGSData back;
    ASSERT_TRUE(LoadForeCastFile(ForeCastFileName(), back));
    EXPECT_EQ(back.Reserved, 77u);
    EXPECT_EQ(back.Funds[0].Name, "示例");
    const std::string junk = "xx";
    ASSERT_TRUE(WriteFileAtomic(ForeCastFileName(), junk.data(), junk.size()));
    EXPECT_THROW(LoadForeCastFile(ForeCastFileName(), back), EF10DataError);
}

TEST_F(EstimateFileTest, DownloadFetchesTheEstimatesOnlyWhenTheServerTimeDiffers) {
    LoopbackServer srv;
    const auto payload = HandEstimatePayload(500.5, {Rec("000001", "A", 1)});
    srv.PutPacked("F10DATA/ForeCast/Estimate.F10", payload);
    ByteBuilder info;
    info.at(168).f64(500.5);
    srv.PutFile("F10DATA/ForeCast/EstimateInfo.F10", info.bytes());
    const std::string folder = AccountFolder();

    // The held update time 0 differs from the server's 500.5, so both files are fetched once.
    // Every request path carries a "?time=" query.
    EXPECT_TRUE(DownloadEstimate(srv.BaseUrl(), folder, 0));
    EXPECT_EQ(srv.Server().RequestCount("/Estimate.F10"), 1);
    EXPECT_EQ(srv.Server().RequestCount("/EstimateInfo.F10"), 1);
    for (const auto& path : srv.Server().RequestLog()) EXPECT_NE(path.find("?time="), std::string::npos) << path;
    TAFundEstimateData d;
    ASSERT_EQ(LoadEstimateFile(EstimateFileName(), d), TEstimateLoad::Loaded);
    EXPECT_TRUE(FileExists(EstimateInfoFileName()));

    // Same update time as loaded: only the information file is fetched.
    EXPECT_FALSE(DownloadEstimate(srv.BaseUrl(), folder, d.UpdateTime()));
    // The server's request counts are cumulative, so 1 and 2 mean that only the information file
    // was fetched again.
    EXPECT_EQ(srv.Server().RequestCount("/Estimate.F10"), 1);
    EXPECT_EQ(srv.Server().RequestCount("/EstimateInfo.F10"), 2);

    // A newer time but a body that does not unpack: the good file stays.
    srv.PutFile("F10DATA/ForeCast/Estimate.F10", {1, 2, 3, 4, 5, 6});
    // The held time 1.0 differs from 500.5, so the estimates are requested. Their six bytes do not
    // unpack, so the call returns false and the earlier file still loads.
    EXPECT_FALSE(DownloadEstimate(srv.BaseUrl(), folder, 1.0));
    EXPECT_EQ(LoadEstimateFile(EstimateFileName(), d), TEstimateLoad::Loaded);

    // The server answers 404: the previous temporary information file is copied again, the
    // estimates stay.
    srv.Server().SetFault("EstimateInfo.F10", {.Status = 404});
    EXPECT_FALSE(DownloadEstimate(srv.BaseUrl(), folder, 500.5));
    // Reads the information file back whole; its time must still be 500.5.
    EXPECT_DOUBLE_EQ(InfoUpdateTime(ReadEstimateInfo([&] {
                         std::vector<uint8_t> b;
                         ReadWholeFile(EstimateInfoFileName(), b);
                         return b;
                     }())),
                     500.5);
}

// Readers may throw EF10DataError on mutated bytes but must not crash. For each record read, a
// one-entry selection with that code is filled. The information reader runs on the same bytes.
TEST(EstimateMutation, ReadersNeverCrash) {
    const auto est = HandEstimatePayload(12.5, {Rec("000001", gbk::kJiJin, 1.1f)});
    ByteBuilder fc;
    fc.at(0).u8(1).u32(5).u16(1).text(10, "000001").text(30, gbk::kHuaXia);
    ForEachMutation({est}, 3000, [](const std::vector<uint8_t>& bytes) {
        TAFundEstimateData d;
        try {
            ReadEstimatePayload(bytes, d);
        } catch (const EF10DataError&) {
        }
        for (const auto& r : d.Lists) {
            TBFundEstimateData sel;
            sel.Lists.resize(1);
            sel.Lists[0].Est.Code = r.Code;
            FillSelectionFromEstimates(d, sel);
        }
        (void)InfoUpdateTime(ReadEstimateInfo(bytes));
    });
    ForEachMutation({fc.bytes()}, 3000, [](const std::vector<uint8_t>& bytes) {
        TFundSSJJGSData d;
        ReadForeCastPayload(bytes, d);
        // Every entry kept must start inside the buffer. With n entries, the last starts at 7 + (n
        // - 1) * 42.
        EXPECT_TRUE(d.Funds.empty() || 7 + (d.Funds.size() - 1) * 42 < bytes.size());
    });
}

#ifdef F10DUMP_PATH
// Runs the dump tool with --json on each of the three files and looks for fragments of its output.
TEST_F(EstimateFileTest, DumpPrintsTheThreeFamilies) {
    HandRecord r = Rec("000001", gbk::kJiJin, 1.25f);
    r.Minutes = {{0, 1.5f}, {1, -0.25f}, {240, 2.5f}};
    PutPacked("Estimate.F10", HandEstimatePayload(46367.5, {r}));
    ByteBuilder info;
    info.at(168).f64(46367.5);
    ASSERT_TRUE(WriteFileAtomic(EstimateInfoFileName(), info.bytes()));
    TFundSSJJGSData f;
    f.Reserved = 9;
    f.Funds = {{"000001", "基金"}};
    ASSERT_TRUE(SaveForeCastFile(ForeCastFileName(), f));
    auto est = RunTool(std::string(F10DUMP_PATH) + " --json " + EstimateFileName());
    ASSERT_EQ(est.exitCode, 0) << est.out;
    EXPECT_NE(est.out.find("\"group\":43"), std::string::npos) << est.out.substr(0, 300);
    EXPECT_NE(est.out.find("\"name\":\"基金\""), std::string::npos);
    EXPECT_NE(est.out.find("\"prevNav\":1.25"), std::string::npos);
    EXPECT_NE(est.out.find("\"updateTime\":46367.5"), std::string::npos);
    // The minute values print whole, all 241 of them in stored order, after the last minute.
    std::string minutes = "\"lastMinute\":2,\"minuteNav\":[1.5,-0.25";
    for (int k = 2; k < 240; ++k) minutes += ",0";
    minutes += ",2.5]}]";
    EXPECT_NE(est.out.find(minutes), std::string::npos) << est.out;
    auto inf = RunTool(std::string(F10DUMP_PATH) + " --json " + EstimateInfoFileName());
    ASSERT_EQ(inf.exitCode, 0) << inf.out;
    EXPECT_NE(inf.out.find("\"updateTime\":46367.5"), std::string::npos);
    auto fcd = RunTool(std::string(F10DUMP_PATH) + " --json " + ForeCastFileName());
    ASSERT_EQ(fcd.exitCode, 0) << fcd.out;
    EXPECT_NE(fcd.out.find("\"reserved\":9"), std::string::npos) << fcd.out;
    EXPECT_NE(fcd.out.find("\"code\":\"000001\""), std::string::npos);
    // A list cut short: the count as stored, and only the fund the file holds.
    ByteBuilder cut;
    // The stored count is 3, but only one 42-byte record follows it.
    cut.at(0).u8(1).u32(0).u16(3).at(7).text(10, "160105").text(30, "B");
    PutPacked("ForeCast.dat", cut.bytes());
    auto fcut = RunTool(std::string(F10DUMP_PATH) + " --json " + ForeCastFileName());
    ASSERT_EQ(fcut.exitCode, 0) << fcut.out;
    EXPECT_NE(fcut.out.find("\"count\":3,\"funds\":[{\"code\":\"160105\",\"name\":\"B\"}]}"), std::string::npos)
        << fcut.out;
}
#endif

// A server that drips the estimates two bytes a second holds the download only as long as the
// family's deadline (the estimates of the whole market), never the old 64 MiB cap's 17.6 minutes;
// the good file stays.
TEST_F(EstimateFileTest, DrippedEstimatesEndByTheFamilyDeadline) {
    TShortDeadlines shortened;
    LoopbackServer srv;
    std::vector<HandRecord> recs;
    // Forty records make the packed body long enough that the drip cannot deliver it within the
    // deadline.
    for (int i = 0; i < 40; ++i) recs.push_back(Rec("0000" + std::to_string(10 + i), "F", 1));
    srv.PutPacked("F10DATA/ForeCast/Estimate.F10", HandEstimatePayload(600.5, recs));
    ByteBuilder info;
    info.at(168).f64(600.5);
    srv.PutFile("F10DATA/ForeCast/EstimateInfo.F10", info.bytes());
    srv.Server().SetFault("/Estimate.F10", {.TrickleMs = DripMs});
    // The local file's update time 3 is also the held time passed below. It differs from 600.5, so
    // the estimates are requested.
    PutPacked("Estimate.F10", HandEstimatePayload(3, {Rec("000001", "A", 1)}));
    std::vector<uint8_t> before;
    ASSERT_TRUE(ReadWholeFile(EstimateFileName(), before));

    // abort is set after the wait whatever its outcome, so a download still running is told to
    // stop before get() blocks.
    std::atomic<bool> abort{false};
    auto run = std::async(std::launch::async, [&] { return DownloadEstimate(srv.BaseUrl(), AccountFolder(), 3, &abort); });
    // ended is true only if the download finishes within FamilyBoundMs.
    const bool ended = run.wait_for(std::chrono::milliseconds(FamilyBoundMs)) == std::future_status::ready;
    abort = true;
    EXPECT_TRUE(ended) << "the dripped download outlived its family's deadline";
    EXPECT_FALSE(run.get());
    // One request only: the dripped download is not retried.
    EXPECT_EQ(srv.Server().RequestCount("/Estimate.F10"), 1);
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(EstimateFileName(), after));
    EXPECT_EQ(after, before);
}

namespace {
// Only reads of this name fail; FailReadOf returns true for every other file.
std::string GUnreadableName;
// Reads of that one file fail as when the process has no descriptor left (EMFILE).
bool FailReadOf(const std::string& FileName) {
    if (FileName != GUnreadableName) return true;
    errno = EMFILE;
    return false;
}
}  // namespace

// ForeCast.dat that cannot be read (EMFILE) is reported as such, not as damage: it is kept.
TEST_F(EstimateFileTest, UnreadableForeCastIsAReadErrorNotDamage) {
    TFundSSJJGSData d;
    d.Funds = {{"000001", "示例"}};
    ASSERT_TRUE(SaveForeCastFile(ForeCastFileName(), d));
    GUnreadableName = ForeCastFileName();
    // The hook is set only around the one load and cleared before the file is loaded again. The
    // fund that still loads shows the file was kept.
    SetReadFileHook(&FailReadOf);
    TFundSSJJGSData back;
    EXPECT_THROW(LoadForeCastFile(ForeCastFileName(), back), EFileReadError);
    SetReadFileHook(nullptr);
    ASSERT_TRUE(LoadForeCastFile(ForeCastFileName(), back));
    EXPECT_EQ(back.Funds.size(), 1u);
}
