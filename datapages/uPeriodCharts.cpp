/*
 * Draws a TF10Chart from its stored series, and Redraw rebuilds the whole chart each time it is
 * called. A pie chart gets one pie per active series. Bar and line charts share one category axis
 * at the bottom and one value axis at the left. The value range is taken from every active point.
 */
#include "uPeriodCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

TF10Chart::TF10Chart(QWidget* Parent, const QString& Name, TChartKind Kind, const QString& Title)
    : QChartView(Parent), FKind(Kind), FTitle(Title) {
    setObjectName(Name);
    // Together with the assert in AddSeries, this caps the chart at eight series, so push_back
    // never reallocates and the references AddSeries returns stay valid.
    FSeries.reserve(8);
    setRenderHint(QPainter::Antialiasing);
    chart()->setMargins(QMargins(2, 2, 2, 2));
    chart()->setBackgroundRoundness(0);
    // With no series yet, this draws the title and, for bars and lines, an axis pair holding a
    // single empty category.
    Redraw();
}

TChartSeries& TF10Chart::AddSeries(const QString& Name, const QString& Title, const QColor& Color) {
    Q_ASSERT(FSeries.size() < FSeries.capacity());
    FSeries.push_back(TChartSeries{Name, Title, Color, true, {}});
    return FSeries.back();
}

void TF10Chart::ClearAll() {
    for (TChartSeries& s : FSeries) s.Clear();
}

void TF10Chart::SetTitle(const QString& Title) {
    FTitle = Title;
    chart()->setTitle(Title);
}

void TF10Chart::Redraw() {
    QChart* c = chart();
    c->removeAllSeries();
    // The old axes are detached and freed, so each redraw starts with exactly one new pair.
    for (QAbstractAxis* a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
    QFont tf = font();
    tf.setPixelSize(12);
    tf.setBold(true);
    c->setTitleFont(tf);
    c->setTitle(FTitle);
    c->legend()->setVisible(ShowLegend);
    c->legend()->setAlignment(LegendAlign);
    QFont lf = font();
    lf.setPixelSize(11);
    c->legend()->setFont(lf);
    if (FKind == TChartKind::Pie) {
        for (const TChartSeries& s : FSeries) {
            if (!s.Active) continue;
            auto* pie = new QPieSeries;
            pie->setName(s.Title);
            for (const TChartPoint& p : s.Points) {
                // A negative value becomes a zero-sized slice.
                QPieSlice* slice = pie->append(p.Label, std::max(0.0, p.Value));
                if (p.Color.isValid()) slice->setBrush(p.Color);
                slice->setBorderColor(Qt::white);
            }
            c->addSeries(pie);
        }
        return;
    }
    // Bars and lines share one category axis: the labels of the longest active series.
    QStringList labels;
    // Only a strictly longer series replaces the labels, so when counts are equal the first such
    // series wins.
    for (const TChartSeries& s : FSeries)
        if (s.Active && s.Count() > labels.size()) {
            labels.clear();
            for (const TChartPoint& p : s.Points) labels << p.Label;
        }
    auto* x = new QBarCategoryAxis;
    x->append(labels.isEmpty() ? QStringList{QString()} : labels);
    x->setReverse(InvertBottom);
    x->setLabelsAngle(-60);   // year.month labels stay whole under narrow bars
    x->setLabelsFont(lf);
    auto* y = new QValueAxis;
    y->setLabelsFont(lf);
    if (!LeftFormat.isEmpty()) y->setLabelFormat(LeftFormat);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    double lo = 0, hi = 0;
    for (const TChartSeries& s : FSeries) {
        if (!s.Active) continue;
        for (const TChartPoint& p : s.Points) {
            lo = std::min(lo, p.Value);
            hi = std::max(hi, p.Value);
        }
        QAbstractSeries* drawn = nullptr;
        if (FKind == TChartKind::Bar) {
            auto* bars = new QBarSeries;
            auto* set = new QBarSet(s.Title);
            set->setColor(s.Color);
            set->setBorderColor(s.Color);
            QList<int> other;
            for (int i = 0; i < s.Count(); ++i) {
                set->append(s.Points[size_t(i)].Value);
                const QColor pc = s.Points[size_t(i)].Color;
                // A bar set holds one selection colour, so the last differing colour wins. For
                // series red with points green and blue, both of those bars are drawn blue.
                if (pc.isValid() && pc != s.Color) {
                    set->setSelectedColor(pc);
                    other << i;
                }
            }
            set->selectBars(other);
            bars->append(set);
            bars->setBarWidth(0.6);
            drawn = bars;
        } else {
            auto* line = new QLineSeries;
            line->setName(s.Title);
            line->setColor(s.Color);
            // Using the point index as x puts each point on its bar category.
            for (int i = 0; i < s.Count(); ++i) line->append(i, s.Points[size_t(i)].Value);
            drawn = line;
        }
        c->addSeries(drawn);
        drawn->attachAxis(x);
        drawn->attachAxis(y);
    }
    // The range always includes zero and is padded by a tenth at the top. Values -5..20 give
    // -5..22.5, and all zeros give 0..1.1.
    if (hi == lo) hi = lo + 1;
    y->setRange(lo, hi + (hi - lo) * 0.1);
}
