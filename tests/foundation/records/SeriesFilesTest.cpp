// Time-series readers against payloads laid out by hand from the offset tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "base/AtomicFile.h"
#include "Fixtures.h"
#include "records/uFundSeriesFiles.h"

using namespace r2;

namespace {

// Builds a net-value year file (group 32, kind 43). It holds a u32 lead, a flag byte, a u16 year
// at 16, a 20-character note at 18..38, a u16 count at 39 and 20-byte entries from 41. Count and
// entries are separate parameters so a test can claim more entries than are written.
std::vector<uint8_t> LSJJJZYear(uint16_t year, uint16_t count, int entries) {
    ByteBuilder b;
    b.header(1, 8, 32, 43);
    b.at(11).u32(0x01020304);
    b.at(15).u8(0x7F);
    b.at(16).u16(year);
    b.at(18).text(20, kJingZhi);
    b.at(39).u16(count);
    for (int i = 0; i < entries; ++i) {
        // Each entry holds an i32 date, then f32 unit value, total value, change and growth rate
        // at +4, +8, +12 and +16. Entry i gets date 20070615 - i, and each value is raised by i.
        const size_t e = 41 + 20 * size_t(i);
        b.at(e + 0).i32(20070615 - i);
        b.at(e + 4).f32(1.25f + float(i));
        b.at(e + 8).f32(2.5f + float(i));
        b.at(e + 12).f32(-0.0125f - float(i));
        b.at(e + 16).f32(0.0101f + float(i));
    }
    return b.take();
}

TEST(LSJJJZFile, YearFileFieldsAtTheirOffsets) {
    auto s = Stream(LSJJJZYear(2007, 2, 2));
    TFundLSJJJZData d;
    ASSERT_TRUE(TFundLSJJJZFile::ReadLSJJJZData(s, d));
    EXPECT_EQ(d.Lead, 0x01020304u);
    EXPECT_EQ(d.Flag, 0x7F);
    EXPECT_EQ(d.Year, 2007);
    EXPECT_EQ(d.Note, "净值");
    ASSERT_EQ(d.Count, 2);
    ASSERT_EQ(d.List.size(), 2u);
    EXPECT_EQ(d.List[0].Date, 20070615);
    EXPECT_FLOAT_EQ(d.List[0].UnitValue, 1.25f);
    EXPECT_FLOAT_EQ(d.List[0].TotalValue, 2.5f);
    EXPECT_FLOAT_EQ(d.List[0].Change, -0.0125f);
    EXPECT_FLOAT_EQ(d.List[0].GrowthRate, 0.0101f);
    EXPECT_EQ(d.List[1].Date, 20070614);
    EXPECT_FLOAT_EQ(d.List[1].GrowthRate, 1.0101f);
}

TEST(LSJJJZFile, YearIsSixteenBitsUnsigned) {
    // The year field is followed directly by the text's length byte: a wider read would
    // take it in; a signed read would make 0x8001 negative.
    auto s = Stream(LSJJJZYear(0x8001, 0, 0));
    TFundLSJJJZData d;
    ASSERT_TRUE(TFundLSJJJZFile::ReadLSJJJZData(s, d));
    EXPECT_EQ(d.Year, 0x8001);
    EXPECT_EQ(d.Note, "净值");
}

TEST(LSJJJZFile, CountBeyondTheFileLeavesZeroEntries) {
    auto bytes = LSJJJZYear(2007, 4, 2);
    bytes.erase(bytes.end() - 8, bytes.end());  // the second entry loses its last eight bytes
    auto s = Stream(bytes);
    TFundLSJJJZData d;
    ASSERT_TRUE(TFundLSJJJZFile::ReadLSJJJZData(s, d));
    // The stored count of 4 sets the list size, though the bytes cover only one and a half
    // entries. Fields with no bytes behind them read as zero: entry 1 keeps its date, unit value
    // and total value of 3.5.
    ASSERT_EQ(d.List.size(), 4u);
    EXPECT_FLOAT_EQ(d.List[1].TotalValue, 3.5f);
    EXPECT_EQ(d.List[1].Change, 0.f);  // entry bytes 12..19 missing
    EXPECT_EQ(d.List[1].GrowthRate, 0.f);
    EXPECT_EQ(d.List[2].Date, 0);
    EXPECT_EQ(d.List[3].UnitValue, 0.f);
}

TEST(LSJJJZFile, OtherGroupOrKindLeavesTheRecordAlone) {
    // Rewrites the group (byte 9) and kind (byte 10) to a wrong group, the trend kind and the
    // date-list kind. Each read returns false and leaves the preset Year and the empty List as
    // they were.
    for (auto [group, kind] : {std::pair{31, 43}, std::pair{32, 42}, std::pair{32, 13}}) {
        auto bytes = LSJJJZYear(2007, 1, 1);
        bytes[9] = uint8_t(group);
        bytes[10] = uint8_t(kind);
        auto s = Stream(bytes);
        TFundLSJJJZData d;
        d.Year = 1999;
        EXPECT_FALSE(TFundLSJJJZFile::ReadLSJJJZData(s, d));
        EXPECT_EQ(d.Year, 1999);
        EXPECT_TRUE(d.List.empty());
    }
    // An empty stream is rejected as well.
    TMemoryStream empty;
    TFundLSJJJZData d;
    EXPECT_FALSE(TFundLSJJJZFile::ReadLSJJJZData(empty, d));
}

// The trend file (kind 42) has a u8 flag at 15 and a u32 at 16, then daily, weekly and monthly
// series. Each series is a u16 count followed by 16-byte points: an i32 date, an f32 value and an
// f64 index close.
TEST(LSJJJZFile, TrendThreeSeries) {
    ByteBuilder b;
    b.header(1, 8, 32, 42);
    b.at(11).u32(0xA1A2A3A4);
    b.at(15).u8(1);
    b.at(16).u32(0x0BADF00D);
    b.at(20).u16(2);
    b.at(22).i32(20070101).f32(1.5f).f64(2800.25);
    b.at(38).i32(20070102).f32(1.75f).f64(2810.5);
    b.at(54).u16(1);
    b.at(56).i32(20070105).f32(1.625f).f64(2799.0);
    // A monthly count of 0 gives an empty series, not a failed read.
    b.at(72).u16(0);
    auto s = Stream(b.take());
    TFundLSJJJZ_TrendData t;
    ASSERT_TRUE(TFundLSJJJZFile::ReadTrendData(s, t));
    EXPECT_EQ(t.Lead, 0xA1A2A3A4u);
    EXPECT_EQ(t.HasDaily, 1);
    EXPECT_EQ(t.Reserved, 0x0BADF00Du);
    ASSERT_EQ(t.Daily.size(), 2u);
    EXPECT_EQ(t.Daily[1].Date, 20070102);
    EXPECT_FLOAT_EQ(t.Daily[1].TotalValue, 1.75f);
    EXPECT_DOUBLE_EQ(t.Daily[1].IndexClose, 2810.5);
    ASSERT_EQ(t.Weekly.size(), 1u);
    EXPECT_EQ(t.Weekly[0].Date, 20070105);
    EXPECT_DOUBLE_EQ(t.Weekly[0].IndexClose, 2799.0);
    EXPECT_TRUE(t.Monthly.empty());
    // ClearTrendData empties the series and also resets Lead to zero.
    TFundLSJJJZFile::ClearTrendData(t);
    EXPECT_TRUE(t.Daily.empty());
    EXPECT_EQ(t.Lead, 0u);
}

TEST(STSLFile, YearAndTrend) {
    ByteBuilder b;
    // This year file is group 11, kind 18: a u32 lead, a 16-bit year at 15, a u16 count at 17 and
    // 20-byte entries of an i32 date and four f32 values.
    b.header(1, 7, 11, 18);
    b.at(11).u32(7);
    b.at(15).u16(0x8002);  // 16-bit year, directly followed by the count
    b.at(17).u16(2);
    b.at(19).i32(20061229).f32(1.125f).f32(0.875f).f32(-0.25f).f32(-22.25f);
    b.at(39).i32(20061222).f32(1.0625f).f32(0.9375f).f32(-0.125f).f32(-11.75f);
    auto s = Stream(b.take());
    TFundSTSLData d;
    ASSERT_TRUE(TFundSTSLFile::ReadSTSLData(s, d));
    EXPECT_EQ(d.Lead, 7u);
    EXPECT_EQ(d.Year, 0x8002);
    ASSERT_EQ(d.List.size(), 2u);
    EXPECT_EQ(d.List[0].Date, 20061229);
    EXPECT_FLOAT_EQ(d.List[0].UnitValue, 1.125f);
    EXPECT_FLOAT_EQ(d.List[0].Price, 0.875f);
    EXPECT_FLOAT_EQ(d.List[0].Premium, -0.25f);
    EXPECT_FLOAT_EQ(d.List[0].PremiumRate, -22.25f);
    EXPECT_FLOAT_EQ(d.List[1].PremiumRate, -11.75f);

    // The trend (kind 17) has no daily series. After the lead and a u32 at 15 come weekly then
    // monthly series, each a u16 count and 12-byte points of an i32 date and two f32 values.
    ByteBuilder t;
    t.header(1, 7, 11, 17);
    t.at(11).u32(9);
    t.at(15).u32(0xCAFEBABE);
    t.at(19).u16(1);
    t.at(21).i32(20061229).f32(1.5f).f32(1.25f);
    t.at(33).u16(2);
    t.at(35).i32(20061130).f32(1.375f).f32(1.125f);
    t.at(47).i32(20061229).f32(1.5f).f32(1.25f);
    auto ts = Stream(t.take());
    TFundSTSL_TrendData tr;
    ASSERT_TRUE(TFundSTSLFile::ReadSTSLTrend(ts, tr));
    EXPECT_EQ(tr.Lead, 9u);
    EXPECT_EQ(tr.Reserved, 0xCAFEBABEu);
    ASSERT_EQ(tr.Weekly.size(), 1u);
    EXPECT_FLOAT_EQ(tr.Weekly[0].Price, 1.25f);
    ASSERT_EQ(tr.Monthly.size(), 2u);
    EXPECT_EQ(tr.Monthly[0].Date, 20061130);
    EXPECT_FLOAT_EQ(tr.Monthly[0].UnitValue, 1.375f);
    EXPECT_FLOAT_EQ(tr.Monthly[1].Price, 1.25f);
}

// Each seat is a 184-byte block: a 100-character name (101 bytes with its length byte), three
// padding bytes, then five f64/f32 pairs at 104, 120, 136, 152 and 168. Each pair is padded from
// 12 to 16 bytes, and marked padding holds 0xEE so a misread would show.
TEST(CPTJFile, SeatBlockSkipsItsPadding) {
    ByteBuilder b;
    b.header(1, 8, 15, 22);
    b.at(11).u32(3);
    b.at(15).u32(20070630);
    b.at(19).u16(1);
    const size_t e = 21;
    b.at(e).zeros(184);
    for (size_t pad : {101, 102, 103, 116, 117, 118, 119, 132, 148, 164, 180, 183}) b.at(e + pad).u8(0xEE);
    b.at(e + 0).text(100, kChengZhang + "A");
    b.at(e + 104).f64(1234.5);
    b.at(e + 112).f32(11.5f);
    b.at(e + 120).f64(1000.25);
    b.at(e + 128).f32(12.5f);
    b.at(e + 136).f64(200.125);
    b.at(e + 144).f32(13.5f);
    b.at(e + 152).f64(300.0625);
    b.at(e + 160).f32(14.5f);
    b.at(e + 168).f64(1.234);
    b.at(e + 176).f32(15.5f);
    auto s = Stream(b.take());
    TFundCPTJData d;
    ASSERT_TRUE(TFundCPTJFile::ReadCPTJData(s, d));
    EXPECT_EQ(d.Lead, 3u);
    EXPECT_EQ(d.ReportDate, 20070630u);
    ASSERT_EQ(d.Seats.size(), 1u);
    const TFundCPTJ& c = d.Seats[0];
    EXPECT_EQ(c.Seat, "成长A");
    EXPECT_DOUBLE_EQ(c.TotalAmount, 1234.5);
    EXPECT_FLOAT_EQ(c.TotalRatio, 11.5f);
    EXPECT_DOUBLE_EQ(c.StockAmount, 1000.25);
    EXPECT_FLOAT_EQ(c.StockRatio, 12.5f);
    EXPECT_DOUBLE_EQ(c.BondAmount, 200.125);
    EXPECT_FLOAT_EQ(c.BondRatio, 13.5f);
    EXPECT_DOUBLE_EQ(c.RepoAmount, 300.0625);
    EXPECT_FLOAT_EQ(c.RepoRatio, 14.5f);
    EXPECT_DOUBLE_EQ(c.Commission, 1.234);
    EXPECT_FLOAT_EQ(c.CommissionRatio, 15.5f);
}

// A date list has a u32 lead at 11, a u16 count at 15, then one u32 per date. Only the list
// contents are checked, not the return value.
TEST(SeriesFiles, DateListsUseTheirGroupsKindThirteen) {
    ByteBuilder b;
    b.header(1, 8, 11, 13);
    b.at(11).u32(0x55).u16(2).u32(2007).u32(2006);
    auto s = Stream(b.take());
    TF10DateListRec r;
    TFundSTSLFile::ReadDateList(s, r);
    ASSERT_EQ(r.Dates.size(), 2u);
    EXPECT_EQ(r.Dates[0], 2007u);
    EXPECT_EQ(r.Dates[1], 2006u);
}

// Each test gets a fresh folder under the temp directory, named by process id and removed before
// and after. folder_ is the F10 root handed to the loader, and Save writes a packed container
// under Fund/LSJJJZ/000001/.
class LSJJJZYearFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("r2_lsjjjz_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        folder_ = dir_.string() + "/Data/F10/";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void Save(const std::string& name, const std::vector<uint8_t>& payload) {
        auto packed = PackContainer(payload.data(), payload.size());
        ASSERT_TRUE(WriteFileAtomic(folder_ + "Fund/LSJJJZ/000001/" + name, packed));
    }
    std::filesystem::path dir_;
    std::string folder_;
};

// A file is used only when its name, its kind and its stored year all agree with the request.
TEST_F(LSJJJZYearFileTest, UsedOnlyWhenTheStoredYearIsTheOneAsked) {
    Save("000001_2007.F10", LSJJJZYear(2007, 2, 2));
    Save("000001_2006.F10", LSJJJZYear(2005, 2, 2));  // a file that holds another year
    auto wrongKind = LSJJJZYear(2004, 1, 1);
    wrongKind[10] = 42;
    Save("000001_2004.F10", wrongKind);
    // These raw bytes are written without PackContainer, so the loader cannot unpack them.
    ASSERT_TRUE(WriteFileAtomic(folder_ + "Fund/LSJJJZ/000001/000001_2003.F10", std::vector<uint8_t>{9, 0, 0, 0, 1, 2}));

    TFundLSJJJZData d;
    ASSERT_TRUE(LoadLSJJJZYearFile(folder_, "000001", 2007, d));
    EXPECT_EQ(d.List.size(), 2u);
    EXPECT_FALSE(LoadLSJJJZYearFile(folder_, "000001", 2006, d));
    // A failed load leaves the record with an empty List, even right after a successful load
    // filled it.
    EXPECT_TRUE(d.List.empty());
    EXPECT_FALSE(LoadLSJJJZYearFile(folder_, "000001", 2004, d));
    EXPECT_FALSE(LoadLSJJJZYearFile(folder_, "000001", 2003, d));  // damaged container
    EXPECT_FALSE(LoadLSJJJZYearFile(folder_, "000001", 2002, d));  // missing
}

TEST_F(LSJJJZYearFileTest, OnlySixDigitCodesReachThePath) {
    // Files that the code "../000001" would reach if it were joined unchecked:
    // Fund/LSJJJZ/../000001/../000001_2007.F10 is Fund/000001_2007.F10.
    auto payload = LSJJJZYear(2007, 1, 1);
    ASSERT_TRUE(WriteFileAtomic(folder_ + "Fund/000001_2007.F10", PackContainer(payload.data(), payload.size())));
    std::filesystem::create_directories(folder_ + "Fund/000001");
    Save("000001_2007.F10", payload);
    TFundLSJJJZData d;
    // Only exactly six decimal digits pass. Empty, five or seven digits, a traversing path, a
    // letter, a trailing slash and a leading space all fail, though a file exists where the
    // traversing code would point.
    for (const char* code : {"", "00001", "0000001", "../000001", "00000a", "000001/", " 00001"})
        EXPECT_FALSE(LoadLSJJJZYearFile(folder_, code, 2007, d)) << code;
    // A negative year is rejected too.
    EXPECT_FALSE(LoadLSJJJZYearFile(folder_, "000001", -2007, d));
    // The same payload under the valid code loads, so the failures above come from the checks, not
    // from the files.
    EXPECT_TRUE(LoadLSJJJZYearFile(folder_, "000001", 2007, d));
}

// The seeds give each series layout at its smallest complete size. For example, the seat is 101
// name bytes plus 83 zeros = 184, and the trend's daily series is two 16-byte points. Every
// reader, including the CPTJ date-list reader, runs on each cut or mutated variant.
TEST(SeriesFiles, CutAndMutatedPayloadsNeverCrash) {
    ByteBuilder trend;
    trend.header(1, 8, 32, 42).at(11).u32(1).u8(1).u32(0).u16(2).zeros(32).u16(1).zeros(16).u16(1).zeros(16);
    ByteBuilder stslTrend;
    stslTrend.header(1, 8, 11, 17).at(11).u32(1).u32(0).u16(1).zeros(12).u16(1).zeros(12);
    ByteBuilder stsl;
    stsl.header(1, 8, 11, 18).at(11).u32(1).u16(2006).u16(2).zeros(40);
    ByteBuilder cptj;
    cptj.header(1, 8, 15, 22).at(11).u32(1).u32(20070630).u16(1).text(100, kChengZhang).zeros(83);
    CutAndMutate({LSJJJZYear(2007, 3, 3), trend.take(), stslTrend.take(), stsl.take(), cptj.take()}, [](TMemoryStream& s) {
        TFundLSJJJZData y;
        TFundLSJJJZFile::ReadLSJJJZData(s, y);
        TFundLSJJJZ_TrendData t;
        TFundLSJJJZFile::ReadTrendData(s, t);
        TFundSTSLData sd;
        TFundSTSLFile::ReadSTSLData(s, sd);
        TFundSTSL_TrendData st;
        TFundSTSLFile::ReadSTSLTrend(s, st);
        TFundCPTJData c;
        TFundCPTJFile::ReadCPTJData(s, c);
        TF10DateListRec r;
        TFundCPTJFile::ReadDateList(s, r);
    });
}

}  // namespace
