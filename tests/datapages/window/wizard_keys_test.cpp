// Typing a fund code on a page, the way a user does it: real key events go to the window that
// has the focus (the F10 window first, then the code-lookup wizard it opens), and the fund typed
// is the fund chosen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <QtTest/QTest>

#include "window/FrmF10.h"
#include "KeyWizard.h"
#include "window/frmFund.h"
#include "LoopbackServer.h"
#include "SampleWorldFixture.h"
#include "PagesFixture.h"
#include "ServiceRecorders.h"
#include "DownloadsDone.h"
#include "WaitUntil.h"
#include "market/uMarketFrame.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"

namespace {

#ifdef SAMPLEDATA_PATH
class WizardKeys : public ::testing::Test {
protected:
    TempProgramFolder Folder;
    RecordingMessageService Messages;
    ScopedService<MessageService> MessagesGuard{&Messages};

    void SetUp() override {
        World = std::make_unique<TSampleWorld>(Folder.Root);
        ASSERT_TRUE(World->Written());
        Config = World->LogIn();
        std::vector<TFakeCodeTable::Entry> entries = TSampleWorld::CodeEntries();
        ASSERT_EQ(entries.size(), 3u);
        entries.insert(entries.begin() + 1, {11, "示例十一"});
        Table = new TFakeCodeTable(entries);
        Host.resize(1040, 760);
        Host.show();
        F10Initialization(&Host, &Host, Table, Config);
        Host.activateWindow();
        ASSERT_TRUE(WaitUntil("the host window active", [&] { return Host.isActiveWindow(); }));
    }
    void TearDown() override {
        if (!Table) return;
        DestroyF10();
        Table->Release();
        Config->Release();
    }
    TF10Frm& Window() { return *TControlCenterFactory::GetControlCenter()->FundForm; }

    // Types Text as key presses into whichever window has the focus: the first key into the page
    // (it opens the wizard), the rest into the wizard once it is the focused window, then Enter.
    // Returns the wizard's edit text as it was right after it opened.
    QString Type(QWidget* Target, const QString& Text) {
        Target->setFocus();
        EXPECT_TRUE(WaitUntil("the focus in the typing target", [&] { return Target->hasFocus(); }));
        QString opened;
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            TKeyBoardFrm* w = TKeyBoardFrm::Running();
            if (!w) return;
            timer->stop();
            timer->deleteLater();
            EXPECT_TRUE(WaitUntil("the focus in the wizard's edit field",
                                  [&] { return QGuiApplication::focusWindow() == w->windowHandle() && w->Edit1->hasFocus(); }));
            opened = w->Edit1->text();
            EXPECT_FALSE(w->Edit1->hasSelectedText());
            EXPECT_EQ(w->Edit1->cursorPosition(), 1);
            for (QChar c : Text.mid(1)) QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        });
        timer->start();
        QTest::keyClick(QGuiApplication::focusWindow(), Text[0].toLatin1());
        return opened;
    }

    std::unique_ptr<TSampleWorld> World;
    TFakeConfigCenter* Config = nullptr;
    TFakeCodeTable* Table = nullptr;
    QWidget Host;
};

TEST_F(WizardKeys, TypingACodeOnAFundPageChoosesThatFund) {
    F10ShowCodeNum(500001, 5);
    ASSERT_NE(Window().Frame, nullptr);
    QAbstractItemView* table = nullptr;
    for (QAbstractItemView* v : Window().Frame->findChildren<QAbstractItemView*>())
        if (!table && v->isVisible()) table = v;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Type(table, "000001"), "0");
    EXPECT_EQ(Window().Code, 1);
    EXPECT_EQ(Window().Frame->Code, 1);
}

TEST_F(WizardKeys, TypingACodeInAMarketTableFindsThatFund) {
    F10ShowCodeNum(101010, 26);
    auto* frame = qobject_cast<TMarketFrame*>(Window().Frame);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitDownloadsDone("the market table's downloads", *GetDownCenter(), std::chrono::seconds(60)));
    ASSERT_GT(frame->RowCount(), 0);
    auto* edit = frame->findChild<QLineEdit*>("pnlRzCode");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Type(edit, "000001"), "0");
    EXPECT_EQ(frame->SeekCode, "000001");
    EXPECT_EQ(edit->text(), "000001");
}
#endif

TEST(WizardEdit, FocusByTabLeavesTheTypedTextUnselected) {
    TKeyBoardFrm wizard;
    wizard.StartWith("5");
    wizard.show();
    wizard.ListBox1->setFocus(Qt::OtherFocusReason);
    wizard.Edit1->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(wizard.Edit1->hasSelectedText());
    EXPECT_EQ(wizard.Edit1->cursorPosition(), 1);
    QTest::keyClick(wizard.Edit1, Qt::Key_0);
    EXPECT_EQ(wizard.Edit1->text(), "50");
}

}  // namespace
