/*
 * Shows a fund's historical net values. A line chart plots growth since a base date for the fund's
 * cumulative net value and the Shanghai composite index, with day, week and month choices. A
 * per-year table lists dates, unit and cumulative net values and growth, with a bar beside each
 * row. The table can be exported to the clipboard or to Excel, and a pop-up panel explains the
 * chart. Data come from the item given to SetSource: each fill copies what it needs under the
 * item's recursive lock before touching any widget. The year combo's choice goes to the LoadYear
 * callback, while FillYearList, FillValueTable and UpdateTrend each rebuild their own part from
 * the item.
 */
#include "uLsjzView.h"

#include "uCellAlignment.h"
#include "uColumnFit.h"

#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "ExcelExport.h"
#include "MessageService.h"
#include "base/uFormat.h"
#include "items/uFundSeriesDataItems.h"
#include "uSeriesCharts.h"
#include "base/uTimeUtils.h"

namespace {
// The table's fixed width; the bar chart and the two net value buttons start at this x.
constexpr int TableWidth = 337;
constexpr int RowHeight = 18;
constexpr int SpaceTop = 2;      // spacer panel above the table
constexpr int SpaceBottom = RowBarLabelSpace;  // spacer panel below the table; the bars' value labels use it

const char* const kHintLines[] = {
    "\"基金净值增长率折线图\"规则说明：",
    "1、以\"累计净值、上证综指\"的共同起始日为基点\"0\"",
    "2、累计净值连线规则：（当日累计净值－起始日累计净值）/起始日累计净值",
    "3、上证综指连线规则：（当日上证收盘指数－起始日上证收盘指数）/起始日上证收盘指数",
    "4、纵坐标最大值显示规则：（横坐标时间段内单位累计净值或上证综指最高值-起始值）/起始值",
    "5、坐标数据为比值，无单位。",
    "",
    "该图形仅供参考，据此操作，责任自负。",
};

// A height of zero or less leaves the height to the layout.
QFrame* Panel(QWidget* Parent, const char* Name, int Height) {
    auto* p = new QFrame(Parent);
    p->setObjectName(Name);
    if (Height > 0) p->setFixedHeight(Height);
    return p;
}

}  // namespace

// The chart, the bar and the table are stacked top to bottom, and the stretch takes any extra
// height. The hint panel lies outside the layout at a fixed place and, created last, is drawn
// above the others. ResetValues then selects the unit value bars.
TLsjzView::TLsjzView(QWidget* Parent) : QWidget(Parent) {
    setObjectName("LsjzView");
    setStyleSheet(QStringLiteral("QFrame#RzPanel1 { background-color: #e8eef8; border-bottom: 1px solid #c0c8d8; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnlChart = Panel(this, "pnlChart", 224);
    BuildChart();
    layout->addWidget(pnlChart);
    RzPanel1 = Panel(this, "RzPanel1", 25);
    BuildBar();
    layout->addWidget(RzPanel1);
    pnlTL = Panel(this, "pnlTL", 321);
    BuildTable();
    layout->addWidget(pnlTL);
    layout->addStretch(1);
    BuildHint();
    ResetValues();
}

// The item is not owned: every later fill reads it through this pointer under its lock.
void TLsjzView::SetSource(TFundLSJJJZDataItem* Item, std::function<void(uint16_t)> LoadYear) {
    FItem = Item;
    FLoadYear = std::move(LoadYear);
}

void TLsjzView::BuildChart() {
    // Room on the right for half of the newest date's label.
    std::tie(SeriesLJJZ, SeriesSZZZ, LineAxisX, LineAxisY, LineChart) =
        MakeDatedLineChart(pnlChart, QMargins(4, 2, 36, 0), QStringLiteral("%.0f%"), "SeriesLJJZ", QStringLiteral("累计净值"), Qt::red,
                           "SeriesSZZZ", QStringLiteral("上证综指"), Qt::blue)
            .Parts();
    LineChart->chart()->setTitle(QStringLiteral("基金净值增长率折线图"));

    Label2 = new QLabel(QStringLiteral("绘图说明"), pnlChart);
    Label2->setObjectName("Label2");
    Label2->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->move(10, 6);
    Label2->installEventFilter(this);

    // Ids 0, 1 and 2 are the day, week and month kinds that SetTrendKind and FTrendKind use.
    FTrendGroup = new QButtonGroup(this);
    FTrendGroup->setExclusive(true);
    DayBtn = MakeChoiceButton(pnlChart, "DayBtn", QStringLiteral("日"));
    DaySeparator = new QFrame(pnlChart);
    DaySeparator->setObjectName("DaySeparator");
    DaySeparator->setFrameShape(QFrame::VLine);
    DaySeparator->setFrameShadow(QFrame::Sunken);
    WeekBtn = MakeChoiceButton(pnlChart, "WeekBtn", QStringLiteral("周"));
    MonthBtn = MakeChoiceButton(pnlChart, "MonthBtn", QStringLiteral("月"));
    FTrendGroup->addButton(DayBtn, 0);
    FTrendGroup->addButton(WeekBtn, 1);
    FTrendGroup->addButton(MonthBtn, 2);
    // Day is checked at first but hidden until UpdateTrend finds daily data for the fund.
    DayBtn->setChecked(true);
    DayBtn->hide();
    DaySeparator->hide();
    connect(FTrendGroup, &QButtonGroup::idClicked, this, [this](int Id) { SetTrendKind(Id); });
    pnlChart->installEventFilter(this);
    PlaceTrendButtons();
    // A window that narrows or shortens the chart gets the labels its new size holds whole.
    KeepDatedLinesFitted(LineChart->chart(), [this] { SetTrendKind(FTrendKind); });
}

// Right-aligns the buttons 8 px from the panel's edge, treating the panel as at least 120 px wide
// before layout. With a width of 600, right is 592: Month spans 568–592, Week 542–566, the
// separator 537–541 and Day 512–536. Raising them keeps them, and the link label, over the panel's
// other children.
void TLsjzView::PlaceTrendButtons() {
    const int right = std::max(pnlChart->width(), 120) - 8;
    MonthBtn->setGeometry(right - 24, 4, 24, 20);
    WeekBtn->setGeometry(right - 50, 4, 24, 20);
    DaySeparator->setGeometry(right - 55, 6, 4, 16);
    DayBtn->setGeometry(right - 80, 4, 24, 20);
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(DayBtn), static_cast<QWidget*>(DaySeparator),
                       static_cast<QWidget*>(WeekBtn), static_cast<QWidget*>(MonthBtn)})
        w->raise();
}

void TLsjzView::BuildBar() {
    auto* bar = new QHBoxLayout(RzPanel1);
    bar->setContentsMargins(2, 0, 2, 0);
    auto* tableTitle = new QLabel(QStringLiteral(" 基金净值变化表 "), RzPanel1);
    tableTitle->setObjectName("lblTableTitle");
    QFont bold = tableTitle->font();
    bold.setBold(true);
    tableTitle->setFont(bold);
    bar->addWidget(tableTitle);
    DataExportToExcel = new QPushButton(QStringLiteral("输出到EXCEL"), RzPanel1);
    DataExportToExcel->setObjectName("DataExportToExcel");
    bar->addWidget(DataExportToExcel);
    DataExportToBoard = new QPushButton(QStringLiteral("输出到剪贴板"), RzPanel1);
    DataExportToBoard->setObjectName("DataExportToBoard");
    bar->addWidget(DataExportToBoard);
    bar->addStretch(1);
    auto* yearLabel = new QLabel(QStringLiteral(" 选择年份 "), RzPanel1);
    yearLabel->setObjectName("lblYear");
    bar->addWidget(yearLabel);
    ComboDateList = new QComboBox(RzPanel1);
    ComboDateList->setObjectName("ComboDateList");
    ComboDateList->setMinimumWidth(110);
    bar->addWidget(ComboDateList);
    connect(DataExportToExcel, &QPushButton::clicked, this, [this] { DataExportToExcelClick(); });
    connect(DataExportToBoard, &QPushButton::clicked, this, [this] { DataExportToBoardClick(); });
    // activated is emitted only for a choice made by the user, so FillYearList calls
    // ComboDateListChange itself after filling the combo.
    connect(ComboDateList, qOverload<int>(&QComboBox::activated), this, [this](int) { ComboDateListChange(); });
}

// pnlSize, inside the scroll box, holds the table, the two buttons and the bar chart. The table's
// own scroll bars are off, so the scroll box moves the rows and bars together.
void TLsjzView::BuildTable() {
    sbSize = MakeRowsScrollBox(pnlTL);

    pnlSize = new QWidget();
    pnlSize->setObjectName("pnlSize");
    pnlSize->setAutoFillBackground(true);
    pnlSize->resize(700, 40);

    TLNetValue = new QTreeWidget(pnlSize);
    TLNetValue->setObjectName("TLNetValue");
    TLNetValue->setRootIsDecorated(false);
    TLNetValue->setUniformRowHeights(true);
    TLNetValue->setSelectionBehavior(QAbstractItemView::SelectRows);
    TLNetValue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TLNetValue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TLNetValue->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TLNetValue->setHeaderLabels({QStringLiteral("截止日期"), QStringLiteral("单位净值(元)"), QStringLiteral("累计净值(元)"),
                                 QStringLiteral("增长率")});
    TLNetValue->headerItem()->setData(3, Qt::TextAlignmentRole, AlignmentData(Qt::AlignRight | Qt::AlignVCenter));
    TLNetValue->header()->setStretchLastSection(false);
    TLNetValue->header()->setSectionsMovable(false);
    const int widths[] = {105, 80, 80, 70};
    for (int c = 0; c < 4; ++c) TLNetValue->setColumnWidth(c, widths[c]);
    KeepColumnsFitted(TLNetValue);

    auto* navGroup = new QButtonGroup(this);
    JJJZbtn = MakeChoiceButton(pnlSize, "JJJZbtn", QStringLiteral("单位净值"));
    LJJZbtn = MakeChoiceButton(pnlSize, "LJJZbtn", QStringLiteral("累计净值"));
    navGroup->addButton(JJJZbtn);
    navGroup->addButton(LJJZbtn);
    JJJZbtn->setChecked(true);
    connect(JJJZbtn, &QToolButton::clicked, this, [this] { ShowNavBars(true); });
    connect(LJJZbtn, &QToolButton::clicked, this, [this] { ShowNavBars(false); });

    chrHistory = new TRowBarChart(pnlSize);
    SeriesHistoryJZ = SetHistoryJZ = chrHistory->AddSet("SeriesHistoryJZ", QStringLiteral("基金净值"));
    SeriesHistoryLJJZ = SetHistoryLJJZ = chrHistory->AddSet("SeriesHistoryLJJZ", QStringLiteral("基金累计净值"));
    HistoryValueAxis = chrHistory->ValueAxis();

    sbSize->setWidget(pnlSize);
    // The wheel is caught on all three viewports so that each of them scrolls the box, not just
    // its own contents.
    for (QObject* o : {static_cast<QObject*>(sbSize), static_cast<QObject*>(sbSize->viewport()),
                       static_cast<QObject*>(TLNetValue->viewport()), static_cast<QObject*>(chrHistory->viewport())})
        o->installEventFilter(this);
    LayoutSizePanel();
}

void TLsjzView::BuildHint() {
    pnlHint = new QFrame(this);
    pnlHint->setObjectName("pnlHint");
    pnlHint->setFrameShape(QFrame::Box);
    pnlHint->setAutoFillBackground(true);
    pnlHint->setGeometry(90, 11, 557, 250);
    auto* v = new QVBoxLayout(pnlHint);
    v->setContentsMargins(4, 2, 4, 4);
    auto* head = new QHBoxLayout();
    auto* caption = new QLabel(QStringLiteral("绘图说明："), pnlHint);
    caption->setObjectName("lblHintTitle");
    head->addWidget(caption);
    head->addStretch(1);
    auto* close = new QToolButton(pnlHint);
    close->setObjectName("HintHideBtn");
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    head->addWidget(close);
    v->addLayout(head);
    HintMemo = new QPlainTextEdit(pnlHint);
    HintMemo->setObjectName("HintMemo");
    HintMemo->setReadOnly(true);
    QStringList lines;
    for (const char* line : kHintLines) lines << QString::fromUtf8(line);
    HintMemo->setPlainText(lines.join('\n'));
    v->addWidget(HintMemo, 1);
    auto* closePanel = new QPushButton(QStringLiteral("关闭该窗口"), pnlHint);
    closePanel->setObjectName("pnlHintClose");
    v->addWidget(closePanel);
    connect(close, &QToolButton::clicked, this, [this] { HintHideBtnClick(); });
    connect(closePanel, &QPushButton::clicked, this, [this] { HintHideBtnClick(); });
    pnlHint->hide();
}

bool TLsjzView::eventFilter(QObject* Watched, QEvent* Event) {
    // A mouse release on the label acts as a click on a link and is consumed.
    if (Watched == Label2 && Event->type() == QEvent::MouseButtonRelease) {
        Label2Click();
        return true;
    }
    if (Event->type() == QEvent::Wheel &&
        (Watched == sbSize->viewport() || Watched == TLNetValue->viewport() || Watched == chrHistory->viewport())) {
        // One line down for a negative wheel delta, one line up otherwise.
        ScrollOneLine(sbSize, static_cast<QWheelEvent*>(Event)->angleDelta().y());
        // The wheel event is consumed so that the viewport under the mouse does not scroll as
        // well.
        return true;
    }
    // The scroll box lays out its viewport after its own resize (which filters see first): the
    // panel follows the viewport's width.
    if (Event->type() == QEvent::Resize && (Watched == sbSize || Watched == sbSize->viewport())) LayoutSizePanel();
    if (Event->type() == QEvent::Resize && Watched == pnlChart) PlaceTrendButtons();
    return QWidget::eventFilter(Watched, Event);
}

void TLsjzView::ResetValues() {
    FMaxJZ = 0;
    FMaxLJJZ = 0;
    ShowNavBars(true);
}

// The maxima drop to zero, so ShowNavBars leaves the axis labels alone until the values are filled
// again.
void TLsjzView::ClearValues() {
    TLNetValue->clear();
    FMaxJZ = 0;
    FMaxLJJZ = 0;
    chrHistory->SetValues(SetHistoryJZ, {});
    chrHistory->SetValues(SetHistoryLJJZ, {});
}

void TLsjzView::FillYearList() {
    pnlHint->hide();
    std::vector<uint32_t> years;
    if (FItem) {
        // The dates are copied under the lock and used after it is released.
        std::lock_guard<std::recursive_mutex> g(FItem->Lock());
        years = FItem->DateList.Dates;
    }
    {
        // The combo's signals are blocked while it is cleared and refilled. With no years, a
        // placeholder entry without data makes ComboDateListChange load nothing.
        const QSignalBlocker block(ComboDateList);
        ComboDateList->clear();
        ClearValues();
        for (uint32_t y : years) ComboDateList->addItem(QString::number(y) + QStringLiteral("年"), QVariant(int(y)));
        if (ComboDateList->count() == 0) ComboDateList->addItem(QStringLiteral("时间列表为空"));
        ComboDateList->setCurrentIndex(0);
    }
    // Loads the first year, or nothing when the combo holds only the placeholder.
    ComboDateListChange();
}

void TLsjzView::ComboDateListChange() {
    const int index = ComboDateList->currentIndex();
    if (index < 0) return;
    const QVariant year = ComboDateList->itemData(index);
    if (!year.isValid()) return;
    SelectYear(year.toInt());
}

// FYear keeps the raw year, but the callback gets 0 for anything outside 1 to 65535: 70000 and -5
// both load year 0.
void TLsjzView::SelectYear(int Year) {
    FYear = Year;
    // A year outside 16 bits names no file.
    if (FLoadYear) FLoadYear(uint16_t(Year > 0 && Year <= 0xFFFF ? Year : 0));
}

// Rebuilds the table and both bar sets from a copy of the item's list. Growth is stored as a
// fraction and shown as a percentage: 0.0123 becomes "1.23%". Returns true only when rows exist
// and a nonzero year was chosen.
bool TLsjzView::FillValueTable() {
    pnlHint->hide();
    ClearValues();
    std::vector<TFundLSJJJZ_List> list;
    if (FItem) {
        std::lock_guard<std::recursive_mutex> g(FItem->Lock());
        list = FItem->Data.List;
    }
    QList<QTreeWidgetItem*> rows;
    QList<qreal> unitValues, totalValues;
    rows.reserve(qsizetype(list.size()));
    for (const TFundLSJJJZ_List& e : list) {
        auto* row = new QTreeWidgetItem(QStringList{QString::fromStdString(DateToCnText(IntToDate(e.Date))),
                                                    QString::fromStdString(FormatN(e.UnitValue, 4)),
                                                    QString::fromStdString(FormatN(e.TotalValue, 4)),
                                                    QString::fromStdString(FormatN(double(e.GrowthRate) * 100.0, 2)) + "%"});
        row->setData(3, Qt::TextAlignmentRole, AlignmentData(Qt::AlignRight | Qt::AlignVCenter));
        row->setSizeHint(0, QSize(-1, RowHeight));
        rows.append(row);
        unitValues.append(e.UnitValue);
        totalValues.append(e.TotalValue);
        FMaxJZ = std::max(FMaxJZ, e.UnitValue);
        FMaxLJJZ = std::max(FMaxLJJZ, e.TotalValue);
    }
    TLNetValue->addTopLevelItems(rows);
    chrHistory->SetValues(SetHistoryJZ, unitValues);
    chrHistory->SetValues(SetHistoryLJJZ, totalValues);
    LayoutSizePanel();
    ShowNavBars(true);
    return !list.empty() && FYear != 0;
}

// Bars are kept in the same order as the table's rows.
int TLsjzView::BarIndexOfRow(int Row) const { return Row; }

// With 10 rows, a 22 px header and a 1 px frame, the rows take 180 px and the table ends at 204.
// The panel is then 204 + SpaceTop + SpaceBottom + 3 high and at least TableWidth + 100 wide; an
// empty table gets 40 px. The table stretches to the panel's bottom. The bars start below the
// header and frame so that each bar lines up with its row, and they are hidden when there are no
// rows.
void TLsjzView::LayoutSizePanel() {
    if (!pnlSize) return;
    const int n = TLNetValue->topLevelItemCount();
    const int width = std::max(sbSize->viewport()->width(), TableWidth + 100);
    const int headerHeight = TLNetValue->header()->sizeHint().height();
    const int frame = TLNetValue->frameWidth();
    const int rowsHeight = n * RowHeight;
    // The bottom of the last row, with the spacer panels above and below, so that the scroll box
    // scrolls the whole table and the bars beside it.
    const int tableBottom = headerHeight + rowsHeight + 2 * frame;
    const int height = n == 0 ? 40 : tableBottom + SpaceTop + SpaceBottom + 3;
    pnlSize->resize(width, height);
    TLNetValue->setGeometry(0, SpaceTop, TableWidth, std::max(tableBottom, height - SpaceTop));
    JJJZbtn->setGeometry(TableWidth + 6, SpaceTop + 1, 64, headerHeight - 2);
    LJJZbtn->setGeometry(TableWidth + 72, SpaceTop + 1, 64, headerHeight - 2);
    const int chartTop = SpaceTop + frame + headerHeight;
    const int chartWidth = width - TableWidth;
    chrHistory->Place(TableWidth, chartTop, chartWidth, rowsHeight);
    chrHistory->setVisible(n > 0);
}

void TLsjzView::ShowNavBars(bool Unit) {
    chrHistory->ShowSet(Unit ? SetHistoryJZ : SetHistoryLJJZ);
    const float largest = Unit ? FMaxJZ : FMaxLJJZ;
    // The axis starts at 0.5, or lower when a value lies below that: a bar (and its value label,
    // beyond the bar's end) is then drawn whole instead of left of the chart. A negative value gets
    // one more step for its label.
    double low = 0.5;
    const TRowBarSet* bars = Unit ? SetHistoryJZ : SetHistoryLJJZ;
    double lowest = low;
    for (int i = 0; i < bars->count(); ++i) lowest = std::min(lowest, bars->at(i));
    // If the lowest value is 0.8, the axis stays at 0.5. A lowest of 0.3 gives floor(0.6) × 0.5 =
    // 0, and a lowest of -0.3 gives -0.5 - 0.5 = -1.0.
    if (lowest < low) low = std::floor(std::min(lowest, 0.0) / 0.5) * 0.5 - (lowest < 0 ? 0.5 : 0.0);
    // The top is 1.2 times the largest value (2.0 gives 2.4). When no value is positive, the step
    // labels are left as they were.
    if (largest > 0) chrHistory->SetStepLabels(low, 1.2 * double(largest), 0.5, QStringLiteral("元"));
    (Unit ? JJJZbtn : LJJZbtn)->setChecked(true);
}

void TLsjzView::UpdateTrend() {
    pnlHint->hide();
    bool daily = false;
    if (FItem) {
        std::lock_guard<std::recursive_mutex> g(FItem->Lock());
        daily = FItem->Trend.HasDaily != 0;
    }
    DayBtn->setVisible(daily);
    DaySeparator->setVisible(daily);
    // A fund without daily data cannot stay on day and falls back to week. Week and month choices
    // carry over from one fund to the next.
    SetTrendKind(!daily && FTrendKind == 0 ? 1 : FTrendKind);
}

void TLsjzView::SetTrendKind(int Kind) {
    // Any kind other than week or month is treated as day.
    if (Kind != 1 && Kind != 2) Kind = 0;
    (Kind == 1 ? WeekBtn : Kind == 2 ? MonthBtn : DayBtn)->setChecked(true);
    FTrendKind = Kind;

    std::vector<TFundLSJJJZ_Trend> points;
    if (FItem) {
        std::lock_guard<std::recursive_mutex> g(FItem->Lock());
        const TFundLSJJJZ_TrendData& t = FItem->Trend;
        points = Kind == 1 ? t.Weekly : Kind == 2 ? t.Monthly : t.Daily;
    }
    QList<qreal> total, index;
    QStringList labels;
    if (!points.empty()) {
        // The file lists the newest point first: the base is the oldest, the last point.
        const float baseTotal = points.back().TotalValue;
        const float baseClose = float(points.back().IndexClose);
        // A zero base leaves the lines empty instead of dividing by zero. Otherwise the values are
        // percentages: a base of 2.0 and a point of 2.2 give 10.
        if (baseTotal != 0 && baseClose != 0) {
            for (const TFundLSJJJZ_Trend& p : points) {
                total.append(qreal((p.TotalValue - baseTotal) / baseTotal * 100.0f));
                index.append(qreal((float(p.IndexClose) - baseClose) / baseClose * 100.0f));
                labels.append(QString::fromStdString(DateToSepText('-', IntToDate(p.Date))));
            }
        }
    }
    // Before the chart is first laid out, the plot area may be tiny. The panel width minus 80 then
    // stands in for the width, and 0 for the height.
    const QRectF plot = LineChart->chart()->plotArea();
    FillDatedLines({LineAxisX, LineAxisY, SeriesLJJZ, SeriesSZZZ}, labels, total, index,
                   int(plot.width() > 100 ? plot.width() : pnlChart->width() - 80), int(plot.height() > 20 ? plot.height() : 0));
    NoteDatedLinesPlot(LineChart->chart());
}

// Returns tab-separated lines, each field followed by a tab: the title line, the column titles,
// then one line per table row with its displayed text. That gives N + 2 lines, matching the Excel
// centring range.
QStringList TLsjzView::ExportLines(const QString& Title) const {
    QStringList lines;
    lines << Title + "\t";
    lines << QStringLiteral("净值日期\t单位净值\t累计净值\t增长率\t");
    for (int r = 0; r < TLNetValue->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = TLNetValue->topLevelItem(r);
        QString line;
        for (int c = 0; c < TLNetValue->columnCount(); ++c) line += row->text(c) + "\t";
        lines << line;
    }
    return lines;
}

void TLsjzView::DataExportToBoardClick() {
    MessageService& messages = MessageService::current();
    // Nothing is copied unless the user confirms.
    if (!messages.question(QStringLiteral("提示"), QStringLiteral("您确定要将基金历史净值数据复制到剪贴板中？"))) return;
    CopyTextToClipboard(TableClipboardText(ExportLines(QStringLiteral("Tirrowan基金历史净值数据表"))));
    messages.information(QStringLiteral("基金历史净值数据已经复制到剪贴板中，你现在可以粘贴至其它地方！"));
}

void TLsjzView::DataExportToExcelClick() {
    if (!MessageService::current().question(QStringLiteral("提示"), QStringLiteral("您确定要将基金历史净值数据导出至EXCEL表中？")))
        return;
    TExcelSheet sheet;
    sheet.Lines = ExportLines(QStringLiteral("Tirrowan基金历史净值数据Excel表"));
    sheet.ColumnWidths = {14, 12, 12, 8};
    // Row 1 the title, row 2 the column titles, rows 3 to N + 2 the table: centred from row 2.
    sheet.CentreFirstRow = 2;
    sheet.CentreLastRow = TLNetValue->topLevelItemCount() + 2;
    sheet.CentreLastColumn = 3;   // D
    ExportSheetOrReport(sheet);
}

void TLsjzView::Label2Click() {
    pnlHint->show();
    pnlHint->raise();
}

void TLsjzView::HintHideBtnClick() { pnlHint->hide(); }
