// The data items of the series, market and text pages against the loopback server: the rules
// that set them apart (rule C of STSL, rule A of CPTJ's refresh, rule D/A of JJKM), files saved
// under the period read from the download, the watched list and status file of the market items,
// and the net-value dialog's item.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "DividendTable.h"
#include "DownloadTestUtil.h"
#include "base/AtomicFile.h"
#include "ByteBuilder.h"
#include "LoopbackServer.h"
#include "base/TMemoryStream.h"
#include "records/uAttention.h"
#include "base/uCommonFuncs.h"
#include "items/uFundMarketDataItems.h"
#include "items/uFundNewsDataItems.h"
#include "items/uFundSeriesDataItems.h"
#include "records/uFundSsgk.h"
#include "container/uZLibCompress.h"

namespace {

// Builds one year file of the series table: a count of 1, the year, a second 1, a date formed from
// the year (2007 gives 20071229) and a float value. The zero byte written at offset 38 makes the
// buffer at least 39 bytes long.
std::vector<uint8_t> STSLYear(uint16_t year, float value) {
    ByteBuilder b;
    b.header(1, 8, 11, 18).at(11).u32(1).u16(year).u16(1).i32(year * 10000 + 1229).f32(value);
    b.at(19 + 19).u8(0);
    return b.take();
}

// Same shape as the series year file, with an extra zero byte before the year and a blank 20-byte
// text field after it. The date is year*10000+1231, so a stored year of 0x8001 still fits in the
// int32 field (327691231).
std::vector<uint8_t> LSJJJZYear(uint16_t year, float value) {
    ByteBuilder b;
    b.header(1, 8, 32, 43).at(11).u32(1).u8(0).u16(year).text(20, "").u16(1).i32(year * 10000 + 1231).f32(value);
    b.at(41 + 19).u8(0);
    return b.take();
}

// One market table holding one fund: the category goes in the four bytes after the count, a u16 of
// 1 at offset 48, and the fund code as a 10-byte text at offset 50. The zero byte at offset 119
// makes the buffer reach at least 120 bytes.
std::vector<uint8_t> NetTable(uint8_t group, uint8_t kind, uint32_t category, const std::string& code) {
    ByteBuilder b;
    b.header(1, 8, group, kind).at(11).u32(1).u32(category).at(48).u16(1).at(50).text(10, code);
    b.at(50 + 69).u8(0);
    return b.take();
}

// A text page payload: the content number written after the count, then the text through block().
std::vector<uint8_t> ContentPayload(uint8_t group, uint8_t kind, uint32_t number, const std::string& text) {
    ByteBuilder b;
    b.header(1, 8, group, kind).at(11).u32(1).u32(number).block(text);
    return b.take();
}

// Each test gets its own program folder, loopback server and download center, so request counts
// and saved files never carry over between tests.
class ItemsTest : public ::testing::Test {
protected:
    TempFolder program;
    LoopbackServer srv;
    std::shared_ptr<TDownCenter> center;
    // Created with new in SetUp and given back with Release in TearDown rather than deleted.
    TFakeConfigCenter* config = nullptr;

    void SetUp() override {
        SetProgramFolder(program.Path());
        center = std::make_shared<TDownCenter>(TDownPolicy::For(TDownVariant::Morvith), FastHttp());
        // The config points the items at the server's /F10DATA/XFile/ root, which is why PutRemote
        // prefixes remote paths with F10DATA/XFile/Fund/.
        config = new TFakeConfigCenter(srv.Url("/F10DATA/XFile/"));
    }
    void TearDown() override {
        center.reset();
        config->Release();
    }
    // Every item made here shares the fixture's center and config. The code table is new for each
    // item, and the test drops its own reference as soon as the item has been given the table.
    template <class T>
    std::shared_ptr<T> NewItem() {
        auto item = TF10DataItem::Create<T>(center);
        item->SetConfigCenter(config);
        auto* table = new TFakeCodeTable;
        item->SetCodeTable(table);
        table->Release();
        return item;
    }
    // Local path of a saved file, relative to the Fund data folder; PutRemote uses the same
    // relative path on the server.
    std::string Local(const std::string& rel) { return program.Path() + "Data/F10/Fund/" + rel; }
    void SaveLocal(const std::string& rel, const std::vector<uint8_t>& payload) {
        // Inside a void helper, ASSERT_TRUE only returns from the helper, so a failed write is
        // reported but the calling test carries on.
        ASSERT_TRUE(WriteFileAtomic(Local(rel), PackContainer(payload.data(), payload.size())));
    }
    void PutRemote(const std::string& rel, const std::vector<uint8_t>& payload) {
        srv.PutPacked("F10DATA/XFile/Fund/" + rel, payload);
    }
    // Counts the server's logged requests matched by the given suffix; ClearLog resets the count.
    int Requests(const std::string& suffix) { return srv.Server().RequestCount(suffix); }
};

// Both years are saved locally with values 1.0 and 2.0, and the server has 3.0 and 4.0. Choosing
// the older year 2006 shows the saved 2.0 with no request. Choosing the newest year 2007 makes one
// request and shows 3.0. This holds logged out and logged in alike.
TEST_F(ItemsTest, STSLNewestYearIsAlwaysDownloaded) {
    for (bool logged : {false, true}) {
        // Each pass removes the Data folder and clears the request log, so the second login state
        // starts from the same saved files and a zero count.
        std::filesystem::remove_all(program.Path() + "Data");
        srv.Server().ClearLog();
        config->SetLoginState(logged ? 1 : 0);
        SaveLocal("STSL/500001/500001_DateList.F10", DateListPayload(11, {2007, 2006}, 1, 8));
        SaveLocal("STSL/500001/500001_2007.F10", STSLYear(2007, 1.0f));
        SaveLocal("STSL/500001/500001_2006.F10", STSLYear(2006, 2.0f));
        PutRemote("STSL/500001/500001_DateList.F10", DateListPayload(11, {2007, 2006}, 1, 8));
        PutRemote("STSL/500001/500001_2007.F10", STSLYear(2007, 3.0f));
        PutRemote("STSL/500001/500001_2006.F10", STSLYear(2006, 4.0f));
        auto item = NewItem<TFundSTSLDataItem>();
        item->SetCode(500001);
        ASSERT_TRUE(WaitIdle(*center));
        {
            // The item's fields are read only under its recursive lock, since downloads complete
            // on the center's threads.
            std::lock_guard<std::recursive_mutex> g(item->Lock());
            ASSERT_EQ(item->DateList.Dates.size(), 2u) << logged;
        }
        item->SetPeriod(2006);
        ASSERT_TRUE(WaitIdle(*center));
        EXPECT_EQ(Requests("500001_2006.F10"), 0) << logged;
        {
            std::lock_guard<std::recursive_mutex> g(item->Lock());
            ASSERT_EQ(item->Data.List.size(), 1u);
            EXPECT_FLOAT_EQ(item->Data.List[0].UnitValue, 2.0f);
        }
        item->SetPeriod(2007);
        ASSERT_TRUE(WaitIdle(*center));
        EXPECT_EQ(Requests("500001_2007.F10"), 1) << logged;
        {
            std::lock_guard<std::recursive_mutex> g(item->Lock());
            EXPECT_EQ(item->FilePeriod, 2007);
            ASSERT_EQ(item->Data.List.size(), 1u);
            EXPECT_FLOAT_EQ(item->Data.List[0].UnitValue, 3.0f);
        }
        // Detach before the next pass, which builds a fresh item for the same code.
        item->Detach();
    }
}

// A chosen year loads the trend again only where the page wants it (the premium page), a refresh
// always does: each trend load first clears the trend and fires its event.
TEST_F(ItemsTest, AChoiceAndARefreshLoadTheTrendWhereThePageWantsIt) {
    config->SetLoginState(0);
    // The counter is zeroed after SetCode, so onChoice counts only the trend events of choosing
    // 2006, and onRefresh only those of Refresh. exchange(0) both reads the count and resets it.
    auto trendLoads = [this](auto item, int32_t code) {
        std::atomic<int> fired{0};
        item->OnTrendChanged = [&fired](TF10DataItem&) { ++fired; };
        item->SetCode(code);
        EXPECT_TRUE(WaitIdle(*center));
        fired = 0;
        item->SetPeriod(2006);
        EXPECT_TRUE(WaitIdle(*center));
        const int onChoice = fired.exchange(0);
        item->Refresh();
        EXPECT_TRUE(WaitIdle(*center));
        const int onRefresh = fired.exchange(0);
        // Detach runs before the local counter, which the handler captures by reference, goes out
        // of scope.
        item->Detach();
        return std::pair{onChoice, onRefresh};
    };
    const auto [lsjjjzChoice, lsjjjzRefresh] = trendLoads(NewItem<TFundLSJJJZDataItem>(), 1);
    // The history item fires no trend event for a chosen year, only on refresh. The series item
    // fires on both.
    EXPECT_EQ(lsjjjzChoice, 0);
    EXPECT_GE(lsjjjzRefresh, 1);
    const auto [stslChoice, stslRefresh] = trendLoads(NewItem<TFundSTSLDataItem>(), 500001);
    EXPECT_GE(stslChoice, 1);
    EXPECT_GE(stslRefresh, 1);
}

// The server file requested for 2007 stores the year 0x8001 (32769). It is saved as
// 000001_32769.F10, nothing is written under 2007, and FilePeriod follows the stored value, not
// the requested one.
TEST_F(ItemsTest, LSJJJZYearFileIsSavedUnderItsStoredYear) {
    config->SetLoginState(1);
    PutRemote("LSJJJZ/000001/000001_2007.F10", LSJJJZYear(0x8001, 5.0f));
    auto item = NewItem<TFundLSJJJZDataItem>();
    item->SetCode(1);
    item->SetYear(2007);
    ASSERT_TRUE(WaitIdle(*center));
    EXPECT_TRUE(FileExists(Local("LSJJJZ/000001/000001_32769.F10")));
    EXPECT_FALSE(FileExists(Local("LSJJJZ/000001/000001_2007.F10")));
    std::lock_guard<std::recursive_mutex> g(item->Lock());
    EXPECT_EQ(item->FilePeriod, 0x8001);
    ASSERT_EQ(item->Data.List.size(), 1u);
    EXPECT_FLOAT_EQ(item->Data.List[0].UnitValue, 5.0f);
}

// The saved and remote payloads differ only in their fourth argument (1 against 2). Choosing the
// saved period makes no request, while Refresh downloads it exactly once.
TEST_F(ItemsTest, CPTJRefreshDownloadsASavedPeriod) {
    config->SetLoginState(1);
    SaveLocal("CPTJ/000001/000001_20070630.F10", RecordPayload(15, 22, 20070630, 1, 1, 8));
    PutRemote("CPTJ/000001/000001_20070630.F10", RecordPayload(15, 22, 20070630, 2, 1, 8));
    auto item = NewItem<TFundCPTJDataItem>();
    item->SetCode(1);
    ASSERT_TRUE(WaitIdle(*center));
    item->SetPeriod(20070630);
    ASSERT_TRUE(WaitIdle(*center));
    EXPECT_EQ(Requests("000001_20070630.F10"), 0);
    item->Refresh();
    ASSERT_TRUE(WaitIdle(*center));
    EXPECT_EQ(Requests("000001_20070630.F10"), 1);
}

// Two item classes ask for the same category 7000 under different pseudo codes. Each table lands
// in its own code folder, and each item parses only its own fund.
TEST_F(ItemsTest, MarketTablesOfOneCategoryAreSeparateFiles) {
    config->SetLoginState(1);
    PutRemote("SSJJJZ/101010/101010_7000.F10", NetTable(31, 41, 7000, "000001"));
    PutRemote("SSJJJZ/202020/202020_7000.F10", NetTable(40, 51, 7000, "500001"));
    auto open = NewItem<TFundSSJJJZDataItem>();
    auto closed = NewItem<TFundFBSSJJJZDataItem>();
    open->SetCode(101010);
    closed->SetCode(202020);
    open->SetPeriod(7000);
    closed->SetPeriod(7000);
    ASSERT_TRUE(WaitIdle(*center));
    EXPECT_TRUE(FileExists(Local("SSJJJZ/101010/101010_7000.F10")));
    EXPECT_TRUE(FileExists(Local("SSJJJZ/202020/202020_7000.F10")));
    std::lock_guard<std::recursive_mutex> g(open->Lock());
    ASSERT_EQ(open->Data->Funds.size(), 1u);
    EXPECT_EQ(open->Data->Funds[0].Code, "000001");
    std::lock_guard<std::recursive_mutex> g2(closed->Lock());
    ASSERT_EQ(closed->Data->Funds.size(), 1u);
    EXPECT_EQ(closed->Data->Funds[0].Code, "500001");
}

// Every watch test starts with the account and system folders in place and a status file holding
// one record for 000001. The two category-1000 tables are saved locally, so SetPeriod has files to
// read without the server.
class MarketWatchTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        EnsureDirectory(AccountFolder());
        EnsureDirectory(SystemFolder());
        std::vector<TFundSsgk_Fund> status = {{"000001", 1, 2, 0}};
        ASSERT_TRUE(WriteFileAtomic(FundSsgkFileName(), WriteFundSsgkRecords(status)));
        SaveLocal("SSJJJZ/101010/101010_1000.F10", NetTable(31, 41, 1000, "000001"));
        SaveLocal("SSJJCP/101030/101030_1000.F10", NetTable(33, 44, 1000, "000001"));
    }
    void WatchOne() {
        // The update callback appends one watched fund and returns true.
        ASSERT_NO_THROW(UpdateAttentionFile(AttentionFileName(), [](TAttentionFile& f, bool) {
            f.Records.push_back(TMySelfFund::Make("000001", "x"));
            return true;
        }));
    }
};

// Per table and LoadWatched flag, whether the watched list and the status file load. SSJJJZ always
// loads statuses, but watched funds only with the flag. FBSSJJJZ loads both only with it, and
// HBSSJJJZ loads neither without it. SSJJCP and SSJJPJ load both even with the flag off.
TEST_F(MarketWatchTest, WhatEachTableLoadsWithItsCategory) {
    WatchOne();
    struct Row {
        TMarketTable table;
        bool loadWatched;
        bool watched, status;
    } rows[] = {
        {TMarketTable::SSJJJZ, true, true, true},   {TMarketTable::SSJJJZ, false, false, true},
        {TMarketTable::FBSSJJJZ, true, true, true}, {TMarketTable::FBSSJJJZ, false, false, false},
        {TMarketTable::HBSSJJJZ, false, false, false}, {TMarketTable::SSJJCP, false, true, true},
        {TMarketTable::SSJJPJ, false, true, true},
    };
    for (const Row& r : rows) {
        std::shared_ptr<TFundMarketDataItem> item;
        switch (r.table) {
        case TMarketTable::SSJJJZ: item = NewItem<TFundSSJJJZDataItem>(); break;
        case TMarketTable::FBSSJJJZ: item = NewItem<TFundFBSSJJJZDataItem>(); break;
        case TMarketTable::HBSSJJJZ: item = NewItem<TFundHBSSJJJZDataItem>(); break;
        case TMarketTable::SSJJCP: item = NewItem<TFundSSJJCPDataItem>(); break;
        case TMarketTable::SSJJPJ: item = NewItem<TFundSSJJPJDataItem>(); break;
        }
        item->LoadWatched = r.loadWatched;
        item->SetCode(int32_t(MarketTableInfo(r.table).PseudoCode));
        // No WaitIdle follows: the lists are checked straight after SetPeriod returns, so both
        // must be loaded within that call.
        item->SetPeriod(1000);
        std::lock_guard<std::recursive_mutex> g(item->Lock());
        EXPECT_EQ(item->Attention.Funds.size(), r.watched ? 1u : 0u) << int(r.table) << r.loadWatched;
        EXPECT_EQ(item->Ssgk.Funds.size(), r.status ? 1u : 0u) << int(r.table) << r.loadWatched;
    }
}

TEST_F(MarketWatchTest, UnreadableWatchedFileCountsAsEmpty) {
    // A watched-list file that cannot be parsed.
    ASSERT_TRUE(WriteFileAtomic(AttentionFileName(), std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 1, 2, 3}));
    for (bool ssjjcp : {false, true}) {
        std::shared_ptr<TFundMarketDataItem> item;
        if (ssjjcp)
            item = NewItem<TFundSSJJCPDataItem>();
        else
            item = NewItem<TFundSSJJJZDataItem>();
        item->LoadWatched = true;
        item->SetCode(ssjjcp ? 101030 : 101010);
        // The unreadable file must not throw. It is treated as an empty list (count 0, no funds),
        // while the status file and FilePeriod still load.
        ASSERT_NO_THROW(item->SetPeriod(1000));
        std::lock_guard<std::recursive_mutex> g(item->Lock());
        EXPECT_EQ(item->Attention.Count, 0);
        EXPECT_TRUE(item->Attention.Funds.empty());
        EXPECT_EQ(item->Ssgk.Funds.size(), 1u);  // the status still loads
        EXPECT_EQ(item->FilePeriod, 1000);
    }
}

// A dividend table this process has not converted yet: choosing a category reads the status file
// as it stands and returns without unpacking the table; the conversion runs on another thread, and
// once it has changed the statuses the item holds the new ones and says its data changed. The
// item's lock is held over the choice, so a conversion that ends at once cannot hide that the
// choice itself returned the old statuses.
TEST_F(MarketWatchTest, DividendTableIsConvertedAsideAndTheNewStatusArrivesWithADataChange) {
    for (TMarketTable table : {TMarketTable::SSJJJZ, TMarketTable::SSJJCP}) {
        SCOPED_TRACE(int(table));
        // Each table meets a dividend table it has not seen converted: a new one for the second.
        const int32_t status = table == TMarketTable::SSJJJZ ? 5 : 9;
        ASSERT_TRUE(WriteOneFundDividendTable("000001", 60, status));
        std::shared_ptr<TFundMarketDataItem> item;
        if (table == TMarketTable::SSJJJZ)
            item = NewItem<TFundSSJJJZDataItem>();
        else
            item = NewItem<TFundSSJJCPDataItem>();
        item->SetCode(int32_t(MarketTableInfo(table).PseudoCode));
        std::promise<std::thread::id> converted;
        std::atomic<bool> told{false};
        // Runs on whichever thread raises the event and takes the recursive lock to read the
        // statuses. told makes set_value run once at most, because a second set_value on the
        // promise would throw.
        item->OnDataChanged = [&](TF10DataItem&) {
            std::lock_guard<std::recursive_mutex> g(item->Lock());
            if (item->Ssgk.Funds.size() == 1 && item->Ssgk.Funds[0].Status == status && !told.exchange(true))
                converted.set_value(std::this_thread::get_id());
        };
        // The lock is held across SetPeriod, so the status read right after it is the one
        // SetPeriod itself left, whatever the conversion thread does meanwhile.
        int32_t before = -1;
        {
            std::lock_guard<std::recursive_mutex> g(item->Lock());
            item->SetPeriod(1000);
            ASSERT_EQ(item->Ssgk.Funds.size(), 1u);
            before = item->Ssgk.Funds[0].Status;
        }
        EXPECT_NE(before, status);   // the status file as it stood before the conversion
        std::future<std::thread::id> done = converted.get_future();
        // Waits up to 30 seconds for the event carrying the new status.
        ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the converted status never arrived";
        // The event came from a thread other than the test's, so the conversion did not run inside
        // SetPeriod.
        EXPECT_NE(done.get(), std::this_thread::get_id());
        std::lock_guard<std::recursive_mutex> g(item->Lock());
        EXPECT_EQ(item->Ssgk.Funds[0].FundType, 60);
        TFundSsgkData onDisk;
        // The converted status was also written back to the status file on disk.
        ReadFundSsgkFile(FundSsgkFileName(), onDisk);
        ASSERT_EQ(onDisk.Funds.size(), 1u);
        EXPECT_EQ(onDisk.Funds[0].Status, status);
        // The handler captures this pass's status, promise and flag by reference, so it is cleared
        // before they go out of scope.
        item->OnDataChanged = nullptr;
    }
}

// Both pages have a saved copy and a different remote one. The prospectus page shows "saved" with
// no request, while SCFX still downloads once and shows "remote" with FilePeriod 201.
TEST_F(ItemsTest, JJKMUsesASavedProspectusSCFXDownloadsItToo) {
    config->SetLoginState(1);
    SaveLocal("JJKM/500001/500001_301_Content.F10", ContentPayload(28, 38, 301, "saved"));
    PutRemote("JJKM/500001/500001_301_Content.F10", ContentPayload(28, 38, 301, "remote"));
    SaveLocal("SCFX/500001/500001_201_Content.F10", ContentPayload(27, 36, 201, "saved"));
    PutRemote("SCFX/500001/500001_201_Content.F10", ContentPayload(27, 36, 201, "remote"));
    auto jjkm = NewItem<TFundJJKMDataItem>();
    auto scfx = NewItem<TFundSCFXDataItem>();
    jjkm->SetCode(500001);
    scfx->SetCode(500001);
    ASSERT_TRUE(WaitIdle(*center));
    jjkm->SetPeriod(301);
    scfx->SetPeriod(201);
    ASSERT_TRUE(WaitIdle(*center));
    EXPECT_EQ(Requests("500001_301_Content.F10"), 0);
    EXPECT_EQ(Requests("500001_201_Content.F10"), 1);
    {
        std::lock_guard<std::recursive_mutex> g(jjkm->Lock());
        EXPECT_EQ(jjkm->Content.Text, "saved");
    }
    std::lock_guard<std::recursive_mutex> g(scfx->Lock());
    EXPECT_EQ(scfx->Content.Text, "remote");
    EXPECT_EQ(scfx->FilePeriod, 201);
}

// The file requested as 5 holds the number 7 and empty text. It is saved as 000001_7_Content.F10,
// and the parsed content has length 0.
TEST_F(ItemsTest, ContentIsSavedUnderTheNumberItHolds) {
    config->SetLoginState(1);
    PutRemote("SCFX/000001/000001_5_Content.F10", ContentPayload(27, 36, 7, ""));
    auto item = NewItem<TFundSCFXDataItem>();
    item->SetCode(1);
    item->SetPeriod(5);
    ASSERT_TRUE(WaitIdle(*center));
    EXPECT_TRUE(FileExists(Local("SCFX/000001/000001_7_Content.F10")));
    std::lock_guard<std::recursive_mutex> g(item->Lock());
    EXPECT_EQ(item->Content.Length, 0u);
    EXPECT_TRUE(item->Content.Text.empty());
}

// This item gets a server host directly instead of a config center or code table, and downloads
// while logged out.
TEST_F(ItemsTest, NetValueDialogItemDownloadsWithoutLoginAndTakesOnlySixDigits) {
    config->SetLoginState(0);
    PutRemote("LSJJJZ/000001/000001_DateList.F10", DateListPayload(32, {2007}, 1, 8));
    PutRemote("LSJJJZ/000001/000001_2007.F10", LSJJJZYear(2007, 1.5f));
    SaveLocal("LSJJJZ/000001/000001_2007.F10", LSJJJZYear(2007, 0.5f));
    auto item = TF10DataItem::Create<TDruvaineLSJJJZDataItem>(center);
    item->SetServerHost(srv.BaseUrl());
    // A path climb, five digits, seven digits and letters are each refused: both the path and the
    // text stay empty. No folder is created and no request is made.
    for (const char* bad : {"../000001", "00001", "0000001", "abcdef"}) {
        item->SetCodeText(bad);
        EXPECT_EQ(item->GetCodePath(), "") << bad;
        EXPECT_EQ(item->GetCodeText(), "") << bad;
    }
    ASSERT_TRUE(WaitIdle(*center));
    EXPECT_FALSE(std::filesystem::exists(program.Path() + "Data/F10/Fund/000001"));
    EXPECT_EQ(Requests(".F10"), 0);

    // With a valid code and year 2007, the date list, trend and year file are each requested once.
    // The remote 1.5 replaces the saved 0.5.
    item->SetCodeText("000001");
    item->SetYear(2007);
    ASSERT_TRUE(WaitIdle(*center));
    EXPECT_EQ(Requests("000001_DateList.F10"), 1);
    EXPECT_EQ(Requests("000001_Trend.F10"), 1);
    EXPECT_EQ(Requests("000001_2007.F10"), 1);
    std::lock_guard<std::recursive_mutex> g(item->Lock());
    ASSERT_EQ(item->DateList.Dates.size(), 1u);
    ASSERT_EQ(item->Data.List.size(), 1u);
    EXPECT_FLOAT_EQ(item->Data.List[0].UnitValue, 1.5f);
}

}  // namespace
