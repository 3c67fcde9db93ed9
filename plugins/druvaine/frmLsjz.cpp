#include "frmLsjz.h"

#include "uColumnFit.h"
#include "ProcessControl.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <mutex>

#include "AtomicFile.h"
#include "ExcelExport.h"
#include "MessageService.h"
#include "uCommonFuncs.h"
#include "uDruvaineKit.h"
#include "uFormat.h"
#include "uFundSeriesDataItems.h"
#include "uTimeUtils.h"

namespace {
constexpr uint32_t BarRed = 2241535;
constexpr uint32_t BarGreen = 40720;
constexpr uint32_t BarSeriesColour = 15381376;
constexpr int TableWidth = 337;
constexpr int RowHeight = 18;
constexpr int SpaceTop = 2;      // spacer panel above the table
constexpr int SpaceBottom = 22;  // spacer panel below the table; the bar chart's value labels use it
constexpr int BarChartLeft = 8;
constexpr int BarChartRight = 60;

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

QFrame* Panel(QWidget* Parent, const char* Name, int Height) {
    auto* p = new QFrame(Parent);
    p->setObjectName(Name);
    if (Height > 0) p->setFixedHeight(Height);
    return p;
}

QToolButton* ToolButton(QWidget* Parent, const char* Name, const QString& Caption) {
    auto* b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setText(Caption);
    b->setCheckable(true);
    b->setAutoRaise(true);
    return b;
}

void DefaultStartProgram(const std::string& Path, const std::vector<std::string>& Arguments) {
    // A program that is not there is simply not started.
    ProcessControl::current().startProgram(Path, Arguments);
}
}  // namespace

std::function<void(const std::string&, const std::vector<std::string>&)> TLsjzForm::StartProgram = DefaultStartProgram;

TLsjzForm::TLsjzForm(QWidget* Owner) : QDialog(Owner) {
    setObjectName("LsjzForm");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(737, 596);
    setStyleSheet(QStringLiteral("QFrame#pnlTop1, QFrame#RzPanel1 { background-color: #e8eef8; border-bottom: 1px solid #c0c8d8; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Title bar.
    pnlTop1 = Panel(this, "pnlTop1", 25);
    auto* top = new QHBoxLayout(pnlTop1);
    top->setContentsMargins(2, 0, 2, 0);
    auto* title = new QLabel(QStringLiteral(" 基金历史净值 "), pnlTop1);
    title->setObjectName("lblTitle");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title);
    top->addStretch(1);
    RzBitBtn1 = new QPushButton(pnlTop1);
    RzBitBtn1->setObjectName("RzBitBtn1");
    RzBitBtn1->setFixedWidth(350);
    top->addWidget(RzBitBtn1);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    layout->addWidget(pnlTop1);

    pnlChart = Panel(this, "pnlChart", 224);
    BuildChart();
    layout->addWidget(pnlChart);

    // Table bar.
    RzPanel1 = Panel(this, "RzPanel1", 25);
    auto* bar = new QHBoxLayout(RzPanel1);
    bar->setContentsMargins(2, 0, 2, 0);
    auto* tableTitle = new QLabel(QStringLiteral(" 基金净值变化表 "), RzPanel1);
    tableTitle->setObjectName("lblTableTitle");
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
    connect(ComboDateList, qOverload<int>(&QComboBox::activated), this, [this](int) { ComboDateListChange(); });
    layout->addWidget(RzPanel1);

    pnlTL = Panel(this, "pnlTL", 321);
    BuildTable();
    layout->addWidget(pnlTL);
    layout->addStretch(1);

    BuildHint();

    pnlNoData = new QLabel(pnlTL);
    pnlNoData->setObjectName("pnlNoData");
    pnlNoData->setPixmap(NoDataPicture());
    pnlNoData->setFixedSize(pnlNoData->pixmap().size());
    pnlNoData->hide();

    // Centred on the desktop.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

    FormCreate();
}

TLsjzForm::~TLsjzForm() { FormDestroy(); }

void TLsjzForm::BuildChart() {
    auto* chart = new QChart();
    chart->setTitle(QStringLiteral("基金净值增长率折线图"));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Room on the right for the half of the newest date label that passes the last point.
    chart->setMargins(QMargins(4, 2, 36, 0));
    SeriesLJJZ = new QLineSeries();
    SeriesLJJZ->setObjectName("SeriesLJJZ");
    SeriesLJJZ->setName(QStringLiteral("累计净值"));
    SeriesLJJZ->setColor(Qt::red);
    SeriesSZZZ = new QLineSeries();
    SeriesSZZZ->setObjectName("SeriesSZZZ");
    SeriesSZZZ->setName(QStringLiteral("上证综指"));
    SeriesSZZZ->setColor(Qt::blue);
    chart->addSeries(SeriesLJJZ);
    chart->addSeries(SeriesSZZZ);
    // The file lists the newest point first; the reversed axis puts it on the right.
    LineAxisX = new QCategoryAxis();
    LineAxisX->setObjectName("LineAxisX");
    LineAxisX->setReverse(true);
    LineAxisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    QFont small = LineAxisX->labelsFont();
    small.setPixelSize(10);
    LineAxisX->setLabelsFont(small);
    LineAxisY = new QValueAxis();
    LineAxisY->setObjectName("LineAxisY");
    LineAxisY->setLabelFormat(QStringLiteral("%.0f%%"));
    LineAxisY->setLabelsFont(small);
    chart->addAxis(LineAxisX, Qt::AlignBottom);
    chart->addAxis(LineAxisY, Qt::AlignLeft);
    for (auto* s : {SeriesLJJZ, SeriesSZZZ}) {
        s->attachAxis(LineAxisX);
        s->attachAxis(LineAxisY);
    }
    LineChart = new QChartView(chart, pnlChart);
    LineChart->setObjectName("LineChart");
    LineChart->setRenderHint(QPainter::Antialiasing);
    LineChart->setRubberBand(QChartView::NoRubberBand);
    auto* l = new QVBoxLayout(pnlChart);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(LineChart);

    Label2 = new QLabel(QStringLiteral("绘图说明"), pnlChart);
    Label2->setObjectName("Label2");
    Label2->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->move(10, 6);
    Label2->installEventFilter(this);

    FTrendGroup = new QButtonGroup(this);
    FTrendGroup->setExclusive(true);
    DayBtn = ToolButton(pnlChart, "DayBtn", QStringLiteral("日"));
    DaySeparator = new QFrame(pnlChart);
    DaySeparator->setObjectName("DaySeparator");
    DaySeparator->setFrameShape(QFrame::VLine);
    DaySeparator->setFrameShadow(QFrame::Sunken);
    WeekBtn = ToolButton(pnlChart, "WeekBtn", QStringLiteral("周"));
    MonthBtn = ToolButton(pnlChart, "MonthBtn", QStringLiteral("月"));
    const int right = 737 - 8;
    MonthBtn->setGeometry(right - 24, 4, 24, 20);
    WeekBtn->setGeometry(right - 50, 4, 24, 20);
    DaySeparator->setGeometry(right - 55, 6, 4, 16);
    DayBtn->setGeometry(right - 80, 4, 24, 20);
    FTrendGroup->addButton(DayBtn, 0);
    FTrendGroup->addButton(WeekBtn, 1);
    FTrendGroup->addButton(MonthBtn, 2);
    DayBtn->setChecked(true);
    DayBtn->hide();
    DaySeparator->hide();
    connect(FTrendGroup, &QButtonGroup::idClicked, this, [this](int Id) { SetTrendKind(Id); });
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(DayBtn), static_cast<QWidget*>(DaySeparator),
                       static_cast<QWidget*>(WeekBtn), static_cast<QWidget*>(MonthBtn)})
        w->raise();
}

void TLsjzForm::BuildTable() {
    sbSize = new QScrollArea(pnlTL);
    sbSize->setObjectName("sbSize");
    sbSize->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbSize->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sbSize->setWidgetResizable(false);
    sbSize->setFrameShape(QFrame::NoFrame);
    auto* l = new QVBoxLayout(pnlTL);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(sbSize);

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
    TLNetValue->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    TLNetValue->header()->setStretchLastSection(false);
    TLNetValue->header()->setSectionsMovable(false);
    const int widths[] = {105, 80, 80, 70};
    for (int c = 0; c < 4; ++c) TLNetValue->setColumnWidth(c, widths[c]);
    KeepColumnsFitted(TLNetValue);

    auto* navGroup = new QButtonGroup(this);
    JJJZbtn = ToolButton(pnlSize, "JJJZbtn", QStringLiteral("单位净值"));
    LJJZbtn = ToolButton(pnlSize, "LJJZbtn", QStringLiteral("累计净值"));
    navGroup->addButton(JJJZbtn);
    navGroup->addButton(LJJZbtn);
    JJJZbtn->setChecked(true);
    connect(JJJZbtn, &QToolButton::clicked, this, [this] { ShowNavBars(true); });
    connect(LJJZbtn, &QToolButton::clicked, this, [this] { ShowNavBars(false); });

    auto* chart = new QChart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    auto makeSeries = [&](const char* Name, const QString& Caption, QBarSet*& Set) {
        auto* s = new QHorizontalBarSeries();
        s->setObjectName(Name);
        s->setName(Caption);
        s->setBarWidth(0.5);
        s->setLabelsVisible(true);
        s->setLabelsFormat(QStringLiteral("@value"));
        s->setLabelsPrecision(5);
        s->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        Set = new QBarSet(Caption);
        Set->setColor(WinColor(BarSeriesColour));
        Set->setBorderColor(Qt::black);
        Set->setSelectedColor(WinColor(BarGreen));
        Set->setLabelColor(Qt::black);
        s->append(Set);
        chart->addSeries(s);
        return s;
    };
    SeriesHistoryJZ = makeSeries("SeriesHistoryJZ", QStringLiteral("基金净值"), SetHistoryJZ);
    SeriesHistoryLJJZ = makeSeries("SeriesHistoryLJJZ", QStringLiteral("基金累计净值"), SetHistoryLJJZ);
    // Labels "#,##0.####元" every 0.5 (ShowNavBars): a category axis carries texts that a
    // printf-style label format cannot.
    HistoryValueAxis = new QCategoryAxis();
    HistoryValueAxis->setObjectName("HistoryValueAxis");
    HistoryValueAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    QFont small = HistoryValueAxis->labelsFont();
    small.setPixelSize(10);
    HistoryValueAxis->setLabelsFont(small);
    HistoryCategoryAxis = new QBarCategoryAxis();
    HistoryCategoryAxis->setObjectName("HistoryCategoryAxis");
    // Qt lays the categories of horizontal bars out from the bottom and does not reverse a bar
    // category axis: the bars are appended last row first instead (BarIndexOfRow), which puts
    // the first row's bar at the top, beside the first row, as the form's reversed axis does.
    HistoryCategoryAxis->setLabelsVisible(false);
    HistoryCategoryAxis->setGridLineVisible(false);
    chart->addAxis(HistoryValueAxis, Qt::AlignBottom);
    chart->addAxis(HistoryCategoryAxis, Qt::AlignLeft);
    for (auto* s : {SeriesHistoryJZ, SeriesHistoryLJJZ}) {
        s->attachAxis(HistoryValueAxis);
        s->attachAxis(HistoryCategoryAxis);
    }
    chrHistory = new QChartView(chart, pnlSize);
    chrHistory->setObjectName("chrHistory");
    chrHistory->setRenderHint(QPainter::Antialiasing);
    chrHistory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chrHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chrHistory->setFrameShape(QFrame::NoFrame);

    sbSize->setWidget(pnlSize);
    for (QObject* o : {static_cast<QObject*>(sbSize), static_cast<QObject*>(sbSize->viewport()),
                       static_cast<QObject*>(TLNetValue->viewport()), static_cast<QObject*>(chrHistory->viewport()),
                       static_cast<QObject*>(pnlTL)})
        o->installEventFilter(this);
    LayoutSizePanel();
}

void TLsjzForm::BuildHint() {
    pnlHint = new QFrame(this);
    pnlHint->setObjectName("pnlHint");
    pnlHint->setFrameShape(QFrame::Box);
    pnlHint->setAutoFillBackground(true);
    pnlHint->setGeometry(90, 36, 557, 250);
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

void TLsjzForm::FormCreate() {
    FItem = TF10DataItem::Create<TDruvaineLSJJJZDataItem>();
    // Each event runs on the thread that completed the load (a download worker, or this thread
    // for a saved file) and only posts its message; the dialog reads the item when it arrives.
    FItem->OnDateListChanged = [this](TF10DataItem&) { PostDialogMessage(this, MsgDateListChanged); };
    FItem->OnDataChanged = [this](TF10DataItem&) { PostDialogMessage(this, MsgDataChanged); };
    FItem->OnTrendChanged = [this](TF10DataItem&) { PostDialogMessage(this, MsgTrendChanged); };
    FMaxJZ = 0;
    FMaxLJJZ = 0;
    ShowNavBars(true);
}

void TLsjzForm::FormDestroy() {
    if (!FItem) return;
    // After Detach no event of the item fires; dropping the item ends the download center.
    FItem->Detach();
    TDownCenter* center = FItem->GetCenter();
    ReleaseDataItem(std::move(FItem), center);
}

void TLsjzForm::InitForm(const std::string& Code, const std::string& Name) {
    FCode = Code;
    FName = Name;
    setWindowTitle(QString::fromStdString(Name + "(" + Code + ")历史净值"));
    RzBitBtn1->setText(QString::fromStdString("搜索＜" + Name + "(" + Code + ")" + "＞最新资讯信息"));
    FItem->SetCodeText(Code);
}

bool TLsjzForm::event(QEvent* Event) {
    if (Event->type() == MsgDateListChanged) {
        FillYearList();
        return true;
    }
    if (Event->type() == MsgDataChanged) {
        FillValueTable();
        return true;
    }
    if (Event->type() == MsgTrendChanged) {
        UpdateTrend();
        return true;
    }
    return QDialog::event(Event);
}

bool TLsjzForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Label2 && Event->type() == QEvent::MouseButtonRelease) {
        Label2Click();
        return true;
    }
    if (Event->type() == QEvent::Wheel &&
        (Watched == sbSize->viewport() || Watched == TLNetValue->viewport() || Watched == chrHistory->viewport())) {
        // One line down for a negative wheel delta, one line up otherwise.
        auto* wheel = static_cast<QWheelEvent*>(Event);
        QScrollBar* v = sbSize->verticalScrollBar();
        v->setValue(v->value() + (wheel->angleDelta().y() < 0 ? v->singleStep() : -v->singleStep()));
        return true;
    }
    if (Event->type() == QEvent::Resize && (Watched == sbSize || Watched == pnlTL)) {
        LayoutSizePanel();
        if (pnlNoData && pnlNoData->isVisible()) PlaceNoData();
    }
    return QDialog::eventFilter(Watched, Event);
}

void TLsjzForm::ClearValues() {
    TLNetValue->clear();
    FMaxJZ = 0;
    FMaxLJJZ = 0;
    if (SetHistoryJZ->count() > 0) SetHistoryJZ->remove(0, SetHistoryJZ->count());
    if (SetHistoryLJJZ->count() > 0) SetHistoryLJJZ->remove(0, SetHistoryLJJZ->count());
    SetHistoryJZ->deselectAllBars();
    SetHistoryLJJZ->deselectAllBars();
    HistoryCategoryAxis->clear();
}

void TLsjzForm::FillYearList() {
    pnlHint->hide();
    std::vector<uint32_t> years;
    {
        std::lock_guard<std::recursive_mutex> g(FItem->Lock());
        years = FItem->DateList.Dates;
    }
    {
        const QSignalBlocker block(ComboDateList);
        ComboDateList->clear();
        ClearValues();
        for (uint32_t y : years) ComboDateList->addItem(QString::number(y) + QStringLiteral("年"), QVariant(int(y)));
        if (ComboDateList->count() == 0) ComboDateList->addItem(QStringLiteral("时间列表为空"));
        ComboDateList->setCurrentIndex(0);
    }
    ComboDateListChange();
}

void TLsjzForm::ComboDateListChange() {
    const int index = ComboDateList->currentIndex();
    if (index < 0) return;
    const QVariant year = ComboDateList->itemData(index);
    if (!year.isValid()) return;
    SelectYear(year.toInt());
}

void TLsjzForm::SelectYear(int Year) {
    FYear = Year;
    // A year outside 16 bits names no file.
    FItem->SetYear(uint16_t(Year > 0 && Year <= 0xFFFF ? Year : 0));
}

void TLsjzForm::FillValueTable() {
    pnlHint->hide();
    ClearValues();
    std::vector<TFundLSJJJZ_List> list;
    {
        std::lock_guard<std::recursive_mutex> g(FItem->Lock());
        list = FItem->YearData.List;
    }
    QList<QTreeWidgetItem*> rows;
    QList<qreal> unitValues, totalValues;
    QList<int> negativeUnit, negativeTotal;
    QStringList categories;
    rows.reserve(qsizetype(list.size()));
    for (const TFundLSJJJZ_List& e : list) {
        auto* row = new QTreeWidgetItem(QStringList{QString::fromStdString(DateToCnText(IntToDate(e.Date))),
                                                    QString::fromStdString(FormatN(e.UnitValue, 4)),
                                                    QString::fromStdString(FormatN(e.TotalValue, 4)),
                                                    QString::fromStdString(FormatN(double(e.GrowthRate) * 100.0, 2)) + "%"});
        row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        row->setSizeHint(0, QSize(-1, RowHeight));
        rows.append(row);
        const int i = int(unitValues.size());
        unitValues.append(e.UnitValue);
        totalValues.append(e.TotalValue);
        if (e.UnitValue < 0) negativeUnit.append(i);
        if (e.TotalValue < 0) negativeTotal.append(i);
        categories.append(QString::number(i));
        FMaxJZ = std::max(FMaxJZ, e.UnitValue);
        FMaxLJJZ = std::max(FMaxLJJZ, e.TotalValue);
    }
    TLNetValue->addTopLevelItems(rows);
    std::reverse(unitValues.begin(), unitValues.end());
    std::reverse(totalValues.begin(), totalValues.end());
    for (int& i : negativeUnit) i = BarIndexOfRow(i);
    for (int& i : negativeTotal) i = BarIndexOfRow(i);
    HistoryCategoryAxis->append(categories);
    // Red bars, green where the value is negative (the selected bars take the green colour).
    SetHistoryJZ->setColor(WinColor(BarRed));
    SetHistoryLJJZ->setColor(WinColor(BarRed));
    SetHistoryJZ->append(unitValues);
    SetHistoryLJJZ->append(totalValues);
    SetHistoryJZ->selectBars(negativeUnit);
    SetHistoryLJJZ->selectBars(negativeTotal);
    LayoutSizePanel();
    ShowNavBars(true);
    if (!list.empty() && FYear != 0) {
        pnlNoData->hide();
    } else {
        PlaceNoData();
        pnlNoData->show();
        pnlNoData->raise();
    }
}

int TLsjzForm::BarIndexOfRow(int Row) const { return TLNetValue->topLevelItemCount() - 1 - Row; }

void TLsjzForm::PlaceNoData() { pnlNoData->move((pnlTL->width() - pnlNoData->width()) / 2, 100); }

void TLsjzForm::LayoutSizePanel() {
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
    chrHistory->setGeometry(TableWidth, chartTop, chartWidth, std::max(rowsHeight, 1) + SpaceBottom);
    // The plot area runs beside the rows, one bar per row; the value labels go below it.
    chrHistory->chart()->setPlotArea(QRectF(BarChartLeft, 0, std::max(chartWidth - BarChartLeft - BarChartRight, 10),
                                            std::max(rowsHeight, 1)));
    chrHistory->setVisible(n > 0);
}

void TLsjzForm::ShowNavBars(bool Unit) {
    FShowUnit = Unit;
    SeriesHistoryJZ->setVisible(Unit);
    SeriesHistoryLJJZ->setVisible(!Unit);
    const float largest = Unit ? FMaxJZ : FMaxLJJZ;
    if (largest > 0) {
        HistoryValueAxis->setRange(0.5, 1.2 * double(largest));
        for (const QString& label : HistoryValueAxis->categoriesLabels()) HistoryValueAxis->remove(label);
        HistoryValueAxis->setStartValue(0.5);
        for (double v = 0.5; v <= HistoryValueAxis->max() + 1e-9; v += 0.5)
            HistoryValueAxis->append(QString::number(v, 'f', 4).remove(QRegularExpression("\\.?0+$")) + QStringLiteral("元"), v);
    }
    (Unit ? JJJZbtn : LJJZbtn)->setChecked(true);
}

void TLsjzForm::UpdateTrend() {
    pnlHint->hide();
    bool daily = false;
    {
        std::lock_guard<std::recursive_mutex> g(FItem->Lock());
        daily = FItem->Trend.HasDaily != 0;
    }
    DayBtn->setVisible(daily);
    DaySeparator->setVisible(daily);
    SetTrendKind(!daily && FTrendKind == 0 ? 1 : FTrendKind);
}

void TLsjzForm::SetTrendKind(int Kind) {
    if (Kind != 1 && Kind != 2) Kind = 0;
    (Kind == 1 ? WeekBtn : Kind == 2 ? MonthBtn : DayBtn)->setChecked(true);
    FTrendKind = Kind;

    std::vector<TFundLSJJJZ_Trend> points;
    {
        std::lock_guard<std::recursive_mutex> g(FItem->Lock());
        const TFundLSJJJZ_TrendData& t = FItem->Trend;
        points = Kind == 1 ? t.Weekly : Kind == 2 ? t.Monthly : t.Daily;
    }
    for (const QString& label : LineAxisX->categoriesLabels()) LineAxisX->remove(label);
    QList<QPointF> total, index;
    QStringList labels;
    if (!points.empty()) {
        // The file lists the newest point first: the base is the oldest, the last point.
        const float baseTotal = points.back().TotalValue;
        const float baseClose = float(points.back().IndexClose);
        if (baseTotal != 0 && baseClose != 0) {
            for (size_t i = 0; i < points.size(); ++i) {
                const float t = (points[i].TotalValue - baseTotal) / baseTotal * 100.0f;
                const float c = (float(points[i].IndexClose) - baseClose) / baseClose * 100.0f;
                total.append(QPointF(qreal(i), qreal(t)));
                index.append(QPointF(qreal(i), qreal(c)));
                labels.append(QString::fromStdString(DateToSepText('-', IntToDate(points[i].Date))));
            }
        }
    }
    SeriesLJJZ->replace(total);
    SeriesSZZZ->replace(index);
    if (total.isEmpty()) {
        LineAxisX->setRange(0, 1);
        LineAxisY->setRange(-1, 1);
        return;
    }
    // Labels from the points' texts; only some of them, so that they do not overlap.
    const int n = int(total.size());
    const int step = std::max(1, n / 6);
    for (int i = 0; i < n; i += step) LineAxisX->append(labels[i], qreal(i));
    LineAxisX->setStartValue(0);
    LineAxisX->setRange(0, std::max(1, n - 1));
    qreal low = 0, high = 0;
    for (const auto* list : {&total, &index})
        for (const QPointF& p : *list) {
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
    if (high - low < 1) high = low + 1;
    LineAxisY->setRange(low, high);
    LineAxisY->applyNiceNumbers();
}

QStringList TLsjzForm::ExportLines(const QString& Title) const {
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

void TLsjzForm::DataExportToBoardClick() {
    MessageService& messages = MessageService::current();
    if (!messages.question(QStringLiteral("提示"), QStringLiteral("您确定要将基金历史净值数据复制到剪贴板中？"))) return;
    CopyTextToClipboard(TableClipboardText(ExportLines(QStringLiteral("Tirrowan基金历史净值数据表"))));
    messages.information(QStringLiteral("基金历史净值数据已经复制到剪贴板中，你现在可以粘贴至其它地方！"));
}

void TLsjzForm::DataExportToExcelClick() {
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

void TLsjzForm::RzBitBtn1Click() {
    // The fund's code and name travel inside one argument, unchanged; no shell sees them.
    StartProgram(ProgramFolder() + "Marrowick", {";qonexecute;1;" + FCode + ";" + FName});
}

void TLsjzForm::Label2Click() {
    pnlHint->show();
    pnlHint->raise();
}

void TLsjzForm::HintHideBtnClick() { pnlHint->hide(); }
