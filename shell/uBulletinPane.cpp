/*
 * Scrolls one line of text leftwards: the timer calls step, which moves FOffset one pixel left and
 * wraps it to the right edge, and paintEvent draws a cached picture of the text at FOffset. The
 * picture and the text width are computed lazily and dropped when the text, font, palette or style
 * change. updateTimer decides whether the timer runs. It runs only while the pane is visible, its
 * top-level window is not minimised, the application is active and, under X11, that window is not
 * fully obscured. The pane learns this from visibility notices that watchVisibility requests and
 * nativeEventFilter reads.
 */
#include "uBulletinPane.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include <xcb/xcb.h>

TBulletinPane::TBulletinPane(QWidget* Parent) : QWidget(Parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::blue);
    setPalette(pal);
    // The timer is not started here; the first showEvent reaches updateTimer, which starts it.
    FTimer.setInterval(30);
    connect(&FTimer, &QTimer::timeout, this, &TBulletinPane::step);
    // A text moving in a window nobody is working in costs a repaint every step for nothing: the
    // marquee stands while another program has the focus and moves on when the suite gets it back.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
            FAppActive = State == Qt::ApplicationActive;
            updateTimer();
        });
    // The filter sees every native event of the process; nativeEventFilter keeps only visibility
    // notices of the watched window.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TBulletinPane::~TBulletinPane() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TBulletinPane::watchVisibility() {
    QWidget* w = FWatchedWindow;
    // Testing WA_WState_Created before winId() keeps this from creating a native window for a
    // window that has none yet.
    if (!w || !w->testAttribute(Qt::WA_WState_Created) || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    const auto wid = static_cast<xcb_window_t>(w->winId());
    // FVisibilityWindow records which native window already carries the added mask; updateTimer
    // resets it when the top-level changes.
    if (wid == FVisibilityWindow) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    // Qt's own event mask of the window stays; the visibility notices are added to it.
    xcb_get_window_attributes_reply_t* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, wid), nullptr);
    if (!attrs) return;
    const uint32_t mask = attrs->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attrs);
    xcb_change_window_attributes(c, wid, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    FVisibilityWindow = wid;
}

bool TBulletinPane::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) {
    if (EventType != "xcb_generic_event_t" || !Message || !FWatchedWindow) return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(Message);
    // Masking with 0x7f drops the bit that marks an event sent by another client, so such notices
    // count too.
    if ((e->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY) return false;
    const auto* v = static_cast<const xcb_visibility_notify_event_t*>(Message);
    if (!FWatchedWindow->testAttribute(Qt::WA_WState_Created) || v->window != static_cast<xcb_window_t>(FWatchedWindow->winId()))
        return false;
    // Only a fully obscured window stops the marquee; a partly covered one keeps moving.
    FCovered = v->state == XCB_VISIBILITY_FULLY_OBSCURED;
    updateTimer();
    return false;   // Qt sees the notice too
}

void TBulletinPane::setText(const QString& Text) {
    FText = Text;
    dropPicture();
    // A new text starts just beyond the right edge.
    FOffset = width();
    update();
}

QSize TBulletinPane::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(FText) + 8, fm.height() + 4};
}

QSize TBulletinPane::minimumSizeHint() const {
    const QFontMetrics fm(font());
    return {40, fm.height() + 4};
}

void TBulletinPane::dropPicture() {
    FPicture = QPixmap();
    FTextWidth = -1;
}

const QPixmap& TBulletinPane::picture() {
    if (FTextWidth < 0) FTextWidth = QFontMetrics(font()).horizontalAdvance(FText);
    const qreal ratio = devicePixelRatioF();
    // The picture is rebuilt when the screen's pixel ratio or the pane's height changes; a width
    // change does not matter, since the picture is as wide as the text.
    if (FPicture.isNull() || FPicture.devicePixelRatio() != ratio || FPicture.deviceIndependentSize().height() != height()) {
        // The text as the pane always drew it: single line, vertically centred over the pane's
        // height, in the window-text colour on a transparent ground.
        const QSize size(FTextWidth + 2, std::max(1, height()));
        // The pixmap is sized in device pixels and tagged with the ratio, so it paints at logical
        // size without blurring.
        FPicture = QPixmap(size * ratio);
        FPicture.setDevicePixelRatio(ratio);
        FPicture.fill(Qt::transparent);
        QPainter p(&FPicture);
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, FText);
    }
    return FPicture;
}

void TBulletinPane::step() {
    // The width is computed here too, because a step may come before any paint has cached it.
    if (FTextWidth < 0) FTextWidth = QFontMetrics(font()).horizontalAdvance(FText);
    --FOffset;
    // Example: a text 200 wide in a pane 300 wide moves from 300 down to -200; at -201 it jumps
    // back to 300.
    if (FOffset < -FTextWidth) FOffset = width();
    update();
}

void TBulletinPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(FOffset, 0, picture());
}

void TBulletinPane::mouseReleaseEvent(QMouseEvent* Event) {
    // A click counts only when the button is released inside the pane, so pressing and dragging
    // out cancels it.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) emit clicked();
    QWidget::mouseReleaseEvent(Event);
}

void TBulletinPane::updateTimer() {
    QWidget* w = window();
    if (w != FWatchedWindow) {
        // Minimising changes the window's state without hiding the pane: the window is watched.
        if (FWatchedWindow) FWatchedWindow->removeEventFilter(this);
        FWatchedWindow = w;
        // When the pane is itself the top-level, its own show and hide already arrive through
        // showEvent and hideEvent, so it installs no filter on itself.
        if (FWatchedWindow && FWatchedWindow != this) FWatchedWindow->installEventFilter(this);
        FVisibilityWindow = 0;
        FCovered = false;
    }
    if (isVisible()) watchVisibility();
    // Worked case: a pane shown in a minimised window gives seen false, so the timer stays
    // stopped.
    const bool seen = isVisible() && !(w && w->isMinimized()) && FAppActive && !FCovered;
    if (seen && !FTimer.isActive()) FTimer.start();
    if (!seen && FTimer.isActive()) FTimer.stop();
}

void TBulletinPane::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    updateTimer();
}

void TBulletinPane::hideEvent(QHideEvent* Event) {
    QWidget::hideEvent(Event);
    FTimer.stop();
}

void TBulletinPane::changeEvent(QEvent* Event) {
    switch (Event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        // The cached picture depends on the font, the window-text colour and the style, so all
        // three drop it.
        dropPicture();
        update();
        break;
    case QEvent::ParentChange:
    // A new parent may move the pane under another top-level window, which must then be watched
    // instead.
    case QEvent::WindowStateChange:
        updateTimer();
        break;
    default:
        break;
    }
    QWidget::changeEvent(Event);
}

bool TBulletinPane::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FWatchedWindow) {
        const QEvent::Type t = Event->type();
        // Show and Hide of the window are also caught, since a hidden window does not always send
        // the pane its own events.
        if (t == QEvent::WindowStateChange || t == QEvent::Show || t == QEvent::Hide) updateTimer();
    }
    return QWidget::eventFilter(Watched, Event);
}
