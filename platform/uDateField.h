#pragma once
// A date field that takes digits where the user clicked. Qt's date editor replaces a part of the
// date (year, month, day) only while that part is selected, which happens after an arrow key or a
// tab but not after a click: digits typed at a caret inside "2026" would make a five-digit year
// and are refused, so the field kept its date. Here a click selects the part under it, and the
// digits typed next replace that part (the editor moves on to the next part once one is complete).
// A field that shows its special value (a blank "no date") takes a first digit as the start of a
// year, from today's date.
#include <QDateEdit>

class TDateField : public QDateEdit {
    Q_OBJECT
public:
    explicit TDateField(QWidget* Parent = nullptr);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    bool ShowsSpecialValue() const;
    void SelectPartAtCaret();
};
