// f10dump reads every account-book file, laid out by hand and packed by another zlib, as JSON.
#ifdef F10DUMP_PATH
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "RunTool.h"

namespace {

using AccountDump = AccountFolderTest;

// The path is wrapped in single quotes so that a folder name with spaces stays one argument on the
// command line.
ToolResult Dump(const std::string& file) { return RunTool(std::string(F10DUMP_PATH) + " --json '" + file + "'"); }

TEST_F(AccountDump, EveryAccountFileAsJson) {
    ByteBuilder dat;
    // Account.dat has no F10 header, so the dump prints "header":null. The GBK name comes out as
    // "华夏", and the byte at 34 becomes rememberPassword.
    dat.at(0).text(16, gbk::kHuaXia).at(17).text(16, "pw").at(34).u8(1).at(35).text(20, "2007-5-10 9:30:00");
    WriteForeign(Account("Account.dat"), dat.bytes());
    auto r = Dump(Account("Account.dat"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out,
              "{\"header\":null,\"record\":{\"count\":1,\"accounts\":[{\"accountName\":\"华夏\",\"password\":\"pw\","
              "\"rememberPassword\":1,\"createTime\":\"2007-5-10 9:30:00\"}]}}\n");

    ByteBuilder rec;
    // The hand header says one record, so the dump reports recordCount 1. The trade's fields then
    // start at offset 51.
    HandHeader(rec, 1);
    rec.at(51).i32(3).at(55).text(8, "000001").at(64).text(20, gbk::kJiJin).at(85).i32(11).at(89).i32(1).at(93).i32(2)
        .at(97).i32(20070215).at(101).f64(1.25).at(109).f64(0.5).at(117).f64(0.25).at(125).f64(0.125)
        .at(133).f64(400.5).at(141).f64(500).at(149).f64(1.5).at(157).f64(0.75).at(165).i32(2).at(169).u8(1)
        .at(51 + 319).u8(0);
    WriteForeign(Account("a.rec"), rec.bytes());
    r = Dump(Account("a.rec"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The zero written at 51 + 319 closes a 320-byte record, which is the recordSize the dump must
    // report.
    EXPECT_EQ(r.out,
              "{\"header\":null,\"record\":{\"header\":{\"lead\":\"\",\"password\":\"\",\"recordCount\":1,"
              "\"tail\":[0,0,0,0,0,0,0,0,0,0,0,0,0]},\"recordSize\":320,\"trades\":[{\"seq\":3,\"code\":\"000001\","
              "\"name\":\"基金\",\"tradeType\":11,\"feeMode\":1,\"deductMode\":2,\"tradeDate\":20070215,\"nav\":1.25,"
              "\"extra1\":0.5,\"extra2\":0.25,\"extra3\":0.125,\"shares\":400.5,\"planAmount\":500,\"feeRate\":1.5,"
              "\"redeemFeeRate\":0.75,\"dividendMode\":2,\"mark\":1}]}}\n");

    // The other families: each dumps with its records by name.
    struct { const char* file; size_t recordSize; const char* expect; } cases[] = {
        {"b.rec", 99, "\"recordSize\":99,\"trades\":[{\"seq\":0,\"code\":\"000001\""},
        {"a.din", 299, "\"plans\":[{\"doneMonth\":0,\"code\":\"000001\""},
        {"a.our", 66, "\"funds\":[{\"code\":\"000001\",\"name\":\"华夏基金\",\"values\":[0,0,0,0,0,0]}]"},
        {"a.inn", 115, "\"buys\":[{\"code\":\"000001\",\"name\":\"华夏基金\",\"purchaseFlag\":0"},
        {"a.out", 160, "\"sells\":[{\"code\":\"000001\",\"name\":\"华夏基金\",\"nav\":0"},
    };
    for (auto c : cases) {
        ByteBuilder b;
        HandHeader(b, 1, "old");
        // Records of 99 and 299 bytes keep four bytes before the code; the seq and doneMonth
        // fields stand first there. For a.din, the code is at 55, the name at 51 + 13 = 64, and
        // the last byte at 51 + 298 = 349.
        const size_t codeAt = (c.recordSize == 99 || c.recordSize == 299) ? 4 : 0;
        // 66-byte records have a 10-byte code, so the name starts at 11. The other two families
        // start it at 9.
        const size_t nameAt = codeAt == 4 ? 13 : (c.recordSize == 66 ? 11 : 9);
        b.at(51 + codeAt).text(c.recordSize == 66 ? 10 : 8, "000001")
            .at(51 + nameAt).text(c.recordSize == 66 ? 30 : 20, gbk::kHuaXiaJiJin)
            .at(51 + c.recordSize - 1).u8(0);
        WriteForeign(Account(c.file), b.bytes());
        r = Dump(Account(c.file));
        ASSERT_EQ(r.exitCode, 0) << c.file << r.out;
        EXPECT_NE(r.out.find(c.expect), std::string::npos) << c.file << "\n" << r.out;
        // The third argument of HandHeader must come back as the header's password "old" in every
        // family.
        EXPECT_NE(r.out.find("\"password\":\"old\""), std::string::npos) << c.file;
    }

    // System/Attention.our keeps its own dumper although it ends in .our.
    ByteBuilder watched;
    // A header with a count of zero and no records. The dump must still pick the dumper that
    // prints "headerStart".
    HandHeader(watched, 0);
    WriteForeign(Account("Attention.our"), watched.bytes());
    r = Dump(Account("Attention.our"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("\"headerStart\""), std::string::npos) << r.out;

    ByteBuilder key;
    // A count, then an account name at 4 and a 127-byte hash text at 21, both echoed verbatim in
    // the JSON.
    key.u32(1).at(4).text(16, "bob").at(21).text(127, "$argon2id$v=19$x");
    WriteForeign(Account("Account.key"), key.bytes());
    r = Dump(Account("Account.key"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out, "{\"header\":null,\"record\":{\"count\":1,\"keys\":[{\"accountName\":\"bob\",\"hash\":\"$argon2id$v=19$x\"}]}}\n");

    // A damaged account file: one line of error, exit 1.
    ASSERT_TRUE(WriteFileAtomic(Account("c.rec"), std::vector<uint8_t>{90, 0, 0, 0, 0x78, 0xDA, 5}));
    // The file claims 90 unpacked bytes but holds only a zlib header and one more byte, so the
    // dump must fail with exit code 1.
    EXPECT_EQ(Dump(Account("c.rec")).exitCode, 1);
}

}  // namespace
#endif
