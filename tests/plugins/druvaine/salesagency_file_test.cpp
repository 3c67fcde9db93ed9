// The sales-agency file reader against payloads laid out by hand from the offset table, the
// dialog's load of a saved file (missing, damaged, foreign), f10dump and the mutation loop.
#include "NoFreeDescriptors.h"
#include <gtest/gtest.h>

#include "DruvaineFixtures.h"
#include "Mutate.h"
#include "RunTool.h"
#include "base/TMemoryStream.h"
#include "records/uFundXszgFile.h"

using namespace druvtest;

namespace {

TMemoryStream Stream(const std::vector<uint8_t>& bytes) {
    TMemoryStream s;
    s.Bytes() = bytes;
    s.Seek(0);
    return s;
}

const std::vector<Agency> kTwo = {{kGongShang + kYinHang, kYinHang, kWangWu, "010-1234"},
                                  {"ABC", "X", "", std::string(100, '9')}};

TEST(SalesAgencyFile, FieldsAtTheirOffsets) {
    auto s = Stream(XszgPayload(20040318, 20071231, 12.3456, 2, kTwo));
    TFundBasicInfo d;
    ASSERT_TRUE(TFundXszgFile::ReadXszgData(s, d));
    EXPECT_EQ(d.Code, "000001");
    EXPECT_EQ(d.Name, "华夏");
    EXPECT_EQ(d.FoundDate, 20040318);
    EXPECT_EQ(d.SharesDate, 20071231);
    EXPECT_DOUBLE_EQ(d.Shares, 12.3456);
    ASSERT_EQ(d.Count, 2u);
    ASSERT_EQ(d.List.size(), 2u);
    EXPECT_EQ(d.List[0].AgencyName, "工商银行");
    EXPECT_EQ(d.List[0].AgencyType, "银行");
    EXPECT_EQ(d.List[0].Contact, "王五");
    EXPECT_EQ(d.List[0].Telephone, "010-1234");
    EXPECT_EQ(d.List[1].AgencyName, "ABC");
    EXPECT_EQ(d.List[1].Contact, "");
    // The telephone field is the last 101 bytes of the 228-byte entry, all of it used.
    EXPECT_EQ(d.List[1].Telephone, std::string(100, '9'));
}

TEST(SalesAgencyFile, ShortPayloadLeavesTheRestEmptyAndForeignHeaderIsRefused) {
    // Count says three, the payload holds one entry and half of the second.
    auto bytes = XszgPayload(20040318, 20071231, 1.5, 3, kTwo);
    bytes.resize(61 + 228 + 60);
    auto s = Stream(bytes);
    TFundBasicInfo d;
    ASSERT_TRUE(TFundXszgFile::ReadXszgData(s, d));
    ASSERT_EQ(d.List.size(), 3u);
    EXPECT_EQ(d.List[0].Telephone, "010-1234");
    EXPECT_EQ(d.List[1].AgencyName, "ABC");   // its name lies within the 60 bytes
    EXPECT_EQ(d.List[1].Contact, "");
    EXPECT_EQ(d.List[2].AgencyName, "");

    for (auto [group, kind] : {std::pair<uint8_t, uint8_t>{'#', '/'}, {'$', '.'}, {32, 43}}) {
        auto other = Stream(XszgPayload(20040318, 20071231, 1.5, 2, kTwo, group, kind));
        TFundBasicInfo o;
        o.Count = 7;
        EXPECT_FALSE(TFundXszgFile::ReadXszgData(other, o));
        EXPECT_EQ(o.Count, 0u);
        EXPECT_TRUE(o.List.empty());
    }
    // A count whose entries would pass the allocation cap fails the read.
    auto huge = Stream(XszgPayload(20040318, 20071231, 1.5, 0xFFFFFFFFu, {}));
    EXPECT_THROW(TFundXszgFile::ReadXszgData(huge, d), EF10DataError);
}

TEST(SalesAgencyFile, LoadOfTheSavedFile) {
    TempFolder dir;
    const std::string name = dir.Path() + "000001.F10";
    TFundBasicInfo d;
    EXPECT_EQ(LoadSalesAgencyFile(name, d), TXszgLoadResult::Missing);

    ASSERT_TRUE(WriteFileAtomic(name, Packed(XszgPayload(20040318, 20071231, 1.5, 2, kTwo))));
    EXPECT_EQ(LoadSalesAgencyFile(name, d), TXszgLoadResult::Loaded);
    EXPECT_EQ(d.List.size(), 2u);

    // Another header: ignored, the file stays.
    ASSERT_TRUE(WriteFileAtomic(name, Packed(XszgPayload(20040318, 20071231, 1.5, 2, kTwo, 32, 43))));
    EXPECT_EQ(LoadSalesAgencyFile(name, d), TXszgLoadResult::OtherHeader);
    EXPECT_TRUE(d.List.empty());
    EXPECT_TRUE(FileExists(name));

    // A file that does not unpack is deleted, so that the next opening downloads it again.
    ASSERT_TRUE(WriteFileAtomic(name, std::vector<uint8_t>(40, 0x5A)));
    EXPECT_EQ(LoadSalesAgencyFile(name, d), TXszgLoadResult::Damaged);
    EXPECT_FALSE(FileExists(name));
}

// A saved file that merely could not be opened (no descriptor left: EMFILE) is a read error, not
// damage: it is kept, and read again once descriptors are free.
TEST(SalesAgencyFile, ReadErrorKeepsTheFile) {
    TempFolder dir;
    const std::string name = dir.Path() + "000001.F10";
    ASSERT_TRUE(WriteFileAtomic(name, Packed(XszgPayload(20040318, 20071231, 1.5, 2, kTwo))));
    TFundBasicInfo d;
    TXszgLoadResult result;
    {
        TNoFreeDescriptors exhausted;
        ASSERT_TRUE(exhausted.Active());
        result = LoadSalesAgencyFile(name, d);
    }
    EXPECT_EQ(result, TXszgLoadResult::Unreadable);
    EXPECT_TRUE(d.List.empty());
    ASSERT_TRUE(FileExists(name));
    EXPECT_EQ(LoadSalesAgencyFile(name, d), TXszgLoadResult::Loaded);
    EXPECT_EQ(d.List.size(), 2u);
}

TEST(SalesAgencyFile, MutatedPayloadsNeverCrash) {
    const std::vector<std::vector<uint8_t>> seeds = {XszgPayload(20040318, 20071231, 12.3456, 2, kTwo),
                                                     XszgPayload(0, 0, 0, 0, {})};
    ForEachMutation(seeds, 3000, [](const std::vector<uint8_t>& bytes) {
        auto s = Stream(bytes);
        TFundBasicInfo d;
        try {
            TFundXszgFile::ReadXszgData(s, d);
        } catch (const EF10DataError&) {
        }
    });
}

#ifdef F10DUMP_PATH
TEST(SalesAgencyFile, DumpPrintsEveryField) {
    TempFolder dir;
    const std::string name = dir.Path() + "000001.F10";
    ASSERT_TRUE(WriteFileAtomic(name, Packed(XszgPayload(20040318, 20071231, 12.5, 2, kTwo))));
    ToolResult r = RunTool(std::string(F10DUMP_PATH) + " --json " + name);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (const char* part : {"\"group\":35", "\"kind\":46", "\"code\":\"000001\"", "\"name\":\"华夏\"", "\"foundDate\":20040318",
                             "\"sharesDate\":20071231", "\"shares\":12.5", "\"count\":2", "\"agencyName\":\"工商银行\"",
                             "\"agencyType\":\"银行\"", "\"contact\":\"王五\"", "\"telephone\":\"010-1234\"",
                             "\"lead\":3735928559"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}
#endif

}  // namespace
