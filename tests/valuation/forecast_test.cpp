// The main window: the refresh cycle against the loopback server, the rows of the estimate list,
// the followed funds, the chart selection and the clicks of the grid.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QSystemTrayIcon>
#include <QTimer>

#include "ServiceRecorders.h"
#include "base/AtomicFile.h"

#include <cerrno>
#include "base/TMemoryStream.h"
#include "FileTreeServer.h"
#include "EstimateFixture.h"
#include "frmFenShi.h"
#include "frmForeCast.h"
#include "uEstimateListModel.h"
#include "uListCellDelegate.h"
#include "uRecordTreeView.h"
#include "WrongAnswers.h"
#include "WaitUntil.h"

namespace {

std::vector<HandRecord> TwelveFunds() {
    std::vector<HandRecord> v;
    for (int i = 0; i < 12; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 100 + i);
        v.push_back(Rec(code, "N" + std::string(code), 1.0f + i * 0.1f));
    }
    return v;
}

}  // namespace

class ForeCastTest : public EstimateFolderTest {
protected:
    void SetUp() override {
        EstimateFolderTest::SetUp();
        MessageService::setCurrent(&Messages);
    }
    void TearDown() override {
        MessageService::setCurrent(nullptr);
        EstimateFolderTest::TearDown();
    }
    void WriteEstimates(const std::vector<HandRecord>& R) { PutPacked("Estimate.F10", HandEstimatePayload(46367.5, R)); }
    void WriteFollowed(std::vector<TFundSSJJGS_Fund> F, bool Only, uint32_t Reserved = 0) {
        TFundSSJJGSData d;
        d.OnlyFollowed = Only;
        d.Reserved = Reserved;
        d.Funds = std::move(F);
        ASSERT_TRUE(SaveForeCastFile(ForeCastFileName(), d));
    }
    // A window loaded and listed as after its first paint, without its download.
    std::unique_ptr<TForeCast> Loaded() {
        auto w = std::make_unique<TForeCast>();
        w->LoadEstimateData();
        w->RefreshEstimateList();
        return w;
    }
    RecordingMessageService Messages;
};

TEST_F(ForeCastTest, FirstStartWithoutFilesThenTheCycleFillsTheList) {
    LoopbackServer srv;
    srv.PutPacked("F10DATA/ForeCast/Estimate.F10", HandEstimatePayload(46367.5, TwelveFunds()));
    ByteBuilder info;
    info.at(168).f64(46367.5);
    srv.PutFile("F10DATA/ForeCast/EstimateInfo.F10", info.bytes());
    WriteConfig(srv.BaseUrl());
    TForeCast w;
    QAbstractItemModelTester tester(w.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy ended(&w, &TForeCast::CycleEnded);
    w.FormPaint();
    EXPECT_EQ(w.Model()->rowCount(), 0);
    EXPECT_EQ(w.windowTitle(), "实时基金净值估算走势图");
    EXPECT_TRUE(w.DownloadRunning());
    EXPECT_FALSE(w.Timer()->isActive());   // off while the thread runs
    ASSERT_TRUE(WaitUntil("the first download cycle ended", [&] { return ended.count() >= 1; }));
    EXPECT_TRUE(w.Timer()->isActive());
    EXPECT_EQ(w.Timer()->interval(), 1000);
    // The tick shows what the previous cycle downloaded and starts the next download.
    w.Timer1Timer();
    EXPECT_EQ(w.Timer()->interval(), 10000);
    EXPECT_FALSE(w.Timer()->isActive());
    EXPECT_EQ(w.Model()->rowCount(), 12);
    EXPECT_EQ(w.windowTitle(), "实时基金净值估算走势图，数据更新时间：2026-12-11 12:00:00");
    ASSERT_TRUE(WaitUntil("the second download cycle ended", [&] { return ended.count() >= 2; }));
    // Same update time on the server: the estimates were fetched once only.
    EXPECT_EQ(srv.Server().RequestCount("/Estimate.F10"), 1);
    EXPECT_EQ(srv.Server().RequestCount("/EstimateInfo.F10"), 2);
}

// A cycle that cannot reach the server keeps the list and says so in the caption; the next cycle
// that reaches it takes the note back.
TEST_F(ForeCastTest, CaptionSaysWhenTheServerCannotBeReached) {
    WriteEstimates(TwelveFunds());
    LoopbackServer srv;
    ByteBuilder info;
    info.at(168).f64(46367.5);
    srv.PutFile("F10DATA/ForeCast/EstimateInfo.F10", info.bytes());
    const int port = srv.Server().Port();
    WriteConfig(srv.BaseUrl());
    srv.Server().Stop();
    TForeCast w;
    QSignalSpy ended(&w, &TForeCast::CycleEnded);
    w.FormPaint();
    ASSERT_TRUE(WaitUntil("the cycle without a server ended", [&] { return ended.count() >= 1; }, std::chrono::seconds(60)));
    EXPECT_EQ(w.Model()->rowCount(), 12);
    EXPECT_TRUE(w.windowTitle().endsWith(TForeCast::UnreachableNote())) << w.windowTitle().toStdString();
    TFileTreeServer again(srv.Server().Root());
    ASSERT_TRUE(again.Start("127.0.0.1", port));
    const int cycles = int(ended.count());
    w.Timer1Timer();
    ASSERT_TRUE(WaitUntil("the cycle with the server back ended", [&] { return ended.count() > cycles; }, std::chrono::seconds(60)));
    EXPECT_EQ(w.Model()->rowCount(), 12);
    EXPECT_EQ(w.windowTitle(), "实时基金净值估算走势图，数据更新时间：2026-12-11 12:00:00");
}

TEST_F(ForeCastTest, TheWindowCanCloseWhileADownloadHangs) {
    // The server holds the request: the transfer would wait for its low-speed time-out (20 s).
    // Closing the window aborts it and joins its thread within the bound; should it not, the
    // server lets the request go after a while, so the test ends red instead of hanging.
    LoopbackServer srv;
    srv.Server().SetFault("EstimateInfo.F10", {.Hold = true});
    WriteConfig(srv.BaseUrl());
    auto w = std::make_unique<TForeCast>();
    w->FormPaint();
    EXPECT_TRUE(w->DownloadRunning());
    ASSERT_TRUE(srv.Server().WaitHeld(1));
    std::mutex m;
    std::condition_variable cv;
    bool closed = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> g(m);
        if (!cv.wait_for(g, std::chrono::seconds(10), [&] { return closed; })) srv.Server().ReleaseAll();
    });
    const auto start = std::chrono::steady_clock::now();
    w.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    {
        std::lock_guard<std::mutex> g(m);
        closed = true;
    }
    cv.notify_all();
    watchdog.join();
    srv.Server().ReleaseAll();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 2000);
}

TEST_F(ForeCastTest, RowsCellsAndTheEndAtANegativePreviousValue) {
    auto recs = TwelveFunds();
    recs[0].TodayNav = 0;
    recs[0].EstGrowth = -1.25f;
    recs[4].PrevNav = -1;
    WriteEstimates(recs);
    auto w = Loaded();
    QAbstractItemModelTester tester(w->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* m = w->Model();
    ASSERT_EQ(m->rowCount(), 5);   // the list ends with the fifth record
    EXPECT_EQ(m->Text(0, 0), "1");
    EXPECT_EQ(m->Text(0, 1), "000100");
    EXPECT_EQ(m->Text(0, 3), "1.0000");
    EXPECT_EQ(m->Text(0, 7), "-1.25%");
    EXPECT_EQ(m->Text(0, 9), "查看");
    EXPECT_EQ(m->Text(0, 10), "×");
    EXPECT_EQ(m->Text(4, 1), "000104");
    for (int c = 3; c <= 10; ++c) EXPECT_EQ(m->Text(4, c), "") << c;
    // "-" for an exact zero, by the shared delegate; alignments of columns 7 and 8.
    const auto& rules = w->Delegate()->Rules();
    EXPECT_EQ(ListCellLook(rules, m->index(0, 4), false).Text, "-");
    EXPECT_EQ(ListCellLook(rules, m->index(0, 3), false).Text, "1.0000");
    EXPECT_EQ(ListCellLook(rules, m->index(0, 1), false).Foreground, QColor(0, 0, 255));
    EXPECT_TRUE(ListCellLook(rules, m->index(0, 9), false).Underline);
    EXPECT_TRUE(ListCellLook(rules, m->index(0, 7), false).Align & Qt::AlignRight);
    EXPECT_TRUE(ListCellLook(rules, m->index(0, 3), false).Align & Qt::AlignHCenter);
    EXPECT_TRUE(w->List()->uniformRowHeights());
}

TEST_F(ForeCastTest, FollowedOnlyListsTheFollowedInTheirOrderAndMarksOnlyInTheFullList) {
    WriteEstimates(TwelveFunds());
    WriteFollowed({{"000107", "a"}, {"999999", "missing"}, {"000102", "b"}}, true);
    auto w = Loaded();
    EXPECT_TRUE(w->CheckBox()->isChecked());
    auto* m = w->Model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->Text(0, 0), "1");
    EXPECT_EQ(m->Text(0, 1), "000107");
    EXPECT_EQ(m->Text(1, 0), "2");
    EXPECT_EQ(m->Text(1, 1), "000102");
    EXPECT_FALSE(m->data(m->index(0, 0), TRecordTableModel::RowMarkRole).toBool());
    w->CheckBox()->setChecked(false);   // as a click: refresh and write
    ASSERT_EQ(m->rowCount(), 12);
    EXPECT_TRUE(m->data(m->index(7, 0), TRecordTableModel::RowMarkRole).toBool());
    EXPECT_TRUE(m->data(m->index(2, 0), TRecordTableModel::RowMarkRole).toBool());
    EXPECT_FALSE(m->data(m->index(3, 0), TRecordTableModel::RowMarkRole).toBool());
    TFundSSJJGSData stored;
    ASSERT_TRUE(LoadForeCastFile(ForeCastFileName(), stored));
    EXPECT_EQ(stored.OnlyFollowed, 0);
    EXPECT_EQ(stored.Funds.size(), 3u);
}

TEST_F(ForeCastTest, CompareColumnLimitOfTenAndTheChartColumn) {
    WriteEstimates(TwelveFunds());
    auto w = Loaded();
    auto* m = w->Model();
    for (int r = 0; r < 10; ++r) w->TLInfoClick(r, TEstimateListModel::colCompare);
    EXPECT_EQ(w->ChartSelection().Lists.size(), 10u);
    EXPECT_EQ(m->Text(9, 10), "√");
    EXPECT_TRUE(Messages.entries.isEmpty());
    w->TLInfoClick(10, TEstimateListModel::colCompare);
    ASSERT_EQ(Messages.entries.size(), 1);
    EXPECT_EQ(Messages.entries[0].text, "您所选择参与对比的基金数已经超过10只！");
    EXPECT_EQ(Messages.entries[0].caption, "提示");
    EXPECT_EQ(m->Text(10, 10), "×");
    // Clicking "√" again removes the fund.
    w->TLInfoClick(3, TEstimateListModel::colCompare);
    EXPECT_EQ(m->Text(3, 10), "×");
    EXPECT_EQ(w->ChartSelection().Lists.size(), 9u);
    // "查看": the selection becomes that one fund, and the marks say so at once: the others "×".
    w->TLInfoClick(11, TEstimateListModel::colChart);
    ASSERT_EQ(w->ChartSelection().Lists.size(), 1u);
    EXPECT_EQ(w->ChartSelection().Lists[0].Est.Code, "000111");
    EXPECT_TRUE(w->SingleChart()->isVisible());
    EXPECT_EQ(w->SingleChart()->Mode(), 0);
    EXPECT_EQ(w->SingleChart()->Selection().Lists[0].Est.Name, "N000111");
    for (int r = 0; r < 11; ++r) EXPECT_EQ(m->Text(r, 10), "×") << r;
    EXPECT_EQ(m->Text(11, 10), "√");
    // Funds chosen for comparison after it: each once, the one of "查看" among them.
    w->TLInfoClick(0, TEstimateListModel::colCompare);
    w->TLInfoClick(5, TEstimateListModel::colCompare);
    w->Button1Click();
    EXPECT_TRUE(w->CompareChart()->isVisible());
    EXPECT_EQ(w->CompareChart()->Mode(), 1);
    std::vector<std::string> compared;
    for (const auto& e : w->CompareChart()->Selection().Lists) compared.push_back(e.Est.Code);
    EXPECT_EQ(compared, (std::vector<std::string>{"000111", "000100", "000105"}));
    w->RefreshEstimateList();
    EXPECT_EQ(m->Text(0, 10), "√");
    EXPECT_EQ(m->Text(3, 10), "×");
    EXPECT_EQ(m->Text(11, 10), "√");
}

TEST_F(ForeCastTest, CodeAndNameCellsOpenThePluginDialogsOnlyOnAClick) {
    WriteEstimates(TwelveFunds());
    auto w = Loaded();
    std::vector<std::tuple<int, std::string, std::string>> calls;
    w->PluginLauncher = [&](int k, const std::string& c, const std::string& n) { calls.emplace_back(k, c, n); };
    w->resize(733, 521);
    w->show();
    ASSERT_TRUE(WaitShown(*w));
    auto* view = w->List();
    EXPECT_EQ(w->Delegate()->Rules().SelectionColor, QColor(255, 242, 230));
    view->setCurrentIndex(w->Model()->index(0, 1));
    QTest::keyClick(view->viewport(), Qt::Key_Down);   // a node change without a click does nothing
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(w->SelectionShown());
    EXPECT_EQ(w->Delegate()->Rules().SelectionColor, QColor(255, 255, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(w->Model()->index(2, 1)).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(w->Model()->index(3, 2)).center());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_tuple(2, std::string("000102"), std::string("N000102")));
    EXPECT_EQ(calls[1], std::make_tuple(1, std::string("000103"), std::string("N000103")));
}

TEST_F(ForeCastTest, DoubleClickFollowsAndUnfollowsOnlyAfterYes) {
    WriteEstimates(TwelveFunds());
    WriteFollowed({{"000101", "N000101"}}, false, 0xDEADBEEF);
    auto w = Loaded();
    const auto before = [&] { std::vector<uint8_t> b; ReadWholeFile(ForeCastFileName(), b); return b; }();
    w->List()->setCurrentIndex(w->Model()->index(4, 0));
    Messages.answer = false;
    w->TLInfoDblClick();
    ASSERT_EQ(Messages.entries.size(), 1);
    EXPECT_EQ(Messages.entries[0].text, "您确定要将N000104(000104)加入<我所关注估算基金>列表中？");
    EXPECT_TRUE(Messages.entries[0].isQuestion);
    std::vector<uint8_t> after;
    ReadWholeFile(ForeCastFileName(), after);
    EXPECT_EQ(after, before);   // No: nothing written
    Messages.answer = true;
    w->TLInfoDblClick();
    TFundSSJJGSData stored;
    ASSERT_TRUE(LoadForeCastFile(ForeCastFileName(), stored));
    ASSERT_EQ(stored.Funds.size(), 2u);
    EXPECT_EQ(stored.Funds[1].Code, "000104");
    EXPECT_EQ(stored.Reserved, 0xDEADBEEFu);   // kept as read
    EXPECT_TRUE(w->Model()->data(w->Model()->index(4, 0), TRecordTableModel::RowMarkRole).toBool());
    w->List()->setCurrentIndex(w->Model()->index(1, 0));
    w->TLInfoDblClick();
    EXPECT_EQ(Messages.entries.back().text, "您确定要将N000101(000101)从<我所关注估算基金>列表中删除？");
    ASSERT_TRUE(LoadForeCastFile(ForeCastFileName(), stored));
    ASSERT_EQ(stored.Funds.size(), 1u);
    EXPECT_EQ(stored.Funds[0].Code, "000104");
}

TEST_F(ForeCastTest, NewFollowedFileHasZeroReservedAndStoredListSurvivesAnUnreadEstimateFile) {
    WriteEstimates(TwelveFunds());
    {
        auto w = Loaded();
        Messages.answer = true;
        w->List()->setCurrentIndex(w->Model()->index(0, 0));
        w->TLInfoDblClick();
        TMemoryStream payload;
        ASSERT_TRUE(LoadPackedFile(ForeCastFileName(), payload));
        ASSERT_GE(payload.Size(), 7u);
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(payload.Bytes()[size_t(i)], 0) << i;
    }
    // An estimate file with another header from the start: the load never reaches ForeCast.dat,
    // yet ticking the box keeps the stored list.
    PutPacked("Estimate.F10", HandEstimatePayload(1, {}, 43, 13));
    WriteFollowed({{"000105", "x"}, {"000106", "y"}}, false);
    auto w = Loaded();
    EXPECT_TRUE(w->Followed().Funds.empty());
    w->CheckBox()->setChecked(true);
    TFundSSJJGSData stored;
    ASSERT_TRUE(LoadForeCastFile(ForeCastFileName(), stored));
    EXPECT_EQ(stored.OnlyFollowed, 1);
    EXPECT_EQ(stored.Funds.size(), 2u);
}

namespace {
std::string GUnreadableForeCast;
// Reads of ForeCast.dat fail as when the process has no descriptor left (EMFILE).
bool ForeCastUnreadable(const std::string& FileName) {
    if (FileName != GUnreadableForeCast) return true;
    errno = EMFILE;
    return false;
}
}  // namespace

// The user's followed list that cannot be read (EMFILE) is never saved over: a click that would
// change it tells the user and writes nothing; once it can be read, the change is made on the
// stored list.
TEST_F(ForeCastTest, UnreadableFollowedListIsNeverSavedOver) {
    // An estimate file with another header: no load reaches ForeCast.dat before the click.
    PutPacked("Estimate.F10", HandEstimatePayload(1, {}, 43, 13));
    WriteFollowed({{"000105", "x"}, {"000106", "y"}}, false);
    std::vector<uint8_t> before;
    ASSERT_TRUE(ReadWholeFile(ForeCastFileName(), before));
    auto w = Loaded();
    GUnreadableForeCast = ForeCastFileName();
    SetReadFileHook(&ForeCastUnreadable);
    w->CheckBox()->setChecked(true);
    SetReadFileHook(nullptr);
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(ForeCastFileName(), after));
    EXPECT_EQ(after, before);
    ASSERT_EQ(Messages.entries.size(), 1);
    EXPECT_EQ(Messages.entries[0].text, "无法读取<我所关注估算基金>列表文件，本次修改未保存，请稍后再试。");
    // Readable again: the next click keeps the stored funds.
    w->CheckBox()->setChecked(false);
    w->CheckBox()->setChecked(true);
    TFundSSJJGSData stored;
    ASSERT_TRUE(LoadForeCastFile(ForeCastFileName(), stored));
    EXPECT_EQ(stored.OnlyFollowed, 1);
    EXPECT_EQ(stored.Funds.size(), 2u);
}

TEST_F(ForeCastTest, DamagedAndForeignFilesKeepWhatIsShown) {
    WriteEstimates(TwelveFunds());
    WriteFollowed({{"000101", "a"}}, false);
    auto w = Loaded();
    ASSERT_EQ(w->Model()->rowCount(), 12);
    // Another header: file kept, data kept.
    PutPacked("Estimate.F10", HandEstimatePayload(1, {}, 43, 13));
    w->LoadEstimateData();
    w->RefreshEstimateList();
    EXPECT_EQ(w->Model()->rowCount(), 12);
    EXPECT_TRUE(FileExists(EstimateFileName()));
    // Does not unpack: deleted, data kept until the next load finds no file.
    const std::string junk = "junk";
    ASSERT_TRUE(WriteFileAtomic(EstimateFileName(), junk.data(), junk.size()));
    w->LoadEstimateData();
    w->RefreshEstimateList();
    EXPECT_FALSE(FileExists(EstimateFileName()));
    EXPECT_EQ(w->Model()->rowCount(), 12);
    // A followed list that does not unpack: the cycle goes on.
    ASSERT_TRUE(WriteFileAtomic(ForeCastFileName(), junk.data(), junk.size()));
    w->LoadEstimateData();
    w->RefreshEstimateList();
    EXPECT_EQ(w->Model()->rowCount(), 0);
    EXPECT_EQ(w->Followed().Funds.size(), 1u);
}

TEST_F(ForeCastTest, MinimisingWithoutATrayKeepsTheWindow) {
    // The offscreen platform has no notification area: the window must not vanish.
    TForeCast w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "a tray exists here";
    w.showMinimized();
    ASSERT_TRUE(WaitUntil("the window minimised", [&] { return w.isMinimized(); }));
    w.MyMinimize();
    EXPECT_TRUE(w.isVisible());
    w.CMTrayIcon();
    EXPECT_FALSE(w.isMinimized());
}

namespace {
std::vector<uint8_t> PackedBytes(const std::vector<uint8_t>& Payload) { return PackContainer(Payload.data(), Payload.size()); }
std::vector<uint8_t> FileBytes(const std::string& Name) {
    std::vector<uint8_t> b;
    ReadWholeFile(Name, b);
    return b;
}
}  // namespace

// The server answers 200 with what is not the estimates, to both requests or only to the second:
// the saved files stay byte for byte, the cycle is a failure, and the window's caption says so.
TEST_F(ForeCastTest, AnswersThatAreNotTheEstimatesNeverReplaceTheSavedFiles) {
    ByteBuilder newer;
    newer.at(168).f64(46400.5);
    struct Case {
        const char* what;
        std::vector<uint8_t> info, estimates;
        bool infoKept;
    };
    const Case cases[] = {
        {"a container of another family", PackedBytes(HandEstimatePayload(46400.5, {}, 33, 44)),
         PackedBytes(HandEstimatePayload(46400.5, {Rec("000001", "A", 1)}, 33, 44)), true},
        {"random bytes", RandomBytes(176), RandomBytes(5000), true},
        {"a web page", CaptivePortalPage(), CaptivePortalPage(), true},
        {"a container declaring 64 MiB", DeclaringContainer(PackedBytes(HandEstimatePayload(46400.5, {}))),
         DeclaringContainer(PackedBytes(HandEstimatePayload(46400.5, {Rec("000001", "A", 1)}))), true},
        {"a good information file, estimates of another family", newer.bytes(),
         PackedBytes(HandEstimatePayload(46400.5, {Rec("000001", "A", 1)}, 33, 44)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteEstimates(TwelveFunds());
        ByteBuilder info;
        info.at(168).f64(46367.5);
        ASSERT_TRUE(WriteFileAtomic(EstimateInfoFileName(), info.bytes()));
        const auto estimates = FileBytes(EstimateFileName());
        LoopbackServer srv;
        srv.PutFile("F10DATA/ForeCast/EstimateInfo.F10", c.info);
        srv.PutFile("F10DATA/ForeCast/Estimate.F10", c.estimates);
        TEstimateDownload outcome = TEstimateDownload::Unchanged;
        EXPECT_FALSE(DownloadEstimate(srv.BaseUrl(), AccountFolder(), 46367.5, nullptr, &outcome));
        EXPECT_EQ(outcome, TEstimateDownload::Failed);
        EXPECT_EQ(FileBytes(EstimateFileName()), estimates);
        if (c.infoKept) {
            EXPECT_EQ(FileBytes(EstimateInfoFileName()), info.bytes());
        }
        EXPECT_FALSE(FileExists(AccountFolder() + "tmpEstimateInfo.F10"));
    }

    // The window: the list stays and the caption tells the download failed.
    LoopbackServer srv;
    srv.PutFile("F10DATA/ForeCast/EstimateInfo.F10", CaptivePortalPage());
    srv.PutFile("F10DATA/ForeCast/Estimate.F10", CaptivePortalPage());
    WriteConfig(srv.BaseUrl());
    TForeCast w;
    QSignalSpy ended(&w, &TForeCast::CycleEnded);
    w.FormPaint();
    ASSERT_TRUE(WaitUntil("the cycle that got a login page ended", [&] { return ended.count() >= 1; }, std::chrono::seconds(60)));
    EXPECT_EQ(w.Model()->rowCount(), 12);
    EXPECT_TRUE(w.windowTitle().endsWith(TForeCast::FailedNote())) << w.windowTitle().toStdString();
}

// Two windows (or programs) change the followed list one after the other, each from what it
// loaded: both changes are kept. A change that cannot be written is said and not shown as made.
TEST_F(ForeCastTest, TwoWindowsAddingFundsKeepBothAndAFailedSaveIsSaid) {
    WriteEstimates(TwelveFunds());
    WriteFollowed({{"000101", "N000101"}}, false);
    auto a = Loaded();
    auto b = Loaded();
    Messages.answer = true;
    a->List()->setCurrentIndex(a->Model()->index(4, 0));
    a->TLInfoDblClick();
    b->List()->setCurrentIndex(b->Model()->index(7, 0));
    b->TLInfoDblClick();
    TFundSSJJGSData stored;
    ASSERT_TRUE(LoadForeCastFile(ForeCastFileName(), stored));
    std::vector<std::string> codes;
    for (const auto& f : stored.Funds) codes.push_back(f.Code);
    EXPECT_EQ(codes, (std::vector<std::string>{"000101", "000104", "000107"}));
    EXPECT_EQ(b->Followed().Funds.size(), 3u);
    // Window a still shows its old copy; unfollowing there keeps b's fund.
    a->List()->setCurrentIndex(a->Model()->index(1, 0));
    a->TLInfoDblClick();
    ASSERT_TRUE(LoadForeCastFile(ForeCastFileName(), stored));
    codes.clear();
    for (const auto& f : stored.Funds) codes.push_back(f.Code);
    EXPECT_EQ(codes, (std::vector<std::string>{"000104", "000107"}));

    // The save fails (the disk is full, the folder is read-only): the user is told, the file and
    // the list shown stay as they were.
    const auto before = FileBytes(ForeCastFileName());
    Messages.entries.clear();
    SetAtomicWriteHook([](TAtomicStep, const std::string&) { return false; });
    b->List()->setCurrentIndex(b->Model()->index(10, 0));
    b->TLInfoDblClick();
    SetAtomicWriteHook(nullptr);
    EXPECT_EQ(FileBytes(ForeCastFileName()), before);
    ASSERT_EQ(Messages.entries.size(), 2u);
    EXPECT_EQ(Messages.entries[1].text, "无法保存<我所关注估算基金>列表文件，本次修改未保存，请检查磁盘空间和文件权限。");
    EXPECT_FALSE(b->Model()->data(b->Model()->index(10, 0), TRecordTableModel::RowMarkRole).toBool());
}
