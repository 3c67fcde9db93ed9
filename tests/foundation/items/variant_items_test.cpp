// The Quendal and Druvaine data item bases: the shared center that ends with its last item,
// saving under the folder each request named, and the version rule of Druvaine's saved files.
#include <gtest/gtest.h>

#include <atomic>

#include "base/AtomicFile.h"
#include "DownloadTestUtil.h"
#include "LoopbackServer.h"
#include "base/TMemoryStream.h"
#include "base/uCommonFuncs.h"
#include "items/uDruvaineDataItem.h"
#include "container/uF10DataTypes.h"
#include "items/uQuendalDataItem.h"
#include "container/uZLibCompress.h"

namespace {

// Like Quendal's history item: saves each year file in the requested fund's folder, fires on kind 43.
class TYearItem : public Quendal::TF10DataItem {
public:
    using Quendal::TF10DataItem::TF10DataItem;
    std::string Root;
    TNotifyEvent OnYearReady;
    void ParseData(TMemoryStream& Stream) override {
        TF10Header h;
        Stream.Seek(0);
        if (ReadF10Header(Stream, h) < F10HeaderSize || h.Group != 32) return;
        if (h.Kind == 43) Fire(OnYearReady);
    }
    void Request(const std::string& Code, const std::string& URL, const std::string& FileName) override {
        TrimWorkingSet();
        std::string folder = Root + Code + "/";
        EnsureDirectory(folder);
        AddDownTask(FileName, URL, 1, [this, folder](const std::string& Key, TMemoryStream& S) { SaveAndParse(folder, Key, S); });
    }
};

class TNetValueItem : public Druvaine::TF10DataItem {
public:
    using Druvaine::TF10DataItem::TF10DataItem;
    std::atomic<int> Parsed{0}, Reloads{0}, Downloads{0};
    std::string Url;
    void Clear() override {}
    void ParseData(TMemoryStream&) override { ++Parsed; }
    void SetCode(const std::string& Code) override { CodeText = Code; }
    void Reload() override {
        ++Reloads;
        ClearF10UrlCache();
        // A reload never reaches a saved file, even when it asks for one.
        LoadFromFile(DataPath + "Fund/LSJJJZ/" + CodeText + "/" + CodeText + "_2006.F10");
        std::string folder = DataPath + "Fund/LSJJJZ/" + CodeText + "/";
        AddDownTask(CodeText + "_2006.F10", Url, 1, [this, folder](const std::string& Key, TMemoryStream& S) {
            ++Downloads;
            SaveAndParse(folder, Key, S);
        });
    }
};

std::vector<uint8_t> Packed(const std::vector<uint8_t>& payload) { return PackContainer(payload.data(), payload.size()); }

// An item straight on the one data item base (as Quendal's are): it counts what the base's
// saved-file rule makes it do. Its reload asks for the same saved file again.
class TSavedFileItem : public Quendal::TF10DataItem {
public:
    using Quendal::TF10DataItem::TF10DataItem;
    std::string File;
    int Parsed = 0, Reloads = 0;
    void ParseData(TMemoryStream&) override { ++Parsed; }
    void Request(const std::string&, const std::string&, const std::string&) override {}

protected:
    void ReloadAfterOutdatedFile() override {
        ++Reloads;
        LoadFromFile(File);
    }
};

class VariantItemsTest : public ::testing::Test {
protected:
    TempFolder program;
    LoopbackServer srv;
    int workersBefore = 0;
    void SetUp() override {
        SetProgramFolder(program.Path());
        workersBefore = RunningDownWorkers();
    }
    void TearDown() override { SetDownCenterVariant(TDownVariant::Morvith); }
};

}  // namespace

TEST_F(VariantItemsTest, QuendalItemsShareOneCenterThatEndsWithTheLastItem) {
    SetDownCenterVariant(TDownVariant::Quendal);
    srv.PutPacked("fund/LSJJJZ/000001/000001_2006.F10", RecordPayload(32, 43, 2006, 1));
    srv.PutPacked("fund/LSJJJZ/000002/000002_2006.F10", RecordPayload(32, 43, 2006, 2));
    std::string root = program.Path() + "Data/F10/Fund/LSJJJZ/";
    auto main = std::make_shared<TYearItem>();
    auto dialog = std::make_shared<TYearItem>();
    main->Root = dialog->Root = root;
    std::atomic<int> years{0};
    main->OnYearReady = [&](Quendal::TF10DataItem&) { ++years; };
    EXPECT_EQ(RunningDownWorkers(), workersBefore + DownWorkerCount);

    // Fund A's file held until fund B's has arrived: each is saved in its own fund's folder.
    srv.Server().SetFault("000001_2006.F10", {.Hold = true});
    main->Request("000001", srv.Url("/fund/LSJJJZ/000001/000001_2006.F10"), "000001_2006.F10");
    ASSERT_TRUE(srv.Server().WaitHeld(1));
    main->Request("000002", srv.Url("/fund/LSJJJZ/000002/000002_2006.F10"), "000002_2006.F10");
    ASSERT_TRUE(WaitFor("fund B's year saved", [&] { return years.load() == 1; }));
    // Closing a dialog does not end the main window's downloads.
    dialog.reset();
    EXPECT_EQ(RunningDownWorkers(), workersBefore + DownWorkerCount);
    srv.Server().ReleaseAll();
    ASSERT_TRUE(WaitFor("fund A's year saved as well", [&] { return years.load() == 2; }));
    TMemoryStream a, b;
    ASSERT_TRUE(LoadPackedFile(root + "000001/000001_2006.F10", a));
    ASSERT_TRUE(LoadPackedFile(root + "000002/000002_2006.F10", b));
    EXPECT_EQ(a.Bytes(), RecordPayload(32, 43, 2006, 1));
    EXPECT_EQ(b.Bytes(), RecordPayload(32, 43, 2006, 2));
    main->Detach();
    main.reset();
    EXPECT_TRUE(WaitFor("the plug-in's download workers gone", [&] { return RunningDownWorkers() == workersBefore; }));
}

TEST_F(VariantItemsTest, QuendalDownloadThatDoesNotUnpackIsNotSavedAndFiresNothing) {
    SetDownCenterVariant(TDownVariant::Quendal);
    srv.PutFile("x/000001_2006.F10", std::vector<uint8_t>(100, 0xEE));
    std::string root = program.Path() + "Data/F10/Fund/LSJJJZ/";
    auto good = Packed(RecordPayload(32, 43, 2006, 9));
    ASSERT_TRUE(WriteFileAtomic(root + "000001/000001_2006.F10", good));
    auto item = std::make_shared<TYearItem>();
    item->Root = root;
    std::atomic<int> years{0};
    item->OnYearReady = [&](Quendal::TF10DataItem&) { ++years; };
    item->Request("000001", srv.Url("/x/000001_2006.F10"), "000001_2006.F10");
    ASSERT_TRUE(WaitIdle(*GetDownCenter()));
    EXPECT_EQ(years.load(), 0);
    std::vector<uint8_t> onDisk;
    ASSERT_TRUE(ReadWholeFile(root + "000001/000001_2006.F10", onDisk));
    EXPECT_EQ(onDisk, good);
    item->Detach();
}

TEST_F(VariantItemsTest, EveryItemReadsSavedFilesByTheBaseRule) {
    struct {
        const char* what;
        bool saved;
        std::vector<uint8_t> bytes;
        int parsed, reloads;
    } cases[] = {
        {"current version: parsed", true, Packed(RecordPayload(32, 43, 2006, 5)), 1, 0},
        {"older version: not parsed, one reload that reads no saved file", true, Packed(RecordPayload(32, 43, 2006, 4, 1, 6)),
         0, 1},
        {"does not unpack: nothing", true, {9, 0, 0, 0, 1, 2, 3}, 0, 0},
        {"an empty payload: nothing", true, Packed({}), 0, 0},
        // Too short to be of the current version: as an older file.
        {"a cut header: one reload", true, Packed({1, 7}), 0, 1},
        {"missing: nothing", false, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = std::make_shared<TSavedFileItem>();
        item->File = program.Path() + "saved.F10";
        DeleteFileIfExists(item->File);
        if (c.saved) {
            ASSERT_TRUE(WriteFileAtomic(item->File, c.bytes));
        }
        item->LoadFromFile(item->File);
        EXPECT_EQ(item->Parsed, c.parsed);
        EXPECT_EQ(item->Reloads, c.reloads);
        // The reload guard is over: the next load reads the file again.
        item->LoadFromFile(item->File);
        EXPECT_EQ(item->Parsed, 2 * c.parsed);
        EXPECT_EQ(item->Reloads, 2 * c.reloads);
    }
}

TEST_F(VariantItemsTest, DruvaineOutOfDateFileReloadsWithoutReadingSavedFiles) {
    SetDownCenterVariant(TDownVariant::Druvaine);
    srv.PutPacked("fund/LSJJJZ/000001/000001_2006.F10", RecordPayload(32, 43, 2006, 5));
    std::string file = program.Path() + "Data/F10/Fund/LSJJJZ/000001/000001_2006.F10";
    ASSERT_TRUE(WriteFileAtomic(file, Packed(RecordPayload(32, 43, 2006, 4, 1, 6))));
    auto item = std::make_shared<TNetValueItem>();
    item->Url = srv.Url("/fund/LSJJJZ/000001/000001_2006.F10");
    item->SetCode("000001");
    item->LoadFromFile(file);
    EXPECT_EQ(item->Reloads.load(), 1);
    ASSERT_TRUE(WaitFor("the downloaded file parsed", [&] { return item->Parsed.load() == 1; }));
    EXPECT_EQ(item->Downloads.load(), 1);
    // Druvaine's requests carry no cache-breaking query.
    EXPECT_EQ(srv.Server().RequestLog(), (std::vector<std::string>{"/fund/LSJJJZ/000001/000001_2006.F10"}));
    TMemoryStream saved;
    ASSERT_TRUE(LoadPackedFile(file, saved));
    EXPECT_EQ(saved.Bytes(), RecordPayload(32, 43, 2006, 5));
    // Now current: parsed without a reload.
    item->LoadFromFile(file);
    EXPECT_EQ(item->Parsed.load(), 2);
    EXPECT_EQ(item->Reloads.load(), 1);
    item.reset();
    // The dialog's item was the last holder: the plug-in's workers are gone.
    EXPECT_TRUE(WaitFor("the plug-in's download workers gone", [&] { return RunningDownWorkers() == workersBefore; }));
}
