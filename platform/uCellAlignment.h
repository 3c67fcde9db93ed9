#pragma once
// The text alignment of an item view cell (Qt::TextAlignmentRole) as the model hands it to Qt: a
// plain int, never a QVariant of Qt::Alignment. Such a variant carries the meta type of the library
// that built it, and Qt's views register that meta type when they read it; a plug-in's copy
// registered there would outlive the plug-in's unloading. Qt's views and our delegates read both.
#include <QVariant>

inline QVariant AlignmentData(Qt::Alignment Align) { return QVariant(int(Align)); }
