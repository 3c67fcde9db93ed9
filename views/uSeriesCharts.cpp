#include "uSeriesCharts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QFontMetrics>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "base/uFormat.h"

TDatedLines MakeDatedLines(QChart* Chart, const char* FirstName, const QString& FirstCaption, const QColor& FirstColour,
                           const char* SecondName, const QString& SecondCaption, const QColor& SecondColour) {
    TDatedLines l;
    auto makeLine = [&](const char* Name, const QString& Caption, const QColor& Colour) {
        auto* s = new QLineSeries();
        s->setObjectName(Name);
        s->setName(Caption);
        s->setColor(Colour);
        Chart->addSeries(s);
        return s;
    };
    l.First = makeLine(FirstName, FirstCaption, FirstColour);
    l.Second = makeLine(SecondName, SecondCaption, SecondColour);
    l.X = new QCategoryAxis();
    l.X->setObjectName("LineAxisX");
    l.X->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    QFont small = l.X->labelsFont();
    small.setPixelSize(10);
    l.X->setLabelsFont(small);
    l.Y = new QValueAxis();
    l.Y->setObjectName("LineAxisY");
    l.Y->setLabelsFont(small);
    Chart->addAxis(l.X, Qt::AlignBottom);
    Chart->addAxis(l.Y, Qt::AlignLeft);
    for (auto* s : {l.First, l.Second}) {
        s->attachAxis(l.X);
        s->attachAxis(l.Y);
    }
    return l;
}

void FillDatedLines(const TDatedLines& Lines, const QStringList& Labels, const QList<qreal>& First,
                    const QList<qreal>& Second, int PlotWidth) {
    for (const QString& label : Lines.X->categoriesLabels()) Lines.X->remove(label);
    const int n = int(std::min({Labels.size(), First.size(), Second.size()}));
    QList<QPointF> a, b;
    for (int i = 0; i < n; ++i) {
        a.append(QPointF(DatedX(n, i), First[i]));
        b.append(QPointF(DatedX(n, i), Second[i]));
    }
    Lines.First->replace(a);
    Lines.Second->replace(b);
    if (n == 0) {
        Lines.X->setRange(0, 1);
        Lines.Y->setRange(-1, 1);
        return;
    }
    // Whole labels only: each label gets its text width and a gap, so Qt never has to cut one.
    const int labelWidth = QFontMetrics(Lines.X->labelsFont()).horizontalAdvance(Labels[0]) + 24;
    const int fitting = std::max(1, PlotWidth / std::max(labelWidth, 1));
    const int step = std::max(1, (n + fitting - 1) / fitting);
    // From the newest point (the right end) leftwards, then appended left to right.
    QList<int> shown;
    for (int i = 0; i < n; i += step) shown.prepend(i);
    Lines.X->setStartValue(-1);
    for (int i : shown) Lines.X->append(Labels[i], DatedX(n, i));
    Lines.X->setRange(0, std::max(1, n - 1));
    qreal low = First[0], high = First[0];
    for (const auto* list : {&a, &b})
        for (const QPointF& p : *list) {
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
    if (high - low < 1e-9) {
        low -= 1;
        high += 1;
    }
    Lines.Y->setRange(low, high);
    Lines.Y->applyNiceNumbers();
}

TRowBarChart MakeRowBarChart(QWidget* Parent) {
    TRowBarChart b;
    auto* chart = new QChart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    // Labels "#,##0.####元" at fixed steps: a category axis carries texts that a printf-style
    // label format cannot.
    b.ValueAxis = new QCategoryAxis();
    b.ValueAxis->setObjectName("HistoryValueAxis");
    b.ValueAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    QFont small = b.ValueAxis->labelsFont();
    small.setPixelSize(10);
    b.ValueAxis->setLabelsFont(small);
    // The first row's bar at the top, beside the first row (RowBarIndex); no labels.
    b.CategoryAxis = new QBarCategoryAxis();
    b.CategoryAxis->setObjectName("HistoryCategoryAxis");
    b.CategoryAxis->setLabelsVisible(false);
    b.CategoryAxis->setGridLineVisible(false);
    chart->addAxis(b.ValueAxis, Qt::AlignBottom);
    chart->addAxis(b.CategoryAxis, Qt::AlignLeft);
    b.View = new QChartView(chart, Parent);
    b.View->setObjectName("chrHistory");
    b.View->setRenderHint(QPainter::Antialiasing);
    b.View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b.View->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b.View->setFrameShape(QFrame::NoFrame);
    return b;
}

QHorizontalBarSeries* AddRowBarSeries(const TRowBarChart& Bars, const char* Name, const QString& Caption, QBarSet*& Set) {
    auto* s = new QHorizontalBarSeries();
    s->setObjectName(Name);
    s->setName(Caption);
    s->setBarWidth(0.5);
    s->setLabelsVisible(true);
    s->setLabelsFormat(QStringLiteral("@value"));
    s->setLabelsPrecision(5);
    s->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    Set = new QBarSet(Caption);
    Set->setColor(SeriesColor(SeriesColour::BarSeries));
    Set->setBorderColor(Qt::black);
    Set->setSelectedColor(SeriesColor(SeriesColour::BarGreen));
    Set->setLabelColor(Qt::black);
    s->append(Set);
    Bars.View->chart()->addSeries(s);
    s->attachAxis(Bars.ValueAxis);
    s->attachAxis(Bars.CategoryAxis);
    return s;
}

namespace {
void LabelSteps(QCategoryAxis* Axis);
}

void PlaceRowBarChart(const TRowBarChart& Bars, int Left, int Top, int Width, int RowsHeight) {
    constexpr int plotLeft = 8, plotRight = 60;
    const int rows = std::max(RowsHeight, 1);
    // A bar's value label is a text box somewhat taller than its row: the view begins a little
    // above the first row, so that row's label is drawn whole. It lies below its siblings there
    // (the buttons above the bars).
    Bars.View->setGeometry(Left, Top - RowBarLabelTop, Width, RowBarLabelTop + rows + RowBarLabelSpace);
    Bars.View->lower();
    // The plot area runs beside the rows, one bar per row; the value labels go below it.
    const int plotWidth = std::max(Width - plotLeft - plotRight, 10);
    Bars.View->chart()->setPlotArea(QRectF(plotLeft, RowBarLabelTop, plotWidth, rows));
    if (Bars.ValueAxis && Bars.ValueAxis->property("plotWidth").toInt() != plotWidth) {
        Bars.ValueAxis->setProperty("plotWidth", plotWidth);
        LabelSteps(Bars.ValueAxis);
    }
}

QScrollArea* MakeRowsScrollBox(QFrame* Panel) {
    auto* box = new QScrollArea(Panel);
    box->setObjectName("sbSize");
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setWidgetResizable(false);
    box->setFrameShape(QFrame::NoFrame);
    auto* l = new QVBoxLayout(Panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(box);
    return box;
}

void ScrollOneLine(QScrollArea* Box, int WheelDelta) {
    QScrollBar* v = Box->verticalScrollBar();
    v->setValue(v->value() + (WheelDelta < 0 ? v->singleStep() : -v->singleStep()));
}

QToolButton* MakeChoiceButton(QWidget* Parent, const char* Name, const QString& Caption) {
    auto* b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setText(Caption);
    b->setCheckable(true);
    b->setAutoRaise(true);
    return b;
}

void FillRowBars(QBarSet* Set, QBarCategoryAxis* Axis, const QList<qreal>& Values) {
    if (Set->count() > 0) Set->remove(0, Set->count());
    Set->deselectAllBars();
    const int n = int(Values.size());
    QList<qreal> bars;
    QList<int> negative;
    QStringList categories;
    for (int r = n - 1; r >= 0; --r) {
        if (Values[r] < 0) negative.append(int(bars.size()));
        bars.append(Values[r]);
    }
    // Red bars; the negative ones are selected and take the set's selected colour, green.
    Set->setColor(SeriesColor(SeriesColour::BarRed));
    Set->append(bars);
    Set->selectBars(negative);
    if (Axis) {
        for (int i = 0; i < n; ++i) categories.append(QString::number(i));
        if (Axis->count() != n) {
            Axis->clear();
            Axis->append(categories);
        }
    }
}

QString TrimmedNumber(double Value) {
    QString t = QString::fromStdString(FormatN(Value, 4));
    while (t.contains('.') && (t.endsWith('0') || t.endsWith('.'))) {
        const bool dot = t.endsWith('.');
        t.chop(1);
        if (dot) break;
    }
    return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
}

namespace {

// The labels of a step axis: every Step, or every multiple of Step (2, 5, 10, 20, 50, ...) when
// the labels would not fit side by side in the plot's width ("plotWidth", once the chart is
// placed), since Qt would cut every label of a crowded axis to "...".
void LabelSteps(QCategoryAxis* Axis) {
    for (const QString& label : Axis->categoriesLabels()) Axis->remove(label);
    const double low = Axis->property("stepLow").toDouble();
    const double high = Axis->property("stepHigh").toDouble();
    const double base = Axis->property("step").toDouble();
    const QString unit = Axis->property("stepUnit").toString();
    if (!(base > 0) || !(high > low)) return;
    const int width = Axis->property("plotWidth").toInt();
    const QFontMetrics fm(Axis->labelsFont());
    const int room = std::max(fm.horizontalAdvance(TrimmedNumber(low) + unit), fm.horizontalAdvance(TrimmedNumber(high) + unit)) +
                     fm.horizontalAdvance(QStringLiteral("00"));
    double step = base;
    for (int i = 0; width > 0 && (high - low) / step * room > width && i < 30; ++i)
        step = base * std::pow(10.0, i / 3) * (i % 3 == 0 ? 2 : i % 3 == 1 ? 5 : 10);
    // Labels sit on multiples of the step, from the first one at or above Low.
    double v = std::ceil(low / step - 1e-9) * step;
    for (int guard = 0; v <= high + 1e-9 && guard < 1000; v += step, ++guard)
        Axis->append(TrimmedNumber(std::abs(v) < 1e-12 ? 0.0 : v) + unit, v);
}

}  // namespace

void SetStepLabels(QCategoryAxis* Axis, double Low, double High, double Step, const QString& Unit) {
    Axis->setProperty("stepLow", Low);
    Axis->setProperty("stepHigh", High);
    Axis->setProperty("step", Step);
    Axis->setProperty("stepUnit", Unit);
    if (Step > 0 && High > Low) {
        Axis->setRange(Low, High);
        Axis->setStartValue(Low);
    }
    LabelSteps(Axis);
}
