// The screening dialog with the loopback data server: the no-data message until both tables are
// in, reading the combos, conditions that stay in force until "清除重选", the result grid, and
// the append to the watched funds through the lock. Also the plug-in entry through the real
// launcher: the library is loaded from the program folder, and no thread of it outlives the call.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ItemViewFit.h"
#include "base/AtomicFile.h"
#include "base/GbkCodec.h"
#include "LoopbackServer.h"
#include "SelkiranFixture.h"
#include "ServiceRecorders.h"
#include "base/TMemoryStream.h"
#include "frmChooseFund.h"
#include <QScrollBar>
#include <QTextEdit>

#include "frmJjpjHelp.h"
#include "records/uAttention.h"
#include "base/PayloadLimits.h"
#include "uLocalFileMessages.h"
#include "uChooseResultModel.h"
#include "base/uCommonFuncs.h"
#include "base/uFileLock.h"
#include "LoadedLibraries.h"
#include "ModalWindow.h"
#include "uPluginLauncher.h"

namespace fs = std::filesystem;

namespace {

std::vector<TestFund> Market() {
    const float week[6] = {5, -1, 9, 3, 7, 1234.5f};
    const int32_t stars[6] = {5, 0, 4, 3, 2, 1};
    std::vector<TestFund> v;
    for (int i = 0; i < 6; ++i) {
        TestFund f;
        f.Code = "11000" + std::to_string(i + 1);
        f.Name = "基金" + std::to_string(i + 1);
        f.Growth[0] = week[i];
        f.Growth[1] = float(i);
        f.Stars = stars[i];
        for (int k = 0; k < 16; ++k) f.Levels[k] = (i + k) % 6;
        v.push_back(f);
    }
    return v;
}

std::vector<TestFund> GbkNames(std::vector<TestFund> v) {
    for (TestFund& f : v) f.Name = Utf8ToGbk(f.Name);
    return v;
}

struct ServedMarket {
    LoopbackServer srv;
    TempFolder home;
    explicit ServedMarket(bool writeConfig = true) {
        srv.PutPacked("F10DATA/XFile/Fund/SSJJCP/101030/101030_1000.F10", ReturnsPayload(GbkNames(Market())));
        srv.PutPacked("F10DATA/XFile/Fund/SSJJPJ/101040/101040_1000.F10", RatingsPayload(GbkNames(Market())));
        fs::create_directories(home.Path() + "Data/Account");
        fs::create_directories(home.Path() + "System");
        if (writeConfig) std::ofstream(home.Path() + "System/config.ini") << "[Server]\nHost=" << srv.BaseUrl() << "\n";
    }
};

class ChooseDialog : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(market.home.Path());
        MessageService::setCurrent(&messages);
    }
    void TearDown() override {
        MessageService::setCurrent(nullptr);
        SetProgramFolder("");
    }
    ::testing::AssertionResult WaitLoaded(TChooseFund& dlg) {
        return WaitUntil("the market's files downloaded", [&] { return dlg.DownThread()->Finished(); });
    }
    QStringList Column(TChooseFund& dlg, int column) {
        QStringList out;
        auto* m = dlg.ResultModel();
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, column).data().toString();
        return out;
    }
    ServedMarket market;
    RecordingMessageService messages;
};

}  // namespace

TEST_F(ChooseDialog, NoDataMessageUntilBothTablesAreIn) {
    market.srv.Server().SetFault("101040_1000.F10", {.Hold = true});
    TChooseFund dlg;
    dlg.InitChooseFund();
    dlg.CheckBox(1)->setChecked(true);
    ASSERT_TRUE(market.srv.Server().WaitHeld(1));
    dlg.ExecuteChoose->click();   // returns maybe in, ratings held: refused
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(messages.entries[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.entries[0].text, QString::fromUtf8(ChooseNoDataMessage));
    EXPECT_EQ(messages.entries[0].icon, MessageService::Icon::Information);
    EXPECT_EQ(dlg.ResultModel()->rowCount(), 0);
    EXPECT_EQ(dlg.Screening().Conditions[1].Active, 0);   // nothing else changed

    market.srv.Server().ReleaseAll();
    ASSERT_TRUE(WaitLoaded(dlg));
    dlg.ExecuteChoose->click();
    EXPECT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(Column(dlg, 0), QStringList({"110006", "110003", "110005", "110001", "110004", "110002"}));
    EXPECT_EQ(Column(dlg, 1).first(), QStringLiteral("基金6"));
    EXPECT_EQ(Column(dlg, 2).first(), QStringLiteral("1,234.50%"));
    EXPECT_TRUE(dlg.ExecuteChoose->isEnabled());
    EXPECT_EQ(dlg.ProgressBar1->maximum(), 2000);
    EXPECT_EQ(dlg.ProgressBar1->value(), 2000);
}

// The program shows the dialog at once and the choices arrive later: shown before them, the
// dialog holds only the code and name columns and fits its screen (it was 2740 px wide).
TEST_F(ChooseDialog, ShownBeforeTheChoicesArriveItFitsTheScreen) {
    market.srv.Server().SetFault("101040_1000.F10", {.Hold = true});
    TChooseFund dlg;
    dlg.InitChooseFund();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    for (int c = 2; c < TChooseResultModel::ColumnCount; ++c) EXPECT_TRUE(dlg.TLInfo_Choose->isColumnHidden(c)) << c;
    ExpectFiguresWhole(&dlg);
    market.srv.Server().ReleaseAll();
    ASSERT_TRUE(WaitLoaded(dlg));
    ExpectFiguresWhole(&dlg);
}

TEST_F(ChooseDialog, AllConditionsInUseFitTheScreen) {
    // Funds that pass every condition, with the widest growth figures among them.
    std::vector<TestFund> funds = Market();
    const float widest[6] = {-123.45f, 1234.56f, -99.99f, 567.89f, -0.01f, 100};
    for (size_t i = 0; i < funds.size(); ++i) {
        funds[i].Name = "示例成长混合证券投资" + std::to_string(i);
        for (int k = 0; k < 6; ++k) funds[i].Growth[k] = widest[(i + size_t(k)) % 6];
        funds[i].Stars = 5;
        for (int& level : funds[i].Levels) level = 1;   // Lipper: 1 is the best level
    }
    market.srv.PutPacked("F10DATA/XFile/Fund/SSJJCP/101030/101030_1000.F10", ReturnsPayload(GbkNames(funds)));
    market.srv.PutPacked("F10DATA/XFile/Fund/SSJJPJ/101040/101040_1000.F10", RatingsPayload(GbkNames(funds)));
    TChooseFund dlg;
    dlg.InitChooseFund();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(WaitLoaded(dlg));
    const int openedWidth = dlg.width();
    for (int n = 1; n <= ChooseConditionCount; ++n) dlg.CheckBox(n)->setChecked(true);
    dlg.ExecuteChoose->click();
    ASSERT_EQ(dlg.ResultModel()->rowCount(), int(funds.size()));
    for (int c = 0; c < TChooseResultModel::ColumnCount; ++c) EXPECT_FALSE(dlg.TLInfo_Choose->isColumnHidden(c)) << c;
    // The columns are fitted on a later turn of the event loop; fitted, they widen the dialog.
    ASSERT_TRUE(WaitUntil("the dialog widened for its fitted columns", [&] { return dlg.width() > openedWidth; }));
    ExpectFiguresWhole(&dlg);
    EXPECT_LE(dlg.frameGeometry().width(), itemviewfit::kDesignScreenWidth);
    // Widened from its centred place, the dialog is moved back onto the screen, its combos beside
    // their boxes.
    const QRect screen = dlg.screen()->availableGeometry();
    EXPECT_TRUE(WaitUntil("the widened dialog moved whole onto the screen", [&] { return screen.contains(dlg.frameGeometry()); }))
        << dlg.frameGeometry().x() << "," << dlg.frameGeometry().y() << " " << dlg.frameGeometry().width() << "x"
        << dlg.frameGeometry().height();
    EXPECT_GT(dlg.width(), 900);
    ExpectCombosBesideTheirBoxes(dlg);
    // Below the titles of four lines the results still show eight rows.
    SettleLayouts();
    EXPECT_GE(dlg.TLInfo_Choose->viewport()->height(), 8 * dlg.TLInfo_Choose->sizeHintForRow(0));
    if (const QString dir = QString::fromLocal8Bit(qgetenv("TIRROWAN_SCREENSHOT_DIR")); !dir.isEmpty())
        dlg.grab().save(dir + "/selkiran_all_conditions.png");
}

TEST_F(ChooseDialog, CombosConditionsInForceAndReset) {
    TChooseFund dlg;
    // The form's texts before the lists are filled, then the lists around them.
    EXPECT_EQ(dlg.RankBox(1)->currentText(), QStringLiteral("   前 50 名"));
    EXPECT_EQ(dlg.RankBox(7)->currentText(), QStringLiteral("前50名"));
    EXPECT_EQ(dlg.GradeBox(7)->currentText(), QStringLiteral("三星"));
    EXPECT_EQ(dlg.GradeBox(23)->currentText(), QStringLiteral("三级"));
    EXPECT_EQ(dlg.GradeBox(1), nullptr);
    dlg.InitChooseFund();
    ASSERT_TRUE(WaitLoaded(dlg));
    EXPECT_EQ(dlg.RankBox(1)->count(), 5);
    EXPECT_EQ(dlg.RankBox(1)->itemText(0), QStringLiteral("   前 10 名"));
    EXPECT_EQ(dlg.GradeBox(7)->itemText(0), QStringLiteral("五星"));
    EXPECT_EQ(dlg.GradeBox(8)->itemText(4), QStringLiteral("五级"));
    EXPECT_EQ(dlg.RankBox(1)->currentText(), QStringLiteral("   前 50 名"));   // the lists leave the text
    for (int c = 2; c < TChooseResultModel::ColumnCount; ++c) EXPECT_TRUE(dlg.TLInfo_Choose->isColumnHidden(c));
    EXPECT_EQ(dlg.TLInfo_Choose->columnWidth(0), 60);
    EXPECT_NE(dlg.findChild<QCheckBox*>("LipperCheck16"), nullptr);
    EXPECT_NE(dlg.findChild<QComboBox*>("LipperGrade16"), nullptr);
    EXPECT_NE(dlg.findChild<QComboBox*>("ProfitRank6"), nullptr);

    // Week growth with a typed text that is no choice (top 50), stars with a Lipper-style grade.
    dlg.CheckBox(1)->setChecked(true);
    dlg.RankBox(1)->setEditText(QStringLiteral("前30名"));
    dlg.CheckBox(7)->setChecked(true);
    dlg.GradeBox(7)->setEditText(QStringLiteral("三级"));
    dlg.GradeBox(8)->setEditText(QStringLiteral("差"));   // not ticked: left alone
    dlg.ExecuteChoose->click();
    EXPECT_EQ(dlg.RankBox(1)->currentText(), QStringLiteral("   前 50 名"));
    EXPECT_EQ(dlg.Screening().Conditions[1].TopN, 50);
    EXPECT_EQ(dlg.GradeBox(7)->currentText(), QStringLiteral("三级"));
    EXPECT_EQ(dlg.Screening().Conditions[7].Grade, 3);
    EXPECT_EQ(dlg.GradeBox(8)->currentText(), QStringLiteral("差"));
    EXPECT_EQ(Column(dlg, 0), QStringList({"110001", "110003", "110004"}));   // Morningstar order
    EXPECT_EQ(Column(dlg, 2), QStringList({"5.00%", "9.00%", "3.00%"}));
    EXPECT_EQ(Column(dlg, 8), QStringList({"5", "4", "3"}));
    EXPECT_FALSE(dlg.TLInfo_Choose->isColumnHidden(2));
    EXPECT_FALSE(dlg.TLInfo_Choose->isColumnHidden(8));
    EXPECT_TRUE(dlg.TLInfo_Choose->isColumnHidden(3));
    EXPECT_EQ(dlg.ResultModel()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("晨星\n国际\n标准\n评级"));
    EXPECT_FALSE(dlg.CheckBox(7)->font().bold());
    ExpectFiguresWhole(&dlg);

    // Unticked, the conditions still apply until "清除重选"; a re-tick re-reads the combos.
    dlg.CheckBox(1)->setChecked(false);
    dlg.ExecuteChoose->click();
    EXPECT_EQ(Column(dlg, 0), QStringList({"110001", "110003", "110004"}));
    dlg.CheckBox(7)->setChecked(false);
    dlg.GradeBox(7)->setCurrentIndex(0);   // 五星
    dlg.ExecuteChoose->click();
    EXPECT_EQ(Column(dlg, 0), QStringList({"110001", "110003", "110004"}));   // box 7 unticked: not re-read
    dlg.CheckBox(7)->setChecked(true);
    dlg.ExecuteChoose->click();
    EXPECT_EQ(Column(dlg, 0), QStringList({"110001"}));

    dlg.NextChoose->click();
    EXPECT_EQ(dlg.ResultModel()->rowCount(), 0);
    EXPECT_FALSE(dlg.CheckBox(7)->isChecked());
    EXPECT_EQ(dlg.GradeBox(7)->currentText(), QStringLiteral("三星"));
    EXPECT_EQ(dlg.GradeBox(8)->currentText(), QStringLiteral("三级"));
    EXPECT_EQ(dlg.RankBox(1)->count(), 5);
    EXPECT_EQ(dlg.ProgressBar1->value(), 0);
    EXPECT_TRUE(dlg.TLInfo_Choose->isColumnHidden(8));
    EXPECT_TRUE(dlg.NextChoose->isEnabled());
    EXPECT_FALSE(dlg.Screening().AnyActive());
    dlg.ExecuteChoose->click();   // nothing in force: nothing happens
    EXPECT_EQ(dlg.ResultModel()->rowCount(), 0);
    EXPECT_TRUE(dlg.ExecuteChoose->isEnabled());
    EXPECT_TRUE(messages.entries.isEmpty());
}

namespace {
TAttentionFile ReadWatched(const std::string& file) {
    TAttentionFile f;
    LoadAttentionFile(file, f);
    return f;
}
void WriteWatched(const std::string& file, const std::vector<std::pair<std::string, std::string>>& funds) {
    TAttentionFile f;
    for (const auto& [c, n] : funds) f.Records.push_back(TMySelfFund::Make(c, n));
    const std::vector<uint8_t> payload = WriteAttentionPayload(f);
    ASSERT_TRUE(SavePackedFile(file, TMemoryStream(payload.data(), payload.size())));
}
}  // namespace

TEST_F(ChooseDialog, DoubleClickAddsTheFundToTheWatchedFundsUnderTheLock) {
    TChooseFund dlg;
    dlg.InitChooseFund();
    ASSERT_TRUE(WaitLoaded(dlg));
    dlg.CheckBox(7)->setChecked(true);
    dlg.ExecuteChoose->click();
    ASSERT_EQ(Column(dlg, 0), QStringList({"110001", "110003", "110004"}));
    const std::string file = AttentionFileName();

    // No row selected: nothing asked.
    dlg.TLInfo_ChooseDblClick();
    EXPECT_TRUE(messages.entries.isEmpty());

    // The user says no: nothing written.
    dlg.TLInfo_Choose->setCurrentIndex(dlg.ResultModel()->index(1, 0));
    messages.answer = false;
    dlg.TLInfo_ChooseDblClick();
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_TRUE(messages.entries[0].isQuestion);
    EXPECT_EQ(messages.entries[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.entries[0].text, QStringLiteral("您确定要将基金3(110003)加入<我所关注基金>列表中？"));
    EXPECT_FALSE(FileExists(file));

    // Another program holds the lock and writes its own fund meanwhile; the dialog waits, re-reads
    // and keeps that fund.
    WriteWatched(file, {{"000001", "A"}});
    std::mutex m;
    std::condition_variable cv;
    bool tried = false, locked = false;
    std::thread other([&] {
        TFileLock lock(LockFileNameFor(file));
        {
            std::lock_guard<std::mutex> g(m);
            tried = true;
            locked = lock.Locked();
        }
        cv.notify_all();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        WriteWatched(file, {{"000001", "A"}, {"000002", "B"}});
    });
    {
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return tried; });   // bounded: the lock gives up after its own few seconds
    }
    if (!locked) other.join();
    ASSERT_TRUE(locked) << "the other program could not take the lock";
    messages.answer = true;
    dlg.TLInfo_ChooseDblClick();
    other.join();
    TAttentionFile watched = ReadWatched(file);
    ASSERT_EQ(watched.Records.size(), 3u);
    EXPECT_EQ(watched.Records[1].Code(), "000002");
    EXPECT_EQ(watched.Records[2].Code(), "110003");
    EXPECT_EQ(watched.Records[2].Name(), "基金3");

    // Already watched: the message, and the file as it was.
    std::vector<uint8_t> before, after;
    ReadWholeFile(file, before);
    messages.entries.clear();
    dlg.TLInfo_ChooseDblClick();
    ASSERT_EQ(messages.entries.size(), 2);
    EXPECT_FALSE(messages.entries[1].isQuestion);
    EXPECT_EQ(messages.entries[1].text, QStringLiteral("目前该基金已存在于我所关注的基金项目中!"));
    ReadWholeFile(file, after);
    EXPECT_EQ(before, after);

    // A file that does not unpack: the error report naming the damaged file in Chinese, once;
    // nothing written.
    ASSERT_TRUE(WriteFileAtomic(file, std::vector<uint8_t>{9, 9, 9}));
    messages.entries.clear();
    dlg.TLInfo_Choose->setCurrentIndex(dlg.ResultModel()->index(0, 0));
    dlg.TLInfo_ChooseDblClick();
    ASSERT_EQ(messages.entries.size(), 2);
    EXPECT_EQ(messages.entries[1].icon, MessageService::Icon::Error);
    EXPECT_EQ(messages.entries[1].text, LocalFileErrorText(file, EF10DataError("")));
    dlg.TLInfo_ChooseDblClick();
    EXPECT_EQ(messages.entries.size(), 3) << "only the question again";
    ReadWholeFile(file, after);
    EXPECT_EQ(after, std::vector<uint8_t>({9, 9, 9}));
}

TEST_F(ChooseDialog, HelpLinkShowsTheHelpWindow) {
    TChooseFund dlg;
    QString title;
    int lines = 0;
    ModalWindow help("the help window", [&](QWidget& w) {
        auto* help = qobject_cast<TJjpjHelp*>(&w);
        ASSERT_NE(help, nullptr);
        title = help->windowTitle();
        lines = help->RzRichEdit1->document()->blockCount();
        help->RzBitBtn6->click();
    });
    QTest::mouseClick(dlg.pnlTop, Qt::LeftButton);
    EXPECT_TRUE(help.Done());
    EXPECT_EQ(title, QStringLiteral("选基平台使用帮助"));
    EXPECT_EQ(lines, 39);
}

// The help text has a vertical scroll bar only: every stored line is whole inside the text's width.
TEST_F(ChooseDialog, HelpWindowShowsEveryLineWhole) {
    TJjpjHelp help;
    help.show();
    ASSERT_TRUE(WaitShown(help));
    QTextEdit* text = help.RzRichEdit1;
    EXPECT_FALSE(text->horizontalScrollBar()->isVisible());
    EXPECT_LE(text->document()->idealWidth(), text->viewport()->width());
    EXPECT_TRUE(text->verticalScrollBar()->isVisible());
    EXPECT_GE(help.width(), 559);
}

// ---- The entry, loaded as the hosts load it ----

namespace {
int PluginThreads() {
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(e.path() / "comm");
        std::string name;
        std::getline(comm, name);
        n += name == Selkiran::THttpThread::ThreadName();
    }
    return n;
}
}  // namespace

TEST(ChooseEntry, LoadedLibraryShowsTheDialogAndLeavesNoThreadBehind) {
    ASSERT_TRUE(FileExists(PluginFileName("Selkiran"))) << PluginFileName("Selkiran");
    ServedMarket market;
    // The library has its own copy of the folder helpers: it finds the program folder as a host
    // would, here through the environment.
    setenv("TIRROWAN_HOME", market.home.Path().c_str(), 1);
    market.srv.Server().SetFault("101030_1000.F10", {.Hold = true});
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        int threadsWhileOpen = -1;
        QString title;
        bool held = false;
        ModalWindow driver("the dialog's request of the returns file", [&](QWidget& w) {
            if (w.objectName() != QStringLiteral("ChooseFund")) return false;
            // Wait for this call's request of the returns file, which the server holds.
            if (market.srv.Server().RequestCount("101030_1000.F10") < call + 1) return false;
            title = OwnCopy(w.windowTitle());   // the library goes after the call
            held = market.srv.Server().HeldCount() >= 1;
            threadsWhileOpen = PluginThreads();
            return true;   // closed while the download still hangs
        }, ClosedByTheTest);
        // Selkiran ignores the kind and takes null texts; any kind shows the dialog.
        EXPECT_TRUE(ShowPluginMainFrm("Selkiran", call == 0 ? 1 : 0, nullptr, call == 0 ? nullptr : "x"));
        EXPECT_TRUE(driver.InTime());
        EXPECT_EQ(title, QStringLiteral("为您精选优质基金助一臂之力（选基数据由晨星国际与理柏中国提供）"));
        EXPECT_TRUE(held);
        EXPECT_EQ(threadsWhileOpen, 1);
        EXPECT_EQ(PluginThreads(), 0);   // joined before ShowMainFrm returned
    }
    EXPECT_EQ(market.srv.Server().RequestCount("101040_1000.F10"), 0);
    market.srv.Server().ReleaseAll();
    unsetenv("TIRROWAN_HOME");
}

TEST(ChooseEntry, TheLibraryIsUnmappedOnceTheCallReturns) {
    EXPECT_EQ(GnuUniqueSymbols(PluginFileName("Selkiran")), std::vector<std::string>());
    ServedMarket market;
    setenv("TIRROWAN_HOME", market.home.Path().c_str(), 1);
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        // A whole screening each time: the grid shows rows, painted with their alignments.
        int rows = 0;
        ModalWindow driver("the screening's rows in the grid", [&](QWidget& w) {
            if (auto* box = qobject_cast<QMessageBox*>(&w)) {
                box->accept();   // "no data yet": the tables are still on their way
                return false;
            }
            if (w.objectName() != QStringLiteral("ChooseFund")) return false;
            auto* grid = w.findChild<QTreeView*>(QStringLiteral("TLInfo_Choose"));
            if (grid && grid->model()->rowCount() > 0) {
                grid->grab();
                rows = grid->model()->rowCount();
                return true;
            }
            w.findChild<QCheckBox*>(QString::fromUtf8(ChooseCondition(1).CheckName))->setChecked(true);
            // Clicked from the event loop: a message box it opens must see this timer again.
            QMetaObject::invokeMethod(w.findChild<QPushButton*>(QStringLiteral("ExecuteChoose")), "click",
                                      Qt::QueuedConnection);
            return false;
        }, ClosedByTheTest);
        EXPECT_TRUE(ShowPluginMainFrm("Selkiran", 1, "", ""));
        EXPECT_TRUE(driver.InTime());
        EXPECT_GT(rows, 0);
        EXPECT_FALSE(IsMapped("libSelkiran.so"));
    }
    unsetenv("TIRROWAN_HOME");
}

TEST(ChooseEntry, DownloadsIntoTheHostsFolders) {
    ServedMarket market;
    setenv("TIRROWAN_HOME", market.home.Path().c_str(), 1);
    ModalWindow driver("the dialog's request of the ratings file", [&](QWidget& w) {
        return w.objectName() == QStringLiteral("ChooseFund") && market.srv.Server().RequestCount("101040_1000.F10") > 0;
    }, ClosedByTheTest);
    EXPECT_TRUE(ShowPluginMainFrm("Selkiran", 1, "", ""));
    EXPECT_TRUE(driver.InTime());
    EXPECT_EQ(PluginThreads(), 0);
    // The thread was joined, so whatever it fetched is saved whole.
    const std::string account = market.home.Path() + "Data/Account/";
    if (FileExists(account + "101040_1000.F10")) {
        TFundSSJJPJData p;
        EXPECT_TRUE(LoadRatingsFile(account + "101040_1000.F10", p));
        EXPECT_EQ(p.Count, 6);
    }
    EXPECT_TRUE(FileExists(account + "101030_1000.F10"));
    unsetenv("TIRROWAN_HOME");
}
