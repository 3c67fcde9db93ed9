// The date fields of the account book take digits where the user clicked: a click into the year,
// the month or the day, then the digits, part by part, in every window that has a date field; a
// field that shows no date takes a year typed into it. (The same with real X events at a typist's
// pace: tests/accountbook/x11.)
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

#include "LineEditPoints.h"
#include "QuendalFixture.h"
#include "frmCZZN.h"
#include "frmLSYK.h"
#include "frmRenGou.h"
#include "frmShenGou.h"
#include "frmShuHui.h"
#include "frmZhuanTou.h"
#include "uTradeDialogParts.h"

namespace {

class DateFields : public QuendalTest {};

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

// Clicks into Part (0 year, 1 month, 2 day) of the field and types Digits.
void TypeIntoPart(QDateEdit* Field, int Part, const char* Digits) {
    QLineEdit* text = Field->findChild<QLineEdit*>();
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, DatePartPoint(text, Part));
    QApplication::processEvents();   // the click's own handling runs to its end first
    QTest::keyClicks(Field, QString::fromLatin1(Digits));
}

TEST_F(DateFields, EveryDateFieldTakesTheDigitsTypedWhereTheUserClicked) {
    struct Case {
        const char* Name;
        std::function<TOpenField()> Open;
    };
    const Case cases[] = {
        {"申购日期", [] { return Open<TAddShenGou>(&TAddShenGou::DateEdit); }},
        {"认购日期", [] { return Open<TAddRenGou>(&TAddRenGou::DateEdit); }},
        {"赎回日期", [] { return Open<TAddShuHui>(&TAddShuHui::ShuHuiDate); }},
        {"转换日期", [] { return Open<TAddZhuanTou>(&TAddZhuanTou::ZhuanTouDate); }},
        {"交易列表起始日期", [] { return Open<TCZZN>(&TCZZN::RzSDate); }},
        {"历史盈亏起始日期", [] { return Open<TLSYK>(&TLSYK::RzSDate); }},
    };
    for (const Case& c : cases) {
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
}

}  // namespace
