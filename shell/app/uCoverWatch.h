#pragma once
// Whether a window is wholly covered by other windows, from the X server's visibility notices
// (XCB_VISIBILITY_NOTIFY, asked for on the window once it exists). On other platforms, and on a
// compositing desktop, a window is never reported covered. The parts of the main window that move
// or tick while they can be seen (the marquee, the clock) take it as a base and rest while covered.
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

struct xcb_connection_t;
// The application's X connection, or null on another platform.
xcb_connection_t* XcbConnection();

class TCoverWatch : public QAbstractNativeEventFilter {
public:
    // The visibility notices of the watched window; never takes the event (Qt sees it too).
    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;
    bool isCovered() const { return FCovered; }

protected:
    TCoverWatch();
    ~TCoverWatch() override;
    // Watches Window from now on (a new window starts uncovered); with Ask, asks the server for its
    // notices once the window exists (once per native window).
    void WatchCover(QWidget* Window, bool Ask);
    // A notice of the watched window arrived (isCovered() may have changed).
    virtual void CoverChanged() = 0;

private:
    QPointer<QWidget> FCoverWindow;
    unsigned long FVisibilityWindow = 0;
    bool FCovered = false;
};
