#include "uClockLabel.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

TClockLabel::TClockLabel(int MinimumWidth, QWidget* Parent) : QLabel(Parent), FMinimumWidth(MinimumWidth) {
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

void TClockLabel::updateTimer() {
    QWidget* w = window();
    if (w != FWatchedWindow) {
        // Minimising changes the window's state without hiding the label: the window is watched.
        if (FWatchedWindow) FWatchedWindow->removeEventFilter(this);
        FWatchedWindow = w;
        if (FWatchedWindow && FWatchedWindow != this) FWatchedWindow->installEventFilter(this);
    }
    WatchCover(w, isVisible());
    const bool seen = isVisible() && !(w && w->isMinimized()) && !isCovered();
    if (seen && !FTimer.isActive()) {
        showTime();
        FTimer.start();
    }
    if (!seen && FTimer.isActive()) FTimer.stop();
}

bool TClockLabel::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FWatchedWindow && Event->type() == QEvent::WindowStateChange) updateTimer();
    return QLabel::eventFilter(Watched, Event);
}

void TClockLabel::showEvent(QShowEvent* Event) {
    QLabel::showEvent(Event);
    updateTimer();
}

void TClockLabel::hideEvent(QHideEvent* Event) {
    QLabel::hideEvent(Event);
    FTimer.stop();
}

void TClockLabel::changeEvent(QEvent* Event) {
    QLabel::changeEvent(Event);
    switch (Event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        fixSize();
        break;
    case QEvent::ParentChange:
    case QEvent::WindowStateChange:
        updateTimer();
        break;
    default:
        break;
    }
}
