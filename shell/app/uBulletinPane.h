#pragma once
// The scrolling bulletin pane of the status bar: one line of plain text moving leftwards (one
// pixel per scroll step, a step every ScrollDelay ms), white, blue and underlined, with a hand
// cursor; a click emits clicked(). The text is drawn as plain text, never interpreted.
//
// The text is laid out once into a picture (again only when the text, font or colours change);
// a step only moves that picture. On X11 the pane's whole strip (ground, text, ground) is also
// kept in a pixmap on the X server, and a step is one copy from it into the window: no repaint
// through the window's backing store, whose shared-memory image costs a round trip to the server
// on every repaint of the same place. Qt still paints the pane (at the same offset) whenever the
// window asks for it, and once more when the steps rest.
//
// The step timer runs only while the pane can be seen and the user works in the suite: it stops
// while the pane or its window is hidden or minimised, while another program is the active one,
// and while the window is wholly covered by other windows (on X11, from the server's visibility
// notices; a compositing desktop never reports a window covered).
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "uCoverWatch.h"

class TBulletinPane : public TSeenPart<QWidget> {
    Q_OBJECT
public:
    explicit TBulletinPane(QWidget* Parent = nullptr);
    ~TBulletinPane() override;

    QString text() const { return FText; }
    void setText(const QString& Text);
    void setScrollDelay(int Ms) { FTimer.setInterval(Ms); }
    int scrollDelay() const { return FTimer.interval(); }
    // True while the scroll steps run (the pane is visible in a window that is not minimised).
    bool isScrolling() const { return FTimer.isActive(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    // The steps rest while the user works in another program.
    bool Resting() const override { return !FAppActive; }
    // The steps drawn on the server never reached the backing store: the window shows its content
    // from there when it is uncovered or restored.
    void Stopped() override { update(); }

private:
    void step();
    // The picture of the text, laid out when missing.
    const QPixmap& picture();
    void dropPicture();

    QString FText;
    int FOffset = 0;       // x of the text's left edge
    int FTextWidth = -1;   // advance of the text in the pane's font; -1 until measured
    QPixmap FPicture;
    // Draws the current step straight into the X window from the server's strip (made when missing);
    // false where that cannot be done (another platform or visual, a scaled display, the pane partly
    // hidden by a widget of its window): Qt repaints the pane instead.
    bool drawStepOnServer();
    bool makeServerStrip(QWidget* Native);
    void dropServerStrip();
    uint32_t FStripPixmap = 0;   // xcb pixmap of the strip, 0 when there is none
    uint32_t FStripGc = 0;
    void* FStripConnection = nullptr;   // the application's xcb connection the strip lives on
    unsigned long FStripWindow = 0;   // the native window the strip was made for
    QSize FStripSize;                 // the pane's size it was made for
    bool FStripFailed = false;        // the window's visual cannot take it: Qt paints every step
    // False once the application has lost the focus to another program, until it gets it back.
    bool FAppActive = true;
};
