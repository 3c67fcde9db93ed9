#pragma once
// Chart pieces of the time-series views. A dated line chart: the points arrive as the files list
// them, newest first, and are drawn oldest on the left, newest on the right, with as many date
// labels as fit whole. Bars beside a table: one horizontal bar per table row, the first row's bar
// at the top, red for values not below zero and green below it.
#include <QColor>
#include <QList>
#include <QStringList>

#include <cstdint>

class QBarCategoryAxis;
class QChartView;
class QFrame;
class QScrollArea;
class QToolButton;
class QWidget;
class QBarSet;
class QCategoryAxis;
class QChart;
class QHorizontalBarSeries;
class QLineSeries;
class QValueAxis;

// A Windows colour value (blue in the high byte, red in the low byte) as a QColor.
inline QColor SeriesColor(uint32_t Value) {
    return QColor(int(Value & 0xFF), int((Value >> 8) & 0xFF), int((Value >> 16) & 0xFF));
}

namespace SeriesColour {
constexpr uint32_t BarRed = 2241535;        // values not below zero
constexpr uint32_t BarGreen = 40720;        // values below zero
constexpr uint32_t BarSeries = 15381376;    // the series colour before a fill
}

struct TDatedLines {
    QCategoryAxis* X = nullptr;
    QValueAxis* Y = nullptr;
    QLineSeries* First = nullptr;
    QLineSeries* Second = nullptr;
};

// Two line series over a date axis (bottom) and a value axis (left) in Chart.
TDatedLines MakeDatedLines(QChart* Chart, const char* FirstName, const QString& FirstCaption, const QColor& FirstColour,
                           const char* SecondName, const QString& SecondCaption, const QColor& SecondColour);
// Replaces the points: Labels, First and Second in file order (newest first), all of one length.
// Point i sits at x = n - 1 - i, so the newest is at the right end. PlotWidth (pixels) decides how
// many labels are shown: never so many that a label would have to be cut.
void FillDatedLines(const TDatedLines& Lines, const QStringList& Labels, const QList<qreal>& First,
                    const QList<qreal>& Second, int PlotWidth);
// The x of the point that the file lists at Index among Count points.
inline qreal DatedX(int Count, int Index) { return qreal(Count - 1 - Index); }

// The chart of the bars beside a table: no legend, no margins, a value axis at the bottom (labels
// set with SetStepLabels) and a hidden category axis, one category per row.
struct TRowBarChart {
    QChartView* View = nullptr;
    QCategoryAxis* ValueAxis = nullptr;
    QBarCategoryAxis* CategoryAxis = nullptr;
};
TRowBarChart MakeRowBarChart(QWidget* Parent);
// A horizontal bar series with one bar set, added to Bars and attached to its axes: half-width
// bars with their values printed beside them, the set's selected colour green for the negative bars.
QHorizontalBarSeries* AddRowBarSeries(const TRowBarChart& Bars, const char* Name, const QString& Caption, QBarSet*& Set);
// Puts the bar chart beside the table's rows: Top is the top of the first row, RowsHeight the
// rows' height; the value labels take the space below the rows, and the chart reaches
// RowBarLabelTop above the first row for that row's bar label.
void PlaceRowBarChart(const TRowBarChart& Bars, int Left, int Top, int Width, int RowsHeight);
constexpr int RowBarLabelSpace = 22;
constexpr int RowBarLabelTop = 6;

// The scroll box that fills Panel and scrolls a table with its bars (vertical bar only).
QScrollArea* MakeRowsScrollBox(QFrame* Panel);
// One line down for a negative wheel delta, one line up otherwise.
void ScrollOneLine(QScrollArea* Box, int WheelDelta);
// A checkable tool button of a group (day, week, month; unit or accumulated values).
QToolButton* MakeChoiceButton(QWidget* Parent, const char* Name, const QString& Caption);
// Replaces the bars of Set with Values (one per table row, in row order) and Axis's categories.
void FillRowBars(QBarSet* Set, QBarCategoryAxis* Axis, const QList<qreal>& Values);
// The bar of table row Row among Rows bars: the bars are appended last row first, because Qt
// lays out horizontal bar categories from the bottom and does not reverse a bar category axis.
inline int RowBarIndex(int Rows, int Row) { return Rows - 1 - Row; }

// Value-axis labels every Step from Low up to High, "#,##0.####" followed by Unit; the axis range
// becomes Low..High. Where the labels would crowd the plot placed by PlaceRowBarChart, they go
// every 2, 5, 10, ... steps instead, so each stays whole.
void SetStepLabels(QCategoryAxis* Axis, double Low, double High, double Step, const QString& Unit);
// "#,##0.####": thousands separators, at most four decimals, no trailing zeros.
QString TrimmedNumber(double Value);
