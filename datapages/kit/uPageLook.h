#pragma once
// The look the F10 window and every page frame share: the frames' background colour filled behind
// the widget and the 12-pixel 宋体 face.
#include <QFont>
#include <QPalette>
#include <QWidget>

#include "kit/uPageColors.h"

inline void ApplyPageLook(QWidget* Widget) {
    Widget->setAutoFillBackground(true);
    QPalette pal = Widget->palette();
    pal.setColor(QPalette::Window, WinColor(PageColor::FrameBack));
    Widget->setPalette(pal);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    Widget->setFont(f);
}
