/*
 * Shows a fund's asset allocation: a chart area with two pies and a line chart, a table of asset
 * items, a history panel and a floating hint panel. FillData reads the locked record once. It
 * draws the relative change of net assets against the index, fills the pies by name from the first
 * ten list items, and writes every list item into the table; LayoutPage then shares the page
 * between the charts and the table. Selecting the name cell of row 0 or 1 places the history panel
 * at that row and fills it from that item's proportions and trend. ClearAll runs before each fill
 * and each date-list refresh, so no chart or label keeps old values.
 */
#include "period/uFrameFundZCTZ.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "kit/uF10Grid.h"
#include "kit/uFloatPanel.h"
#include "items/uFundPeriodDataItems.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"
#include "kit/uPeriodCharts.h"
#include "base/uTimeUtils.h"

namespace {
// The least height of the chart area: pies of at least 120 pixels below their titles, and the
// line chart's legend, title, dates and a few value labels around its plot.
constexpr int ChartAreaLeast = 230;
// Shown in the bottom strip, which AddBottom gives a height of 48.
const QString Note = QStringLiteral(
    "说明：由于基金报表的内容披露规定是一个逐步完善的过程，因此历史上基金部分数据会出现不完整的情况，从而造成相关图表的不完整。本栏目图表的制定遵从基金公开发布的数据。");
// These lines are joined with newlines into the read-only hint memo in the constructor.
const char* const HintLines[] = {
    "绘图规则说明：",
    "1、以\"资产净值、上证综指\"的共同起始日为基点\"0\"",
    "2、资产净值连线规则：（当期资产净值－起始期资产净值）/起始期净值净值",
    "3、上证综指连线规则：（当日上证收盘指数－起始日上证收盘指数）/起始日上证收盘指数",
    "4、纵坐标最大值显示规则：（横坐标时间段内资产净值或上证综指最高值-起始值）/起始值",
    "5、 坐标数据为比值，无单位",
    "",
    "该图形仅供参考，据此操作，责任自负。"};
}  // namespace

TFundZCTZFrame::TFundZCTZFrame(QWidget* Owner) : TReportPeriodFrame(Owner) {
    setObjectName(QStringLiteral("FundZCTZFrame"));
    setFixedWidth(700);
    EmptyListText = QStringLiteral("时间列表为空");
    pnlTop11 = AddStrip(QStringLiteral("pnlTop11"), QStringLiteral(" 资产配置及调整 "), true);
    pnlTop1 = AddStrip(QStringLiteral("pnlTop1"), QStringLiteral(" 资产配置及调整 "), false);
    AddPeriodCombo(pnlTop1, QStringLiteral(" 选择日期 "));
    pnlTop3 = AddPanel(QStringLiteral("pnlTop3"), false);
    auto* area = new QHBoxLayout(pnlTop3);
    area->setContentsMargins(0, 0, 0, 0);
    auto* pies = new QVBoxLayout;
    ChartGGX = new TF10Chart(pnlTop3, QStringLiteral("ChartGGX"), TChartKind::Pie, QStringLiteral("基金资产配置明细"));
    ChartGGX->ShowLegend = true;
    // The pointer keeps the address of the series that AddSeries returns by reference; later fills
    // and clears go through it.
    PieGGX = &ChartGGX->AddSeries(QStringLiteral("PieGGX"));
    ChartGXZ = new TF10Chart(pnlTop3, QStringLiteral("ChartGXZ"), TChartKind::Pie, QStringLiteral("国债及现金资产配置占比"));
    ChartGXZ->ShowLegend = true;
    PieGXZ = &ChartGXZ->AddSeries(QStringLiteral("PieGXZ"));
    auto* pieRow = new QHBoxLayout;
    // The two pies share their half alike at every size.
    pieRow->addWidget(ChartGGX, 1);
    pieRow->addWidget(ChartGXZ, 1);
    pies->addLayout(pieRow);
    area->addLayout(pies, 1);
    auto* pnlLine = new QFrame(pnlTop3);
    pnlLine->setObjectName(QStringLiteral("pnlLine"));
    auto* lv = new QVBoxLayout(pnlLine);
    lv->setContentsMargins(0, 0, 0, 0);
    LineChart = new TF10Chart(pnlLine, QStringLiteral("LineChart"), TChartKind::Line, QStringLiteral("资产净值与上证综指变化率对比"));
    LineChart->ShowLegend = true;
    LineChart->LegendAlign = Qt::AlignTop;
    LineChart->InvertBottom = true;
    LineChart->LeftFormat = QStringLiteral("#,##0%");
    LineZCZZ = &LineChart->AddSeries(QStringLiteral("LineZCZZ"), QStringLiteral("资产净值"), Qt::red);
    LineSZZZ = &LineChart->AddSeries(QStringLiteral("LineSZZZ"), QStringLiteral("上证综指"), Qt::blue);
    lv->addWidget(LineChart, 1);
    Label3 = new QLabel(QStringLiteral("绘图说明"), pnlLine);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: blue;"));
    Label3->setCursor(Qt::PointingHandCursor);
    // The label has no click signal, so its mouse release is caught in eventFilter below.
    Label3->installEventFilter(this);
    lv->addWidget(Label3, 0, Qt::AlignRight);
    area->addWidget(pnlLine, 1);
    // This is a starting height; LayoutPage recomputes it whenever the table has rows.
    pnlTop3->setFixedHeight(240);
    pnlTop2 = AddStrip(QStringLiteral("pnlTop2"), QStringLiteral(" 基金资产配置明细表 "), false);
    pnlTL = AddPanel(QStringLiteral("pnlTL"));
    auto* tv = new QVBoxLayout(pnlTL);
    tv->setContentsMargins(4, 4, 4, 4);
    auto* pnlTop = new QFrame(pnlTL);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* sh = new QHBoxLayout(pnlTop);
    sh->setContentsMargins(4, 0, 4, 0);
    lblZCJZ = new QLabel(pnlTop);
    lblZCJZ->setObjectName(QStringLiteral("lblZCJZ"));
    lblSZBD = new QLabel(pnlTop);
    lblSZBD->setObjectName(QStringLiteral("lblSZBD"));
    sh->addWidget(lblZCJZ);
    sh->addStretch(1);
    sh->addWidget(lblSZBD);
    // LayoutPage reads this strip's height back through lblZCJZ's parent widget.
    pnlTop->setFixedHeight(20);
    tv->addWidget(pnlTop);
    TLInfo = new TF10Grid(pnlTL, QStringLiteral("TLInfo"));
    // This page paints a zero as the figure it is ("0.00", "0.00%"), not as "-".
    TLInfo->Rules.DashZero = false;
    TLInfo->SetColumns({150, 110, 90, 80, 130, 110},
                       {QStringLiteral("项目"), QStringLiteral("占资产净值比例"), QStringLiteral("市值(万元)"), QStringLiteral("持仓变动"),
                        QStringLiteral("占资产净值比例变动"), QStringLiteral("市值变动(万元)")});
    TLInfo->Bands()->SetShowColumnTitles(true);
    TLInfo->Bands()->setFixedHeight(TLInfo->Bands()->sizeHint().height());
    TLInfo->SetNoScrollBars();
    TLInfo->Rules.ValueAlign = Qt::AlignRight | Qt::AlignVCenter;
    // Every other column follows ValueAlign (right), but the item names stay left-aligned.
    TLInfo->SetColumnAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    TLInfo->OnCustomDrawCell = [](int Row, int Column, bool, TCellLook& Look) {
        // Only the name cells of rows 0 and 1 look like links, matching the cells for which
        // TLInfoChangeNode opens the history.
        if (Column == 0 && Row <= 1) MarkLink(Look);
    };
    connect(TLInfo, &TF10Grid::NodeChanged, this, [this](int o, int n) { TLInfoChangeNode(o, n); });
    // A click on the row that is already current changes no node, so the click handler re-runs the
    // same check to reopen the panel.
    connect(TLInfo, &TF10Grid::CellClicked, this, [this](int, int) { TLInfoClick(); });
    WatchTable(TLInfo);
    tv->addWidget(TLInfo, 1);
    // 93 is the least height of the table panel, reused by LayoutPage and for an empty table.
    pnlTL->setFixedHeight(93);
    AddBottom(Note, 48);

    MakeHistoryPanel(this, QStringLiteral("占资产净值比例变化图"), QStringLiteral("占资产净值变化与上证综指走势叠加图"),
                     QStringLiteral("LineJZTrend"), QStringLiteral("占资产净值变化"), QStringLiteral("LineSZTrend"),
                     QStringLiteral("上证综指走势"));
    // MakeHistoryPanel creates its two lines as HistoryLine1 and HistoryLine2; they are kept here
    // under this page's names.
    LineJZTrend = HistoryLine1;
    LineSZTrend = HistoryLine2;

    TFloatPanel hp = MakeFloatPanel(this, QStringLiteral("绘图说明："), QStringLiteral("HintHideBtn"), QStringLiteral("RzPanel13"));
    pnlHint = hp.Panel;
    pnlHint->setObjectName(QStringLiteral("pnlHint"));
    HintHideBtn = hp.CloseButton;
    RzPanel13 = hp.CloseLabel;
    HintMemo = new QPlainTextEdit(pnlHint);
    HintMemo->setObjectName(QStringLiteral("HintMemo"));
    HintMemo->setReadOnly(true);
    QStringList lines;
    for (const char* l : HintLines) lines << QString::fromUtf8(l);
    HintMemo->setPlainText(lines.join(QLatin1Char('\n')));
    hp.Body->addWidget(HintMemo);
    // The hint panel sits at a fixed place inside the frame and stays hidden until Label3 is
    // clicked.
    pnlHint->setGeometry(150, 60, 520, 220);
    WatchKeys(HintMemo);

    FItem = CreatePeriodItem<TFundZCTZDataItem>();
    LayoutFrame();
}

bool TFundZCTZFrame::eventFilter(QObject* Watched, QEvent* e) {
    // Only a release on Label3 is consumed; every other event goes on to the base frame's filter.
    if (e->type() == QEvent::MouseButtonRelease) {
        if (Watched == Label3) {
            Label3Click();
            return true;
        }
    }
    return TReportPeriodFrame::eventFilter(Watched, e);
}

void TFundZCTZFrame::ClearAll() {
    ClearHistory();
    pnlHint->hide();
    lblZCJZ->clear();
    lblSZBD->clear();
    // Unlike the balance-sheet grid, this table loses all its rows, and FillData adds them again.
    TLInfo->clear();
    for (TChartSeries* s : {PieGGX, PieGXZ, LineZCZZ, LineSZZZ}) s->Clear();
}

void TFundZCTZFrame::FillDateList() {
    ClearAll();
    // Redrawn at once so the charts show empty while the new date list loads.
    for (TF10Chart* c : {ChartGGX, ChartGXZ, LineChart}) c->Redraw();
    FillCombo();
}

void TFundZCTZFrame::FillData() {
    ClearAll();
    bool hasList;
    uint32_t lead;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundZCTZData& d = FItem->Data;
        // Both lines only when both bases are not 0; bases and points in single precision.
        std::vector<TDatedValue> assets, index;
        // Both series take their dates from the same entries, so their points line up.
        for (const TFundZCTZ_WorthTrend& w : d.WorthTrend) {
            assets.push_back({w.Date, w.NetAssets});
            index.push_back({w.Date, w.IndexClose});
        }
        // The last entry of each series is tested after conversion to float. For example, a close
        // of 1e-50 is not 0 as a double but becomes 0 as a float, so both lines are left empty.
        if (!assets.empty() && float(assets.back().Value) != 0 && float(index.back().Value) != 0) {
            AddRelativeChange(*LineZCZZ, assets, true);
            AddRelativeChange(*LineSZZZ, index, true);
        }
        // Each name is looked up in the first pie's list before the second, so an item goes into
        // at most one pie. Names in neither list appear only in the table.
        static const QStringList ggx{QStringLiteral("股票"), QStringLiteral("国债及现金"), QStringLiteral("除国债以外债券"), QStringLiteral("其他资产")};
        static const QStringList gxz{QStringLiteral("国债"), QStringLiteral("现金"), QStringLiteral("金融债")};
        // Only the first ten list items can reach a pie. Each item's colour comes from its list
        // position, so item 3 gets PieColor(3) in whichever pie it joins.
        for (size_t i = 0; i < d.List.size() && i < 10; ++i) {
            const QString name = PageText::Text(d.List[i].Name).trimmed();
            if (ggx.contains(name)) PieGGX->Add(d.List[i].Share, name, PieColor(int(i)));
            else if (gxz.contains(name)) PieGXZ->Add(d.List[i].Share, name, PieColor(int(i)));
        }
        // These two labels show the stored figures without any unit division.
        lblZCJZ->setText(QStringLiteral("资产净值(万元)：") + PageText::N(d.NetAssets));
        lblSZBD->setText(QStringLiteral("市值变动(万元)：") + PageText::N(d.ValueChange));
        TLInfo->setUpdatesEnabled(false);
        // The table gets every list item, not only the ten looked at for the pies.
        for (const TFundZCTZ_ListRec& r : d.List)
            TLInfo->AddRow({PageText::Text(r.Name), PageText::Percent(r.Share), PageText::N(r.MarketValue), PageText::Text(r.Change),
                            PageText::Percent(r.ShareChange), PageText::N(r.ValueChange)});
        TLInfo->setUpdatesEnabled(true);
        hasList = !d.List.empty();
        lead = d.Lead;
    }
    // The charts are redrawn after the lock has been released.
    for (TF10Chart* c : {ChartGGX, ChartGXZ, LineChart}) c->Redraw();
    LayoutPage();
    ApplyNoDataRule(hasList, lead, pnlTL);
}

void TFundZCTZFrame::LayoutPage() {
    if (TLInfo->topLevelItemCount() > 0) {
        // For example, a page height of 800 with three 25-pixel strips leaves 725. The charts get
        // max(230, 290) = 290, and the table panel gets max(93, its rows, 435).
        const int avail = PageHeight() - pnlTop1->height() - pnlTop2->height() - pnlTop11->height();
        // The charts take 40 % of the page, never less than pies of 120 pixels with their titles
        // and a line chart with its legend, title, dates and value labels need.
        pnlTop3->setFixedHeight(std::max(ChartAreaLeast, int(std::lround(avail * 0.4))));
        // The table has no scroll bar: its panel holds every row, the page grows when it must.
        const QMargins m = pnlTL->layout()->contentsMargins();
        // The sum is the two 4-pixel margins, one spacing, the 20-pixel strip with the labels, and
        // the height of every table row.
        const int rows = m.top() + m.bottom() + pnlTL->layout()->spacing() + lblZCJZ->parentWidget()->height() + TLInfo->HeightOfRows();
        pnlTL->setFixedHeight(std::max({93, rows, avail - pnlTop3->height()}));
    } else {
        // With no rows, the table panel returns to 93 and the chart area keeps its last height.
        pnlTL->setFixedHeight(93);
    }
    LayoutFrame();
}

void TFundZCTZFrame::TLInfoChangeNode(int, int NewRow) {
    // Any open panel is hidden first, so selecting any other cell closes it. Only column 0 of rows
    // 0 and 1 reopens it.
    pnlFloat->hide();
    if (NewRow >= 0 && TLInfo->currentColumn() == 0 && NewRow <= 1) {
        PlaceFloatAtRow(pnlFloat, pnlTL, TLInfo, NewRow);
        bool inside;
        {
            std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
            // The row is checked against the list under the lock, so a row with no list item
            // places the panel but fills nothing.
            inside = size_t(NewRow) < FItem->Data.List.size();
        }
        if (inside) ShowItemHistory(NewRow);
    }
    TLInfo->viewport()->update();
}

void TFundZCTZFrame::TLInfoClick() {
    // With no current item the row is -1, so TLInfoChangeNode only hides the panel.
    const int row = TLInfo->currentItem() ? TLInfo->indexOfTopLevelItem(TLInfo->currentItem()) : -1;
    TLInfoChangeNode(-1, row);
}

void TFundZCTZFrame::ShowItemHistory(int Index) {
    // The values are copied under the lock and drawn after it is released. An index outside the
    // list leaves all three vectors empty, and the panel is still shown.
    std::vector<TDatedValue> shares, share, index;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const auto& list = FItem->Data.List;
        if (Index >= 0 && size_t(Index) < list.size()) {
            const TFundZCTZ_ListRec& r = list[size_t(Index)];
            // The first history line comes from Proportions. The second and the index line share
            // the dates of Trend.
            for (const TFundZCTZ_Proportion& p : r.Proportions) shares.push_back({p.Date, p.Share});
            for (const TFundZCTZ_Trend& t : r.Trend) {
                share.push_back({t.Date, t.Share});
                index.push_back({t.Date, t.IndexClose});
            }
        }
    }
    ShowHistory(shares, share, index);
    pnlFloat->show();
    pnlFloat->raise();
}

void TFundZCTZFrame::Label3Click() {
    pnlHint->show();
    pnlHint->raise();
}

void TFundZCTZFrame::HintHideBtnClick() {
    pnlHint->hide();
}

// Registers this frame as page 4.
[[maybe_unused]] static TPageRegistrar regZCTZ(uint8_t(4), MakePageEntry<TFundZCTZFrame>());
