#pragma once
// Whether a window is wholly covered by other windows, from the X server's visibility notices
// (XCB_VISIBILITY_NOTIFY, asked for on the window once it exists). On other platforms, and on a
// compositing desktop, a window is never reported covered. The parts of the main window that move
// or tick while they can be seen (the marquee, the clock) are TSeenPart widgets: they rest while
// covered, hidden or minimised.
#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QPointer>
#include <QTimer>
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

// A widget of class Base that works on a timer (FTimer) only while it can be seen: it is shown,
// its window is not minimised and not wholly covered, and the widget itself does not rest
// (Resting). The timer is started and stopped from every event that may change that: the widget
// shown or hidden or moved to another parent, its window's state, showing or hiding, and the
// cover notices.
template <class Base>
class TSeenPart : public Base, public TCoverWatch {
public:
    using Base::Base;

protected:
    // Starts or stops the timer as the widget can or cannot be seen.
    void updateTimer() {
        QWidget* w = this->window();
        if (w != FWatchedWindow) {
            // Minimising changes the window's state without hiding the widget: the window is watched.
            if (FWatchedWindow) FWatchedWindow->removeEventFilter(this);
            FWatchedWindow = w;
            if (w && w != this) w->installEventFilter(this);
        }
        WatchCover(w, this->isVisible());
        const bool seen = this->isVisible() && !(w && w->isMinimized()) && !Resting() && !isCovered();
        if (seen && !FTimer.isActive()) {
            Starting();
            FTimer.start();
        }
        if (!seen && FTimer.isActive()) {
            FTimer.stop();
            Stopped();
        }
    }
    // A condition of the widget's own under which the timer rests though the widget can be seen.
    virtual bool Resting() const { return false; }
    // Called just before the timer starts, and just after updateTimer stopped it.
    virtual void Starting() {}
    virtual void Stopped() {}

    void showEvent(QShowEvent* Event) override {
        Base::showEvent(Event);
        updateTimer();
    }
    void hideEvent(QHideEvent* Event) override {
        Base::hideEvent(Event);
        FTimer.stop();
    }
    void changeEvent(QEvent* Event) override {
        Base::changeEvent(Event);
        const QEvent::Type t = Event->type();
        if (t == QEvent::ParentChange || t == QEvent::WindowStateChange) updateTimer();
    }
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == FWatchedWindow) {
            const QEvent::Type t = Event->type();
            if (t == QEvent::WindowStateChange || t == QEvent::Show || t == QEvent::Hide) updateTimer();
        }
        return Base::eventFilter(Watched, Event);
    }
    void CoverChanged() override { updateTimer(); }

    QTimer FTimer;

private:
    QPointer<QWidget> FWatchedWindow;
};
