// The period charts as a user reads them: newest entry at the right, whole labels, number
// patterns on the value axis and the marks, legend entries with their percentages. The chart
// probe itself is checked against a chart drawn the wrong way.
#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ChartProbe.h"
#include "kit/uPeriodCharts.h"

namespace {

// Year.month labels going back from 2007.12 by half years: the newest first, as the pages keep them.
QString HalfYear(int k) {
    const int months = 2007 * 12 + 11 - 6 * k;
    return QStringLiteral("%1.%2").arg(months / 12).arg(months % 12 + 1, 2, 10, QLatin1Char('0'));
}

TEST(ChartProbe, CatchesTimeRunningBackwardsAndCutLabels) {
    // What Qt 6.4 draws for a reversed bar category axis: the setting is ignored.
    QChartView view;
    auto* set = new QBarSet(QStringLiteral("s"));
    set->append({3, 2, 1});
    auto* bars = new QBarSeries;
    bars->append(set);
    view.chart()->addSeries(bars);
    auto* x = new QBarCategoryAxis;
    x->append({QStringLiteral("2007.12"), QStringLiteral("2007.06"), QStringLiteral("2006.12")});
    x->setReverse(true);
    view.chart()->addAxis(x, Qt::AlignBottom);
    bars->attachAxis(x);
    auto* y = new QValueAxis;
    view.chart()->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(y);
    view.resize(400, 250);
    view.show();
    const QString f = ChartFaults(&view);
    EXPECT_TRUE(f.contains("time runs right to left")) << f.toStdString();

    // Labels too wide for their place are cut by Qt.
    x->clear();
    x->append({QStringLiteral("2006年12月31日"), QStringLiteral("2007年06月30日"), QStringLiteral("2007年12月31日")});
    view.resize(150, 200);
    EXPECT_TRUE(ChartFaults(&view).contains("text cut")) << ChartFaults(&view).toStdString();
}

TEST(PeriodChart, InvertedBarsDrawTheFirstEntryRightWithWholeLabels) {
    for (int count : {2, 8, 30}) {
        TF10Chart chart(nullptr, QStringLiteral("chrTest"), TChartKind::Bar, QStringLiteral("持股"));
        chart.InvertBottom = true;
        TChartSeries& s = chart.AddSeries(QStringLiteral("HistoryBar"), QStringLiteral("持股数量"), QColor(128, 179, 234));
        for (int k = 0; k < count; ++k) s.Add(100 - k, HalfYear(k));
        chart.resize(300, 220);
        chart.show();
        chart.Redraw();
        EXPECT_CHART_READS_RIGHT(&chart, TChartExpect{.NewestValue = {{QStringLiteral("HistoryBar"), 100}}}) << count;
        const TChartReading r = ReadChart(&chart);
        ASSERT_FALSE(r.BottomLabels.isEmpty());
        EXPECT_EQ(r.BottomLabels.last().Text, HalfYear(0)) << count;
    }
}

TEST(PeriodChart, LinesInvertedAndNotInverted) {
    for (bool invert : {true, false}) {
        TF10Chart chart(nullptr, QStringLiteral("chrTrend"), TChartKind::Line, QString());
        chart.InvertBottom = invert;
        chart.ShowLegend = true;
        chart.LegendAlign = Qt::AlignTop;
        chart.LeftFormat = QStringLiteral("#,##0%");
        TChartSeries& a = chart.AddSeries(QStringLiteral("LineJJTrend"), QStringLiteral("基金净值变化趋势"), Qt::red);
        TChartSeries& b = chart.AddSeries(QStringLiteral("LineHYTrend"), QStringLiteral("行业投资净值占比变化趋势"), Qt::blue);
        // Lists newest first when inverted, oldest first when not.
        for (int k = 0; k < 12; ++k) {
            const int age = invert ? k : 11 - k;
            a.Add(50 - 4 * age, HalfYear(age));
            b.Add(20 - age, HalfYear(age));
        }
        chart.resize(300, 240);
        chart.show();
        chart.Redraw();
        EXPECT_CHART_READS_RIGHT(&chart, TChartExpect{.NewestValue = {{QStringLiteral("LineJJTrend"), 50}, {QStringLiteral("LineHYTrend"), 20}}})
            << invert;
    }
}

// The dates a chart labels: the category labels of its bottom axis and the positions they end at.
std::vector<std::pair<QString, double>> BottomCategories(TF10Chart& Chart) {
    std::vector<std::pair<QString, double>> out;
    auto* x = qobject_cast<QCategoryAxis*>(Chart.chart()->axes(Qt::Horizontal).value(0));
    if (!x) return out;
    for (const QString& l : x->categoriesLabels()) out.push_back({l, x->endValue(l)});
    return out;
}

// Whether Qt draws the given bottom labels whole and every one of them: no label cut, none hidden
// for want of room.
bool QtDrawsWhole(TF10Chart& Chart, const std::vector<std::pair<QString, double>>& Labels) {
    auto* x = qobject_cast<QCategoryAxis*>(Chart.chart()->axes(Qt::Horizontal).value(0));
    for (const QString& l : x->categoriesLabels()) x->remove(l);
    for (const auto& [text, at] : Labels) x->append(text, at);
    const TChartReading r = ReadChart(&Chart);
    if (r.BottomLabels.size() != qsizetype(Labels.size())) return false;
    for (const TDrawnText& d : r.BottomLabels)
        if (d.Text.contains(QStringLiteral("...")) || d.Text.contains(QChar(0x2026))) return false;
    return true;
}

// A bar chart labels every date that fits whole: the history panel's three report dates in about
// 77 pixels a bar all show; where they do not all fit, every step-th date shows, newest at the
// right, and one step finer would no longer draw whole (Qt itself says so on the same axis).
TEST(PeriodChart, BottomLabelsShowEveryDateThatFits) {
    struct Case {
        int Count, Width;
        bool All;   // every date fits
    };
    for (const Case& c : {Case{3, 300, true}, Case{4, 360, true}, Case{12, 300, false}, Case{12, 520, false},
                          Case{30, 400, false}, Case{30, 900, false}}) {
        SCOPED_TRACE(std::to_string(c.Count) + " dates in " + std::to_string(c.Width) + " pixels");
        TF10Chart chart(nullptr, QStringLiteral("chrProportion"), TChartKind::Bar, QStringLiteral("行业投资净值占比变化图"));
        chart.InvertBottom = true;
        chart.LeftFormat = QStringLiteral("#,##0.###%");
        TChartSeries& s = chart.AddSeries(QStringLiteral("BarProportion"), QString(), QColor(80, 150, 226));
        for (int k = 0; k < c.Count; ++k) s.Add(10 + k, HalfYear(k));
        chart.resize(c.Width, 230);
        chart.show();
        chart.Redraw();
        EXPECT_CHART_READS_RIGHT(&chart, TChartExpect{.NewestValue = {{QStringLiteral("BarProportion"), 10}}});
        const std::vector<std::pair<QString, double>> shown = BottomCategories(chart);
        ASSERT_FALSE(shown.empty());
        if (c.All) {
            EXPECT_EQ(int(shown.size()), c.Count);
        }
        if (int(shown.size()) == c.Count) continue;
        // One step finer, counted from the newest date at the right end as the chart counts.
        const int step = shown.size() > 1 ? int(std::lround(shown.back().second - shown[shown.size() - 2].second)) : c.Count;
        ASSERT_GT(step, 1);
        std::vector<std::pair<QString, double>> finer;
        for (int p = c.Count - 1; p >= 0; p -= step - 1) finer.insert(finer.begin(), {HalfYear(c.Count - 1 - p), double(p)});
        EXPECT_FALSE(QtDrawsWhole(chart, finer)) << shown.size() << " dates shown at a step of " << step << "; a step of "
                                                << step - 1 << " (" << finer.size() << " dates) draws whole as well";
    }
}

// A page that shows another code or period refills the same series: the drawn series and axes
// stay and take the new points, and the chart reads as one drawn afresh. Another set of active
// series draws anew.
TEST(PeriodChart, ARefillKeepsTheDrawnSeriesAndReadsRight) {
    for (TChartKind kind : {TChartKind::Bar, TChartKind::Line}) {
        TF10Chart chart(nullptr, QStringLiteral("chrRefill"), kind, QStringLiteral("持股"));
        chart.InvertBottom = true;
        chart.LeftFormat = QStringLiteral("#,##0%");
        chart.MarksFormat = kind == TChartKind::Bar ? QStringLiteral("#,##0.##") : QString();
        TChartSeries& a = chart.AddSeries(QStringLiteral("SeriesA"), QStringLiteral("甲"), Qt::red);
        TChartSeries& b = chart.AddSeries(QStringLiteral("SeriesB"), QStringLiteral("乙"), Qt::blue);
        b.Active = kind == TChartKind::Line;
        chart.resize(320, 240);
        chart.show();
        QAbstractSeries* first = nullptr;
        for (int count : {30, 2, 8}) {
            chart.ClearAll();
            for (int k = 0; k < count; ++k) {
                a.Add(100 * count - k, HalfYear(k));
                b.Add(10 * count - k, HalfYear(k));
            }
            chart.Redraw();
            ASSERT_FALSE(chart.chart()->series().isEmpty());
            if (!first) first = chart.chart()->series().first();
            EXPECT_EQ(chart.chart()->series().first(), first) << count;
            TChartExpect expect{.NewestValue = {{QStringLiteral("SeriesA"), 100.0 * count}}};
            if (b.Active) expect.NewestValue[QStringLiteral("SeriesB")] = 10.0 * count;
            EXPECT_CHART_READS_RIGHT(&chart, expect) << count;
            const TChartReading r = ReadChart(&chart);
            ASSERT_FALSE(r.BottomLabels.isEmpty());
            EXPECT_EQ(r.BottomLabels.last().Text, HalfYear(0)) << count;
        }
        b.Active = !b.Active;
        chart.Redraw();
        EXPECT_EQ(chart.chart()->series().size(), b.Active ? 2 : 1);
        EXPECT_CHART_READS_RIGHT(&chart);
    }
}

// A chart nobody has drawn yet (a page shown before its data, a panel opened for the first time)
// draws itself as it is shown: its title, its axes and what its series hold, read right. Until then
// it has built nothing.
TEST(PeriodChart, AChartNeverDrawnDrawsItselfWhenShown) {
    for (TChartKind kind : {TChartKind::Pie, TChartKind::Bar, TChartKind::Line}) {
        SCOPED_TRACE(int(kind));
        TF10Chart chart(nullptr, QStringLiteral("chrFirst"), kind, QStringLiteral("占资产净值比例变化图"));
        chart.InvertBottom = true;
        chart.ShowLegend = true;
        TChartSeries& s = chart.AddSeries(QStringLiteral("SeriesA"), QStringLiteral("甲"), QColor(80, 150, 226));
        for (int k = 0; k < 4; ++k) s.Add(40 - k, HalfYear(k), kind == TChartKind::Pie ? QColor(20 * k, 100, 100) : QColor());
        chart.resize(360, 240);
        EXPECT_TRUE(chart.chart()->series().isEmpty());
        EXPECT_TRUE(chart.chart()->title().isEmpty());
        chart.show();
        ASSERT_EQ(chart.chart()->series().size(), 1);
        EXPECT_EQ(chart.chart()->title(), QStringLiteral("占资产净值比例变化图"));
        if (kind == TChartKind::Pie) {
            EXPECT_CHART_READS_RIGHT(&chart, TChartExpect{.TimeAxis = false});
            EXPECT_EQ(ReadChart(&chart).LegendTexts.size(), 4);
        } else {
            EXPECT_CHART_READS_RIGHT(&chart, TChartExpect{.NewestValue = {{QStringLiteral("SeriesA"), 40}}});
            const TChartReading r = ReadChart(&chart);
            ASSERT_FALSE(r.BottomLabels.isEmpty());
            EXPECT_EQ(r.BottomLabels.last().Text, HalfYear(0));
        }
        bool titled = false;
        for (const TDrawnText& t : ReadChart(&chart).OtherTexts) titled = titled || t.Text == chart.Title();
        EXPECT_TRUE(titled);
    }
}

TEST(PeriodChart, ValueAxisAndMarksUseTheirPatterns) {
    TF10Chart chart(nullptr, QStringLiteral("chrProportion"), TChartKind::Bar, QString());
    chart.InvertBottom = true;
    chart.LeftFormat = QStringLiteral("#,##0.###%");
    chart.MarksFormat = QStringLiteral("#,##0.##");
    TChartSeries& s = chart.AddSeries(QStringLiteral("BarProportion"), QString(), QColor(80, 150, 226));
    s.Add(1234.5, QStringLiteral("2007.12"));
    s.Add(22, QStringLiteral("2007.06"));
    chart.resize(320, 240);
    chart.show();
    chart.Redraw();
    EXPECT_CHART_READS_RIGHT(&chart);
    const TChartReading r = ReadChart(&chart);
    QStringList left, other;
    for (const TDrawnText& d : r.LeftLabels) left << d.Text;
    for (const TDrawnText& d : r.OtherTexts) other << d.Text;
    ASSERT_FALSE(left.isEmpty());
    for (const QString& l : left) {
        EXPECT_TRUE(l.endsWith('%')) << l.toStdString();
        EXPECT_FALSE(l.contains(".000")) << l.toStdString();
    }
    EXPECT_TRUE(left.contains("1,000%")) << left.join(' ').toStdString();
    EXPECT_TRUE(other.contains("1,234.5")) << other.join(' ').toStdString();
    EXPECT_TRUE(other.contains("22")) << other.join(' ').toStdString();
}

TEST(PeriodChart, PieLegendsAreWholeWithPercentages) {
    struct Case {
        Qt::Alignment Align;
        bool Percent;
        int Width;
    };
    for (const Case& c : {Case{Qt::AlignRight, true, 360}, Case{Qt::AlignBottom, false, 170}}) {
        TF10Chart chart(nullptr, QStringLiteral("chrPie"), TChartKind::Pie, QStringLiteral("基金资产配置明细"));
        chart.ShowLegend = true;
        chart.LegendAlign = c.Align;
        chart.LegendPercent = c.Percent;
        TChartSeries& s = chart.AddSeries(QStringLiteral("Pie"));
        s.Add(60, QStringLiteral("股票"), QColor(244, 164, 96));
        s.Add(25, QStringLiteral("国债及现金"), QColor(162, 205, 90));
        s.Add(10, QStringLiteral("除国债以外债券"), QColor(191, 205, 221));
        s.Add(5, QStringLiteral("其他资产"), QColor(255, 193, 37));
        chart.resize(c.Width, 240);
        chart.show();
        chart.Redraw();
        EXPECT_CHART_READS_RIGHT(&chart, TChartExpect{.LegendPercent = c.Percent});
        const TChartReading r = ReadChart(&chart);
        EXPECT_EQ(r.LegendTexts.size(), 4);
        if (c.Percent) {
            EXPECT_TRUE(r.LegendLabels.contains("股票  60.00%")) << r.LegendLabels.join('|').toStdString();
        }
    }
}

TEST(PeriodChart, NumberPatterns) {
    struct Case {
        const char* Pattern;
        double Value;
        const char* Text;
    };
    for (const Case& c : {Case{"#,##0.###%", 22, "22%"}, Case{"#,##0.###%", 22.5, "22.5%"}, Case{"#,##0.###%", 1234.5678, "1,234.568%"},
                          Case{"#,##0%", -12.5, "-12%"}, Case{"#,##0", 1234567, "1,234,567"}, Case{"#,##0.##", 0.125, "0.12"},
                          Case{"#,##0.##", 1000.1, "1,000.1"}, Case{"0.00%", 7, "7.00%"}, Case{"#,##0.####元", 1.25, "1.25元"},
                          Case{"#,##0", 0, "0"}})
        EXPECT_EQ(FormatNumberPattern(QString::fromUtf8(c.Pattern), c.Value), QString::fromUtf8(c.Text)) << c.Pattern << " " << c.Value;
}

}  // namespace

// The holdings history draws all its points in one of two bar series: the empty one takes no slot
// of a category, so each bar stands on its label, and it keeps its legend entry.
TEST(PeriodChart, AnEmptyBarSeriesLeavesTheBarsOnTheirLabels) {
    TF10Chart chart(nullptr, QStringLiteral("chrHistory"), TChartKind::Bar, QString());
    chart.ShowLegend = true;
    chart.InvertBottom = true;
    chart.AddSeries(QStringLiteral("Bar24"), QStringLiteral("年报、半年报"), QColor(80, 150, 226));
    TChartSeries& filled = chart.AddSeries(QStringLiteral("Bar13"), QStringLiteral("一季度、三季度"), QColor(255, 193, 37));
    for (int k = 0; k < 4; ++k) filled.Add(100 - k, HalfYear(k));
    chart.resize(360, 240);
    chart.show();
    chart.Redraw();
    const TChartReading r = ReadChart(&chart);
    ASSERT_FALSE(r.BottomLabels.isEmpty());
    EXPECT_EQ(r.BottomLabels.last().Text, HalfYear(0));
    ASSERT_EQ(chart.chart()->series().size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(chart.chart()->series().first());
    ASSERT_NE(bars, nullptr);
    // The right-most bar (the first entry) is centred on the right-most label.
    QChart* c = chart.chart();
    const double barX = c->mapToScene(c->mapToPosition(QPointF(3, 100), bars)).x();
    EXPECT_NEAR(barX, r.BottomLabels.last().Rect.center().x(), 2.0);
    QStringList legend = r.LegendLabels;
    legend.sort();
    QStringList want{QStringLiteral("年报、半年报"), QStringLiteral("一季度、三季度")};
    want.sort();
    EXPECT_EQ(legend, want);
}
