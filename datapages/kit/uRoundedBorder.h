#pragma once
// A panel framed by a rounded line of one pixel (and filled inside, where a fill is given), painted
// by the panel itself. The panel's contents keep one pixel off each edge, inside the line.
//
// A style sheet rule gives the same look, but it puts the panel and every widget inside it under a
// style sheet style: polishing them reads the rules, and each size hint and paint of a table inside
// goes through the rules again, which costs a page shown for the first time several milliseconds.
#include <QColor>

class QFrame;

void SetRoundedBorder(QFrame* Panel, int Radius, const QColor& Line = QColor(0xCC, 0xCC, 0xCC), const QColor& Fill = QColor());
