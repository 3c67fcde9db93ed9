#include "series/uFrameFundSTSL.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

#include "kit/uF10Grid.h"
#include "items/uFundSeriesDataItems.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"
#include "uSeriesCharts.h"
#include "base/uTimeUtils.h"

namespace {
constexpr int PageWidth = 737;
constexpr int TableWidth = 430;
constexpr int SpaceTop = 2;       // spacer panel above the table
constexpr int SpaceBottom = RowBarLabelSpace;   // spacer panel below the table; the bars' value labels use it

}  // namespace

TFundSTSLFrame::TFundSTSLFrame(QWidget* Owner) : TReportPeriodFrame(Owner) {
    setObjectName(QStringLiteral("FundSTSLFrame"));
    setFixedWidth(PageWidth);
    EmptyListText = QStringLiteral("时间列表为空");
    pnlTop1 = AddStrip(QStringLiteral("pnlTop1"), QStringLiteral(" 基金升贴水 "), false);
    pnlTop1->setFixedHeight(40);

    // The trend chart: net value and market price in yuan over the weeks or months.
    pnlChart = AddPanel(QStringLiteral("pnlChart"), false);
    pnlChart->setFixedHeight(224);
    // Room above for the title line, on the right for half of the newest date's label.
    std::tie(SeriesLJJZ, SeriesSZZZ, LineAxisX, LineAxisY, LineChart) =
        MakeDatedLineChart(pnlChart, QMargins(4, 22, 30, 0), QStringLiteral("%.2f"), "SeriesLJJZ", QStringLiteral("基金净值"), Qt::red,
                           "SeriesSZZZ", QStringLiteral("基金价格"), Qt::blue)
            .Parts();
    LineChart->chart()->setBackgroundRoundness(0);
    // The title stands left, the unit above the value axis.
    LineTitle = new QLabel(QStringLiteral("元") + QString(70, ' ') + QStringLiteral("基金净值与价格走势对比图"), pnlChart);
    LineTitle->setObjectName(QStringLiteral("LineTitle"));
    LineTitle->setTextFormat(Qt::PlainText);
    QFont tf = LineTitle->font();
    tf.setBold(true);
    LineTitle->setFont(tf);
    LineTitle->adjustSize();
    LineTitle->move(8, 5);
    auto* group = new QButtonGroup(this);
    WeekBtn = MakeChoiceButton(pnlChart, "WeekBtn", QStringLiteral("周"));
    MonthBtn = MakeChoiceButton(pnlChart, "MonthBtn", QStringLiteral("月"));
    group->addButton(WeekBtn, 1);
    group->addButton(MonthBtn, 2);
    WeekBtn->setChecked(true);
    WeekBtn->setGeometry(PageWidth - 58, 4, 24, 20);
    MonthBtn->setGeometry(PageWidth - 32, 4, 24, 20);
    connect(group, &QButtonGroup::idClicked, this, [this](int Id) { SetTrendKind(Id); });
    // A narrower window gets the date labels the chart's new width holds whole.
    KeepDatedLinesFitted(LineChart->chart(), [this] { SetTrendKind(FTrendKind); });

    RzPanel1 = AddStrip(QStringLiteral("RzPanel1"), QStringLiteral(" 封闭式基金升贴水变化表 "), false);
    RzPanel1->setFixedHeight(40);
    AddPeriodCombo(RzPanel1, QStringLiteral(" 选择年份 "));

    // The year's table with the bars beside it, in a scroll box that scrolls both.
    pnlTL = AddPanel(QStringLiteral("pnlTL"), false);
    pnlTL->setFixedHeight(321);
    sbSize = MakeRowsScrollBox(pnlTL);
    pnlSize = new QWidget();
    pnlSize->setObjectName(QStringLiteral("pnlSize"));
    pnlSize->resize(PageWidth - 20, 40);
    TLNetValue = new TF10Grid(pnlSize, QStringLiteral("TLNetValue"));
    TLNetValue->SetColumns({110, 80, 80, 75, 85}, {QStringLiteral("截止日期"), QStringLiteral("单位净值(元)"), QStringLiteral("市价(元)"),
                                                  QStringLiteral("升贴水率"), QStringLiteral("升贴水值(元)")});
    TLNetValue->SetColumnAlignment(0, Qt::AlignCenter);
    for (int c = 1; c < 5; ++c) TLNetValue->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    TLNetValue->SetNoScrollBars();
    WatchTable(TLNetValue);

    chrHistory = new TRowBarChart(pnlSize);
    SeriesHistorySTS = SetHistorySTS = chrHistory->AddSet("SeriesHistorySTS", QStringLiteral("基金升贴水"));
    HistoryValueAxis = chrHistory->ValueAxis();
    sbSize->setWidget(pnlSize);
    for (QObject* o : {static_cast<QObject*>(sbSize->viewport()), static_cast<QObject*>(TLNetValue->viewport()),
                       static_cast<QObject*>(chrHistory->viewport())})
        o->installEventFilter(this);

    pnlFrameBottom = AddBottom(QString(), 24);

    FItem = CreatePeriodItem<TFundSTSLDataItem>();
    FItem->OnTrendChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_EXTRA); };
    LayoutSizePanel();
    LayoutFrame();
    // The year's table takes the rest of the visible page (317 px in the maximised window of the
    // 1280 x 800 screen, where a fixed 321 ran 4 px past it): its rows scroll inside, and the
    // window needs no scroll bar of its own at any size.
    FillVisiblePage(pnlTL, 100);
}

bool TFundSTSLFrame::eventFilter(QObject* Watched, QEvent* e) {
    // The rows box follows the window's width: its panel, and the bars beside the table, take
    // the width the box shows now (a narrower window would otherwise cut the bars at its edge).
    if (e->type() == QEvent::Resize && Watched == sbSize->viewport()) LayoutSizePanel();
    if (e->type() == QEvent::Wheel &&
        (Watched == sbSize->viewport() || Watched == TLNetValue->viewport() || Watched == chrHistory->viewport())) {
        ScrollOneLine(sbSize, static_cast<QWheelEvent*>(e)->angleDelta().y());
        return true;
    }
    return TReportPeriodFrame::eventFilter(Watched, e);
}

void TFundSTSLFrame::FillDateList() {
    TLNetValue->clear();
    chrHistory->SetValues(SetHistorySTS, {});
    LayoutSizePanel();
    std::vector<uint32_t> years;
    {
        std::lock_guard<std::recursive_mutex> g(FItem->Lock());
        years = FItem->DateList.Dates;
    }
    ComboDateList->clear();
    // A value outside 16 bits names no year file: it carries nothing, like the placeholder.
    for (uint32_t y : years) ComboDateList->addItem(QString::number(y) + QStringLiteral("年"), int32_t(y <= 0xFFFF ? y : 0));
    if (ComboDateList->count() == 0) ComboDateList->addItem(EmptyListText, 0);
    ComboDateList->setCurrentIndex(0);
    ComboDateListChange();
}

void TFundSTSLFrame::FillData() {
    TLNetValue->clear();
    std::vector<TFundSTSL_List> list;
    uint32_t lead;
    {
        std::lock_guard<std::recursive_mutex> g(FItem->Lock());
        list = FItem->Data.List;
        lead = FItem->Data.Lead;
    }
    QList<qreal> values;
    TLNetValue->setUpdatesEnabled(false);
    for (const TFundSTSL_List& e : list) {
        TLNetValue->AddRow({QString::fromStdString(DateToCnText(IntToDate(e.Date))), PageText::N(e.UnitValue, 4),
                            PageText::N(e.Price, 4), PageText::Percent(e.PremiumRate), PageText::N(e.Premium, 4)});
        values.append(e.Premium);
    }
    TLNetValue->setUpdatesEnabled(true);
    chrHistory->SetValues(SetHistorySTS, values);
    // The value axis spans zero and every value, labelled every yuan; a year without values or
    // with only zeros keeps a unit span, so nothing is divided by a zero range.
    double low = 0, high = 0;
    for (qreal v : values) {
        low = std::min(low, double(v));
        high = std::max(high, double(v));
    }
    const double pad = (high - low) * 0.15;
    if (high - low < 1e-9) high = low + 1;
    // The bars start at zero: a year of discounts only still shows the zero line at the right.
    if (high <= 0) high = (high - low) * 0.4;
    chrHistory->SetStepLabels(low - (low < 0 ? pad : 0), high + (high > 0 ? pad : 0), 1, QStringLiteral("元"));
    LayoutSizePanel();
    ApplyNoDataRule(!list.empty(), lead, pnlTL);
}

int TFundSTSLFrame::BarIndexOfRow(int Row) const { return Row; }

void TFundSTSLFrame::LayoutSizePanel() {
    const int n = TLNetValue->topLevelItemCount();
    TLNetValue->doItemsLayout();
    const int rowsBottom = TLNetValue->RowsBottom();
    const int header = TLNetValue->header()->isHidden() ? 0 : TLNetValue->header()->height();
    const int width = std::max(sbSize->viewport()->width(), TableWidth + 150);
    // The bottom of the last row, with the spacer panels above and below, so that the scroll box
    // scrolls the whole table and the bars beside it.
    const int height = n == 0 ? 40 : rowsBottom + SpaceTop + SpaceBottom + 3;
    pnlSize->resize(width, height);
    TLNetValue->setGeometry(0, SpaceTop, TableWidth, std::max(rowsBottom + 3, height - SpaceTop));
    const int rowsTop = SpaceTop + TLNetValue->frameWidth() + header;
    const int rowsHeight = std::max(rowsBottom - header - TLNetValue->frameWidth(), 1);
    const int chartWidth = width - TableWidth;
    chrHistory->Place(TableWidth, rowsTop, chartWidth, rowsHeight);
    chrHistory->setVisible(n > 0);
}

void TFundSTSLFrame::SetTrendKind(int Kind) {
    if (Kind != 2) Kind = 1;
    (Kind == 2 ? MonthBtn : WeekBtn)->setChecked(true);
    FTrendKind = Kind;
    std::vector<TFundSTSL_Trend> points;
    {
        std::lock_guard<std::recursive_mutex> g(FItem->Lock());
        points = Kind == 2 ? FItem->Trend.Monthly : FItem->Trend.Weekly;
    }
    QStringList labels;
    QList<qreal> values, prices;
    for (const TFundSTSL_Trend& p : points) {
        labels.append(QString::fromStdString(DateToSepText('-', IntToDate(p.Date))));
        values.append(p.UnitValue);
        prices.append(p.Price);
    }
    const QRectF plot = LineChart->chart()->plotArea();
    FillDatedLines({LineAxisX, LineAxisY, SeriesLJJZ, SeriesSZZZ}, labels, values, prices,
                   int(plot.width() > 100 ? plot.width() : PageWidth - 80), int(plot.height() > 20 ? plot.height() : 0));
    NoteDatedLinesPlot(LineChart->chart());
}

[[maybe_unused]] static TPageRegistrar regSTSL("TFundSTSLFrame", MakePageEntry<TFundSTSLFrame>());
