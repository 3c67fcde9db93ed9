#include "uClockLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>

#include <xcb/xcb.h>

namespace {

xcb_connection_t* XConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

TClockLabel::TClockLabel(int MinimumWidth, QWidget* Parent) : QLabel(Parent), FMinimumWidth(MinimumWidth) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    FTimer.setInterval(1000);
    connect(&FTimer, &QTimer::timeout, this, &TClockLabel::showTime);
    fixSize();
    showTime();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TClockLabel::~TClockLabel() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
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

void TClockLabel::watchVisibility() {
    QWidget* w = FWatchedWindow;
    if (!w || !w->testAttribute(Qt::WA_WState_Created)) return;
    xcb_connection_t* c = XConnection();
    if (!c) return;
    const auto wid = static_cast<xcb_window_t>(w->winId());
    if (wid == FVisibilityWindow) return;
    // Qt's own event mask of the window stays; the visibility notices are added to it.
    xcb_get_window_attributes_reply_t* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, wid), nullptr);
    if (!attrs) return;
    const uint32_t mask = attrs->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attrs);
    xcb_change_window_attributes(c, wid, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    FVisibilityWindow = wid;
}

bool TClockLabel::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) {
    if (EventType != "xcb_generic_event_t" || !Message || !FWatchedWindow) return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(Message);
    if ((e->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY) return false;
    const auto* v = static_cast<const xcb_visibility_notify_event_t*>(Message);
    if (!FWatchedWindow->testAttribute(Qt::WA_WState_Created) || v->window != static_cast<xcb_window_t>(FWatchedWindow->winId()))
        return false;
    FCovered = v->state == XCB_VISIBILITY_FULLY_OBSCURED;
    updateTimer();
    return false;   // Qt and the status bar's other parts see the notice too
}

void TClockLabel::updateTimer() {
    QWidget* w = window();
    if (w != FWatchedWindow) {
        // Minimising changes the window's state without hiding the label: the window is watched.
        if (FWatchedWindow) FWatchedWindow->removeEventFilter(this);
        FWatchedWindow = w;
        if (FWatchedWindow && FWatchedWindow != this) FWatchedWindow->installEventFilter(this);
        FVisibilityWindow = 0;
        FCovered = false;
    }
    if (isVisible()) watchVisibility();
    const bool seen = isVisible() && !(w && w->isMinimized()) && !FCovered;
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
