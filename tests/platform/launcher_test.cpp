// The plug-in launchers against stub plug-ins that record their arguments.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QClipboard>
#include <QWidget>

#include "LoadedLibraries.h"
#include "ServiceRecorders.h"
#include "uPluginLauncher.h"

namespace {

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("tirrowan_launcher_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        log = (dir / "stub.log").string();
        std::filesystem::remove(log);
        setenv("TIRROWAN_STUB_PLUGIN_LOG", log.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TIRROWAN_STUB_PLUGIN_LOG");
        SetPluginFolder(std::string());
        std::filesystem::remove_all(dir);
    }
    std::string Log() const {
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
    std::string log;
};

TEST_F(LauncherTest, EachCallLoadsCallsAndUnloadsThePlugin) {
    SetPluginFolder(STUB_ENTRY_DIR);
    EXPECT_EQ(PluginFileName("Druvaine"), std::string(STUB_ENTRY_DIR) + "/libDruvaine.so");
    ShowFundSalesForm("000001", "华夏基金");
    ShowFundNetValueForm("500001", "A&B \"C\"");
    EXPECT_TRUE(ShowPluginMainFrm("Druvaine", 1, nullptr, nullptr));
    EXPECT_EQ(Log(),
              "load\ncall owner=null kind=1 code=000001 name=华夏基金\nunload\n"
              "load\ncall owner=null kind=2 code=500001 name=A&B \"C\"\nunload\n"
              "load\ncall owner=null kind=1 code=(null) name=(null)\nunload\n");
}

TEST_F(LauncherTest, MissingLibraryIsSilent) {
    RecordingMessageService messages;
    ScopedService<MessageService> installed(&messages);
    SetPluginFolder(dir.string());
    EXPECT_NO_THROW(ShowFundSalesForm("000001", "A"));
    EXPECT_FALSE(ShowPluginMainFrm("Druvaine", 2, "000001", "A"));
    // A file that is no library at all is treated the same.
    std::ofstream(dir / "libDruvaine.so") << "not a library";
    EXPECT_FALSE(ShowPluginMainFrm("Druvaine", 2, "000001", "A"));
    // Only absolute folders are ever searched.
    SetPluginFolder("relative/folder");
    EXPECT_FALSE(ShowPluginMainFrm("Druvaine", 2, "000001", "A"));
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(messages.entries.isEmpty());
}

TEST_F(LauncherTest, MissingEntryReportsTheLoaderErrorAndUnloads) {
    SetPluginFolder(STUB_NOENTRY_DIR);
    RecordingMessageService messages;
    ScopedService<MessageService> installed(&messages);
    EXPECT_THROW(ShowPluginMainFrm("Druvaine", 2, "000001", "A"), EPluginError);
    EXPECT_TRUE(messages.entries.isEmpty());
    ShowFundNetValueForm("000001", "A");
    ShowFundSalesForm("000001", "A");
    ASSERT_EQ(messages.entries.size(), 2);
    EXPECT_EQ(messages.entries[0].icon, MessageService::Icon::Error);
    EXPECT_TRUE(messages.entries[0].text.contains("undefined symbol: ShowMainFrm")) << messages.entries[0].text.toStdString();
    EXPECT_EQ(Log(), "load\nunload\nload\nunload\nload\nunload\n");
}

// Qt's warnings while it lives.
class WarningRecorder {
public:
    WarningRecorder() { FPrevious = qInstallMessageHandler(Record); }
    ~WarningRecorder() { qInstallMessageHandler(FPrevious); }
    static QStringList& Lines() {
        static QStringList lines;
        return lines;
    }

private:
    static void Record(QtMsgType Type, const QMessageLogContext&, const QString& Text) {
        if (Type == QtWarningMsg) Lines() << Text;
    }
    QtMessageHandler FPrevious = nullptr;
};

// What a plug-in leaves in Qt when its call returns decides whether its library may go: what
// can still run or be read later keeps it loaded (and the warning says why); what the launcher
// settles before unloading (posted events, deferred deletes, the clipboard's text) does not.
TEST_F(LauncherTest, APlugInIsUnloadedOnlyWhenNothingOfItIsLeftInQt) {
    struct Case {
        const char* Kind;
        bool Unloaded;
        const char* Log;      // what the library wrote
        const char* Reason;   // part of the warning when it stays
    };
    const Case cases[] = {
        {"deferred", true, "object deleted\nunload\n", ""},
        {"queued", true, "queued call ran\nunload\n", ""},
        {"clipboard", true, "unload\n", ""},
        {"window", false, "", "an object of the plug-in is still alive: QWidget StubWindow"},
        {"plainwindow", false, "", "a window made during the call is still there: QWidget StubPlainWindow"},
        {"appchild", false, "", "an object of the plug-in is still alive: QObject"},
        {"metatype", false, "", "a meta type of the plug-in is registered: {anonymous}::TStubValue"},
    };
    SetPluginFolder(STUB_LEFT_DIR);
    const QWidgetList windowsBefore = QApplication::topLevelWidgets();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        std::filesystem::remove(log);
        const std::string name = std::string("Left_") + c.Kind;
        WarningRecorder::Lines().clear();
        {
            WarningRecorder warnings;
            EXPECT_TRUE(ShowPluginMainFrm(name, 1, nullptr, nullptr));
        }
        EXPECT_EQ(IsMapped("lib" + name + ".so"), !c.Unloaded);
        EXPECT_EQ(Log(), c.Log);
        if (c.Unloaded) {
            EXPECT_TRUE(WarningRecorder::Lines().isEmpty()) << WarningRecorder::Lines().join("\n").toStdString();
        } else {
            ASSERT_EQ(WarningRecorder::Lines().size(), 1);
            EXPECT_TRUE(WarningRecorder::Lines()[0].contains(QString::fromStdString(name) + ".so stays loaded: " + c.Reason))
                << WarningRecorder::Lines()[0].toStdString();
        }
    }
    // The clipboard kept its text after the library went: its own copy.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("剪贴板里的字"));
    // The windows left behind are the host's to close; their libraries are still there.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!windowsBefore.contains(w)) delete w;
}

}  // namespace
