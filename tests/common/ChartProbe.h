#pragma once
// Reads a Qt chart the way a user sees it: the texts the chart has drawn (axis labels, legend
// entries, marks) with their places, and the drawn positions of the first and last point or bar
// of every series. ChartFaults turns that into a list of faults:
//   - a visible text that Qt had to cut ("..."), or a legend entry drawn shorter than its label;
//   - the chart's title drawn more than once;
//   - two value-axis labels alike ("1% 1% 0% -1% -1%": ticks of 0.5 printed without decimals
//     read as the same value);
//   - on a time axis: bottom labels that are not dates running oldest (left) to newest (right),
//     or a right-most point that does not sit at the newest label;
//   - optionally: the value drawn at the right end of a series (the newest entry) and legend
//     texts that must end with a percentage.
// One line in a test:   EXPECT_CHART_READS_RIGHT(view);   or with expectations:
//   EXPECT_CHART_READS_RIGHT(view, TChartExpect{.NewestValue = {{"LineZCZZ", 0.0}}});
// Series are named by their objectName, else their name (legend title). The chart must be shown
// (offscreen is fine); ChartFaults lets Qt finish laying it out first.
#include <QAbstractAxis>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <QXYSeries>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

struct TDrawnText {
    QString Text;
    QRectF Rect;   // in scene coordinates
};

struct TDrawnSeries {
    QString Name;
    int Count = 0;
    QPointF LeftPos, RightPos;       // scene positions of the left-most and right-most point or bar top
    double LeftValue = 0, RightValue = 0;
};

struct TChartReading {
    QRectF Plot;
    QList<TDrawnText> BottomLabels;   // left to right
    QList<TDrawnText> LeftLabels;
    QList<TDrawnText> LegendTexts;
    QStringList LegendLabels;         // the texts the legend entries should show
    QList<TDrawnText> OtherTexts;     // title, marks and anything else drawn
    std::vector<TDrawnSeries> Series;
};

struct TChartExpect {
    bool TimeAxis = true;                    // bar and line charts: the bottom axis is a time axis
    std::map<QString, double> NewestValue;   // series -> value drawn at the right end
    bool LegendPercent = false;              // every legend text ends with a percentage
    double Tolerance = 1e-6;
};

namespace chartprobe {

inline void Settle(QChartView* View) {
    // Items of axes and series a redraw removed go with deferred deletes, which processEvents
    // alone does not run outside an event loop.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
    View->viewport()->repaint();
}

// A bottom label as a point in time: "2007.03", "2007-03-31", "20070331", "2007年03月31日", "09:30".
inline std::optional<double> TimeOf(const QString& Text) {
    const QString t = Text.trimmed();
    static const QRegularExpression ym(QStringLiteral("^(\\d{4})[.](\\d{2})$"));
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})[-/.年]?(\\d{2})[-/.月]?(\\d{2})日?$"));
    static const QRegularExpression hm(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    if (auto m = ym.match(t); m.hasMatch()) return m.captured(1).toInt() * 10000.0 + m.captured(2).toInt() * 100;
    if (auto m = ymd.match(t); m.hasMatch())
        return m.captured(1).toInt() * 10000.0 + m.captured(2).toInt() * 100 + m.captured(3).toInt();
    if (auto m = hm.match(t); m.hasMatch()) return m.captured(1).toInt() * 60.0 + m.captured(2).toInt();
    return std::nullopt;
}

inline QString SeriesName(const QAbstractSeries* S) {
    return S->objectName().isEmpty() ? S->name() : S->objectName();
}

}  // namespace chartprobe

inline TChartReading ReadChart(QChartView* View) {
    chartprobe::Settle(View);
    TChartReading r;
    QChart* c = View->chart();
    r.Plot = c->mapRectToScene(c->plotArea());
    QLegend* legend = c->legend();
    if (legend->isVisible())
        for (QLegendMarker* m : legend->markers())
            if (m->isVisible()) r.LegendLabels << m->label();
    for (QGraphicsItem* item : View->scene()->items()) {
        if (!item->isVisible()) continue;
        QString text;
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) text = t->toPlainText();
        else if (auto* s = dynamic_cast<QGraphicsSimpleTextItem*>(item)) text = s->text();
        else continue;
        if (text.isEmpty()) continue;
        const TDrawnText d{text, item->sceneBoundingRect()};
        // Qt's legend, or a legend a chart draws itself (its texts carry the data "legend").
        if (item->data(0).toString() == QLatin1String("legend")) {
            r.LegendTexts << d;
            r.LegendLabels << text;
        } else if (legend->isVisible() && legend->isAncestorOf(item)) r.LegendTexts << d;
        else if (d.Rect.top() >= r.Plot.bottom() - 2 && d.Rect.center().x() >= r.Plot.left() - 30 &&
                 d.Rect.center().x() <= r.Plot.right() + 30 && d.Rect.top() <= r.Plot.bottom() + 40)
            r.BottomLabels << d;
        else if (d.Rect.right() <= r.Plot.left() + 2 && d.Rect.center().y() >= r.Plot.top() - 10 &&
                 d.Rect.center().y() <= r.Plot.bottom() + 10)
            r.LeftLabels << d;
        else
            r.OtherTexts << d;
    }
    auto byX = [](const TDrawnText& a, const TDrawnText& b) { return a.Rect.center().x() < b.Rect.center().x(); };
    std::sort(r.BottomLabels.begin(), r.BottomLabels.end(), byX);
    for (QAbstractSeries* s : c->series()) {
        TDrawnSeries d;
        d.Name = chartprobe::SeriesName(s);
        std::vector<std::pair<QPointF, double>> pts;   // scene position, value
        if (auto* xy = qobject_cast<QXYSeries*>(s)) {
            for (const QPointF& p : xy->points()) pts.push_back({c->mapToScene(c->mapToPosition(p, s)), p.y()});
        } else if (auto* bars = qobject_cast<QAbstractBarSeries*>(s)) {
            for (QBarSet* set : bars->barSets()) {
                for (int i = 0; i < set->count(); ++i)
                    pts.push_back({c->mapToScene(c->mapToPosition(QPointF(i, set->at(i)), s)), set->at(i)});
            }
        }
        d.Count = int(pts.size());
        if (!pts.empty()) {
            auto [lo, hi] = std::minmax_element(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.first.x() < b.first.x(); });
            d.LeftPos = lo->first;
            d.LeftValue = lo->second;
            d.RightPos = hi->first;
            d.RightValue = hi->second;
        }
        r.Series.push_back(d);
    }
    return r;
}

// Empty when the chart reads right, else one line per fault.
inline QString ChartFaults(QChartView* View, const TChartExpect& Expect = {}) {
    if (!View) return QStringLiteral("no chart");
    const TChartReading r = ReadChart(View);
    QStringList faults;
    const QString who = View->objectName() + QStringLiteral(": ");
    auto cut = [](const QString& t) { return t.contains(QStringLiteral("...")) || t.contains(QChar(0x2026)); };
    const QRectF shown = View->mapToScene(View->viewport()->rect()).boundingRect().adjusted(-1, -1, 1, 1);
    // A legend entry drawn as its label is whole: a "…" in it is the page's own shortening of a name.
    auto asLabel = [&r](const TDrawnText& d) {
        for (const QString& want : r.LegendLabels)
            if (d.Text.simplified() == want.simplified()) return true;
        return false;
    };
    for (const QList<TDrawnText>* list : {&r.BottomLabels, &r.LeftLabels, &r.LegendTexts, &r.OtherTexts})
        for (const TDrawnText& d : *list) {
            if (cut(d.Text) && !(list == &r.LegendTexts && asLabel(d)))
                faults << who + QStringLiteral("text cut: \"") + d.Text + QStringLiteral("\"");
            if (!shown.contains(d.Rect)) faults << who + QStringLiteral("text outside the chart: \"") + d.Text + QStringLiteral("\"");
        }
    for (const QString& want : r.LegendLabels) {
        bool found = false;
        // Legend items hold HTML, where runs of blanks read as one.
        for (const TDrawnText& d : r.LegendTexts) found = found || d.Text.simplified() == want.simplified();
        if (!found) faults << who + QStringLiteral("legend entry not drawn whole: \"") + want + QStringLiteral("\"");
        static const QRegularExpression pct(QStringLiteral("\\d%\\s*$"));
        if (Expect.LegendPercent && !pct.match(want).hasMatch())
            faults << who + QStringLiteral("legend entry without a percentage: \"") + want + QStringLiteral("\"");
    }
    // The chart's title drawn once (an empty chart too).
    if (const QString title = View->chart()->title().simplified(); !title.isEmpty()) {
        int drawn = 0;
        for (const QList<TDrawnText>* list : {&r.BottomLabels, &r.LeftLabels, &r.LegendTexts, &r.OtherTexts})
            for (const TDrawnText& d : *list) drawn += d.Text.simplified() == title ? 1 : 0;
        if (drawn > 1) faults << who + QStringLiteral("the title is drawn %1 times").arg(drawn);
    }
    {
        QSet<QString> seen;
        for (const TDrawnText& d : r.LeftLabels) {
            if (seen.contains(d.Text)) faults << who + QStringLiteral("two value labels read \"") + d.Text + QStringLiteral("\"");
            seen.insert(d.Text);
        }
    }
    bool xy = false;
    for (const TDrawnSeries& s : r.Series) xy = xy || s.Count > 0;
    const bool pie = !View->chart()->series().isEmpty() && View->chart()->series().first()->type() == QAbstractSeries::SeriesTypePie;
    if (Expect.TimeAxis && xy && !pie) {
        if (r.BottomLabels.isEmpty()) faults << who + QStringLiteral("no bottom labels");
        std::optional<double> prev;
        for (const TDrawnText& d : r.BottomLabels) {
            const auto t = chartprobe::TimeOf(d.Text);
            if (!t) {
                faults << who + QStringLiteral("bottom label is not a whole date: \"") + d.Text + QStringLiteral("\"");
                continue;
            }
            if (prev && *t <= *prev) faults << who + QStringLiteral("time runs right to left at \"") + d.Text + QStringLiteral("\"");
            prev = t;
        }
        // The newest label stands under the right-most point of the longest series.
        const TDrawnSeries* longest = nullptr;
        for (const TDrawnSeries& s : r.Series)
            if (!longest || s.Count > longest->Count) longest = &s;
        if (longest && longest->Count > 1 && !r.BottomLabels.isEmpty()) {
            const double labelX = r.BottomLabels.last().Rect.center().x();
            const double step = std::fabs(longest->RightPos.x() - longest->LeftPos.x()) / (longest->Count - 1);
            if (std::fabs(labelX - longest->RightPos.x()) > step / 2 + 1)
                faults << who + QStringLiteral("the newest label \"") + r.BottomLabels.last().Text +
                              QStringLiteral("\" is not under the right-most point");
            if (longest->RightPos.x() <= longest->LeftPos.x()) faults << who + QStringLiteral("points are not spread left to right");
        }
    }
    for (const auto& [name, value] : Expect.NewestValue) {
        const TDrawnSeries* s = nullptr;
        for (const TDrawnSeries& d : r.Series)
            if (d.Name == name) s = &d;
        if (!s || s->Count == 0) {
            faults << who + QStringLiteral("series not drawn: ") + name;
            continue;
        }
        if (std::fabs(s->RightValue - value) > Expect.Tolerance)
            faults << who + QStringLiteral("series %1 ends right with %2, newest is %3").arg(name).arg(s->RightValue).arg(value);
    }
    return faults.join(QLatin1Char('\n'));
}

// Every shown chart below Root (a page, a dialog): the faults of all, with the same expectations.
inline QString AllChartFaults(QWidget* Root, const TChartExpect& Expect = {}) {
    QStringList all;
    for (QChartView* v : Root->findChildren<QChartView*>())
        if (v->isVisible())
            if (QString f = ChartFaults(v, Expect); !f.isEmpty()) all << f;
    return all.join(QLatin1Char('\n'));
}

#define EXPECT_CHART_READS_RIGHT(View, ...) EXPECT_EQ(ChartFaults(View, ##__VA_ARGS__).toStdString(), std::string())
#define EXPECT_CHARTS_READ_RIGHT(Root, ...) EXPECT_EQ(AllChartFaults(Root, ##__VA_ARGS__).toStdString(), std::string())
