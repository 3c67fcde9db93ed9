// Golden layouts: every record laid out by hand from its offset table with a distinct value in
// every field, read back field by field, and (for the records we write) rewritten byte for byte.
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "uAccountFiles.h"
#include "uAccountList.h"
#include "uAccountRecords.h"
#include "container/uZLibCompress.h"

namespace {

// Builds one trade payload by hand: a 51-byte header, then a single 320-byte record. Each text(n)
// field takes n + 1 bytes, so the next offset is one past the field's width (code at r + 4 with
// width 8, name at r + 13).
std::vector<uint8_t> HandTrade() {
    ByteBuilder b;
    // Header layout: the name at 0, a zeroed password field of 17 bytes at 17, the record count 1
    // at 34, and 13 distinct tail bytes at 38 that a rewrite must carry over unchanged.
    b.at(0).text(16, "AB").at(17).zeros(17).at(34).i32(1).at(38).raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    const size_t r = 51;
    // Every field gets a value no other field shares, so a reader that takes a wrong offset fails
    // its check below. Writing the byte at r + 319 pads the record to its full 320 bytes.
    b.at(r + 0).i32(7)
        .at(r + 4).text(8, "000001")
        .at(r + 13).text(20, gbk::kHuaXiaJiJin)
        .at(r + 34).i32(3)
        .at(r + 38).i32(2)
        .at(r + 42).i32(1)
        .at(r + 46).i32(20070510)
        .at(r + 50).f64(1.2345)
        .at(r + 58).f64(2.5)
        .at(r + 66).f64(3.5)
        .at(r + 74).f64(4.5)
        .at(r + 82).f64(1000.25)
        .at(r + 90).f64(600)
        .at(r + 98).f64(1.5)
        .at(r + 106).f64(0.5)
        .at(r + 114).i32(2)
        .at(r + 118).u8(1)
        .at(r + 319).u8(0);
    return b.take();
}

TEST(AccountRecords, TradeRecordGolden) {
    std::vector<uint8_t> bytes = HandTrade();
    // 371 bytes: the header plus exactly one record.
    ASSERT_EQ(bytes.size(), 51u + 320u);
    // A legacy header holds the password in the clear; the reader sees it, the writer drops it.
    ByteBuilder withPassword;
    // The copy gets a password at offset 17, while the original keeps that field zeroed and serves
    // as the writer's expected output.
    withPassword.raw(std::string(bytes.begin(), bytes.end())).at(17).text(16, "secret");
    AccountHeader h;
    TArrAllRecord trades = ReadTradesPayload(withPassword.bytes(), h);
    EXPECT_EQ(h.Password, "secret");
    EXPECT_EQ(h.RecordCount, 1);
    // Lead[0] is 2 because text() stores the length before the characters ("AB" becomes 2, 'A',
    // 'B'); the header keeps these bytes as read.
    EXPECT_EQ(h.Lead[0], 2);
    EXPECT_EQ(h.Lead[1], 'A');
    EXPECT_EQ(h.Tail[12], 13);
    ASSERT_EQ(trades.size(), 1u);
    const TAllRecord& t = trades[0];
    EXPECT_EQ(t.Seq, 7);
    EXPECT_EQ(t.Code, "000001");
    // The name is stored as GBK bytes; the reader yields the UTF-8 text.
    EXPECT_EQ(t.Name, "华夏基金");
    EXPECT_EQ(t.TradeType, 3);
    EXPECT_EQ(t.FeeMode, 2);
    EXPECT_EQ(t.DeductMode, 1);
    EXPECT_EQ(t.TradeDate, 20070510);
    EXPECT_EQ(t.Nav, 1.2345);
    EXPECT_EQ(t.Extra1, 2.5);
    EXPECT_EQ(t.Extra2, 3.5);
    EXPECT_EQ(t.Extra3, 4.5);
    EXPECT_EQ(t.Shares, 1000.25);
    EXPECT_EQ(t.PlanAmount, 600);
    EXPECT_EQ(t.FeeRate, 1.5);
    EXPECT_EQ(t.RedeemFeeRate, 0.5);
    EXPECT_EQ(t.DividendMode, 2);
    EXPECT_EQ(t.Mark, 1);
    // Rewritten: the same bytes, the password field empty, lead and tail as read.
    EXPECT_EQ(WriteTradesPayload(h, trades), bytes);
}

// A plan record is 299 bytes. The i32 at r + 0 is written as zero and never checked, and the byte
// at r + 298 pads the record out.
TEST(AccountRecords, PlanRecordGolden) {
    ByteBuilder b;
    HandHeader(b, 1);
    const size_t r = 51;
    b.at(r + 0).i32(0)
        .at(r + 4).text(8, "161706")
        .at(r + 13).text(20, gbk::kJiJin)
        .at(r + 34).i32(11)
        .at(r + 38).i32(1)
        .at(r + 42).i32(2)
        .at(r + 46).i32(200701)
        .at(r + 50).i32(200812)
        .at(r + 54).i32(28)
        .at(r + 58).i32(20070128)
        .at(r + 62).i32(20070928)
        .at(r + 66).i32(9)
        .at(r + 70).f64(500)
        .at(r + 78).f64(1.2)
        .at(r + 86).f64(0.25)
        .at(r + 94).i32(2)
        .at(r + 298).u8(0);
    // 350 bytes: the header plus one plan record.
    ASSERT_EQ(b.size(), 51u + 299u);
    AccountHeader h;
    TArrDinTouRecord plans = ReadPlansPayload(b.bytes(), h);
    ASSERT_EQ(plans.size(), 1u);
    const TDinTouRecord& p = plans[0];
    EXPECT_EQ(p.Code, "161706");
    EXPECT_EQ(p.Name, "基金");
    EXPECT_EQ(p.TradeType, 11);
    EXPECT_EQ(p.FeeMode, 1);
    EXPECT_EQ(p.DeductMode, 2);
    EXPECT_EQ(p.StartMonth, 200701);
    EXPECT_EQ(p.EndMonth, 200812);
    EXPECT_EQ(p.DayOfMonth, 28);
    EXPECT_EQ(p.FirstDate, 20070128);
    EXPECT_EQ(p.LastDate, 20070928);
    EXPECT_EQ(p.PurchaseCount, 9);
    EXPECT_EQ(p.Amount, 500);
    EXPECT_EQ(p.FeeRate, 1.2);
    EXPECT_EQ(p.RedeemFeeRate, 0.25);
    EXPECT_EQ(p.DividendMode, 2);
    // No password is given to HandHeader, so the whole payload, header included, must come back
    // byte for byte.
    EXPECT_EQ(WritePlansPayload(h, plans), b.bytes());
}

// The followed funds (.our) share the watched-funds layout and reader; the account book writes them
// back with every byte as read except the count and the password copy.
using FollowedFunds = AccountFolderTest;

// Each followed fund takes 66 bytes: the code in 11, the name in 31, then six floats from r + 42,
// which Value(0) to Value(5) read.
TEST_F(FollowedFunds, FollowedFundGolden) {
    ByteBuilder b;
    // The password and a marker in tail byte 40 make the save checkable: the password is dropped,
    // the marker kept.
    HandHeader(b, 2, "secret", "L").at(40).u8(7);
    for (int i = 0; i < 2; ++i) {
        const size_t r = 51 + size_t(i) * 66;
        b.at(r + 0).text(10, i == 0 ? "000001" : "500001")
            .at(r + 11).text(30, i == 0 ? gbk::kHuaXiaJiJin : gbk::kJiJin)
            .at(r + 42).f32(1.5f + float(i))
            .at(r + 46).f32(2.5f)
            .at(r + 50).f32(3.5f)
            .at(r + 54).f32(4.5f)
            .at(r + 58).f32(-0.25f)
            .at(r + 62).f32(-1.75f);
    }
    ASSERT_EQ(b.size(), 51u + 2 * 66u);
    const std::string prefix = Prefix("alice");
    WriteForeign(prefix + ".our", b.bytes());
    TAttentionFile file;
    ASSERT_TRUE(LoadOurFunds(prefix, file));
    ASSERT_EQ(file.Records.size(), 2u);
    EXPECT_EQ(file.Records[0].Code(), "000001");
    EXPECT_EQ(file.Records[0].Name(), "华夏基金");
    EXPECT_EQ(file.Records[1].Code(), "500001");
    EXPECT_EQ(file.Records[1].Value(0), 2.5f);
    EXPECT_EQ(file.Records[0].Value(5), -1.75f);

    // A fund added with Make has all six values zero, which the expected bytes show as 24 zero
    // bytes after its name.
    file.Records.push_back(TMySelfFund::Make("161706", "基金"));
    ASSERT_TRUE(SaveOurFunds(prefix, file));
    std::vector<uint8_t> payload;
    ASSERT_TRUE(LoadPayload(prefix + ".our", payload));
    ByteBuilder expected;
    // Expected save: the bytes as read, with the password field zeroed, the count raised to 3 and
    // the new record at 51 + 2 x 66 = 183.
    expected.raw(std::string(b.bytes().begin(), b.bytes().end())).at(17).zeros(17).at(34).i32(3)
        .at(51 + 2 * 66).text(10, "161706").text(30, gbk::kJiJin).zeros(24);
    EXPECT_EQ(payload, expected.bytes());
    TAttentionFile none;
    // With no .our file for the prefix the load fails and Records stays empty.
    EXPECT_FALSE(LoadOurFunds(Prefix("bob"), none));
    EXPECT_TRUE(none.Records.empty());
}

// The account list has no header. Each account takes 56 bytes (name 17, password 17, remember flag
// 1, creation time 21), so two accounts make 112.
TEST(AccountRecords, AccountDatGoldenAndCount) {
    ByteBuilder b;
    b.at(0).text(16, "0123456789abcdef")   // a name of 16 characters fills the field
        .at(17).text(16, "pw")
        .at(34).u8(1)
        .at(35).text(20, "2007-5-10 9:30:00")
        .at(56).text(16, gbk::kHuaXia)
        .at(73).text(16, "")
        .at(90).u8(0)
        .at(91).text(20, "2008-1-2 10:00:00");
    ASSERT_EQ(b.size(), 112u);
    TAccountList list = ReadAccountDat(b.bytes());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].AccountName, "0123456789abcdef");
    EXPECT_EQ(list[0].Password, "pw");
    EXPECT_EQ(list[0].RememberPassword, 1);
    EXPECT_EQ(list[0].CreateTime, "2007-5-10 9:30:00");
    EXPECT_EQ(list[1].AccountName, "华夏");
    EXPECT_EQ(list[1].CreateTime, "2008-1-2 10:00:00");
    // Written back: identical except that no password is stored.
    ByteBuilder expected;
    // The writer zeros bytes 17 to 33 of the first account. The second account's password field
    // already holds the empty text.
    expected.raw(std::string(b.bytes().begin(), b.bytes().end())).at(17).zeros(17);
    EXPECT_EQ(WriteAccountDat(list), expected.bytes());

    // n = length / 56 rounded to the nearest whole number, halves to even.
    struct { size_t length; size_t count; } cases[] = {{0, 0}, {27, 0}, {28, 0}, {29, 1}, {56, 1}, {84, 2}, {140, 2}, {141, 3}};
    // Worked cases: 84 bytes are 1.5 records and round to 2; 140 are 2.5 and round to the even 2;
    // 141 are just over 2.5 and give 3.
    for (auto c : cases) {
        std::vector<uint8_t> bytes(c.length, 0);
        EXPECT_EQ(ReadAccountDat(bytes).size(), c.count) << c.length;
    }
    // A record cut short reads zero in its missing bytes.
    std::vector<uint8_t> cut(b.bytes().begin(), b.bytes().begin() + 90);
    // 90 bytes are about 1.61 records, which rounds to 2. The second account keeps its name and
    // password (bytes 56 to 89), but its flag at 90 and its time fall past the end.
    list = ReadAccountDat(cut);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].AccountName, "华夏");
    EXPECT_EQ(list[1].RememberPassword, 0);
    EXPECT_EQ(list[1].CreateTime, "");
}

// A legacy buy record is 115 bytes and a sell record 160; only the fields checked below are read.
TEST(AccountRecords, LegacyBuyAndSellGolden) {
    ByteBuilder inn;
    HandHeader(inn, 1, "pw");
    const size_t r = 51;
    inn.at(r + 0).text(8, "000001")
        .at(r + 9).text(20, gbk::kHuaXiaJiJin)
        .at(r + 30).i32(1)
        .at(r + 34).i32(5)
        .at(r + 38).raw(std::string(16, '\x7F'))     // not read
        .at(r + 54).f64(1.0123)
        .at(r + 62).f64(99.0)                        // not read
        .at(r + 70).text(20, "2006/12/31")
        .at(r + 91).f64(1.5)
        .at(r + 99).f64(77.0)                        // not read
        .at(r + 107).f64(987.65);
    ASSERT_EQ(inn.size(), 51u + 115u);
    AccountHeader h;
    // The reader fills h from the header, so the password written by HandHeader shows up there.
    auto buys = ReadInnPayload(inn.bytes(), h);
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(h.Password, "pw");
    EXPECT_EQ(buys[0].Code, "000001");
    EXPECT_EQ(buys[0].Name, "华夏基金");
    EXPECT_EQ(buys[0].PurchaseFlag, 1);
    EXPECT_EQ(buys[0].FrontEndFlag, 5);
    EXPECT_EQ(buys[0].Nav, 1.0123);
    EXPECT_EQ(buys[0].DateText, "2006/12/31");
    EXPECT_EQ(buys[0].FeeRate, 1.5);
    EXPECT_EQ(buys[0].Shares, 987.65);

    ByteBuilder out;
    HandHeader(out, 1);
    out.at(r + 0).text(8, "500001")
        .at(r + 9).text(20, gbk::kJiJin)
        .at(r + 30).raw(std::string(16, '\x55'))     // not read
        .at(r + 46).f64(2.25)
        .at(r + 91).text(20, "2007/1/5")
        .at(r + 120).f64(300.5)
        .at(r + 136).f64(0.5)
        .at(r + 159).u8(0x11);
    // The 0x11 at r + 159 is the sell record's last byte and sets its length to 160.
    ASSERT_EQ(out.size(), 51u + 160u);
    auto sells = ReadOutPayload(out.bytes(), h);
    ASSERT_EQ(sells.size(), 1u);
    EXPECT_EQ(sells[0].Code, "500001");
    EXPECT_EQ(sells[0].Name, "基金");
    EXPECT_EQ(sells[0].Nav, 2.25);
    EXPECT_EQ(sells[0].DateText, "2007/1/5");
    EXPECT_EQ(sells[0].Shares, 300.5);
    EXPECT_EQ(sells[0].FeeRate, 0.5);
}

// An old trade record is 99 bytes and has no fee mode, redemption fee rate or plan amount. The
// reader supplies 1, 0.5 and 0 for them, as the checks below expect.
TEST(AccountRecords, OldTradeRecordGolden) {
    ByteBuilder b;
    HandHeader(b, 2);
    for (int i = 0; i < 2; ++i) {
        const size_t r = 51 + size_t(i) * 99;
        b.at(r + 0).i32(40 + i)
            .at(r + 4).text(8, "000001")
            .at(r + 13).text(20, gbk::kHuaXiaJiJin)
            .at(r + 34).i32(5)
            .at(r + 38).i32(2)
            .at(r + 42).i32(20050301 + i)
            .at(r + 46).f64(1.125)
            .at(r + 54).f64(11.0)
            .at(r + 62).f64(12.0)
            .at(r + 70).f64(13.0)
            .at(r + 78).f64(i == 0 ? 0.125 : 100.126)
            .at(r + 86).f64(0.75)
            .at(r + 94).i32(2)
            .at(r + 98).u8(1);
    }
    ASSERT_EQ(b.size(), 51u + 2 * 99u);
    ASSERT_TRUE(IsOldTradesPayload(b.bytes()));
    AccountHeader h;
    TArrAllRecord trades = ReadOldTradesPayload(b.bytes(), h);
    ASSERT_EQ(trades.size(), 2u);
    const TAllRecord& t = trades[0];
    EXPECT_EQ(t.Seq, 40);
    EXPECT_EQ(t.Code, "000001");
    EXPECT_EQ(t.Name, "华夏基金");
    EXPECT_EQ(t.TradeType, 5);
    EXPECT_EQ(t.DeductMode, 2);
    EXPECT_EQ(t.TradeDate, 20050301);
    EXPECT_EQ(t.Nav, 1.125);
    EXPECT_EQ(t.Extra1, 11.0);
    EXPECT_EQ(t.Extra2, 12.0);
    EXPECT_EQ(t.Extra3, 13.0);
    EXPECT_EQ(t.Shares, 0.12);          // 0.125 rounded to two decimals, half to even
    // 100.126 lies past the half and rounds up to 100.13.
    EXPECT_EQ(trades[1].Shares, 100.13);
    EXPECT_EQ(t.FeeRate, 0.75);
    EXPECT_EQ(t.DividendMode, 2);
    EXPECT_EQ(t.Mark, 1);
    EXPECT_EQ(t.FeeMode, 1);
    EXPECT_EQ(t.RedeemFeeRate, 0.5);
    EXPECT_EQ(t.PlanAmount, 0);

    // Only the exact length 51 + count x 99 is the old layout.
    std::vector<uint8_t> longer = b.bytes();
    // One extra byte breaks the exact length 51 + 2 x 99 = 249.
    longer.push_back(0);
    EXPECT_FALSE(IsOldTradesPayload(longer));
    ByteBuilder empty;
    HandHeader(empty, 0);
    // With a count of zero the bare 51-byte header matches 51 + 0 x 99.
    EXPECT_TRUE(IsOldTradesPayload(empty.bytes()));
    ByteBuilder negative;
    HandHeader(negative, -1);
    // A count of -1 yields a length no payload can have.
    EXPECT_FALSE(IsOldTradesPayload(negative.bytes()));
}

// The key payload starts with a u32 count, followed by 145-byte entries: the name in 17 bytes and
// the hash text in 128. An empty hash reads back as empty.
TEST(AccountRecords, AccountKeyGolden) {
    const std::string hash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNo";
    ByteBuilder b;
    b.at(0).u32(2)
        .at(4).text(16, gbk::kHuaXia)
        .at(21).text(127, hash)
        .at(149).text(16, "bob")
        .at(166).text(127, "");
    // 4 + 2 x 145 = 294 bytes.
    ASSERT_EQ(b.size(), 4u + 2 * 145u);
    auto keys = ReadAccountKeyPayload(b.bytes());
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].AccountName, "华夏");
    EXPECT_EQ(keys[0].Hash, hash);
    EXPECT_EQ(keys[1].AccountName, "bob");
    EXPECT_EQ(keys[1].Hash, "");
    EXPECT_EQ(WriteAccountKeyPayload(keys), b.bytes());
}

// The stored count is trusted: missing records read zero; a negative count is no records; a
// count past the allocation cap fails like a damaged file.
TEST(AccountRecords, StoredCountRules) {
    std::vector<uint8_t> bytes = HandTrade();
    ByteBuilder three;
    // The count is raised to 3 over bytes that hold one record. Record 1 reads intact, and records
    // 2 and 3 come out all zero (empty code, date 0).
    three.raw(std::string(bytes.begin(), bytes.end())).at(34).i32(3);
    AccountHeader h;
    TArrAllRecord trades = ReadTradesPayload(three.bytes(), h);
    ASSERT_EQ(trades.size(), 3u);
    EXPECT_EQ(trades[0].Seq, 7);
    EXPECT_EQ(trades[2].Code, "");
    EXPECT_EQ(trades[2].TradeDate, 0);

    ByteBuilder negative;
    negative.raw(std::string(bytes.begin(), bytes.end())).at(34).i32(-5);
    EXPECT_TRUE(ReadTradesPayload(negative.bytes(), h).empty());

    ByteBuilder huge;
    // Each of the four record readers throws EF10DataError for this count instead of building the
    // records.
    HandHeader(huge, 0x7FFFFFFF);
    EXPECT_THROW(ReadTradesPayload(huge.bytes(), h), EF10DataError);
    EXPECT_THROW(ReadPlansPayload(huge.bytes(), h), EF10DataError);
    EXPECT_THROW(ReadInnPayload(huge.bytes(), h), EF10DataError);
    EXPECT_THROW(ReadOutPayload(huge.bytes(), h), EF10DataError);
    ByteBuilder keys;
    // The key count is unsigned, so the all-ones value makes the reader throw as well.
    keys.u32(0xFFFFFFFFu);
    EXPECT_THROW(ReadAccountKeyPayload(keys.bytes()), EF10DataError);
}

}  // namespace
