#pragma once
// The colours of a pie's slices on the pages (the funds of a cross holding, the seats of the
// trading statistics): a table of thirty, then the chart's automatic colour.
#include <QColor>

// Colour of slice Index: the thirty-colour table; an invalid colour (the chart's automatic one)
// from 30 on.
QColor PieSliceColor(int Index);
