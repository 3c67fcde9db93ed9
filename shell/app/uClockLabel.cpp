#include "uClockLabel.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

TClockLabel::TClockLabel(int MinimumWidth, QWidget* Parent) : TSeenPart(Parent), FMinimumWidth(MinimumWidth) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    FTimer.setInterval(1000);
    connect(&FTimer, &QTimer::timeout, this, &TClockLabel::showTime);
    fixSize();
    showTime();
}

QString TClockLabel::TimeText(const QDateTime& Time) { return Time.toString(QStringLiteral("yyyy-M-d H:mm:ss")); }

void TClockLabel::showTime() { setText(TimeText(QDateTime::currentDateTime())); }

void TClockLabel::fixSize() {
    // The widest text: every digit the widest one of the font, month, day and hour of two digits.
    const QFontMetrics fm(font());
    QChar widest = QLatin1Char('0');
    for (char d = '1'; d <= '9'; ++d)
        if (fm.horizontalAdvance(QLatin1Char(d)) > fm.horizontalAdvance(widest)) widest = QLatin1Char(d);
    QString sample = QStringLiteral("0000-00-00 00:00:00");
    for (QChar& c : sample)
        if (c == QLatin1Char('0')) c = widest;
    // The label's own size for that text (margins, frame, indent), read with the limits lifted.
    const QString keep = text();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QLabel::setText(sample);
    const QSize hint = sizeHint();
    QLabel::setText(keep);
    // As tall as the status bar's row of texts (a text's height and its 2-pixel margins), so the
    // label fills the row and its text sits where a stretched label would put it.
    setFixedSize(std::max(FMinimumWidth, hint.width()), std::max(hint.height(), fm.height() + 4));
}

void TClockLabel::changeEvent(QEvent* Event) {
    TSeenPart::changeEvent(Event);
    if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange) fixSize();
}
