/*
 * Builds page 2's list of holding changes and fills it from the period item, which FillData reads
 * only under the item's lock. The row painter colours rows by StockRowCount, so it relies on
 * FillData adding every stock row before any bond row. A click goes TLInfoClick then
 * TLInfoChangeNode, and ClickPending lets only a click reach the web search.
 */
#include "period/uFrameFundCCTZ.h"

#include <QLabel>
#include <QVBoxLayout>

#include "kit/uF10Grid.h"
#include "items/uFundPeriodDataItems.h"
#include "kit/uPageColors.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"
#include "uWebSearch.h"

TFundCCTZFrame::TFundCCTZFrame(QWidget* Owner) : TReportPeriodFrame(Owner) {
    setObjectName(QStringLiteral("FundCCTZFrame"));
    setFixedWidth(660);
    pnlTop3 = AddStrip(QStringLiteral("pnlTop3"), QStringLiteral(" 持仓调整 "), true);
    pnlTop1 = AddStrip(QStringLiteral("pnlTop1"), QStringLiteral(" 基金持仓调整 "), false);
    AddPeriodCombo(pnlTop1, QStringLiteral(" 报告期 "));
    pnlInfo = AddPanel(QStringLiteral("pnlInfo"));
    auto* v = new QVBoxLayout(pnlInfo);
    v->setContentsMargins(8, 4, 8, 8);
    v->setSpacing(2);
    auto* cap = new QLabel(QStringLiteral("表中紫色文字为基金对个股持仓变化情况，黑色文字为基金对债券持仓变化的情况"), pnlInfo);
    cap->setObjectName(QStringLiteral("pnlTop"));
    cap->setStyleSheet(QStringLiteral("color: blue;"));
    v->addWidget(cap);
    TLInfo = new TF10Grid(pnlInfo, QStringLiteral("TLInfo"));
    // This page paints a zero as the figure it is ("0.00", "0.00%"), not as "-".
    TLInfo->Rules.DashZero = false;
    TLInfo->SetColumns({32, 90, 60, 60, 100, 90, 100, 85},
                       {QStringLiteral("雷达"), QStringLiteral("证券名称"), QStringLiteral("证券代码"), QStringLiteral("变动类型"),
                        QStringLiteral("持仓变动(万股)"), QStringLiteral("增减幅度"), QStringLiteral("市值变动(万元)"),
                        QStringLiteral("净值占比变动")});
    TLInfo->Bands()->SetShowColumnTitles(true);
    TLInfo->Bands()->setFixedHeight(TLInfo->Bands()->sizeHint().height());
    TLInfo->header()->setSectionsMovable(false);
    TLInfo->Rules.ValueAlign = Qt::AlignRight | Qt::AlignVCenter;
    for (int c = 0; c < 4; ++c) TLInfo->SetColumnAlignment(c, Qt::AlignCenter);
    TLInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Rows below StockRowCount are stocks and are drawn purple; non-empty cells in columns 0 to 2
    // are drawn as links, the same cells TLInfoChangeNode searches on.
    TLInfo->OnCustomDrawCell = [this](int Row, int Column, bool, TCellLook& Look) {
        Look.Foreground = Row < StockRowCount ? QColor(128, 0, 128) : QColor(Qt::black);
        if (Column <= 2 && !TLInfo->CellText(Row, Column).isEmpty()) MarkLink(Look);
        MarkFocus(TLInfo, Row, Look);
    };
    connect(TLInfo, &TF10Grid::NodeChanged, this, [this](int o, int n) { TLInfoChangeNode(o, n); });
    connect(TLInfo, &TF10Grid::CellClicked, this, [this](int, int) { TLInfoClick(); });
    WatchTable(TLInfo);
    v->addWidget(TLInfo, 1);
    pnlInfo->setFixedHeight(66);
    AddBottom(QStringLiteral("说明:本栏目数据来源于基金公开发布的半年报与年报"), 32, true);
    FItem = CreatePeriodItem<TFundCCTZDataItem>();
    LayoutFrame();
}

void TFundCCTZFrame::FillDateList() {
    // StockRowCount goes back to 0 with the rows, so the painter never colours a new list by the
    // old count.
    StockRowCount = 0;
    TLInfo->clear();
    FillCombo();
}

void TFundCCTZFrame::FillData() {
    StockRowCount = 0;
    TLInfo->clear();
    TLInfo->setUpdatesEnabled(false);
    bool hasList;
    uint32_t lead;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundCCTZData& d = FItem->Data;
        // Stocks first, then bonds; entries of any other kind are not shown.
        for (uint8_t kind : {uint8_t(0), uint8_t(1)})
            for (const TFundCCTZ& c : d.Changes) {
                // Two passes over Changes put every stock before any bond, whatever the stored
                // order; for example, kinds 1, 0, 1 give the stock as row 0, then the two bonds,
                // with StockRowCount 1.
                if (c.Kind != kind) continue;
                TLInfo->AddRow({QStringLiteral("搜索"), PageText::Text(c.Name), PageText::Text(c.Code), PageText::Text(c.ChangeKind),
                                PageText::N(c.Change), PageText::Percent(c.ChangeRate), PageText::N(c.ValueChange),
                                PageText::Percent(c.NetShareChange)});
                if (kind == 0) ++StockRowCount;
            }
        hasList = !d.Changes.empty();
        lead = d.Lead;
    }
    LayoutPage();
    TLInfo->setUpdatesEnabled(true);
    ApplyNoDataRule(hasList, lead, pnlInfo);
}

void TFundCCTZFrame::LayoutPage() {
    // With rows, the panel fills the page below both strips and is never under 66; for example,
    // PageHeight 500 with strips of 30 and 24 gives 446. An empty list keeps 66.
    pnlInfo->setFixedHeight(TLInfo->topLevelItemCount() > 0 ? std::max(66, PageHeight() - pnlTop1->height() - pnlTop3->height()) : 66);
    LayoutFrame();
}

void TFundCCTZFrame::TLInfoChangeNode(int, int NewRow) {
    NodeChanged = true;
    // Only a pass started by TLInfoClick goes on, while a key move just sets NodeChanged;
    // ClickPending is cleared first, so one click searches at most once.
    if (!ClickPending) return;
    ClickPending = false;
    const int col = TLInfo->currentColumn();
    // A click in columns 0 to 2 searches by the name in column 1, and only when the row has a code
    // in column 2.
    if (NewRow >= 0 && col >= 0 && col <= 2 && !TLInfo->CellText(NewRow, 2).isEmpty())
        SearchWebForFund(TLInfo->CellText(NewRow, 1).toStdString());
}

void TFundCCTZFrame::TLInfoClick() {
    ClickPending = true;
    // The clicked row, or -1 when there is no current item, is passed as the new node; the old row
    // is not used.
    const int row = TLInfo->currentItem() ? TLInfo->indexOfTopLevelItem(TLInfo->currentItem()) : -1;
    TLInfoChangeNode(-1, row);
}

// Registers the frame as page 2.
[[maybe_unused]] static TPageRegistrar regCCTZ(uint8_t(2), MakePageEntry<TFundCCTZFrame>());
