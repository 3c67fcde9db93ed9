#include "profile/uFrameFundGSYJ.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

#include "kit/uF10Grid.h"
#include "base/uFormat.h"
#include "items/uFundProfileDataItems.h"
#include "kit/uPageColors.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"
#include "kit/uProfilePageParts.h"
#include "base/uTimeUtils.h"
#include "uColumnFit.h"
#include "uWebSearch.h"

namespace {

constexpr int FrameWidth = 771;
constexpr int EmptyListHeight = 36;

// The height of a list without rows: 36 pixels, or its banded header whole where that is taller.
int EmptyHeight(const TF10Grid* List) { return std::max(EmptyListHeight, List->RowsBottom() + List->frameWidth() + 3); }
const QList<int> ListWidths{120, 80, 80, 115, 80, 80, 80};
// Both totals rows use the closed-end layout, so that every total stands under its own column
// of the list above (the open-end totals row of the form had its columns shifted by one).
const QList<int> TotalWidths{200, 80, 115, 80, 80, 80};

QChartView* MakeChart(QWidget* Parent, const char* Name, QLineSeries*& Line, const char* LineName) {
    auto* chart = new QChart;
    chart->legend()->hide();
    // Room on the right for the last date label.
    chart->setMargins(QMargins(4, 2, 30, 2));
    chart->setBackgroundRoundness(0);
    Line = new QLineSeries;
    Line->setObjectName(QString::fromLatin1(LineName));
    Line->setColor(WinColor(PageColor::Red));
    chart->addSeries(Line);
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.2f"));
    // Small labels and few ticks: the charts are short.
    QFont f = x->labelsFont();
    f.setPixelSize(10);
    x->setLabelsFont(f);
    y->setLabelsFont(f);
    y->setTickCount(3);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    Line->attachAxis(x);
    Line->attachAxis(y);
    auto* view = new QChartView(chart, Parent);
    view->setObjectName(QString::fromLatin1(Name));
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// Ranges and the date labels of a line after a fill: a few labels spread over the points, so
// that long series stay readable. Labels holds the points' dates newest first; the newest point
// is at the right end.
void FitAxes(QChartView* View, QLineSeries* Line, const QStringList& Labels) {
    auto* x = static_cast<QCategoryAxis*>(View->chart()->axes(Qt::Horizontal).value(0));
    auto* y = static_cast<QValueAxis*>(View->chart()->axes(Qt::Vertical).value(0));
    for (const QString& l : x->categoriesLabels()) x->remove(l);
    const int n = Line->count();
    x->setRange(0, std::max(1, n - 1));
    if (n > 0) {
        const int shown = std::min(n, 6);
        for (int k = 0; k < shown; ++k) {
            const int i = shown == 1 ? 0 : k * (n - 1) / (shown - 1);
            x->append(Labels.value(n - 1 - i), i);
        }
        double lo = Line->at(0).y(), hi = lo;
        for (int i = 1; i < n; ++i) {
            lo = std::min(lo, Line->at(i).y());
            hi = std::max(hi, Line->at(i).y());
        }
        const double pad = hi > lo ? (hi - lo) * 0.1 : 0.05;
        y->setRange(lo - pad, hi + pad);
    } else {
        y->setRange(0, 2);
    }
}

TF10Grid* MakeList(QWidget* Parent, const char* Name, const QString& Band) {
    auto* g = new TF10Grid(Parent, QString::fromLatin1(Name));
    g->SetColumns(ListWidths, {QStringLiteral("基金名称(搜索)"), QStringLiteral("基金代码(搜)"), QStringLiteral("基金规模(亿)"),
                               QStringLiteral("基金成立日期"), QStringLiteral("单位净值(元)"), QStringLiteral("最近三月业绩"),
                               QStringLiteral("最近一年业绩")});
    g->SetBand(Band, true);
    g->Rules.DashZero = false;
    g->Rules.DashEmpty = false;
    g->setWordWrap(false);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (int c : {0, 1, 3}) g->SetColumnAlignment(c, Qt::AlignCenter);
    for (int c : {2, 4, 5, 6}) g->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    ProfileParts::FitColumnsProportionally(g, ListWidths);
    g->setFixedHeight(EmptyHeight(g));
    return g;
}

TF10Grid* MakeTotal(QWidget* Parent, const char* Name) {
    auto* g = new TF10Grid(Parent, QString::fromLatin1(Name));
    g->SetColumns(TotalWidths, {QStringLiteral("总计")});
    g->setHeaderHidden(true);
    g->SetNoScrollBars();
    g->setWordWrap(false);
    g->Rules.LabelColumns = {0, 1, 2, 3, 4, 5};
    g->Rules.DashZero = false;
    g->Rules.DashEmpty = false;
    g->SetFixedRows({{QStringLiteral("总       计"), QString(), QStringLiteral("平  均"), QString(), QString(), QString()}});
    for (int c = 0; c < 6; ++c)
        g->SetColumnAlignment(c, (c == 0 || c == 2) ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignRight | Qt::AlignVCenter));
    g->setFocusPolicy(Qt::ClickFocus);
    ProfileParts::FitColumnsProportionally(g, TotalWidths);
    g->FitHeightToRows(0);
    return g;
}

int Rounded(double v) { return int(RoundHalfEven(v)); }

}  // namespace

TFundGSYJFrame::TFundGSYJFrame(QWidget* Owner) : TChildBaseFrame(Owner) {
    setObjectName(QStringLiteral("FundGSYJFrame"));
    setFixedWidth(FrameWidth);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    pnlTitle = ProfileParts::TitleStrip(this, "pnlTitle", 21, lblTitle, "lblTitle", QStringLiteral(" 基金管理公司业绩 "));
    AddCodeField(static_cast<QHBoxLayout*>(pnlTitle->layout()));
    v->addWidget(pnlTitle);

    RzPanel2 = ProfileParts::Panel(this, "RzPanel2", 0);
    auto* cv = new QVBoxLayout(RzPanel2);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(0);
    pnlLineTitle = new QLabel(QStringLiteral("旗下各基金平均单位净值变化趋势图"), RzPanel2);
    pnlLineTitle->setObjectName(QStringLiteral("pnlLineTitle"));
    pnlLineTitle->setTextFormat(Qt::PlainText);
    pnlLineTitle->setAlignment(Qt::AlignCenter);
    pnlLineTitle->setFixedHeight(20);
    cv->addWidget(pnlLineTitle);
    ChartFB = MakeChart(RzPanel2, "ChartFB", LineFB, "LineFB");
    ChartKF = MakeChart(RzPanel2, "ChartKF", LineKF, "LineKF");
    cv->addWidget(ChartFB);
    cv->addWidget(ChartKF, 1);
    v->addWidget(RzPanel2);

    RzPanel4 = ProfileParts::TitleStrip(this, "RzPanel4", 20, lblRzPanel4, "lblRzPanel4", QStringLiteral(" 基金管理情况 "));
    static_cast<QHBoxLayout*>(RzPanel4->layout())->addStretch(1);
    v->addWidget(RzPanel4);

    pnlDetail = ProfileParts::Panel(this, "pnlDetail", 0);
    auto* dv = new QVBoxLayout(pnlDetail);
    dv->setContentsMargins(0, 0, 0, 0);
    dv->setSpacing(0);
    pnlTop = new QLabel(QStringLiteral("基金管理人："), pnlDetail);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setTextFormat(Qt::PlainText);
    pnlTop->setFixedHeight(22);
    pnlTop->setIndent(6);
    TLFBDetail = MakeList(pnlDetail, "TLFBDetail", QStringLiteral("封闭式基金"));
    TLFBTotal = MakeTotal(pnlDetail, "TLFBTotal");
    pnlSep = ProfileParts::Panel(pnlDetail, "pnlSep", 16);
    TLKFDetail = MakeList(pnlDetail, "TLKFDetail", QStringLiteral("开放式基金"));
    TLKFTotal = MakeTotal(pnlDetail, "TLKFTotal");
    pnlBottom = ProfileParts::Panel(pnlDetail, "pnlBottom", 0);
    // The totals stand under the list's columns whatever widths the list's figures gave them:
    // the first total under name and code, each further total under the list's next column.
    const auto followList = [this] {
        QHeaderView* list = TLFBDetail->header();
        for (TF10Grid* total : {TLFBTotal, TLKFTotal}) {
            total->header()->resizeSection(0, list->sectionSize(0) + list->sectionSize(1));
            for (int c = 1; c < total->columnCount() && c + 1 < TLFBDetail->columnCount(); ++c)
                total->header()->resizeSection(c, list->sectionSize(c + 1));
        }
    };
    // The totals take the list's widths as they are (stretched to the page): they ask for no room
    // of their own, so a narrower window narrows the page again.
    FollowColumnsOfAnotherView(TLFBTotal);
    FollowColumnsOfAnotherView(TLKFTotal);
    connect(TLFBDetail->header(), &QHeaderView::sectionResized, this, followList);
    for (QWidget* w : std::initializer_list<QWidget*>{pnlTop, TLFBDetail, TLFBTotal, pnlSep, TLKFDetail, TLKFTotal})
        dv->addWidget(w);
    dv->addWidget(pnlBottom, 1);
    v->addWidget(pnlDetail);

    pnlFrameBottom = ProfileParts::Panel(this, "pnlFrameBottom", 80);
    v->addWidget(pnlFrameBottom);

    auto listLook = [this](TF10Grid* Grid, const bool* Focus) {
        return [Grid, Focus](int Row, int Column, bool, TCellLook& Look) {
            if ((Column == 0 || Column == 1) && !Grid->CellText(Row, Column).isEmpty()) {
                Look.Foreground = WinColor(PageColor::Link);
                Look.Underline = true;
            }
            if (*Focus && Grid->currentItem() && Grid->indexOfTopLevelItem(Grid->currentItem()) == Row)
                Look.Background = WinColor(PageColor::Yellow);
        };
    };
    TLFBDetail->OnCustomDrawCell = listLook(TLFBDetail, &FocusFB);
    TLKFDetail->OnCustomDrawCell = listLook(TLKFDetail, &FocusKF);
    connect(TLFBDetail, &TF10Grid::CellClicked, this, [this] { TLFBDetailClick(); });
    connect(TLKFDetail, &TF10Grid::CellClicked, this, [this] { TLKFDetailClick(); });
    connect(TLFBDetail, &TF10Grid::NodeChanged, this, [this] { TLFBDetailChangeNode(); });
    connect(TLKFDetail, &TF10Grid::NodeChanged, this, [this] { TLKFDetailChangeNode(); });
    for (TF10Grid* g : {TLFBDetail, TLFBTotal, TLKFDetail, TLKFTotal}) WatchKeys(g);

    auto item = TF10DataItem::Create<TFundGSYJDataItem>();
    item->OnDateListChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATELIST); };
    FItem = item.get();
    AdoptDataItem(std::move(item));

    RzPanel2->setFixedHeight(240);
    pnlDetail->setFixedHeight(pnlTop->height() + EmptyHeight(TLFBDetail) + EmptyHeight(TLKFDetail) + pnlSep->height() +
                              TLFBTotal->height() + TLKFTotal->height() + 5);
    ChartFB->setFixedHeight((RzPanel2->height() - pnlLineTitle->height()) / 2);
    LayoutFrame();
}

void TFundGSYJFrame::LayoutFrame() {
    setFixedHeight(pnlTitle->height() + RzPanel2->height() + RzPanel4->height() + pnlDetail->height() +
                   pnlFrameBottom->height());
}

void TFundGSYJFrame::SetPanelHeights() {
    const int sbh = ScrollBoxHeight();
    // Floors keep the charts and the fixed parts of the lists whole on a very small window; with
    // room enough the heights are exactly the page's shares.
    // (Each chart at least 100 high: a shorter one would cut its value labels to "…".)
    RzPanel2->setFixedHeight(std::max(220, Rounded((sbh - pnlTitle->height() - RzPanel4->height()) * 0.4)));
    const int fixedParts = pnlTop->height() + pnlSep->height() + TLFBTotal->height() + TLKFTotal->height();
    pnlDetail->setFixedHeight(
        std::max(fixedParts + EmptyHeight(TLFBDetail) + EmptyHeight(TLKFDetail) + 5, sbh - pnlTitle->height() - RzPanel4->height() - RzPanel2->height()));
}

void TFundGSYJFrame::LayoutLists() {
    // 7., 10. With rows, the panels share the visible page (SetPanelHeights); the closed-end list
    // takes 0.4 of what the detail panel leaves and the open-end list the rest; a list without
    // rows is 36 high. Every height is taken again at each new size of the window.
    const bool fb = TLFBDetail->topLevelItemCount() > 0, kf = TLKFDetail->topLevelItemCount() > 0;
    const int fixedParts = pnlTop->height() + pnlSep->height() + TLFBTotal->height() + TLKFTotal->height();
    if (fb || kf) SetPanelHeights();
    TLFBDetail->setFixedHeight(fb ? std::max(EmptyHeight(TLFBDetail), Rounded((pnlDetail->height() - fixedParts) * 0.4))
                                  : EmptyHeight(TLFBDetail));
    TLKFDetail->setFixedHeight(kf ? std::max(EmptyHeight(TLKFDetail), pnlDetail->height() - TLFBDetail->height() - fixedParts - 5)
                                  : EmptyHeight(TLKFDetail));
    // The detail panel always holds its lists whole.
    pnlDetail->setFixedHeight(std::max(pnlDetail->height(), fixedParts + TLFBDetail->height() + TLKFDetail->height()));
    // The open-end chart fills the rest of the chart panel below the closed-end one.
    ChartFB->setFixedHeight(Rounded((RzPanel2->height() - pnlLineTitle->height()) * 0.5));
    LayoutFrame();
}

void TFundGSYJFrame::WMF10DateList() {
    const QString pct = QStringLiteral("%");
    // 1. Empty lists, totals, lines and the company caption.
    for (TF10Grid* g : {TLFBDetail, TLKFDetail, TLFBTotal, TLKFTotal}) g->setUpdatesEnabled(false);
    TLFBDetail->clear();
    TLKFDetail->clear();
    for (TF10Grid* g : {TLFBTotal, TLKFTotal})
        for (int c : {1, 3, 4, 5}) g->SetCell(0, c, QString());
    LineFB->clear();
    LineKF->clear();
    LabelsFB.clear();
    LabelsKF.clear();
    pnlTop->setText(QString());
    auto done = [this] {
        for (TF10Grid* g : {TLFBDetail, TLKFDetail, TLFBTotal, TLKFTotal}) g->setUpdatesEnabled(true);
        FitAxes(ChartFB, LineFB, LabelsFB);
        FitAxes(ChartKF, LineKF, LabelsKF);
        LayoutFrame();
    };

    std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
    const TFundGSYJData& d = FItem->Data;
    const QString company = PageText::Text(d.Name);
    // 2. (A company name is at most 100 bytes, so the caption always fits the form's 134.)
    pnlLineTitle->setText(QStringLiteral(" ") + company + QStringLiteral("旗下各基金平均单位净值变化趋势图 "));

    // 3., 4. The trends relative to their oldest point; a zero base ends the fill here.
    auto trend = [this](const std::vector<TFundGSYJ_Compare>& Points, QLineSeries* Line, QStringList& Labels,
                        QChartView* Chart) {
        if (!Points.empty()) {
            const double base = Points.back().AvgNav;
            if (base == 0) return false;
            // The arrays hold the newest point first; it is drawn at the right end, so that time
            // runs left to right.
            QList<QPointF> pts;
            const int n = int(Points.size());
            for (const TFundGSYJ_Compare& p : Points) {
                Labels << QString::fromStdString(TTimeUtil::DateToSepText('-', TTimeUtil::IntToDate(p.Date)));
                pts << QPointF(n - 1 - pts.size(), (double(p.AvgNav) - base) / base + 1);
            }
            Line->replace(pts);
        }
        return true;
    };
    if (!trend(d.ClosedTrend, LineFB, LabelsFB, ChartFB) || !trend(d.OpenTrend, LineKF, LabelsKF, ChartKF)) {
        done();
        return;
    }

    // 5. The company and the date of the newest open-end point.
    QString top = QStringLiteral("基金管理人：") + company;
    if (!d.OpenTrend.empty()) top += QStringLiteral("        最新数据日期") + PageText::Date(d.OpenTrend.front().Date);
    pnlTop->setText(top);

    using namespace PageText;
    // 6. to 8. Closed-end funds and their totals.
    double size = 0, nav = 0, r3 = 0, r1 = 0;
    int rows = 0;
    for (const TFundGSYJ_List& f : d.Funds) {
        if (f.Kind != 0) continue;
        TLFBDetail->AddRow({Text(f.FundName), Text(f.FundCode), N(f.FundSize), Date(f.FoundDate), N(f.NetValue),
                            N(f.Return3M) + pct, N(f.Return1Y) + pct});
        size += f.FundSize;
        nav += f.NetValue;
        r3 += f.Return3M;
        r1 += f.Return1Y;
        ++rows;
    }
    if (rows > 0) {
        TLFBTotal->SetCell(0, 1, N(size));
        TLFBTotal->SetCell(0, 3, N(nav / rows));
        TLFBTotal->SetCell(0, 4, N(r3 / rows) + pct);
        TLFBTotal->SetCell(0, 5, N(r1 / rows) + pct);
    }

    // 9., 10. Open-end funds (their size is not shown) and their averages.
    nav = r3 = r1 = 0;
    rows = 0;
    for (const TFundGSYJ_List& f : d.Funds) {
        if (f.Kind != 1) continue;
        TLKFDetail->AddRow({Text(f.FundName), Text(f.FundCode), QStringLiteral("-"), Date(f.FoundDate), N(f.NetValue),
                            N(f.Return3M) + pct, N(f.Return1Y) + pct});
        nav += f.NetValue;
        r3 += f.Return3M;
        r1 += f.Return1Y;
        ++rows;
    }
    if (rows > 0) {
        TLKFTotal->SetCell(0, 1, QStringLiteral("-"));
        TLKFTotal->SetCell(0, 3, N(nav / rows));
        TLKFTotal->SetCell(0, 4, N(r3 / rows) + pct);
        TLKFTotal->SetCell(0, 5, N(r1 / rows) + pct);
    }
    LayoutLists();

    // 11.
    if (d.Lead != 0 && !d.Funds.empty()) HideNoData();
    else ShowNoData((pnlDetail->width() - pnlNoData->width()) / 2, -1);
    done();
}

void TFundGSYJFrame::TLFBDetailClick() {
    ClickFB = true;
    TLFBDetailChangeNode();
}

void TFundGSYJFrame::TLKFDetailClick() {
    ClickKF = true;
    TLKFDetailChangeNode();
}

void TFundGSYJFrame::TLFBDetailChangeNode() { ChangeNode(TLFBDetail, FocusFB, ClickFB); }
void TFundGSYJFrame::TLKFDetailChangeNode() { ChangeNode(TLKFDetail, FocusKF, ClickKF); }

void TFundGSYJFrame::ChangeNode(TF10Grid* Grid, bool& Focus, bool& Click) {
    Focus = true;
    Grid->viewport()->update();
    if (!Click) return;   // a keyboard move only moves the highlight
    Click = false;
    QTreeWidgetItem* item = Grid->currentItem();
    if (!item) return;
    const int column = Grid->currentColumn();
    if ((column == 0 || column == 1) && !item->text(1).isEmpty()) SearchWebForFund(item->text(0).toStdString());
}

[[maybe_unused]] static TPageRegistrar regGSYJ(uint8_t(6), MakePageEntry<TFundGSYJFrame>());
