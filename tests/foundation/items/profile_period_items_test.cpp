// The page items of the profile, holdings and statement pages against a loopback data server:
// the loading rules of the item table as the user sees them (saved file shown or not, download
// queued or not), the period-name race, and completions for a code or period no longer shown.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "base/AtomicFile.h"
#include "ByteBuilder.h"
#include "LoopbackServer.h"
#include "base/uCommonFuncs.h"
#include "download/uDownCenter.h"
#include "items/uFundHYTZDateItem.h"
#include "items/uFundItemTable.h"
#include "items/uFundPeriodDataItems.h"
#include "items/uFundProfileDataItems.h"
#include "interfaces/uPublicInterface.h"
#include "container/uZLibCompress.h"

#include "DownloadTestUtil.h"

namespace {


// A program folder, a data server and a download center of the test's own.
class ProfilePeriodItemsTest : public ::testing::Test {
public:
    void SetUp() override {
        SetProgramFolder(Home.Path());
        Config = new TFakeConfigCenter(Server.Url("/F10DATA/XFile/"));
        Codes = new TFakeCodeTable();
        Center = std::make_shared<TDownCenter>();
    }
    void TearDown() override {
        Center.reset();
        Config->Release();
        Codes->Release();
    }

    template <typename T>
    std::shared_ptr<T> Make() {
        auto item = std::make_shared<T>(Center);
        item->SetConfigCenter(Config);
        item->SetCodeTable(Codes);
        return item;
    }

    void Login(bool On) { Config->SetLoginState(On ? 1 : 0); }
    ::testing::AssertionResult Idle() {
        return WaitIdle(*Center);
    }
    std::string ServerPath(const std::string& Folder, const std::string& File) {
        return "F10DATA/XFile/Fund/" + Folder + "/000001/" + File;
    }
    std::string LocalPath(const std::string& Folder, const std::string& File) {
        return F10DataFolder() + "Fund/" + Folder + "/000001/" + File;
    }
    void SaveLocal(const std::string& Folder, const std::string& File, const std::vector<uint8_t>& Payload) {
        ASSERT_TRUE(WriteFileAtomic(LocalPath(Folder, File), PackContainer(Payload.data(), Payload.size())));
    }

    TempFolder Home;
    LoopbackServer Server;
    TFakeConfigCenter* Config = nullptr;
    TFakeCodeTable* Codes = nullptr;
    std::shared_ptr<TDownCenter> Center;
};

std::vector<uint8_t> DateListBytes(uint8_t Group, uint32_t First, std::vector<uint32_t> Dates) {
    ByteBuilder b;
    b.header(1, 7, Group, 13).at(11).u32(First).u16(uint16_t(Dates.size()));
    for (uint32_t d : Dates) b.u32(d);
    return b.take();
}

// A period file: header, leading field (the marker), report date; the rest reads as zeros.
std::vector<uint8_t> PeriodBytes(uint8_t Group, uint8_t Kind, uint32_t Lead, uint32_t Date) {
    ByteBuilder b;
    b.header(1, 7, Group, Kind).at(11).u32(Lead).u32(Date);
    return b.take();
}

constexpr uint32_t kLocal = 111, kRemote = 222;
constexpr uint32_t kP = 20070630;

// What one load showed: the markers the event handlers saw.
struct Seen {
    std::mutex M;
    std::vector<uint32_t> Values;
    void Add(uint32_t V) {
        std::lock_guard<std::mutex> g(M);
        Values.push_back(V);
    }
    bool Has(uint32_t V) {
        std::lock_guard<std::mutex> g(M);
        return std::find(Values.begin(), Values.end(), V) != Values.end();
    }
    void Reset() {
        std::lock_guard<std::mutex> g(M);
        Values.clear();
    }
};

// Runs the period scenarios of one item class against its rules in the table: the date list
// and the period are saved locally (marker 111) and on the server (marker 222).
template <typename TItem>
void CheckPeriodRules(ProfilePeriodItemsTest& T, const char* ItemClass, bool LoggedIn) {
    SCOPED_TRACE(std::string(ItemClass) + (LoggedIn ? " logged in" : " logged out"));
    const TF10ItemDesc& d = F10ItemDesc(ItemClass);
    const TF10ItemFile& dl = *d.File(TF10FileRole::DateList);
    const TF10ItemFile& pf = *d.File(TF10FileRole::Period);
    const std::string listName = "000001_DateList.F10", periodName = "000001_" + std::to_string(kP) + ".F10";
    T.Server.PutPacked("F10DATA/XFile/Fund/" + std::string(d.Folder) + "/000001/" + listName,
                       DateListBytes(d.Group, kRemote, {kP}));
    T.Server.PutPacked("F10DATA/XFile/Fund/" + std::string(d.Folder) + "/000001/" + periodName,
                       PeriodBytes(d.Group, pf.Kind, kRemote, kP));
    const std::string local = F10DataFolder() + "Fund/" + d.Folder + "/000001/";
    auto pack = [](const std::vector<uint8_t>& p) { return PackContainer(p.data(), p.size()); };
    // A download overwrites the saved file; each step starts again from the saved marker.
    auto resetLocal = [&] {
        ASSERT_TRUE(WriteFileAtomic(local + listName, pack(DateListBytes(d.Group, kLocal, {kP}))));
        ASSERT_TRUE(WriteFileAtomic(local + periodName, pack(PeriodBytes(d.Group, pf.Kind, kLocal, kP))));
    };
    T.Login(LoggedIn);
    T.Server.Server().ClearLog();

    auto item = T.template Make<TItem>();
    Seen lists, datas;
    item->OnDateListChanged = [&](TF10DataItem&) { lists.Add(item->DateList.First); };
    item->OnDataChanged = [&](TF10DataItem&) { datas.Add(item->Data.Lead); };

    auto expectLoad = [&](Seen& seen, TLoadRule rule, bool forced, const std::string& file, const char* what) {
        ASSERT_TRUE(T.Idle());
        bool local = false, download = false;
        switch (rule) {
        case TLoadRule::A: local = !forced; download = forced; break;
        case TLoadRule::APrime: local = !LoggedIn; download = LoggedIn; break;
        case TLoadRule::B: local = true; download = LoggedIn; break;
        default: FAIL() << "rule not used by these pages";
        }
        EXPECT_EQ(seen.Has(kLocal), local) << what;
        EXPECT_EQ(seen.Has(kRemote), download) << what;
        EXPECT_EQ(T.Server.Server().RequestCount(file), download ? 1 : 0) << what;
        seen.Reset();
        T.Server.Server().ClearLog();
    };

    resetLocal();
    item->SetCode(1);
    expectLoad(lists, dl.Rule, false, listName, "date list on SetCode");
    EXPECT_EQ(item->DateList.Count, 1u);
    resetLocal();
    item->SetPeriod(int32_t(kP));
    expectLoad(datas, pf.Rule, false, periodName, "period on SetPeriod");
    EXPECT_EQ(item->FilePeriod, int32_t(kP));
    resetLocal();
    item->Refresh();
    expectLoad(datas, pf.Rule, true, periodName, "period on Refresh");
    item->Detach();
}

TEST_F(ProfilePeriodItemsTest, PeriodItemsFollowTheirLoadingRules) {
    for (bool in : {true, false}) {
        CheckPeriodRules<TfundFQRDataItem>(*this, "TfundFQRDataItem", in);
        CheckPeriodRules<TFundTZMXDataItem>(*this, "TFundTZMXDataItem", in);
        CheckPeriodRules<TFundCCTZDataItem>(*this, "TFundCCTZDataItem", in);
        CheckPeriodRules<TFundHYTZDataItem>(*this, "TFundHYTZDataItem", in);
        CheckPeriodRules<TFundZCTZDataItem>(*this, "TFundZCTZDataItem", in);
        CheckPeriodRules<TFundGSCCDataItem>(*this, "TFundGSCCDataItem", in);
        CheckPeriodRules<TFundCWZBDataItem>(*this, "TFundCWZBDataItem", in);
        CheckPeriodRules<TFundZCFZDataItem>(*this, "TFundZCFZDataItem", in);
        CheckPeriodRules<TFundLRFPDataItem>(*this, "TFundLRFPDataItem", in);
    }
}

// The table rows of the profile, holdings and statement pages: folders, codes, rules, priorities.
TEST_F(ProfilePeriodItemsTest, TableRowsOfTheProfileHoldingsAndStatementPages) {
    struct Row {
        const char* Item;
        const char* Folder;
        uint8_t Group, Kind;
        TLoadRule ListRule, PeriodRule;
    };
    const Row periodic[] = {
        {"TfundFQRDataItem", "FQR", 19, 26, TLoadRule::APrime, TLoadRule::A},
        {"TFundTZMXDataItem", "TZMX", 9, 14, TLoadRule::B, TLoadRule::B},
        {"TFundCCTZDataItem", "CCTZ", 23, 30, TLoadRule::B, TLoadRule::B},
        {"TFundHYTZDataItem", "HYTZ", 12, 19, TLoadRule::B, TLoadRule::B},
        {"TFundZCTZDataItem", "ZCTZ", 24, 31, TLoadRule::B, TLoadRule::B},
        {"TFundGSCCDataItem", "GSCC", 29, 39, TLoadRule::B, TLoadRule::B},
        {"TFundCWZBDataItem", "CWZB", 18, 25, TLoadRule::B, TLoadRule::B},
        {"TFundZCFZDataItem", "ZCFZ", 13, 20, TLoadRule::B, TLoadRule::A},
        {"TFundLRFPDataItem", "LRFP", 14, 21, TLoadRule::B, TLoadRule::B},
    };
    for (const auto& r : periodic) {
        const auto& d = F10ItemDesc(r.Item);
        EXPECT_STREQ(d.Folder, r.Folder) << r.Item;
        EXPECT_EQ(d.Group, r.Group) << r.Item;
        const auto* dl = d.File(TF10FileRole::DateList);
        const auto* pf = d.File(TF10FileRole::Period);
        ASSERT_TRUE(dl && pf) << r.Item;
        EXPECT_EQ(F10FileName(dl->Pattern, "000001"), "000001_DateList.F10");
        EXPECT_EQ(F10FileName(pf->Pattern, "000001", 20070630), "000001_20070630.F10");
        EXPECT_EQ(dl->Kind, 13);
        EXPECT_EQ(pf->Kind, r.Kind) << r.Item;
        EXPECT_EQ(dl->Rule, r.ListRule) << r.Item;
        EXPECT_EQ(pf->Rule, r.PeriodRule) << r.Item;
        EXPECT_EQ(dl->Priority, 2) << r.Item;
        EXPECT_EQ(pf->Priority, 1) << r.Item;
        EXPECT_TRUE(dl->LoadedBySetCode);
        EXPECT_FALSE(pf->LoadedBySetCode);
    }
    struct Single {
        const char* Item;
        const char* Folder;
        const char* File;
        uint8_t Group, Kind;
    };
    const Single singles[] = {
        {"TFundJJGKDataItem", "JJGK", "000001_General.F10", 30, 40}, {"TFundGLRDataItem", "GLR", "000001_Manage.F10", 21, 28},
        {"TFundGSYJDataItem", "GSYJ", "000001_Manage.F10", 26, 34},  {"TFundTGRDataItem", "TGR", "000001_owner.F10", 20, 27},
        {"TFundJJJLDataItem", "JJJL", "000001_Manager.F10", 22, 29}, {"TFundFEJGDataItem", "FEJG", "000001_Struct.F10", 16, 23},
        {"TFundFHSPDataItem", "FHSP", "000001_Bonus.F10", 17, 24},
    };
    for (const auto& s : singles) {
        const auto& d = F10ItemDesc(s.Item);
        EXPECT_STREQ(d.Folder, s.Folder);
        EXPECT_EQ(d.Group, s.Group);
        ASSERT_EQ(d.Files.size(), 1u);
        EXPECT_EQ(F10FileName(d.Files[0].Pattern, "000001"), s.File);
        EXPECT_EQ(d.Files[0].Kind, s.Kind);
        EXPECT_EQ(d.Files[0].Rule, TLoadRule::B);
        EXPECT_EQ(d.Files[0].Priority, 1);
        EXPECT_EQ(d.Files[0].Event, TF10EventSlot::First);
    }
    EXPECT_EQ(F10ItemTable().size(), 26u);
    EXPECT_THROW(F10ItemDesc("TNoSuchItem"), std::out_of_range);
}

// Profile items: rule B — the saved file is shown, and downloaded as well when logged in. The
// management company and company results files share a name in different folders.
TEST_F(ProfilePeriodItemsTest, ProfileItemsLoadSavedAndDownloadWhenLoggedIn) {
    ByteBuilder glr, gsyj;
    glr.header(1, 7, 21, 28).at(11).u32(kRemote).text(100, "remote-glr");
    gsyj.header(1, 7, 26, 34).at(11).u32(kRemote).text(100, "remote-gsyj");
    Server.PutPacked(ServerPath("GLR", "000001_Manage.F10"), glr.bytes());
    Server.PutPacked(ServerPath("GSYJ", "000001_Manage.F10"), gsyj.bytes());
    ByteBuilder localGlr;
    localGlr.header(1, 7, 21, 28).at(11).u32(kLocal).text(100, "local-glr");
    SaveLocal("GLR", "000001_Manage.F10", localGlr.bytes());

    for (bool in : {false, true}) {
        Login(in);
        Server.Server().ClearLog();
        auto g = Make<TFundGLRDataItem>();
        auto y = Make<TFundGSYJDataItem>();
        Seen gs, ys;
        g->OnDateListChanged = [&](TF10DataItem&) { gs.Add(g->Data.Lead); };
        y->OnDateListChanged = [&](TF10DataItem&) { ys.Add(y->Data.Lead); };
        g->SetCode(1);
        y->SetCode(1);
        ASSERT_TRUE(Idle());
        EXPECT_TRUE(gs.Has(kLocal));
        EXPECT_EQ(gs.Has(kRemote), in);
        EXPECT_EQ(ys.Has(kRemote), in);
        EXPECT_EQ(Server.Server().RequestCount("GLR/000001/000001_Manage.F10"), in ? 1 : 0);
        EXPECT_EQ(Server.Server().RequestCount("GSYJ/000001/000001_Manage.F10"), in ? 1 : 0);
        if (in) {
            std::lock_guard<std::recursive_mutex> lg(g->Lock());
            EXPECT_EQ(g->Data.Name, "remote-glr");
            std::lock_guard<std::recursive_mutex> ly(y->Lock());
            EXPECT_EQ(y->Data.Name, "remote-gsyj");
        }
        g->Detach();
        y->Detach();
    }
    // Each download was saved in its own folder under the shared name.
    TMemoryStream a, b;
    ASSERT_TRUE(LoadPackedFile(LocalPath("GLR", "000001_Manage.F10"), a));
    ASSERT_TRUE(LoadPackedFile(LocalPath("GSYJ", "000001_Manage.F10"), b));
    EXPECT_EQ(a.Bytes(), glr.bytes());
    EXPECT_EQ(b.Bytes(), gsyj.bytes());
    // A file of the wrong group is not parsed: the other page's file in this page's folder.
    TFundGLRData before;
    auto g = Make<TFundGLRDataItem>();
    SaveLocal("GLR", "000001_Manage.F10", gsyj.bytes());
    Login(false);
    g->SetCode(1);
    {
        std::lock_guard<std::recursive_mutex> lg(g->Lock());
        EXPECT_TRUE(g->Data == before);
    }
    g->Detach();
}

// Two period downloads that complete together are each saved under the period of their own
// payload; only the period the page still shows is parsed into the record.
TEST_F(ProfilePeriodItemsTest, PeriodNameRace) {
    const uint32_t p1 = 20070630, p2 = 20070930, p3 = 20071231;
    Server.PutPacked(ServerPath("TZMX", "000001_DateList.F10"), DateListBytes(9, 1, {p2, p1}));
    Server.PutPacked(ServerPath("TZMX", "000001_" + std::to_string(p1) + ".F10"), PeriodBytes(9, 14, 1001, p1));
    // The server's file for p2 holds the report of p3: it is saved under p3.
    Server.PutPacked(ServerPath("TZMX", "000001_" + std::to_string(p2) + ".F10"), PeriodBytes(9, 14, 1003, p3));
    Login(true);
    auto item = Make<TFundTZMXDataItem>();
    Seen datas;
    item->OnDataChanged = [&](TF10DataItem&) { datas.Add(item->Data.Lead); };
    item->SetCode(1);
    ASSERT_TRUE(Idle());
    TServerFault hold;
    hold.Hold = true;
    Server.Server().SetFault(".F10", hold);
    item->SetPeriod(int32_t(p1));
    item->SetPeriod(int32_t(p2));
    ASSERT_TRUE(Server.Server().WaitHeld(2));
    Server.Server().ReleaseAll();
    ASSERT_TRUE(Idle());
    Server.Server().ClearFaults();

    TMemoryStream a, c;
    ASSERT_TRUE(LoadPackedFile(LocalPath("TZMX", "000001_" + std::to_string(p1) + ".F10"), a));
    ASSERT_TRUE(LoadPackedFile(LocalPath("TZMX", "000001_" + std::to_string(p3) + ".F10"), c));
    EXPECT_EQ(a.Bytes(), PeriodBytes(9, 14, 1001, p1));
    EXPECT_EQ(c.Bytes(), PeriodBytes(9, 14, 1003, p3));
    EXPECT_FALSE(FileExists(LocalPath("TZMX", "000001_" + std::to_string(p2) + ".F10")));
    // p1 is no longer shown: saved, never parsed; p2's download is the record.
    EXPECT_FALSE(datas.Has(1001));
    EXPECT_TRUE(datas.Has(1003));
    {
        std::lock_guard<std::recursive_mutex> g(item->Lock());
        EXPECT_EQ(item->Data.Lead, 1003u);
        EXPECT_EQ(item->FilePeriod, int32_t(p3));
    }
    item->Detach();
}

// Completions straight from several threads: each file lands under its own period, and a
// payload whose period cannot be read keeps the requested name.
TEST_F(ProfilePeriodItemsTest, ConcurrentCompletionsKeepTheirOwnNames) {
    auto item = Make<TFundCCTZDataItem>();
    item->SetCode(1);
    const int n = 8;
    std::vector<std::thread> ts;
    std::atomic<int> ready{0};
    for (int k = 0; k < n; ++k) {
        ts.emplace_back([&, k] {
            auto payload = k == 0 ? PeriodBytes(99, 30, 5000, 20000101) : PeriodBytes(23, 30, 5000 + k, 20070101 + k);
            TMemoryStream s(PackContainer(payload.data(), payload.size()));
            ++ready;
            while (ready < n) std::this_thread::yield();
            item->SavePeriod("000001", s, 19990101 + k);
        });
    }
    for (auto& t : ts) t.join();
    for (int k = 1; k < n; ++k) {
        TMemoryStream s;
        ASSERT_TRUE(LoadPackedFile(LocalPath("CCTZ", "000001_" + std::to_string(20070101 + k) + ".F10"), s)) << k;
        EXPECT_EQ(s.Bytes(), PeriodBytes(23, 30, 5000 + k, 20070101 + k));
    }
    EXPECT_TRUE(FileExists(LocalPath("CCTZ", "000001_19990101.F10")));
    item->Detach();
}

// A completion for a code the item no longer shows is saved under its own code, not parsed.
TEST_F(ProfilePeriodItemsTest, CompletionForAnotherCodeIsSavedNotParsed) {
    auto item = Make<TFundGSCCDataItem>();
    Seen datas, lists;
    item->OnDataChanged = [&](TF10DataItem&) { datas.Add(item->Data.Lead); };
    item->OnDateListChanged = [&](TF10DataItem&) { lists.Add(item->DateList.First); };
    item->SetCode(2);
    auto period = PeriodBytes(29, 39, 777, 20070630);
    TMemoryStream s(PackContainer(period.data(), period.size()));
    item->SavePeriod("000001", s, 20070630);
    auto list = DateListBytes(29, 778, {20070630});
    TMemoryStream l(PackContainer(list.data(), list.size()));
    item->SaveDateList("000001", l);
    EXPECT_FALSE(datas.Has(777));
    EXPECT_FALSE(lists.Has(778));
    EXPECT_TRUE(FileExists(LocalPath("GSCC", "000001_20070630.F10")));
    EXPECT_TRUE(FileExists(LocalPath("GSCC", "000001_DateList.F10")));
    // The same completions for the shown code are parsed.
    item->SetCode(1);
    TMemoryStream l2(PackContainer(list.data(), list.size()));
    item->SaveDateList("000001", l2);
    EXPECT_TRUE(lists.Has(778));
    item->Detach();
}

// A period file whose record cannot be allocated leaves the record as far as it was read; the
// file is saved all the same.
TEST_F(ProfilePeriodItemsTest, DamagedPeriodFileIsSavedAndSwallowed) {
    auto item = Make<TfundFQRDataItem>();
    item->SetCode(1);
    item->SetPeriod(20070630);
    ByteBuilder b;
    b.header(1, 7, 19, 26).at(11).u32(9).u32(20070630).u16(1).text(100, "s").text(20, "").f64(0).f32(0).f64(0).u32(0)
        .u32(0xFFFFFFFFu);
    auto bytes = b.take();
    TMemoryStream s(PackContainer(bytes.data(), bytes.size()));
    item->SavePeriod("000001", s, 20070630);
    {
        std::lock_guard<std::recursive_mutex> g(item->Lock());
        EXPECT_EQ(item->Data.Lead, 9u);
        ASSERT_EQ(item->Data.Sponsors.size(), 1u);
        EXPECT_EQ(item->Data.Sponsors[0].Name, "s");
    }
    EXPECT_TRUE(FileExists(LocalPath("FQR", "000001_20070630.F10")));
    item->Detach();
}

}  // namespace
