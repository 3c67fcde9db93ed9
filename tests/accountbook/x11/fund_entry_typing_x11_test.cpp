// A fund code typed into the account book's fund entry as a person types it, on a real X server
// with a window manager: the purchase dialog runs modal over a maximised main window as in the
// program, X key events come at a typist's pace from the first key on, and the code-lookup wizard
// that the first key opens takes every later one. The fund the dialog records is the fund typed,
// on the first lookup of a fresh process (the code table not loaded yet) and on later ones.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <QtTest/QTest>

#include <chrono>

#include "QuendalFixture.h"
#include "TypeCode.h"
#include "WaitUntil.h"
#include "frmShenGou.h"

namespace {

constexpr int WaitMs = 120000;

class FundEntryTyping : public QuendalTest {};

TEST_F(FundEntryTyping, ThePurchaseDialogTakesTheFundTyped) {
    ASSERT_TRUE(WriteTypingCodeTable(Path("System/FundCodeTable.F10")));
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Tirrowan基金帐户管理"));
    main.setCentralWidget(new QWidget);
    main.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main, WaitMs));
    struct Case {
        const char* Typed;
        const char* Code;
    };
    // The first lookup of the process, then later ones; each code differs from others of the table
    // by one lost or moved key.
    for (const Case& c : {Case{"000100", "000100"}, Case{"001000", "001000"}, Case{"003003", "003003"}}) {
        SCOPED_TRACE(c.Typed);
        TAddShenGou dialog(&main);
        dialog.InitDialog();
        TTypedCode typed;
        QTimer::singleShot(0, &dialog, [&] {
            // Inside the dialog's own modal run, as the program shows it.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, WaitMs));
            dialog.CodeNameEdit->setFocus();
            EXPECT_TRUE(WaitUntil("the focus in the fund field", [&] { return dialog.CodeNameEdit->hasFocus(); },
                                  std::chrono::milliseconds(WaitMs)));
            typed = TypeCode(c.Typed, WaitMs);
            dialog.reject();
        });
        dialog.exec();
        EXPECT_TRUE(typed.Typed) << typed.Errors.toStdString();
        EXPECT_FALSE(typed.LookupLeftOpen) << "the lookup was still open after the last key";
        EXPECT_EQ(dialog.FundCode, c.Code);
        EXPECT_TRUE(dialog.CodeNameEdit->text().endsWith(QStringLiteral("（") + c.Code + QStringLiteral("）")))
            << dialog.CodeNameEdit->text().toStdString();
    }
}

}  // namespace
