#include "uDateField.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

TDateField::TDateField(QWidget* Parent) : QDateEdit(Parent) { lineEdit()->installEventFilter(this); }

bool TDateField::ShowsSpecialValue() const { return !specialValueText().isEmpty() && date() == minimumDate(); }

void TDateField::SelectPartAtCaret() {
    // A drag that selected text keeps its selection; a field that lost its focus meanwhile is left.
    if (!hasFocus() || lineEdit()->hasSelectedText() || ShowsSpecialValue()) return;
    // The editor follows the caret: its current part is the one the click put the caret in.
    const Section part = currentSection();
    if (part != NoSection) setSelectedSection(part);
}

bool TDateField::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == lineEdit() && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        // The editor places the caret (and drops a selection clicked into) as it handles the
        // click; the part is selected after that, before any key typed next is handled.
        QMetaObject::invokeMethod(this, [this] { SelectPartAtCaret(); }, Qt::QueuedConnection);
    }
    return QDateEdit::eventFilter(Watched, Event);
}

void TDateField::keyPressEvent(QKeyEvent* Event) {
    const QString text = Event->text();
    if (ShowsSpecialValue() && text.size() == 1 && text.at(0).isDigit() && !(Event->modifiers() & Qt::ControlModifier)) {
        // The blank field shows a date to type into, the year selected for the digit.
        setDate(QDate::currentDate());
        setSelectedSection(YearSection);
    }
    QDateEdit::keyPressEvent(Event);
}
