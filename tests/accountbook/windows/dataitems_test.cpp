// The account book's data items against the loopback server: files land in the folder their own
// request named, and each kind of file fires only its own event.
#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include "QuendalFixture.h"
#include "uAccountDataItem.h"
#include "uLsjzF10DataItem.h"

namespace {

using DataItems = QuendalTest;

TEST_F(DataItems, YearFilesLandInTheFolderOfTheirOwnRequest) {
    server_.PutPacked("F10DATA/XFile/fund/LSJJJZ/000001/000001_2007.F10", hand::Year(2007, {{20070330, 1.3f}}));
    server_.PutPacked("F10DATA/XFile/fund/LSJJJZ/000002/000002_2007.F10", hand::Year(2007, {{20070330, 2.3f}}));
    // The first one is held until the second has arrived.
    server_.Server().SetFault("000001_2007.F10", {.Hold = true});
    auto item = std::make_shared<TLsjzF10DataItem>();
    std::atomic<int> years{0};
    item->OnYearReady = [&](Quendal::TF10DataItem&) { ++years; };
    for (const char* code : {"000001", "000002"})
        item->Request(code, server_.Url(TLsjzF10DataItem::YearPath(code, 2007)), TLsjzF10DataItem::YearFileName(code, 2007));
    const std::string root = Path("Data/F10/Fund/LSJJJZ/");
    ASSERT_TRUE(WaitUntil("the second fund's year file reported", [&] { return years == 1; }));
    EXPECT_TRUE(FileExists(root + "000002/000002_2007.F10"));
    server_.Server().ReleaseAll();
    ASSERT_TRUE(WaitUntil("the held year file reported after its release", [&] { return years == 2; }));
    EXPECT_EQ(item->RootFolder(), root);
    EXPECT_TRUE(FileExists(root + "000001/000001_2007.F10"));
    EXPECT_TRUE(FileExists(root + "000002/000002_2007.F10"));
    EXPECT_FALSE(FileExists(root + "000001/000002_2007.F10"));
    EXPECT_FALSE(FileExists(root + "000002/000001_2007.F10"));
    item->Detach();
}

// The latest net-value table fires OnChanged alone, the dividend table OnBonusChanged alone.
TEST_F(DataItems, OnlyTheLatestNetValueTableFiresOnChanged) {
    server_.PutPacked("F10DATA/XFile/fund/SSJJJZ/101010/101010_7000.F10", hand::LatestTable());
    server_.PutPacked("F10DATA/XFile/fund/Bonus/FundBonusH.F10", hand::HeaderOnly(36, 47));
    auto item = std::make_shared<Quendal::TFundF10DataItem>();
    std::atomic<int> changed{0}, bonus{0};
    item->OnChanged = [&](Quendal::TF10DataItem&) { ++changed; };
    item->OnBonusChanged = [&](Quendal::TF10DataItem&) { ++bonus; };
    item->Request("ignored", server_.Url(Quendal::TFundF10DataItem::BonusPath), Quendal::TFundF10DataItem::BonusFile);
    ASSERT_TRUE(WaitUntil("the dividend table reported", [&] { return bonus > 0; }));
    EXPECT_TRUE(FileExists(Path("Data/Account/FundBonus.F10")));
    item->Request("", server_.Url(Quendal::TFundF10DataItem::LatestNavPath), Quendal::TFundF10DataItem::LatestNavFile);
    ASSERT_TRUE(WaitUntil("the latest net value table reported", [&] { return changed > 0; }));
    EXPECT_TRUE(FileExists(Path("Data/Account/101010_7000.F10")));
    EXPECT_TRUE(NeverWithin("a second OnChanged or OnBonusChanged", [&] { return changed > 1 || bonus > 1; },
                            std::chrono::milliseconds(200)));
    item->Detach();
}

TEST_F(DataItems, EventsFollowGroupAndKind) {
    // Date list, year file, another group, a header cut short: only the matching event, if bound.
    struct Case {
        std::vector<uint8_t> payload;
        int dateLists, years;
    } cases[] = {
        {hand::HeaderOnly(32, 13), 1, 0},
        {hand::Year(2007, {}), 0, 1},
        {hand::HeaderOnly(31, 43), 0, 0},
        {hand::HeaderOnly(32, 42), 0, 0},
        {std::vector<uint8_t>{1, 7, 0, 0, 0, 0, 0, 1, 7, 32}, 0, 0},
    };
    for (auto& c : cases) {
        auto item = std::make_shared<TLsjzF10DataItem>();
        int dateLists = 0, years = 0;
        item->OnDateListReady = [&](Quendal::TF10DataItem&) { ++dateLists; };
        item->OnYearReady = [&](Quendal::TF10DataItem&) { ++years; };
        TMemoryStream s(c.payload);
        item->ParseData(s);
        EXPECT_EQ(dateLists, c.dateLists);
        EXPECT_EQ(years, c.years);
        // An owner that bound only OnYearReady sees nothing of a date list.
        item->OnDateListReady = nullptr;
        TMemoryStream again(c.payload);
        item->ParseData(again);
        EXPECT_EQ(years, 2 * c.years);
    }
}

// Every request of a history item ends once under its own file name, saying whether it brought
// its file: one that brought another kind of file, failed, or could queue nothing ends too, so an
// owner waiting for its requests is never left waiting.
TEST_F(DataItems, EveryHistoryRequestEndsOnceUnderItsName) {
    const std::string dir = "F10DATA/XFile/fund/LSJJJZ/000001/";
    server_.PutPacked(dir + "000001_2007.F10", hand::Year(2007, {{20070330, 1.3f}}));
    server_.PutPacked(dir + "000001_DateList.F10", hand::HeaderOnly(32, 13));
    server_.PutPacked(dir + "000001_2006.F10", hand::HeaderOnly(31, 41));
    struct Case {
        const char* code;
        const char* file;
        bool brought;
    } cases[] = {
        {"000001", "000001_2007.F10", true},  {"000001", "000001_DateList.F10", true},
        {"000001", "000001_2006.F10", false},  // another kind of file
        {"000001", "000001_2005.F10", false},  // 404
        {"00001", "000001_2007.F10", false},   // a refused code: nothing queued
        {"000001", "../000001_2007.F10", false},
    };
    for (const Case& c : cases) {
        auto item = std::make_shared<TLsjzF10DataItem>();
        std::mutex m;
        std::vector<std::pair<std::string, bool>> ends;
        std::atomic<int> failed{0};
        item->OnRequestFailed = [&](Quendal::TF10DataItem&, const std::string&) { ++failed; };
        item->OnRequestEnded = [&](Quendal::TF10DataItem&, const std::string& name, bool brought) {
            std::lock_guard<std::mutex> g(m);
            ends.emplace_back(name, brought);
        };
        item->Request(c.code, server_.Url("/" + dir + std::string(c.file)), c.file);
        const auto count = [&] {
            std::lock_guard<std::mutex> g(m);
            return ends.size();
        };
        ASSERT_TRUE(WaitUntil(c.file, [&] { return count() > 0; })) << c.code << " " << c.file;
        EXPECT_TRUE(NeverWithin("a second end", [&] { return count() > 1; }, std::chrono::milliseconds(100))) << c.file;
        std::lock_guard<std::mutex> g(m);
        EXPECT_EQ(ends[0], std::make_pair(std::string(c.file), c.brought)) << c.code << " " << c.file;
        EXPECT_EQ(failed.load(), c.brought ? 0 : 1) << c.code << " " << c.file;
        item->Detach();
    }
}

TEST_F(DataItems, OnlySixDigitCodesAndPlainNamesReachTheDisk) {
    server_.PutPacked("F10DATA/XFile/fund/LSJJJZ/000001/000001_2007.F10", hand::Year(2007, {{20070330, 1.3f}}));
    auto item = std::make_shared<TLsjzF10DataItem>();
    const std::string url = server_.Url("/F10DATA/XFile/fund/LSJJJZ/000001/000001_2007.F10");
    item->Request("../../x", url, "000001_2007.F10");
    item->Request("00001", url, "000001_2007.F10");
    item->Request("000001", url, "../000001_2007.F10");
    auto nav = std::make_shared<Quendal::TFundF10DataItem>();
    nav->Request("", url, "../../System/evil.F10");
    EXPECT_TRUE(NeverWithin("a file written outside its folder or under a refused code", [&] {
        return std::filesystem::exists(Path("Data/F10/Fund/LSJJJZ/000001")) || FileExists(Path("System/evil.F10")) ||
               FileExists(Path("Data/F10/Fund/x"));
    }, std::chrono::milliseconds(500)));
}

}  // namespace
