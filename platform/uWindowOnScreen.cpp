#include "uWindowOnScreen.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

QRect FrameInside(const QRect& Frame, const QRect& Area) {
    QRect f = Frame;
    if (f.right() > Area.right()) f.moveRight(Area.right());
    if (f.bottom() > Area.bottom()) f.moveBottom(Area.bottom());
    // Last, so that a frame larger than the area keeps its title bar and left edge reachable.
    if (f.left() < Area.left()) f.moveLeft(Area.left());
    if (f.top() < Area.top()) f.moveTop(Area.top());
    return f;
}

void MoveWholeOnScreen(QWidget* Window) {
    if (!Window || !Window->isWindow() || !Window->isVisible()) return;
    if (Window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    const QScreen* screen = Window->screen();
    if (!screen) return;
    const QRect frame = Window->frameGeometry();
    const QRect inside = FrameInside(frame, screen->availableGeometry());
    // A window's position is its frame's.
    if (inside != frame) Window->move(Window->pos() + (inside.topLeft() - frame.topLeft()));
}

namespace {

const char* const KeeperName = "wholeOnScreenKeeper";

class TOnScreenKeeper : public QObject {
public:
    explicit TOnScreenKeeper(QWidget* Window) : QObject(Window), FWindow(Window) {
        setObjectName(KeeperName);
        Window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == FWindow) {
            switch (Event->type()) {
                case QEvent::Show:
                    // The frame's size is known once the window manager has framed the window,
                    // which it has done by the window's first exposure.
                    if (QWindow* handle = FWindow->windowHandle(); handle && handle != FHandle) {
                        FHandle = handle;
                        handle->installEventFilter(this);
                    }
                    FAwaitFrame = true;
                    Later();
                    break;
                case QEvent::Resize:
                    // Grown by its own contents; a size the user or the window manager gave it
                    // (a spontaneous event) is theirs.
                    if (!Event->spontaneous() && FWindow->isVisible()) Later();
                    break;
                default: break;
            }
        } else if (Watched == FHandle && Event->type() == QEvent::Expose && FAwaitFrame && FHandle->isExposed()) {
            FAwaitFrame = false;
            Later();
        }
        return false;
    }

private:
    void Later() {
        if (FPending) return;
        FPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FPending = false;
                MoveWholeOnScreen(FWindow);
            },
            Qt::QueuedConnection);
    }

    QWidget* FWindow;
    QPointer<QWindow> FHandle;
    bool FAwaitFrame = false;
    bool FPending = false;
};

}  // namespace

void KeepWholeOnScreen(QWidget* Window) {
    if (!Window || Window->findChild<QObject*>(KeeperName, Qt::FindDirectChildrenOnly)) return;
    new TOnScreenKeeper(Window);
}
