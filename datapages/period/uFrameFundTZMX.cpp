/*
 * Builds and fills page 1, a fund's holdings for the chosen publication date. It shows two pies
 * and a marker list of the largest ten holdings, a bar chart of the selected holding's history,
 * and a nine-column table of all holdings. FillData empties everything and copies the data under
 * the item's lock. It then forces the count view and selects the first list entry, so that
 * StockTVChange draws the history once. The list's selection handler, the arrow buttons and
 * SelectNode all refuse the remainder entry. A click on a table row's name, code or search cell
 * searches the web with that row's name.
 */
#include "period/uFrameFundTZMX.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

#include "uColumnFit.h"
#include "kit/uF10Grid.h"
#include "items/uFundPeriodDataItems.h"
#include "base/uFormat.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"
#include "kit/uPeriodCharts.h"
#include "base/uTimeUtils.h"
#include "uWebSearch.h"

namespace {
// History bars are Gold for dates ending 0331 or 0930, and Blue for all others.
const QColor Blue(80, 150, 226);
const QColor Gold(255, 193, 37);

// The holding markers of the list: a square in the slice's colour.
QIcon Marker(const QColor& Color) {
    // The outline is drawn at 9×9 so that its right and bottom edges land on the pixmap's last
    // pixels.
    QPixmap p(10, 10);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.fillRect(0, 0, 10, 10, Color);
    g.setPen(Qt::white);
    g.drawRect(0, 0, 9, 9);
    return QIcon(p);
}

// A null item is not the rest. Any entry whose text starts with "其它" counts, which matches the
// remainder entry FillData adds as "其它 " plus its percent.
bool IsRest(const QTreeWidgetItem* Item) {
    return Item && Item->text(0).startsWith(QStringLiteral("其它"));
}
}  // namespace

TFundTZMXFrame::TFundTZMXFrame(QWidget* Owner) : TReportPeriodFrame(Owner) {
    setObjectName(QStringLiteral("FundTZMXFrame"));
    setFixedWidth(760);
    pnlTop1 = AddStrip(QStringLiteral("pnlTop1"), QStringLiteral(" 基金持仓 "), true);

    RzPanel1 = AddPanel(QStringLiteral("RzPanel1"));
    auto* area = new QHBoxLayout(RzPanel1);
    area->setContentsMargins(4, 4, 4, 4);
    auto* left = new QVBoxLayout;
    auto* pnlPieTitle = new QFrame(RzPanel1);
    pnlPieTitle->setObjectName(QStringLiteral("pnlPieTitle"));
    pnlPieTitle->setFixedHeight(25);
    auto* ph = new QHBoxLayout(pnlPieTitle);
    ph->setContentsMargins(0, 0, 0, 0);
    AddPeriodCombo(pnlPieTitle, QStringLiteral(" 公布日期"));
    ph->addStretch(1);
    left->addWidget(pnlPieTitle);
    // Both pies get the same Top10 shares, but only InvestPie gets the remainder slice.
    chrStockRate = new TF10Chart(RzPanel1, QStringLiteral("chrStockRate"), TChartKind::Pie, QStringLiteral("前十大持仓个股总体以及相互构成比例图"));
    StockPie = &chrStockRate->AddSeries(QStringLiteral("StockPie"));
    chrInvestRate = new TF10Chart(RzPanel1, QStringLiteral("chrInvestRate"), TChartKind::Pie, QStringLiteral("十大投资股票净值占基金净值比"));
    InvestPie = &chrInvestRate->AddSeries(QStringLiteral("InvestPie"));
    left->addWidget(chrStockRate, 1);
    left->addWidget(chrInvestRate, 1);
    area->addLayout(left, 5);
    StockTV = new QTreeWidget(RzPanel1);
    StockTV->setObjectName(QStringLiteral("StockTV"));
    StockTV->setHeaderHidden(true);
    StockTV->setRootIsDecorated(false);
    StockTV->setStyleSheet(QStringLiteral("QTreeWidget { background: rgb(250,250,250); }"));
    StockTV->setFixedWidth(150);
    KeepColumnsFitted(StockTV);
    area->addWidget(StockTV);
    auto* hist = new QVBoxLayout;
    auto* pnlHistoryTtitle = new QFrame(RzPanel1);
    pnlHistoryTtitle->setObjectName(QStringLiteral("pnlHistoryTtitle"));
    auto* hh = new QHBoxLayout(pnlHistoryTtitle);
    hh->setContentsMargins(0, 0, 0, 0);
    BtnPreview = new QToolButton(pnlHistoryTtitle);
    BtnPreview->setObjectName(QStringLiteral("BtnPreview"));
    BtnPreview->setArrowType(Qt::LeftArrow);
    BtnNext = new QToolButton(pnlHistoryTtitle);
    BtnNext->setObjectName(QStringLiteral("BtnNext"));
    BtnNext->setArrowType(Qt::RightArrow);
    lblStockName = new QLabel(pnlHistoryTtitle);
    lblStockName->setObjectName(QStringLiteral("lblStockName"));
    lblStockName->setTextFormat(Qt::PlainText);
    lblStockName->setStyleSheet(QStringLiteral("color: rgb(235,0,0); font-weight: bold;"));
    hh->addWidget(new QLabel(QStringLiteral(" 基金持有"), pnlHistoryTtitle));
    hh->addWidget(BtnPreview);
    hh->addWidget(lblStockName);
    hh->addWidget(BtnNext);
    hh->addWidget(new QLabel(QStringLiteral("变化图"), pnlHistoryTtitle));
    hh->addStretch(1);
    btnViewProportion = new QToolButton(pnlHistoryTtitle);
    btnViewProportion->setObjectName(QStringLiteral("btnViewProportion"));
    btnViewProportion->setToolTip(QStringLiteral("切换到历史占流通A股比例"));
    btnViewProportion->setText(QStringLiteral("%"));
    btnViewProportion->setCheckable(true);
    btnViewCount = new QToolButton(pnlHistoryTtitle);
    btnViewCount->setObjectName(QStringLiteral("btnViewCount"));
    btnViewCount->setToolTip(QStringLiteral("切换到历史持股数量"));
    btnViewCount->setText(QStringLiteral("#"));
    btnViewCount->setCheckable(true);
    // A QButtonGroup is exclusive by default, so one of % and # stays checked.
    auto* group = new QButtonGroup(this);
    group->addButton(btnViewProportion);
    group->addButton(btnViewCount);
    hh->addWidget(btnViewProportion);
    hh->addWidget(btnViewCount);
    hist->addWidget(pnlHistoryTtitle);
    chrTotalHistory = new TF10Chart(RzPanel1, QStringLiteral("chrTotalHistory"), TChartKind::Bar, QString());
    chrTotalHistory->ShowLegend = true;
    chrTotalHistory->InvertBottom = true;
    // StockTVChange adds every bar to the two 13 series and colours each bar by its date, while
    // ApplyHistoryView toggles all four series.
    seriesHistoryTotalCountBar24 = &chrTotalHistory->AddSeries(QStringLiteral("seriesHistoryTotalCountBar24"), QStringLiteral("基金年报、半年报持有该股的数据统计"), Blue);
    seriesHistoryTotalCountBar13 = &chrTotalHistory->AddSeries(QStringLiteral("seriesHistoryTotalCountBar13"), QStringLiteral("基金一季度、三季度持有该股的数据统计"), Gold);
    seriesHistoryTotalPercentBar24 = &chrTotalHistory->AddSeries(QStringLiteral("seriesHistoryTotalPercentBar24"), QStringLiteral("基金年报、半年报持有该股的数据统计"), Blue);
    seriesHistoryTotalPercentBar13 = &chrTotalHistory->AddSeries(QStringLiteral("seriesHistoryTotalPercentBar13"), QStringLiteral("基金一季度、三季度持有该股的数据统计"), Gold);
    hist->addWidget(chrTotalHistory, 1);
    hist->addWidget(new QLabel(QStringLiteral("(该图显示基金两年内持股变化)"), RzPanel1));
    area->addLayout(hist, 6);
    RzPanel1->setFixedHeight(360);

    // A fixed 10-pixel spacer whose height both height computations in FillData subtract.
    RzPanel11 = new QWidget(this);
    RzPanel11->setObjectName(QStringLiteral("RzPanel11"));
    RzPanel11->setFixedHeight(10);
    Column->addWidget(RzPanel11);

    pnlFunds = AddPanel(QStringLiteral("pnlFunds"));
    auto* fv = new QVBoxLayout(pnlFunds);
    fv->setContentsMargins(4, 4, 4, 4);
    TLStocks = new TF10Grid(pnlFunds, QStringLiteral("TLStocks"));
    // This page paints a zero as the figure it is ("0.00", "0.00%"), not as "-".
    TLStocks->Rules.DashZero = false;
    TLStocks->SetColumns({32, 70, 55, 55, 80, 90, 90, 115, 80},
                         {QStringLiteral("序号"), QStringLiteral("持仓名称"), QStringLiteral("代码"), QStringLiteral("雷达"),
                          QStringLiteral("市值(万元)"), QStringLiteral("占净值比例(%)"), QStringLiteral("持股数(万股)"),
                          QStringLiteral("占流通盘(A股)比例"), QStringLiteral("占总股本比例")});
    TLStocks->Bands()->SetShowColumnTitles(true);
    TLStocks->Bands()->setFixedHeight(TLStocks->Bands()->sizeHint().height());
    TLStocks->Rules.ValueAlign = Qt::AlignRight | Qt::AlignVCenter;
    // Number, name, code and search columns are centred; the figures keep the right alignment.
    for (int c = 0; c < 4; ++c) TLStocks->SetColumnAlignment(c, Qt::AlignCenter);
    TLStocks->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Columns 1–3 look like links only when non-empty, which matches the column range
    // TLStocksChangeNode accepts.
    TLStocks->OnCustomDrawCell = [this](int Row, int Column, bool, TCellLook& Look) {
        if (Column >= 1 && Column <= 3 && !TLStocks->CellText(Row, Column).isEmpty()) MarkLink(Look);
        MarkFocus(TLStocks, Row, Look);
    };
    connect(TLStocks, &TF10Grid::NodeChanged, this, [this](int o, int n) { TLStocksChangeNode(o, n); });
    // Only a click sets ClickPending, so a selection moved by keys never starts a search.
    connect(TLStocks, &TF10Grid::CellClicked, this, [this](int, int) { TLStocksClick(); });
    WatchTable(TLStocks);
    fv->addWidget(TLStocks);
    pnlFunds->setFixedHeight(55);
    AddBottom();

    WatchKeys(StockTV);
    // Restoring the old item with signals blocked keeps StockTVChange from running, so the chart
    // keeps the previous holding.
    connect(StockTV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* old) {
        // The "其它" node cannot be selected.
        if (IsRest(now)) {
            QSignalBlocker b(StockTV);
            StockTV->setCurrentItem(old);
            return;
        }
        StockTVChange();
    });
    connect(BtnPreview, &QToolButton::clicked, this, [this] { BtnPreviewClick(); });
    connect(BtnNext, &QToolButton::clicked, this, [this] { BtnNextClick(); });
    connect(btnViewProportion, &QToolButton::clicked, this, [this] { SetHistoryView(true); });
    connect(btnViewCount, &QToolButton::clicked, this, [this] { SetHistoryView(false); });
    FItem = CreatePeriodItem<TFundTZMXDataItem>();
    // The count view; the chart draws itself when first filled or shown.
    ApplyHistoryView(false);
    LayoutFrame();
}

void TFundTZMXFrame::FillDateList() {
    FillCombo();
}

void TFundTZMXFrame::FillData() {
    StockPie->Clear();
    InvestPie->Clear();
    {
        // Cleared with signals blocked, so currentItemChanged cannot run StockTVChange halfway
        // through the reset; it runs once near the end.
        QSignalBlocker b(StockTV);
        StockTV->clear();
    }
    for (TChartSeries* s : {seriesHistoryTotalCountBar24, seriesHistoryTotalCountBar13, seriesHistoryTotalPercentBar24,
                            seriesHistoryTotalPercentBar13})
        s->Clear();
    TLStocks->clear();
    lblStockName->clear();
    double total = 0;
    bool hasList;
    uint32_t lead;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundTZMXData& d = FItem->Data;
        // Blocked because inserting the first node can make it current.
        QSignalBlocker b(StockTV);
        for (size_t i = 0; i < d.Top10.size() && i < 10; ++i) {
            const TFundTZMX_Top10Rec& t = d.Top10[i];
            const QString name = PageText::Text(t.Name);
            StockPie->Add(t.NetShare, name, PieColor(int(i)));
            InvestPie->Add(t.NetShare, name, PieColor(int(i)));
            total += t.NetShare;
            // The label takes the share of the holdings-list entry at the same position.
            const double share = i < d.Stocks.size() ? d.Stocks[i].NetShare : 0;
            auto* node = new QTreeWidgetItem(StockTV, {name + QLatin1Char(' ') + PageText::Percent(share)});
            node->setIcon(0, Marker(PieColor(int(i))));
        }
        // Added only when there is a top ten. For example, shares summing to 62.5 give a 37.5
        // slice and a "其它 37.5…" entry; chrStockRate gets no remainder.
        if (total < 100 && !RoundsToZero(100 - total, 2) && !d.Top10.empty()) {
            InvestPie->Add(100 - total, QStringLiteral("其它"), PieRestColor());
            auto* node = new QTreeWidgetItem(StockTV, {QStringLiteral("其它 ") + PageText::Percent(100 - total)});
            node->setIcon(0, Marker(PieRestColor()));
        }
        TLStocks->setUpdatesEnabled(false);
        // Row numbers start at 1.
        int n = 0;
        for (const TFundTZMX_Stock& s : d.Stocks)
            TLStocks->AddRow({QString::number(++n), PageText::Text(s.Name), PageText::Text(s.Code), QStringLiteral("搜索"),
                              PageText::N(s.MarketValue), PageText::Percent(s.NetShare), PageText::N(s.Shares),
                              PageText::Percent(s.FloatShare), PageText::Percent(s.TotalShare)});
        TLStocks->setUpdatesEnabled(true);
        hasList = !d.Stocks.empty();
        lead = d.Lead;
    }
    chrStockRate->Redraw();
    chrInvestRate->Redraw();
    // The count view and the first stock chosen, then the history chart drawn once for them.
    ApplyHistoryView(false);
    if (StockTV->topLevelItemCount() > 0 && !IsRest(StockTV->topLevelItem(0))) {
        // Selected with signals blocked, so StockTVChange runs exactly once on the next line. With
        // an empty list it draws an empty chart.
        QSignalBlocker b(StockTV);
        StockTV->setCurrentItem(StockTV->topLevelItem(0));
    }
    StockTVChange();
    if (TLStocks->topLevelItemCount() > 0) {
        const int h = PageHeight();
        // Takes 55% of the height below the strip and spacer, with a floor of 200. For example, h
        // 700 with a 25-pixel strip gives lround(665×0.55)=366, leaving 700-366-25-10=299 for the
        // table.
        RzPanel1->setFixedHeight(std::max(200, int(std::lround((h - pnlTop1->height() - RzPanel11->height()) * 0.55))));
        pnlFunds->setFixedHeight(std::max(55, h - RzPanel1->height() - pnlTop1->height() - RzPanel11->height()));
    } else {
        pnlFunds->setFixedHeight(55);
    }
    ApplyNoDataRule(hasList, lead, pnlFunds);
}

// Always clears the four series and the name first. Only a current entry whose index lies inside
// Top10 refills them, with at most eight history points, then the chart is redrawn.
void TFundTZMXFrame::StockTVChange() {
    for (TChartSeries* s : {seriesHistoryTotalCountBar24, seriesHistoryTotalCountBar13, seriesHistoryTotalPercentBar24,
                            seriesHistoryTotalPercentBar13})
        s->Clear();
    lblStockName->clear();
    QTreeWidgetItem* node = StockTV->currentItem();
    const int index = node ? StockTV->indexOfTopLevelItem(node) : -1;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const auto& top = FItem->Data.Top10;
        if (index >= 0 && size_t(index) < top.size()) {
            lblStockName->setText(PageText::Text(top[size_t(index)].Name));
            const auto& his = top[size_t(index)].History;
            for (size_t k = 0; k < his.size() && k < 8; ++k) {
                // Keeps month and day of a yyyymmdd date: 20240331 gives 331 (Gold), while
                // 20241231 gives 1231 (Blue).
                const int md = his[k].Date % 10000;
                const QColor c = (md == 331 || md == 930) ? Gold : Blue;
                const QString label = QString::fromStdString(TTimeUtil::IntToYearMonthText(his[k].Date));
                seriesHistoryTotalCountBar13->Add(his[k].Units, label, c);
                seriesHistoryTotalPercentBar13->Add(his[k].FloatShare, label, c);
            }
        }
    }
    chrTotalHistory->Redraw();
}

// Redraws after switching, which ApplyHistoryView alone does not do.
void TFundTZMXFrame::SetHistoryView(bool Proportion) {
    ApplyHistoryView(Proportion);
    chrTotalHistory->Redraw();
}

void TFundTZMXFrame::ApplyHistoryView(bool Proportion) {
    ProportionView = Proportion;
    seriesHistoryTotalCountBar24->Active = !Proportion;
    seriesHistoryTotalCountBar13->Active = !Proportion;
    seriesHistoryTotalPercentBar24->Active = Proportion;
    seriesHistoryTotalPercentBar13->Active = Proportion;
    btnViewCount->setChecked(!Proportion);
    // setChecked emits no clicked signal, so syncing the buttons cannot call SetHistoryView again.
    btnViewProportion->setChecked(Proportion);
    chrTotalHistory->SetTitle(Proportion ? QStringLiteral("占流通A股比例（%）") : QStringLiteral("持仓数量（万股）"));
}

// An out-of-range index or the remainder entry leaves the selection as it is. For example,
// Previous on the first entry asks for -1 and nothing happens. A valid index changes the current
// item, which runs StockTVChange through the signal.
void TFundTZMXFrame::SelectNode(int Index) {
    if (Index < 0 || Index >= StockTV->topLevelItemCount() || IsRest(StockTV->topLevelItem(Index))) return;
    StockTV->setCurrentItem(StockTV->topLevelItem(Index));
}

void TFundTZMXFrame::BtnPreviewClick() {
    if (StockTV->topLevelItemCount() == 0 || !StockTV->currentItem()) return;
    SelectNode(StockTV->indexOfTopLevelItem(StockTV->currentItem()) - 1);
}

void TFundTZMXFrame::BtnNextClick() {
    if (StockTV->topLevelItemCount() == 0 || !StockTV->currentItem()) return;
    SelectNode(StockTV->indexOfTopLevelItem(StockTV->currentItem()) + 1);
}

void TFundTZMXFrame::TLStocksChangeNode(int, int NewRow) {
    NodeChanged = true;
    // The flag is consumed at once, so only the click that set it can search.
    if (!ClickPending) return;
    ClickPending = false;
    const int col = TLStocks->currentColumn();
    // The code cell must be non-empty, but the search uses the name cell.
    if (NewRow >= 0 && col >= 1 && col <= 3 && !TLStocks->CellText(NewRow, 2).isEmpty())
        SearchWebForFund(TLStocks->CellText(NewRow, 1).toStdString());
}

void TFundTZMXFrame::TLStocksClick() {
    ClickPending = true;
    const int row = TLStocks->currentItem() ? TLStocks->indexOfTopLevelItem(TLStocks->currentItem()) : -1;
    // -1 as the old row, so clicking the current row again still searches.
    TLStocksChangeNode(-1, row);
}

// Registers this frame as page 1 during static initialisation.
[[maybe_unused]] static TPageRegistrar regTZMX(uint8_t(1), MakePageEntry<TFundTZMXFrame>());
