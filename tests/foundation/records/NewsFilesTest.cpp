// Document, news, issue and expansion readers against payloads laid out by hand.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "records/uFundNewsFiles.h"

using namespace r2;

namespace {

// The title payload puts a u32 lead at 11, a flag byte at 15 and a u16 catalog count at 16. Each
// catalog is a u32 category, a length byte and 23 text bytes, 28 bytes in all, so the two blocks
// start at 18 and 46.
TEST(GSWDFile, CatalogAndTitleBlocks) {
    ByteBuilder b;
    b.header(1, 8, 8, 11);
    b.at(11).u32(0x0A0B0C0D);
    b.at(15).u8(0x5A);
    b.at(16).u16(2);
    b.at(18).u32(31).text(23, kGongGao);
    // Length byte larger than the field: clamped to its 23 characters; the next block is intact.
    b.at(46).u32(32).text(23, std::string(23, 'x'), 0xFF);
    // The title count sits at 74. Each title is a u32 number, a u32 category, a 143-character text
    // field (a length byte plus 143 bytes) and an i32 date: 4 + 4 + 144 + 4 = 156 bytes. So the
    // date lands at 76 + 152.
    b.at(74).u16(1);
    b.at(76).u32(9001);
    b.at(80).u32(32);
    b.at(84).text(143, kGongGao + "2007");
    b.at(76 + 152).i32(20070615);
    auto bytes = b.take();
    // Pins the layout before reading: 76 bytes of header, catalogs and count, then exactly one
    // 156-byte title.
    ASSERT_EQ(bytes.size(), 76u + 156u);
    auto s = Stream(bytes);
    TStockGSWDTitleData d;
    ASSERT_TRUE(TStockGSWDFile::ReadTitleData(s, d));
    EXPECT_EQ(d.Lead, 0x0A0B0C0Du);
    EXPECT_EQ(d.Flag, 0x5A);
    ASSERT_EQ(d.Catalogs.size(), 2u);
    EXPECT_EQ(d.Catalogs[0].Category, 31u);
    EXPECT_EQ(d.Catalogs[0].Name, "公告");
    EXPECT_EQ(d.Catalogs[1].Category, 32u);
    EXPECT_EQ(d.Catalogs[1].Name, std::string(23, 'x'));
    ASSERT_EQ(d.Titles.size(), 1u);
    EXPECT_EQ(d.Titles[0].Number, 9001u);
    EXPECT_EQ(d.Titles[0].Category, 32u);
    EXPECT_EQ(d.Titles[0].Title, "公告2007");
    EXPECT_EQ(d.Titles[0].Date, 20070615);
}

// Builds the layout every content reader here shares: a header with the given group and kind, lead
// 1 at 11, the u32 number at 15 and the u32 byte count at 19. The raw text follows from 23 with no
// length byte. With group 1 and kind 4 it is also the news content layout, whose date goes right
// after the text.
ByteBuilder ContentFile(uint8_t group, uint8_t kind, uint32_t number, const std::string& text) {
    ByteBuilder b;
    b.header(1, 8, group, kind);
    b.at(11).u32(1);
    b.at(15).u32(number);
    b.at(19).u32(uint32_t(text.size()));
    b.at(23).raw(text);
    return b;
}

TEST(ContentFiles, DocumentIssueAndExpansionTexts) {
    // Three readers with the same signature and layout, differing only in the group and kind they
    // accept.
    struct Case { uint8_t Group, Kind; bool (*Read)(TMemoryStream&, TStockGSWDContent&); };
    const Case cases[] = {
        {8, 12, &TStockGSWDFile::ReadContent},
        {27, 36, &TFundSCFXFile::ReadSCFXContent},
        {28, 38, &TFundJJKMFile::ReadJJKMContent},
    };
    for (const Case& c : cases) {
        auto s = Stream(ContentFile(c.Group, c.Kind, 777, kXinWen + "<b>x</b>").take());
        TStockGSWDContent r;
        ASSERT_TRUE(c.Read(s, r)) << int(c.Group);
        EXPECT_EQ(r.Lead, 1u);
        EXPECT_EQ(r.Number, 777u);
        // Length is the count stored at offset 19, not the size of Text. It is 12 here, eight of
        // those bytes being <b>x</b>.
        EXPECT_EQ(r.Length, 12u);
        EXPECT_EQ(r.Text, "新闻<b>x</b>");
        // Each reader takes only its own group and kind.
        auto other = Stream(ContentFile(c.Group, uint8_t(c.Kind - 1), 777, "x").take());
        TStockGSWDContent untouched;
        EXPECT_FALSE(c.Read(other, untouched));
        // A rejected read returns false before writing into the record, so Number keeps its
        // default of 0.
        EXPECT_EQ(untouched.Number, 0u);
    }
}

TEST(ContentFiles, EmptyTextAndUnallocatableLength) {
    // A zero stored length still succeeds, and Text is a real empty string, as c_str() confirms.
    auto empty = Stream(ContentFile(8, 12, 5, "").take());
    TStockGSWDContent r;
    ASSERT_TRUE(TStockGSWDFile::ReadContent(empty, r));
    EXPECT_EQ(r.Number, 5u);
    EXPECT_EQ(r.Length, 0u);
    EXPECT_TRUE(r.Text.empty());
    EXPECT_STREQ(r.Text.c_str(), "");

    ByteBuilder huge = ContentFile(27, 36, 6, "abc");
    // The stored length is overwritten with 0xFFFFFFFF after the three text bytes were laid out.
    // The reader answers by throwing EF10DataError, not by returning false.
    huge.at(19).u32(0xFFFFFFFF);
    auto s = Stream(huge.take());
    TStockGSWDContent h;
    EXPECT_THROW(TFundSCFXFile::ReadSCFXContent(s, h), EF10DataError);

    // A length within the cap but beyond the file: the text holds what is there.
    ByteBuilder shortText = ContentFile(28, 38, 7, "abc");
    shortText.at(19).u32(1000);
    auto ss = Stream(shortText.take());
    TStockGSWDContent t;
    ASSERT_TRUE(TFundJJKMFile::ReadJJKMContent(ss, t));
    // Length keeps the stored 1000 although only three bytes follow, so it must not be taken as
    // the size of Text.
    EXPECT_EQ(t.Length, 1000u);
    EXPECT_EQ(t.Text, "abc");

    // The stored length alone decides: a zero byte inside the text does not end it, and the
    // field after the text (the news time) is read after all the stored bytes.
    const std::string withZero("ab\0cd", 5);
    auto z = Stream(ContentFile(8, 12, 8, withZero).take());
    TStockGSWDContent zr;
    ASSERT_TRUE(TStockGSWDFile::ReadContent(z, zr));
    EXPECT_EQ(zr.Text, withZero);
    // Group 1, kind 4 is the news content layout. Its f64 date is placed at 23 + 5, right after
    // the five stored bytes, so reading 39248.5 proves the reader advanced by the stored length
    // past the zero byte.
    ByteBuilder news = ContentFile(1, 4, 9, withZero);
    news.at(23 + 5).f64(39248.5);
    auto n = Stream(news.take());
    TNewsContent nr;
    ASSERT_TRUE(TIndexNewsFile::ReadContent(n, nr));
    EXPECT_EQ(nr.Text, withZero);
    EXPECT_DOUBLE_EQ(nr.DateTime, 39248.5);
}

// The file list (kind 2) holds a u32 lead, an i32 time kind and a u32 entry count at 11, 15 and
// 19. Each entry is an i32 key plus a 255-character text field, 4 + 256 = 260 bytes, so the second
// entry starts at 23 + 260.
TEST(NewsFile, FileListTitlesAndContent) {
    ByteBuilder l;
    l.header(1, 8, 1, 2);
    l.at(11).u32(2);
    l.at(15).i32(ntQuarter);
    l.at(19).u32(2);
    l.at(23).i32(200702).text(255, "q2");
    l.at(23 + 260).i32(200701).text(255, kXinWen);
    auto ls = Stream(l.take());
    TNewsFileListData list;
    ASSERT_TRUE(TIndexNewsFile::ReadFileList(ls, list));
    EXPECT_EQ(list.Lead, 2u);
    EXPECT_EQ(list.TimeKind, ntQuarter);
    ASSERT_EQ(list.Entries.size(), 2u);
    // Entries come back in file order, 200702 before 200701, not sorted by key.
    EXPECT_EQ(list.Entries[0].Key, 200702);
    EXPECT_EQ(list.Entries[0].Text, "q2");
    EXPECT_EQ(list.Entries[1].Key, 200701);
    EXPECT_EQ(list.Entries[1].Text, "新闻");

    // Titles (kind 3) hold a lead, an i32 period key and a u32 count, then 1040-byte entries. Each
    // entry is a u32 number, four 256-byte text fields at +4, +260, +516 and +772, four padding
    // bytes at +1028 and an f64 date at +1032.
    ByteBuilder t;
    t.header(1, 8, 1, 3);
    t.at(11).u32(3);
    t.at(15).i32(20070615);
    t.at(19).u32(1);
    const size_t e = 23;
    t.at(e).u32(4242);
    t.at(e + 4).text(255, "author");
    t.at(e + 260).text(255, kXinWen + "title");
    t.at(e + 516).text(255, "hidden");
    t.at(e + 772).text(255, "note");
    t.at(e + 1028).u32(0xEEEEEEEE);  // padding
    // The date is read at +1032, past the filled padding bytes. A read straight after the note
    // field would take the padding in and the date would not match.
    t.at(e + 1032).f64(39248.5);
    auto ts = Stream(t.take());
    TTitlesData titles;
    ASSERT_TRUE(TIndexNewsFile::ReadTitles(ts, titles));
    EXPECT_EQ(titles.Lead, 3u);
    EXPECT_EQ(titles.PeriodKey, 20070615);
    ASSERT_EQ(titles.Titles.size(), 1u);
    EXPECT_EQ(titles.Titles[0].Number, 4242u);
    EXPECT_EQ(titles.Titles[0].Author, "author");
    EXPECT_EQ(titles.Titles[0].Title, "新闻title");
    EXPECT_EQ(titles.Titles[0].Hidden, "hidden");
    EXPECT_EQ(titles.Titles[0].Note, "note");
    EXPECT_DOUBLE_EQ(titles.Titles[0].Date, 39248.5);

    // Content (kind 4) has an i32 number at 15, then a block: a u32 length and its bytes, here 4 +
    // 18. So the f64 date lands at 19 + 22 = 41.
    ByteBuilder c;
    c.header(1, 8, 1, 4);
    c.at(11).u32(4);
    c.at(15).i32(4242);
    c.at(19).block("<script>x</script>");
    c.at(41).f64(39248.75);
    auto cs = Stream(c.take());
    TNewsContent content;
    ASSERT_TRUE(TIndexNewsFile::ReadContent(cs, content));
    EXPECT_EQ(content.Lead, 4u);
    EXPECT_EQ(content.Number, 4242);
    EXPECT_EQ(content.Length, 18u);
    EXPECT_EQ(content.Text, "<script>x</script>");  // kept as text; never interpreted here
    EXPECT_DOUBLE_EQ(content.DateTime, 39248.75);
}

// Both the file list and titles keep a u32 count at 19, after a u32 lead and an i32. A count of
// 0x00FFFFFF there is past the reader's cap, and each reader throws EF10DataError instead of
// allocating.
TEST(NewsFile, CountsPastTheCapFailTheRead) {
    for (uint8_t kind : {uint8_t(2), uint8_t(3)}) {
        ByteBuilder b;
        b.header(1, 8, 1, kind);
        b.at(11).u32(1).i32(0).u32(0x00FFFFFF);
        auto s = Stream(b.take());
        TNewsFileListData l;
        TTitlesData t;
        if (kind == 2) {
            EXPECT_THROW(TIndexNewsFile::ReadFileList(s, l), EF10DataError);
        }
        else {
            EXPECT_THROW(TIndexNewsFile::ReadTitles(s, t), EF10DataError);
        }
    }
}

// The issue payload (kind 35) has no padding; each field starts where the last one ended. For
// example, the 20-character type field covers 15..35, so the f32 price is at 36 and the f64 units
// at 40, unaligned.
TEST(SCFXFile, IssueFieldsOneAfterAnother) {
    ByteBuilder b;
    b.header(1, 8, 27, 35);
    b.at(11).u32(0x77);
    b.at(15).text(20, kHunHe);
    b.at(36).f32(1.01f);
    b.at(40).f64(35.5);
    b.at(48).i32(20020308);
    b.at(52).i32(20020415);
    b.at(56).text(100, gbk::kHuaXia);
    b.at(157).text(100, kChengZhang);
    b.at(258).text(40, kGongGao);
    b.at(299).f32(0.1234f);
    b.at(303).f64(125000.0);
    b.at(311).f64(4.5e9);
    // The title count is at 319. Each title is a u32 number and a 103-character text field, 4 +
    // 104 = 108 bytes, which gives the size check 321 + 216.
    b.at(319).u16(2);
    b.at(321).u32(201).text(103, kJingZhi);
    b.at(321 + 108).u32(202).text(103, "T");
    auto bytes = b.take();
    ASSERT_EQ(bytes.size(), 321u + 216u);
    auto s = Stream(bytes);
    TFundSCFXData d;
    ASSERT_TRUE(TFundSCFXFile::ReadSCFXData(s, d));
    EXPECT_EQ(d.Lead, 0x77u);
    EXPECT_EQ(d.FundType, "混合");
    EXPECT_FLOAT_EQ(d.IssuePrice, 1.01f);
    EXPECT_DOUBLE_EQ(d.IssueUnits, 35.5);
    EXPECT_EQ(d.IssueDate, 20020308);
    EXPECT_EQ(d.ListDate, 20020415);
    EXPECT_EQ(d.Underwriter, "华夏");
    EXPECT_EQ(d.ListSponsor, "成长");
    EXPECT_EQ(d.IssueMethod, "公告");
    EXPECT_FLOAT_EQ(d.AllotRate, 0.1234f);
    EXPECT_DOUBLE_EQ(d.Subscribers, 125000.0);
    EXPECT_DOUBLE_EQ(d.SubscribedUnits, 4.5e9);
    ASSERT_EQ(d.Titles.size(), 2u);
    EXPECT_EQ(d.Titles[0].Number, 201u);
    EXPECT_EQ(d.Titles[0].Title, "净值");
    EXPECT_EQ(d.Titles[1].Number, 202u);
    EXPECT_EQ(d.Titles[1].Title, "T");
}

// The expansion block (kind 37) is 296 bytes with alignment gaps after the 100-character text at
// 56, the f32 at 176 and the i32 fields at 232, 256 and 272. Some gap bytes are set to 0xEE, so a
// reader that counted them as data would shift every later field.
TEST(JJKMFile, ExpansionBlockEveryOffset) {
    ByteBuilder b;
    b.header(1, 8, 28, 37);
    b.at(11).u32(0x88);
    b.at(15).u16(1);
    const size_t e = 17;
    // The block is zeroed first so that gap bytes left unmarked read as zero and the payload
    // reaches 17 + 296 bytes.
    b.at(e).zeros(296);
    for (size_t pad : {157, 158, 159, 180, 181, 182, 183, 236, 239, 260, 263, 276, 279}) b.at(e + pad).u8(0xEE);
    b.at(e + 0).i32(20030601);
    b.at(e + 4).f32(1.05f);
    b.at(e + 8).f32(0.5f);
    b.at(e + 12).i32(20030610);
    b.at(e + 16).i32(20030611);
    b.at(e + 20).i32(20030612);
    b.at(e + 24).i32(20030620);
    b.at(e + 28).i32(20030701);
    b.at(e + 32).f64(1.0e9);
    b.at(e + 40).f64(2.0e6);
    b.at(e + 48).f64(9.98e8);
    b.at(e + 56).text(100, gbk::kHuaXia);
    b.at(e + 160).f64(5.0e8);
    b.at(e + 168).f64(4.8e8);
    b.at(e + 176).f32(1.02f);
    b.at(e + 184).f64(1.0e8);
    b.at(e + 192).f64(9.0e7);
    b.at(e + 200).f64(1.0e7);
    b.at(e + 208).i32(20030613);
    b.at(e + 212).i32(20030621);
    b.at(e + 216).f64(3.0e8);
    b.at(e + 224).f32(1.04f);
    b.at(e + 228).i32(20030614);
    b.at(e + 232).i32(20030622);
    b.at(e + 240).f64(2.0e7);
    b.at(e + 248).i32(20030623);
    b.at(e + 252).i32(20030625);
    b.at(e + 256).i32(20030531);
    b.at(e + 264).f64(1.1e9);
    b.at(e + 272).i32(20030520);
    b.at(e + 280).f64(1.2e9);
    b.at(e + 288).f64(2.5e7);
    const size_t t = e + 296;
    // The title count follows the block. Each title is a u32 number, an i32 date and a
    // 103-character text field, 112 bytes, matching the size check below.
    b.at(t).u16(1);
    b.at(t + 2).u32(301).i32(20030520).text(103, kGongGao);
    auto bytes = b.take();
    ASSERT_EQ(bytes.size(), t + 2 + 112);
    auto s = Stream(bytes);
    TFundJJKMData d;
    ASSERT_TRUE(TFundJJKMFile::ReadJJKMData(s, d));
    EXPECT_EQ(d.Lead, 0x88u);
    ASSERT_EQ(d.Infos.size(), 1u);
    const TFundJJKMInfo& v = d.Infos[0];
    EXPECT_EQ(v.Date, 20030601);
    EXPECT_FLOAT_EQ(v.PlacingPrice, 1.05f);
    EXPECT_FLOAT_EQ(v.PlacingRatio, 0.5f);
    EXPECT_EQ(v.RecordDate, 20030610);
    EXPECT_EQ(v.ExRightDate, 20030611);
    EXPECT_EQ(v.HolderPayStart, 20030612);
    EXPECT_EQ(v.HolderPayEnd, 20030620);
    EXPECT_EQ(v.ListDate, 20030701);
    EXPECT_DOUBLE_EQ(v.RaisedTotal, 1.0e9);
    EXPECT_DOUBLE_EQ(v.PlacingCost, 2.0e6);
    EXPECT_DOUBLE_EQ(v.RaisedNet, 9.98e8);
    EXPECT_EQ(v.Underwriter, "华夏");
    EXPECT_DOUBLE_EQ(v.HolderTheoretical, 5.0e8);
    EXPECT_DOUBLE_EQ(v.HolderSubscribed, 4.8e8);
    EXPECT_FLOAT_EQ(v.SponsorPrice, 1.02f);
    EXPECT_DOUBLE_EQ(v.SponsorTheoretical, 1.0e8);
    EXPECT_DOUBLE_EQ(v.SponsorSubscribed, 9.0e7);
    EXPECT_DOUBLE_EQ(v.SponsorRemaining, 1.0e7);
    EXPECT_EQ(v.SponsorPayStart, 20030613);
    EXPECT_EQ(v.SponsorPayEnd, 20030621);
    EXPECT_DOUBLE_EQ(v.InstitutionUnits, 3.0e8);
    EXPECT_FLOAT_EQ(v.InstitutionPrice, 1.04f);
    EXPECT_EQ(v.InstitutionPayStart, 20030614);
    EXPECT_EQ(v.InstitutionPayEnd, 20030622);
    EXPECT_DOUBLE_EQ(v.UnderwriterUnits, 2.0e7);
    EXPECT_EQ(v.UnderwriterPayStart, 20030623);
    EXPECT_EQ(v.UnderwriterPayEnd, 20030625);
    EXPECT_EQ(v.BaseDate, 20030531);
    EXPECT_DOUBLE_EQ(v.BaseUnits, 1.1e9);
    EXPECT_EQ(v.NoticeDate, 20030520);
    EXPECT_DOUBLE_EQ(v.PlacingTotal, 1.2e9);
    EXPECT_DOUBLE_EQ(v.HolderBonus, 2.5e7);
    ASSERT_EQ(d.Titles.size(), 1u);
    EXPECT_EQ(d.Titles[0].Number, 301u);
    EXPECT_EQ(d.Titles[0].Date, 20030520);
    EXPECT_EQ(d.Titles[0].Title, "公告");
}

// The seeds are well-formed payloads for each reader. CutAndMutate derives damaged variants from
// them, and the callback runs every reader on each variant without checking results; the test only
// requires that the calls complete.
TEST(DocumentFiles, CutAndMutatedPayloadsNeverCrash) {
    ByteBuilder gswd;
    gswd.header(1, 8, 8, 11).at(11).u32(1).u8(0).u16(1).u32(3).text(23, kGongGao).u16(1).at(46 + 156).u8(0);
    ByteBuilder list;
    list.header(1, 8, 1, 2).at(11).u32(1).i32(0).u32(1).i32(20070615).text(255, "x");
    ByteBuilder titles;
    // The byte written at 23 + 1039 extends the payload to one complete 1040-byte title entry.
    titles.header(1, 8, 1, 3).at(11).u32(1).i32(1).u32(1).u32(5).text(255, kXinWen).at(23 + 1039).u8(0);
    ByteBuilder news;
    news.header(1, 8, 1, 4).at(11).u32(1).i32(5).block(kXinWen + "text").f64(39248.5);
    ByteBuilder scfx;
    scfx.header(1, 8, 27, 35).at(319).u16(1).u32(201).text(103, kJingZhi);
    ByteBuilder jjkm;
    jjkm.header(1, 8, 28, 37).at(15).u16(1).at(17 + 296).u16(1).u32(301).i32(20030520).text(103, kGongGao);
    std::vector<std::vector<uint8_t>> seeds = {gswd.take(), list.take(), titles.take(), news.take(), scfx.take(), jjkm.take(),
                                               ContentFile(8, 12, 1, kXinWen).take(), ContentFile(28, 38, 1, "abc").take()};
    // Every reader also receives payloads of other groups and kinds, which drives the rejection
    // paths alongside the damaged ones.
    CutAndMutate(seeds, [](TMemoryStream& s) {
        TStockGSWDTitleData a;
        TStockGSWDFile::ReadTitleData(s, a);
        TStockGSWDContent b;
        TStockGSWDFile::ReadContent(s, b);
        TFundSCFXFile::ReadSCFXContent(s, b);
        TFundJJKMFile::ReadJJKMContent(s, b);
        TNewsFileListData c;
        TIndexNewsFile::ReadFileList(s, c);
        TTitlesData d;
        TIndexNewsFile::ReadTitles(s, d);
        TNewsContent e;
        TIndexNewsFile::ReadContent(s, e);
        TFundSCFXData f;
        TFundSCFXFile::ReadSCFXData(s, f);
        TFundJJKMData g;
        TFundJJKMFile::ReadJJKMData(s, g);
    });
}

}  // namespace
