/*
 * Builds page 7: the stocks held across one management company's funds, with a floating panel of
 * charts for each stock. FillData lays out each stock as a block of rows, with the stock's figures
 * in the first row and one fund per row. StockIndexOfRow finds a block's stock from the non-empty
 * column-0 cells. A click goes TLInfoClick then TLInfoChangeNode, where ClickPending shuts out key
 * moves. A click on a stock opens the panel that ShowCrossHolding fills; a click on a fund name
 * searches the web for it.
 */
#include "period/uFrameFundGSCC.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/uF10Grid.h"
#include "kit/uFloatPanel.h"
#include "items/uFundPeriodDataItems.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"
#include "kit/uPeriodCharts.h"
#include "kit/uSliceColors.h"
#include "base/uTimeUtils.h"
#include "uWebSearch.h"

TFundGSCCFrame::TFundGSCCFrame(QWidget* Owner) : TReportPeriodFrame(Owner) {
    setObjectName(QStringLiteral("FundGSCCFrame"));
    setFixedWidth(700);
    EmptyListText = QStringLiteral("时间列表为空");
    pnlTop3 = AddStrip(QStringLiteral("pnlTop3"), QStringLiteral(" 基金交叉持仓 "), true);
    pnlTitle = AddStrip(QStringLiteral("pnlTitle"), QStringLiteral(" 基金管理公司交叉持仓 "), false);
    AddPeriodCombo(pnlTitle, QStringLiteral(" 报告日期 "));
    pnlInfo = AddPanel(QStringLiteral("pnlInfo"));
    auto* v = new QVBoxLayout(pnlInfo);
    v->setContentsMargins(8, 4, 8, 8);
    v->setSpacing(2);
    pnlTop = new QLabel(pnlInfo);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setTextFormat(Qt::PlainText);
    QFont tf = pnlTop->font();
    tf.setPixelSize(14);
    pnlTop->setFont(tf);
    v->addWidget(pnlTop);
    TLInfo = new TF10Grid(pnlInfo, QStringLiteral("TLInfo"));
    TLInfo->SetColumns({60, 60, 60, 60, 60, 110, 60, 60, 60, 60},
                       {QStringLiteral("个股"), QStringLiteral("持仓量(万)"), QStringLiteral("占A股比例"), QStringLiteral("增减(万)"),
                        QStringLiteral("增减比例"), QStringLiteral("持有基金(搜索)"), QStringLiteral("持有量(万)"),
                        QStringLiteral("占A股比例"), QStringLiteral("增减(万)"), QStringLiteral("增减比例")});
    TLInfo->SetBands({TBand{QString(), 0, 1}, TBand{QStringLiteral("合计数"), 1, 4}, TBand{QStringLiteral("明细数"), 5, 5}}, true);
    TLInfo->Rules.Stripes = false;
    TLInfo->Rules.DashZero = false;
    TLInfo->Rules.DashEmpty = false;
    TLInfo->Rules.ValueAlign = Qt::AlignRight | Qt::AlignVCenter;
    for (int c : {0, 3, 5}) TLInfo->SetColumnAlignment(c, Qt::AlignCenter);
    TLInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TLInfo->OnCustomDrawCell = [this](int Row, int Column, bool, TCellLook& Look) {
        Look.Background = Qt::white;   // no stripes and no selection colour on this page
        // Stock names and fund names are drawn as links: these are the two columns that
        // TLInfoChangeNode answers on.
        if ((Column == 0 || Column == 5) && !TLInfo->CellText(Row, Column).isEmpty()) MarkLink(Look);
        MarkFocus(TLInfo, Row, Look);
    };
    connect(TLInfo, &TF10Grid::NodeChanged, this, [this](int o, int n) { TLInfoChangeNode(o, n); });
    connect(TLInfo, &TF10Grid::CellClicked, this, [this](int, int) { TLInfoClick(); });
    WatchTable(TLInfo);
    v->addWidget(TLInfo, 1);
    pnlInfo->setFixedHeight(91);
    QFrame* bottom = AddBottom(
        QStringLiteral("本栏目反映的是同一基金管理公司旗下的基金交叉持有某一只个股的情况，即只有当个股被两只以及两只以上的基金持有时才做统计，"
                       "对于只有一只基金持有的个股不在统计范围内。所以对于考察本期和上期变动的数值“增减”和“增减比例”项目中，明细数相加不一定等于合计数。"),
        60);
    Label1 = bottom->findChild<QLabel*>(QStringLiteral("lblNote"));
    Label1->setObjectName(QStringLiteral("Label1"));

    TFloatPanel fp = MakeHistoryFloat(this, 600, 280);
    chrNow = new TF10Chart(pnlFloat, QStringLiteral("chrNow"), TChartKind::Pie, QStringLiteral("当期数据所占比例"));
    chrNow->ShowLegend = true;
    chrNow->LegendAlign = Qt::AlignRight;
    chrNow->LegendPercent = true;
    // ShowCrossHolding fills the pie with one slice per fund and the bar series with one bar per
    // history entry.
    NowPie = &chrNow->AddSeries(QStringLiteral("NowPie"), QStringLiteral("利润构成"));
    chrHistory = new TF10Chart(pnlFloat, QStringLiteral("chrHistory"), TChartKind::Bar, QStringLiteral("万股            最近持仓数据"));
    chrHistory->InvertBottom = true;
    chrHistory->LeftFormat = QStringLiteral("#,##0");
    chrHistory->MarksFormat = QStringLiteral("#,##0.##");
    HistoryBar = &chrHistory->AddSeries(QStringLiteral("HistoryBar"), QStringLiteral("持股数量"), QColor(128, 179, 234));
    fp.Body->addWidget(chrNow, 1);
    fp.Body->addWidget(chrHistory, 1);

    FItem = CreatePeriodItem<TFundGSCCDataItem>();
    LayoutFrame();
}

void TFundGSCCFrame::FillDateList() {
    TLInfo->clear();
    NowPie->Clear();
    HistoryBar->Clear();
    pnlFloat->hide();
    pnlTop->clear();
    FillCombo();
}

void TFundGSCCFrame::FillData() {
    TLInfo->clear();
    pnlTop->clear();
    NowPie->Clear();
    HistoryBar->Clear();
    // The panel is hidden and both series are emptied, so a new period never shows the previous
    // stock's charts.
    pnlFloat->hide();
    TLInfo->setUpdatesEnabled(false);
    bool hasList;
    uint32_t lead;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundGSCCData& d = FItem->Data;
        using namespace PageText;
        pnlTop->setText(Text(d.Company) + QStringLiteral("旗下基金交叉持仓情况  单位：股"));
        for (const TFundGSCC_StockRec& s : d.Stocks) {
            QStringList cells{Text(s.Name), N(s.Units), Percent(s.Share), N(s.Change), Percent(s.ChangeRate)};
            // A stock with no funds still gets one row, holding only its own five cells.
            if (s.Funds.empty()) TLInfo->AddRow(cells);
            for (size_t j = 0; j < s.Funds.size(); ++j) {
                const TFundGSCC_Detail& f = s.Funds[j];
                // Only the first fund row carries the stock's cells; later rows blank them. For
                // example, a stock held by 3 funds gives 3 rows with its name in the first only,
                // which StockIndexOfRow relies on.
                if (j > 0) cells = QStringList{QString(), QString(), QString(), QString(), QString()};
                TLInfo->AddRow(cells + QStringList{Text(f.FundName), N(f.Units), Percent(f.Share), N(f.Change), Percent(f.ChangeRate)});
            }
        }
        hasList = !d.Stocks.empty();
        lead = d.Lead;
    }
    TLInfo->setUpdatesEnabled(true);
    LayoutPage();
    ApplyNoDataRule(hasList, lead, pnlInfo);
}

void TFundGSCCFrame::LayoutPage() {
    // With rows, the panel fills the page below the strips and is never under 91; with no rows it
    // stays 91.
    pnlInfo->setFixedHeight(TLInfo->topLevelItemCount() > 0
                                ? std::max(91, PageHeight() - pnlTitle->height() - pnlTop3->height())
                                : 91);
    LayoutFrame();
}

int32_t TFundGSCCFrame::StockIndexOfRow(int Row) const {
    int32_t n = 0;
    // Counts the rows up to Row whose column 0 holds a name, giving the 1-based number of the
    // stock block that Row lies in; for example, blocks A (rows 0 to 1) and B (row 2) give 2 for
    // row 2.
    for (int r = 0; r <= Row && r < TLInfo->topLevelItemCount(); ++r)
        if (!TLInfo->CellText(r, 0).isEmpty()) ++n;
    return n;
}

void TFundGSCCFrame::TLInfoChangeNode(int, int NewRow) {
    NodeChanged = true;
    // Only a pass begun by TLInfoClick goes on, while key moves just set NodeChanged; each pass
    // begun by a click first hides the panel and empties the charts.
    if (!ClickPending) return;
    ClickPending = false;
    pnlFloat->hide();
    NowPie->Clear();
    HistoryBar->Clear();
    const int col = TLInfo->currentColumn();
    // Only a click on a stock name opens the panel, for the 0-based stock index StockIndexOfRow
    // minus 1.
    if (NewRow >= 0 && col == 0 && !TLInfo->CellText(NewRow, 0).isEmpty()) {
        ShowCrossHolding(StockIndexOfRow(NewRow) - 1);
        const QRect r = TLInfo->visualRect(TLInfo->model()->index(NewRow, 0));
        // The row's top in page coordinates, taken through the viewport, list and panel offsets,
        // plus 5 pixels.
        const int top = TLInfo->y() + TLInfo->viewport()->y() + r.top() + pnlInfo->y() + 5;
        // For example, a top of 400, a panel height of 280 and VisibleBottom 600 give 680, which
        // passes 570, so y becomes 120.
        int y = top;
        // Near the bottom of the visible page the panel opens above the row.
        if (y + pnlFloat->height() > VisibleBottom() - 30) y -= pnlFloat->height();
        // The panel's left edge is the stock cell's right edge.
        PlaceFloat(pnlFloat, pnlInfo->x() + TLInfo->x() + r.right(), y);
        pnlFloat->show();
        pnlFloat->raise();
    }
    // A click on a fund name searches for the text of that cell itself.
    if (NewRow >= 0 && col == 5 && !TLInfo->CellText(NewRow, 5).isEmpty()) SearchWebForFund(TLInfo->CellText(NewRow, 5).toStdString());
}

void TFundGSCCFrame::TLInfoClick() {
    ClickPending = true;
    const int row = TLInfo->currentItem() ? TLInfo->indexOfTopLevelItem(TLInfo->currentItem()) : -1;
    TLInfoChangeNode(-1, row);
}

void TFundGSCCFrame::ShowCrossHolding(int Index) {
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const auto& stocks = FItem->Data.Stocks;
        // The index is checked under the lock; when it is out of range, both charts redraw empty.
        if (Index >= 0 && size_t(Index) < stocks.size()) {
            const TFundGSCC_StockRec& s = stocks[size_t(Index)];
            for (size_t j = 0; j < s.Funds.size(); ++j)
                NowPie->Add(s.Funds[j].Units, PageText::Text(s.Funds[j].FundName), PieSliceColor(int(j)));
            for (const TFundGSCC_Last6& l : s.Last6)
                HistoryBar->Add(l.Units, QString::fromStdString(TTimeUtil::IntToYearMonthText(l.Date)), QColor(128, 179, 234));
        }
    }
    chrNow->Redraw();
    chrHistory->Redraw();
}

// Registers the frame as page 7.
[[maybe_unused]] static TPageRegistrar regGSCC(uint8_t(7), MakePageEntry<TFundGSCCFrame>());
