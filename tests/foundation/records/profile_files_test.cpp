// Golden tests of the fund profile records: every payload is laid out by hand from the offset
// tables with a distinct value in every field and junk in every padding byte.
#include <gtest/gtest.h>

#include "GoldenPayloads.h"
#include "ReaderFixtures.h"
#include "Mutate.h"
#include "records/uFundProfileFiles.h"
#include "container/uZLibCompress.h"

namespace {

using namespace golden;

// Lead has four distinct bytes, so reading it in the wrong byte order gives a different number.
TEST(ProfileFiles, JJGKGolden) {
    auto s = StreamOf(JJGKBytes());
    TFundJJGKData r;
    ASSERT_TRUE(TFundJJGKFile::ReadJJGKData(s, r));
    EXPECT_EQ(r.Lead, 0x11223344u);
    const auto& i = r.Info;
    EXPECT_EQ(i.ShortName, "基金A");
    EXPECT_EQ(i.Code, "000001");
    EXPECT_EQ(i.FundType, "type");
    EXPECT_EQ(i.Style, "style");
    EXPECT_EQ(i.NetValue, 1.25f);
    EXPECT_EQ(i.TotalNetValue, 2.5f);
    EXPECT_EQ(i.Premium, -3.75f);
    EXPECT_EQ(i.TotalBonus, 4.125f);
    // Reserved holds 1 to 16 in order. A one-slot shift of the array fails at every index.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(i.Reserved[k], k + 1);
    EXPECT_EQ(i.LastBonus, "lastbonus");
    const auto& d = r.Detail;
    EXPECT_EQ(d.FundName, "fundname");
    EXPECT_EQ(d.Address, "address");
    EXPECT_EQ(d.Manager, "华夏");
    EXPECT_EQ(d.PostCode, "100001");
    EXPECT_EQ(d.Exchange, "SSE");
    EXPECT_EQ(d.Contact, "contact");
    EXPECT_EQ(d.Email, "mail@x");
    EXPECT_EQ(d.Phone, "tel");
    EXPECT_EQ(d.Fax, "fax");
    EXPECT_EQ(d.ManageFeeRate, 1.5f);
    EXPECT_EQ(d.CustodyFeeRate, 0.25f);
    EXPECT_EQ(d.IssueDate, 20010101);
    EXPECT_EQ(d.ListDate, 20010202);
    EXPECT_EQ(d.IssueMethod, "method");
    EXPECT_EQ(d.IssueTarget, "target");
    EXPECT_EQ(d.IssueUnits, 20.5);
    EXPECT_EQ(d.RaisedFunds, 21.75);
    EXPECT_EQ(d.IssueCost, 1234.5);
    // Term and the dates are integers read from fixed offsets, between float and text fields. An
    // offset slip on either side breaks these checks.
    EXPECT_EQ(d.Term, 15);
    EXPECT_EQ(d.FoundDate, 20010303);
    EXPECT_EQ(d.MaturityDate, 20160303);
    EXPECT_EQ(d.Sponsors, "sponsors");
    EXPECT_EQ(d.Custodian, "custodian");
    EXPECT_EQ(d.Coordinator, "coordinator");
    EXPECT_EQ(d.Lawyers, "lawyers");
    EXPECT_EQ(d.ListingSponsor, "listingsponsor");
    EXPECT_EQ(d.Accountants, "accountants");
    EXPECT_EQ(r.Objective, "objective");
    EXPECT_EQ(r.Scope, "基金");
    EXPECT_EQ(r.CompanyIntro, "intro");
}

TEST(ProfileFiles, GLRGolden) {
    auto s = StreamOf(GLRBytes());
    TFundGLRData r;
    ASSERT_TRUE(TFundGLRFile::ReadGLRData(s, r));
    EXPECT_EQ(r.Lead, 7u);
    EXPECT_EQ(r.Name, "华夏Fund");
    EXPECT_EQ(r.FoundDate, 19980404);
    EXPECT_EQ(r.LegalRep, "legal");
    EXPECT_EQ(r.Capital, 1.38);
    EXPECT_EQ(r.Address, "addr");
    EXPECT_EQ(r.GeneralManager, "gm");
    EXPECT_EQ(r.Contact, "contact");
    EXPECT_EQ(r.Phone, "tel");
    EXPECT_EQ(r.Fax, "fax");
    EXPECT_EQ(r.Email, "mail");
    EXPECT_EQ(r.PostCode, "100032");
    EXPECT_EQ(r.Intro, "intro基金");
}

// After the company fields and intro comes a list of funds, each a manager, fund name and fund
// code. There are two here, with distinct texts.
TEST(ProfileFiles, TGRGolden) {
    auto s = StreamOf(TGRBytes());
    TFundTGRData r;
    ASSERT_TRUE(TFundTGRFile::ReadTGRData(s, r));
    EXPECT_EQ(r.Lead, 9u);
    EXPECT_EQ(r.Name, "bank");
    EXPECT_EQ(r.FoundDate, 19840101);
    EXPECT_EQ(r.LegalRep, "rep");
    EXPECT_EQ(r.Capital, 250.5);
    EXPECT_EQ(r.Address, "addr");
    EXPECT_EQ(r.Principal, "head");
    EXPECT_EQ(r.Contact, "contact");
    EXPECT_EQ(r.Phone, "tel");
    EXPECT_EQ(r.Fax, "fax");
    EXPECT_EQ(r.PostCode, "100140");
    EXPECT_EQ(r.Intro, "intro");
    ASSERT_EQ(r.Funds.size(), 2u);
    EXPECT_EQ(r.Funds[0].Manager, "mgr1");
    EXPECT_EQ(r.Funds[0].FundName, "fund1");
    EXPECT_EQ(r.Funds[0].FundCode, "000001");
    EXPECT_EQ(r.Funds[1].Manager, "mgr2");
    EXPECT_EQ(r.Funds[1].FundName, "基金");
    EXPECT_EQ(r.Funds[1].FundCode, "500001");
}

TEST(ProfileFiles, GSYJGolden) {
    auto s = StreamOf(GSYJBytes());
    TFundGSYJData r;
    ASSERT_TRUE(TFundGSYJFile::ReadGSYJData(s, r));
    EXPECT_EQ(r.Lead, 5u);
    EXPECT_EQ(r.Name, "company");
    // The closed trend has two points and the open trend has one. The funds list after them is
    // read only once both nested counts are honoured.
    ASSERT_EQ(r.ClosedTrend.size(), 2u);
    EXPECT_EQ(r.ClosedTrend[0].Date, 20070930);
    EXPECT_EQ(r.ClosedTrend[0].AvgNav, 1.5f);
    EXPECT_EQ(r.ClosedTrend[0].Reserved, 0xDEAD0001u);
    EXPECT_EQ(r.ClosedTrend[1].Date, 20070630);
    EXPECT_EQ(r.ClosedTrend[1].AvgNav, 1.25f);
    ASSERT_EQ(r.OpenTrend.size(), 1u);
    EXPECT_EQ(r.OpenTrend[0].Date, 20070928);
    EXPECT_EQ(r.OpenTrend[0].AvgNav, 2.75f);
    EXPECT_EQ(r.OpenTrend[0].Reserved, 0xDEAD0003u);
    ASSERT_EQ(r.Funds.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const auto& f = r.Funds[k];
        // Kind is 0 for the closed fund and 1 for the open one. Each numeric field adds k, so rows
        // cannot be swapped unnoticed.
        EXPECT_EQ(f.Kind, k);
        EXPECT_EQ(f.FundName, k ? "open" : "closed");
        EXPECT_EQ(f.FundCode, k ? "000002" : "500002");
        EXPECT_EQ(f.FundSize, 10.5 + k);
        EXPECT_EQ(f.Reserved, 99.5 + k);
        EXPECT_EQ(f.FoundDate, 19990101 + k);
        EXPECT_EQ(f.NetValue, 1.125 + k);
        EXPECT_EQ(f.Return3M, -2.5 + k);
        EXPECT_EQ(f.Return1Y, 30.25 + k);
    }
}

TEST(ProfileFiles, JJJLGolden) {
    auto s = StreamOf(JJJLBytes());
    TFundJJJLData r;
    ASSERT_TRUE(TFundJJJLFile::ReadJJJLData(s, r));
    EXPECT_EQ(r.Lead, 3u);
    ASSERT_EQ(r.Managers.size(), 2u);
    // The second manager checks zero and empty values: EndDate 0 and an empty Resume. These must
    // read as such and not carry over from the first manager.
    const auto& a = r.Managers[0];
    EXPECT_EQ(a.Name, "mgrA");
    EXPECT_EQ(a.StartDate, 20020101);
    EXPECT_EQ(a.EndDate, 20050101);
    EXPECT_EQ(a.Sex, "M");
    EXPECT_EQ(a.BirthYear, 1968);
    EXPECT_EQ(a.Education, "PhD");
    EXPECT_EQ(a.Nationality, "CN");
    EXPECT_EQ(a.Resume, "resumeA");
    const auto& m = r.Managers[1];
    EXPECT_EQ(m.Name, "基金");
    EXPECT_EQ(m.StartDate, 20050102);
    EXPECT_EQ(m.EndDate, 0);
    EXPECT_EQ(m.Sex, "F");
    EXPECT_EQ(m.BirthYear, 1975);
    EXPECT_EQ(m.Education, "MBA");
    EXPECT_EQ(m.Nationality, "HK");
    EXPECT_EQ(m.Resume, "");
}

TEST(ProfileFiles, FEJGGolden) {
    auto s = StreamOf(FEJGBytes());
    TFundFEJGData r;
    ASSERT_TRUE(TFundFEJGFile::ReadFEJGData(s, r));
    EXPECT_EQ(r.Lead, 4u);
    ASSERT_EQ(r.Changes.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const auto& c = r.Changes[k];
        // base is 100.5 for record 0 and 200.5 for record 1. The seven unit fields are base+0 to
        // base+6, so every field has its own value; record 1's SponsorNonTradable is 206.5.
        double base = 100.0 * (k + 1) + 0.5;
        EXPECT_EQ(c.Date, 20060101 + k);
        EXPECT_EQ(c.TotalUnits, base + 0);
        EXPECT_EQ(c.TradableUnits, base + 1);
        EXPECT_EQ(c.SponsorTradable, base + 2);
        EXPECT_EQ(c.PublicUnits, base + 3);
        EXPECT_EQ(c.InsuranceUnits, base + 4);
        EXPECT_EQ(c.NonTradableUnits, base + 5);
        EXPECT_EQ(c.SponsorNonTradable, base + 6);
        EXPECT_EQ(c.Reason, k ? "基金" : "reason");
    }
}

TEST(ProfileFiles, FHSPGolden) {
    auto s = StreamOf(FHSPBytes());
    TFundFHSPData r;
    ASSERT_TRUE(TFundFHSPFile::ReadFHSPData(s, r));
    EXPECT_EQ(r.Lead, 6u);
    ASSERT_EQ(r.Dividends.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const auto& d = r.Dividends[k];
        // Year is a text field, not a number: "2005" and "2006".
        EXPECT_EQ(d.Year, k ? "2006" : "2005");
        EXPECT_EQ(d.Announced, 0.5 + k);
        EXPECT_EQ(d.Payout, 0.75 + k);
        EXPECT_EQ(d.TotalPayout, 1.5 + k);
        EXPECT_EQ(d.RecordDate, 20060110 + k);
        EXPECT_EQ(d.ExDate, 20060111 + k);
        EXPECT_EQ(d.AnnounceDate, 20060105 + k);
        EXPECT_EQ(d.Reserved, 0xCAFE0000u + k);
    }
}

// The management-company and company-results files share the name code + "_Manage.F10": each
// reader takes only its own group and kind, and leaves the other's record untouched.
TEST(ProfileFiles, SameNameFilesAreToldApartByHeader) {
    // The GLR and GSYJ files share the name code + "_Manage.F10". Each reader is handed the
    // other's payload.
    auto glr = StreamOf(GLRBytes());
    auto gsyj = StreamOf(GSYJBytes());
    TFundGLRData g;
    g.Name = "kept";
    EXPECT_FALSE(TFundGLRFile::ReadGLRData(gsyj, g));
    EXPECT_EQ(g.Name, "kept");
    TFundGSYJData y;
    y.Name = "kept";
    EXPECT_FALSE(TFundGSYJFile::ReadGSYJData(glr, y));
    EXPECT_EQ(y.Name, "kept");
    // The rejected GSYJ read adds no funds, and Name keeps "kept".
    EXPECT_TRUE(y.Funds.empty());
}

// Wrong group or wrong kind (and an empty payload) leave every reader's record untouched.
TEST(ProfileFiles, WrongGroupOrKindLeavesRecordAlone) {
    // GLR's own header is group 21 and kind 28. These pairs test a wrong kind, a wrong group, and
    // both wrong; each must leave a default record.
    for (auto [g, k] : {std::pair{21, 99}, std::pair{99, 28}, std::pair{0, 0}}) {
        auto s = StreamOf(GLRBytes(uint8_t(g), uint8_t(k)));
        TFundGLRData r;
        EXPECT_FALSE(TFundGLRFile::ReadGLRData(s, r));
        EXPECT_TRUE(r == TFundGLRData{});
    }
    // An empty stream has no header, so both readers return false. The FHSP record gains no
    // dividends.
    TMemoryStream empty;
    TFundJJGKData j;
    EXPECT_FALSE(TFundJJGKFile::ReadJJGKData(empty, j));
    TFundFHSPData f;
    EXPECT_FALSE(TFundFHSPFile::ReadFHSPData(empty, f));
    EXPECT_TRUE(f.Dividends.empty());
}

// A stored count larger than the payload supplies is honoured with zeroed elements; a text
// block whose stored length runs past the payload keeps what is there.
TEST(ProfileFiles, CountsHonouredWithZeros) {
    ByteBuilder b;
    // Here the header is group 17, kind 24, then Lead 1 and a dividend count of 5. Only a 23-wide
    // Year and Announced follow.
    b.header(1, 7, 17, 24).at(11).u32(1).u16(5).text(23, "2005").f64(0.5);
    auto s = StreamOf(b.take());
    TFundFHSPData r;
    ASSERT_TRUE(TFundFHSPFile::ReadFHSPData(s, r));
    ASSERT_EQ(r.Dividends.size(), 5u);
    EXPECT_EQ(r.Dividends[0].Year, "2005");
    EXPECT_EQ(r.Dividends[0].Announced, 0.5);
    // Payout and everything after it lie past the payload and read as zero. Dividends still gets
    // all 5 entries, and the last equals a default one.
    EXPECT_EQ(r.Dividends[0].Payout, 0);
    EXPECT_TRUE(r.Dividends[4] == TFundFHSP{});

    ByteBuilder g;
    // Seven fixed-width texts follow Capital. The u32 intro length then claims 1000 bytes, but
    // only "abc" is present.
    g.header(1, 7, 21, 28).at(11).u32(1).text(100, "n").i32(1).text(20, "").f64(0).text(100, "").text(20, "")
        .text(20, "").text(50, "").text(50, "").text(80, "").text(6, "").u32(1000).raw("abc");
    auto gs = StreamOf(g.take());
    TFundGLRData gr;
    ASSERT_TRUE(TFundGLRFile::ReadGLRData(gs, gr));
    // A text whose length runs past the payload keeps the bytes that exist rather than becoming
    // empty.
    EXPECT_EQ(gr.Intro, "abc");
}

// A text block length that cannot be allocated fails the read with the container's error;
// the fields read before it stay read.
TEST(ProfileFiles, HugeTextBlockFailsAsCannotAllocate) {
    ByteBuilder b;
    b.header(1, 7, 21, 28).at(11).u32(1).text(100, "name").i32(1).text(20, "").f64(0).text(100, "").text(20, "")
        .text(20, "").text(50, "").text(50, "").text(80, "").text(6, "").u32(0xFFFFFFFFu);
    auto s = StreamOf(b.take());
    TFundGLRData r;
    // An unallocatable intro length throws EF10DataError. Name was read before the throw and stays
    // set.
    EXPECT_THROW(TFundGLRFile::ReadGLRData(s, r), EF10DataError);
    EXPECT_EQ(r.Name, "name");
}

// Text fields whose length byte passes the field's width are clamped to the width.
TEST(ProfileFiles, TextLengthByteClamped) {
    ByteBuilder b;
    b.header(1, 7, 17, 24).at(11).u32(1).u16(1);
    // The length byte claims 200 in a 23-wide field. The text takes 1 length byte plus 23
    // characters, so Announced sits at 17 + 24.
    b.at(17).text(23, "2005", 200).at(17 + 24).f64(7.5);
    // Bytes 18 to 40 are overwritten with 'y'. A Year of 23 'y' shows the length was clamped to
    // the field width, and Announced being 7.5 shows the reader moved on by that width.
    for (size_t k = 0; k < 23; ++k) b.at(18 + k).u8('y');
    auto s = StreamOf(b.take());
    TFundFHSPData r;
    ASSERT_TRUE(TFundFHSPFile::ReadFHSPData(s, r));
    ASSERT_EQ(r.Dividends.size(), 1u);
    EXPECT_EQ(r.Dividends[0].Year, std::string(23, 'y'));
    EXPECT_EQ(r.Dividends[0].Announced, 7.5);
}

TEST(ProfileFiles, CutAtEveryByteReadsAsZeros) {
    // Each profile payload is checked when cut short at each byte; per the test name, fields past
    // the cut must read as zero.
    ExpectCutReadsAsZeros<TFundJJGKData>(JJGKBytes(), &TFundJJGKFile::ReadJJGKData);
    ExpectCutReadsAsZeros<TFundGLRData>(GLRBytes(), &TFundGLRFile::ReadGLRData);
    ExpectCutReadsAsZeros<TFundGSYJData>(GSYJBytes(), &TFundGSYJFile::ReadGSYJData);
    ExpectCutReadsAsZeros<TFundTGRData>(TGRBytes(), &TFundTGRFile::ReadTGRData);
    ExpectCutReadsAsZeros<TFundJJJLData>(JJJLBytes(), &TFundJJJLFile::ReadJJJLData);
    ExpectCutReadsAsZeros<TFundFEJGData>(FEJGBytes(), &TFundFEJGFile::ReadFEJGData);
    ExpectCutReadsAsZeros<TFundFHSPData>(FHSPBytes(), &TFundFHSPFile::ReadFHSPData);
}

// Stand-in for a fuzzer: mutated payloads never crash a reader (the sanitizers watch), and a
// failure is only ever the container's data error.
template <typename TRec>
void Fuzz(const std::vector<uint8_t>& Seed, bool (*Read)(TMemoryStream&, TRec&)) {
    // Each seed gets 3000 mutations. The read result is ignored, and only EF10DataError is caught,
    // so any other exception fails the test.
    ForEachMutation({Seed}, 3000, [&](const std::vector<uint8_t>& d) {
        TMemoryStream s(d);
        TRec r;
        try {
            Read(s, r);
        } catch (const EF10DataError&) {
        }
    });
}

TEST(ProfileFiles, FuzzJJGK) { Fuzz<TFundJJGKData>(JJGKBytes(), &TFundJJGKFile::ReadJJGKData); }
TEST(ProfileFiles, FuzzGLR) { Fuzz<TFundGLRData>(GLRBytes(), &TFundGLRFile::ReadGLRData); }
TEST(ProfileFiles, FuzzGSYJ) { Fuzz<TFundGSYJData>(GSYJBytes(), &TFundGSYJFile::ReadGSYJData); }
TEST(ProfileFiles, FuzzTGR) { Fuzz<TFundTGRData>(TGRBytes(), &TFundTGRFile::ReadTGRData); }
TEST(ProfileFiles, FuzzJJJL) { Fuzz<TFundJJJLData>(JJJLBytes(), &TFundJJJLFile::ReadJJJLData); }
TEST(ProfileFiles, FuzzFEJG) { Fuzz<TFundFEJGData>(FEJGBytes(), &TFundFEJGFile::ReadFEJGData); }
TEST(ProfileFiles, FuzzFHSP) { Fuzz<TFundFHSPData>(FHSPBytes(), &TFundFHSPFile::ReadFHSPData); }

}  // namespace
