// The account files on disk: loading and saving, account names in paths, the two conversions of
// older trade files with their failure paths, and a crash between write and rename.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <filesystem>

#include "TradeRecords.h"
#include "AccountFixture.h"
#include "WriteStepPlan.h"
#include "uAccountFiles.h"
#include "container/uZLibCompress.h"

// Fault injection for the crash test: while set, the process ends in rename(), after the new file
// has been written and flushed under its temporary name and before it replaces the old one.
// Also used by the other crash tests of this program (extern there).
volatile bool g_crashInRename = false;

extern "C" int rename(const char* oldpath, const char* newpath) {
    if (g_crashInRename) _exit(77);
    return renameat(AT_FDCWD, oldpath, AT_FDCWD, newpath);
}

namespace {

namespace fs = std::filesystem;

using AccountFiles = AccountFolderTest;

TAllRecord Buy(const char* code, int32_t date, double shares) {
    return MakeTrade(ttPurchaseFront, code, "基金", date, 1.0, shares, 0, 0, 0);
}

TEST_F(AccountFiles, AccountNamesInPaths) {
    struct { const char* name; bool valid; } cases[] = {
        {"alice", true},
        {"示例帐户", true},
        {"0123456789abcdef", true},       // 16 bytes
        {"0123456789abcdefg", false},     // 17 bytes: only the stored (cut) form names files
        {"", false},
        {"..", false},
        {"a..b", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {"tab\there", false},
        {"del\x7F", false},
        {".", true},                      // <folder>/..rec stays inside the folder
    };
    for (auto c : cases) {
        std::string prefix;
        EXPECT_EQ(MakeAccountPrefix(c.name, prefix), c.valid) << c.name;
        EXPECT_EQ(prefix, c.valid ? Account(c.name) : std::string()) << c.name;
    }
    // Cut to 16 bytes on a character boundary: eight Han characters, not a half of the ninth.
    EXPECT_EQ(StoredAccountName("一二三四五六七八九"), "一二三四五六七八");
    EXPECT_EQ(StoredAccountName("0123456789abcdefXYZ"), "0123456789abcdef");
}

TEST_F(AccountFiles, LoadAndSaveTrades) {
    const std::string prefix = Prefix("alice");
    AccountHeader h;
    TArrAllRecord trades{Buy("000001", 20070101, 5)};
    // Missing: an empty list, no error.
    EXPECT_FALSE(LoadTrades(prefix, h, trades));
    EXPECT_TRUE(trades.empty());
    EXPECT_EQ(h.RecordCount, 0);

    // A legacy file with a clear-text password copy and a non-zero lead and tail.
    ByteBuilder b;
    HandHeader(b, 0, "secret", "x").at(40).u8(9);
    WriteForeign(TradeFileName(prefix), b.bytes());
    ASSERT_TRUE(LoadTrades(prefix, h, trades));
    EXPECT_EQ(h.Password, "secret");
    trades = {Buy("000001", 20070101, 5), Buy("000002", 20070102, 6)};
    ASSERT_TRUE(SaveTrades(prefix, h, trades));
    std::vector<uint8_t> payload;
    ASSERT_TRUE(LoadPayload(TradeFileName(prefix), payload));
    ASSERT_EQ(payload.size(), 51u + 2 * 320u);
    EXPECT_EQ(payload[0], 1);          // lead kept
    EXPECT_EQ(payload[1], 'x');
    for (size_t i = 17; i < 34; ++i) EXPECT_EQ(payload[i], 0) << i;   // password gone
    EXPECT_EQ(payload[34], 2);         // count
    EXPECT_EQ(payload[40], 9);         // tail kept
    AccountHeader h2;
    TArrAllRecord back;
    ASSERT_TRUE(LoadTrades(prefix, h2, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Code, "000002");
    EXPECT_EQ(back[1].Shares, 6);

    // Damaged: an error, and the file is left alone.
    const std::vector<uint8_t> junk{200, 0, 0, 0, 0x78, 0xDA, 1, 2, 3};
    ASSERT_TRUE(WriteFileAtomic(PlanFileName(prefix), junk));
    TArrDinTouRecord plans;
    EXPECT_THROW(LoadPlans(prefix, h, plans), EF10DataError);
    EXPECT_EQ(FileBytes(PlanFileName(prefix)), junk);

    // Plans and followed funds go the same way.
    TDinTouRecord p;
    p.Code = "000003";
    p.Amount = 300;
    ASSERT_TRUE(SavePlans(prefix, AccountHeader{}, {p}));
    ASSERT_TRUE(LoadPlans(prefix, h, plans));
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].Amount, 300);
    TAttentionFile funds;
    funds.Records.push_back(TMySelfFund::Make("000004", "基金"));
    ASSERT_TRUE(SaveOurFunds(prefix, funds));
    ASSERT_TRUE(LoadOurFunds(prefix, funds));
    ASSERT_EQ(funds.Records.size(), 1u);
    EXPECT_EQ(funds.Records[0].Code(), "000004");
}

// The process dies between writing the new file and renaming it over the old one: the old file
// is still whole and loads, and the next save succeeds.
TEST_F(AccountFiles, CrashBetweenWriteAndRenameKeepsOldFile) {
    // Forked without exec, so the child writes into this very folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string prefix = Prefix("alice");
    ASSERT_TRUE(SaveTrades(prefix, AccountHeader{}, {Buy("000001", 20070101, 5)}));
    const std::vector<uint8_t> before = FileBytes(TradeFileName(prefix));

    EXPECT_EXIT(
        {
            g_crashInRename = true;
            TArrAllRecord many(50, Buy("000002", 20070202, 7));
            (void)SaveTrades(prefix, AccountHeader{}, many);
            _exit(0);
        },
        ::testing::ExitedWithCode(77), "");

    EXPECT_EQ(FileBytes(TradeFileName(prefix)), before);
    AccountHeader h;
    TArrAllRecord trades;
    ASSERT_TRUE(LoadTrades(prefix, h, trades));
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(trades[0].Code, "000001");
    // The crashed write left its temporary file beside; it is never taken for the account file.
    bool leftover = false;
    for (const auto& e : fs::directory_iterator(home_ / "Data" / "Account"))
        leftover = leftover || e.path().filename().string().starts_with("alice.rec.tmp");
    EXPECT_TRUE(leftover);
    ASSERT_TRUE(SaveTrades(prefix, h, {Buy("000003", 20070303, 9)}));
    ASSERT_TRUE(LoadTrades(prefix, h, trades));
    EXPECT_EQ(trades[0].Code, "000003");
}

TEST_F(AccountFiles, LegacyDateTexts) {
    struct { const char* text; int32_t value; } cases[] = {
        {"2007/5/10", 20070510},
        {"2007/05/10", 20070510},
        {"2007-5-10", 20070510},
        {" 2006/12/31 ", 20061231},
        {"2008/2/29", 20080229},
        {"2007/2/29", 0},
        {"2007/13/1", 0},
        {"07/5/10", 0},
        {"2007/5", 0},
        {"2007/5/10/1", 0},
        {"2007/5/10 9:30", 0},
        {"", 0},
        {"abc", 0},
        {"2007/123/1", 0},
    };
    for (auto c : cases) EXPECT_EQ(LegacyDateToInt(c.text), c.value) << c.text;
}

// A legacy buy record laid out by hand.
void HandBuy(ByteBuilder& b, size_t r, const std::string& code, int32_t purchase, int32_t front, double nav,
             const std::string& date, double fee, double shares) {
    b.at(r + 0).text(8, code).at(r + 9).text(20, gbk::kJiJin).at(r + 30).i32(purchase).at(r + 34).i32(front)
        .at(r + 54).f64(nav).at(r + 70).text(20, date).at(r + 91).f64(fee).at(r + 107).f64(shares);
}

void HandSell(ByteBuilder& b, size_t r, const std::string& code, double nav, const std::string& date, double shares,
              double fee) {
    b.at(r + 0).text(8, code).at(r + 9).text(20, gbk::kHuaXia).at(r + 46).f64(nav).at(r + 91).text(20, date)
        .at(r + 120).f64(shares).at(r + 136).f64(fee).at(r + 159).u8(0);
}

std::vector<uint8_t> HandInn(const std::string& badDate = "") {
    ByteBuilder b;
    HandHeader(b, 5, "legacy");
    HandBuy(b, 51 + 0 * 115, "000001", 1, 1, 1.01, "2006/1/2", 1.5, 100);
    HandBuy(b, 51 + 1 * 115, "000002", 1, 0, 1.02, "2006/2/3", 1.8, 200);
    HandBuy(b, 51 + 2 * 115, "000003", 0, 1, 1.03, "2006/3/4", 1.0, 300);
    HandBuy(b, 51 + 3 * 115, "000004", 0, 0, 1.04, "2006/4/5", 1.2, 400);
    HandBuy(b, 51 + 4 * 115, "000005", 2, 1, 1.05, badDate.empty() ? "2006/5/6" : badDate, 1.2, 500);
    return b.take();
}

std::vector<uint8_t> HandOut(const std::string& badDate = "") {
    ByteBuilder b;
    HandHeader(b, 2);
    HandSell(b, 51, "000001", 1.2, "2006/6/7", 50, 0.5);
    HandSell(b, 51 + 160, "000002", 1.3, badDate.empty() ? "2006/7/8" : badDate, 60, 0.25);
    return b.take();
}

// A new account's empty buy file converts to nothing: it goes without a trade file being written,
// and an empty trade file (51 bytes, the same in both record sizes) is not rewritten either.
TEST_F(AccountFiles, NewAccountOpensWithoutAWrite) {
    const std::string prefix = Prefix("alice");
    ASSERT_TRUE(CreateInnFile(prefix));
    std::vector<uint8_t> inn;
    ASSERT_TRUE(LoadPayload(InnFileName(prefix), inn));
    EXPECT_EQ(inn, std::vector<uint8_t>(51, 0));
    TWriteStepHookScope hook;
    PlanWriteStep(TAtomicStep::Write, false);   // every write fails as on a full disk
    EXPECT_FALSE(MigrateInnOut(prefix));
    EXPECT_FALSE(FileExists(InnFileName(prefix)));
    EXPECT_FALSE(FileExists(TradeFileName(prefix)));
    EXPECT_EQ(GWriteStepPlan.Asked, 0);
    AccountHeader h;
    TArrAllRecord t;
    EXPECT_FALSE(LoadTrades(prefix, h, t));
    SetAtomicWriteHook(nullptr);
    ASSERT_TRUE(SaveTrades(prefix, AccountHeader{}, {}));
    SetAtomicWriteHook(&WriteStepPlanHook);
    const std::vector<uint8_t> empty = FileBytes(TradeFileName(prefix));
    EXPECT_FALSE(MigrateOldRecords(prefix));
    EXPECT_EQ(FileBytes(TradeFileName(prefix)), empty);
    EXPECT_EQ(GWriteStepPlan.Asked, 0);
}

// An account whose folder takes no new file (the lock file's name taken by a folder stands for a
// read-only folder, root included) and whose disk is full still opens: its trades are read, a
// change that writes nothing goes on, and what must write says that the lock file cannot be made.
TEST_F(AccountFiles, OpeningNeedsNoWrite) {
    const std::string prefix = Prefix("alice");
    ByteBuilder b;
    HandHeader(b, 1);
    b.at(51).i32(0).at(55).text(8, "000001").at(64).text(20, gbk::kJiJin).at(85).i32(1).at(89).i32(1)
        .at(93).i32(20040105).at(97).f64(1.0).at(129).f64(100).at(137).f64(1.5).at(145).i32(1).at(149).u8(1);
    WriteForeign(TradeFileName(prefix), b.bytes());   // 99-byte records, converted at opening
    ASSERT_TRUE(CreateInnFile(prefix));
    const std::vector<uint8_t> rec = FileBytes(TradeFileName(prefix));
    fs::create_directories(AccountLockFileName(prefix));
    TWriteStepHookScope hook;
    PlanWriteStep(TAtomicStep::Write, false);

    EXPECT_FALSE(MigrateInnOut(prefix));   // the empty buy file needs no lock
    try {
        MigrateOldRecords(prefix);
        ADD_FAILURE() << "the conversion cannot be written";
    } catch (const EAccountFileError& e) {
        EXPECT_NE(std::string(e.what()).find("无法创建锁文件"), std::string::npos) << e.what();
    }
    AccountHeader h;
    TArrAllRecord t;
    ASSERT_TRUE(LoadTrades(prefix, h, t));
    ASSERT_EQ(t.size(), 1u);
    TArrAllRecord after;
    EXPECT_EQ(UpdateTrades(prefix, [](TArrAllRecord&) { return false; }, &after), TUpdateResult::Unchanged);
    EXPECT_EQ(after.size(), 1u);
    EXPECT_EQ(UpdateTrades(prefix, [](TArrAllRecord& r) { r.clear(); return true; }, &after), TUpdateResult::NoLock);
    EXPECT_EQ(after.size(), 1u);
    EXPECT_EQ(FileBytes(TradeFileName(prefix)), rec);
}

TEST_F(AccountFiles, InnAndOutConvertToTrades) {
    const std::string prefix = Prefix("alice");
    WriteForeign(InnFileName(prefix), HandInn());
    WriteForeign(OutFileName(prefix), HandOut());
    ASSERT_TRUE(MigrateInnOut(prefix));
    EXPECT_FALSE(FileExists(InnFileName(prefix)));
    EXPECT_FALSE(FileExists(OutFileName(prefix)));
    AccountHeader h;
    TArrAllRecord t;
    ASSERT_TRUE(LoadTrades(prefix, h, t));
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(h.RecordCount, 7);
    struct { const char* code; int32_t type; int32_t date; double nav; double shares; double fee; } want[] = {
        {"000001", 1, 20060102, 1.01, 100, 1.5},   // purchase, front-end
        {"000002", 2, 20060203, 1.02, 200, 1.8},   // purchase, back-end
        {"000003", 3, 20060304, 1.03, 300, 1.0},   // subscription, front-end
        {"000004", 4, 20060405, 1.04, 400, 1.2},   // subscription, back-end
        {"000005", 3, 20060506, 1.05, 500, 1.2},   // flag 2 is "anything else": subscription
        {"000001", 5, 20060607, 1.2, 50, 0.5},     // sells follow the buys
        {"000002", 5, 20060708, 1.3, 60, 0.25},
    };
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t[i].Seq, int32_t(i));
        EXPECT_EQ(t[i].Code, want[i].code);
        EXPECT_EQ(t[i].TradeType, want[i].type);
        EXPECT_EQ(t[i].TradeDate, want[i].date);
        EXPECT_EQ(t[i].Nav, want[i].nav);
        EXPECT_EQ(t[i].Shares, want[i].shares);
        EXPECT_EQ(t[i].FeeRate, want[i].fee);
        EXPECT_EQ(t[i].DeductMode, 1);
        EXPECT_EQ(t[i].DividendMode, 1);
        EXPECT_EQ(t[i].Mark, 1);
        EXPECT_EQ(t[i].FeeMode, 0);
    }
    EXPECT_EQ(t[0].Name, "基金");
    EXPECT_EQ(t[5].Name, "华夏");
    // The legacy clear-text password copy does not survive the conversion.
    EXPECT_EQ(h.Password, "");
}

TEST_F(AccountFiles, LoneOutIsNotConverted) {
    const std::string prefix = Prefix("alice");
    WriteForeign(OutFileName(prefix), HandOut());
    EXPECT_FALSE(MigrateInnOut(prefix));
    EXPECT_TRUE(FileExists(OutFileName(prefix)));
    EXPECT_FALSE(FileExists(TradeFileName(prefix)));
}

// Every failure of the conversion leaves .inn, .out and .rec exactly as they were.
TEST_F(AccountFiles, FailedConversionChangesNothing) {
    const std::string prefix = Prefix("alice");
    const std::vector<uint8_t> damaged{100, 0, 0, 0, 0x78, 0xDA, 9, 9, 9};
    struct Case {
        const char* what;
        std::vector<uint8_t> inn;   // packed file bytes
        std::vector<uint8_t> out;
        bool recIsFolder;
    };
    const std::vector<Case> cases = {
        {"bad date in .inn", ForeignPack(HandInn("2006/13/1")), ForeignPack(HandOut()), false},
        {"bad date in .out", ForeignPack(HandInn()), ForeignPack(HandOut("yesterday")), false},
        {"damaged .inn", damaged, ForeignPack(HandOut()), false},
        {"damaged .out", ForeignPack(HandInn()), damaged, false},
        {".rec cannot be written", ForeignPack(HandInn()), ForeignPack(HandOut()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(TradeFileName(prefix));
        ASSERT_TRUE(WriteFileAtomic(InnFileName(prefix), c.inn));
        ASSERT_TRUE(WriteFileAtomic(OutFileName(prefix), c.out));
        if (c.recIsFolder) fs::create_directories(TradeFileName(prefix));
        EXPECT_ANY_THROW(MigrateInnOut(prefix));
        EXPECT_EQ(FileBytes(InnFileName(prefix)), c.inn);
        EXPECT_EQ(FileBytes(OutFileName(prefix)), c.out);
        EXPECT_EQ(fs::is_directory(TradeFileName(prefix)), c.recIsFolder);
        EXPECT_EQ(fs::exists(TradeFileName(prefix)), c.recIsFolder);
    }
}

// An account deleted and created again under the same name keeps its trades: the new account's
// empty .inn adds nothing and replaces nothing. A conversion that was written but whose legacy
// files survived (a crash before the deletes) is not added twice.
TEST_F(AccountFiles, ConversionKeepsExistingTradesAndIsNotRepeated) {
    const std::string prefix = Prefix("alice");
    ASSERT_TRUE(SaveTrades(prefix, AccountHeader{}, {Buy("000009", 20070101, 5), Buy("000009", 20070201, 6)}));
    ASSERT_TRUE(CreateInnFile(prefix));
    EXPECT_FALSE(MigrateInnOut(prefix));   // nothing to convert: the empty buy file just goes
    EXPECT_FALSE(FileExists(InnFileName(prefix)));
    AccountHeader h;
    TArrAllRecord t;
    ASSERT_TRUE(LoadTrades(prefix, h, t));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].Shares, 6);

    const std::vector<uint8_t> inn = ForeignPack(HandInn()), out = ForeignPack(HandOut());
    ASSERT_TRUE(WriteFileAtomic(InnFileName(prefix), inn));
    ASSERT_TRUE(WriteFileAtomic(OutFileName(prefix), out));
    ASSERT_TRUE(MigrateInnOut(prefix));
    ASSERT_TRUE(LoadTrades(prefix, h, t));
    ASSERT_EQ(t.size(), 9u);
    EXPECT_EQ(t[2].Seq, 2);
    EXPECT_EQ(t[2].Code, "000001");
    // The legacy files come back as if their deletion had never happened.
    ASSERT_TRUE(WriteFileAtomic(InnFileName(prefix), inn));
    ASSERT_TRUE(WriteFileAtomic(OutFileName(prefix), out));
    ASSERT_TRUE(MigrateInnOut(prefix));
    ASSERT_TRUE(LoadTrades(prefix, h, t));
    EXPECT_EQ(t.size(), 9u);
    EXPECT_FALSE(FileExists(InnFileName(prefix)));
}

TEST_F(AccountFiles, OldRecordsConvertInPlace) {
    const std::string prefix = Prefix("alice");
    ByteBuilder b;
    HandHeader(b, 1, "", "k");
    b.at(51).i32(0).at(55).text(8, "000001").at(64).text(20, gbk::kJiJin).at(85).i32(1).at(89).i32(1)
        .at(93).i32(20040105).at(97).f64(1.0).at(129).f64(1234.567).at(137).f64(1.5).at(145).i32(1).at(149).u8(1);
    ASSERT_EQ(b.size(), 51u + 99u);
    WriteForeign(TradeFileName(prefix), b.bytes());
    ASSERT_TRUE(MigrateOldRecords(prefix));
    std::vector<uint8_t> payload;
    ASSERT_TRUE(LoadPayload(TradeFileName(prefix), payload));
    ASSERT_EQ(payload.size(), 51u + 320u);
    EXPECT_EQ(payload[1], 'k');   // header kept
    AccountHeader h;
    TArrAllRecord t;
    ASSERT_TRUE(LoadTrades(prefix, h, t));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].Code, "000001");
    EXPECT_EQ(t[0].TradeDate, 20040105);
    EXPECT_EQ(t[0].Shares, 1234.57);
    EXPECT_EQ(t[0].FeeMode, 1);
    EXPECT_EQ(t[0].RedeemFeeRate, 0.5);
    // Already converted: 51 + 320 is not 51 + 1 x 99, nothing happens.
    const std::vector<uint8_t> converted = FileBytes(TradeFileName(prefix));
    EXPECT_FALSE(MigrateOldRecords(prefix));
    EXPECT_EQ(FileBytes(TradeFileName(prefix)), converted);
    // Damaged: an error, the file untouched.
    const std::vector<uint8_t> junk{10, 0, 0, 0, 1, 2, 3};
    ASSERT_TRUE(WriteFileAtomic(TradeFileName(prefix), junk));
    EXPECT_THROW(MigrateOldRecords(prefix), EF10DataError);
    EXPECT_EQ(FileBytes(TradeFileName(prefix)), junk);
    // Missing: nothing to do.
    fs::remove(TradeFileName(prefix));
    EXPECT_FALSE(MigrateOldRecords(prefix));
}

}  // namespace
