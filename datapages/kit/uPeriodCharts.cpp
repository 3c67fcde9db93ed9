#include "kit/uPeriodCharts.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QPen>
#include <QTextDocument>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "base/uFormat.h"

namespace {
// The padding Qt keeps on either side of an axis label.
constexpr int LabelPadding = 4;
// The same above and below a value-axis label: Qt gives each label the axis height divided by
// the number of labels (one more on a category axis) less twice its padding of 4, and draws a
// label taller than that as "...".
constexpr int LabelExtraHeight = 12;
constexpr int LegendMarkerWidth = 10;
// The share of its plot area's square a pie fills (the slices carry no labels around them).
constexpr double PieShare = 0.92;

// A step of 1, 2 or 5 times a power of ten near Span / Count.
double AxisStep(double Span, int Count) {
    const double raw = Span / std::max(1, Count);
    return NiceStep(std::pow(10.0, std::floor(std::log10(raw))), [raw](double Step) { return raw <= Step; });
}

int PatternDecimals(const QString& Pattern) {
    const qsizetype dot = Pattern.indexOf(QLatin1Char('.'));
    int n = 0;
    if (dot < 0) return 0;
    for (qsizetype i = dot + 1; i < Pattern.size() && (Pattern[i] == QLatin1Char('0') || Pattern[i] == QLatin1Char('#')); ++i) ++n;
    return n;
}
}  // namespace

QString FormatNumberPattern(const QString& Pattern, double Value) {
    // Split into literal prefix, the number part and literal suffix.
    auto isNum = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.'); };
    qsizetype a = 0;
    while (a < Pattern.size() && !isNum(Pattern[a])) ++a;
    qsizetype b = a;
    while (b < Pattern.size() && isNum(Pattern[b])) ++b;
    const QString prefix = Pattern.left(a), number = Pattern.mid(a, b - a), suffix = Pattern.mid(b);
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? number : number.left(dot);
    const QString fracPart = dot < 0 ? QString() : number.mid(dot + 1);
    const int maxDec = int(fracPart.size());
    const int minDec = int(fracPart.count(QLatin1Char('0')));
    const bool thousands = intPart.contains(QLatin1Char(','));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const double r = RoundHalfEven(Value, maxDec);
    QString text = QString::number(std::fabs(r), 'f', maxDec);
    QString ip = text, fp;
    if (const qsizetype d = text.indexOf(QLatin1Char('.')); d >= 0) {
        ip = text.left(d);
        fp = text.mid(d + 1);
    }
    while (fp.size() > minDec && fp.endsWith(QLatin1Char('0'))) fp.chop(1);
    if (ip == QLatin1String("0") && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(QLatin1Char('0'));
    if (thousands) ip = QString::fromStdString(GroupThousands(ip.toStdString()));
    QString out = ip;
    if (!fp.isEmpty()) out += QLatin1Char('.') + fp;
    if (out.isEmpty()) out = QStringLiteral("0");
    const bool zero = r == 0;
    return (r < 0 && !zero ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

TF10Chart::TF10Chart(QWidget* Parent, const QString& Name, TChartKind Kind, const QString& Title)
    : QChartView(Parent), FKind(Kind), FTitle(Title) {
    setObjectName(Name);
    FSeries.reserve(8);
    setRenderHint(QPainter::Antialiasing);
    chart()->setMargins(QMargins(2, 2, 2, 2));
    chart()->setBackgroundRoundness(0);
    chart()->setAnimationOptions(QChart::NoAnimation);
    // Labels and marks follow the plot area: it is known only once Qt has laid the chart out.
    connect(chart(), &QChart::plotAreaChanged, this, [this] { LayoutExtras(); });
    // The first drawing waits for the first show unless the page draws the chart before: a chart
    // the page fills before its first paint, or one on a panel that is never opened, is not drawn
    // empty first (showEvent).
}

TF10Chart::~TF10Chart() = default;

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
    PlaceLegend();
    FMovedQtItems = false;
    RequestWholeRepaint();
}

void TF10Chart::showEvent(QShowEvent* Event) {
    if (!FEverDrawn) Redraw();
    QChartView::showEvent(Event);
}

void TF10Chart::Redraw() {
    FEverDrawn = true;
    QChart* c = chart();
    // Bars and lines keep their drawn series and axes while the same series are active (a new
    // code or period of the page): only their points, ranges and labels change. Replacing them
    // makes Qt Charts build every item and lay the axes out anew.
    // A bar series without points is not drawn: Qt gives every bar series of a chart its own slot
    // of each category, so an empty one would push the other's bars beside their labels. Its
    // legend entry stays (BuildLegend).
    const auto drawnSeries = [this](const TChartSeries& s) { return s.Active && !(FKind == TChartKind::Bar && s.Count() == 0); };
    QStringList active;
    for (const TChartSeries& s : FSeries)
        if (drawnSeries(s)) active << s.Name;
    const bool reuse = FKind != TChartKind::Pie && !FDrawn.empty() && active == FDrawnNames &&
                       FDrawnCategoryLeft == !LeftFormat.isEmpty() && c->axes(Qt::Horizontal).size() == 1 &&
                       c->axes(Qt::Vertical).size() == 1 && c->series().size() == qsizetype(FDrawn.size());
    if (!reuse) {
        c->removeAllSeries();
        for (QAbstractAxis* a : c->axes()) {
            c->removeAxis(a);
            delete a;
        }
        FDrawn.clear();
    }
    FDrawnNames = active;
    FDrawnCategoryLeft = !LeftFormat.isEmpty();
    for (QGraphicsSimpleTextItem* m : FMarks) delete m;
    FMarks.clear();
    FMarkPoints.clear();
    FBottomLabels.clear();
    QFont tf = font();
    tf.setPixelSize(12);
    tf.setBold(true);
    c->setTitleFont(tf);
    c->setTitle(FTitle);
    c->legend()->hide();   // the chart draws its own legend (BuildLegend)
    QFont lf = font();
    lf.setPixelSize(11);
    if (FKind == TChartKind::Pie) {
        for (const TChartSeries& s : FSeries) {
            if (!s.Active) continue;
            auto* pie = new QPieSeries;
            pie->setName(s.Title);
            pie->setPieSize(PieShare);
            double total = 0;
            for (const TChartPoint& p : s.Points) total += std::max(0.0, p.Value);
            for (const TChartPoint& p : s.Points) {
                const double v = std::max(0.0, p.Value);
                QString label = p.Label;
                if (LegendPercent) label = p.Label.trimmed() + QStringLiteral("  ") + FormatNumberPattern(QStringLiteral("0.00%"), total > 0 ? v / total * 100 : 0);
                QPieSlice* slice = pie->append(label, v);
                if (p.Color.isValid()) slice->setBrush(p.Color);
                slice->setBorderColor(Qt::white);
            }
            c->addSeries(pie);
        }
        BuildLegend();
        LayoutExtras();
        return;
    }
    int n = 0;
    const TChartSeries* longest = nullptr;
    for (const TChartSeries& s : FSeries)
        if (s.Active && (!longest || s.Count() > n)) {
            longest = &s;
            n = s.Count();
        }
    // Drawing position of list entry i: with an inverted bottom axis the first entry is at the right.
    auto at = [this, n](int i) { return InvertBottom ? n - 1 - i : i; };
    for (int p = 0; p < n; ++p) FBottomLabels << longest->Points[size_t(at(p))].Label;

    auto* x = reuse ? qobject_cast<QCategoryAxis*>(c->axes(Qt::Horizontal).first()) : new QCategoryAxis;
    if (!reuse) {
        x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        x->setGridLineVisible(false);
        c->addAxis(x, Qt::AlignBottom);
    }
    x->setLabelsFont(lf);
    x->setRange(-0.5, std::max(0, n - 1) + 0.5);
    x->setStartValue(-0.5);

    double lo = 0, hi = 0;
    for (const TChartSeries& s : FSeries)
        if (s.Active)
            for (const TChartPoint& p : s.Points) {
                lo = std::min(lo, p.Value);
                hi = std::max(hi, p.Value);
            }
    if (hi == lo) hi = lo + 1;
    hi += (hi - lo) * (MarksFormat.isEmpty() ? 0.05 : 0.15);   // room for the marks above the bars
    FValueLo = lo;
    FValueHi = hi;
    QAbstractAxis* y;
    if (LeftFormat.isEmpty()) {
        auto* v = reuse ? qobject_cast<QValueAxis*>(c->axes(Qt::Vertical).first()) : new QValueAxis;
        v->setRange(lo, hi);
        y = v;
    } else {
        // Tick labels in the page's pattern: FitLeftLabels puts them for the chart's height.
        auto* v = reuse ? qobject_cast<QCategoryAxis*>(c->axes(Qt::Vertical).first()) : new QCategoryAxis;
        for (const QString& l : v->categoriesLabels()) v->remove(l);
        v->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        y = v;
    }
    y->setLabelsFont(lf);
    if (!reuse) c->addAxis(y, Qt::AlignLeft);

    size_t drawnIndex = 0;
    for (const TChartSeries& s : FSeries) {
        if (!drawnSeries(s)) continue;
        QAbstractSeries* drawn = reuse ? FDrawn[drawnIndex++] : nullptr;
        if (FKind == TChartKind::Bar) {
            auto* bars = drawn ? static_cast<QBarSeries*>(drawn) : new QBarSeries;
            QBarSet* set = bars->count() > 0 ? bars->barSets().first() : new QBarSet(s.Title);
            set->setLabel(s.Title);
            set->setColor(s.Color);
            set->setBorderColor(s.Color);
            QList<int> other;
            QList<qreal> values(n, 0.0);
            for (int i = 0; i < s.Count(); ++i) {
                const int p = at(i);
                if (p < 0 || p >= n) continue;
                values[p] = s.Points[size_t(i)].Value;
                const QColor pc = s.Points[size_t(i)].Color;
                if (pc.isValid() && pc != s.Color) {
                    set->setSelectedColor(pc);
                    other << p;
                }
                if (!MarksFormat.isEmpty()) FMarkPoints.push_back(QPointF(p, s.Points[size_t(i)].Value));
            }
            set->deselectAllBars();
            if (set->count() > 0) set->remove(0, set->count());
            if (s.Count() > 0) set->append(values);
            set->selectBars(other);
            if (bars->count() == 0) bars->append(set);
            bars->setBarWidth(0.6);
            drawn = bars;
        } else {
            auto* line = drawn ? static_cast<QLineSeries*>(drawn) : new QLineSeries;
            line->setName(s.Title);
            line->setColor(s.Color);
            QList<QPointF> pts;
            for (int i = 0; i < s.Count(); ++i) pts << QPointF(at(i), s.Points[size_t(i)].Value);
            std::sort(pts.begin(), pts.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
            if (reuse) line->replace(pts);
            else line->append(pts);
            drawn = line;
        }
        drawn->setObjectName(s.Name);
        if (!reuse) {
            c->addSeries(drawn);
            drawn->attachAxis(x);
            drawn->attachAxis(y);
            FDrawn.push_back(drawn);
        }
    }
    QFont mf = lf;
    mf.setPixelSize(10);
    for (const QPointF& mp : FMarkPoints) {
        auto* item = new QGraphicsSimpleTextItem(FormatNumberPattern(MarksFormat, mp.y()), c);
        item->setFont(mf);
        item->setZValue(20);
        FMarks.push_back(item);
    }
    BuildLegend();
    LayoutExtras();
}

void TF10Chart::resizeEvent(QResizeEvent* Event) {
    QChartView::resizeEvent(Event);
    LayoutExtras();
}

void TF10Chart::LayoutExtras() {
    if (FInLayout) return;
    FInLayout = true;
    PlaceLegend();
    FitLeftLabels();
    FitBottomLabels();
    PlaceMarks();
    FInLayout = false;
    if (FMovedQtItems) RequestWholeRepaint();
    FMovedQtItems = false;
}

void TF10Chart::RequestWholeRepaint() {
    // New margins and axis labels move Qt's own items (title, axes, plot) in a second layout pass
    // that Qt runs after this one. The scene does not always mark the places those items leave,
    // so the window would keep a stale copy there (a title drawn twice, a value label missing)
    // until something repaints it whole. So once Qt's layout has run, the chart repaints its
    // whole view itself, with the events of the same turn. (Marking the view dirty at once is not
    // enough: the window may paint before Qt's second pass.)
    if (FRepaintPending) return;
    FRepaintPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FRepaintPending = false;
            if (QGraphicsLayout* l = chart()->layout(); l && !l->isActivated()) l->activate();
            viewport()->update();
        },
        Qt::QueuedConnection);
}

std::vector<std::pair<QString, double>> TF10Chart::LeftTicks(int Steps) const {
    // Round values the pattern can show apart, Steps or fewer steps between the lowest and the
    // highest value.
    double step = AxisStep(FValueHi - FValueLo, Steps);
    step = std::max(step, std::pow(10.0, -PatternDecimals(LeftFormat)));
    const double first = std::floor(FValueLo / step) * step, last = std::ceil(FValueHi / step) * step;
    std::vector<std::pair<QString, double>> ticks;
    QStringList seen;
    for (double t = first; t <= last + step / 1000; t += step) {
        const double tick = std::fabs(t) < step / 1000 ? 0.0 : t;
        const QString text = FormatNumberPattern(LeftFormat, tick);
        if (seen.contains(text)) continue;
        seen << text;
        ticks.push_back({text, tick});
    }
    return ticks;
}

void TF10Chart::FitLeftLabels() {
    if (FKind == TChartKind::Pie) return;
    const QList<QAbstractAxis*> axes = chart()->axes(Qt::Vertical);
    if (axes.isEmpty()) return;
    const QRectF plot = chart()->plotArea();
    const double h = plot.height() > 20 ? plot.height() : std::max(40, height() - 60);
    // How many labels the axis's height holds whole (Qt cuts a taller one to "...").
    const int room = std::max(2, int(h / (QFontMetrics(axes.first()->labelsFont()).height() + LabelExtraHeight)));
    auto* v = qobject_cast<QCategoryAxis*>(axes.first());
    if (!v || LeftFormat.isEmpty()) {
        // A plain value axis (a category axis is one too): fewer ticks on a short chart.
        if (auto* plain = qobject_cast<QValueAxis*>(axes.first()); plain && !v) {
            const int ticks = std::clamp(room, 2, 5);
            if (plain->tickCount() != ticks) plain->setTickCount(ticks);
        }
        return;
    }
    // Five steps where the height allows; fewer (larger) ones on a short chart. A category axis
    // counts its start as one more label's room.
    std::vector<std::pair<QString, double>> ticks = LeftTicks(5);
    for (int steps = 4; steps >= 1 && int(ticks.size()) + 1 > room; --steps) ticks = LeftTicks(steps);
    if (int(ticks.size()) + 1 > room && ticks.size() > 2) ticks = {ticks.front(), ticks.back()};
    QStringList wanted;
    for (const auto& t : ticks) wanted << t.first;
    if (v->categoriesLabels() == wanted && v->min() == ticks.front().second && v->max() == ticks.back().second) return;
    for (const QString& l : v->categoriesLabels()) v->remove(l);
    const double step = ticks.size() > 1 ? ticks[1].second - ticks[0].second : 1;
    v->setRange(ticks.front().second, ticks.back().second);
    v->setStartValue(ticks.front().second - step / 1000);
    for (const auto& [text, value] : ticks) v->append(text, value);
    FMovedQtItems = true;
}

void TF10Chart::FitBottomLabels() {
    if (FKind == TChartKind::Pie) return;
    const QList<QAbstractAxis*> axes = chart()->axes(Qt::Horizontal);
    auto* x = axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(axes.first());
    if (!x) return;
    const int n = int(FBottomLabels.size());
    // Qt gives each bottom label the width of the axis (the chart's whole width inside its
    // margins, wider than the plot) divided by the number of labels plus one, less the padding on
    // either side, and cuts a label it measures wider. Show every step-th label, the right end
    // always, with as many labels as fit whole.
    QChart* c = chart();
    qreal left = 0, top = 0, right = 0, bottom = 0;
    if (c->layout()) c->layout()->getContentsMargins(&left, &top, &right, &bottom);
    double w = std::floor(c->size().width() - left - right - c->margins().left() - c->margins().right());
    if (c->size().width() < 40) w = std::max(40, width() - 60);   // not laid out yet
    // The widest label by its advance, measured once as Qt measures it.
    const QFontMetricsF fm(x->labelsFont());
    const QString* widestText = nullptr;
    for (const QString& l : FBottomLabels)
        if (!widestText || fm.horizontalAdvance(l) > fm.horizontalAdvance(*widestText)) widestText = &l;
    const double widest = widestText ? MeasuredLabelWidth(x->labelsFont(), *widestText) : 0;
    const int room = std::max(1, int(w / (widest + 2 * LabelPadding)) - 1);
    const int step = std::max(1, (n + room - 1) / room);
    QList<int> shown;
    QStringList wanted;
    for (int p = n - 1; p >= 0; p -= step) {
        const QString& l = FBottomLabels[p];
        if (l.isEmpty() || wanted.contains(l)) continue;   // an axis keeps one category per text
        shown.prepend(p);
        wanted.prepend(l);
    }
    if (x->categoriesLabels() == wanted) return;
    for (const QString& l : x->categoriesLabels()) x->remove(l);
    for (int i = 0; i < shown.size(); ++i) x->append(wanted[i], shown[i]);
    FMovedQtItems = true;
}

double TF10Chart::MeasuredLabelWidth(const QFont& Font, const QString& Text) {
    // As Qt measures an axis label: the text in a text item with a document margin of half a
    // pixel on either side.
    if (!FLabelProbe) {
        FLabelProbe = std::make_unique<QGraphicsTextItem>();
        FLabelProbe->document()->setDocumentMargin(0.5);
    }
    FLabelProbe->setFont(Font);
    FLabelProbe->setHtml(Text);
    return FLabelProbe->boundingRect().width();
}

void TF10Chart::BuildLegend() {
    for (QGraphicsItem* i : FLegendItems) delete i;
    FLegendItems.clear();
    FLegendTexts.clear();
    if (!ShowLegend) return;
    // Entries: the slices of a pie, else one per active series (a bar series without points too).
    std::vector<std::pair<QString, QColor>> entries;
    if (FKind == TChartKind::Pie) {
        for (QAbstractSeries* a : chart()->series())
            if (auto* pie = qobject_cast<QPieSeries*>(a))
                for (QPieSlice* sl : pie->slices()) entries.push_back({sl->label(), sl->brush().color()});
    } else {
        for (const TChartSeries& s : FSeries)
            if (s.Active) entries.push_back({s.Title, s.Color});
    }
    QFont lf = font();
    lf.setPixelSize(11);
    for (const auto& [text, colour] : entries) {
        auto* box = new QGraphicsRectItem(0, 0, LegendMarkerWidth, LegendMarkerWidth, chart());
        box->setBrush(colour);
        box->setPen(QPen(Qt::gray));
        box->setZValue(20);
        auto* label = new QGraphicsSimpleTextItem(text, chart());
        label->setFont(lf);
        label->setZValue(20);
        label->setData(0, QStringLiteral("legend"));   // how tests tell legend entries from other texts
        FLegendItems.push_back(box);
        FLegendItems.push_back(label);
        FLegendTexts.push_back(label);
    }
}

void TF10Chart::PlaceLegend() {
    QChart* c = chart();
    QMargins m(2, 2, 2, 2);
    // The right-most bottom label is centred on the last point: keep room for its right half.
    if (FKind != TChartKind::Pie && !FBottomLabels.isEmpty()) {
        const QList<QAbstractAxis*> axes = c->axes(Qt::Horizontal);
        const QFontMetrics fm(axes.isEmpty() ? font() : axes.first()->labelsFont());
        int widest = 0;
        for (const QString& l : FBottomLabels) widest = std::max(widest, fm.horizontalAdvance(l));
        m.setRight(std::max(m.right(), widest / 2 + 6));
    }
    if (ShowLegend && !FLegendTexts.empty()) {
        // Each entry gets the width its text needs: one row when all fit, else one per line.
        const QFontMetrics fm(FLegendTexts.front()->font());
        const int entryH = fm.height() + 4, gap = 12;
        std::vector<int> widths;
        int widest = 0, total = 0;
        for (QGraphicsSimpleTextItem* t : FLegendTexts) {
            widths.push_back(LegendMarkerWidth + 4 + int(std::ceil(t->boundingRect().width())));
            widest = std::max(widest, widths.back());
            total += widths.back() + gap;
        }
        const int titleH = FTitle.trimmed().isEmpty() ? 0 : QFontMetrics(c->titleFont()).height() + 10;
        const int W = std::max(40, width() - 4), H = std::max(40, height() - 4);
        const int n = int(widths.size());
        // Above or below the plot: one row when all entries fit, else as many columns of the
        // widest entry as the width holds.
        const bool oneRow = total - gap <= W;
        const int columns = oneRow ? n : std::clamp((W - 12 + gap) / (widest + gap), 1, n);
        const int rows = oneRow ? 1 : (n + columns - 1) / columns;
        bool right = LegendAlign & Qt::AlignRight;
        if (FKind == TChartKind::Pie && !right && !(LegendAlign & Qt::AlignTop)) {
            // A pie takes its legend beside it where that leaves it larger than below it.
            const int below = std::min(W - 8, H - titleH - (rows * entryH + 4) - 8);
            const int beside = std::min(W - widest - 20, H - titleH - 8);
            right = beside > below;
        }
        std::vector<QPointF> at;
        if (right) {
            const int lh = int(widths.size()) * entryH;
            const int x = std::max(2, W - widest - 4), y0 = titleH + std::max(0, (H - titleH - lh) / 2);
            for (size_t i = 0; i < widths.size(); ++i) at.push_back(QPointF(x, y0 + int(i) * entryH));
            m.setRight(std::max(m.right(), W - x + 6));
        } else {
            const int lh = rows * entryH + 4;
            // A top legend goes above the title: the chart lays its title out inside the margins.
            const int y0 = (LegendAlign & Qt::AlignTop) ? 2 : H - lh + 4;
            int x = oneRow ? std::max(2, (W - (total - gap)) / 2) : std::max(6, (W - (columns * (widest + gap) - gap)) / 2);
            for (int i = 0; i < n; ++i) {
                if (oneRow) {
                    at.push_back(QPointF(x, y0));
                    x += widths[size_t(i)] + gap;
                } else {
                    at.push_back(QPointF(x + (i % columns) * (widest + gap), y0 + (i / columns) * entryH));
                }
            }
            if (LegendAlign & Qt::AlignTop) m.setTop(lh + 2);
            else m.setBottom(lh + 2);
        }
        for (size_t i = 0; i < FLegendTexts.size(); ++i) {
            auto* box = static_cast<QGraphicsRectItem*>(FLegendItems[2 * i]);
            box->setPos(at[i].x(), at[i].y() + (entryH - LegendMarkerWidth) / 2.0);
            FLegendTexts[i]->setPos(at[i].x() + LegendMarkerWidth + 4, at[i].y() + (entryH - fm.height()) / 2.0);
        }
    }
    if (c->margins() != m) {
        c->setMargins(m);
        FMovedQtItems = true;
    }
}

void TF10Chart::PlaceMarks() {
    if (FMarks.empty()) return;
    QAbstractSeries* s = nullptr;
    for (QAbstractSeries* a : chart()->series())
        if (auto* b = qobject_cast<QBarSeries*>(a); b && b->count() > 0 && b->barSets().first()->count() > 0) s = a;
    for (size_t i = 0; i < FMarks.size(); ++i) {
        if (!s) {
            FMarks[i]->hide();
            continue;
        }
        const QPointF at = chart()->mapToPosition(FMarkPoints[i], s);
        const QRectF br = FMarks[i]->boundingRect();
        FMarks[i]->setPos(at.x() - br.width() / 2, at.y() - br.height() - 1);
        FMarks[i]->show();
    }
}
