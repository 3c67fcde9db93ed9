#ifdef F10DUMP_PATH
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>

#include "base/AtomicFile.h"
#include "ByteBuilder.h"
#include "RunTool.h"

namespace {

ToolResult RunDump(const std::string& args) { return RunTool(std::string(F10DUMP_PATH) + " " + args); }

// A container packed with bare zlib at another level than ours, around a hand-laid date list.
std::vector<uint8_t> Foreign(const std::vector<uint8_t>& payload) {
    uLongf n = compressBound(payload.size());
    std::vector<uint8_t> z(n);
    compress2(z.data(), &n, payload.data(), payload.size(), 1);
    ByteBuilder b;
    b.u32(uint32_t(payload.size())).raw(std::string(z.begin(), z.begin() + n));
    return b.take();
}

TEST(F10Dump, DateListAsJsonAndErrors) {
    auto dir = std::filesystem::temp_directory_path() / ("tirrowan_dump_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ByteBuilder b;
    b.header(1, 7, 9, 13).at(11).u32(77).at(15).u16(2).at(17).u32(20070930).at(21).u32(20070630);
    std::string f = (dir / "500001_DateList.F10").string();
    ASSERT_TRUE(WriteFileAtomic(f, Foreign(b.bytes())));
    auto r = RunDump("--json " + f);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out,
              "{\"header\":{\"verMajor\":1,\"verMinor\":7,\"group\":9,\"kind\":13},"
              "\"record\":{\"first\":77,\"count\":2,\"dates\":[20070930,20070630]}}\n");

    std::string bad = (dir / "bad.F10").string();
    ASSERT_TRUE(WriteFileAtomic(bad, std::vector<uint8_t>{200, 0, 0, 0, 0x78, 0xDA, 1, 2}));
    auto e = RunDump(bad);
    EXPECT_EQ(e.exitCode, 1);
    EXPECT_EQ(std::count(e.out.begin(), e.out.end(), '\n'), 1) << e.out;
    EXPECT_EQ(RunDump((dir / "missing").string()).exitCode, 1);
    std::filesystem::remove_all(dir);
}

// Routes.dat is recognised by its name (no container, no header); a small file whose count promises
// more records than an output may hold is dumped capped, with a note that says so.
TEST(F10Dump, RoutesAndCappedOutput) {
    auto dir = std::filesystem::temp_directory_path() / ("tirrowan_dump2_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ByteBuilder routes;
    routes.at(0).u32(1).at(4).u8(5).at(5).u8(0).u8(0).u8(0);
    const std::string rf = (dir / "Routes.dat").string();
    ASSERT_TRUE(WriteFileAtomic(rf, routes.bytes()));
    auto r = RunDump("--json " + rf);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "{\"header\":null,\"record\":{\"count\":1,\"routes\":[{\"code\":1,\"page\":5}]}}\n");

    ByteBuilder list;
    list.header(1, 7, 9, 13).at(11).u32(0).at(15).u16(65535);
    const std::string lf = (dir / "500001_DateList.F10").string();
    ASSERT_TRUE(WriteFileAtomic(lf, Foreign(list.bytes())));
    auto c = RunDump("--json " + lf);
    EXPECT_EQ(c.exitCode, 0);
    EXPECT_LT(c.out.size(), 1u << 20);
    EXPECT_NE(c.out.find("f10dump: " + lf + ": output capped: 45535 array items left out"), std::string::npos) << c.out.substr(0, 300);
    EXPECT_NE(c.out.find("\"note\":\"output capped: 45535 array items left out"), std::string::npos);
    // 19,999 between the kept dates, one before the array's count of what it left out
    EXPECT_EQ(std::count(c.out.begin(), c.out.end(), ','), 20000 + 7);
    EXPECT_NE(c.out.find(",{\"omitted\":45535}]"), std::string::npos);

    // A damaged count in the history of a fund's first holding: the history keeps its head and says
    // how many it left out, and the holdings around it are kept, not dropped with it.
    ByteBuilder holdings;
    holdings.header(1, 8, 9, 14).at(11).u32(1).u32(20070630).u16(2);
    holdings.text(6, "600036").text(10, "ZSYH").f64(8.8).u16(65535);
    holdings.u32(20071231).f64(2000).f64(0.8);
    const std::string hf = (dir / "600036_20070630.F10").string();
    ASSERT_TRUE(WriteFileAtomic(hf, Foreign(holdings.bytes())));
    auto h = RunDump("--json " + hf);
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_NE(h.out.find("\"top10\":[{\"code\":\"600036\",\"name\":\"ZSYH\",\"netShare\":8.8,\"history\":[{\"date\":20071231"),
              std::string::npos) << h.out.substr(0, 300);
    EXPECT_NE(h.out.find("{\"omitted\":"), std::string::npos);
    EXPECT_EQ(h.out.find("\"top10\":[]"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// A whole market table of 3,000 funds (a real file of some 200 KB) dumps whole: its cap follows
// the file's own bytes, not a fixed 8 MiB of output.
TEST(F10Dump, AWholeMarketTableDumpsWhole) {
    auto dir = std::filesystem::temp_directory_path() / ("tirrowan_dump3_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    constexpr int kFunds = 3000;
    ByteBuilder b;
    b.header(1, 7, 31, 41).at(15).u32(7000).at(48).u16(kFunds);
    for (int i = 0; i < kFunds; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 100000 + i);
        b.at(50 + 66 * size_t(i)).text(10, code).text(30, "fund").f32(1.25f);
    }
    b.at(50 + 66 * size_t(kFunds) - 1).u8(0);
    const std::string f = (dir / "SSJJJZ_7000.F10").string();
    ASSERT_TRUE(WriteFileAtomic(f, Foreign(b.bytes())));
    auto r = RunDump("--json " + f);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.find("output capped"), std::string::npos) << r.out.substr(0, 300);
    size_t codes = 0;
    for (size_t at = r.out.find("\"code\":"); at != std::string::npos; at = r.out.find("\"code\":", at + 1)) ++codes;
    EXPECT_EQ(codes, size_t(kFunds));
    EXPECT_NE(r.out.find("\"code\":\"102999\""), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
#endif
