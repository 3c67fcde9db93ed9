/*
 * Draws a trading day's estimated percentage changes into an off-screen image that TChartImage
 * paints, with a vertical cross-hair XOR-drawn over it. LoadAndDraw reads the estimate file, fills
 * the selection, lists the first fund's minutes newest first and calls DrawChart. DrawChart clears
 * the cross-hair state, then runs UpdateRanges, Layout and the drawing steps in that order,
 * because Layout measures axis texts that depend on the range. Mouse moves and keys become a
 * minute index through XToMinute and SelectMinute, and DrawCrossHair then sets the image's line
 * and fills the legend.
 */
#include "frmFenShi.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "uColumnFit.h"
#include "base/uTimeUtils.h"

namespace {

// Rounds with std::nearbyint, so under the default rounding mode a half goes to the even
// neighbour: 22.5 gives 22 and 179.5 gives 180.
int Round(double V) { return int(std::nearbyint(V)); }

// Design geometry of the chart image inside the dialog; Layout moves its left edge by FShift and,
// in comparison mode, stretches it left to x 10.
constexpr int ImageLeft = 224, ImageTop = 8, ImageWidth = 425, ImageHeight = 377;
// Dialog x of the legend labels, moved right by FShift like the chart.
constexpr int LegendLeft = 635;
// ListWidth is the minute list's design width; any width past it becomes FShift, which is added to
// DialogWidth.
constexpr int ListWidth = 212, DialogWidth = 730;

// Indexes 0 to 120 run from 09:30 to 11:30 (K + 570 minutes after midnight) and 121 to 240 from
// 13:01 to 15:00 (K + 660): K = 121 gives 781 minutes, 13:01.
QString MinuteTime(int K) {
    const int m = K <= 120 ? K + 570 : K + 660;
    return QString::asprintf("%.2d:%.2d", m / 60, m % 60);
}

}  // namespace

// ---- the image ----

TChartImage::TChartImage(TFundFenShi* Owner) : QWidget(Owner), FOwner(Owner) {
    setObjectName(QStringLiteral("pnlChart"));
    // Without mouse tracking, move events would arrive only while a button is held; the cross-hair
    // follows the bare pointer.
    setMouseTracking(true);
}

void TChartImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Until the first DrawChart fills it, or after a resize, the stored image does not match the
    // widget and a white one is shown instead.
    if (FImage.size() != size()) {
        FImage = QImage(size(), QImage::Format_RGB32);
        FImage.fill(Qt::white);
    }
    p.drawImage(0, 0, FImage);
    if (CrossX >= 0) {
        // The cross-hair lies over the finished chart: only this line changes as it moves.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // XOR with white inverts every pixel under the line, so it shows on any colour; CrossX of
        // -1 means no line.
        p.setPen(Qt::white);
        p.drawLine(CrossX, CrossTop, CrossX, CrossBottom);
    }
}

void TChartImage::mousePressEvent(QMouseEvent*) { FOwner->pnlChartMouseDown(); }

// Only the x reaches the owner; the chosen minute depends on it alone.
void TChartImage::mouseMoveEvent(QMouseEvent* E) { FOwner->pnlChartMouseMove(int(E->position().x())); }

// ---- the window ----

QColor TFundFenShi::SeriesColour(int Position) {
    // Ten colours, one per compared fund; positions outside 0..9 are clamped, so a fund past the
    // tenth takes the last colour.
    static const QColor colours[10] = {QColor(15, 7, 248),   QColor(170, 153, 34), QColor(153, 153, 153), QColor(255, 204, 0),
                                       QColor(51, 204, 51),  QColor(255, 51, 255), QColor(34, 202, 238),  QColor(0, 153, 204),
                                       QColor(153, 0, 0),    QColor(153, 204, 255)};
    return colours[std::clamp(Position, 0, 9)];
}

// Builds the fixed-size dialog: the minute list on a left panel, the chart image at its design
// place, twenty hidden legend labels and the ten-second reload timer, which only a successful
// LoadAndDraw starts.
TFundFenShi::TFundFenShi(QWidget* Owner) : QDialog(Owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FundFenShi"));
    setWindowTitle(QStringLiteral("FundFenShi"));
    setFixedSize(DialogWidth, 390);
    pnlLeft = new QWidget(this);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlLeft->setGeometry(0, 0, 220, 390);
    TLInfo = new QTreeWidget(pnlLeft);
    TLInfo->setObjectName(QStringLiteral("TLInfo"));
    TLInfo->setGeometry(4, 8, ListWidth, 377);
    TLInfo->setRootIsDecorated(false);
    TLInfo->setUniformRowHeights(true);
    TLInfo->setColumnCount(3);
    TLInfo->setHeaderLabels({QStringLiteral("时间 "), QStringLiteral("估算值"), QStringLiteral("估算涨幅")});
    TLInfo->header()->setDefaultAlignment(Qt::AlignCenter);
    TLInfo->header()->setMinimumSectionSize(30);
    TLInfo->setColumnWidth(0, 50);
    TLInfo->setColumnWidth(1, 64);
    TLInfo->header()->setStretchLastSection(false);
    TLInfo->setColumnWidth(2, 76);
    TLInfo->setFocusPolicy(Qt::NoFocus);
    KeepColumnsFitted(TLInfo);
    pnlChart = new TChartImage(this);
    pnlChart->setGeometry(ImageLeft, ImageTop, ImageWidth, ImageHeight);
    // The list widens where its figures need it (a wider Latin font): the chart moves right and
    // the window widens with it, so no column lies under the list's scroll bar or past its panel.
    TLInfo->installEventFilter(this);
    // Two labels per fund, name then value, for up to ten funds; the dialog filters their events
    // so hovering or clicking them highlights a fund (see eventFilter).
    for (int i = 0; i < 20; ++i) {
        QLabel* l = new QLabel(this);
        l->setObjectName(QStringLiteral("StaticText%1").arg(i + 1));
        l->setTextFormat(Qt::PlainText);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        l->hide();
        FLegend[size_t(i)] = l;
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &TFundFenShi::Timer1Timer);
    FTracking = true;
    // With an empty selection the range is 0, so this draws the grid and time labels only.
    DrawChart(-1);
}

void TFundFenShi::LoadAndDraw(const TBFundEstimateData& Selection, int Mode) {
    FMode = Mode;
    // Timer1Timer passes FSelection itself; the address check skips copying it onto itself.
    if (&Selection != &FSelection) FSelection = Selection;
    // A file that does not unpack is deleted, one with another header left: either way the
    // previous drawing stays and the timer is not started by this load.
    const TEstimateLoad load = LoadEstimateFile(EstimateFileName(), FData);
    if (load == TEstimateLoad::Damaged || load == TEstimateLoad::WrongHeader || load == TEstimateLoad::Unreadable) return;
    // The count is set from the list before the selection is filled from the loaded data.
    FSelection.Count = int32_t(FSelection.Lists.size());
    FillSelectionFromEstimates(FData, FSelection);
    // With an empty selection (the comparison button pressed before any fund was chosen) the
    // chart shows its grid alone and the caption names no fund.
    FCodeText = FSelection.Lists.empty() ? std::string() : FSelection.Lists.front().Est.Code;
    FNameText = FSelection.Lists.empty() ? std::string() : FSelection.Lists.front().Est.Name;
    // The title changes only when there is data and a fund; otherwise the previous title stays.
    if (FData.Count > 0 && !FSelection.Lists.empty()) {
        const QString who = QString::fromStdString(FNameText) + QLatin1Char('(') + QString::fromStdString(FCodeText);
        const QString when = QString::fromStdString(FormatShortDateTime(FData.UpdateTime()));
        setWindowTitle(who + (FMode == 0 ? QStringLiteral(")净值估算走势图，数据更新时间：")
                                         : QStringLiteral(")等多基净值估算走势对比图，数据更新时间：")) + when);
    }
    FillMinuteList();
    // Only a load that reached this point starts the timer; starting it while it runs puts the
    // next tick ten seconds from now.
    Timer1->start();
}

// Each tick reloads with the current selection and mode; the redraw that follows removes any
// cross-hair.
void TFundFenShi::Timer1Timer() { LoadAndDraw(FSelection, FMode); }

void TFundFenShi::FillMinuteList() {
    // Updates are off while the list is refilled so it is painted once.
    TLInfo->setUpdatesEnabled(false);
    TLInfo->clear();
    if (!FSelection.Lists.empty()) {
        const TBEstimate_Lists& f = FSelection.Lists.front();
        QList<QTreeWidgetItem*> items;
        // Newest minute at the top: k runs down from the first fund's last traded minute to 0, so
        // 09:30 ends at the bottom.
        for (int k = ClampedLastMinute(f.Est.LastMinute); k >= 0; --k) {
            // The value keeps four decimals and the change two with a percent sign, e.g. 1.2345
            // and -0.53%.
            auto* it = new QTreeWidgetItem({MinuteTime(k), QString::asprintf("%.4f", double(f.Est.MinuteNav[size_t(k)])),
                                            QString::asprintf("%.2f", double(f.MinutePct[size_t(k)])) + QLatin1Char('%')});
            it->setTextAlignment(0, Qt::AlignCenter);
            it->setTextAlignment(1, Qt::AlignCenter);
            it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            items.append(it);
        }
        TLInfo->addTopLevelItems(items);
    }
    TLInfo->setUpdatesEnabled(true);
    // Redrawing the chart after every refill also clears FShown, FSelected and the cross-hair
    // line.
    DrawChart(-1);
    // The comparison names its funds at once: the legend shows each fund's latest minute until
    // the cross-hair picks another.
    if (FMode == 1 && !FSelection.Lists.empty() && !FShown)
        ShowLegend(ClampedLastMinute(FSelection.Lists.front().Est.LastMinute));
}

void TFundFenShi::Layout() {
    // Mode 1, the comparison, hides the minute list; mode 0 puts the chart right of it, moved by
    // FShift.
    if (FMode == 1) {
        pnlLeft->hide();
        // The right edge stays where it was; the chart takes the room of the minute list.
        pnlChart->setGeometry(10, ImageTop, ImageLeft + FShift + ImageWidth - 10, ImageHeight);
    } else {
        pnlLeft->show();
        pnlChart->setGeometry(ImageLeft + FShift, ImageTop, ImageWidth, ImageHeight);
    }
    // With the design size 425 x 377 at y 8: FLabelLine 357, FRowStep Round(354 / 16) = 22, FTop
    // 357 - 352 = 5, FBottom 357, FMiddle 181; with FLeft 44, FGridWidth 361, FColStep
    // Round(45.125) = 45 and FRight 404.
    const int h = pnlChart->height(), w = pnlChart->width();
    FLabelLine = h - 20;
    // Sixteen rows span from 5 pixels above the image's y offset to the label line, rounded to
    // whole pixels; FTop is derived back from FLabelLine so the last row ends on it exactly.
    FRowStep = Round(double(FLabelLine - (pnlChart->y() - 5)) / 16.0);
    FTop = FLabelLine - 16 * FRowStep;
    // The percentage labels end 2 pixels left of the grid: the grid starts at 44 or, for a wider
    // label (a fall of -11.11% is 50 pixels in the default font), where that label fits whole
    // with 2 pixels before it, measured in the font the labels are drawn in.
    FLeft = 44;
    const QFontMetrics fm(font());
    // PercentAxisTexts depends on FRange, so UpdateRanges must have run first; with a range of 0
    // the list is empty and FLeft stays 44.
    for (const QString& t : PercentAxisTexts()) FLeft = std::max(FLeft, fm.horizontalAdvance(t) + 4);
    // This height spaces the legend rows in ShowLegend.
    FTextHeight = QFontMetrics(font()).boundingRect(QStringLiteral("基金")).height();
    FBottom = FTop + 16 * FRowStep;
    FMiddle = FTop + 8 * FRowStep;
    FGridWidth = w - 20 - FLeft;
    // The grid is eight whole columns wide, so FRight can fall short of FLeft + FGridWidth by the
    // rounding: 361 gives 8 x 45 = 360.
    FColStep = Round(double(FGridWidth) / 8.0);
    FRight = FLeft + 8 * FColStep;
}

void TFundFenShi::DrawChart(int Highlight) {
    // Redrawing the image wipes any XOR line, so the cross-hair state is cleared with it; it
    // returns only through SelectMinute.
    FSelected = -1;
    FPrevX = -1;
    FNewX = -1;
    FShown = false;
    pnlChart->CrossX = -1;
    UpdateRanges();
    Layout();
    // The chart's image is replaced in place; the widget shows it at the paint that update
    // requests at the end.
    QImage& img = pnlChart->Image();
    img = QImage(pnlChart->size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DrawGrid(p);
    QFont f = font();
    f.setPointSize(10);
    p.setFont(f);
    p.setPen(Qt::black);
    const QFontMetrics fm(f);
    // Time labels sit under the grid, their baseline one ascent below the label line.
    const int base = FLabelLine + fm.ascent();
    // Each time below its line; a label that would pass the chart's right edge ends at it.
    const auto timeLabel = [&](int X, const QString& Text) {
        p.drawText(std::min(X, img.width() - fm.horizontalAdvance(Text) - 1), base, Text);
    };
    // Each time starts 12 pixels left of its quarter of the grid width; the longer midday label
    // starts 32 pixels left.
    timeLabel(FLeft - 12, QStringLiteral("09:30"));
    timeLabel(FLeft - 12 + Round(FGridWidth / 4.0), QStringLiteral("10:30"));
    timeLabel(FLeft - 32 + Round(2.0 * FGridWidth / 4.0), QStringLiteral("11:30/13:00"));
    timeLabel(FLeft - 12 + Round(3.0 * FGridWidth / 4.0), QStringLiteral("14:00"));
    timeLabel(FLeft - 12 + FGridWidth, QStringLiteral("15:00"));
    // Axis labels and series go back to the dialog font, the one Layout measured FLeft with.
    p.setFont(font());
    DrawAllSeries(p, Highlight);
    p.end();
    pnlChart->update();
}

void TFundFenShi::DrawDottedLine(QPainter& P, int X1, int Y1, int X2, int Y2) {
    // 2-pixel dashes starting every 4 pixels, along a horizontal or a vertical line.
    if (Y1 == Y2) {
        // Each dash covers x and x + 1 and is cut at X2; DrawGrid passes an end 2 pixels short of
        // the frame.
        for (int x = X1; x < X2; x += 4) P.drawLine(x, Y1, std::min(x + 1, X2), Y1);
    } else {
        // Anything not horizontal is drawn as vertical at X1, and X2 is then not used.
        for (int y = Y1; y < Y2; y += 4) P.drawLine(X1, y, X1, std::min(y + 1, Y2));
    }
}

void TFundFenShi::DrawGrid(QPainter& P) {
    // The frame spans eight columns and sixteen rows; the 15 inner rows are dotted, columns 2, 4
    // and 6 solid, the odd columns dotted, and the zero line at FMiddle solid.
    const int right = FLeft + 8 * FColStep, bottom = FTop + 16 * FRowStep;
    P.setPen(Qt::black);
    P.setBrush(Qt::white);
    P.drawRect(FLeft, FTop, right - FLeft, bottom - FTop);
    P.setBrush(Qt::NoBrush);
    P.setPen(QColor(128, 128, 128));
    for (int i = 1; i <= 15; ++i) DrawDottedLine(P, FLeft, FTop + i * FRowStep, FLeft + 8 * FColStep - 2, FTop + i * FRowStep);
    for (int c : {2, 4, 6}) P.drawLine(FLeft + c * FColStep, FTop, FLeft + c * FColStep, bottom);
    for (int c : {1, 3, 5, 7}) DrawDottedLine(P, FLeft + c * FColStep, FTop, FLeft + c * FColStep, FTop + 16 * FRowStep - 2);
    P.drawLine(FLeft, FMiddle, right, FMiddle);
}

void TFundFenShi::UpdateRange(const TBEstimate_Lists& Series) {
    // Only minutes up to the last traded one count; non-finite values are skipped so they cannot
    // widen the scale.
    const int last = ClampedLastMinute(Series.Est.LastMinute);
    for (int k = 0; k <= last; ++k) {
        const double v = Series.MinutePct[size_t(k)];
        if (!std::isfinite(v)) continue;
        FMax = std::max(FMax, v);
        FMin = std::min(FMin, v);
    }
    // FMax and FMin start at 0, so the range always includes the zero line, and 20% headroom keeps
    // the extreme point inside the grid. Example: changes from -1.5% to 2.0% give FRange 1.2 x 2.0
    // = 2.4, so the top line stands for +2.4%.
    FRange = 1.2 * std::max(std::fabs(FMax - FMid), std::fabs(FMid - FMin));
}

void TFundFenShi::UpdateRanges() {
    // FMid stays 0, so the scale is symmetric about no change. Each UpdateRange recomputes FRange
    // from the running extremes, so after the loop it covers every fund; with no funds it stays 0.
    FMax = FMin = FMid = 0;
    FRange = 0;
    for (const auto& s : FSelection.Lists) UpdateRange(s);
}

void TFundFenShi::DrawAllSeries(QPainter& P, int Highlight) {
    // A range of 0 (no funds, or every change exactly 0) leaves the grid without axis labels or
    // lines.
    if (FRange == 0) return;
    DrawPercentAxis(P);
    // Fund i takes colour i, or red when it is the fund HoverLegend highlights.
    for (size_t i = 0; i < FSelection.Lists.size(); ++i)
        DrawSeriesLine(P, FSelection.Lists[i], int(i) == Highlight ? QColor(255, 0, 0) : SeriesColour(int(i)));
}

QString TFundFenShi::PercentText(double Value) {
    return QString::asprintf("%.2f", Value) + QLatin1Char('%');
}

QStringList TFundFenShi::PercentAxisTexts() const {
    QStringList texts;
    if (FRange == 0) return texts;
    texts << PercentText(FMid);
    // Texts for +25% to +100% of the range and -25% to -75%; the bottom line has no label. Layout
    // measures them all to place FLeft.
    for (int g : {2, 4, 6, 8}) texts << PercentText(FRange * g / 8.0);
    for (int g : {2, 4, 6}) texts << PercentText(-FRange * g / 8.0);
    return texts;
}

QList<TFundFenShi::TAxisLabel> TFundFenShi::PercentAxisLabels(const QFontMetrics& Metrics) const {
    QList<TAxisLabel> labels;
    // Each label ends 2 pixels left of the grid, as the form's 7 pixels a character meant (the
    // grid stands far enough right for the widest, see Layout).
    auto label = [&](double v, int y, const QColor& c) {
        const QString t = PercentText(v);
        labels << TAxisLabel{t, std::max(0, FLeft - Metrics.horizontalAdvance(t) - 2), y + Metrics.ascent(), c};
    };
    // Zero line grey, rises red, falls blue; label g stands g rows from the middle, where PercentY
    // puts g/8 of the range.
    label(FMid, FMiddle - 5, QColor(128, 128, 128));
    for (int g : {2, 4, 6, 8}) label(FRange * g / 8.0, FMiddle - 5 - g * FRowStep, QColor(255, 0, 0));
    for (int g : {2, 4, 6}) label(-FRange * g / 8.0, FMiddle - 5 + g * FRowStep, QColor(0, 0, 255));
    return labels;
}

void TFundFenShi::DrawPercentAxis(QPainter& P) {
    for (const TAxisLabel& l : PercentAxisLabels(QFontMetrics(P.font()))) {
        P.setPen(l.Colour);
        P.drawText(l.Left, l.Baseline, l.Text);
    }
}

// Slots 0 to 240 span the grid's inner width: with FLeft 44 and FRight 404, slot 120 gives 44 +
// Round(120 x 359 / 240) = 44 + 180 = 224.
int TFundFenShi::MinuteToX(int Slot) const { return FLeft + Round(double(Slot) * (FRight - FLeft - 1) / 240.0); }

// Indexes up to 120 take their own slot and later ones the slot before, so 121 (13:01) stands on
// the x of 120 (11:30) and 240 on slot 239; the +1 keeps points off the frame line.
int TFundFenShi::MinuteX(int K) const { return K <= 120 ? MinuteToX(K) + 1 : MinuteToX(K - 1) + 1; }

int TFundFenShi::PercentY(double P) const {
    // With no range or a non-finite value the point lies on the zero line.
    if (FRange == 0 || !std::isfinite(P)) return FMiddle;
    // A change equal to FRange reaches 8 rows up, the grid top; with FRange 2.4, FRowStep 22 and
    // FMiddle 181, 1.2% gives 181 - 88 = 93.
    return FMiddle - Round((P - FMid) / FRange * FRowStep * 8);
}

void TFundFenShi::DrawSeriesLine(QPainter& P, const TBEstimate_Lists& Series, const QColor& Colour) {
    const int last = ClampedLastMinute(Series.Est.LastMinute);
    // A segment needs two points; a series with only minute 0 draws nothing.
    if (last < 1) return;
    P.setPen(Colour);
    for (int k = 0; k < last; ++k)
        P.drawLine(MinuteX(k), PercentY(Series.MinutePct[size_t(k)]), MinuteX(k + 1), PercentY(Series.MinutePct[size_t(k + 1)]));
}

// A press resumes following the mouse after a key stopped it.
void TFundFenShi::pnlChartMouseDown() { FTracking = true; }

void TFundFenShi::pnlChartMouseMove(int X) {
    if (FTracking) XToMinute(X);
}

void TFundFenShi::XToMinute(int X) {
    // Only an x strictly inside the frame selects a minute; on or past its edges the cross-hair
    // stays.
    if (!(FLeft < X && X < FRight)) return;
    // The inverse of the slot mapping, moved up by one past 120: with FLeft 44 and FRight 404, x
    // 224 gives 120, and x 226 gives Round(121.33) = 121, then 122.
    int index = Round(double(X - FLeft) * 240.0 / (FRight - FLeft));
    if (index > 120) ++index;
    SelectMinute(index);
}

void TFundFenShi::SelectMinute(int Index) {
    FShown = true;
    // An index past 240 becomes 1, so Right at 15:00 moves to 09:31; below 0 it stops at 09:30.
    if (Index > 240) Index = 1;
    if (Index < 0) Index = 0;
    FSelected = Index;
    FNewX = MinuteX(Index);
    DrawCrossHair();
}

void TFundFenShi::DrawCrossHair() {
    if (FPrevX >= 0) pnlChart->CrossX = -1;   // the line at the previous x is taken away
    if (!FShown) {
        pnlChart->update();
        return;
    }
    ShowLegend(FSelected);
    pnlChart->CrossX = FNewX;
    // The line runs from 2 pixels under the grid top to just above the label line.
    pnlChart->CrossTop = FTop + 2;
    pnlChart->CrossBottom = FLabelLine - 1;
    // FPrevX remembers the line so the next call drops it first.
    FPrevX = FNewX;
    pnlChart->update();
}

void TFundFenShi::ShowLegend(int Minute) {
    // Minutes outside 0..240, such as FSelected of -1, leave the legend as it is.
    if (Minute < 0 || Minute > 240) return;
    // Rows are spaced by the text height, kept at least 1 so they never coincide.
    const int th = std::max(FTextHeight, 1);
    // At most ten funds get labels, in pair 2i and 2i+1, coloured like their line.
    for (size_t i = 0; i < FSelection.Lists.size() && i < 10; ++i) {
        const TBEstimate_Lists& s = FSelection.Lists[i];
        QLabel* a = FLegend[2 * i];
        QLabel* b = FLegend[2 * i + 1];
        const QColor c = SeriesColour(int(i));
        for (QLabel* l : {a, b}) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, c);
            l->setPalette(pal);
        }
        a->setText(QString::fromStdString(s.Est.Name));
        // A minute not traded yet has no value (its slot holds 0, which would read -100.00%).
        if (Minute > ClampedLastMinute(s.Est.LastMinute))
            b->setText(QStringLiteral("-"));
        else
            b->setText(QString::asprintf("%.4f;%.2f", double(s.Est.MinuteNav[size_t(Minute)]), double(s.MinutePct[size_t(Minute)])) +
                       QLatin1Char('%'));
        // Name on row 2i+1 and value on row 2i+2 below FTop + 7: with FTop 5 and a text height of
        // 12, fund 0 sits at 24 and 36.
        a->move(LegendLeft + FShift, FTop + 7 + int(2 * i + 1) * th);
        b->move(LegendLeft + FShift, FTop + 7 + int(2 * i + 2) * th);
        // Each label is fitted to its new text before it is shown.
        a->adjustSize();
        b->adjustSize();
        a->show();
        b->show();
    }
}

void TFundFenShi::CrossHairKey(TCrossHairAction Action) {
    switch (Action) {
    // Esc clears the shown flag and the new x, so Left and Right start again from 15:00 and 09:30.
    case TCrossHairAction::Esc:
        FShown = false;
        FNewX = -1;
        break;
    case TCrossHairAction::Home: SelectMinute(0); break;
    case TCrossHairAction::End: SelectMinute(240); break;
    // Without a shown cross-hair Left starts at 15:00 and Right at 09:30; otherwise they step one
    // index through SelectMinute's limits.
    case TCrossHairAction::Left: SelectMinute(FShown ? FSelected - 1 : 240); break;
    case TCrossHairAction::Right: SelectMinute(FShown ? FSelected + 1 : 0); break;
    }
}

void TFundFenShi::FormKeyDown(int Key) {
    TCrossHairAction a;
    switch (Key) {
    case Qt::Key_Escape: a = TCrossHairAction::Esc; break;
    case Qt::Key_Home: a = TCrossHairAction::Home; break;
    case Qt::Key_End: a = TCrossHairAction::End; break;
    case Qt::Key_Left: a = TCrossHairAction::Left; break;
    case Qt::Key_Right: a = TCrossHairAction::Right; break;
    // Other keys do nothing and leave mouse tracking as it is.
    default: return;
    }
    CrossHairKey(a);
    // After a handled key the mouse no longer moves the cross-hair until it is pressed on the
    // chart.
    FTracking = false;
}

void TFundFenShi::keyPressEvent(QKeyEvent* E) {
    // Esc moves the cross-hair away; it does not close the window as a dialog's Esc would.
    FormKeyDown(E->key());
    // Every key is accepted, so none of them reaches the dialog's own key handling.
    E->accept();
}

void TFundFenShi::ResetLegendColours() {
    // Label i belongs to fund i / 2, so each pair shares a colour.
    for (size_t i = 0; i < FLegend.size(); ++i) {
        QPalette pal = FLegend[i]->palette();
        pal.setColor(QPalette::WindowText, SeriesColour(int(i / 2)));
        FLegend[i]->setPalette(pal);
    }
}

// Order matters: the reset comes first, DrawChart redraws with this fund's line red, and the
// fund's two labels are turned red last so they keep it.
void TFundFenShi::HoverLegend(int Fund) {
    ResetLegendColours();
    DrawChart(Fund);
    for (QLabel* l : {FLegend[size_t(2 * Fund)], FLegend[size_t(2 * Fund + 1)]}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
        l->setPalette(pal);
    }
}

bool TFundFenShi::eventFilter(QObject* Watched, QEvent* E) {
    // Only resizes of the minute list move the layout; a new FShift widens the left panel and the
    // fixed dialog, and the redraw places chart and legend by it. Example: a list 230 wide gives
    // FShift 18 and a dialog 748 wide.
    if (Watched == TLInfo && E->type() == QEvent::Resize) {
        const int shift = std::max(0, TLInfo->width() - ListWidth);
        if (shift != FShift) {
            FShift = shift;
            pnlLeft->resize(ListWidth + 8 + FShift, pnlLeft->height());
            setFixedSize(DialogWidth + FShift, height());
            DrawChart(-1);
        }
        return QDialog::eventFilter(Watched, E);
    }
    for (size_t i = 0; i < FLegend.size(); ++i) {
        if (Watched != FLegend[i]) continue;
        // StaticText16 acts on a click, every other label on a mouse move.
        const bool act = i == 15 ? E->type() == QEvent::MouseButtonRelease : E->type() == QEvent::MouseMove;
        // Both labels of a fund highlight the same line, fund i / 2.
        if (act) HoverLegend(int(i / 2));
        break;
    }
    // Events always pass on; the filter never consumes them.
    return QDialog::eventFilter(Watched, E);
}
