// f10dump reads the four files of this family; the sample program folder holds consistent ones.
#include <gtest/gtest.h>

#include "ByteBuilder.h"
#include "RunTool.h"
#include "SampleWorldFixture.h"
#include "WatchedFixture.h"
#include "records/uAttention.h"
#include "records/uFundSsgk.h"
#include "records/uSearchEngine.h"

namespace {

// Each test runs in its own program folder, reached through Path, root, WritePacked, WriteRaw and
// ReadRaw.
class WatchedToolsTest : public ProgramFolderTest {};

#ifdef F10DUMP_PATH
// Runs f10dump with --json on one file and returns its exit code and captured output. The path is
// in single quotes so that spaces survive the shell.
ToolResult Dump(const std::string& file) { return RunTool(std::string(F10DUMP_PATH) + " --json '" + file + "'"); }

TEST_F(WatchedToolsTest, DumpPrintsEveryFieldOfHandLaidFiles) {
    ByteBuilder att;
    // at moves the write position and each writer fills bytes from there. headerStart is bytes 0
    // to 33, so the 7 at byte 0 is its first entry. count is the int at 34. headerRest is bytes 38
    // to 50, so the 9 at 50 is its last entry. The record starts at 51.
    att.at(0).u8(7).at(34).i32(1).at(50).u8(9).at(51).text(10, "000001").at(62).text(30, gbk::kJiJin).at(113).f32(1.5f);   // sixth value
    // Attention.our is packed like the F10 files, but the dump shows a null header.
    WritePacked("System/Attention.our", att.bytes());
    auto a = Dump(Path("System/Attention.our"));
    EXPECT_EQ(a.exitCode, 0) << a.out;
    EXPECT_EQ(a.out,
              "{\"header\":null,\"record\":{\"headerStart\":[7,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
              "\"count\":1,\"headerRest\":[0,0,0,0,0,0,0,0,0,0,0,0,9],"
              "\"records\":[{\"code\":\"000001\",\"name\":\"基金\",\"values\":[0,0,0,0,0,1.5]}]}}\n");

    // FundSsgk.F10 is written unpacked: an 8-byte code, then three ints. The dump counts one
    // record in these 21 bytes, so the trailing 0x41 does not make a second record.
    WriteRaw("Data/Account/FundSsgk.F10", ByteBuilder().text(8, "500001").i32(10).i32(9).i32(-1).u8(0x41).take());
    auto s = Dump(Path("Data/Account/FundSsgk.F10"));
    EXPECT_EQ(s.exitCode, 0) << s.out;
    EXPECT_EQ(s.out,
              "{\"header\":null,\"record\":{\"count\":1,\"funds\":"
              "[{\"code\":\"500001\",\"fundType\":10,\"status\":9,\"extra\":-1}]}}\n");

    ByteBuilder bonus;
    // header fills the four values shown under "header", and the record begins at byte 11. first,
    // count and lead are the unsigned ints at 11, 15 and 19. The code takes 8 bytes from 23 and
    // the name 20 bytes from 32.
    bonus.header(1, 7, 36, 47).at(11).u32(3).at(15).u32(1).at(19).u32(4).at(23).text(8, "000001").at(32).text(20, "X");
    // The three ints from 53 end the fund's fixed fields. eventCount at 65 announces one event,
    // whose date and kind are ints and whose value and nav are doubles.
    bonus.at(53).i32(27).at(57).i32(6).at(61).i32(5).at(65).u32(1).at(69).i32(20070630).at(73).i32(1).at(77).f64(0.5).at(85).f64(1.25);
    WritePacked("Data/Account/FundBonus.F10", bonus.bytes());
    auto b = Dump(Path("Data/Account/FundBonus.F10"));
    EXPECT_EQ(b.exitCode, 0) << b.out;
    EXPECT_EQ(b.out,
              "{\"header\":{\"verMajor\":1,\"verMinor\":7,\"group\":36,\"kind\":47},\"record\":{\"first\":3,\"count\":1,"
              "\"funds\":[{\"lead\":4,\"code\":\"000001\",\"name\":\"X\",\"fundType\":27,\"status\":6,\"extra\":5,"
              "\"eventCount\":1,\"events\":[{\"date\":20070630,\"kind\":1,\"value\":0.5,\"nav\":1.25}]}]}}\n");

    ByteBuilder se;
    // chosen is the int at 11. The template slots are 201 bytes each from byte 15, so 15 + 201 is
    // the second of the ten. The int at 2033 is the second of three enabled flags; unused is at
    // 2025.
    se.header(1, 7, 42, 53).at(11).i32(2).at(15 + 201).text(200, "http://b.example/?q=%s").at(2033).i32(1);
    // wordCount is a 16-bit value at 2049 and the word rows start at 2051. The zero byte at 2051 +
    // 309 makes the payload long enough for the whole first row.
    se.at(2049).u16(1).at(2051).text(30, gbk::kHuaXia).at(2051 + 309).u8(0);
    WritePacked("System/ZelvarEngine.F10", se.bytes());
    auto z = Dump(Path("System/ZelvarEngine.F10"));
    EXPECT_EQ(z.exitCode, 0) << z.out;
    EXPECT_EQ(z.out,
              "{\"header\":{\"verMajor\":1,\"verMinor\":7,\"group\":42,\"kind\":53},\"record\":{\"chosen\":2,"
              "\"templates\":[\"\",\"http://b.example/?q=%s\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"],"
              "\"unused\":0,\"enabled\":[0,1,0],\"unused2\":[0,0],\"wordCount\":1,"
              "\"words\":[[\"华夏\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]]}}\n");
}
#endif

#ifdef SAMPLEDATA_PATH
TEST_F(WatchedToolsTest, SampleProgramFolderIsConsistent) {
    // The test edits a copy of the sample program folder under root, never the shared one.
    ASSERT_TRUE(TSampleWorld::CopyProgramInto(root.string()));
    // Loading may write the status file. Comparing it with these saved bytes shows that the load
    // produces exactly what the sample already holds.
    const auto savedStatus = ReadRaw("Data/Account/FundSsgk.F10");
    TFundHighLightData att;
    TFundSsgkData ssgk;
    LoadAttentionList(att, ssgk);
    EXPECT_EQ(att.Count, 2);
    EXPECT_EQ(ssgk.Count, 9000);   // every fund of the market
    // The status file is what the conversion of the sample dividend table gives.
    EXPECT_EQ(ReadRaw("Data/Account/FundSsgk.F10"), savedStatus);
    EXPECT_TRUE(FileExists(TSampleWorld::ServerTree() + "F10DATA/XFile/fund/Bonus/FundBonusH.F10"));
    // The search address comes from the settings file of the copied folder.
    EXPECT_EQ(ResolveSearchAddress("x").Settings, TSearchSettings::FromFile);
    EXPECT_FALSE(ResolveSearchAddress("x").Url.empty());
}

// The server tree is written again only when this build of the generator did not write it whole:
// a second run leaves it (a start of the suite stays short), another generator's stamp rewrites it.
TEST_F(WatchedToolsTest, SampleServerTreeIsWrittenOnlyByANewGenerator) {
    // The generator writes the server tree under the test root and the program files into root.
    const std::string cmd = std::string(SAMPLEDATA_PATH) + " --server '" + Path("server") + "' --program '" + root.string() + "'";
    ASSERT_EQ(RunTool(cmd).exitCode, 0);
    const std::string bonus = Path("server/F10DATA/XFile/fund/Bonus/FundBonusH.F10");
    const std::string stamp = Path("server/.sample-generator");
    ASSERT_TRUE(FileExists(stamp));
    // The bonus file is overwritten with four bytes that the generator would never write, so a
    // rewrite shows.
    const std::vector<uint8_t> marker{'m', 'a', 'r', 'k'};
    ASSERT_TRUE(WriteFileAtomic(bonus, marker));
    auto again = RunTool(cmd);
    ASSERT_EQ(again.exitCode, 0) << again.out;
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(bonus, back));
    EXPECT_EQ(back, marker);   // current: not written again
    const std::vector<uint8_t> older{'o', 'l', 'd', '\n'};
    // Replacing the stamp makes the tree look like another generator's output. The next run must
    // then write both the bonus file and the stamp again.
    ASSERT_TRUE(WriteFileAtomic(stamp, older));
    ASSERT_EQ(RunTool(cmd).exitCode, 0);
    ASSERT_TRUE(ReadWholeFile(bonus, back));
    EXPECT_NE(back, marker);   // another generator's tree: written afresh
    ASSERT_TRUE(ReadWholeFile(stamp, back));
    EXPECT_NE(back, older);
}
#endif

}  // namespace
