#include "uDateField.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

#include "MessageService.h"

namespace {

constexpr int Year = 0, Month = 1, Day = 2;
// The dates the suite's files can hold.
constexpr int FirstYear = 1900, LastYear = 2099;

int DigitsOf(int Part) { return Part == Year ? 4 : 2; }

int PartOf(QDateTimeEdit::Section Section) {
    if (Section == QDateTimeEdit::MonthSection) return Month;
    if (Section == QDateTimeEdit::DaySection) return Day;
    return Year;
}

QDateTimeEdit::Section SectionOf(int Part) {
    if (Part == Month) return QDateTimeEdit::MonthSection;
    if (Part == Day) return QDateTimeEdit::DaySection;
    return QDateTimeEdit::YearSection;
}

// A digit, '-' for a separator ("-", "/" or "."), or a null character for anything else. A
// Chinese input method may give the full-width forms, and "。" for the full stop.
QChar DateChar(QChar C) {
    const char16_t c = C.unicode();
    if (c >= u'0' && c <= u'9') return C;
    if (c >= u'\uFF10' && c <= u'\uFF19') return QChar(u'0' + (c - u'\uFF10'));
    switch (c) {
    case u'-':
    case u'/':
    case u'.':
    case u'\uFF0D':
    case u'\uFF0F':
    case u'\uFF0E':
    case u'\u3002':
        return QLatin1Char('-');
    default:
        return {};
    }
}

QChar DateKey(const QKeyEvent* Event) {
    if (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    const QString text = Event->text();
    return text.size() == 1 ? DateChar(text.at(0)) : QChar();
}

// Shift, Control, Alt and their kin, pressed on their own before the key they change.
bool ModifierKey(const QKeyEvent* Event) {
    switch (Event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// Keys that begin with a year: three digits or more before any separator, starting as the years
// of the field do. No month or day has three digits.
bool BeginsWithYear(const QString& Keys) {
    qsizetype run = 0;
    while (run < Keys.size() && Keys.at(run).isDigit()) ++run;
    return run >= 3 && (Keys.startsWith(QLatin1String("19")) || Keys.startsWith(QLatin1String("20")));
}

// Keys that may still turn out to begin a year when more come ("1", "19", "2", "20").
bool MayBeginYear(const QString& Keys) {
    return Keys.size() <= 2 && (QLatin1String("19").startsWith(Keys) || QLatin1String("20").startsWith(Keys));
}

}  // namespace

struct TDateField::TReading {
    QString Digits[3];   // typed into the year, the month and the day
    int Current = Year;  // the part the next digit goes to
    bool Wrong = false;  // the keys make no date, and more keys cannot mend that
    QDate Date;          // what the field holds meanwhile
};

QString TDateField::WrongDateText() { return QStringLiteral("日期输入有误，请重新输入。"); }

TDateField::TDateField(QWidget* Parent) : QDateEdit(Parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-M-d"));
    setDateRange(NoDate(), QDate(LastYear, 12, 31));
    setSpecialValueText(QStringLiteral(" "));
    lineEdit()->installEventFilter(this);
    // A date set from outside (a window filling its fields) ends a typing under way.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!FOwnChange) FKeys.clear();
    });
}

bool TDateField::ShowsSpecialValue() const { return !specialValueText().isEmpty() && date() == minimumDate(); }

void TDateField::SelectPartAtCaret() {
    // A drag that selected text keeps its selection; a field that lost its focus meanwhile is left.
    if (!hasFocus() || lineEdit()->hasSelectedText() || ShowsSpecialValue() || Typing()) return;
    // The editor follows the caret: its current part is the one the click put the caret in.
    const Section part = currentSection();
    if (part != NoSection) setSelectedSection(part);
}

void TDateField::SelectPart(int Part) {
    if (hasFocus() && !ShowsSpecialValue()) setSelectedSection(SectionOf(Part));
}

TDateField::TReading TDateField::Read(bool Final) const {
    TReading r;
    r.Current = FStartPart != Year && BeginsWithYear(FKeys) ? Year : FStartPart;
    const auto year = [&] { return r.Digits[Year].size() == 4 ? r.Digits[Year].toInt() : FStart.year(); };
    const auto month = [&] {
        const int m = r.Digits[Month].toInt();
        return m >= 1 && m <= 12 ? m : FStart.month();
    };
    const auto daysIn = [&] { return QDate(year(), month(), 1).daysInMonth(); };
    // The digits of Part are a value of it, or the beginning of one.
    const auto fits = [&](int Part) {
        const QString& d = r.Digits[Part];
        const int v = d.toInt();
        if (Part == Year) return d.size() < 4 || (v >= FirstYear && v <= LastYear);
        if (d.size() == 2 && v == 0) return false;
        return v <= (Part == Month ? 12 : daysIn());
    };
    const auto complete = [&](int Part) {
        const QString& d = r.Digits[Part];
        return Part == Year ? d.size() == 4 : d.toInt() >= 1;
    };

    // A separator ends the part typed into. A part that filled itself has handed on already, so
    // the separator typed right after it finds nothing typed in the next part and moves no further.
    bool closed = false;   // a separator ended the day
    for (const QChar k : FKeys) {
        QString& d = r.Digits[r.Current];
        if (k.isDigit()) {
            if (closed || d.size() == DigitsOf(r.Current)) {
                r.Wrong = true;
                break;
            }
            d += k;
            if (!fits(r.Current)) {
                r.Wrong = true;
                break;
            }
            const bool full = d.size() == DigitsOf(r.Current) || (r.Current == Month && d.toInt() >= 2);
            if (full && r.Current != Day) ++r.Current;
        } else if (!d.isEmpty()) {
            if (!complete(r.Current)) {
                r.Wrong = true;
                break;
            }
            if (r.Current == Day)
                closed = true;
            else
                ++r.Current;
        }
    }
    if (Final)
        for (int part = Year; part <= Day; ++part)
            if (!r.Digits[part].isEmpty() && !complete(part)) r.Wrong = true;
    // A month "19" typed so far may be the beginning of "1999-…": the next key tells.
    if (!Final && r.Wrong && FStartPart != Year && MayBeginYear(FKeys)) r.Wrong = false;

    const int day = r.Digits[Day].toInt();
    r.Date = QDate(year(), month(), day >= 1 && day <= daysIn() ? day : std::min(FStart.day(), daysIn()));
    return r;
}

void TDateField::Hold(const QDate& Date) {
    const bool own = FOwnChange;
    FOwnChange = true;
    setDate(Date);
    FOwnChange = own;
}

void TDateField::ShowHeld() {
    // The editor draws its text anew only when its date changes.
    const QSignalBlocker block(lineEdit());
    lineEdit()->setText(ShowsSpecialValue() ? specialValueText() : textFromDateTime(dateTime()));
}

void TDateField::Show(const TReading& Reading) {
    Hold(Reading.Date);
    const int held[3] = {Reading.Date.year(), Reading.Date.month(), Reading.Date.day()};
    QString parts[3];
    for (int part = Year; part <= Day; ++part)
        parts[part] = Reading.Digits[part].isEmpty() ? QString::number(held[part]) : Reading.Digits[part];
    qsizetype at = 0;
    for (int part = Year; part < Reading.Current; ++part) at += parts[part].size() + 1;
    // The keys as typed ("03", "200"), which the editor would not show: its signals stay quiet, so
    // that it does not read the text back meanwhile.
    QLineEdit* edit = lineEdit();
    const QSignalBlocker block(edit);
    edit->setText(parts[Year] + QLatin1Char('-') + parts[Month] + QLatin1Char('-') + parts[Day]);
    if (Reading.Digits[Reading.Current].isEmpty())
        edit->setSelection(int(at), int(parts[Reading.Current].size()));
    else
        edit->setCursorPosition(int(at + parts[Reading.Current].size()));
}

void TDateField::Type(QChar Key) {
    if (!Typing()) {
        if (Key == QLatin1Char('-')) return;   // nothing typed yet: no part for the separator to end
        FBefore = date();
        const bool blank = ShowsSpecialValue();
        // A blank field shows a date to type into, from the year.
        FStart = blank ? std::clamp(QDate::currentDate(), QDate(FirstYear, 1, 1), maximumDate()) : FBefore;
        FStartPart = blank ? Year : PartOf(currentSection());
    }
    FKeys += Key;
    const TReading r = Read(false);
    if (r.Wrong) return Refuse();
    Show(r);
}

void TDateField::TakeBack() {
    FKeys.chop(1);
    if (!Typing()) {
        Drop();
        SelectPart(FStartPart);
        return;
    }
    const TReading r = Read(false);
    if (r.Wrong) return Refuse();
    Show(r);
}

bool TDateField::Finish() {
    if (!Typing()) return true;
    const TReading r = Read(true);
    FKeys.clear();
    if (r.Wrong) {
        Refuse();
        return false;
    }
    Hold(r.Date);
    ShowHeld();
    SelectPart(r.Current);
    return true;
}

void TDateField::Drop() {
    FKeys.clear();
    Hold(FBefore);
    ShowHeld();
}

void TDateField::Refuse() {
    Drop();
    FRefused = true;
    SelectPart(FStartPart);
    MessageService::current().information(WrongDateText());
}

bool TDateField::event(QEvent* Event) {
    // An input method that is on hands over what the keys typed as text (the spin box would give
    // it to its editor straight away).
    if (Event->type() == QEvent::InputMethod && TakeCommittedText(static_cast<QInputMethodEvent*>(Event))) return true;
    // A shortcut (a button's Alt key) acts on the date typed: the typing ends first, and a date
    // refused keeps the shortcut from acting on the one shown before (the key then comes to the
    // field as a key, which the field does not use).
    if (Event->type() == QEvent::ShortcutOverride && !ModifierKey(static_cast<QKeyEvent*>(Event)) &&
        (static_cast<QKeyEvent*>(Event)->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        (FRefused || !Finish())) {
        Event->accept();
        return true;
    }
    return QDateEdit::event(Event);
}

bool TDateField::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == lineEdit() && Event->type() == QEvent::MouseButtonPress) {
        // A click ends the typing; the editor then places the caret in the date as it shows it.
        Finish();
        FRefused = false;
    }
    if (Watched == lineEdit() && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        // The editor places the caret (and drops a selection clicked into) as it handles the
        // click; the part is selected after that, before any key typed next is handled.
        QMetaObject::invokeMethod(this, [this] { SelectPartAtCaret(); }, Qt::QueuedConnection);
    }
    return QDateEdit::eventFilter(Watched, Event);
}

void TDateField::keyPressEvent(QKeyEvent* Event) {
    if (ModifierKey(Event)) return QDateEdit::keyPressEvent(Event);
    const QChar key = DateKey(Event);
    const bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    if (FRefused && (!key.isNull() || enter)) {
        Event->accept();
        return;
    }
    FRefused = false;
    if (!key.isNull()) {
        Type(key);
        Event->accept();
        return;
    }
    if (Event->key() == Qt::Key_Backspace && Typing() && !(Event->modifiers() & ~Qt::KeypadModifier)) {
        TakeBack();
        Event->accept();
        return;
    }
    if (Typing()) {
        // Escape takes back what was typed, and only that; Enter, Tab and the arrows act on the
        // date typed, or on nothing when it was refused.
        if (Event->key() == Qt::Key_Escape) {
            const int part = FStartPart;
            Drop();
            SelectPart(part);
            Event->accept();
            return;
        }
        if (!Finish()) {
            Event->accept();
            return;
        }
    }
    QDateEdit::keyPressEvent(Event);
}

bool TDateField::TakeCommittedText(QInputMethodEvent* Event) {
    const QString text = Event->commitString();
    if (text.isEmpty() || !Event->preeditString().isEmpty() ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return !DateChar(c).isNull(); }))
        return false;
    for (const QChar c : text) {
        if (FRefused) break;
        Type(DateChar(c));
    }
    Event->accept();
    return true;
}

void TDateField::focusInEvent(QFocusEvent* Event) {
    QDateEdit::focusInEvent(Event);
    // Back in a window left while typing: the typing goes on where it was.
    if (Typing())
        Show(Read(false));
    else
        FRefused = false;
}

void TDateField::focusOutEvent(QFocusEvent* Event) {
    // Another window coming to the front leaves the typing as it is; anything else ends it.
    if (Event->reason() != Qt::ActiveWindowFocusReason) Finish();
    QDateEdit::focusOutEvent(Event);
}

void TDateField::wheelEvent(QWheelEvent* Event) {
    if (!Finish()) {
        Event->accept();
        return;
    }
    QDateEdit::wheelEvent(Event);
}
