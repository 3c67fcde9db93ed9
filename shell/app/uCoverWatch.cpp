/*
 * Tracks whether one watched window is wholly covered. WatchCover records the window and, once its
 * native window exists, adds visibility notices to its X event mask; the native event filter turns
 * each notice for that window into FCovered and calls CoverChanged. The filter is installed on the
 * application for as long as the object lives, so an application must exist before one is built.
 */
#include "uCoverWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>

#include <xcb/xcb.h>

xcb_connection_t* XcbConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

TCoverWatch::TCoverWatch() { QCoreApplication::instance()->installNativeEventFilter(this); }

TCoverWatch::~TCoverWatch() {
    // The application may be destroyed before this object; then there is no filter list to leave.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TCoverWatch::WatchCover(QWidget* Window, bool Ask) {
    if (Window != FCoverWindow) {
        FCoverWindow = Window;
        FVisibilityWindow = 0;
        FCovered = false;
    }
    QWidget* w = FCoverWindow;
    // winId() would create the native window, so nothing is asked before Qt has made it.
    if (!Ask || !w || !w->testAttribute(Qt::WA_WState_Created)) return;
    xcb_connection_t* c = XcbConnection();
    if (!c) return;
    const auto wid = static_cast<xcb_window_t>(w->winId());
    if (wid == FVisibilityWindow) return;
    // Qt's own event mask of the window stays; the visibility notices are added to it.
    xcb_get_window_attributes_reply_t* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, wid), nullptr);
    if (!attrs) return;
    // Setting the mask replaces this client's whole mask, so Qt's own bits are kept by OR-ing them
    // in.
    const uint32_t mask = attrs->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attrs);
    xcb_change_window_attributes(c, wid, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    FVisibilityWindow = wid;
}

bool TCoverWatch::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) {
    QWidget* w = FCoverWindow;
    if (EventType != "xcb_generic_event_t" || !Message || !w) return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(Message);
    if ((e->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY) return false;
    const auto* v = static_cast<const xcb_visibility_notify_event_t*>(Message);
    if (!w->testAttribute(Qt::WA_WState_Created) || v->window != static_cast<xcb_window_t>(w->winId())) return false;
    // Partly covered and uncovered both count as not covered.
    FCovered = v->state == XCB_VISIBILITY_FULLY_OBSCURED;
    CoverChanged();
    return false;
}
