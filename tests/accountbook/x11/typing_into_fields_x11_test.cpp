// What a person types into the account book's fields on a real X server with a window manager, X
// mouse and key events at a typist's pace: a trade date typed part by part where the user clicked,
// dates typed whole after a click into any part of the purchase date and of the trade list's
// period, and a login whose first password was wrong.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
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
#include "frmCZZN.h"
#include "frmEditAccount.h"
#include "frmInvestLogin.h"
#include "frmShenGou.h"
#include "uTradeDialogParts.h"

namespace {

constexpr int WaitMs = 120000;
constexpr std::chrono::milliseconds Deadline(WaitMs);

class PersonTyping : public QuendalTest {};

// Counts the presses of Shift that reach Field. The X server hands one client's keys on in the
// order they were typed, so a Shift typed after other keys tells, once it has arrived, that they
// have all arrived; Shift itself changes no field.
class TShiftArrivals : public QObject {
public:
    explicit TShiftArrivals(QWidget* Field) : FField(Field) { QCoreApplication::instance()->installEventFilter(this); }
    ~TShiftArrivals() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Count() const { return FCount; }

protected:
    bool eventFilter(QObject* Receiver, QEvent* Event) override {
        if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Shift) {
            auto* widget = qobject_cast<QWidget*>(Receiver);
            if (widget && (widget == FField || FField->isAncestorOf(widget))) ++FCount;
        }
        return false;
    }

private:
    QWidget* FField;
    int FCount = 0;
};

// The window, made ready by Prepare, shown modally over the maximised main window as the program
// shows it; Drive runs inside its modal run.
template <class TWindow>
void OverTheMainWindow(const std::function<void(TWindow&)>& Prepare, const std::function<void(TWindow&)>& Drive) {
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Tirrowan基金帐户管理"));
    main.setCentralWidget(new QWidget);
    main.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main, WaitMs));
    TWindow window(&main);
    Prepare(window);
    QTimer::singleShot(0, &window, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, WaitMs));
        Drive(window);
        window.reject();
    });
    window.exec();
}

TEST_F(PersonTyping, ThePurchaseDateTakesTheDigitsTypedWhereTheUserClicked) {
    const auto init = [](TAddShenGou& dialog) { dialog.InitDialog(); };
    OverTheMainWindow<TAddShenGou>(init, [](TAddShenGou& dialog) {
        QStringList steps;
        QLineEdit* text = dialog.DateEdit->findChild<QLineEdit*>();
        const int delay = TypingDelayMs();
        const char* typed[] = {"2007", "03", "15"};
        for (int part = 0; part < 3; ++part) {
            // A click into the middle of the part, as a person aims.
            EXPECT_TRUE(XClick(text, DatePartPoint(text, part)));
            EXPECT_TRUE(WaitUntil("the date field focused by the click", [&] { return dialog.DateEdit->hasFocus(); }, Deadline));
            TShiftArrivals shift(dialog.DateEdit);
            EXPECT_TRUE(XTypeText(QString::fromLatin1(typed[part]), delay));
            EXPECT_TRUE(XKey(QStringLiteral("Shift_L")));
            // The keys come from the X server: the part shows its digits once they have all arrived.
            EXPECT_TRUE(WaitUntil("the Shift typed after the digits " + std::string(typed[part]) + " in the date field",
                                  [&] { return shift.Count() > 0; }, Deadline));
            const QDateTimeEdit::Section section = dialog.DateEdit->sectionAt(part);
            EXPECT_EQ(dialog.DateEdit->sectionText(section).toInt(), QByteArray(typed[part]).toInt())
                << "part " << part << " of " << text->text().toStdString();
            steps << text->text();
        }
        // The focus leaves the date: what it shows now is what it holds.
        EXPECT_TRUE(XClick(dialog.FeeEdit, dialog.FeeEdit->rect().center()));
        EXPECT_TRUE(WaitUntil("the fee field focused by the click", [&] { return dialog.FeeEdit->hasFocus(); }, Deadline));
        // Each part took its digits the moment they were typed.
        ASSERT_EQ(steps.size(), 3);
        EXPECT_TRUE(steps[0].startsWith(QStringLiteral("2007-"))) << steps[0].toStdString();
        EXPECT_TRUE(steps[1].startsWith(QStringLiteral("2007-03-")) || steps[1].startsWith(QStringLiteral("2007-3-")))
            << steps[1].toStdString();
        EXPECT_EQ(DateInt(dialog.DateEdit), 20070315) << steps.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(dialog.DateEdit->text(), QStringLiteral("2007-3-15"));
    });
}

// Dates typed whole, as the field shows them and with the other separators, after a click into the
// year, the month and the day of Field, which shows 2026-12-15 each time. Each typing ends with a
// click into Away: the field is left as a person leaves it, and once Away has the focus every key
// typed before the click has arrived. A date that does not exist brings up the message box, which
// the test reads and closes.
void TypeWholeDates(QDateEdit* Field, QWidget* Away) {
    struct Typed {
        const char* Keys;
        int32_t Stored;   // 0: refused, the field keeps its date
    };
    const Typed typed[] = {
        {"2007-2-5", 20070205}, {"2007/03/15", 20070315}, {"2007.12.31", 20071231}, {"20070215", 20070215}, {"2007-2-30", 0},
    };
    QLineEdit* text = Field->findChild<QLineEdit*>();
    const int delay = TypingDelayMs();
    for (int part = 0; part < 3; ++part) {
        for (const Typed& t : typed) {
            SCOPED_TRACE(std::string(t.Keys) + " after a click into part " + std::to_string(part));
            SetDateInt(Field, 20261215);
            QStringList boxes;
            // The box comes with the last key typed; a box that does not come ends the test (its
            // driver has closed the window under test).
            ModalWindowOptions aBox{.Find = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                                    .Deadline = EventDeadline,
                                    .CloseWhenDone = true,
                                    .MayNotAppear = t.Stored != 0};
            ModalWindow box(
                "the message box of a date that does not exist",
                [&](QWidget& w) { boxes << static_cast<QMessageBox&>(w).text(); }, aBox);
            ASSERT_TRUE(XClick(text, DatePartPoint(text, part)));
            ASSERT_TRUE(WaitUntil("the date field focused by the click", [&] { return Field->hasFocus(); }, Deadline));
            ASSERT_TRUE(XTypeText(QString::fromLatin1(t.Keys), delay));
            if (!t.Stored) {
                ASSERT_TRUE(box.Done());
            }
            ASSERT_TRUE(XClick(Away, Away->rect().center()));
            ASSERT_TRUE(WaitUntil("the focus moved on by the click", [&] { return Away->hasFocus(); }, Deadline));
            EXPECT_TRUE(box.Done());
            EXPECT_EQ(boxes.join(QStringLiteral(" | ")).toStdString(), t.Stored ? "" : "日期输入有误，请重新输入。");
            EXPECT_EQ(DateInt(Field), t.Stored ? t.Stored : 20261215) << text->text().toStdString();
        }
    }
}

TEST_F(PersonTyping, ThePurchaseDateStoresADateTypedWhole) {
    MessageService::setCurrent(nullptr);
    OverTheMainWindow<TAddShenGou>([](TAddShenGou& dialog) { dialog.InitDialog(); },
                                   [](TAddShenGou& dialog) { TypeWholeDates(dialog.DateEdit, dialog.FeeEdit); });
}

TEST_F(PersonTyping, TheTradeListPeriodStoresADateTypedWhole) {
    MessageService::setCurrent(nullptr);
    OverTheMainWindow<TCZZN>([](TCZZN&) {}, [](TCZZN& list) { TypeWholeDates(list.RzSDate, list.RzEDate); });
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
