#pragma once
// The status bar's clock: the local time as "yyyy-M-d H:mm:ss", centred, read once a second.
//
// Its size is fixed at the widest text the format can give in the label's font (and never below
// the width asked for): a new text then repaints the label and nothing else, where a label whose
// size follows its text would have the status bar and the whole main window laid out again at
// every tick.
//
// The tick runs only while the clock can be seen: not while the label or its window is hidden or
// minimised, and not while the window is wholly covered by other windows (on X11, from the
// server's visibility notices; a compositing desktop never reports a window covered). When it can
// be seen again it shows the time at once and ticks on.
#include <QAbstractNativeEventFilter>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

class TClockLabel : public QLabel, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit TClockLabel(int MinimumWidth, QWidget* Parent = nullptr);
    ~TClockLabel() override;

    static QString TimeText(const QDateTime& Time);
    // True while the once-a-second tick runs.
    bool isTicking() const { return FTimer.isActive(); }
    bool isCovered() const { return FCovered; }
    // Reads the time now (the tick does this every second).
    void showTime();
    // The X11 visibility notices of the label's window (XCB_VISIBILITY_NOTIFY): wholly covered or not.
    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Fixes the size at the widest time text of the current font.
    void fixSize();
    // Starts or stops the tick as the clock can or cannot be seen.
    void updateTimer();
    // Asks the X server for the visibility notices of the watched window (once per native window).
    void watchVisibility();

    QTimer FTimer;
    int FMinimumWidth;
    QWidget* FWatchedWindow = nullptr;
    unsigned long FVisibilityWindow = 0;
    bool FCovered = false;
};
