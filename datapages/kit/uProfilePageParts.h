#pragma once
// Small parts shared by the fund profile pages that show lists: a title strip with its mark and
// red title, an empty panel of fixed height, and columns that follow the table's width in
// proportion to their design widths.
#include <QFrame>
#include <QList>

class QBoxLayout;
class QLabel;
class TF10Grid;

namespace ProfileParts {
// A strip Height high with the title mark, the title label (named LabelName) and, when
// WithCodeField is true, the frame's code field at its right (added by the caller).
QFrame* TitleStrip(QWidget* Parent, const char* Name, int Height, QLabel*& Label, const char* LabelName,
                   const QString& Caption);
// A plain panel of fixed height (Height 0: free).
QFrame* Panel(QWidget* Parent, const char* Name, int Height);
// Gives the columns of Grid their design Widths; the grid's column fit keeps them sharing its
// width in proportion, now and whenever the grid is resized, never narrower than their figures.
void FitColumnsProportionally(TF10Grid* Grid, const QList<int>& Widths);
}
