#pragma once
// The charts of the report-period pages (pies, bars and lines over text labels), drawn with Qt
// Charts. A page fills the chart's series (value, label and colour per point) and calls Redraw;
// the series stay readable for tests and for the page's own logic. An invalid point colour means
// the chart's automatic colour. Bar points of two colours in one series are drawn with the
// series colour and, for the others, the bar set's selection colour.
//
// The chart orders the points itself: with InvertBottom the first point of a series is drawn at
// the right end (the pages keep their lists newest first, so time runs left to right). Bottom
// labels are never cut: when they do not all fit, every n-th label is shown, counted from the
// right end, with n as small as lets every shown label stand whole (so every date that fits is
// labelled); value-axis labels likewise thin out to as many as the chart's height holds whole.
// After placing its legend, margins and labels the chart repaints its whole view, so the window
// never keeps a stale picture of what Qt moved for them.
// A pie with its legend below takes the legend beside it where that leaves the pie larger. Value
// texts (left axis, bar marks, legend percentages) use number patterns such as "#,##0.###%" (see
// FormatNumberPattern).
#include <QChartView>
#include <QColor>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QAbstractSeries;
class QGraphicsItem;
class QGraphicsSimpleTextItem;
class QGraphicsTextItem;

struct TChartPoint {
    double Value = 0;
    QString Label;
    QColor Color;
};

enum class TChartKind { Pie, Bar, Line };

struct TChartSeries {
    QString Name;
    QString Title;
    QColor Color;
    bool Active = true;
    std::vector<TChartPoint> Points;
    void Clear() { Points.clear(); }
    void Add(double Value, const QString& Label, const QColor& PointColor = QColor()) { Points.push_back({Value, Label, PointColor}); }
    int Count() const { return int(Points.size()); }
};

// A number in a pattern of '0' (digit always shown), '#' (digit shown when not zero, after the
// point), ',' before the point (thousands separators) and literal text around the digits, e.g.
// "#,##0.###%" gives 22 -> "22%", 1234.5 -> "1,234.5%". Locale-independent, halves to even.
QString FormatNumberPattern(const QString& Pattern, double Value);

class TF10Chart : public QChartView {
    Q_OBJECT
public:
    TF10Chart(QWidget* Parent, const QString& Name, TChartKind Kind, const QString& Title);
    ~TF10Chart() override;
    // Adds a series; the reference stays valid for the chart's life.
    TChartSeries& AddSeries(const QString& Name, const QString& Title = QString(), const QColor& Color = QColor());
    TChartSeries& Series(int Index) { return FSeries[size_t(Index)]; }
    int SeriesCount() const { return int(FSeries.size()); }
    void ClearAll();
    void SetTitle(const QString& Title);
    QString Title() const { return FTitle; }
    // Rebuilds the drawing from the series.
    void Redraw();

    bool ShowLegend = false;
    Qt::Alignment LegendAlign = Qt::AlignBottom;
    // Pies: each legend entry ends with the slice's share of the pie.
    bool LegendPercent = false;
    bool InvertBottom = false;
    QString LeftFormat;    // number pattern of the value axis labels ("#,##0%" and kin)
    QString MarksFormat;   // bars: number pattern of the value mark above each bar; empty: none

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void LayoutExtras();   // label step, legend and bar marks: everything that depends on the size
    void FitBottomLabels();
    // The width Qt gives an axis label of Text in Font when it decides whether to cut it.
    double MeasuredLabelWidth(const QFont& Font, const QString& Text);
    void FitLeftLabels();
    // The value-axis labels of a number pattern with Steps or fewer steps: text and value.
    std::vector<std::pair<QString, double>> LeftTicks(int Steps) const;
    void BuildLegend();
    void PlaceLegend();
    void PlaceMarks();
    // A repaint of the whole view once the chart's pending layout has run: after new margins or
    // axis labels (see LayoutExtras).
    void RequestWholeRepaint();

    TChartKind FKind;
    QString FTitle;
    std::vector<TChartSeries> FSeries;   // reserved, so references stay valid
    QStringList FBottomLabels;           // in drawing order, left to right
    std::vector<QGraphicsSimpleTextItem*> FMarks;
    std::vector<QGraphicsItem*> FLegendItems;   // colour box and text of each entry, in turn
    std::vector<QGraphicsSimpleTextItem*> FLegendTexts;
    std::vector<QPointF> FMarkPoints;    // (drawing position, value) of each mark
    bool FEverDrawn = false;   // Redraw has run (the first show draws a chart nobody drew)
    bool FInLayout = false;
    bool FRepaintPending = false;
    bool FMovedQtItems = false;   // this layout set new margins or axis labels (see LayoutExtras)
    std::unique_ptr<QGraphicsTextItem> FLabelProbe;   // measures labels (MeasuredLabelWidth)
    double FValueLo = 0, FValueHi = 1;   // the value range the left axis covers
    // The series drawn by the last redraw of bars or lines (one per active series, in order), the
    // names of those series and the kind of value axis: kept and refilled while they stay alike.
    std::vector<QAbstractSeries*> FDrawn;
    QStringList FDrawnNames;
    bool FDrawnCategoryLeft = false;
};
