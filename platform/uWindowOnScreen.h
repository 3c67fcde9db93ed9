#pragma once
// Windows that stay whole on their screen. A window placed by its size at creation can still come
// out past an edge: it is centred over a parent that sits high, or it grows after it was shown (a
// table that widens for its figures widens its window, to the right and down from where it
// stands). Both leave part of the window, its title bar or its last columns, where no one can
// reach them.
class QRect;
class QWidget;

// Moves Window (with its frame and title bar) just inside the available area of its screen where
// it lies past an edge; a window larger than that area keeps its top left corner inside. Nothing
// moves a window that is whole already.
void MoveWholeOnScreen(QWidget* Window);
// The place Window's frame would have at the moved position: Frame moved inside Area as above.
QRect FrameInside(const QRect& Frame, const QRect& Area);
// Keeps Window whole on its screen from now on: when it is shown (once its window manager has
// framed it) and whenever it grows. A move by the user is left alone.
void KeepWholeOnScreen(QWidget* Window);
