// The sample data server tree holds every family of the fund profile, holdings and statement
// pages for each sample fund, and the readers take each file to its last field; f10dump prints
// hand-laid files of these families field by field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <zlib.h>

#include <filesystem>

#include "base/AtomicFile.h"
#include "ByteBuilder.h"
#include "GoldenPayloads.h"
#include "RunTool.h"
#include "SampleWorldFixture.h"
#include "base/TMemoryStream.h"
#include "container/uF10DataTypes.h"
#include "records/uFundFinanceFiles.h"
#include "records/uFundPeriodFiles.h"
#include "records/uFundProfileFiles.h"
#include "container/uZLibCompress.h"

namespace fs = std::filesystem;

namespace {

// Removes any folder left by an earlier run with the same process id before creating a fresh one.
// The destructor deletes it again, even when an assertion ends the test early.
struct TempDir {
    fs::path Path;
    explicit TempDir(const char* Tag) {
        Path = fs::temp_directory_path() / (std::string("tirrowan_") + Tag + "_" + std::to_string(getpid()));
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~TempDir() { fs::remove_all(Path); }
};

#ifdef SAMPLEDATA_PATH
TEST(SampleFundFiles, EveryFamilyReadsToItsLastField) {
    const fs::path fund = TSampleWorld::ServerTree() + "F10DATA/XFile/Fund";
    // EXPECT rather than ASSERT: a file that fails to load is reported, and the empty stream then
    // makes the reader's own ASSERT fail with the path already named.
    auto load = [&](const std::string& rel) {
        TMemoryStream s;
        EXPECT_TRUE(LoadPackedFile((fund / rel).string(), s)) << rel;
        return s;
    };
    // Three sample funds, the last of them the money-market fund the checks below tell apart.
    for (const char* code : {"000001", "500001", "003003"}) {
        std::string c = code;
        {
            auto s = load("JJGK/" + c + "/" + c + "_General.F10");
            TFundJJGKData d;
            ASSERT_TRUE(TFundJJGKFile::ReadJJGKData(s, d));
            EXPECT_EQ(d.Info.Code, c);
            EXPECT_EQ(d.Detail.Accountants, "示例会计师事务所");
            EXPECT_FALSE(d.CompanyIntro.empty());
        }
        {
            auto s = load("GLR/" + c + "/" + c + "_Manage.F10");
            TFundGLRData d;
            ASSERT_TRUE(TFundGLRFile::ReadGLRData(s, d));
            EXPECT_EQ(d.PostCode, "100032");
            auto g = load("GSYJ/" + c + "/" + c + "_Manage.F10");
            TFundGSYJData y;
            ASSERT_TRUE(TFundGSYJFile::ReadGSYJData(g, y));
            ASSERT_EQ(y.Funds.size(), 3u);
            EXPECT_EQ(y.Funds.back().FundCode, "003003");
            EXPECT_EQ(y.Funds.back().Return1Y, 0.0);   // the money-market fund keeps its unit value of 1
        }
        {
            auto s = load("TGR/" + c + "/" + c + "_owner.F10");
            TFundTGRData d;
            ASSERT_TRUE(TFundTGRFile::ReadTGRData(s, d));
            ASSERT_EQ(d.Funds.size(), 3u);
            EXPECT_EQ(d.Funds.back().FundCode, "003003");
        }
        {
            auto s = load("JJJL/" + c + "/" + c + "_Manager.F10");
            TFundJJJLData d;
            ASSERT_TRUE(TFundJJJLFile::ReadJJJLData(s, d));
            ASSERT_EQ(d.Managers.size(), 2u);
            EXPECT_EQ(d.Managers[1].Nationality, "中国");
            EXPECT_FALSE(d.Managers[1].Resume.empty());
        }
        {
            auto s = load("FEJG/" + c + "/" + c + "_Struct.F10");
            TFundFEJGData d;
            ASSERT_TRUE(TFundFEJGFile::ReadFEJGData(s, d));
            ASSERT_EQ(d.Changes.size(), 3u);
            EXPECT_EQ(d.Changes[2].Reason, "定期报告");
            auto b = load("FHSP/" + c + "/" + c + "_Bonus.F10");
            TFundFHSPData h;
            ASSERT_TRUE(TFundFHSPFile::ReadFHSPData(b, h));
            ASSERT_FALSE(h.Dividends.empty());
            EXPECT_LT(h.Dividends.back().AnnounceDate, h.Dividends.back().RecordDate);
        }
        const bool moneyMarket = std::string(c) == "003003";
        // Each periodic family has a date list, and then one file per listed date named after it.
        // Every such file is read in full.
        for (const char* folder : {"FQR", "TZMX", "CCTZ", "HYTZ", "ZCTZ", "GSCC", "CWZB", "ZCFZ", "LRFP"}) {
            auto l = load(std::string(folder) + "/" + c + "/" + c + "_DateList.F10");
            TF10DateListRec list;
            // All nine folders are read with the FQR date-list reader, so they share one list
            // layout. Count and the number of dates are checked next, not the reader's result.
            TFundFQRFile::ReadDateList(l, list);
            ASSERT_GE(list.Count, 3u) << folder;
            ASSERT_EQ(list.Dates.size(), list.Count) << folder;
            for (uint32_t period : list.Dates) {
                auto s = load(std::string(folder) + "/" + c + "/" + c + "_" + std::to_string(period) + ".F10");
                TF10Header h;
                ASSERT_EQ(ReadF10Header(s, h), F10HeaderSize);
                // Every period file must carry the same group as its date list, which is read
                // straight from byte 9 of that list's bytes.
                EXPECT_EQ(h.Group, l.Bytes()[9]) << folder;
                std::string f = folder;
                bool ok = false;
                uint32_t date = 0;
                if (f == "FQR") {
                    TFundFQRData d;
                    ok = TFundFQRFile::ReadFQRData(s, d);
                    date = d.ReportDate;
                    EXPECT_EQ(d.Sponsors.size(), 2u);
                    EXPECT_FALSE(d.Sponsors.back().Intro.empty());
                } else if (f == "TZMX") {
                    TFundTZMXData d;
                    ok = TFundTZMXFile::ReadTZMXData(s, d);
                    date = d.ReportDate;
                    if (moneyMarket) {
                        // A money-market fund holds no stocks.
                        EXPECT_TRUE(d.Stocks.empty());
                        EXPECT_TRUE(d.Top10.empty());
                    } else {
                        ASSERT_EQ(d.Stocks.size(), 5u);
                        EXPECT_EQ(d.Stocks.back().Code, "601318");
                        // The expected value is computed in double, so EXPECT_DOUBLE_EQ meets the
                        // same rounding the sample writer produced.
                        EXPECT_DOUBLE_EQ(d.Stocks.back().TotalShare, 0.2 - 0.08);
                    }
                } else if (f == "CCTZ") {
                    TFundCCTZData d;
                    ok = TFundCCTZFile::ReadCCTZData(s, d);
                    date = d.ReportDate;
                    // A bond first; a money-market fund's changes are bonds and bills only.
                    ASSERT_EQ(d.Changes.size(), moneyMarket ? 2u : 4u);
                    EXPECT_EQ(d.Changes[0].Kind, 1);
                    EXPECT_EQ(d.Changes.back().Kind, moneyMarket ? 1 : 0);
                    // Exact comparison against float literals: the field is a float, and 3.1f or
                    // 1.2f is the value the sample stored.
                    EXPECT_EQ(d.Changes.back().NetShareChange, moneyMarket ? 3.1f : 1.2f);
                } else if (f == "HYTZ") {
                    TFundHYTZData d;
                    ok = TFundHYTZFile::ReadHYTZData(s, d);
                    date = d.ReportDate;
                    if (moneyMarket) {
                        // No stocks, so no industries.
                        EXPECT_TRUE(d.List.empty());
                    } else {
                        ASSERT_EQ(d.List.size(), 5u);
                        ASSERT_EQ(d.List.back().Trend.size(), 3u);
                        // The difference is taken in double, then narrowed to float as the stored
                        // field was.
                        EXPECT_EQ(d.List.back().Trend.back().NetValue, float(1.2 - 0.1));
                    }
                } else if (f == "ZCTZ") {
                    TFundZCTZData d;
                    ok = TFundZCTZFile::ReadZCTZData(s, d);
                    date = d.ReportDate;
                    ASSERT_EQ(d.List.size(), 7u);
                    EXPECT_EQ(d.List[0].Name, moneyMarket ? "除国债以外债券" : "股票");
                    EXPECT_EQ(d.List.back().Name, "金融债");
                    EXPECT_EQ(d.List.back().Trend.back().IndexClose, 4400.0);
                } else if (f == "GSCC") {
                    TFundGSCCData d;
                    ok = TFundGSCCFile::ReadGSCCData(s, d);
                    date = d.ReportDate;
                    ASSERT_EQ(d.Stocks.size(), 3u);
                    ASSERT_EQ(d.Stocks.back().Last6.size(), 6u);
                    // Each of the six history entries is dated before the report, so the last must
                    // still be earlier than the period.
                    EXPECT_LT(d.Stocks.back().Last6.back().Date, int32_t(period));
                } else if (f == "CWZB") {
                    TFundCWZBData d;
                    ok = TFundCWZBFile::ReadCWZBData(s, d);
                    date = d.ReportDate;
                    EXPECT_NE(d.ValueAt(112), 0);
                } else if (f == "ZCFZ") {
                    TFundZCFZData d;
                    ok = TFundZCFZFile::ReadZCFZData(s, d);
                    date = d.ReportDate;
                    EXPECT_NE(d.ValueAt(312), 0);
                } else {
                    TFundLRFPData d;
                    ok = TFundLRFPFile::ReadLRFPData(s, d);
                    date = d.ReportDate;
                    EXPECT_NE(d.ValueAt(720), 0);
                }
                EXPECT_TRUE(ok) << folder;
                // The report date inside each file must equal the date in its name as listed,
                // tying each file to its list entry.
                EXPECT_EQ(date, period) << folder;
            }
        }
    }
}
#endif

#ifdef F10DUMP_PATH
// A container packed with bare zlib at another level than ours, as another writer would.
std::vector<uint8_t> ForeignPack(const std::vector<uint8_t>& Payload) {
    uLongf n = compressBound(Payload.size());
    std::vector<uint8_t> z(n);
    compress2(z.data(), &n, Payload.data(), Payload.size(), 1);
    ByteBuilder b;
    b.u32(uint32_t(Payload.size())).raw(std::string(z.begin(), z.begin() + n));
    return b.take();
}

// Writes the packed file, runs the dump and checks exit code 0. The output is returned even on
// failure, so the caller can print it.
std::string DumpJson(const fs::path& Dir, const std::string& Name, const std::vector<uint8_t>& Payload) {
    std::string f = (Dir / Name).string();
    EXPECT_TRUE(WriteFileAtomic(f, ForeignPack(Payload)));
    auto r = RunTool(std::string(F10DUMP_PATH) + " --json " + f);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return r.out;
}

// Every family of these pages dumps from a hand-laid file to its last field.
TEST(F10DumpFundFiles, EveryFamilyToItsLastField) {
    using namespace golden;
    TempDir dir("r1dumpall");
    struct Case {
        const char* Family;
        std::vector<uint8_t> Payload;
        const char* Tail;
    };
    // Tail is the end of each family's JSON, down to its closing braces. Finding it proves the
    // dump reached the last field rather than stopping partway.
    const Case cases[] = {
        {"JJGK", JJGKBytes(), "\"accountants\":\"accountants\"},\"objective\":\"objective\",\"scope\":\"基金\",\"companyIntro\":\"intro\"}}"},
        {"GLR", GLRBytes(), "\"postCode\":\"100032\",\"intro\":\"intro基金\"}}"},
        {"GSYJ", GSYJBytes(), "\"return3M\":-1.5,\"return1Y\":31.25}]}}"},
        {"TGR", TGRBytes(), "\"manager\":\"mgr2\",\"fundName\":\"基金\",\"fundCode\":\"500001\"}]}}"},
        {"JJJL", JJJLBytes(), "\"nationality\":\"HK\",\"resume\":\"\"}]}}"},
        {"FEJG", FEJGBytes(), "\"sponsorNonTradable\":206.5,\"reason\":\"基金\"}]}}"},
        {"FHSP", FHSPBytes(), "\"announceDate\":20060106,\"reserved\":3405643777}]}}"},
        {"FQR", FQRBytes(), "\"reserved1\":-1.5,\"reserved2\":61453,\"intro\":\"\"}]}}"},
        {"TZMX", TZMXBytes(), "\"floatShare\":2.5,\"totalShare\":1.0625}]}}"},
        {"CCTZ", CCTZBytes(), "\"valueChange\":451.75,\"netShareChange\":0.75}]}}"},
        {"HYTZ", HYTZBytes(), "\"trend\":[{\"date\":20070630,\"share\":9.5,\"netValue\":1.0625}]}]}}"},
        {"ZCTZ", ZCTZBytes(), "\"name\":\"cash\",\"marketValue\":10.5,\"share\":1.5,\"change\":\"down\",\"shareChange\":-0.5,\"valueChange\":-2.5,\"proportions\":[],\"trend\":[]}]}}"},
        {"GSCC", GSCCBytes(), "\"last6\":[{\"date\":20061231,\"units\":5101}]}]}}"},
        {"CWZB", StatementBytes(18, 25, 120), "\"TotalAssets\":1104.25,\"OwnersEquityShare\":1112.25}}"},
        {"ZCFZ", StatementBytes(13, 20, 320), "\"TotalLiabilitiesAndEquity\":1304.25,\"NetValuePerUnit\":1312.25}}"},
        {"LRFP", StatementBytes(14, 21, 728), "{\"label\":\"期末基金未分配净收益\",\"thisYear\":1712.25,\"lastYear\":1720.25}]}}"},
    };
    for (const auto& c : cases) {
        std::string j = DumpJson(dir.Path, std::string("000001_") + c.Family + ".F10", c.Payload);
        // With the newline added, the tail must end the output line, not just appear inside it.
        EXPECT_NE(j.find(std::string(c.Tail) + "\n"), std::string::npos) << c.Family << ": " << j;
        // Every family's record must open with its "lead" field, whatever follows.
        EXPECT_NE(j.find("\"record\":{\"lead\":"), std::string::npos) << c.Family;
    }
}

// Hand-laid files, field for field in the JSON.
TEST(F10DumpFundFiles, HandLaidFilesAsJson) {
    TempDir dir("r1dump");
    ByteBuilder fh;
    // The u32 6 becomes "lead" and the u16 1 is the dividend count. The one dividend's fields
    // start at 17.
    fh.header(1, 7, 17, 24).at(11).u32(6).u16(1);
    fh.at(17).text(23, "2005").at(41).f64(0.5).at(49).f64(0.75).at(57).f64(1.5).at(65).i32(20060110)
        .at(69).i32(20060111).at(73).i32(20060105).at(77).u32(9);
    EXPECT_EQ(DumpJson(dir.Path, "000001_Bonus.F10", fh.bytes()),
              "{\"header\":{\"verMajor\":1,\"verMinor\":7,\"group\":17,\"kind\":24},\"record\":{\"lead\":6,"
              "\"dividends\":[{\"year\":\"2005\",\"announced\":0.5,\"payout\":0.75,\"totalPayout\":1.5,"
              "\"recordDate\":20060110,\"exDate\":20060111,\"announceDate\":20060105,\"reserved\":9}]}}\n");

    ByteBuilder cc;
    // Lead 1, report date 20071231 and a change count of 1; the change record starts at 21.
    cc.header(1, 7, 23, 30).at(11).u32(1).u32(20071231).u16(1);
    cc.at(21).text(40, gbk::kJiJin).at(62).text(6, "600001").at(69).u8(1).at(70).text(22, "up").at(93).f64(-2.5)
        .at(101).f32(1.5f).at(109).f64(3.25).at(117).f32(0.5f).at(124).u8(0);
    EXPECT_EQ(DumpJson(dir.Path, "000001_20071231.F10", cc.bytes()),
              "{\"header\":{\"verMajor\":1,\"verMinor\":7,\"group\":23,\"kind\":30},\"record\":{\"lead\":1,"
              "\"reportDate\":20071231,\"changes\":[{\"name\":\"基金\",\"code\":\"600001\",\"kind\":1,"
              "\"changeKind\":\"up\",\"change\":-2.5,\"changeRate\":1.5,\"valueChange\":3.25,"
              "\"netShareChange\":0.5}]}}\n");

    ByteBuilder cw;
    // A version 2.0 header and fourteen doubles, 0.5 through 13.5. The first prints as NetIncome
    // and the last as OwnersEquityShare.
    cw.header(2, 0, 18, 25).at(11).u32(1).u32(20071231);
    for (int k = 0; k < 14; ++k) cw.f64(k + 0.5);
    // The file is named 20071230, yet the JSON must show 20071231, so the report date comes from
    // the content, not the name.
    std::string j = DumpJson(dir.Path, "000001_20071230.F10", cw.bytes());
    EXPECT_NE(j.find("\"reportDate\":20071231,\"NetIncome\":0.5,\"ConvertedNetIncome\":1.5,"), std::string::npos) << j;
    EXPECT_NE(j.find("\"OwnersEquityShare\":13.5}}"), std::string::npos) << j;

    // A file cut inside a text block's declared length still dumps, the text keeping what is there.
    ByteBuilder gl;
    // The file stops after the 100-byte name, and every later field is missing.
    gl.header(1, 7, 21, 28).at(11).u32(1).text(100, "n");
    std::string g = DumpJson(dir.Path, "000001_Manage.F10", gl.bytes());
    // Missing numbers dump as 0 and missing text as empty, with no error.
    EXPECT_NE(g.find("\"name\":\"n\",\"foundDate\":0"), std::string::npos) << g;
    EXPECT_NE(g.find("\"intro\":\"\"}"), std::string::npos) << g;
}
#endif

}  // namespace
