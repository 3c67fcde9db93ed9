// Golden tests of the report-period holdings records, laid out by hand from the offset tables
// with a distinct value in every field and junk in every padding byte.
#include <gtest/gtest.h>

#include "Mutate.h"
#include "GoldenPayloads.h"
#include "ReaderFixtures.h"
#include "container/uF10DataTypes.h"
#include "records/uFundPeriodFiles.h"
#include "container/uZLibCompress.h"

namespace {

using namespace golden;

// The golden payload follows the layout shown by hand in the next test. An 11-byte header comes
// first, then Lead and ReportDate as u32 values, then a u16 sponsor count.
TEST(PeriodFiles, FQRGolden) {
    auto s = StreamOf(FQRBytes());
    TFundFQRData r;
    ASSERT_TRUE(TFundFQRFile::ReadFQRData(s, r));
    EXPECT_EQ(r.Lead, 1u);
    EXPECT_EQ(r.ReportDate, 20070630u);
    ASSERT_EQ(r.Sponsors.size(), 2u);
    const auto& a = r.Sponsors[0];
    EXPECT_EQ(a.Name, "sponsorA");
    EXPECT_EQ(a.LegalRep, "repA");
    // Exact comparison of floating values is deliberate. Values such as 1500.5 and 12.5 are
    // exactly representable, so a field read from the wrong offset shows as a mismatch.
    EXPECT_EQ(a.Units, 1500.5);
    EXPECT_EQ(a.Share, 12.5f);
    EXPECT_EQ(a.Reserved1, 77.25);
    EXPECT_EQ(a.Reserved2, 0xBEEFu);
    EXPECT_EQ(a.Intro, "intro");
    const auto& c = r.Sponsors[1];
    EXPECT_EQ(c.Name, "基金");
    EXPECT_EQ(c.LegalRep, "repB");
    EXPECT_EQ(c.Units, 250.25);
    EXPECT_EQ(c.Share, 2.5f);
    EXPECT_EQ(c.Reserved1, -1.5);
    EXPECT_EQ(c.Reserved2, 0xF00Du);
    EXPECT_EQ(c.Intro, "");
}

// The stored text length places the next sponsor: it starts right after the text's bytes.
TEST(PeriodFiles, FQRTextLengthPlacesNextSponsor) {
    // text(n) writes one length byte and n characters. Per sponsor the order is Name (100),
    // LegalRep (20), f64 Units, f32 Share, f64 Reserved1, u32 Reserved2, then a u32 intro length
    // followed by that many bytes.
    ByteBuilder b;
    b.header(1, 7, 19, 26).at(11).u32(1).u32(20070630).u16(2);
    // The intro length is 3, so the second sponsor must start right after "xyz". A reader that
    // skipped a fixed width here would not find the Name "second".
    b.text(100, "a").text(20, "").f64(0).f32(0).f64(0).u32(0).u32(3).raw("xyz");
    // The second sponsor stops after Units. Its later fields lie past the end, and only Name and
    // Units are checked.
    b.text(100, "second").text(20, "").f64(9.5);
    auto s = StreamOf(b.take());
    TFundFQRData r;
    ASSERT_TRUE(TFundFQRFile::ReadFQRData(s, r));
    ASSERT_EQ(r.Sponsors.size(), 2u);
    EXPECT_EQ(r.Sponsors[0].Intro, "xyz");
    EXPECT_EQ(r.Sponsors[1].Name, "second");
    EXPECT_EQ(r.Sponsors[1].Units, 9.5);
}

// A TZMX payload holds top-ten entries, each with its own history list, followed by a separate
// stocks list.
TEST(PeriodFiles, TZMXGolden) {
    auto s = StreamOf(TZMXBytes());
    TFundTZMXData r;
    ASSERT_TRUE(TFundTZMXFile::ReadTZMXData(s, r));
    EXPECT_EQ(r.Lead, 2u);
    EXPECT_EQ(r.ReportDate, 20070930u);
    ASSERT_EQ(r.Top10.size(), 2u);
    EXPECT_EQ(r.Top10[0].Code, "600036");
    EXPECT_EQ(r.Top10[0].Name, "CMB");
    EXPECT_EQ(r.Top10[0].NetShare, 8.5);
    // The first entry has two history points and the second has none. A zero nested count must not
    // shift where the stocks list is read from.
    ASSERT_EQ(r.Top10[0].History.size(), 2u);
    EXPECT_EQ(r.Top10[0].History[0].Date, 20070630);
    EXPECT_EQ(r.Top10[0].History[0].Units, 1200.5);
    EXPECT_EQ(r.Top10[0].History[0].FloatShare, 0.75);
    EXPECT_EQ(r.Top10[0].History[1].Date, 20070331);
    EXPECT_EQ(r.Top10[0].History[1].Units, 1100.25);
    EXPECT_EQ(r.Top10[0].History[1].FloatShare, 0.5);
    EXPECT_EQ(r.Top10[1].Code, "000002");
    EXPECT_EQ(r.Top10[1].Name, "基金");
    EXPECT_EQ(r.Top10[1].NetShare, 6.25);
    EXPECT_TRUE(r.Top10[1].History.empty());
    ASSERT_EQ(r.Stocks.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const auto& x = r.Stocks[k];
        EXPECT_EQ(x.Name, k ? "stockB" : "stockA");
        EXPECT_EQ(x.Code, k ? "123456789012" : "600000");
        // Every numeric field is base plus k, so a record read into the wrong slot or a field
        // swapped with its neighbour fails.
        EXPECT_EQ(x.MarketValue, 5000.5 + k);
        EXPECT_EQ(x.NetShare, 4.25 + k);
        EXPECT_EQ(x.Shares, 300.125 + k);
        EXPECT_EQ(x.FloatShare, 1.5 + k);
        EXPECT_EQ(x.TotalShare, 0.0625 + k);
    }
}

// Kind runs 1 then 0, and every other field differs by k. Swapping the two change records
// therefore cannot go unnoticed.
TEST(PeriodFiles, CCTZGolden) {
    auto s = StreamOf(CCTZBytes());
    TFundCCTZData r;
    ASSERT_TRUE(TFundCCTZFile::ReadCCTZData(s, r));
    EXPECT_EQ(r.Lead, 3u);
    EXPECT_EQ(r.ReportDate, 20071231u);
    ASSERT_EQ(r.Changes.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const auto& c = r.Changes[k];
        EXPECT_EQ(c.Name, k ? "基金" : "bondname");
        EXPECT_EQ(c.Code, k ? "600001" : "010107");
        EXPECT_EQ(c.Kind, 1 - k);
        EXPECT_EQ(c.ChangeKind, k ? "increase" : "new");
        EXPECT_EQ(c.Change, -12.5 + k);
        EXPECT_EQ(c.ChangeRate, 3.5f + k);
        EXPECT_EQ(c.ValueChange, 450.75 + k);
        EXPECT_EQ(c.NetShareChange, -0.25f + k);
    }
}

// The single row nests two lists of different lengths: Proportions with 2 entries and Trend with
// 1. Each nested count has to place the next list correctly.
TEST(PeriodFiles, HYTZGolden) {
    auto s = StreamOf(HYTZBytes());
    TFundHYTZData r;
    ASSERT_TRUE(TFundHYTZFile::ReadHYTZData(s, r));
    EXPECT_EQ(r.Lead, 4u);
    EXPECT_EQ(r.ReportDate, 20070630u);
    ASSERT_EQ(r.Top10.size(), 2u);
    EXPECT_EQ(r.Top10[0].Name, "finance");
    EXPECT_EQ(r.Top10[0].Share, 30.5f);
    EXPECT_EQ(r.Top10[1].Name, "基金");
    EXPECT_EQ(r.Top10[1].Share, 12.25f);
    ASSERT_EQ(r.List.size(), 1u);
    const auto& row = r.List[0];
    EXPECT_EQ(row.Name, "row");
    EXPECT_EQ(row.MarketValue, 1234.5);
    EXPECT_EQ(row.Share, 9.5f);
    EXPECT_EQ(row.Change, "up");
    EXPECT_EQ(row.ShareChange, -1.25f);
    EXPECT_EQ(row.ValueChange, -300.5);
    ASSERT_EQ(row.Proportions.size(), 2u);
    EXPECT_EQ(row.Proportions[1].Date, 20061231);
    EXPECT_EQ(row.Proportions[1].Share, 8.75f);
    ASSERT_EQ(row.Trend.size(), 1u);
    EXPECT_EQ(row.Trend[0].Date, 20070630);
    EXPECT_EQ(row.Trend[0].Share, 9.5f);
    EXPECT_EQ(row.Trend[0].NetValue, 1.0625f);
}

// List[0] has an empty Change text between filled fields, so a zero-length text must still consume
// its full field width.
TEST(PeriodFiles, ZCTZGolden) {
    auto s = StreamOf(ZCTZBytes());
    TFundZCTZData r;
    ASSERT_TRUE(TFundZCTZFile::ReadZCTZData(s, r));
    EXPECT_EQ(r.Lead, 5u);
    EXPECT_EQ(r.ReportDate, 20070930u);
    EXPECT_EQ(r.NetAssets, 98765.5);
    EXPECT_EQ(r.ValueChange, -123.25);
    ASSERT_EQ(r.WorthTrend.size(), 2u);
    EXPECT_EQ(r.WorthTrend[1].Date, 20070630);
    EXPECT_EQ(r.WorthTrend[1].NetAssets, 90000.25);
    EXPECT_EQ(r.WorthTrend[1].IndexClose, 3800.75);
    ASSERT_EQ(r.List.size(), 2u);
    EXPECT_EQ(r.List[0].Name, "股票");
    EXPECT_EQ(r.List[0].MarketValue, 50000.5);
    EXPECT_EQ(r.List[0].Share, 60.5f);
    EXPECT_EQ(r.List[0].Change, "");
    EXPECT_EQ(r.List[0].ShareChange, 2.5f);
    EXPECT_EQ(r.List[0].ValueChange, 1000.5);
    ASSERT_EQ(r.List[0].Proportions.size(), 1u);
    EXPECT_EQ(r.List[0].Proportions[0].Share, 60.5f);
    ASSERT_EQ(r.List[0].Trend.size(), 1u);
    EXPECT_EQ(r.List[0].Trend[0].Date, 20070930);
    EXPECT_EQ(r.List[0].Trend[0].Share, 60.5f);
    EXPECT_EQ(r.List[0].Trend[0].IndexClose, 5500.5);
    EXPECT_EQ(r.List[1].Name, "cash");
    EXPECT_EQ(r.List[1].Change, "down");
    EXPECT_EQ(r.List[1].ValueChange, -2.5);
}

// One stock nests two fund rows and one Last6 point. Both nested counts have to be honoured before
// the record ends.
TEST(PeriodFiles, GSCCGolden) {
    auto s = StreamOf(GSCCBytes());
    TFundGSCCData r;
    ASSERT_TRUE(TFundGSCCFile::ReadGSCCData(s, r));
    EXPECT_EQ(r.Lead, 6u);
    EXPECT_EQ(r.ReportDate, 20070630u);
    EXPECT_EQ(r.Company, "company");
    ASSERT_EQ(r.Stocks.size(), 1u);
    const auto& st = r.Stocks[0];
    EXPECT_EQ(st.Name, "stock");
    EXPECT_EQ(st.Units, 5000.5);
    EXPECT_EQ(st.Share, 3.25f);
    EXPECT_EQ(st.Change, -100.5);
    EXPECT_EQ(st.ChangeRate, -2.5f);
    ASSERT_EQ(st.Funds.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(st.Funds[k].FundName, k ? "基金" : "fundA");
        EXPECT_EQ(st.Funds[k].Units, 2500.25 + k);
        EXPECT_EQ(st.Funds[k].Share, 1.5f + k);
        EXPECT_EQ(st.Funds[k].Change, -50.5 + k);
        EXPECT_EQ(st.Funds[k].ChangeRate, -1.25f + k);
    }
    ASSERT_EQ(st.Last6.size(), 1u);
    EXPECT_EQ(st.Last6[0].Date, 20061231);
    EXPECT_EQ(st.Last6[0].Units, 5101.0);
}

TEST(PeriodFiles, WrongGroupOrKindLeavesRecordAlone) {
    // A GSCC payload offered to every other reader, and a date list offered to its own reader.
    auto gscc = GSCCBytes();
    {
        // The TZMX reader gets the GSCC payload and returns false. The record still compares equal
        // to a default one, so nothing is written before the header check.
        auto s = StreamOf(gscc);
        TFundTZMXData r;
        EXPECT_FALSE(TFundTZMXFile::ReadTZMXData(s, r));
        EXPECT_TRUE(r == TFundTZMXData{});
    }
    {
        auto bad = gscc;
        // Byte 9 of the header is the group and byte 10 is the kind, as written by header(a, b,
        // group, kind).
        bad[10] = 13;  // same group, date-list kind
        auto s = StreamOf(bad);
        TFundGSCCData r;
        // Company is preset, so "kept" surviving shows that a rejected kind returns before any
        // field is assigned.
        r.Company = "kept";
        EXPECT_FALSE(TFundGSCCFile::ReadGSCCData(s, r));
        EXPECT_EQ(r.Company, "kept");
    }
    {
        auto bad = gscc;
        bad[9] = 30;  // other group, same kind
        auto s = StreamOf(bad);
        TFundGSCCData r;
        EXPECT_FALSE(TFundGSCCFile::ReadGSCCData(s, r));
    }
}

// Each reader class reads its page's date list (kind 13); the group is the caller's test.
TEST(PeriodFiles, DateListThroughReaderClasses) {
    // A date list is a u32 lead, a u16 count and then that many u32 dates. Here the count is 3 but
    // only two dates follow.
    ByteBuilder b;
    b.header(1, 7, 12, 13).at(11).u32(99).u16(3).u32(20070930).u32(20070630);
    auto s = StreamOf(b.take());
    TF10DateListRec d;
    // This is called through the HYTZ class while the header's group is 12. ReadDateList checks
    // only the kind and leaves the group to its caller.
    TFundHYTZFile::ReadDateList(s, d);
    ASSERT_EQ(d.Count, 3u);
    ASSERT_EQ(d.Dates.size(), 3u);
    EXPECT_EQ(d.Dates[0], 20070930u);
    EXPECT_EQ(d.Dates[1], 20070630u);
    // The third date is past the payload and reads as zero, so Dates always holds Count entries.
    EXPECT_EQ(d.Dates[2], 0u);
    auto p = StreamOf(FQRBytes());
    // The reused record held 3 dates before this call. An FQR payload has a kind other than 13, so
    // the call resets Count to 0 and clears Dates rather than keeping the old list.
    TFundFQRFile::ReadDateList(p, d);
    EXPECT_EQ(d.Count, 0u);
    EXPECT_TRUE(d.Dates.empty());
}

// Nested counts: a top-ten entry whose history count runs past the payload keeps the count,
// its missing points are zero, and the holdings count after it reads as zero.
TEST(PeriodFiles, NestedCountsHonouredWithZeros) {
    ByteBuilder b;
    // One top-ten entry follows: a 6-wide code, a 10-wide name and f64 NetShare. Its u16 history
    // count says 300, but only one i32 date is present.
    b.header(1, 7, 9, 14).at(11).u32(1).u32(20070930).u16(1).text(6, "600036").text(10, "x").f64(1.5).u16(300);
    b.i32(20070630);
    auto s = StreamOf(b.take());
    TFundTZMXData r;
    ASSERT_TRUE(TFundTZMXFile::ReadTZMXData(s, r));
    ASSERT_EQ(r.Top10.size(), 1u);
    // All 300 history points are kept. Point 0 has the one date present, and point 299 is all
    // zeros.
    ASSERT_EQ(r.Top10[0].History.size(), 300u);
    EXPECT_EQ(r.Top10[0].History[0].Date, 20070630);
    EXPECT_TRUE(r.Top10[0].History[299] == TFundTZMX_StockHis{});
    // The stocks count lies past the end of the payload and reads as zero, so Stocks stays empty.
    EXPECT_TRUE(r.Stocks.empty());
}

TEST(PeriodFiles, HugeIntroFailsAsCannotAllocate) {
    ByteBuilder b;
    b.header(1, 7, 19, 26).at(11).u32(1).u32(20070630).u16(1);
    // An intro length of 0xFFFFFFFF cannot be allocated.
    b.text(100, "s").text(20, "").f64(0).f32(0).f64(0).u32(0).u32(0xFFFFFFFFu);
    auto s = StreamOf(b.take());
    TFundFQRData r;
    EXPECT_THROW(TFundFQRFile::ReadFQRData(s, r), EF10DataError);
    // The throw happens after the first sponsor was appended. Sponsors is filled as it is read,
    // not committed when the read ends.
    ASSERT_EQ(r.Sponsors.size(), 1u);
    EXPECT_EQ(r.Sponsors[0].Name, "s");
}

// Each golden payload is checked when cut short at each byte; per the test name, the fields past
// the cut must read as zero.
TEST(PeriodFiles, CutAtEveryByteReadsAsZeros) {
    ExpectCutReadsAsZeros<TFundFQRData>(FQRBytes(), &TFundFQRFile::ReadFQRData);
    ExpectCutReadsAsZeros<TFundTZMXData>(TZMXBytes(), &TFundTZMXFile::ReadTZMXData);
    ExpectCutReadsAsZeros<TFundCCTZData>(CCTZBytes(), &TFundCCTZFile::ReadCCTZData);
    ExpectCutReadsAsZeros<TFundHYTZData>(HYTZBytes(), &TFundHYTZFile::ReadHYTZData);
    ExpectCutReadsAsZeros<TFundZCTZData>(ZCTZBytes(), &TFundZCTZFile::ReadZCTZData);
    ExpectCutReadsAsZeros<TFundGSCCData>(GSCCBytes(), &TFundGSCCFile::ReadGSCCData);
}

// Each seed gets 2000 mutations. The record reader may fail only with EF10DataError.
template <typename TRec>
void Fuzz(const std::vector<uint8_t>& Seed, bool (*Read)(TMemoryStream&, TRec&)) {
    ForEachMutation({Seed}, 2000, [&](const std::vector<uint8_t>& d) {
        TMemoryStream s(d);
        TRec r;
        try {
            Read(s, r);
        } catch (const EF10DataError&) {
        }
        TF10DateListRec l;
        // A fresh stream is needed because s was consumed by the first read. ReadDateList must
        // leave Dates.size() equal to Count whether or not the kind matched.
        TMemoryStream s2(d);
        TFundFQRFile::ReadDateList(s2, l);
        EXPECT_EQ(l.Dates.size(), l.Count);
    });
}

TEST(PeriodFiles, FuzzFQR) { Fuzz<TFundFQRData>(FQRBytes(), &TFundFQRFile::ReadFQRData); }
TEST(PeriodFiles, FuzzTZMX) { Fuzz<TFundTZMXData>(TZMXBytes(), &TFundTZMXFile::ReadTZMXData); }
TEST(PeriodFiles, FuzzCCTZ) { Fuzz<TFundCCTZData>(CCTZBytes(), &TFundCCTZFile::ReadCCTZData); }
TEST(PeriodFiles, FuzzHYTZ) { Fuzz<TFundHYTZData>(HYTZBytes(), &TFundHYTZFile::ReadHYTZData); }
TEST(PeriodFiles, FuzzZCTZ) { Fuzz<TFundZCTZData>(ZCTZBytes(), &TFundZCTZFile::ReadZCTZData); }
TEST(PeriodFiles, FuzzGSCC) { Fuzz<TFundGSCCData>(GSCCBytes(), &TFundGSCCFile::ReadGSCCData); }

}  // namespace
