#include "uSeriesCharts.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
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

void NoteDatedLinesPlot(QChart* Chart) { Chart->setProperty("datedLinesPlot", Chart->plotArea().size().toSize()); }

void KeepDatedLinesFitted(QChart* Chart, std::function<void()> Refill) {
    QObject::connect(Chart, &QChart::plotAreaChanged, Chart, [Chart, Refill = std::move(Refill)](const QRectF& Plot) {
        const QSize made = Chart->property("datedLinesPlot").toSize();
        // Before the first fill there is nothing to redo; a change of a pixel or two (a value
        // label of another width) needs no other labels.
        if (!made.isValid() || (std::abs(made.width() - Plot.toRect().width()) <= 2 &&
                                std::abs(made.height() - Plot.toRect().height()) <= 2))
            return;
        // Once the chart has laid itself out for the new size.
        Chart->setProperty("datedLinesPlot", Plot.size().toSize());
        QTimer::singleShot(0, Chart, Refill);
    });
}

TDatedLines MakeDatedLineChart(QWidget* Panel, const QMargins& Margins, const QString& LabelFormat, const char* FirstName, const QString& FirstCaption,
                               const QColor& FirstColour, const char* SecondName, const QString& SecondCaption,
                               const QColor& SecondColour) {
    auto* chart = new QChart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(Margins);
    // Value labels with "," between thousands and "." before decimals whatever the user's locale;
    // the label format's text after the number ("%") is written as it stands.
    chart->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    chart->setLocalizeNumbers(true);
    TDatedLines l = MakeDatedLines(chart, FirstName, FirstCaption, FirstColour, SecondName, SecondCaption, SecondColour);
    l.Y->setLabelFormat(LabelFormat);
    l.View = new QChartView(chart, Panel);
    l.View->setObjectName(QStringLiteral("LineChart"));
    l.View->setRenderHint(QPainter::Antialiasing);
    l.View->setRubberBand(QChartView::NoRubberBand);
    auto* layout = new QVBoxLayout(Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(l.View);
    return l;
}

namespace {
// The smallest step between value labels that the axis's format tells apart: one unit of its last
// decimal ("%.0f%" shows whole numbers, "%.2f" hundredths); 0 for a format that says nothing.
double LabelUnit(const QValueAxis* Axis) {
    static const QRegularExpression format(QStringLiteral("%\\.(\\d+)f"));
    const QRegularExpressionMatch m = format.match(Axis->labelFormat());
    return m.hasMatch() ? std::pow(10.0, -m.captured(1).toInt()) : 0.0;
}
}  // namespace

void FillDatedLines(const TDatedLines& Lines, const QStringList& Labels, const QList<qreal>& First,
                    const QList<qreal>& Second, int PlotWidth, int PlotHeight) {
    for (const QString& label : Lines.X->categoriesLabels()) Lines.X->remove(label);
    const int n = int(std::min({Labels.size(), First.size(), Second.size()}));
    QList<QPointF> a, b;
    for (int i = 0; i < n; ++i) {
        a.append(QPointF(DatedX(n, i), First[i]));
        b.append(QPointF(DatedX(n, i), Second[i]));
    }
    Lines.First->replace(a);
    Lines.Second->replace(b);
    // Without points the value axis spans -1 to 1.
    qreal low = -1, high = 1;
    if (n == 0) {
        Lines.X->setRange(0, 1);
    } else {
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
        low = high = First[0];
        for (const auto* list : {&a, &b})
            for (const QPointF& p : *list) {
                low = std::min(low, p.y());
                high = std::max(high, p.y());
            }
        if (high - low < 1e-9) {
            low -= 1;
            high += 1;
        }
    }
    // Qt's nice numbers, worked out on an axis of no chart: the shown axis lays out its labels
    // once for its new range instead of once for the raw range and again for the nice one.
    // As many value labels as the design asks for, but no more than the plot's height holds
    // whole: Qt cuts a value label to "..." where the room per tick is less than its height.
    QVariant design = Lines.Y->property("designTickCount");
    if (!design.isValid()) {
        design = Lines.Y->tickCount();
        Lines.Y->setProperty("designTickCount", design);
    }
    // The room one value label takes: its line and Qt's padding above and below.
    const int room = QFontMetrics(Lines.Y->labelsFont()).height() + 8;
    int ticks = std::max(2, design.toInt());
    if (PlotHeight > 0) ticks = std::clamp(PlotHeight / room, 2, ticks);
    QValueAxis nice;
    for (;;) {
        nice.setTickCount(ticks);
        nice.setRange(low, high);
        nice.applyNiceNumbers();
        // Qt's nice numbers may add a tick; fewer asked for until they fit.
        if (PlotHeight <= 0 || ticks <= 2 || nice.tickCount() * room <= PlotHeight)
            break;
        --ticks;
    }
    // Ticks the format tells apart: a step finer than the format's last decimal ("%.0f%" with
    // ticks of 0.5) would print two ticks alike ("1% 1% 0% -1% -1%") or grow decimals the chart's
    // pattern does not have. Such a step becomes 1, 2, 5, 10, ... units, the finest that the
    // ticks allowed hold (three for a span across zero), over the whole units around the points.
    double min = nice.min(), max = nice.max();
    int count = nice.tickCount();
    const double unit = LabelUnit(Lines.Y);
    if (unit > 0 && count > 1 && (max - min) / (count - 1) < unit * (1 - 1e-9)) {
        const int allowed = std::max(count, 3);
        const auto ticksOf = [&](double Step) {
            return int(std::lround(std::ceil(high / Step - 1e-9) - std::floor(low / Step + 1e-9))) + 1;
        };
        const double step = NiceStep(unit, [&](double Step) { return ticksOf(Step) <= allowed; });
        min = std::floor(low / step + 1e-9) * step;
        max = std::ceil(high / step - 1e-9) * step;
        count = ticksOf(step);
    }
    Lines.Y->setTickCount(count);
    Lines.Y->setRange(min, max);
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

QString TrimmedNumber(double Value) {
    QString t = QString::fromStdString(FormatN(Value, 4));
    while (t.contains('.') && (t.endsWith('0') || t.endsWith('.'))) {
        const bool dot = t.endsWith('.');
        t.chop(1);
        if (dot) break;
    }
    return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
}

QString MarkNumber(double Value) {
    QString t = QString::number(Value, 'f', 4);
    while (t.contains('.') && (t.endsWith('0') || t.endsWith('.'))) {
        const bool dot = t.endsWith('.');
        t.chop(1);
        if (dot) break;
    }
    return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
}

namespace {
constexpr int PlotSide = 8;     // margin left and right of the plot
constexpr int MarkGap = 3;      // between a bar's end and its value
constexpr qreal BarShare = 0.5; // a bar is half its row high
}

TRowBarChart::TRowBarChart(QWidget* Parent) : QWidget(Parent) {
    setObjectName("chrHistory");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

TRowBarChart::~TRowBarChart() { qDeleteAll(FSets); }

TRowBarSet* TRowBarChart::AddSet(const char* Name, const QString& Caption) {
    auto* set = new TRowBarSet(QString::fromLatin1(Name), Caption);
    set->FVisible = FSets.isEmpty();
    FSets.append(set);
    return set;
}

void TRowBarChart::SetValues(TRowBarSet* Set, const QList<qreal>& Values) {
    Set->FValues = Values;
    FMarks.Set = nullptr;
    update();
}

void TRowBarChart::ShowSet(TRowBarSet* Set) {
    for (TRowBarSet* s : FSets) s->FVisible = s == Set;
    FMarks.Set = nullptr;
    update();
}

const TRowBarSet* TRowBarChart::ShownSet() const {
    for (const TRowBarSet* s : FSets)
        if (s->FVisible) return s;
    return nullptr;
}

QFont TRowBarChart::MarkFont() const {
    QFont f = font();
    f.setPixelSize(11);
    return f;
}

QFont TRowBarChart::AxisFont() const {
    QFont f = font();
    f.setPixelSize(10);
    return f;
}

const TRowBarChart::TMarks& TRowBarChart::Marks() const {
    const TRowBarSet* set = ShownSet();
    const QFont font = MarkFont();
    if (FMarks.Set == set && set && FMarks.Font == font) return FMarks;
    FMarks = TMarks{};
    FMarks.Set = set;
    FMarks.Font = font;
    if (!set) return FMarks;
    const QFontMetricsF fm(font);
    FMarks.Texts.reserve(set->count());
    FMarks.Widths.reserve(set->count());
    for (qreal v : set->FValues) {
        FMarks.Texts << MarkNumber(v);
        FMarks.Widths << fm.horizontalAdvance(FMarks.Texts.back());
        const qreal room = FMarks.Widths.back() + MarkGap + 1;
        qreal& side = v < 0 ? FMarks.Negative : FMarks.Positive;
        side = std::max(side, room);
    }
    return FMarks;
}

void TRowBarChart::Place(int Left, int Top, int Width, int RowsHeight) {
    FRowsHeight = std::max(RowsHeight, 0);
    // The widget begins a little above the first row and takes the axis below the rows; it lies
    // below its siblings there (the buttons above the bars).
    setGeometry(Left, Top - RowBarLabelTop, Width, RowBarLabelTop + FRowsHeight + RowBarLabelSpace);
    lower();
    LabelSteps();
    update();
}

QRectF TRowBarChart::PlotRect() const {
    // Room beside the plot for the values of the bars at either end: right of the positive bars,
    // left of the negative ones.
    qreal left = PlotSide, right = width() - PlotSide;
    if (ShownSet()) {
        const TMarks& marks = Marks();
        left += marks.Negative;
        right -= marks.Positive;
    }
    return QRectF(left, RowBarLabelTop, std::max<qreal>(right - left, 10), FRowsHeight);
}

qreal TRowBarChart::XOf(double Value, const QRectF& Plot) const {
    const double span = FAxis.FHigh - FAxis.FLow;
    if (!(span > 0)) return Plot.left();
    const double v = std::clamp(Value, FAxis.FLow, FAxis.FHigh);
    return Plot.left() + (v - FAxis.FLow) / span * Plot.width();
}

QRectF TRowBarChart::BarRect(int Row) const { return BarRectIn(Row, PlotRect()); }

QRectF TRowBarChart::BarRectIn(int Row, const QRectF& Plot) const {
    const TRowBarSet* set = ShownSet();
    if (!set || Row < 0 || Row >= set->count()) return {};
    const qreal rowHeight = Plot.height() / set->count();
    const qreal centre = Plot.top() + (Row + 0.5) * rowHeight;
    const qreal height = rowHeight * BarShare;
    const qreal zero = XOf(0, Plot);
    const qreal end = XOf(set->at(Row), Plot);
    return QRectF(QPointF(std::min(zero, end), centre - height / 2), QPointF(std::max(zero, end), centre + height / 2));
}

QString TRowBarChart::LabelText(int Row) const {
    const TRowBarSet* set = ShownSet();
    return set && Row >= 0 && Row < set->count() ? Marks().Texts[Row] : QString();
}

QRectF TRowBarChart::LabelRect(int Row) const { return LabelRectOf(Row, BarRect(Row)); }

QRectF TRowBarChart::LabelRectOf(int Row, const QRectF& Bar) const {
    if (Bar.isNull()) return {};
    const qreal w = Marks().Widths[Row];
    const qreal h = QFontMetricsF(FMarks.Font).height();
    const qreal y = Bar.center().y() - h / 2;
    return ShownSet()->at(Row) < 0 ? QRectF(Bar.left() - MarkGap - w, y, w, h) : QRectF(Bar.right() + MarkGap, y, w, h);
}

void TRowBarChart::paintEvent(QPaintEvent* Event) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const TRowBarSet* set = ShownSet();
    const QRectF plot = PlotRect();
    // The value axis: a line below the rows, a tick and a label at each step.
    p.setPen(QColor(160, 160, 160));
    const qreal axisY = plot.bottom();
    p.drawLine(QPointF(plot.left(), axisY), QPointF(plot.right(), axisY));
    p.setFont(AxisFont());
    const QFontMetricsF afm(AxisFont());
    p.setPen(Qt::black);
    for (int i = 0; i < FAxis.FValues.size(); ++i) {
        const qreal x = XOf(FAxis.FValues[i], plot);
        p.drawLine(QPointF(x, axisY), QPointF(x, axisY + 3));
        const qreal w = afm.horizontalAdvance(FAxis.FLabels[i]);
        const qreal left = std::clamp(x - w / 2, 0.0, std::max(0.0, width() - w));
        p.drawText(QPointF(left, axisY + 4 + afm.ascent()), FAxis.FLabels[i]);
    }
    if (!set) return;
    const TMarks& marks = Marks();
    p.setFont(marks.Font);
    const QFontMetricsF mfm(marks.Font);
    // Only the rows the paint asks for (the scroll box shows a part of a long history).
    const QRectF asked = QRectF(Event->rect()).adjusted(0, -mfm.height(), 0, mfm.height());
    for (int r = 0; r < set->count(); ++r) {
        const QRectF bar = BarRectIn(r, plot);
        if (bar.bottom() < asked.top() || bar.top() > asked.bottom()) continue;
        p.setPen(Qt::black);
        p.setBrush(set->at(r) < 0 ? set->selectedColor() : set->color());
        p.drawRect(bar);
        const QRectF label = LabelRectOf(r, bar);
        p.drawText(QPointF(label.left(), label.top() + mfm.ascent()), marks.Texts[r]);
    }
}

// The labels of the step axis: every Step, or every multiple of Step (2, 5, 10, 20, 50, ...) when
// the labels would not fit side by side in the plot's width.
void TRowBarChart::LabelSteps() {
    FAxis.FLabels.clear();
    FAxis.FValues.clear();
    const double low = FAxis.FLow, high = FAxis.FHigh, base = FAxis.FStep;
    if (!(base > 0) || !(high > low)) return;
    const qreal plotWidth = PlotRect().width();
    const QFontMetrics fm(AxisFont());
    const int room = std::max(fm.horizontalAdvance(TrimmedNumber(low) + FAxis.FUnit), fm.horizontalAdvance(TrimmedNumber(high) + FAxis.FUnit)) +
                     fm.horizontalAdvance(QStringLiteral("00"));
    const double step =
        NiceStep(base, [&](double Step) { return !(plotWidth > 0 && (high - low) / Step * room > plotWidth); });
    // Labels sit on multiples of the step, from the first one at or above Low.
    double v = std::ceil(low / step - 1e-9) * step;
    for (int guard = 0; v <= high + 1e-9 && guard < 1000; v += step, ++guard) {
        const double at = std::abs(v) < 1e-12 ? 0.0 : v;
        FAxis.FLabels << TrimmedNumber(at) + FAxis.FUnit;
        FAxis.FValues << at;
    }
}

void TRowBarChart::SetStepLabels(double Low, double High, double Step, const QString& Unit) {
    FAxis.FStep = Step;
    FAxis.FUnit = Unit;
    if (Step > 0 && High > Low) {
        FAxis.FLow = Low;
        FAxis.FHigh = High;
    }
    LabelSteps();
    update();
}
