#pragma once
// The one date field of the suite: dates shown as yyyy-M-d, a calendar to pick from, and a lowest
// date that stands for "no date" and shows blank.
//
// It takes a date as a person types it. Whatever part the click landed in (year, month or day),
// the digits typed replace that part, or, when they begin with a year ("2007-2-5", "2007/03/15",
// "2007.12.31", "20070215"), make the whole date. A part that cannot take another digit (a year's
// fourth, a month of 2 to 9 or of two digits) hands the next digit to the part after it, and a
// separator typed right then moves no further; a separator after a part that could take more
// closes it. The field holds what the keys typed so far make, the parts not typed kept from the
// date shown before (a day too long for the month typed ends at its last day). A date that does
// not exist, or a typing left while it does not make a date ("200", a month "0"), is refused with
// a message and the field goes back to the date it showed before the typing. A click, leaving the
// field, the wheel, Enter and a button's shortcut end the typing first, so that they act on the
// date typed; Escape and Backspace take keys back. Text an input method commits (full-width
// digits, "。") counts as the keys typed.
//
// Qt's own date editor moves on after a part filled itself and again at the separator typed next,
// so "2007-2-5" became 2007-12-25 there, and a click put the caret inside a part whose digits then
// made a five-digit year. Here the keys typed since the click are read as a whole, each time one
// arrives; the editor's text shows them while the typing goes on.
#include <QDate>
#include <QDateEdit>
#include <QString>

class TDateField : public QDateEdit {
    Q_OBJECT
public:
    explicit TDateField(QWidget* Parent = nullptr);

    // The date that stands for "no date" (the field shows it blank).
    static QDate NoDate() { return QDate(1899, 12, 30); }
    // What the user is told when a typed date is refused.
    static QString WrongDateText();

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    struct TReading;
    bool ShowsSpecialValue() const;
    void SelectPartAtCaret();
    void SelectPart(int Part);

    // The typing since the click: the keys ('-' for every separator), the part they began in, the
    // date they are typed over and the one the field held before them (blank or not).
    bool Typing() const { return !FKeys.isEmpty(); }
    void Type(QChar Key);
    void TakeBack();
    // Digits and separators an input method committed, typed as keys; false for other text.
    bool TakeCommittedText(QInputMethodEvent* Event);
    TReading Read(bool Final) const;
    void Show(const TReading& Reading);
    // Ends the typing: the date typed stays, or it is refused (false).
    bool Finish();
    // Ends the typing without a word: the field goes back to the date before it.
    void Drop();
    void Refuse();
    void Hold(const QDate& Date);
    void ShowHeld();

    QString FKeys;
    int FStartPart = 0;
    QDate FStart;
    QDate FBefore;
    // After a refusal the digits, separators, Enter and shortcuts typed next were typed before the
    // message was seen: they do nothing until the user starts again (a click, the focus coming
    // back, another key).
    bool FRefused = false;
    bool FOwnChange = false;
};
