/*
 * Builds and fills page 3. It has a report-date combo, a pie of up to ten industries with a grey
 * remainder slice, and a six-column industry table whose name cells open the inherited history
 * panel. FillDateList empties the page and refills the combo. FillData copies the item's top ten
 * and list under the item's recursive lock, and only after releasing it redraws, lays out and
 * applies the no-data rule. Row changes and clicks both end in TLIndustryChangeNode, which places
 * the floating panel at the row and fills it through ShowIndustryHistory.
 */
#include "period/uFrameFundHYTZ.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "kit/uF10Grid.h"
#include "kit/uFloatPanel.h"
#include "items/uFundHYTZDateItem.h"
#include "base/uFormat.h"
#include "kit/uPageFormat.h"
#include "kit/uPagePictures.h"
#include "kit/uPageRegistry.h"
#include "kit/uPeriodCharts.h"
#include "base/uTimeUtils.h"

namespace {
// Shown in the bottom strip that the constructor adds with a height of 48.
const QString Note = QStringLiteral(
    "说明：由于基金报表的内容披露规定是一个逐步完善的过程，因此历史上基金部分数据会出现不完整的情况，从而造成相关图表的不完整。本栏目图表的制定遵从基金公开发布的数据。");
}

TFundHYTZFrame::TFundHYTZFrame(QWidget* Owner) : TReportPeriodFrame(Owner) {
    setObjectName(QStringLiteral("FundHYTZFrame"));
    setFixedWidth(720);
    EmptyListText = QStringLiteral("时间列表为空");
    pnlTop3 = AddStrip(QStringLiteral("pnlTop3"), QStringLiteral(" 行业配置及调整 "), true);
    pnlTop1 = AddStrip(QStringLiteral("pnlTop1"), QStringLiteral(" 行业投资组合 "), false);
    AddPeriodCombo(pnlTop1, QStringLiteral(" 选择日期"));
    pnlChart = AddPanel(QStringLiteral("pnlChart"), false);
    auto* cv = new QVBoxLayout(pnlChart);
    cv->setContentsMargins(0, 0, 0, 0);
    chrJZZB = new TF10Chart(pnlChart, QStringLiteral("chrJZZB"), TChartKind::Pie, QStringLiteral("基金投资组合中前十大行业占总净值比例"));
    chrJZZB->ShowLegend = true;
    chrJZZB->LegendAlign = Qt::AlignRight;
    chrJZZB->LegendPercent = true;
    StockPie = &chrJZZB->AddSeries(QStringLiteral("StockPie"));
    cv->addWidget(chrJZZB);
    pnlChart->setFixedHeight(260);
    pnlTop2 = AddStrip(QStringLiteral("pnlTop2"), QStringLiteral(" 行业配置及调整表 "), false);
    pnlTL = AddPanel(QStringLiteral("pnlTL"));
    auto* tv = new QVBoxLayout(pnlTL);
    tv->setContentsMargins(4, 4, 4, 4);
    TLIndustry = new TF10Grid(pnlTL, QStringLiteral("TLIndustry"));
    // This page paints a zero as the figure it is ("0.00", "0.00%"), not as "-".
    TLIndustry->Rules.DashZero = false;
    // The six widths sum to 680, inside the frame's fixed 720, and match the six cells FillData
    // adds per row.
    TLIndustry->SetColumns({200, 90, 90, 80, 110, 110},
                           {QStringLiteral("项目"), QStringLiteral("占净值比例"), QStringLiteral("市值(万元)"), QStringLiteral("持仓变动"),
                            QStringLiteral("占净值比例变动"), QStringLiteral("市值变动(万元)")});
    TLIndustry->Bands()->SetShowColumnTitles(true);
    TLIndustry->Bands()->setFixedHeight(TLIndustry->Bands()->sizeHint().height());
    TLIndustry->Rules.ValueAlign = Qt::AlignRight | Qt::AlignVCenter;
    TLIndustry->SetColumnAlignment(0, Qt::AlignCenter);
    TLIndustry->SetColumnAlignment(3, Qt::AlignCenter);
    TLIndustry->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only the name column looks like a link, because TLIndustryChangeNode opens the panel only
    // when column 0 is current; every column gets the focus mark.
    TLIndustry->OnCustomDrawCell = [this](int Row, int Column, bool, TCellLook& Look) {
        if (Column == 0) MarkLink(Look);
        MarkFocus(TLIndustry, Row, Look);
    };
    // A click passes -1 as the old row through TLIndustryClick, so clicking the row that is
    // already current still reopens the panel.
    connect(TLIndustry, &TF10Grid::NodeChanged, this, [this](int o, int n) { TLIndustryChangeNode(o, n); });
    connect(TLIndustry, &TF10Grid::CellClicked, this, [this](int, int) { TLIndustryClick(); });
    WatchTable(TLIndustry);
    tv->addWidget(TLIndustry);
    // 55 is the table's floor, and LayoutPage falls back to it when the table is empty.
    pnlTL->setFixedHeight(55);
    AddBottom(Note, 48);

    // The panel's two line series are kept under this page's names right after it is built.
    MakeHistoryPanel(this, QStringLiteral("行业投资净值占比变化图"), QStringLiteral("基金净值与行业投资净值变化趋势图"),
                     QStringLiteral("LineJJTrend"), QStringLiteral("基金净值变化趋势"), QStringLiteral("LineHYTrend"),
                     QStringLiteral("行业投资净值占比变化趋势"));
    LineJJTrend = HistoryLine1;
    LineHYTrend = HistoryLine2;
    FItem = CreatePeriodItem<TFundHYTZDataItem>();
    LayoutFrame();
}

// Nothing is redrawn here; each caller redraws chrJZZB itself.
void TFundHYTZFrame::ClearAll() {
    ClearHistory();
    TLIndustry->clear();
    StockPie->Clear();
}

void TFundHYTZFrame::FillDateList() {
    // A new date list makes the shown period stale, so the page is emptied and the blank pie drawn
    // before the combo refills.
    ClearAll();
    chrJZZB->Redraw();
    FillCombo();
}

void TFundHYTZFrame::FillData() {
    ClearAll();
    // total sizes the remainder slice. For example, 30+25+20 gives 75 and a slice of 25. A total
    // of 99.996 leaves 0.004, which rounds to zero at two decimals and adds no slice.
    double total = 0;
    bool hasList;
    uint32_t lead;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundHYTZData& d = FItem->Data;
        // At most ten slices even if Top10 holds more, and slice i takes PieColor(i), so colours
        // follow rank.
        for (size_t i = 0; i < d.Top10.size() && i < 10; ++i) {
            total += d.Top10[i].Share;
            StockPie->Add(d.Top10[i].Share, PageText::Text(d.Top10[i].Name) + QStringLiteral("  "), PieColor(int(i)));
        }
        // The rest of the net value is one grey slice; a period without a top ten is all rest, so
        // its pie is that one slice of 100.
        if (total < 100 && !RoundsToZero(100 - total, 2)) StockPie->Add(100 - total, QStringLiteral("其它  "), PieRestColor());
        // Updates are off while rows are added, so the grid repaints once after the loop.
        TLIndustry->setUpdatesEnabled(false);
        for (const TFundHYTZ_ListRec& r : d.List)
            TLIndustry->AddRow({PageText::Text(r.Name), PageText::Percent(r.Share), PageText::N(r.MarketValue), PageText::Text(r.Change),
                                PageText::Percent(r.ShareChange), PageText::N(r.ValueChange)});
        TLIndustry->setUpdatesEnabled(true);
        // Copied while locked, so ApplyNoDataRule can run after the lock is gone.
        hasList = !d.List.empty();
        lead = d.Lead;
    }
    chrJZZB->Redraw();
    LayoutPage();
    ApplyNoDataRule(hasList, lead, pnlTL);
}

void TFundHYTZFrame::LayoutPage() {
    // With rows, the height below the three strips is split 45/55. For example, avail 600 gives
    // the chart lround(270)=270 and the table 600-270=330; the floors 120 and 55 hold on small
    // windows.
    if (TLIndustry->topLevelItemCount() > 0) {
        const int avail = PageHeight() - pnlTop1->height() - pnlTop2->height() - pnlTop3->height();
        pnlChart->setFixedHeight(std::max(120, int(std::lround(avail * 0.45))));
        pnlTL->setFixedHeight(std::max(55, avail - pnlChart->height()));
    } else {
        // An empty table returns to its 55-pixel strip while the chart keeps its last height.
        pnlTL->setFixedHeight(55);
    }
    LayoutFrame();
}

void TFundHYTZFrame::TLIndustryChangeNode(int, int NewRow) {
    // Hiding first means any move to another row or column closes the panel. It reopens only for a
    // name cell of a row inside the list.
    pnlFloat->hide();
    NodeChanged = true;
    if (NewRow >= 0 && TLIndustry->currentColumn() == 0) {
        PlaceFloatAtRow(pnlFloat, pnlTL, TLIndustry, NewRow);
        bool inside;
        {
            std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
            // The bound is checked under its own lock. ShowIndustryHistory locks again and
            // rechecks, so a list that shrank in between gives an empty history rather than an
            // out-of-range read.
            inside = size_t(NewRow) < FItem->Data.List.size();
        }
        if (inside) {
            ShowIndustryHistory(NewRow);
            pnlFloat->show();
            pnlFloat->raise();
        }
    }
    // Repaints so the focus marks follow the new row.
    TLIndustry->viewport()->update();
}

void TFundHYTZFrame::TLIndustryClick() {
    const int row = TLIndustry->currentItem() ? TLIndustry->indexOfTopLevelItem(TLIndustry->currentItem()) : -1;
    TLIndustryChangeNode(-1, row);
}

void TFundHYTZFrame::ShowIndustryHistory(int Index) {
    // All three series are copied under the lock and drawn after it. Trend fills both line series
    // with the same dates, and an out-of-range index leaves all three empty.
    std::vector<TDatedValue> shares, fund, industry;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const auto& list = FItem->Data.List;
        if (Index >= 0 && size_t(Index) < list.size()) {
            const TFundHYTZ_ListRec& r = list[size_t(Index)];
            for (const TFundHYTZ_Proportion& p : r.Proportions) shares.push_back({p.Date, p.Share});
            for (const TFundHYTZ_Trend& t : r.Trend) {
                fund.push_back({t.Date, t.NetValue});
                industry.push_back({t.Date, t.Share});
            }
        }
    }
    ShowHistory(shares, fund, industry);
}

// Registers this frame as page 3 during static initialisation.
[[maybe_unused]] static TPageRegistrar regHYTZ(uint8_t(3), MakePageEntry<TFundHYTZFrame>());
