#pragma once
// Points of a data page where a person clicks "beside" its controls: the page's empty part, on
// the page itself or on plain panels and labels of it that take no focus (no table, field,
// button or chart), inside what the F10 window's scroll box shows.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

#include "kit/FrmChildBase.h"

inline bool IsEmptyPartOfPage(TChildBaseFrame* Page, QPoint Point) {
    for (QWidget* w = Page->childAt(Point); w && w != Page; w = w->parentWidget()) {
        const QByteArray kind = w->metaObject()->className();
        if (w->focusPolicy() != Qt::NoFocus || (kind != "QFrame" && kind != "QLabel" && kind != "QWidget")) return false;
    }
    return true;
}

// A point of the page's empty part that Viewport (the window's scroll box) shows, the page's own
// ground first; none when the page shows no empty part.
inline std::optional<QPoint> EmptyPointOfPage(TChildBaseFrame* Page, QWidget* Viewport) {
    const QRect shown = QRect(Page->mapFrom(Viewport, QPoint(0, 0)), Viewport->size()) & Page->rect();
    std::optional<QPoint> panel;
    for (int y = shown.top() + 4; y < shown.bottom() - 4; y += 6)
        for (int x = shown.left() + 4; x < shown.right() - 4; x += 6) {
            if (!Page->childAt(x, y)) return QPoint(x, y);
            if (!panel && IsEmptyPartOfPage(Page, QPoint(x, y))) panel = QPoint(x, y);
        }
    return panel;
}
