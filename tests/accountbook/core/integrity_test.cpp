// What the account book must never do to the user's record: lose a change to a stale copy, fold a
// day's trades differently in different windows, invent or keep a residue of shares, write a text
// it could not encode, leave the owner's files open to others, or delete a good saved file because
// it could not be read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <new>

#include "TradeRecords.h"
#include "AccountFixture.h"
#include "base/GbkCodec.h"
#include "SampleWorldFixture.h"
#include "base/TMemoryStream.h"
#include "uAccountFiles.h"
#include "uAccountList.h"
#include "uBonusRecords.h"
#include "records/uEstimateFiles.h"
#include "records/uFundSsgk.h"
#include "container/uZLibCompress.h"
#include "uHoldings.h"
#include "uProfitHistory.h"
#include "uTradeEdit.h"

namespace {

TAllRecord Trade(const char* code, int32_t type, int32_t date, double shares, int32_t mode = 1, double nav = 1.0) {
    return MakeTrade(type, code, "示例基金", date, nav, shares, 0, mode);
}

// FundBonus.F10 by hand: header, lead, fund count, then per fund lead, code, name, type, status,
// group, event count and 24-byte events (date, kind, value, net value).
std::vector<uint8_t> BonusTable(const char* code, const std::vector<std::tuple<int32_t, int32_t, double, double>>& events) {
    ByteBuilder b;
    b.header(1, 7, 36, 47).at(11).u32(1).u32(1);
    b.u32(0).text(8, code).text(20, "Fund").i32(22).i32(1).i32(7).u32(uint32_t(events.size()));
    for (const auto& [date, kind, value, nav] : events) b.i32(date).i32(kind).f64(value).f64(nav);
    return b.take();
}

TFundBonus ReadBonus(const std::vector<uint8_t>& payload) {
    TFundBonus bonus;
    ReadFundBonus(TMemoryStream(payload), bonus, true);
    return bonus;
}

double SharesOf(const TArrAllRecord& trades, const std::string& code) {
    for (const TCCMXRecord& h : FoldHoldings(trades))
        if (h.Code == code) return h.Shares;
    return -1;
}

// A split and a purchase of one day fold the same way before and after an unrelated insertion, and
// the profit history's last day holds what the holdings hold.
TEST(SameDayOrder, SplitAndPurchaseThroughAnUnrelatedInsert) {
    TArrAllRecord trades{Trade("000001", ttPurchaseFront, 20070105, 1000), Trade("000001", ttPurchaseFront, 20070110, 100)};
    std::vector<TFundSsgk_Fund> status;
    const auto rows = DetectBonus(trades, ReadBonus(BonusTable("000001", {{20070110, 2, 2.0, 1.0}})), status);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Held, 1000);   // the purchase of the split day itself is not split
    // The split goes in front of the day's purchase: 1000 x 2 + 100.
    EXPECT_EQ(SharesOf(trades, "000001"), 2100);
    for (int round = 0; round < 5; ++round) {
        InsertTrades(trades, {Trade("000010", ttPurchaseFront, 20070101 + round, 10)});
        EXPECT_EQ(SharesOf(trades, "000001"), 2100) << "after insertion " << round;
    }
    std::vector<TFundLSJJJZ_List> entries;
    for (int32_t d : {20070105, 20070110, 20070111}) {
        TFundLSJJJZ_List e;
        e.Date = d;
        e.UnitValue = 1.0f;
        entries.push_back(e);
    }
    const auto days = ProfitHistory(trades, "000001", entries, 20070101, 20071231);
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days.back().Shares, 2100);
}

// Shares bought in one lot and redeemed in parts sum to a residue of about 1e-13: sold out
// everywhere, and no dividend of 0.00 is ever written for it.
TEST(ShareResidue, SoldOutEverywhere) {
    struct Case {
        const char* what;
        TArrAllRecord trades;
    };
    const std::vector<Case> cases{
        {"two redemptions", {Trade("000001", 1, 20070105, 2818.82), Trade("000001", 5, 20070201, 330.87),
                             Trade("000001", 5, 20070301, 2487.95)}},
        {"a switch out", {Trade("000001", 1, 20070105, 0.1), Trade("000001", 1, 20070106, 0.2),
                          Trade("000001", 6, 20070301, 0.3)}},
        {"cash group", {Trade("000001", 1, 20070105, 2818.82, 2), Trade("000001", 5, 20070201, 330.87, 2),
                        Trade("000001", 5, 20070301, 2487.95, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SharesOf(c.trades, "000001"), 0);
        EXPECT_TRUE(HoldingLines(c.trades).empty());
        const TGroupShares before = SharesBefore(c.trades, "000001", 20070601);
        EXPECT_EQ(before.Reinvest, 0);
        EXPECT_EQ(before.Cash, 0);
        TArrAllRecord trades = c.trades;
        std::vector<TFundSsgk_Fund> status;
        const auto rows = DetectBonus(
            trades, ReadBonus(BonusTable("000001", {{20070601, 1, 0.05, 1.2}, {20070701, 2, 1.5, 1.0}})), status);
        EXPECT_TRUE(rows.empty());
        EXPECT_EQ(trades.size(), c.trades.size());
    }
}

// A holding so small that its dividend or split rounds to 0.00 gets no record.
TEST(ShareResidue, NoRecordOfZeroShares) {
    TArrAllRecord trades{Trade("000001", 1, 20070105, 0.01, 1), Trade("000001", 1, 20070105, 0.01, 2)};
    std::vector<TFundSsgk_Fund> status;
    const auto rows = DetectBonus(trades, ReadBonus(BonusTable("000001", {{20070601, 1, 0.1, 1.2}})), status);
    EXPECT_TRUE(rows.empty());
    for (const TAllRecord& t : trades) EXPECT_GT(t.Shares, 0);
}

using AccountIntegrity = AccountFolderTest;

// Two windows of one account: each change is made to the file as it is now, never to a copy read
// before another window wrote.
TEST_F(AccountIntegrity, NoChangeIsLostToAStaleCopy) {
    const std::string prefix = Prefix("acc");
    AccountHeader header;
    ASSERT_TRUE(SaveTrades(prefix, header, {Trade("000001", 1, 20070105, 100), Trade("000002", 1, 20070106, 200)}));
    std::vector<std::string> told;
    SetAccountWriteListener([&told](const std::string& p) { told.push_back(p); });
    // The trade list deletes the second fund...
    ASSERT_EQ(UpdateTrades(prefix, [](TArrAllRecord& t) { return DeleteTrade(t, 1); }), TUpdateResult::Written);
    // ... and the main window, which read {A, B} before, adds a third.
    TArrAllRecord after;
    ASSERT_EQ(UpdateTrades(prefix, [](TArrAllRecord& t) {
                  InsertTrades(t, {Trade("000003", 1, 20070107, 300)});
                  return true;
              }, &after),
              TUpdateResult::Written);
    SetAccountWriteListener(nullptr);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].Code, "000001");
    EXPECT_EQ(after[1].Code, "000003");
    TArrAllRecord onDisk;
    LoadTrades(prefix, header, onDisk);
    ASSERT_EQ(onDisk.size(), 2u);
    EXPECT_EQ(onDisk[1].Code, "000003");
    EXPECT_EQ(told, (std::vector<std::string>{prefix, prefix}));
    // A change that asks for nothing writes nothing; a file that cannot be read is not replaced.
    EXPECT_EQ(UpdateTrades(prefix, [](TArrAllRecord&) { return false; }), TUpdateResult::Unchanged);
    const auto bytes = FileBytes(TradeFileName(prefix));
    SetReadFileHook([](const std::string&) { return false; });
    EXPECT_EQ(UpdateTrades(prefix, [](TArrAllRecord&) { return true; }), TUpdateResult::Unreadable);
    SetReadFileHook(nullptr);
    EXPECT_EQ(FileBytes(TradeFileName(prefix)), bytes);
}

// The account folder is the owner's alone, every account file is created 0600, a file others could
// read is tightened when it is next saved, and an owner's narrower mode survives every later save.
TEST_F(AccountIntegrity, FilesAreTheOwnersOnly) {
    const mode_t oldMask = ::umask(022);
    auto mode = [](const std::string& f) {
        struct stat st {};
        return ::stat(f.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    // The first write of an account folder is a read-modify-write: its lock makes the folder.
    std::filesystem::remove_all(home_ / "Data" / "Account");
    ASSERT_EQ(UpdateTrades(Prefix("first"), [](TArrAllRecord& t) {
                  InsertTrades(t, {Trade("000001", 1, 20070105, 100)});
                  return true;
              }),
              TUpdateResult::Written);
    EXPECT_EQ(mode((home_ / "Data" / "Account").string()), 0700);
    EXPECT_EQ(mode(AccountLockFileName(Prefix("first"))), 0600);
    EXPECT_EQ(mode(TradeFileName(Prefix("first"))), 0600);
    // A folder and a file left open to others (an older version's) are tightened by the next save.
    ::chmod((home_ / "Data" / "Account").c_str(), 0755);
    ::chmod(TradeFileName(Prefix("first")).c_str(), 0644);
    ASSERT_EQ(UpdateTrades(Prefix("first"), [](TArrAllRecord&) { return true; }), TUpdateResult::Written);
    EXPECT_EQ(mode((home_ / "Data" / "Account").string()), 0700);
    EXPECT_EQ(mode(TradeFileName(Prefix("first"))), 0600);

    std::filesystem::remove_all(home_ / "Data" / "Account");
    TAccountBook book;
    book.Load();
    ASSERT_EQ(book.AddAccount("张三", "pw", 39000), TAccountResult::Ok);
    EXPECT_EQ(mode((home_ / "Data" / "Account").string()), 0700);
    std::string prefix;
    ASSERT_TRUE(MakeAccountPrefix("张三", prefix));
    MigrateInnOut(prefix);
    ASSERT_EQ(UpdateTrades(prefix, [](TArrAllRecord& t) {
                  InsertTrades(t, {Trade("000001", 1, 20070105, 100)});
                  return true;
              }),
              TUpdateResult::Written);
    ASSERT_EQ(UpdatePlans(prefix, [](TArrDinTouRecord& p) {
                  p.push_back(TDinTouRecord{});
                  return true;
              }),
              TUpdateResult::Written);
    ASSERT_EQ(UpdateOurFunds(prefix, [](TAttentionFile&) { return true; }), TUpdateResult::Written);
    for (const std::string& f : {Account("Account.dat"), Account("Account.key"), TradeFileName(prefix),
                                 PlanFileName(prefix), OurFileName(prefix), AccountLockFileName(prefix)})
        EXPECT_EQ(mode(f), 0600) << f;
    // The owner's own narrower choice stays through a login, a password change and a trade; what a
    // wider one gave the group goes.
    ::chmod(Account("Account.dat").c_str(), 0640);
    ::chmod(TradeFileName(prefix).c_str(), 0400);
    ASSERT_EQ(book.Login(0, "pw", true), TAccountResult::Ok);
    ASSERT_EQ(book.ChangePassword(0, "pw", "new", 39001), TAccountResult::Ok);
    ASSERT_EQ(UpdateTrades(prefix, [](TArrAllRecord& t) { return DeleteTrade(t, 0); }), TUpdateResult::Written);
    EXPECT_EQ(mode(Account("Account.dat")), 0600);
    EXPECT_EQ(mode(Account("Account.key")), 0600);
    EXPECT_EQ(mode(TradeFileName(prefix)), 0400);
    ::umask(oldMask);
}

// The user's own files whose stored count is more than they hold are damaged: nothing is opened
// from them, no change writes them back with invented records, and the detection leaves the trade
// file alone. (A trade file of one record whose count says 65,535 would otherwise come back as
// 65,535 trades, 65,534 of them empty.)
TEST_F(AccountIntegrity, ADamagedCountOpensNothingAndWritesNothing) {
    const std::string prefix = Prefix("acc");
    auto withCount = [](int32_t count, size_t records, size_t size) {
        ByteBuilder b;
        HandHeader(b, count);
        auto bytes = b.take();
        bytes.resize(51 + records * size, 0);
        return bytes;
    };
    struct Case {
        std::string file;
        std::vector<uint8_t> payload;
        std::function<void()> load;
        std::function<TUpdateResult()> update;
    };
    const std::vector<Case> cases = {
        {TradeFileName(prefix), withCount(65535, 1, 320),
         [&] { AccountHeader h; TArrAllRecord t; LoadTrades(prefix, h, t); },
         [&] { return UpdateTrades(prefix, [](TArrAllRecord& t) { t.push_back(Trade("000001", 1, 20070105, 1)); return true; }); }},
        {PlanFileName(prefix), withCount(3, 2, 299),
         [&] { AccountHeader h; TArrDinTouRecord p; LoadPlans(prefix, h, p); },
         [&] { return UpdatePlans(prefix, [](TArrDinTouRecord& p) { p.push_back(TDinTouRecord{}); return true; }); }},
        {OurFileName(prefix), withCount(2, 1, 66),
         [&] { TAttentionFile f; LoadOurFunds(prefix, f); },
         [&] { return UpdateOurFunds(prefix, [](TAttentionFile&) { return true; }); }},
    };
    for (const Case& c : cases) {
        WriteForeign(c.file, c.payload);
        const auto bytes = FileBytes(c.file);
        EXPECT_THROW(c.load(), EF10DataError) << c.file;
        EXPECT_EQ(c.update(), TUpdateResult::Unreadable) << c.file;
        EXPECT_EQ(FileBytes(c.file), bytes) << c.file;
    }
    // The detection reads the damaged trade file and leaves it.
    WriteForeign(FundBonusFileName(), BonusTable("000001", {{20070301, 1, 0.1, 1.0}}));
    std::vector<TBonusRow> rows;
    const auto rec = FileBytes(TradeFileName(prefix));
    EXPECT_EQ(DetectBonusRecords(prefix, rows), TBonusOutcome::BadTrades);
    EXPECT_EQ(FileBytes(TradeFileName(prefix)), rec);

    // Account.dat whose last record is cut short, and Account.key whose count is more than it holds.
    ByteBuilder dat;
    dat.at(0).text(16, "acc").at(56).text(16, "cut");
    auto datBytes = dat.take();
    datBytes.resize(56 + 40, 0);
    WriteForeign(AccountDatFileName(), datBytes);
    TAccountBook book;
    EXPECT_THROW(book.Load(), EF10DataError);
    WriteForeign(AccountDatFileName(), std::vector<uint8_t>(datBytes.begin(), datBytes.begin() + 56));
    ByteBuilder key;
    key.u32(2).at(4).text(16, "acc").at(4 + 17).text(127, "$argon2id$x");
    auto keyBytes = key.take();
    keyBytes.resize(4 + 145, 0);
    WriteForeign(AccountKeyFileName(), keyBytes);
    EXPECT_THROW(book.Load(), EF10DataError);
    const auto datBefore = FileBytes(AccountDatFileName());
    EXPECT_EQ(book.AddAccount("新帐户", "pw", 39000), TAccountResult::Unreadable);
    EXPECT_EQ(FileBytes(AccountDatFileName()), datBefore);
}

// An encoder that cannot be had fails every write of a text it would have to encode; the files on
// disk stay byte for byte as they were, and nothing reports success.
TEST_F(AccountIntegrity, EncoderFailureFailsTheWrite) {
    TAccountBook book;
    book.Load();
    ASSERT_EQ(book.AddAccount("张三", "pw", 39000), TAccountResult::Ok);
    std::string prefix;
    ASSERT_TRUE(MakeAccountPrefix("张三", prefix));
    MigrateInnOut(prefix);
    AccountHeader header;
    ASSERT_TRUE(SaveTrades(prefix, header, {Trade("000001", 1, 20070105, 100), Trade("000002", 1, 20070106, 50)}));
    std::vector<std::string> files{Account("Account.dat"), Account("Account.key"), TradeFileName(prefix)};
    std::vector<std::vector<uint8_t>> before;
    for (const auto& f : files) before.push_back(FileBytes(f));

    SetGbkEncoderBroken(true);
    EXPECT_THROW(Utf8ToGbk("示例"), EGbkEncodeError);
    EXPECT_EQ(Utf8ToGbk("000001"), "000001");   // ASCII needs no encoder
    // A login only reads: the flag it could not write waits for the next one.
    EXPECT_EQ(book.Login(0, "pw", true), TAccountResult::Ok);
    EXPECT_EQ(book.ChangePassword(0, "pw", "new", 39001), TAccountResult::WriteFailed);
    EXPECT_EQ(book.AddAccount("李四", "pw", 39000), TAccountResult::WriteFailed);
    EXPECT_FALSE(SaveTrades(prefix, header, {Trade("000002", 1, 20070105, 100)}));
    EXPECT_EQ(UpdateTrades(prefix, [](TArrAllRecord& t) { return DeleteTrade(t, 0); }), TUpdateResult::WriteFailed);
    SetGbkEncoderBroken(false);

    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(FileBytes(files[i]), before[i]) << files[i];
    EXPECT_FALSE(FileExists(InnFileName(Account("李四"))));
    TAccountBook again;
    again.Load();
    ASSERT_EQ(again.Accounts().size(), 1u);
    EXPECT_EQ(again.Accounts()[0].AccountName, "张三");
    EXPECT_TRUE(again.CheckPassword(0, "pw"));
}

#if defined(SAMPLEDATA_PATH)
// Every saved table and history file the account book reads stays when it cannot be read (an I/O
// error, no memory): only damaged bytes delete a file.
class CacheReads : public AccountFolderTest {
protected:
    void SetUp() override {
        AccountFolderTest::SetUp();
        ASSERT_TRUE(TSampleWorld::CopyProgramInto(home_.string()));
        std::filesystem::copy_file(home_ / "Data" / "F10" / "Fund" / "SSJJJZ" / "101010" / "101010_7000.F10",
                                   Account("101010_7000.F10"), std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        SetReadFileHook(nullptr);
        AccountFolderTest::TearDown();
    }
    static std::string& Failing() {
        static std::string name;
        return name;
    }
};

TEST_F(CacheReads, AReadErrorLeavesTheFile) {
    const std::string year = NavHistoryFileName("000001", 2007);
    const std::string dateList = NavDateListFileName("000001");
    std::string prefix;
    ASSERT_TRUE(MakeAccountPrefix("示例帐户", prefix));
    struct Case {
        const char* what;
        std::string file;
        std::function<bool()> read;   // true when the reader found something
        bool dropsDamaged = true;     // damaged bytes delete the file
    };
    const std::vector<Case> cases{
        {"latest net values", LatestNavFileName(), [] { TLatestNavTable t; return LoadLatestNavTable(t); }},
        {"year file (plan lookup)", year,
         [] { return LookupHistoricalNav(Trade("000001", 11, 20070315, 0)).Nav != 0; }},
        {"year file (dialogs)", year, [] { double n = 0; return SavedDayNav("000001", 20070315, n); }},
        {"year file (profit history)", year,
         [] { std::vector<TFundLSJJJZ_List> e; return LoadNavHistory("000001", {2007}, e) && !e.empty(); }},
        {"date list", dateList, [] { TF10DateListRec d; return LoadNavDateList("000001", d); }},
        {"dividend table (detection)", FundBonusFileName(),
         [prefix] { std::vector<TBonusRow> rows; return DetectBonusRecords(prefix, rows) == TBonusOutcome::Added; }},
        // The status list is derived from the dividend table at every load; the derived file stays too.
        {"dividend table (status list)", FundBonusFileName(), [] { TFundSsgkData s; LoadFundSsgk(s); return false; }},
        {"status file", FundSsgkFileName(), [] { TFundSsgkData s; LoadFundSsgk(s); return !s.Funds.empty(); }, false},
        {"estimate file", EstimateFileName(),
         [] { TAFundEstimateData d; return LoadEstimateFile(EstimateFileName(), d) == TEstimateLoad::Loaded; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(FileExists(c.file));
        const auto bytes = FileBytes(c.file);
        Failing() = c.file;
        SetReadFileHook([](const std::string& f) { return f != Failing(); });
        EXPECT_FALSE(c.read());
        SetReadFileHook([](const std::string& f) {
            if (f == Failing()) throw std::bad_alloc();
            return true;
        });
        EXPECT_FALSE(c.read());
        SetReadFileHook(nullptr);
        EXPECT_EQ(FileBytes(c.file), bytes);
        if (!c.dropsDamaged) continue;
        // Damaged bytes are still dropped, to be fetched again.
        ASSERT_TRUE(WriteFileAtomic(c.file, std::vector<uint8_t>{1, 2, 3, 4, 5}));
        EXPECT_FALSE(c.read());
        EXPECT_FALSE(FileExists(c.file));
        ASSERT_TRUE(WriteFileAtomic(c.file, bytes));
    }
}
#endif

}  // namespace
