// A fund code typed into the data pages as a person types it, on a real X server with a window
// manager: X key events at a typist's pace from the first key on, while the code-lookup wizard
// opens and the window manager moves the focus to it a moment later. The fund chosen is the fund
// typed, on the first lookup of a fresh process (the code table not loaded yet) and on a later one.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QtTest/QTest>

#include <memory>

#include "LoopbackServer.h"
#include "PagesFixture.h"
#include "ServiceRecorders.h"
#include "TypeCode.h"
#include "WaitUntil.h"
#include "market/uMarketFrame.h"
#include "window/FrmF10.h"
#include "KeyWizard.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "window/frmFund.h"

namespace {

// Generous caps for a loaded machine: every wait ends as soon as its event has happened.
constexpr int WaitMs = 120000;

class WizardTyping : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteTypingCodeTable(Folder.Root + "System/FundCodeTable.F10"));
        // A server without files: the pages show that they have no data; the keys are what counts.
        Server = std::make_unique<LoopbackServer>();
        Config = new TFakeConfigCenter(Server->BaseUrl() + "/F10DATA/XFile/", true);
        // The suite's own code table, loaded from the file at each lookup as the program does.
        Table = CreateIstravelObject();
        Main.setWindowTitle(QStringLiteral("Tirrowan基金投资分析系统"));
        Main.setCentralWidget(Client = new QWidget);
        Main.showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main, WaitMs));
        F10Initialization(&Main, Client, Table, Config);
    }
    void TearDown() override {
        if (!Table) return;
        DestroyF10();
        Table->Release();
        Config->Release();
    }
    TF10Frm& Window() { return *TControlCenterFactory::GetControlCenter()->FundForm; }

    // Gives Target the focus and types Text and Enter at the run's pace.
    void Type(QWidget* Target, const QString& Text) {
        Target->activateWindow();
        Target->setFocus();
        ASSERT_TRUE(WaitUntil("the focus in the typing target", [&] { return Target->hasFocus(); }, std::chrono::milliseconds(WaitMs)));
        const TTypedCode typed = TypeCode(Text, WaitMs);
        EXPECT_TRUE(typed.Typed) << typed.Errors.toStdString();
        EXPECT_FALSE(typed.LookupLeftOpen) << "the lookup was still open after the last key";
    }

    TempProgramFolder Folder;
    RecordingMessageService Messages;
    ScopedService<MessageService> MessagesGuard{&Messages};
    std::unique_ptr<LoopbackServer> Server;
    TFakeConfigCenter* Config = nullptr;
    IIstravel* Table = nullptr;
    QMainWindow Main;
    QWidget* Client = nullptr;
};

QAbstractItemView* ShownTable(QWidget* Frame) {
    for (QAbstractItemView* v : Frame->findChildren<QAbstractItemView*>())
        if (v->isVisible()) return v;
    return nullptr;
}

// The keys of a fund page open the wizard; the fund typed is the page's fund after Enter.
TEST_F(WizardTyping, PageKeysOpenTheFundTyped) {
    F10ShowCodeNum(1, 5);
    ASSERT_NE(Window().Frame, nullptr);
    struct Case {
        const char* Typed;
        int Code;
    };
    // The first lookup of the process, then later ones; each code differs from others of the table
    // by one lost or moved key.
    for (const Case& c : {Case{"000100", 100}, Case{"003003", 3003}, Case{"001000", 1000}}) {
        SCOPED_TRACE(c.Typed);
        QAbstractItemView* table = ShownTable(Window().Frame);
        ASSERT_NE(table, nullptr);
        Type(table, c.Typed);
        EXPECT_EQ(Window().Code, c.Code);
        ASSERT_NE(Window().Frame, nullptr);
        EXPECT_EQ(Window().Frame->Code, c.Code);
    }
}

// The market table's quick search: the code typed is the code sought.
TEST_F(WizardTyping, QuickSearchSeeksTheFundTyped) {
    F10ShowCodeNum(CODE_NETVALUE_RANK, 26);
    auto* frame = qobject_cast<TMarketFrame*>(Window().Frame);
    ASSERT_NE(frame, nullptr);
    auto* edit = frame->findChild<QLineEdit*>(QStringLiteral("pnlRzCode"));
    ASSERT_NE(edit, nullptr);
    for (const char* typed : {"000100", "003003", "001000"}) {
        SCOPED_TRACE(typed);
        Type(edit, typed);
        EXPECT_EQ(frame->SeekCode, typed);
        EXPECT_EQ(edit->text(), typed);
    }
}

}  // namespace
