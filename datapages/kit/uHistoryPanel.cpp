/*
 * Builds and fills the two-chart history panel. MakeHistoryFloat makes the hidden horizontal float
 * panel, MakeHistoryPanel puts the bar and line charts into its body side by side, and ShowHistory
 * refills their three series for one entry and redraws both charts. The series pointers are set
 * only by MakeHistoryPanel, so it must run before ShowHistory or ClearHistory.
 */
#include "kit/uHistoryPanel.h"

#include <QBoxLayout>
#include <QLabel>

#include "base/uTimeUtils.h"
#include "kit/uFloatPanel.h"
#include "kit/uPagePictures.h"
#include "kit/uPeriodCharts.h"

namespace {
QString YearMonth(int32_t Date) {
    return QString::fromStdString(TTimeUtil::IntToYearMonthText(Date));
}
}  // namespace

// The last entry is the base, so the last point is always 0 and each other point is its change
// against it: values 110, 100 give base 100 and points 10, 0. A zero base would divide by zero, so
// the series then gets no points at all.
void AddRelativeChange(TChartSeries& Series, const std::vector<TDatedValue>& Values, bool Single) {
    if (Values.empty()) return;
    const double base = Single ? double(float(Values.back().Value)) : Values.back().Value;
    if (base == 0) return;
    for (const TDatedValue& v : Values) {
        double p = (v.Value - base) / base * 100;
        // Single recomputes the point in float so it carries single-precision rounding.
        if (Single) p = double(float((float(v.Value) - float(base)) / float(base) * 100.0f));
        Series.Add(p, YearMonth(v.Date), Series.Color);
    }
}

void THistoryFloat::btnHideHistoryClick() {
    pnlFloat->hide();
}

TFloatPanel THistoryFloat::MakeHistoryFloat(QWidget* Parent, int Width, int Height) {
    // Horizontal body, white, margin 2; only the size is set here, and the page places the panel.
    TFloatPanel fp = MakeFloatPanel(Parent, QString(), QStringLiteral("btnHideHistory"), QStringLiteral("RzPanel15"), true);
    pnlFloat = fp.Panel;
    btnHideHistory = fp.CloseButton;
    RzPanel15 = fp.CloseLabel;
    pnlFloat->resize(Width, Height);
    return fp;
}

void THistoryPanel::MakeHistoryPanel(QWidget* Parent, const QString& BarTitle, const QString& TrendTitle, const QString& Line1Name,
                                     const QString& Line1Title, const QString& Line2Name, const QString& Line2Title) {
    TFloatPanel fp = MakeHistoryFloat(Parent, 620, 260);
    chrProportion = new TF10Chart(pnlFloat, QStringLiteral("chrProportion"), TChartKind::Bar, BarTitle);
    chrProportion->InvertBottom = true;
    chrProportion->LeftFormat = QStringLiteral("#,##0.###%");
    BarProportion = &chrProportion->AddSeries(QStringLiteral("BarProportion"), QString(), QColor(80, 150, 226));
    chrTrend = new TF10Chart(pnlFloat, QStringLiteral("chrTrend"), TChartKind::Line, TrendTitle);
    chrTrend->InvertBottom = true;
    chrTrend->ShowLegend = true;
    chrTrend->LegendAlign = Qt::AlignTop;
    chrTrend->LeftFormat = QStringLiteral("#,##0%");
    HistoryLine1 = &chrTrend->AddSeries(Line1Name, Line1Title, Qt::red);
    HistoryLine2 = &chrTrend->AddSeries(Line2Name, Line2Title, Qt::blue);
    // Equal stretch gives each chart half of the body's width.
    fp.Body->addWidget(chrProportion, 1);
    fp.Body->addWidget(chrTrend, 1);
    pnlFloatNoData = new QLabel(chrTrend);
    pnlFloatNoData->setObjectName(QStringLiteral("pnlFloatNoData"));
    // Its picture is drawn when a trend first has no points (ShowHistory).
    pnlFloatNoData->move(20, 80);
    pnlFloatNoData->hide();
}

void THistoryPanel::ClearHistory() {
    pnlFloat->hide();
    BarProportion->Clear();
    HistoryLine1->Clear();
    HistoryLine2->Clear();
}

void THistoryPanel::ShowHistory(const std::vector<TDatedValue>& Shares, const std::vector<TDatedValue>& Line1,
                                const std::vector<TDatedValue>& Line2) {
    BarProportion->Clear();
    HistoryLine1->Clear();
    HistoryLine2->Clear();
    for (const TDatedValue& s : Shares) BarProportion->Add(s.Value, YearMonth(s.Date), BarProportion->Color);
    AddRelativeChange(*HistoryLine1, Line1);
    AddRelativeChange(*HistoryLine2, Line2);
    // The picture is drawn once, the first time Line1 is empty, and kept; later calls only show or
    // hide it. An empty Line2 alone leaves it hidden.
    if (Line1.empty() && pnlFloatNoData->pixmap().isNull())
        pnlFloatNoData->setPixmap(PagePictures::NoData().scaledToWidth(220, Qt::SmoothTransformation));
    pnlFloatNoData->setVisible(Line1.empty());
    chrProportion->Redraw();
    chrTrend->Redraw();
}
