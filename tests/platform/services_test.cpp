// The platform services: message boxes as plain text with the required buttons, URL opening limited
// to web pages, the web search through the opener, and a foundation message reaching the service.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>
#include <functional>

#include "base/AtomicFile.h"
#include "ModalWindow.h"
#include "ServiceRecorders.h"
#include "records/uAttention.h"
#include "base/uCommonFuncs.h"
#include "records/uSearchEngine.h"
#include "uWebSearch.h"
#include "container/uZLibCompress.h"

namespace {

// The modal message box a call shows: Inspect runs on it and closes it with a button.
ModalWindowOptions MessageBox() {
    // qobject_cast yields null unless the active modal widget is a QMessageBox, so Find reports
    // nothing while some other modal window is up.
    return {.Find = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }};
}

// The question text carries markup on purpose: with Qt::PlainText the bold tag must show
// literally, and clicking the default button (No) makes question() return false.
TEST(QtMessageServiceTest, QuestionIsPlainTextYesNoWithNoAsDefault) {
    QtMessageService service;
    bool seen = false;
    // The watcher is set up before the call because question() blocks until the box closes; seen
    // proves Inspect ran, so a box that never appeared fails instead of passing unnoticed.
    ModalWindow question("the question box", [&](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        seen = true;
        EXPECT_EQ(box->windowTitle(), "提示");
        EXPECT_EQ(box->text(), "<b>真的要进行删除?</b>");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->defaultButton()->click();
    }, MessageBox());
    EXPECT_FALSE(service.question("提示", "<b>真的要进行删除?</b>"));
    EXPECT_TRUE(question.Done());
    EXPECT_TRUE(seen);

    // A second box checks the other mapping: clicking Yes makes question() return true.
    ModalWindow yes("the second question box",
                    [](QWidget& w) { qobject_cast<QMessageBox*>(&w)->button(QMessageBox::Yes)->click(); }, MessageBox());
    EXPECT_TRUE(service.question("提示", "?"));
    EXPECT_TRUE(yes.Done());

    // seen is cleared so the information box has to set it on its own.
    seen = false;
    ModalWindow information("the information box", [&](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        seen = true;
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        box->button(QMessageBox::Ok)->click();
    }, MessageBox());
    // information() takes only the text; the link markup must stay inert because the box is plain
    // text.
    service.information("<a href='x'>server text</a>");
    EXPECT_TRUE(information.Done());
    EXPECT_TRUE(seen);
}

// A short error under the application's long name: the box is wide enough for its caption.
TEST(QtMessageServiceTest, TheBoxHoldsItsCaptionWhole) {
    QtMessageService service;
    // The caption mixes Latin and CJK characters, so its width depends on the font's advances for
    // both.
    const QString caption = QStringLiteral("Tirrowan基金投资分析软件");
    int width = 0;
    ModalWindow error("the error box", [&](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        // The width is read while the box is shown, before the click closes it.
        width = box->width();
        box->button(QMessageBox::Ok)->click();
    }, MessageBox());
    service.message(caption, QStringLiteral("无法读取"), MessageService::Icon::Error);
    EXPECT_TRUE(error.Done());
    // Worked example: a caption with an advance of 200 pixels in the application font requires a
    // box at least 300 pixels wide.
    EXPECT_GE(width, QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 100);
}

TEST(UrlOpenerTest, OnlyWebPagesWithAHostReachTheOpener) {
    RecordingUrlOpener rec;
    const std::pair<const char*, bool> cases[] = {
        {"https://s.example/s?q=%BB%AA", true},
        {"http://s.example/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"ftp://s.example/", false},
        {"", false},
    };
    // The URL is streamed into the failure message so a wrong case names itself.
    for (const auto& [url, ok] : cases) EXPECT_EQ(rec.open(QUrl(QString::fromLatin1(url))), ok) << url;
    // Refused URLs never reach the recorder: of the seven cases only the two accepted ones are
    // kept.
    ASSERT_EQ(rec.opened.size(), 2);
}

// Gives each test its own program folder, so the files the code under test reads resolve there.
class ProgramFolderQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at once from sharing a folder.
        root = std::filesystem::temp_directory_path() / ("tirrowan_platform_" + std::to_string(getpid()));
        // Clearing first removes anything left by an earlier run that had the same process id.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        SetProgramFolder(root.string());
    }
    void TearDown() override {
        // The program folder is reset before the folder is deleted, so no later test resolves
        // paths into a removed directory.
        SetProgramFolder(std::string());
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

TEST_F(ProgramFolderQtTest, WebSearchOpensTheEncodedAddressOrNothing) {
    RecordingUrlOpener rec;
    // Installs the recorder as the URL opener for this scope only.
    ScopedService<UrlOpener> installed(&rec);
    // No search-engine file is saved yet, so the search runs on the built-in engine data; the
    // expected address is built from its third template.
    EXPECT_TRUE(SearchWebForFund("华夏 A&B#"));
    ASSERT_EQ(rec.opened.size(), 1);
    const std::string want = BuildSearchUrl(BuiltInSearchEngine().Templates[2], "华夏 A&B#");
    // toEncoded compares the exact escaped bytes, so a difference in percent-encoding shows up
    // here.
    EXPECT_EQ(rec.opened[0].toEncoded().toStdString(), want);
    // Space, '&' and '#' are escaped as %20, %26 and %23, so they can neither split the query nor
    // start a fragment.
    EXPECT_NE(want.find("q=%BB%AA%CF%C4%20A%26B%23"), std::string::npos);
    EXPECT_EQ(rec.opened[0].scheme(), "https");

    // Service 2 chosen but disabled: nothing is opened.
    TSearchEngineData d = BuiltInSearchEngine();
    // Chosen counts services from 1 while Enabled counts from 0, so Enabled[1] is the flag of
    // service 2.
    d.Chosen = 2;
    d.Enabled[1] = 0;
    const auto payload = WriteSearchEngineData(d);
    // The settings are packed into the container format and written under the program folder,
    // where the search reads them on its next call.
    ASSERT_TRUE(WriteFileAtomic((root / "System/ZelvarEngine.F10").string(), PackContainer(payload.data(), payload.size())));
    // A disabled chosen service makes the search return false and open nothing, so the opened
    // count stays at 1.
    EXPECT_FALSE(SearchWebForFund("华夏"));
    EXPECT_EQ(rec.opened.size(), 1);
}

TEST_F(ProgramFolderQtTest, AttentionMessageReachesTheMessageService) {
    RecordingMessageService rec;
    ScopedService<MessageService> installed(&rec);
    // The first addition succeeds without any message.
    EXPECT_EQ(AddToAttentionList("000001", "A", MessageService::infoCallback()), TAddAttentionResult::Added);
    EXPECT_TRUE(rec.entries.isEmpty());
    // Adding the same code again reports through the callback, which routes to the installed
    // message service.
    EXPECT_EQ(AddToAttentionList("000001", "A", MessageService::infoCallback()), TAddAttentionResult::AlreadyWatched);
    ASSERT_EQ(rec.entries.size(), 1);
    EXPECT_EQ(rec.entries[0].caption, "提示");
    EXPECT_EQ(rec.entries[0].text, "目前该基金已存在于我所关注的基金项目中!");
    EXPECT_EQ(rec.entries[0].icon, MessageService::Icon::Information);
    // The report is an information message, not a question, so no answer is needed.
    EXPECT_FALSE(rec.entries[0].isQuestion);
}

}  // namespace
