#include "frmLSYK.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSplitter>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "base/AtomicFile.h"
#include "ExcelExport.h"
#include "MessageService.h"
#include "uAccountFiles.h"
#include "base/uCommonFuncs.h"
#include "base/uFormat.h"
#include "uFundEntry.h"
#include "uHoldings.h"
#include "uListCellDelegate.h"
#include "uLsjzF10DataItem.h"
#include "uQuendalServices.h"
#include "uTradeDialogParts.h"
#include "uRecordTreeView.h"
#include "base/uTimeUtils.h"

namespace {
QString Q(const std::string& Text) { return QString::fromStdString(Text); }
QString F2(double Value) { return Q(FormatF(Value, 2)); }

int32_t DateToInt(const QDate& D) { return D.isValid() ? D.year() * 10000 + D.month() * 100 + D.day() : 0; }
QDate IntToQDate(int32_t V) { return QDate(V / 10000, V / 100 % 100, V % 100); }
int32_t TodayInt() { return DateToInt(QDate::currentDate()); }

// The label format of a percent axis from Low to High in Ticks ticks: the fewest decimals that
// print every tick as its own value ("0.5%" beside "1.0%", never "1%" twice), at most six.
// The labels are printed without the user's locale, so the decimals read "." everywhere.
QString PercentLabelFormat(double Low, double High, int Ticks) {
    const double step = Ticks > 1 ? (High - Low) / (Ticks - 1) : 0;
    int decimals = 0;
    for (; decimals < 6; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        const auto whole = [&](double V) { return std::abs(V * scale - std::round(V * scale)) < 1e-6 * std::max(1.0, std::abs(V * scale)); };
        if (whole(step) && whole(Low)) break;
    }
    return QStringLiteral("%.%1f%%").arg(decimals);
}

std::vector<TRecordColumn> ProfitColumns() {
    std::vector<TRecordColumn> c;
    for (const char* t : {"日期", "净值", "份额", "市值", "投入金额", "收回金额", "现金红利", "日浮动盈亏", "日收益", "总盈亏", "总收益"})
        c.push_back({QString::fromUtf8(t), QString(), Qt::AlignRight | Qt::AlignVCenter});
    c[0].Align = Qt::AlignCenter;
    return c;
}
}  // namespace

// ---- model -------------------------------------------------------------------------------------

TProfitHistoryModel::TProfitHistoryModel(QObject* Parent) : TRowsModel(ProfitColumns(), Parent) {}

QString TProfitHistoryModel::CellText(int Row, int Column) const {
    if (Row < 0 || Row >= int(FRows.size())) return QString();
    const TProfitDay& r = FRows[size_t(Row)];
    switch (Column) {
        case colDate: return Q(DateToCnText(TTimeUtil::IntToDate(r.Date)));
        case colNav: return r.Nav == 0 ? "-" : Q(FormatF(r.Nav, 4));
        case colShares: return F2(r.Shares);
        case colMarketValue: return r.HasMarketValue() ? F2(r.MarketValue()) : "-";
        case colInvested: return F2(r.Invested);
        case colRedeemed: return F2(r.Redeemed);
        case colCashDividends: return F2(r.CashDividends);
        case colDayProfit: return F2(r.DayProfit());
        case colDayYield: return F2(r.DayYield()) + "%";
        case colTotalProfit: return F2(r.TotalProfit());
        case colTotalYield: return r.HasTotalYield() ? F2(r.TotalYield()) + "%" : "-";
        default: return QString();
    }
}

QVariant TProfitHistoryModel::CellRaw(int Row, int Column) const {
    if (Row < 0 || Row >= int(FRows.size())) return {};
    const TProfitDay& r = FRows[size_t(Row)];
    // The day columns take their colour from the day's profit, the total columns from the total
    // profit; a "-" cell has no number and keeps its colour.
    switch (Column) {
        case colDate: return r.Date;
        case colNav: return r.Nav;
        case colShares: return r.Shares;
        case colMarketValue: return r.HasMarketValue() ? QVariant(r.MarketValue()) : QVariant(QStringLiteral("-"));
        case colInvested: return r.Invested;
        case colRedeemed: return r.Redeemed;
        case colCashDividends: return r.CashDividends;
        case colDayProfit:
        case colDayYield: return r.DayProfit();
        case colTotalProfit: return r.TotalProfit();
        case colTotalYield: return r.HasTotalYield() ? QVariant(r.TotalProfit()) : QVariant(QStringLiteral("-"));
        default: return {};
    }
}

// ---- window ------------------------------------------------------------------------------------

TLSYK::TLSYK(QWidget* Owner) : QDialog(Owner) {
    setObjectName("LSYK");
    setWindowTitle("历史盈亏");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("帐户基金：", this));
    RzFundName = new QComboBox(this);
    RzFundName->setObjectName("RzFundName");
    RzFundName->setEditable(true);
    RzFundName->setMinimumContentsLength(12);
    top->addWidget(RzFundName);
    top->addWidget(new QLabel("起始日期：", this));
    RzSDate = MakeDateEdit(this, "RzSDate");
    top->addWidget(RzSDate);
    top->addWidget(new QLabel("结束日期：", this));
    RzEDate = MakeDateEdit(this, "RzEDate");
    top->addWidget(RzEDate);
    for (QDateEdit* e : {RzSDate, RzEDate}) e->setDate(EmptyDateValue());
    RzQuery = new QPushButton("开始查询", this);
    RzQuery->setObjectName("RzQuery");
    top->addWidget(RzQuery);
    DataExport = new QPushButton("导出数据至EXCEL", this);
    DataExport->setObjectName("DataExport");
    top->addWidget(DataExport);
    top->addStretch(1);
    layout->addLayout(top);

    auto* split = new QSplitter(Qt::Vertical, this);
    Model = new TProfitHistoryModel(this);
    TLInfo = new TRecordTreeView(split);
    TLInfo->setObjectName("TLInfo");
    TLInfo->setModel(Model);
    FDelegate = new TListCellDelegate(this);
    FDelegate->Rules().RiseFallColumns = {TProfitHistoryModel::colDayProfit, TProfitHistoryModel::colDayYield,
                                          TProfitHistoryModel::colTotalProfit, TProfitHistoryModel::colTotalYield};
    FDelegate->Rules().ZeroIsRise = true;
    FDelegate->Rules().SelectionColor = QColor(255, 255, 0);
    TLInfo->setItemDelegate(FDelegate);
    TLInfo->setColumnWidth(TProfitHistoryModel::colDate, 104);
    for (int c = TProfitHistoryModel::colNav; c < TProfitHistoryModel::ColumnCount; ++c) TLInfo->setColumnWidth(c, 72);
    TLInfo->setColumnWidth(TProfitHistoryModel::colMarketValue, 82);
    TLInfo->setColumnWidth(TProfitHistoryModel::colInvested, 82);
    TLInfo->setMinimumHeight(150);

    auto* chart = new QChart();
    chart->setTitle("基金浮动收益率曲线图");
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    // Room right of the axis for the centred label of the newest day.
    chart->setMargins(QMargins(10, 6, 36, 6));
    SeriesLJJZ = new QLineSeries();
    SeriesLJJZ->setObjectName("SeriesLJJZ");
    SeriesLJJZ->setColor(Qt::red);
    chart->addSeries(SeriesLJJZ);
    // Points go in row order, newest first; the reversed bottom axis puts the oldest day left.
    AxisX = new QCategoryAxis();
    AxisX->setObjectName("AxisX");
    AxisX->setReverse(true);
    AxisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    AxisY = new QValueAxis();
    AxisY->setObjectName("AxisY");
    AxisY->setLabelFormat("%.0f%%");
    chart->addAxis(AxisX, Qt::AlignBottom);
    chart->addAxis(AxisY, Qt::AlignLeft);
    SeriesLJJZ->attachAxis(AxisX);
    SeriesLJJZ->attachAxis(AxisY);
    LineChart = new QChartView(chart, split);
    LineChart->setObjectName("LineChart");
    LineChart->setRenderHint(QPainter::Antialiasing);
    LineChart->setMinimumHeight(230);
    split->addWidget(TLInfo);
    split->addWidget(LineChart);
    split->setChildrenCollapsible(false);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    connect(RzQuery, &QPushButton::clicked, this, &TLSYK::RzQueryClick);
    connect(DataExport, &QPushButton::clicked, this, &TLSYK::DataExportClick);
    connect(RzFundName, &QComboBox::currentTextChanged, this, [this] { RzFundNameChange(); });

    // FormCreate: the window's own history item. Its downloads outlive the window so that a file
    // arriving late is still saved; after Detach it no longer reaches the window.
    LsjzItem = std::make_shared<TLsjzF10DataItem>();
    LsjzItem->SaveAfterRelease = true;
    LsjzItem->OnDateListReady = [this](Quendal::TF10DataItem&) { NotifyUpdateDateList(); };
    // Every request ends, brought or not: a file that could not be fetched ends the wait as well,
    // and the saved files are shown.
    LsjzItem->OnRequestEnded = [this](Quendal::TF10DataItem&, const std::string& FileName, bool Brought) {
        NotifyUpdateData(FileName, Brought);
    };

    SizeForScreen(this, 868, 646);
}

TLSYK::~TLSYK() {
    if (LsjzItem) LsjzItem->Detach();
    LsjzItem.reset();
}

void TLSYK::Entry(const std::string& Prefix) {
    AccountPrefix = Prefix;
    AccountHeader header;
    Trades.clear();
    if (!LoadTradesOrSay(Prefix, header, Trades)) return;
    SortTrades(Trades, int(Trades.size()) - 1, tkDateNewest);
    {
        const QSignalBlocker block(RzFundName);
        FillFundList(RzFundName, DistinctFundNames(Trades));
    }
    if (Trades.empty()) return;
    FundCode = Trades.front().Code;
    FundName = Trades.front().Name;
    {
        const QSignalBlocker block(RzFundName);
        RzFundName->setCurrentText(Q(FundName));
    }
    SortTrades(Trades, int(Trades.size()) - 1, tkDateOldest);
    StartDate = 0;
    for (const TAllRecord& t : Trades)
        if (t.Code == FundCode) {
            StartDate = t.TradeDate;
            break;
        }
    EndDate = TodayInt();
    RzSDate->setDate(IntToQDate(StartDate).isValid() ? IntToQDate(StartDate) : EmptyDateValue());
    RzEDate->setDate(IntToQDate(EndDate));
    LoadNavDateList(false);
    RequestDateList();
    LoadNavYears();
}

void TLSYK::RequestDateList() {
    FetchUnreachable = false;
    if (!IsSixDigitCode(FundCode) || !LsjzItem) return;
    const std::string name = FundCode + "_DateList.F10";
    const std::string url = QuendalServerUrl("/F10DATA/XFile/fund/LSJJJZ/" + FundCode + "/" + name);
    if (!url.empty()) RequestFile(url, name);
}

void TLSYK::RequestFile(const std::string& URL, const std::string& FileName) {
    // Named before the request: its end, queued to this thread, always comes after.
    Pending.insert(FileName);
    LsjzItem->Request(FundCode, URL, FileName);
}

void TLSYK::LoadNavDateList(bool Download) {
    ::LoadNavDateList(FundCode, DateList);
    if (!Download || !LsjzItem) return;
    const int thisYear = QDate::currentDate().year();
    for (uint32_t year : DateList.Dates) {
        const std::string file = NavHistoryFileName(FundCode, int(year));
        if (file.empty()) continue;
        if (FileExists(file) && int(year) != thisYear) continue;
        const std::string url = QuendalServerUrl(TLsjzF10DataItem::YearPath(FundCode, int(year)));
        if (url.empty()) continue;
        RequestFile(url, TLsjzF10DataItem::YearFileName(FundCode, int(year)));
    }
}

void TLSYK::LoadNavYears() {
    // A year file that does not unpack is deleted and fails the load: read again without it, so
    // the other saved years still show.
    for (size_t tries = 0; tries <= DateList.Dates.size(); ++tries)
        if (LoadNavHistory(FundCode, DateList.Dates, Entries)) break;
    ShowProfitLoss();
}

void TLSYK::ShowProfitLoss() {
    Model->SetRows(ProfitHistory(Trades, FundCode, Entries, StartDate, EndDate));
    DrawYieldCurve();
    // An empty table says why when the reason is plain: no net value of the days the fund was held.
    QString why;
    if (Model->Rows().empty() && !FundCode.empty()) {
        int32_t first = 0, newest = 0;
        for (const TAllRecord& t : Trades)
            if (t.Code == FundCode && (first == 0 || t.TradeDate < first)) first = t.TradeDate;
        for (const TFundLSJJJZ_List& e : Entries) newest = std::max(newest, e.Date);
        const auto cn = [](int32_t d) { return Q(DateToCnText(TTimeUtil::IntToDate(d))); };
        // With nothing saved: while the fetch runs nothing is said yet; a fetch that could not
        // reach the data server says so, since the fund may well have a history there.
        if (Entries.empty()) {
            if (FetchUnreachable)
                why = "无法连接数据服务器";
            else if (Pending.empty())
                why = "尚无该基金的历史净值数据";
        } else if (first > 0 && newest < first)
            why = "已有净值最新至" + cn(newest) + "，早于首笔交易日期" + cn(first) + "，尚无可计算的盈亏";
    }
    LineChart->chart()->setTitle(why.isEmpty() ? QString("基金浮动收益率曲线图") : "基金浮动收益率曲线图（" + why + "）");
}

void TLSYK::DrawYieldCurve() {
    SeriesLJJZ->clear();
    for (const QString& label : AxisX->categoriesLabels()) AxisX->remove(label);
    const std::vector<TProfitDay>& rows = Model->Rows();
    QList<QPointF> points;
    points.reserve(qsizetype(rows.size()));
    double low = 0, high = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].HasTotalYield()) continue;
        const double y = rows[i].TotalYield();
        points.append(QPointF(double(i), y));
        low = std::min(low, y);
        high = std::max(high, y);
    }
    SeriesLJJZ->replace(points);
    const int n = int(rows.size());
    AxisX->setRange(0, std::max(1, n - 1));
    // A handful of dated labels across the axis, the newest and the oldest day among them.
    const int labels = std::min(n, 6);
    for (int k = 0; k < labels; ++k) {
        const int i = labels == 1 ? 0 : int(std::lround(double(k) * (n - 1) / (labels - 1)));
        AxisX->append(Q(DateToSepText('-', TTimeUtil::IntToDate(rows[size_t(i)].Date))), double(i));
    }
    const double pad = std::max(1.0, (high - low) * 0.05);
    AxisY->setRange(low - pad, high + pad);
    // Ticks on round percentages, zero among them (an odd start reads as "-0%", "2%", "5%").
    AxisY->applyNiceNumbers();
    AxisY->setLabelFormat(PercentLabelFormat(AxisY->min(), AxisY->max(), AxisY->tickCount()));
}

void TLSYK::RzFundNameChange() {
    SortTrades(Trades, int(Trades.size()) - 1, tkDateOldest);
    const std::string text = RzFundName->currentText().trimmed().toStdString();
    for (const TAllRecord& t : Trades) {
        if (t.Name != text) continue;
        FundCode = t.Code;
        FundName = t.Name;
        StartDate = t.TradeDate;
        EndDate = TodayInt();
        RzSDate->setDate(IntToQDate(StartDate));
        RzEDate->setDate(IntToQDate(EndDate));
        return;
    }
}

void TLSYK::RzQueryClick() {
    const QDate s = RzSDate->date();
    const QDate e = RzEDate->date();
    if (s != EmptyDateValue() && e != EmptyDateValue() && e < s) {
        MessageService::current().information("起始时间不可大于结束时间！");
        return;
    }
    if (s == EmptyDateValue() || e == EmptyDateValue()) return;
    StartDate = DateToInt(s);
    EndDate = DateToInt(e);
    // The saved date list of the fund now chosen (the box may have changed the fund), so that its
    // saved years show at once, also when the server cannot be reached.
    LoadNavDateList(false);
    RequestDateList();
    LoadNavYears();
}

void TLSYK::NotifyUpdateDateList() {
    // Download worker: the date list is read and the year files asked for on the window's thread,
    // before the list's own end (queued after this call) is handled.
    QMetaObject::invokeMethod(this, [this] { LoadNavDateList(true); }, Qt::QueuedConnection);
}

void TLSYK::NotifyUpdateData(const std::string& FileName, bool Brought) {
    // Download worker: each end is its own queued call, counted once. The table is refilled from
    // the saved files when the last file asked for has ended; an end of a file no longer waited for
    // (a second request of the same file) changes nothing.
    QMetaObject::invokeMethod(this, [this, FileName, Brought] {
        ++ArrivedCount;
        if (!Brought && DataServerUnreachable()) FetchUnreachable = true;
        if (Pending.erase(FileName) > 0 && Pending.empty()) LoadNavYears();
    }, Qt::QueuedConnection);
}

QStringList TLSYK::ExportLines() const {
    QStringList lines;
    lines << "Tirrowan基金历史盈亏数据Excel表\t";
    QString heading;
    for (const char* t : {"日期", "净值", "份额", "市值", "投入金额", "收回金额", "现金红利", "日浮动盈亏", "日收益", "总盈亏", "总收益", "备注"})
        heading += QString::fromUtf8(t) + "\t";
    lines << heading;
    for (int row = 0; row < Model->rowCount(); ++row) {
        QString line;
        for (int col = 0; col < TProfitHistoryModel::ColumnCount; ++col) line += Model->Text(row, col) + "\t";
        lines << line;
    }
    return lines;
}

void TLSYK::DataExportClick() {
    if (!MessageService::current().question("提示", "您确定要将基金历史盈亏数据导出至EXCEL表中？")) return;
    TExcelSheet sheet;
    sheet.Lines = ExportLines();
    sheet.ColumnWidths = {18};
    for (int c = 1; c < 14; ++c) sheet.ColumnWidths << 12;
    sheet.CentreFirstRow = 2;
    sheet.CentreLastRow = Model->rowCount() + 2;
    ExportSheetOrReport(sheet);
}
