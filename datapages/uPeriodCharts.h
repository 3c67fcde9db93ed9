#pragma once
// The charts of the report-period pages (pies, bars and lines over text labels), drawn with Qt
// Charts. A page fills the chart's series (value, label and colour per point) and calls Redraw;
// the series stay readable for tests and for the page's own logic. An invalid point colour means
// the chart's automatic colour. Bar points of two colours in one series are drawn with the
// series colour and, for the others, the bar set's selection colour.
#include <QChartView>
#include <QColor>
#include <QString>

#include <vector>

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

class TF10Chart : public QChartView {
    Q_OBJECT
public:
    TF10Chart(QWidget* Parent, const QString& Name, TChartKind Kind, const QString& Title);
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
    bool InvertBottom = false;
    QString LeftFormat;   // label format of the value axis ("%.0f%%" and kin)

private:
    TChartKind FKind;
    QString FTitle;
    std::vector<TChartSeries> FSeries;   // reserved, so references stay valid
};
