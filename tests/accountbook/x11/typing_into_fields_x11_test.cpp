// What a person types into the account book's fields on a real X server with a window manager, X
// mouse and key events at a typist's pace: a trade date typed part by part where the user clicked,
// and a login whose first password was wrong.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <chrono>
#include <string>

#include "ModalWindow.h"
#include "QuendalFixture.h"
#include "WaitUntil.h"
#include "XPointer.h"
#include "XTypist.h"
#include "frmEditAccount.h"
#include "frmInvestLogin.h"
#include "frmShenGou.h"
#include "uTradeDialogParts.h"

namespace {

constexpr int WaitMs = 120000;
constexpr std::chrono::milliseconds Deadline(WaitMs);

class PersonTyping : public QuendalTest {};

TEST_F(PersonTyping, ThePurchaseDateTakesTheDigitsTypedWhereTheUserClicked) {
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Tirrowan基金帐户管理"));
    main.setCentralWidget(new QWidget);
    main.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main, WaitMs));
    TAddShenGou dialog(&main);
    dialog.InitDialog();
    QStringList steps;
    QTimer::singleShot(0, &dialog, [&] {
        // Inside the dialog's own modal run, as the program shows it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, WaitMs));
        QLineEdit* text = dialog.DateEdit->findChild<QLineEdit*>();
        const int delay = TypingDelayMs();
        const char* typed[] = {"2007", "03", "15"};
        for (int part = 0; part < 3; ++part) {
            // A click into the middle of the part, as a person aims.
            EXPECT_TRUE(XClick(text, DatePartPoint(text, part)));
            EXPECT_TRUE(WaitUntil("the date field focused by the click", [&] { return dialog.DateEdit->hasFocus(); }, Deadline));
            EXPECT_TRUE(XTypeText(QString::fromLatin1(typed[part]), delay));
            // The keys come from the X server: the part shows its digits once they have all arrived.
            const QDateTimeEdit::Section section = dialog.DateEdit->sectionAt(part);
            EXPECT_TRUE(WaitUntil("the typed digits " + std::string(typed[part]) + " in the date's part " + std::to_string(part),
                                  [&] { return dialog.DateEdit->sectionText(section).toInt() == QByteArray(typed[part]).toInt(); }))
                << text->text().toStdString();
            steps << text->text();
        }
        // The focus leaves the date: what it shows now is what it holds.
        EXPECT_TRUE(XClick(dialog.FeeEdit, dialog.FeeEdit->rect().center()));
        EXPECT_TRUE(WaitUntil("the fee field focused by the click", [&] { return dialog.FeeEdit->hasFocus(); }, Deadline));
        dialog.reject();
    });
    dialog.exec();
    // Each part took its digits the moment they were typed.
    ASSERT_EQ(steps.size(), 3);
    EXPECT_TRUE(steps[0].startsWith(QStringLiteral("2007-"))) << steps[0].toStdString();
    EXPECT_TRUE(steps[1].startsWith(QStringLiteral("2007-03-")) || steps[1].startsWith(QStringLiteral("2007-3-")))
        << steps[1].toStdString();
    EXPECT_EQ(DateInt(dialog.DateEdit), 20070315) << steps.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(dialog.DateEdit->text(), QStringLiteral("2007-3-15"));
}

TEST_F(PersonTyping, AWrongPasswordIsTypedAgainAndTheRightOneOpensTheAccount) {
    {
        // The account, made through the account dialog as a user makes it.
        TInvestLogin setup;
        setup.ExecEditAccount = [](TEditAccount& d) {
            d.NAME->setText(QStringLiteral("示例帐户"));
            d.PASSWORD->setText(QStringLiteral("123456"));
            d.VERIFY->setText(QStringLiteral("123456"));
            d.RzBitBtn1->click();
        };
        setup.RzBitBtn3->click();
        setup.RzBitBtn4->click();
        ASSERT_EQ(setup.Book.Accounts().size(), 1u);
    }
    // The real message box, as the user sees it.
    MessageService::setCurrent(nullptr);
    TInvestLogin login;
    std::vector<std::string> opened;
    login.OpenAccount = [&](TInvestLogin&, const std::string&, const std::string& Password) { opened.push_back(Password); };
    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login, WaitMs));
    ASSERT_TRUE(WaitUntil("the focus in the password field", [&] { return login.PASSWORD->hasFocus(); }, Deadline));
    const int delay = TypingDelayMs();

    // A message box that comes up is read, and closed with Enter once the typing is over, as a
    // person does; the driver runs inside the box's own modal loop. A box that Enter does not
    // close is closed by the test, which fails.
    TXTypist typist;
    QStringList boxes;
    QProcess enter;
    const auto pressEnter = [&](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        if (!box->isActiveWindow() || !typist.Finished()) return false;
        boxes << box->text();
        enter.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        return true;
    };
    const ModalWindowOptions aBox{.Find = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                                  .Deadline = Deadline};
    const auto typeAndSettle = [&](const QString& Text) {
        typist.Type(Text, delay);
        EXPECT_TRUE(typist.Started());
        return WaitUntil(
            "the typing over, every message box closed and the login window active again",
            [&] {
                return typist.Finished() && enter.state() == QProcess::NotRunning &&
                       QApplication::activeModalWidget() == nullptr && login.isActiveWindow();
            },
            Deadline);
    };

    // A wrong password and Enter: the message box, which Enter closes.
    {
        ModalWindow wrong("the message box of the wrong password", pressEnter, aBox);
        ASSERT_TRUE(typeAndSettle(QStringLiteral("12345x")));
        ASSERT_TRUE(wrong.Done());
    }
    EXPECT_EQ(boxes, QStringList{QStringLiteral("密码输入错误!")});
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(login.RzComboBox1->currentText(), QStringLiteral("示例帐户"));
    EXPECT_TRUE(login.PASSWORD->text().isEmpty());

    // The right one, typed straight away: the keys reach the password field and the account opens.
    {
        ModalWindowOptions noBox = aBox;
        noBox.MayNotAppear = true;
        ModalWindow unexpected("a message box after the right password", pressEnter, noBox);
        ASSERT_TRUE(typeAndSettle(QStringLiteral("123456")));
        EXPECT_TRUE(unexpected.Done());
        EXPECT_FALSE(unexpected.Appeared());
    }
    EXPECT_TRUE(typist.Succeeded()) << typist.Errors().toStdString();
    EXPECT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "123456");
}

}  // namespace
