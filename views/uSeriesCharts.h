#pragma once
#include <functional>
// Chart pieces of the time-series views. A dated line chart: the points arrive as the files list
// them, newest first, and are drawn oldest on the left, newest on the right, with as many date
// labels as fit whole. Bars beside a table: one horizontal bar per table row, the first row's bar
// at the top, red for values not below zero and green below it.
#include <QColor>
#include <QList>
#include <QMargins>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <tuple>

#include "uWinColor.h"

class QChartView;
class QFrame;
class QScrollArea;
class QToolButton;
class QWidget;
class QCategoryAxis;
class QChart;
class QLineSeries;
class QValueAxis;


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
    QChartView* View = nullptr;   // with MakeDatedLineChart
    // The five for std::tie: the two lines, the two axes and the view.
    std::tuple<QLineSeries*, QLineSeries*, QCategoryAxis*, QValueAxis*, QChartView*> Parts() const {
        return {First, Second, X, Y, View};
    }
};

// Two line series over a date axis (bottom) and a value axis (left) in Chart.
TDatedLines MakeDatedLines(QChart* Chart, const char* FirstName, const QString& FirstCaption, const QColor& FirstColour,
                           const char* SecondName, const QString& SecondCaption, const QColor& SecondColour);
// The dated line chart filling Panel: a chart without animation, its legend below, Margins
// around the plot, the two lines of MakeDatedLines, in an antialiased view "LineChart" without
// rubber band; the value axis labels in LabelFormat ("%.Nf" with text before or after it, taken
// as it stands: "%.0f%" reads "1,250%"), the number with "," thousands and "." decimals.
TDatedLines MakeDatedLineChart(QWidget* Panel, const QMargins& Margins, const QString& LabelFormat, const char* FirstName, const QString& FirstCaption,
                               const QColor& FirstColour, const char* SecondName, const QString& SecondCaption,
                               const QColor& SecondColour);
// Replaces the points: Labels, First and Second in file order (newest first), all of one length.
// Point i sits at x = n - 1 - i, so the newest is at the right end. PlotWidth (pixels) decides how
// many date labels are shown, PlotHeight (pixels, 0 for no limit) how many value labels: never so
// many that Qt would have to cut a label, and never closer than the label format's last decimal
// tells apart. Without points the value axis spans -1 to 1.
void FillDatedLines(const TDatedLines& Lines, const QStringList& Labels, const QList<qreal>& First,
                    const QList<qreal>& Second, int PlotWidth, int PlotHeight = 0);
// Runs Refill (which calls FillDatedLines with the chart's plot area) again once the chart's plot
// area has another size than at the last fill: a window that narrows or shortens the chart gets
// as many labels as the new size holds whole. Call NoteDatedLinesPlot from Refill.
void KeepDatedLinesFitted(QChart* Chart, std::function<void()> Refill);
// The plot area Chart's labels are made for now (for KeepDatedLinesFitted).
void NoteDatedLinesPlot(QChart* Chart);
// The x of the point that the file lists at Index among Count points.
inline qreal DatedX(int Count, int Index) { return qreal(Count - 1 - Index); }

// The bars beside a table, painted from their values (no chart item per bar, so a year of days
// draws as fast as a week): one horizontal bar per table row, centred on its row and half a row
// high, red for values not below zero and green below it, with a black border; each bar's value
// ("#0.####") beside its end, outside the bar, never over it; a value axis below the rows with
// labels at fixed steps ("#,##0.####" and a unit). Several sets of bars may be kept (unit and
// accumulated net values); one is shown at a time.
class TRowBarSet {
public:
    TRowBarSet(const QString& Name, const QString& Caption) : FName(Name), FCaption(Caption) {}
    QString objectName() const { return FName; }
    QString name() const { return FCaption; }
    int count() const { return int(FValues.size()); }
    // The value of table row Index.
    qreal at(int Index) const { return FValues.value(Index); }
    // Negative bars are drawn in the selected colour, green.
    bool isBarSelected(int Index) const { return at(Index) < 0; }
    QColor color() const { return WinColor(SeriesColour::BarRed); }
    QColor selectedColor() const { return WinColor(SeriesColour::BarGreen); }
    bool isVisible() const { return FVisible; }

private:
    friend class TRowBarChart;
    QString FName, FCaption;
    QList<qreal> FValues;
    bool FVisible = true;
};

// The value axis below the bars: its range and the labels at its steps.
class TRowBarAxis {
public:
    double min() const { return FLow; }
    double max() const { return FHigh; }
    QStringList categoriesLabels() const { return FLabels; }
    QList<double> labelValues() const { return FValues; }

private:
    friend class TRowBarChart;
    double FLow = 0, FHigh = 1, FStep = 0;
    QString FUnit;
    QStringList FLabels;
    QList<double> FValues;
};

class TRowBarChart : public QWidget {
public:
    explicit TRowBarChart(QWidget* Parent);
    ~TRowBarChart() override;
    // A new set of bars (shown when it is the first).
    TRowBarSet* AddSet(const char* Name, const QString& Caption);
    // Replaces the bars of Set with Values, one per table row in row order.
    void SetValues(TRowBarSet* Set, const QList<qreal>& Values);
    // Shows Set and hides the others.
    void ShowSet(TRowBarSet* Set);
    TRowBarAxis* ValueAxis() { return &FAxis; }
    // Axis labels every Step from Low up to High ("#,##0.####" followed by Unit); the axis range
    // becomes Low..High. Where the labels would crowd the plot, they go every 2, 5, 10, ... steps,
    // so each stays whole.
    void SetStepLabels(double Low, double High, double Step, const QString& Unit);
    // Puts the bars beside the table's rows: Top is the top of the first row, RowsHeight the
    // rows' height; the axis labels take the space below the rows.
    void Place(int Left, int Top, int Width, int RowsHeight);
    // The widget itself takes the wheel: the owners filter its events as they would a view's.
    QWidget* viewport() { return this; }

    // Where the shown bar of a table row, and its value, are painted (widget coordinates).
    QRectF BarRect(int Row) const;
    QRectF LabelRect(int Row) const;
    QString LabelText(int Row) const;
    QRectF PlotRect() const;
    // The shown set (nullptr with none).
    const TRowBarSet* ShownSet() const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    // The value marks of the shown set: their texts and widths, and the widest on either side of
    // zero; made once per set of values and font, not per bar and paint.
    struct TMarks {
        const TRowBarSet* Set = nullptr;
        QFont Font;
        QStringList Texts;
        QList<qreal> Widths;
        qreal Positive = 0, Negative = 0;
    };
    const TMarks& Marks() const;
    QRectF BarRectIn(int Row, const QRectF& Plot) const;
    QRectF LabelRectOf(int Row, const QRectF& Bar) const;
    void LabelSteps();
    qreal XOf(double Value, const QRectF& Plot) const;
    QFont MarkFont() const;
    QFont AxisFont() const;
    QList<TRowBarSet*> FSets;
    TRowBarAxis FAxis;
    int FRowsHeight = 0;
    mutable TMarks FMarks;
};

constexpr int RowBarLabelSpace = 22;
constexpr int RowBarLabelTop = 6;

// The scroll box that fills Panel and scrolls a table with its bars (vertical bar only).
QScrollArea* MakeRowsScrollBox(QFrame* Panel);
// One line down for a negative wheel delta, one line up otherwise.
void ScrollOneLine(QScrollArea* Box, int WheelDelta);
// A checkable tool button of a group (day, week, month; unit or accumulated values).
QToolButton* MakeChoiceButton(QWidget* Parent, const char* Name, const QString& Caption);

// "#,##0.####": thousands separators, at most four decimals, no trailing zeros.
QString TrimmedNumber(double Value);
// "#0.####": at most four decimals, no trailing zeros, no separators; never "-0".
QString MarkNumber(double Value);
