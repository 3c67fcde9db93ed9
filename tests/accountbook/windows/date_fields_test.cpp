// The date fields of the account book take what the user types where the user clicked: a click
// into the year, the month or the day, then the digits part by part, or the whole date with its
// separators; a date that does not exist is refused with a message and the field keeps the date
// it held; a field that shows no date takes a year typed into it. (The same with real X events at
// a typist's pace: tests/accountbook/x11.)
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <memory>

#include "LineEditPoints.h"
#include "QuendalFixture.h"
#include "WaitUntil.h"
#include "frmCZZN.h"
#include "frmLSYK.h"
#include "frmRenGou.h"
#include "frmShenGou.h"
#include "frmShuHui.h"
#include "frmZhuanTou.h"
#include "uTradeDialogParts.h"

namespace {

class DateFields : public QuendalTest {
protected:
    // The messages shown, one a line.
    std::string Said() const { return MessageTexts().join(QLatin1Char('\n')).toStdString(); }
    // A purchase dialog on the screen, active.
    static std::unique_ptr<TAddShenGou> ShownPurchaseDialog() {
        auto dialog = std::make_unique<TAddShenGou>();
        dialog->InitDialog();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }
};

std::string Iso(const QDateEdit* Field) { return Field->date().toString(Qt::ISODate).toStdString(); }

struct TOpenField {
    std::unique_ptr<QWidget> Window;
    QDateEdit* Field;
};

template <class TWindow>
TOpenField Open(QDateEdit* TWindow::*Field) {
    auto w = std::make_unique<TWindow>();
    QDateEdit* field = (*w).*Field;
    return {std::move(w), field};
}

// Clicks into Part (0 year, 1 month, 2 day) of the field and types Keys.
void TypeIntoPart(QDateEdit* Field, int Part, const char* Keys) {
    QLineEdit* text = Field->findChild<QLineEdit*>();
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, DatePartPoint(text, Part));
    QApplication::processEvents();   // the click's own handling runs to its end first
    QTest::keyClicks(Field, QString::fromLatin1(Keys));
}

// The date fields of the windows, each in its window.
struct TDateFieldCase {
    const char* Name;
    std::function<TOpenField()> Open;
};
const TDateFieldCase EveryDateField[] = {
    {"申购日期", [] { return Open<TAddShenGou>(&TAddShenGou::DateEdit); }},
    {"认购日期", [] { return Open<TAddRenGou>(&TAddRenGou::DateEdit); }},
    {"赎回日期", [] { return Open<TAddShuHui>(&TAddShuHui::ShuHuiDate); }},
    {"转换日期", [] { return Open<TAddZhuanTou>(&TAddZhuanTou::ZhuanTouDate); }},
    {"交易列表起始日期", [] { return Open<TCZZN>(&TCZZN::RzSDate); }},
    {"交易列表结束日期", [] { return Open<TCZZN>(&TCZZN::RzEDate); }},
    {"历史盈亏起始日期", [] { return Open<TLSYK>(&TLSYK::RzSDate); }},
};

TEST_F(DateFields, EveryDateFieldTakesTheDigitsTypedWhereTheUserClicked) {
    for (const TDateFieldCase& c : EveryDateField) {
        SCOPED_TRACE(c.Name);
        TOpenField open = c.Open();
        open.Field->setDate(QDate(2026, 12, 14));
        open.Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(open.Window.get()));
        TypeIntoPart(open.Field, 0, "2007");
        EXPECT_EQ(Iso(open.Field), "2007-12-14") << open.Field->text().toStdString();
        TypeIntoPart(open.Field, 1, "03");
        EXPECT_EQ(Iso(open.Field), "2007-03-14") << open.Field->text().toStdString();
        TypeIntoPart(open.Field, 2, "15");
        // Typed, then left: the field keeps what was typed.
        open.Field->clearFocus();
        EXPECT_EQ(Iso(open.Field), "2007-03-15") << open.Field->text().toStdString();
        EXPECT_EQ(open.Field->text(), QStringLiteral("2007-3-15"));

        // A click onto a part that is already selected, and a two-digit day typed over a one-digit one.
        TypeIntoPart(open.Field, 2, "9");
        TypeIntoPart(open.Field, 2, "28");
        EXPECT_EQ(Iso(open.Field), "2007-03-28") << open.Field->text().toStdString();
    }
}

const std::string WrongDate = "日期输入有误，请重新输入。";

std::string Shown(int32_t Date) {
    return QDate(Date / 10000, Date / 100 % 100, Date % 100).toString(QStringLiteral("yyyy-M-d")).toStdString();
}
std::string Text(const QDateEdit* Field) { return Field->text().toStdString(); }

TEST_F(DateFields, EveryDateFieldStoresTheDateTypedWholeWhereverTheClickLanded) {
    struct Typed {
        const char* Keys;
        int32_t Before;   // the date the field shows when the user clicks into it
        int32_t Stored;   // 0: refused, the field keeps Before
    };
    const Typed typed[] = {
        // As the field shows dates, and with the other separators or none.
        {"2007-2-5", 20261215, 20070205},
        {"2026-11-5", 20261215, 20261105},
        {"2007-03-15", 20070615, 20070315},
        {"2007-12-31", 20261215, 20071231},
        {"2007/03/15", 20261215, 20070315},
        {"2007.12.31", 20261215, 20071231},
        {"20070215", 20261215, 20070215},
        // A month that could take a second digit ends at the separator; the day is the one typed,
        // not the one shown before (31, which February does not have).
        {"2007-1-5", 20261231, 20070105},
        {"2007-10-5", 20261231, 20071005},
        {"2008-2-29", 20261215, 20080229},
        {"1999-1-9", 20261215, 19990109},
        // Dates that do not exist, and a day with a digit too many.
        {"2007-2-30", 20261215, 0},
        {"2007-2-29", 20261215, 0},
        {"2007-13-1", 20261215, 0},
        {"2007-0-5", 20261215, 0},
        {"2007-12-311", 20261215, 0},
    };
    for (const TDateFieldCase& w : EveryDateField) {
        SCOPED_TRACE(w.Name);
        TOpenField open = w.Open();
        open.Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(open.Window.get()));
        for (int part = 0; part < 3; ++part) {
            for (const Typed& t : typed) {
                SCOPED_TRACE(std::string(t.Keys) + " after a click into part " + std::to_string(part));
                SetDateInt(open.Field, t.Before);
                messages_.entries.clear();
                TypeIntoPart(open.Field, part, t.Keys);
                const int32_t expected = t.Stored ? t.Stored : t.Before;
                // Stored as the last key arrives, and kept once the user moves on.
                EXPECT_EQ(DateInt(open.Field), expected) << open.Field->text().toStdString();
                open.Field->clearFocus();
                EXPECT_EQ(DateInt(open.Field), expected) << open.Field->text().toStdString();
                EXPECT_EQ(Text(open.Field), Shown(expected));
                EXPECT_EQ(Said(), t.Stored ? "" : WrongDate);
            }
        }
    }
}

TEST_F(DateFields, ADateLeftHalfTypedIsRefusedAndTheFieldKeepsItsDate) {
    const std::unique_ptr<TAddShenGou> dialog = ShownPurchaseDialog();
    QDateEdit* field = dialog->DateEdit;
    for (const char* keys : {"200", "2007-0", "07-2-5"}) {
        SCOPED_TRACE(keys);
        SetDateInt(field, 20261215);
        messages_.entries.clear();
        TypeIntoPart(field, 0, keys);
        field->clearFocus();
        EXPECT_EQ(DateInt(field), 20261215) << Text(field);
        EXPECT_EQ(Text(field), "2026-12-15");
        EXPECT_EQ(Said(), WrongDate);
    }
}

// One notch of the mouse wheel up, over the middle of Field.
void Wheel(QDateEdit* Field) {
    const QPointF at = QRectF(Field->rect()).center();
    QWheelEvent wheel(at, Field->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Field, &wheel);
}

TEST_F(DateFields, TheKeysOfTheFieldKeepWorkingAroundADateTypedWhole) {
    const std::unique_ptr<TAddShenGou> dialog = ShownPurchaseDialog();
    QDateEdit* field = dialog->DateEdit;
    struct Steps {
        const char* Name;
        std::function<void()> Do;
        int32_t Stored;
        int32_t Before = 20261215;
    };
    const Steps cases[] = {
        // A wrong digit taken back with Backspace, while typing and before the day.
        {"backspace", [&] { TypeIntoPart(field, 1, "2007-2-6"); QTest::keyClick(field, Qt::Key_Backspace); QTest::keyClicks(field, "5"); }, 20070205},
        {"backspace over a separator", [&] { TypeIntoPart(field, 0, "2007-3"); QTest::keyClick(field, Qt::Key_Backspace); QTest::keyClicks(field, "2-5"); }, 20070205},
        // Shift pressed on its own between two keys does not end the typing.
        {"shift", [&] { TypeIntoPart(field, 0, "2007-1"); QTest::keyClick(field, Qt::Key_Shift); QTest::keyClicks(field, "2-5"); }, 20071205},
        // The arrow keys step the part the typing ended in, or the part clicked into.
        {"up after the date", [&] { TypeIntoPart(field, 2, "2007-2-5"); QTest::keyClick(field, Qt::Key_Up); }, 20070206},
        {"up after the year", [&] { TypeIntoPart(field, 0, "2007"); QTest::keyClick(field, Qt::Key_Up); }, 20070715, 20260615},
        {"down in the month", [&] { TypeIntoPart(field, 1, ""); QTest::keyClick(field, Qt::Key_Down); }, 20261115},
        {"wheel after the date", [&] { TypeIntoPart(field, 1, "2007-2-5"); Wheel(field); }, 20070206},
        // Escape leaves what was half typed, the field keeps its date.
        {"escape", [&] { TypeIntoPart(field, 0, "200"); QTest::keyClick(field, Qt::Key_Escape); }, 20261215},
        // A date the window sets ends the typing: the keys typed before it are not applied again.
        {"a date set by the window", [&] { TypeIntoPart(field, 0, "2007-1"); SetDateInt(field, 20200101); }, 20200101},
        // Another window in front for a moment: the typing goes on where it was.
        {"another window between the keys",
         [&] {
             TypeIntoPart(field, 0, "200");
             QWidget other;
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             other.close();
             dialog->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
             ASSERT_TRUE(WaitUntil("the focus back in the date", [&] { return field->hasFocus(); }));
             EXPECT_EQ(Text(field), "200-12-15");
             QTest::keyClicks(field, "7-1-5");
         },
         20070105},
    };
    for (const Steps& c : cases) {
        SCOPED_TRACE(c.Name);
        SetDateInt(field, c.Before);
        messages_.entries.clear();
        c.Do();
        EXPECT_EQ(DateInt(field), c.Stored) << field->text().toStdString();
        field->clearFocus();
        EXPECT_EQ(DateInt(field), c.Stored) << field->text().toStdString();
        EXPECT_EQ(Text(field), Shown(c.Stored));
        EXPECT_EQ(Said(), "");
    }
}

// A key that acts on the window while a date is being typed (Enter on the default button, a
// button's Alt key) acts on the date typed, and not at all when that date is refused: never on the
// date shown before.
TEST_F(DateFields, EnterOrAButtonKeyActsOnlyOnTheDateTyped) {
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    QDateEdit* field = MakeDateEdit(&window, "Date");
    layout->addWidget(field);
    auto* ok = new QPushButton(QStringLiteral("确定(&K)"), &window);
    ok->setDefault(true);
    layout->addWidget(ok);
    // The date the button saw when the key pressed it (a shortcut presses at once, clicks later).
    std::vector<int32_t> pressed;
    QObject::connect(ok, &QPushButton::pressed, &window, [&] { pressed.push_back(DateInt(field)); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Key {
        const char* Name;
        Qt::Key Code;
        Qt::KeyboardModifiers Modifiers;
    };
    struct Typed {
        const char* Keys;
        int32_t Stored;   // 0: refused
    };
    for (const Key key : {Key{"Enter", Qt::Key_Return, Qt::NoModifier}, Key{"Alt+K", Qt::Key_K, Qt::AltModifier}}) {
        SCOPED_TRACE(key.Name);
        for (const Typed& t : {Typed{"2007-2-5", 20070205}, Typed{"2007-2-30", 0}, Typed{"200", 0}}) {
            SCOPED_TRACE(t.Keys);
            SetDateInt(field, 20261215);
            messages_.entries.clear();
            pressed.clear();
            TypeIntoPart(field, 0, t.Keys);
            QTest::keyClick(field, key.Code, key.Modifiers);
            EXPECT_EQ(pressed, t.Stored ? std::vector<int32_t>{t.Stored} : std::vector<int32_t>{});
            EXPECT_EQ(Said(), t.Stored ? "" : WrongDate);
            EXPECT_EQ(DateInt(field), t.Stored ? t.Stored : 20261215);
            ASSERT_TRUE(WaitUntil("the button up again", [&] { return !ok->isDown(); }));
        }
    }
}

// With a Chinese input method on, the keys come as committed text, in half-width or full-width
// forms, one key or the whole date at a time.
TEST_F(DateFields, ADateCommittedByAnInputMethodIsTheDateTyped) {
    const std::unique_ptr<TAddShenGou> dialog = ShownPurchaseDialog();
    QDateEdit* field = dialog->DateEdit;
    const auto commit = [&](const QString& Text) {
        QInputMethodEvent event;
        event.setCommitString(Text);
        QApplication::sendEvent(field, &event);
    };
    struct Committed {
        QString Text;
        bool KeyByKey;
        int32_t Stored;   // 0: refused
    };
    const Committed cases[] = {
        {QStringLiteral("2007-2-5"), true, 20070205},
        {QStringLiteral("２００７－１２－３１"), false, 20071231},
        {QStringLiteral("２００７。３。１５"), true, 20070315},
        {QStringLiteral("2007/2/30"), false, 0},
    };
    for (const Committed& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        SetDateInt(field, 20261215);
        messages_.entries.clear();
        TypeIntoPart(field, 1, "");
        if (c.KeyByKey)
            for (const QChar k : c.Text) commit(QString(k));
        else
            commit(c.Text);
        field->clearFocus();
        EXPECT_EQ(DateInt(field), c.Stored ? c.Stored : 20261215) << Text(field);
        EXPECT_EQ(Said(), c.Stored ? "" : WrongDate);
    }
}

TEST_F(DateFields, AFieldShowingNoDateTakesTheYearTyped) {
    TAddShenGou dialog;
    dialog.InitDialog();
    SetDateInt(dialog.DateEdit, 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_EQ(dialog.DateEdit->date(), EmptyDateValue());
    QLineEdit* text = dialog.DateEdit->findChild<QLineEdit*>();
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, text->rect().center());
    QApplication::processEvents();
    QTest::keyClicks(dialog.DateEdit, QStringLiteral("2007"));
    EXPECT_EQ(dialog.DateEdit->date().year(), 2007) << text->text().toStdString();
    TypeIntoPart(dialog.DateEdit, 1, "6");
    TypeIntoPart(dialog.DateEdit, 2, "1");
    dialog.DateEdit->clearFocus();
    EXPECT_EQ(DateInt(dialog.DateEdit), 20070601) << text->text().toStdString();

    // A date that does not exist, typed into the blank field: it stays blank.
    SetDateInt(dialog.DateEdit, 0);
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, text->rect().center());
    QApplication::processEvents();
    QTest::keyClicks(dialog.DateEdit, QStringLiteral("2007-2-30"));
    dialog.DateEdit->clearFocus();
    EXPECT_EQ(dialog.DateEdit->date(), EmptyDateValue()) << Text(dialog.DateEdit);
    EXPECT_EQ(Text(dialog.DateEdit), " ");
    EXPECT_EQ(Said(), WrongDate);
}

}  // namespace
