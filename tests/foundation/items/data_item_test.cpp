// The data item base: loading rules, the version rule, saving downloads, stale completions and
// lifetimes, against the loopback server.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "DownloadTestUtil.h"
#include "LoopbackServer.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "items/uF10DataItem.h"
#include "container/uF10DataTypes.h"
#include "container/uF10DiskFiles.h"
#include "container/uZLibCompress.h"

namespace {

// Group byte every file of this item must carry; ParseData drops any stream whose header names
// another group, and in the probe test it sits at byte 9 of the unpacked header.
constexpr uint8_t TestGroup = 19;
// Kind of the period record: a header of this kind is read as a TTestRec, one of F10KindDateList
// as the date list, and any other kind is ignored.
constexpr uint8_t TestKind = 26;

// Record read right after the header as three U32 fields in this order; the tests tell sources
// apart by Value, e.g. 111 for a saved file and 222 for a download.
struct TTestRec {
    uint32_t Lead = 0;
    uint32_t Period = 0;
    uint32_t Value = 0;
};

// A period page item as the page items declare theirs.
class TTestItem : public TF10DataItem {
public:
    using TF10DataItem::TF10DataItem;

    // Fired by Clear, ParseData and LoadPeriod; EventLog replaces OnDataChanged to record the
    // value present at each firing.
    TNotifyEvent OnDateListChanged;
    TNotifyEvent OnDataChanged;
    TF10DateListRec DateList;
    TTestRec Data;
    // The period currently wanted; StillWanted compares against it when a request completes, so an
    // answer for an older period is saved but not parsed. Tests set it directly before LoadPeriod
    // to make that request the current one.
    int32_t Period = 0;
    // Rules handed to LoadByRule for the date list and the period file; the rules table swaps
    // PeriodRule row by row.
    TLoadRule ListRule = TLoadRule::APrime;
    TLoadRule PeriodRule = TLoadRule::A;
    // When true, SetCode also queues the date list; most tests turn it off so the period file is
    // the only request the server sees.
    bool LoadOnSetCode = true;
    // Atomic counters the test thread reads to check how often a saved file was loaded and a
    // reload was asked for.
    std::atomic<int> FileLoads{0};
    std::atomic<int> RefreshCalls{0};

    // Empties the date list and the record under the item's lock, firing each event after its
    // clear, so a listener sees the empty state (the EventLog records 0).
    void Clear() override {
        std::lock_guard<std::recursive_mutex> g(Lock());
        TF10File::ClearDateList(DateList);
        Fire(OnDateListChanged);
        Data = {};
        Fire(OnDataChanged);
    }
    // Second path segment for BuildPaths; ShowPage changes it, e.g. "OTHER" gives
    // Data/F10/Fund/OTHER/<code>/.
    std::string Folder = "TEST";
    // The base call sets the code text first, because BuildPaths and the date-list file name are
    // both built from it.
    void SetCode(int32_t ACode) override {
        TF10DataItem::SetCode(ACode);
        BuildPaths("Fund", Folder);
        if (LoadOnSetCode) LoadDateList();
    }
    // Rewinds and reads the header; a stream too short for one or of another group returns without
    // touching the record or firing anything.
    void ParseData(TMemoryStream& Stream) override {
        Stream.Seek(0);
        TF10Header h;
        if (ReadF10Header(Stream, h) < 1 || h.Group != TestGroup) return;
        if (h.Kind == F10KindDateList) {
            TF10DateListRec rec;
            Stream.Seek(0);
            TF10File::ReadDateList(TestGroup, Stream, rec);
            DateList = rec;
            Fire(OnDateListChanged);
        } else if (h.Kind == TestKind) {
            // Starts reading at F10HeaderSize, skipping the header that ReadF10Header just
            // checked.
            TByteReader r(Stream.Bytes(), F10HeaderSize);
            TTestRec rec;
            rec.Lead = r.U32();
            rec.Period = r.U32();
            rec.Value = r.U32();
            Data = rec;
            Fire(OnDataChanged);
        }
    }
    // Counts every call, including one the base makes for a reload, then lets the base load and
    // parse the file.
    void LoadFromFile(const std::string& FileName) override {
        ++FileLoads;
        TF10DataItem::LoadFromFile(FileName);
    }
    // For code 1 this asks for "000001_DateList.F10" at date-list priority, with no expected
    // family.
    void LoadDateList() {
        LoadByRule({.FileName = CodeText + "_DateList.F10", .Rule = ListRule, .Priority = PriorityDateList});
    }
    // Clears the record and fires first, so listeners see 0 before any new value. For code 1 and
    // period 20070331 the file is "000001_20070331.F10"; Group and Kind name the expected family,
    // which decides whether a download may replace a saved file, and StillWanted captures APeriod
    // for the stale check.
    void LoadPeriod(int32_t APeriod, bool Force, bool Newest = false) {
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            Data = {};
            Fire(OnDataChanged);
        }
        LoadByRule({.FileName = CodeText + "_" + std::to_string(APeriod) + ".F10",
                    .Rule = PeriodRule,
                    .Priority = PriorityFile,
                    .Force = Force,
                    .Newest = Newest,
                    .SaveName = PeriodSaveName(TestGroup, TestKind),
                    .StillWanted = [this, APeriod] { return Period == APeriod; },
                    .Group = TestGroup,
                    .Kind = TestKind});
    }
    // Period is set under the lock before the load is queued, so this request passes StillWanted
    // and any earlier one still in flight fails it.
    void SetPeriod(int32_t APeriod) {
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            Period = APeriod;
        }
        LoadPeriod(APeriod, false);
    }
    // Forces a fresh load of the current period; the out-of-date test expects exactly one such
    // call per stale saved file.
    void Refresh() override {
        ++RefreshCalls;
        LoadPeriod(Period, true);
    }
    // Copies the record under the lock so the test thread reads a consistent value while
    // completions may be parsing.
    TTestRec Snapshot() {
        std::lock_guard<std::recursive_mutex> g(Lock());
        return Data;
    }
    // The same item shows another page of the same fund (one frame serving several pages).
    void ShowPage(const std::string& AFolder) {
        {
            // Only the folder and record change here; no event fires and Period stays, so a
            // completion for the same period still passes StillWanted and is kept off this page
            // only by the changed paths.
            std::lock_guard<std::recursive_mutex> g(Lock());
            Folder = AFolder;
            Data = {};
        }
        BuildPaths("Fund", Folder);
    }
};

// Values seen by the data event, in order (0 for the clearing events).
struct EventLog {
    // Guards values, because WaitFor polls Saw while data events may still be arriving.
    std::mutex m;
    std::vector<uint32_t> values;
    void Bind(TTestItem& item) {
        item.OnDataChanged = [this](TF10DataItem& s) {
            std::lock_guard<std::mutex> g(m);
            values.push_back(static_cast<TTestItem&>(s).Data.Value);
        };
    }
    // True if the value was seen at any point, not only last.
    bool Saw(uint32_t v) {
        std::lock_guard<std::mutex> g(m);
        return std::find(values.begin(), values.end(), v) != values.end();
    }
};

// Each test gets a fresh program folder, loopback server, download center and configuration
// center.
class DataItemTest : public ::testing::Test {
protected:
    TempFolder program;
    LoopbackServer srv;
    std::shared_ptr<TDownCenter> center;
    TFakeConfigCenter* config = nullptr;  // owned by its references

    // The program folder is set before any item exists so every local path lands under the
    // temporary folder; the configuration points at /F10DATA/XFile/ on the loopback server, which
    // is where PutRemote places files.
    void SetUp() override {
        SetProgramFolder(program.Path());
        center = std::make_shared<TDownCenter>(TDownPolicy::For(TDownVariant::Morvith), FastHttp());
        config = new TFakeConfigCenter(srv.Url("/F10DATA/XFile/"));
    }
    // The center goes first, then the fixture's own reference to the configuration center is
    // dropped with Release, as it was created with new.
    void TearDown() override {
        center.reset();
        config->Release();
    }
    // Items come from Create as shared pointers; an item built on the stack queues nothing (see
    // the last test). The fixture's reference to the code table is released right after handing it
    // over, leaving the item's.
    std::shared_ptr<TTestItem> NewItem(bool withCodeTable = true) {
        auto item = TF10DataItem::Create<TTestItem>(center);
        item->SetConfigCenter(config);
        if (withCodeTable) {
            auto* table = new TFakeCodeTable;
            item->SetCodeTable(table);
            table->Release();
        }
        return item;
    }
    // E.g. code "000001" and file "000001_20070331.F10" give
    // <program>/Data/F10/Fund/TEST/000001/000001_20070331.F10.
    std::string LocalPath(const std::string& code, const std::string& file) {
        return program.Path() + "Data/F10/Fund/TEST/" + code + "/" + file;
    }
    // Packs the payload as a container first, the form a saved download has on disk.
    void SaveLocal(const std::string& code, const std::string& file, const std::vector<uint8_t>& payload) {
        ASSERT_TRUE(WriteFileAtomic(LocalPath(code, file), PackContainer(payload.data(), payload.size())));
    }
    void PutRemote(const std::string& code, const std::string& file, const std::vector<uint8_t>& payload) {
        srv.PutPacked("F10DATA/XFile/Fund/TEST/" + code + "/" + file, payload);
    }
    // Yields an empty vector when the file is missing or does not unpack, so any comparison with a
    // real payload fails.
    std::vector<uint8_t> SavedPayload(const std::string& code, const std::string& file) {
        TMemoryStream s;
        if (!LoadPackedFile(LocalPath(code, file), s)) return {};
        return s.Bytes();
    }
};

}  // namespace

// Every loading rule: rule x logged in x saved file x forced; "L" the saved file was parsed,
// "D" a download was made and parsed.
TEST_F(DataItemTest, LoadingRulesTable) {
    // E.g. row A' with logged=0, saved=1, forced=1 uses index 3 and expects "L"; row B with
    // logged=1, saved=1, forced=0 uses index 6 and expects "LD".
    struct Row {
        const char* name;
        TLoadRule rule;
        bool newest;
        // Index: logged * 4 + saved * 2 + forced.
        const char* expect[8];
    } rows[] = {
        {"A", TLoadRule::A, false, {"D", "D", "L", "D", "D", "D", "L", "D"}},
        {"A'", TLoadRule::APrime, false, {"D", "D", "L", "L", "D", "D", "D", "D"}},
        {"B", TLoadRule::B, false, {"", "", "L", "L", "D", "D", "LD", "LD"}},
        {"C", TLoadRule::C, false, {"D", "D", "L", "D", "D", "D", "L", "D"}},
        {"C newest", TLoadRule::C, true, {"D", "D", "D", "D", "D", "D", "D", "D"}},
        {"D", TLoadRule::D, false, {"", "", "L", "", "D", "D", "LD", "D"}},
    };
    // The remote value 222 differs from the saved 111, so the event log tells which source was
    // parsed.
    PutRemote("000001", "000001_20070331.F10", RecordPayload(TestGroup, TestKind, 20070331, 222));
    for (const auto& row : rows) {
        for (int i = 0; i < 8; ++i) {
            // The three flags are bits of i: i=6 means logged in with a saved file and no force.
            bool logged = i & 4, saved = i & 2, forced = i & 1;
            std::string what = std::string(row.name) + " logged=" + std::to_string(logged) + " saved=" +
                               std::to_string(saved) + " forced=" + std::to_string(forced);
            // Removing saved data and clearing the request log makes each cell start bare and
            // count only its own requests.
            std::filesystem::remove_all(program.Path() + "Data");
            srv.Server().ClearLog();
            config->SetLoginState(logged ? 1 : 0);
            auto item = NewItem();
            item->LoadOnSetCode = false;
            item->PeriodRule = row.rule;
            EventLog log;
            log.Bind(*item);
            item->SetCode(1);
            // Set directly instead of through SetPeriod, so the only load is the one below with
            // this row's flags.
            item->Period = 20070331;
            if (saved) SaveLocal("000001", "000001_20070331.F10", RecordPayload(TestGroup, TestKind, 20070331, 111));
            item->LoadPeriod(20070331, forced, row.newest);
            ASSERT_TRUE(WaitIdle(*center)) << what;
            std::string got;
            if (log.Saw(111)) got += "L";
            // A request alone does not count: the downloaded 222 must also have been parsed.
            if (srv.Server().RequestCount("000001_20070331.F10") > 0) {
                EXPECT_TRUE(log.Saw(222)) << what;
                got += "D";
            }
            EXPECT_EQ(got, row.expect[i]) << what;
            // Detached before the next cell so this item's events stop reaching a log that goes
            // out of scope.
            item->Detach();
        }
    }
}

TEST_F(DataItemTest, OutOfDateSavedFileStartsAReloadThatReadsNoSavedFile) {
    // Rule B, not logged in: nothing more happens and the record stays empty.
    {
        auto item = NewItem();
        item->LoadOnSetCode = false;
        item->PeriodRule = TLoadRule::B;
        EventLog log;
        log.Bind(*item);
        item->SetCode(1);
        item->Period = 20070331;
        // The extra arguments 1, 6 make the saved file out of date: loading it asks for a reload
        // instead of parsing it, and without a login no request follows.
        SaveLocal("000001", "000001_20070331.F10", RecordPayload(TestGroup, TestKind, 20070331, 111, 1, 6));
        item->LoadPeriod(20070331, false);
        ASSERT_TRUE(WaitIdle(*center));
        // One file load and one reload: the reload reads no saved file, so the load count stays 1.
        EXPECT_EQ(item->RefreshCalls.load(), 1);
        EXPECT_EQ(item->FileLoads.load(), 1);
        EXPECT_FALSE(log.Saw(111));
        EXPECT_EQ(item->Snapshot().Value, 0u);
        EXPECT_EQ(srv.Server().RequestLog().size(), 0u);
        item->Detach();
    }
    // Logged in: the reload downloads; a downloaded 1.6 file is parsed, shown and saved; loading
    // that saved file later starts a reload instead of parsing it.
    {
        config->SetLoginState(1);
        PutRemote("000001", "000001_20070331.F10", RecordPayload(TestGroup, TestKind, 20070331, 222, 1, 6));
        auto item = NewItem();
        item->LoadOnSetCode = false;
        item->PeriodRule = TLoadRule::B;
        EventLog log;
        log.Bind(*item);
        item->SetCode(1);
        item->Period = 20070331;
        item->LoadPeriod(20070331, false);
        ASSERT_TRUE(WaitIdle(*center));
        EXPECT_FALSE(log.Saw(111));
        EXPECT_TRUE(log.Saw(222));
        EXPECT_EQ(SavedPayload("000001", "000001_20070331.F10"), RecordPayload(TestGroup, TestKind, 20070331, 222, 1, 6));
        int refreshes = item->RefreshCalls.load();
        int loads = item->FileLoads.load();
        // Loading the just-saved copy again starts another reload instead of parsing it.
        item->LoadFromFile(LocalPath("000001", "000001_20070331.F10"));
        EXPECT_EQ(item->RefreshCalls.load(), refreshes + 1);
        EXPECT_EQ(item->FileLoads.load(), loads + 1);
        ASSERT_TRUE(WaitIdle(*center));
        item->Detach();
    }
}

TEST_F(DataItemTest, CodeTextsAndFolders) {
    // Without a code table every item works on "500001".
    auto item = NewItem(false);
    item->LoadOnSetCode = false;
    item->SetCode(123);
    EXPECT_EQ(item->GetCodeText(), "500001");
    EXPECT_EQ(item->GetCodePath(), program.Path() + "Data/F10/Fund/TEST/500001/");
    // SetCode creates the code's folder as well as building the path.
    EXPECT_TRUE(std::filesystem::is_directory(item->GetCodePath()));
    EXPECT_EQ(item->GetCodeURL(), srv.Url("/F10DATA/XFile/Fund/TEST/500001/"));

    // A code whose text is not six digits reaches no folder, file or URL.
    auto bad = NewItem();
    bad->LoadOnSetCode = false;
    // Seven digits: the code text is not six digits, so path and URL stay empty and even a forced,
    // logged-in load reaches the server never.
    bad->SetCode(1234567);
    EXPECT_EQ(bad->GetCodePath(), "");
    EXPECT_EQ(bad->GetCodeURL(), "");
    config->SetLoginState(1);
    bad->LoadPeriod(20070331, true);
    ASSERT_TRUE(WaitIdle(*center));
    EXPECT_EQ(srv.Server().RequestLog().size(), 0u);

    // Without a configuration center: no base URL, never logged in, rule B reads saved files only.
    auto bare = TF10DataItem::Create<TTestItem>(center);
    bare->LoadOnSetCode = false;
    bare->PeriodRule = TLoadRule::B;
    bare->SetCode(7);
    EXPECT_FALSE(bare->IsLoggedIn());
    EXPECT_EQ(bare->GetCodeURL(), "Fund/TEST/500001/");
    SaveLocal("500001", "500001_1.F10", RecordPayload(TestGroup, TestKind, 1, 5));
    bare->Period = 1;
    bare->LoadPeriod(1, false);
    // Checked before WaitIdle: under rule B the saved file is parsed within the LoadPeriod call
    // itself.
    EXPECT_EQ(bare->Snapshot().Value, 5u);
    ASSERT_TRUE(WaitIdle(*center));
    EXPECT_EQ(srv.Server().RequestLog().size(), 0u);
}

TEST_F(DataItemTest, DownloadsAreSavedUnderTheirOwnKeyAndPeriod) {
    config->SetLoginState(1);
    // The file holds another period than the one asked for: it is saved under its own period.
    PutRemote("000001", "000001_20070331.F10", RecordPayload(TestGroup, TestKind, 20061231, 333));
    // A file of another group is saved all the same, and the record stays cleared.
    PutRemote("000001", "000001_DateList.F10", DateListPayload(9, {20070331}));
    auto item = NewItem();
    item->PeriodRule = TLoadRule::A;
    EventLog log;
    log.Bind(*item);
    int lists = 0;
    // Adds each fired list's Count; a date list that was never parsed adds nothing, so lists stays
    // 0.
    item->OnDateListChanged = [&](TF10DataItem& s) { lists += static_cast<TTestItem&>(s).DateList.Count; };
    item->SetCode(1);
    item->SetPeriod(20070331);
    ASSERT_TRUE(WaitIdle(*center));
    EXPECT_TRUE(log.Saw(333));
    EXPECT_FALSE(FileExists(LocalPath("000001", "000001_20070331.F10")));
    EXPECT_EQ(SavedPayload("000001", "000001_20061231.F10"), RecordPayload(TestGroup, TestKind, 20061231, 333));
    EXPECT_EQ(SavedPayload("000001", "000001_DateList.F10"), DateListPayload(9, {20070331}));
    EXPECT_EQ(lists, 0);
    item->Detach();
}

TEST_F(DataItemTest, DownloadThatDoesNotUnpackNeverReplacesAGoodFile) {
    config->SetLoginState(1);
    // 300 bytes of 0xAB that do not unpack as a container.
    srv.PutFile("F10DATA/XFile/Fund/TEST/000001/000001_20070331.F10", std::vector<uint8_t>(300, 0xAB));
    auto item = NewItem();
    item->LoadOnSetCode = false;
    item->PeriodRule = TLoadRule::B;
    EventLog log;
    log.Bind(*item);
    item->SetCode(1);
    item->Period = 20070331;
    auto good = RecordPayload(TestGroup, TestKind, 20070331, 111);
    SaveLocal("000001", "000001_20070331.F10", good);
    item->LoadPeriod(20070331, false);
    ASSERT_TRUE(WaitIdle(*center));
    // Rule B reads the saved 111 and downloads once; the unusable answer changes neither the
    // record nor the saved file.
    EXPECT_EQ(srv.Server().RequestCount("000001_20070331.F10"), 1);
    EXPECT_EQ(item->Snapshot().Value, 111u);
    EXPECT_EQ(SavedPayload("000001", "000001_20070331.F10"), good);
    item->Detach();
}

// A download that unpacks but names another family than expected never replaces a good saved
// file; one of the expected family does. The period file declares its family; the date list
// declares none and must keep the family of the file it replaces.
TEST_F(DataItemTest, DownloadOfAnotherFamilyNeverReplacesAGoodFile) {
    config->SetLoginState(1);
    const auto good = RecordPayload(TestGroup, TestKind, 20070331, 111);
    const auto goodList = DateListPayload(TestGroup, {20070331});
    struct Case {
        const char* what;
        std::vector<uint8_t> remote;
        bool replaces;
    } cases[] = {
        {"another group", RecordPayload(9, TestKind, 20070331, 222), false},
        {"another kind", RecordPayload(TestGroup, 13, 20070331, 222), false},
        {"zeros", std::vector<uint8_t>(1 << 20, 0), false},
        {"too short for a header", std::vector<uint8_t>{1, 7, 0}, false},
        {"the expected family", RecordPayload(TestGroup, TestKind, 20070331, 333), true},
    };
    for (const Case& c : cases) {
        PutRemote("000001", "000001_20070331.F10", c.remote);
        PutRemote("000001", "000001_DateList.F10", c.replaces ? DateListPayload(TestGroup, {20061231}) : DateListPayload(9, {1}));
        // Both good files are saved again before each case, so each case starts from the same
        // state.
        SaveLocal("000001", "000001_20070331.F10", good);
        SaveLocal("000001", "000001_DateList.F10", goodList);
        auto item = NewItem();
        item->PeriodRule = TLoadRule::B;   // the saved file is read and the download made as well
        item->SetCode(1);
        item->SetPeriod(20070331);
        ASSERT_TRUE(WaitIdle(*center)) << c.what;
        EXPECT_EQ(srv.Server().RequestCount("000001_20070331.F10"), 1) << c.what;
        // Cleared after the count check so the next case counts only its own request.
        srv.Server().ClearLog();
        EXPECT_EQ(SavedPayload("000001", "000001_20070331.F10"), c.replaces ? c.remote : good) << c.what;
        // The date list declares no family of its own: it is replaced only when it keeps the group
        // of the saved list, here TestGroup rather than 9.
        EXPECT_EQ(SavedPayload("000001", "000001_DateList.F10"),
                  c.replaces ? DateListPayload(TestGroup, {20061231}) : goodList)
            << c.what;
        item->Detach();
    }
    // Where nothing good is saved, a file of another family is saved all the same.
    std::filesystem::remove(LocalPath("000001", "000001_20070331.F10"));
    PutRemote("000001", "000001_20070331.F10", RecordPayload(9, TestKind, 20070331, 222));
    auto item = NewItem();
    item->PeriodRule = TLoadRule::B;
    item->SetCode(1);
    item->SetPeriod(20070331);
    ASSERT_TRUE(WaitIdle(*center));
    // With nothing saved there, the group-9 file is kept on disk as it came.
    EXPECT_EQ(SavedPayload("000001", "000001_20070331.F10"), RecordPayload(9, TestKind, 20070331, 222));
    item->Detach();
}

TEST(SaveDownloadedFile, ProbeChecksTheWholeStreamInLittleMemory) {
    const std::vector<uint8_t> payload = RecordPayload(TestGroup, TestKind, 1, 2);
    std::vector<uint8_t> packed = PackContainer(payload.data(), payload.size());
    uint8_t header[11];
    size_t n = 0;
    // Probing a whole container fills the unpacked 11-byte header, with group at byte 9 and kind
    // at byte 10.
    ASSERT_TRUE(ProbeContainer(packed.data(), packed.size(), header, n));
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(header[9], TestGroup);
    EXPECT_EQ(header[10], TestKind);
    std::vector<uint8_t> cut(packed.begin(), packed.begin() + long(packed.size() / 2));
    EXPECT_FALSE(ProbeContainer(cut.data(), cut.size(), header, n));
    std::vector<uint8_t> longer = packed;
    longer[0] += 1;   // declares one byte more than the stream holds
    EXPECT_FALSE(ProbeContainer(longer.data(), longer.size(), header, n));
    std::vector<uint8_t> huge = packed;
    // Byte 3 is the high byte of the declared size, so the container now declares at least
    // 0x7F000000 bytes.
    huge[3] = 0x7F;   // beyond the container cap
    EXPECT_FALSE(ProbeContainer(huge.data(), huge.size(), header, n));
    // Three bytes are too few even for the declared size.
    EXPECT_FALSE(ProbeContainer(packed.data(), 3, header, n));
}

TEST_F(DataItemTest, StaleCompletionIsSavedButNotParsed) {
    config->SetLoginState(1);
    PutRemote("000001", "000001_20070331.F10", RecordPayload(TestGroup, TestKind, 20070331, 444));
    PutRemote("000001", "000001_20061231.F10", RecordPayload(TestGroup, TestKind, 20061231, 555));
    auto item = NewItem();
    item->LoadOnSetCode = false;
    EventLog log;
    log.Bind(*item);
    item->SetCode(1);

    // Another period chosen while the first one is in flight.
    srv.Server().SetFault("000001_20070331.F10", {.Hold = true});
    // The first period's answer is held at the server, so it is still in flight when the second
    // period is chosen.
    item->SetPeriod(20070331);
    ASSERT_TRUE(srv.Server().WaitHeld(1));
    item->SetPeriod(20061231);
    // The second period is shown while the first is still held, so the held answer completes last.
    ASSERT_TRUE(WaitFor("the second period's value (555) shown", [&] { return log.Saw(555); }));
    srv.Server().ReleaseAll();
    ASSERT_TRUE(WaitIdle(*center));
    // The held 444 was never shown even though it completed later, yet its file is saved.
    EXPECT_FALSE(log.Saw(444));
    EXPECT_EQ(item->Snapshot().Value, 555u);
    EXPECT_TRUE(FileExists(LocalPath("000001", "000001_20070331.F10")));

    // Another fund chosen while the first fund's file is in flight: saved in the first fund's folder.
    srv.Server().SetFault("000001_20070331.F10", {.Hold = true});
    std::filesystem::remove(LocalPath("000001", "000001_20070331.F10"));
    item->SetPeriod(20070331);
    ASSERT_TRUE(srv.Server().WaitHeld(1));
    // The code changes while the held file is in flight; the file still goes to 000001's folder
    // and nothing lands in 000002's.
    item->SetCode(2);
    srv.Server().ReleaseAll();
    ASSERT_TRUE(WaitIdle(*center));
    EXPECT_EQ(item->GetCodeText(), "000002");
    EXPECT_EQ(item->Snapshot().Value, 0u);
    EXPECT_EQ(SavedPayload("000001", "000001_20070331.F10"), RecordPayload(TestGroup, TestKind, 20070331, 444));
    EXPECT_FALSE(std::filesystem::exists(program.Path() + "Data/F10/Fund/TEST/000002/000002_20070331.F10"));

    // Another page of the same fund and period shown while the first page's file is in flight:
    // saved in the first page's folder, never shown on the second page.
    item->SetCode(1);
    srv.Server().SetFault("000001_20070331.F10", {.Hold = true});
    std::filesystem::remove(LocalPath("000001", "000001_20070331.F10"));
    item->SetPeriod(20070331);
    ASSERT_TRUE(srv.Server().WaitHeld(1));
    // Same code and period, other page: the held answer is saved in TEST and never parsed for
    // OTHER.
    item->ShowPage("OTHER");
    srv.Server().ReleaseAll();
    ASSERT_TRUE(WaitIdle(*center));
    EXPECT_EQ(item->GetCodeText(), "000001");
    EXPECT_EQ(item->Snapshot().Value, 0u);
    EXPECT_EQ(SavedPayload("000001", "000001_20070331.F10"), RecordPayload(TestGroup, TestKind, 20070331, 444));
    EXPECT_FALSE(std::filesystem::exists(program.Path() + "Data/F10/Fund/OTHER/000001/000001_20070331.F10"));
    item->Detach();
}

TEST_F(DataItemTest, DestroyingAnItemWhileItsRequestIsQueuedOrInFlight) {
    config->SetLoginState(1);
    PutRemote("000001", "000001_20070331.F10", RecordPayload(TestGroup, TestKind, 20070331, 777));
    for (const char* f : {"h1", "h2", "h3"}) srv.PutFile(std::string("busy/") + f, {1});
    std::atomic<int> events{0};
    // In flight.
    {
        srv.Server().SetFault("000001_20070331.F10", {.Hold = true});
        auto item = NewItem();
        item->LoadOnSetCode = false;
        item->OnDataChanged = [&](TF10DataItem&) { ++events; };
        item->SetCode(1);
        item->SetPeriod(20070331);
        ASSERT_TRUE(srv.Server().WaitHeld(1));
        events = 0;
        // Drops the only shared reference while the answer is held; the release below must fire no
        // event on the destroyed item.
        item.reset();
        srv.Server().ReleaseAll();
        ASSERT_TRUE(WaitIdle(*center));
        EXPECT_EQ(events.load(), 0);
    }
    // Queued behind three busy workers.
    {
        srv.Server().ClearFaults();
        // Three held requests occupy the workers, so the item's request waits in the queue; the
        // task count of 1 confirms it is queued, not running.
        for (const char* f : {"h1", "h2", "h3"}) {
            srv.Server().SetFault(f, {.Hold = true});
            THttpReq r;
            r.Code = f;
            r.URL = srv.Url(std::string("/busy/") + f);
            center->AddTask(r);
        }
        ASSERT_TRUE(srv.Server().WaitHeld(3));
        auto item = NewItem();
        item->LoadOnSetCode = false;
        item->OnDataChanged = [&](TF10DataItem&) { ++events; };
        item->SetCode(1);
        item->SetPeriod(20070331);
        EXPECT_EQ(center->Tasks().Count(), 1u);
        events = 0;
        item.reset();
        srv.Server().ReleaseAll();
        ASSERT_TRUE(WaitIdle(*center));
        EXPECT_EQ(events.load(), 0);
    }
}

TEST_F(DataItemTest, DetachedItemFiresNothing) {
    config->SetLoginState(1);
    PutRemote("000001", "000001_20070331.F10", RecordPayload(TestGroup, TestKind, 20070331, 888));
    auto item = NewItem();
    item->LoadOnSetCode = false;
    std::atomic<int> events{0};
    item->OnDataChanged = [&](TF10DataItem&) { ++events; };
    item->SetCode(1);
    srv.Server().SetFault("000001_20070331.F10", {.Hold = true});
    item->SetPeriod(20070331);
    ASSERT_TRUE(srv.Server().WaitHeld(1));
    // Detached while the answer is held: the completion and the later SetCode fire no event.
    item->Detach();
    events = 0;
    srv.Server().ReleaseAll();
    ASSERT_TRUE(WaitIdle(*center));
    item->SetCode(2);
    EXPECT_EQ(events.load(), 0);
}

TEST_F(DataItemTest, StreamThatDoesNotUnpackLeavesTheLockFree) {
    auto item = NewItem();
    item->LoadOnSetCode = false;
    // 64 bytes of 0x5A that do not unpack.
    TMemoryStream garbage(std::vector<uint8_t>(64, 0x5A));
    item->LoadFromStream(garbage);
    bool locked = false;
    // Tried from another thread, because a recursive mutex would be taken again on the same thread
    // even if the failed load had left it held.
    std::thread t([&] {
        locked = item->Lock().try_lock();
        if (locked) item->Lock().unlock();
    });
    t.join();
    EXPECT_TRUE(locked);
    // A damaged saved file is swallowed and leaves the record empty.
    item->SetCode(1);
    std::string path = LocalPath("000001", "000001_1.F10");
    // Five bytes cannot be a container; loading them must not throw and leaves the value at 0.
    ASSERT_TRUE(WriteFileAtomic(path, std::vector<uint8_t>{1, 2, 3, 4, 5}));
    item->LoadFromFile(path);
    EXPECT_EQ(item->Snapshot().Value, 0u);
}

TEST_F(DataItemTest, ItemOwnedWithoutSharedReferenceQueuesNothing) {
    config->SetLoginState(1);
    // Owned on the stack rather than through Create, so no shared reference exists and SetPeriod
    // queues no request.
    TTestItem item(center);
    item.LoadOnSetCode = false;
    item.SetConfigCenter(config);
    item.SetCode(1);
    item.SetPeriod(20070331);
    ASSERT_TRUE(WaitIdle(*center));
    EXPECT_EQ(srv.Server().RequestLog().size(), 0u);
}
