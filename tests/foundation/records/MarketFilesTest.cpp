// Market table readers against payloads laid out by hand from the offset tables.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "container/uF10RecordIO.h"
#include "records/uFundMarketFiles.h"

using namespace r2;

namespace {

// Head of the three net-value tables; entries start at 50.
ByteBuilder NetHead(uint8_t group, uint8_t kind, uint16_t count) {
    ByteBuilder b;
    // The group and kind go into the header (bytes 9 and 10 of the payload, as the group and kind
    // edits further down show), and the head fields are laid from offset 11 on.
    b.header(1, 8, group, kind);
    b.at(11).u32(0x11);
    b.at(15).u32(7000);
    b.at(19).u32(20070615);
    b.at(23).u32(20070614);
    // A text field of width n takes a length byte plus n bytes, so this twenty-byte time spans 27
    // to 47. The u16 count then lands at 48, and entries start at 50.
    b.at(27).text(20, "2007-06-15 20:30");
    b.at(48).u16(count);
    return b;
}

// Lays one entry at offset e. The code's length byte and ten bytes go at e, and the name's length
// byte and thirty bytes at e+11. The f32 values follow from e+42, stepping by 0.125 from base. Six
// values make an entry 42+24 = 66 bytes (next at 116), seven make 70 (next at 120), and four make
// 58 (next at 108).
void NetEntry(ByteBuilder& b, size_t e, const std::string& code, const std::string& name, int values, float base) {
    b.at(e).text(10, code);
    b.at(e + 11).text(30, name);
    for (int i = 0; i < values; ++i) b.at(e + 42 + 4 * size_t(i)).f32(base + 0.125f * float(i));
}

TEST(SSJJJZFile, HeadAndEntriesAtTheirOffsets) {
    ByteBuilder b = NetHead(31, 41, 2);
    NetEntry(b, 50, "000001", gbk::kHuaXia + kChengZhang, 6, 1.0f);
    NetEntry(b, 116, "000011", kHunHe, 6, 2.0f);
    auto s = Stream(b.take());
    TFundSSJJJZData d;
    ASSERT_TRUE(TFundSSJJJZFile::ReadSSJJJZData(s, d));
    EXPECT_EQ(d.Lead, 0x11u);
    EXPECT_EQ(d.Category, 7000u);
    EXPECT_EQ(d.TodayDate, 20070615u);
    EXPECT_EQ(d.PrevDate, 20070614u);
    EXPECT_EQ(d.UpdateTime, "2007-06-15 20:30");
    ASSERT_EQ(d.Funds.size(), 2u);
    // The six floats step from the base by 0.125. With base 1.0 that gives unit 1.0, total 1.125,
    // previous unit 1.25, previous total 1.375, growth 1.5 and growth rate 1.625. The second
    // entry's base of 2.0 gives a growth rate of 2.625.
    const auto& f = d.Funds[0];
    EXPECT_EQ(f.Code, "000001");
    // The GBK name bytes come back as UTF-8 text.
    EXPECT_EQ(f.Name, "华夏成长");
    EXPECT_FLOAT_EQ(f.UnitValue, 1.0f);
    EXPECT_FLOAT_EQ(f.TotalValue, 1.125f);
    EXPECT_FLOAT_EQ(f.PrevUnitValue, 1.25f);
    EXPECT_FLOAT_EQ(f.PrevTotalValue, 1.375f);
    EXPECT_FLOAT_EQ(f.GrowthValue, 1.5f);
    EXPECT_FLOAT_EQ(f.GrowthRate, 1.625f);
    EXPECT_EQ(d.Funds[1].Code, "000011");
    EXPECT_EQ(d.Funds[1].Name, "混合");
    EXPECT_FLOAT_EQ(d.Funds[1].GrowthRate, 2.625f);
}

// A name is decoded into its entry: every form its thirty bytes can take is kept whole (fifteen
// characters; thirty bytes that decode to three bytes each; a length byte past the field, of which
// only thirty bytes count; a name the payload's end cuts short), the code and values after it in
// place, and a copied entry keeps its name.
TEST(SSJJJZFile, NamesOfEveryFormKeptWholeInTheirEntries) {
    // Seven two-character pairs plus the first character of the mixed-type text make fifteen
    // characters. They fill all thirty GBK bytes of the name field with no room to spare.
    const std::string fifteen = [] {
        std::string t;
        for (int i = 0; i < 7; ++i) t += gbk::kHuaXia;
        return t + kHunHe.substr(0, 2);
    }();
    std::string fifteenUtf8;
    for (int i = 0; i < 7; ++i) fifteenUtf8 += "华夏";
    fifteenUtf8 += "混";
    std::string replaced;
    // Each 0x80 byte of the second name decodes to U+FFFD, which is three UTF-8 bytes, so the
    // thirty-byte field becomes ninety bytes of text.
    for (int i = 0; i < 30; ++i) replaced += "\xEF\xBF\xBD";
    ByteBuilder b = NetHead(31, 41, 4);
    NetEntry(b, 50, "000001", fifteen, 6, 1.0f);
    NetEntry(b, 116, "000002", std::string(30, '\x80'), 6, 2.0f);
    // The third entry, at 182 (116+66), has a length byte of 255. Its unit value at 224 (182+42)
    // must still read as 3.0, so the reader takes only the thirty name bytes and keeps the later
    // fields in place. The fourth entry follows at 248.
    b.at(182).text(10, "000003").at(193).text(30, fifteen, 255).at(224).f32(3.0f);
    b.at(248).text(10, "000004").at(259).text(30, fifteen, 30);
    std::vector<uint8_t> bytes = b.take();
    // The 269 bytes keep entry four's code, its name length byte at 259 and nine name bytes. The
    // reader still reports four funds, and the half character at the end becomes one replacement
    // character.
    bytes.resize(259 + 1 + 9);   // the last name: its length byte and nine bytes (four characters and a half)
    auto s = Stream(bytes);
    TFundSSJJJZData d;
    ASSERT_TRUE(TFundSSJJJZFile::ReadSSJJJZData(s, d));
    ASSERT_EQ(d.Funds.size(), 4u);
    EXPECT_EQ(d.Funds[0].Name, fifteenUtf8);
    EXPECT_FLOAT_EQ(d.Funds[0].GrowthRate, 1.625f);
    EXPECT_EQ(d.Funds[1].Name, replaced);
    EXPECT_EQ(d.Funds[1].Code, "000002");
    EXPECT_FLOAT_EQ(d.Funds[1].UnitValue, 2.0f);
    EXPECT_EQ(d.Funds[2].Name, fifteenUtf8);
    EXPECT_FLOAT_EQ(d.Funds[2].UnitValue, 3.0f);
    EXPECT_EQ(d.Funds[3].Code, "000004");
    EXPECT_EQ(d.Funds[3].Name, "华夏华夏\xEF\xBF\xBD");
    // Both a plain copy and a conversion to std::string give the same decoded name as the original
    // entry.
    const TFundSSJJJZ_Fund copy = d.Funds[0];
    EXPECT_EQ(copy.Name, fifteenUtf8);
    EXPECT_EQ(std::string(copy.Name), fifteenUtf8);
}

// Each entry has seven values, the seventh being the premium rate. So the second entry starts at
// 120, and its premium rate is 4.0 + 6 × 0.125 = 4.75.
TEST(FBSSJJJZFile, SeventyByteEntriesWithPremium) {
    ByteBuilder b = NetHead(40, 51, 2);
    NetEntry(b, 50, "500001", kJingZhi, 7, 3.0f);
    NetEntry(b, 120, "500002", kGongGao, 7, 4.0f);
    auto s = Stream(b.take());
    TFundFBSSJJJZData d;
    ASSERT_TRUE(TFundFBSSJJJZFile::ReadFBSSJJJZData(s, d));
    ASSERT_EQ(d.Funds.size(), 2u);
    EXPECT_FLOAT_EQ(d.Funds[0].GrowthRate, 3.625f);
    EXPECT_FLOAT_EQ(d.Funds[0].PremiumRate, 3.75f);
    EXPECT_EQ(d.Funds[1].Code, "500002");
    EXPECT_EQ(d.Funds[1].Name, "公告");
    EXPECT_FLOAT_EQ(d.Funds[1].UnitValue, 4.0f);
    EXPECT_FLOAT_EQ(d.Funds[1].PremiumRate, 4.75f);
}

// Each entry has four values: income, seven-day yield and the previous day's two. That makes
// entries 58 bytes long, so the second starts at 108.
TEST(HBSSJJJZFile, FiftyEightByteEntries) {
    ByteBuilder b = NetHead(41, 52, 2);
    NetEntry(b, 50, "003003", kXinWen, 4, 5.0f);
    NetEntry(b, 108, "003004", kJingZhi, 4, 6.0f);
    auto s = Stream(b.take());
    TFundHBSSJJJZData d;
    ASSERT_TRUE(TFundHBSSJJJZFile::ReadHBSSJJJZData(s, d));
    EXPECT_EQ(d.PrevDate, 20070614u);
    ASSERT_EQ(d.Funds.size(), 2u);
    EXPECT_EQ(d.Funds[0].Name, "新闻");
    EXPECT_FLOAT_EQ(d.Funds[0].Income, 5.0f);
    EXPECT_FLOAT_EQ(d.Funds[0].Yield7, 5.125f);
    EXPECT_FLOAT_EQ(d.Funds[0].PrevIncome, 5.25f);
    EXPECT_FLOAT_EQ(d.Funds[0].PrevYield7, 5.375f);
    EXPECT_EQ(d.Funds[1].Code, "003004");
    EXPECT_FLOAT_EQ(d.Funds[1].Income, 6.0f);
}

TEST(NetTables, EachReaderTakesOnlyItsOwnGroup) {
    // The three tables share a folder and a head; only the header tells them apart.
    ByteBuilder b = NetHead(40, 51, 1);
    // An empty name still takes its length byte and thirty bytes, so the entry layout is
    // unchanged.
    NetEntry(b, 50, "500001", "", 7, 1.0f);
    auto bytes = b.take();
    auto s = Stream(bytes);
    TFundSSJJJZData open;
    TFundHBSSJJJZData money;
    TFundFBSSJJJZData closed;
    // All three reads share one stream, and the closed-fund reader succeeds after the two
    // refusals. A refusing reader fills nothing in, as the zero category and empty fund list show.
    EXPECT_FALSE(TFundSSJJJZFile::ReadSSJJJZData(s, open));
    EXPECT_FALSE(TFundHBSSJJJZFile::ReadHBSSJJJZData(s, money));
    EXPECT_TRUE(TFundFBSSJJJZFile::ReadFBSSJJJZData(s, closed));
    EXPECT_TRUE(open.Funds.empty());
    EXPECT_EQ(open.Category, 0u);
}

// The returns head holds Lead, Category and NetDate at 11, 15 and 19, then seven reserved u32 from
// 23 to 50. The time text runs from 51 to 71, the count sits at 72, and entries start at 74.
ByteBuilder SSJJCPHead(uint16_t count) {
    ByteBuilder b;
    b.header(1, 8, 33, 44);
    b.at(11).u32(0x22);
    b.at(15).u32(5000);
    b.at(19).u32(20070615);
    for (size_t i = 0; i < 7; ++i) b.at(23 + 4 * i).u32(0x100 + uint32_t(i));
    b.at(51).text(20, "2007-06-15 21:00");
    b.at(72).u16(count);
    return b;
}

// One returns entry at 74 with every field set apart: place and rate interleaved per period.
std::vector<uint8_t> SSJJCPOneEntry() {
    // An entry holds the code, the name, Reserved1 at +42, UnitValue at +46 and Reserved2 at +50.
    // Seven eight-byte periods follow from +54 to +109, each a place i32 then a rate f32. Ten tail
    // u32 start at +110, for 150 bytes in all.
    ByteBuilder b = SSJJCPHead(1);
    const size_t e = 74;
    b.at(e).text(10, "000001");
    b.at(e + 11).text(30, gbk::kJiJin);
    b.at(e + 42).u32(0xAAAA0001);
    b.at(e + 46).f32(1.2345f);
    b.at(e + 50).u32(0xAAAA0002);
    for (size_t p = 0; p < 7; ++p) {
        b.at(e + 54 + 8 * p).i32(int32_t(10 + p));
        b.at(e + 58 + 8 * p).f32(0.5f + float(p));
    }
    for (size_t k = 0; k < 10; ++k) b.at(e + 110 + 4 * k).u32(0xBB00 + uint32_t(k));
    return b.take();
}

TEST(SSJJCPFile, ReturnsEntryByOffset) {
    auto bytes = SSJJCPOneEntry();
    // The 74 header-and-head bytes plus one 150-byte entry.
    ASSERT_EQ(bytes.size(), 74u + 150u);
    auto s = Stream(bytes);
    TFundSSJJCPData d;
    ASSERT_TRUE(TFundSSJJCPFile::ReadSSJJCPData(s, d));
    EXPECT_EQ(d.Lead, 0x22u);
    EXPECT_EQ(d.Category, 5000u);
    EXPECT_EQ(d.NetDate, 20070615u);
    EXPECT_EQ(d.Reserved[0], 0x100u);
    EXPECT_EQ(d.Reserved[6], 0x106u);
    EXPECT_EQ(d.UpdateTime, "2007-06-15 21:00");
    ASSERT_EQ(d.Funds.size(), 1u);
    const auto& f = d.Funds[0];
    EXPECT_EQ(f.Code, "000001");
    EXPECT_EQ(f.Name, "基金");
    EXPECT_EQ(f.Reserved1, 0xAAAA0001u);
    EXPECT_FLOAT_EQ(f.UnitValue, 1.2345f);
    EXPECT_EQ(f.Reserved2, 0xAAAA0002u);
    // Period p's place is 10+p and its rate 0.5+p, so a swapped place and rate or a wrong stride
    // shows up at its index.
    for (int p = 0; p < cpPeriodCount; ++p) {
        EXPECT_EQ(f.Place[p], 10 + p) << p;
        EXPECT_FLOAT_EQ(f.Rate[p], 0.5f + float(p)) << p;
        EXPECT_TRUE(f.HasValue(p));
    }
    EXPECT_EQ(f.Tail[0], 0xBB00u);
    EXPECT_EQ(f.Tail[9], 0xBB09u);
}

TEST(SSJJCPFile, NoValueMarkerPerPeriod) {
    ByteBuilder b = SSJJCPHead(2);
    // Second entry (at 224): no value for the last year (place at 86) and since launch (102).
    for (size_t e : {size_t(74), size_t(224)}) {
        b.at(e).text(10, e == 74 ? "000001" : "000002");
        for (size_t p = 0; p < 7; ++p) b.at(e + 54 + 8 * p).i32(int32_t(p + 1)).f32(1.0f);
    }
    // 224+86 is period (86−54)/8 = 4, and 224+102 is period 6. The asserts below tie these to
    // cpYear and cpSinceLaunch, and tie place 4 to cpHalfYear (period 3). The place -10000 is
    // SSJJCPNoValue.
    b.at(224 + 86).i32(-10000).f32(0.0f);
    b.at(224 + 102).i32(-10000).f32(0.0f);
    auto s = Stream(b.take());
    TFundSSJJCPData d;
    ASSERT_TRUE(TFundSSJJCPFile::ReadSSJJCPData(s, d));
    ASSERT_EQ(d.Funds.size(), 2u);
    for (int p = 0; p < cpPeriodCount; ++p) EXPECT_TRUE(d.Funds[0].HasValue(p));
    EXPECT_FALSE(d.Funds[1].HasValue(cpYear));
    EXPECT_FALSE(d.Funds[1].HasValue(cpSinceLaunch));
    EXPECT_TRUE(d.Funds[1].HasValue(cpThisYear));
    EXPECT_EQ(d.Funds[1].Place[cpYear], SSJJCPNoValue);
    EXPECT_EQ(d.Funds[1].Place[cpHalfYear], 4);
}

// One ratings entry at 54: 23 int32 from 100 up, packed after the texts.
std::vector<uint8_t> SSJJPJOneEntry() {
    // The ratings head holds Lead at 11, Category at 15, Reserved at 19, StarDate at 23 and
    // LipperDate at 27. A twenty-byte note text follows at 31, the count at 52 and the entry at
    // 54.
    ByteBuilder b;
    b.header(1, 8, 34, 45);
    b.at(11).u32(0x33);
    b.at(15).u32(2000);
    b.at(19).u32(0x44);
    b.at(23).u32(20070531);
    b.at(27).u32(20070430);
    b.at(31).text(20, "note");
    b.at(52).u16(1);
    const size_t e = 54;
    b.at(e).text(10, "000001");
    b.at(e + 11).text(30, kChengZhang);
    // Twenty-three int32 from e+42 to e+133 make a 134-byte entry, so the payload is 54+134 = 188
    // bytes.
    for (size_t k = 0; k < 23; ++k) b.at(e + 42 + 4 * k).i32(int32_t(100 + k));
    return b.take();
}

TEST(SSJJPJFile, RatingsEntryByOffset) {
    auto bytes = SSJJPJOneEntry();
    ASSERT_EQ(bytes.size(), 54u + 134u);
    auto s = Stream(bytes);
    TFundSSJJPJData d;
    ASSERT_TRUE(TFundSSJJPJFile::ReadSSJJPJData(s, d));
    EXPECT_EQ(d.Lead, 0x33u);
    EXPECT_EQ(d.Category, 2000u);
    EXPECT_EQ(d.Reserved, 0x44u);
    EXPECT_EQ(d.StarDate, 20070531u);
    EXPECT_EQ(d.LipperDate, 20070430u);
    EXPECT_EQ(d.Note, "note");
    ASSERT_EQ(d.Funds.size(), 1u);
    const auto& f = d.Funds[0];
    EXPECT_EQ(f.Name, "成长");
    // The 23 ints are one reserved value, one star, sixteen grades and five tail values. The
    // grades are four periods by four measures, laid row after row. For example, two years'
    // consistent return is 102 + 2×4 + 1 = 111.
    EXPECT_EQ(f.Reserved, 100);
    EXPECT_EQ(f.Star, 101);                                  // offset 46
    EXPECT_EQ(f.Grade[pjOverall][pjTotalReturn], 102);       // 50
    EXPECT_EQ(f.Grade[pjOverall][pjExpense], 105);           // 62
    EXPECT_EQ(f.Grade[pjOneYear][pjTotalReturn], 106);       // 66
    EXPECT_EQ(f.Grade[pjTwoYears][pjConsistentReturn], 111); // 86
    EXPECT_EQ(f.Grade[pjThreeYears][pjExpense], 117);        // 110
    EXPECT_EQ(f.Tail[0], 118);                               // 114
    EXPECT_EQ(f.Tail[4], 122);                               // 130
}

// The description lays out what it reads: a hand-laid table read and written back by it gives
// the very same bytes (the interleaved places and rates, the nested grades, the inherited fields).
template <class TRec>
void ExpectWrittenBackAsLaid(const char* Name, const std::vector<uint8_t>& Laid) {
    SCOPED_TRACE(Name);
    auto s = Stream(Laid);
    TRec rec;
    ASSERT_TRUE(f10rec::ReadF10Record(s, rec));
    // Only the header bytes are copied from the laid payload, and every byte after them must come
    // from WriteFields. Any offset, gap or padding the description gets wrong makes the comparison
    // fail.
    std::vector<uint8_t> out(Laid.begin(), Laid.begin() + F10HeaderSize);
    TByteWriter w(out);
    f10rec::WriteFields(w, rec);
    EXPECT_EQ(out, Laid);
}

TEST(MarketTables, AHandLaidTableWrittenBackGivesTheSameBytes) {
    ExpectWrittenBackAsLaid<TFundSSJJCPData>("SSJJCP", SSJJCPOneEntry());
    ExpectWrittenBackAsLaid<TFundSSJJPJData>("SSJJPJ", SSJJPJOneEntry());
    // The closed-fund table is laid here with two seventy-byte entries.
    ByteBuilder closed = NetHead(40, 51, 2);
    NetEntry(closed, 50, "500001", kJingZhi, 7, 3.0f);
    NetEntry(closed, 120, "500002", kGongGao, 7, 4.0f);
    ExpectWrittenBackAsLaid<TFundFBSSJJJZData>("FBSSJJJZ", closed.take());
}

TEST(MarketTables, BodyReadsWhateverTheHeaderSays) {
    // The screening plug-in's copies: the body is read under any group and kind.
    auto returns = SSJJCPOneEntry();
    // Byte 9 of the payload is the group, and 99 makes ReadSSJJCPData refuse. The body reader on
    // the same stream still yields the entry, with a since-launch place of 10+6 = 16 and a rate of
    // 0.5+6 = 6.5.
    returns[9] = 99;  // group
    auto s = Stream(returns);
    TFundSSJJCPData d;
    EXPECT_FALSE(TFundSSJJCPFile::ReadSSJJCPData(s, d));
    TFundSSJJCPFile::ReadSSJJCPBody(s, d);
    ASSERT_EQ(d.Funds.size(), 1u);
    EXPECT_EQ(d.Funds[0].Place[cpSinceLaunch], 16);
    EXPECT_FLOAT_EQ(d.Funds[0].Rate[cpSinceLaunch], 6.5f);
    auto ratings = SSJJPJOneEntry();
    // Byte 10 is the kind, and the body reader ignores it as well.
    ratings[10] = 99;  // kind
    auto r = Stream(ratings);
    TFundSSJJPJData e;
    TFundSSJJPJFile::ReadSSJJPJBody(r, e);
    ASSERT_EQ(e.Funds.size(), 1u);
    EXPECT_EQ(e.Funds[0].Grade[pjThreeYears][pjExpense], 117);
}

TEST(MarketTables, CountBeyondTheFileGivesZeroFunds) {
    ByteBuilder b = NetHead(31, 41, 3);
    NetEntry(b, 50, "000001", "", 6, 1.0f);
    // The payload ends at 127 (116 plus the code's eleven bytes), yet the count of three holds.
    // The reader returns true with three funds: the cut entry's values are zero and the third
    // entry is wholly empty.
    b.at(116).text(10, "000002");  // second entry: only its code is in the file
    auto s = Stream(b.take());
    TFundSSJJJZData d;
    ASSERT_TRUE(TFundSSJJJZFile::ReadSSJJJZData(s, d));
    ASSERT_EQ(d.Funds.size(), 3u);
    EXPECT_EQ(d.Funds[1].Code, "000002");
    EXPECT_EQ(d.Funds[1].UnitValue, 0.f);
    EXPECT_EQ(d.Funds[2].Code, "");
}

struct CategoryCase {
    TMarketTable Table;
    uint32_t Category;
    const char* Text;
};

TEST(MarketTables, CategoryTextsAsThePagesShowThem) {
    // Categories go in steps of 1000, and numbers such as 8000 for SSJJJZ or 19000 for SSJJPJ give
    // an empty text. The texts are compared byte for byte, inner spaces included.
    const CategoryCase cases[] = {
        {TMarketTable::SSJJJZ, 1000, "按基金的增长率排序"},
        {TMarketTable::SSJJJZ, 7000, "按基金代码大小排序"},
        {TMarketTable::SSJJJZ, 8000, ""},
        {TMarketTable::FBSSJJJZ, 3000, "按前日累计净值排序"},
        {TMarketTable::FBSSJJJZ, 8000, "按基金溢价大小排序"},
        {TMarketTable::HBSSJJJZ, 1000, "按前日年化收益率排序"},
        {TMarketTable::HBSSJJJZ, 5000, "按照基金代码大小排序"},
        {TMarketTable::HBSSJJJZ, 6000, ""},
        {TMarketTable::SSJJCP, 3000, "按最近一季度增长率排名"},
        {TMarketTable::SSJJCP, 7000, "按设立以来的增长率排名"},
        {TMarketTable::SSJJPJ, 1000, "按照最近一周的增长率排名"},
        {TMarketTable::SSJJPJ, 2000, "按晨星(国际)基金星级排名"},
        {TMarketTable::SSJJPJ, 3000, "按理柏(整体)总 回 报排名"},
        {TMarketTable::SSJJPJ, 4000, "按理柏(整体)稳定回报排名"},
        {TMarketTable::SSJJPJ, 5000, "按理柏(整体)回报能力排名"},
        {TMarketTable::SSJJPJ, 6000, "按理柏(整体)费    用排名"},
        {TMarketTable::SSJJPJ, 7000, "按理柏(一年)总 回 报排名"},
        {TMarketTable::SSJJPJ, 12000, "按理柏(二年)稳定回报排名"},
        {TMarketTable::SSJJPJ, 18000, "按理柏(三年)费    用排名"},
        {TMarketTable::SSJJPJ, 19000, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarketCategoryText(c.Table, c.Category), c.Text) << int(c.Table) << " " << c.Category;
    // The list sizes pin each table's whole category list, not just the sampled entries above.
    EXPECT_EQ(MarketTableInfo(TMarketTable::SSJJPJ).Categories.size(), 18u);
    EXPECT_EQ(MarketTableInfo(TMarketTable::HBSSJJJZ).Categories.size(), 5u);
}

TEST(MarketTables, PseudoCodesFoldersAndGroups) {
    struct Row { TMarketTable T; uint32_t Code; const char* Folder; uint8_t Group, Kind; };
    // The three net tables share the SSJJJZ folder and differ only by pseudo code, group and kind.
    const Row rows[] = {
        {TMarketTable::SSJJJZ, 101010, "SSJJJZ", 31, 41}, {TMarketTable::FBSSJJJZ, 202020, "SSJJJZ", 40, 51},
        {TMarketTable::HBSSJJJZ, 303030, "SSJJJZ", 41, 52}, {TMarketTable::SSJJCP, 101030, "SSJJCP", 33, 44},
        {TMarketTable::SSJJPJ, 101040, "SSJJPJ", 34, 45},
    };
    for (const Row& r : rows) {
        const auto& info = MarketTableInfo(r.T);
        EXPECT_EQ(info.PseudoCode, r.Code);
        EXPECT_STREQ(info.Folder, r.Folder);
        EXPECT_EQ(info.Group, r.Group);
        EXPECT_EQ(info.Kind, r.Kind);
    }
}

TEST(MarketTables, CutAndMutatedPayloadsNeverCrash) {
    ByteBuilder open = NetHead(31, 41, 2);
    NetEntry(open, 50, "000001", kHunHe, 6, 1.0f);
    NetEntry(open, 116, "000002", kHunHe, 6, 1.0f);
    ByteBuilder closed = NetHead(40, 51, 1);
    NetEntry(closed, 50, "500001", kHunHe, 7, 1.0f);
    ByteBuilder money = NetHead(41, 52, 1);
    NetEntry(money, 50, "003003", kHunHe, 4, 1.0f);
    ByteBuilder returns = SSJJCPHead(1);
    // A single byte at 74+149, the last byte of a 150-byte entry, stretches the returns seed to
    // its full 224 bytes. The ratings seed likewise ends at 54+133, for 188 bytes.
    returns.at(74).text(10, "000001").at(74 + 149).u8(1);
    ByteBuilder ratings;
    ratings.header(1, 8, 34, 45).at(52).u16(1).at(54).text(10, "000001").at(54 + 133).u8(1);
    // Each cut or mutated payload goes through all five readers in turn on the same stream.
    // Payloads of other tables must therefore be refused or read without crashing.
    CutAndMutate({open.take(), closed.take(), money.take(), returns.take(), ratings.take()}, [](TMemoryStream& s) {
        TFundSSJJJZData a;
        TFundSSJJJZFile::ReadSSJJJZData(s, a);
        TFundFBSSJJJZData b;
        TFundFBSSJJJZFile::ReadFBSSJJJZData(s, b);
        TFundHBSSJJJZData c;
        TFundHBSSJJJZFile::ReadHBSSJJJZData(s, c);
        TFundSSJJCPData d;
        TFundSSJJCPFile::ReadSSJJCPData(s, d);
        TFundSSJJPJData e;
        TFundSSJJPJFile::ReadSSJJPJData(s, e);
    });
}

}  // namespace
