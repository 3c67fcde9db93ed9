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
#include <QDateTime>
#include <QLabel>

#include "uCoverWatch.h"

class TClockLabel : public TSeenPart<QLabel> {
    Q_OBJECT
public:
    explicit TClockLabel(int MinimumWidth, QWidget* Parent = nullptr);

    static QString TimeText(const QDateTime& Time);
    // True while the once-a-second tick runs.
    bool isTicking() const { return FTimer.isActive(); }
    // Reads the time now (the tick does this every second).
    void showTime();

protected:
    void changeEvent(QEvent* Event) override;
    // A clock that can be seen again shows the time at once.
    void Starting() override { showTime(); }

private:
    // Fixes the size at the widest time text of the current font.
    void fixSize();

    int FMinimumWidth;
};
