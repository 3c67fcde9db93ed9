/*
 * Turns folded holding records into a flat table model and wires it into a tree view. Fill or
 * Clear resets the rows and totals; the view then pulls texts, colours and fonts through data,
 * which formats each cell on request from the stored record and its computed value, and the extra
 * last row from the totals. Clicks go through RunClickedHoldingsCell, which highlights the row
 * before its action runs. Refills go through RefillKeepingPlace, which notes the selected fund's
 * code before the reset and finds it again afterwards. ExportLines reuses the same cell texts for
 * the spreadsheet.
 */
#include "uHoldingsModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "uColumnFit.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include "ExcelExport.h"
#include "MessageService.h"
#include "base/uFormat.h"
#include "base/uTimeUtils.h"
#include "uQuendalServices.h"
#include "uTradeDialogParts.h"

namespace {
// F2 formats with two decimals for shares, values, profits and yields; F0 formats with none for
// the cumulative sums.
QString Q(const std::string& Text) { return QString::fromStdString(Text); }
QString F2(double Value) { return Q(FormatF(Value, 2)); }
QString F0(double Value) { return Q(FormatF(Value, 0)); }

const QColor SummaryColor(255, 193, 37);
const QColor HighlightColor(255, 255, 0);
const QColor StripeColor(255, 255, 238);
const QColor LinkColor(0, 0, 255);
const QColor RiseColor(255, 0, 0);
const QColor FallColor(0, 128, 0);
}  // namespace

THoldingsModel::THoldingsModel(QObject* Parent) : QAbstractTableModel(Parent) {}

QStringList THoldingsModel::ColumnTitles() {
    return {QString(), "基金名称", "代码", "雷达", "基金净值", "持有份额", "持有市值", "日盈亏", "日收益率",
            "总盈亏", "总收益率", "分红方式", "购买", "赎回", "总投入", "总分红", "总赎回", "总转投"};
}

// Resets the whole model, so a view's current index and selection are lost, which
// RefillKeepingPlace puts back. Totals are added only for rows kept, so the summary matches what
// is shown: with ShowAll off, a holding of 0.5 shares is skipped and counts in no total. The
// highlight is dropped because row numbers change.
void THoldingsModel::Fill(const TArrCCMXRecord& Holdings, const TFundSsgkData& Status, bool ShowAll) {
    beginResetModel();
    FRows.clear();
    FTotals = TAccountTotals{};
    FHighlight = -1;
    for (const TCCMXRecord& h : Holdings) {
        if (h.Shares <= 0.9 && !ShowAll) continue;
        TRow row;
        row.Holding = h;
        row.Value = ValueHolding(row.Holding);
        // The type is discarded after the call; only the status goes into the row.
        int32_t type = DefaultFundType;
        FundSsgkCodes(Status, h.Code, type, row.Status);
        FTotals.Add(row.Holding, row.Value);
        FRows.push_back(std::move(row));
    }
    endResetModel();
}

void THoldingsModel::Clear() {
    beginResetModel();
    FRows.clear();
    FTotals = TAccountTotals{};
    FHighlight = -1;
    endResetModel();
}

// Emits dataChanged across the full width of the old and the new row, so the view repaints both.
// Rows out of range, -1 included, emit nothing. The summary row can be highlighted too.
void THoldingsModel::SetHighlightRow(int Row) {
    const int old = FHighlight;
    FHighlight = Row;
    if (old >= 0 && old < rowCount()) emit dataChanged(index(old, 0), index(old, ColumnCount - 1));
    if (Row >= 0 && Row < rowCount()) emit dataChanged(index(Row, 0), index(Row, ColumnCount - 1));
}

int THoldingsModel::rowCount(const QModelIndex& Parent) const {
    // The summary row follows the fund rows, even when no fund is shown.
    return Parent.isValid() ? 0 : static_cast<int>(FRows.size()) + 1;
}

int THoldingsModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : ColumnCount; }

// A zero net value or zero shares shows "-", as do market value and day figures the valuation
// could not give. Total yield is stored as a fraction and shown times 100, so 0.125 reads
// "12.50%".
QString THoldingsModel::FundCellText(const TRow& Row, int Column) const {
    const TCCMXRecord& h = Row.Holding;
    const THoldingValue& v = Row.Value;
    switch (Column) {
        case colExpand: return "展开";
        case colName: return Q(h.Name);
        case colCode: return Q(h.Code);
        case colRadar: return "搜索";
        case colNav: return h.Nav == 0 ? "-" : Q(FormatF(h.Nav, 4));
        case colShares: return h.Shares == 0 ? "-" : F2(h.Shares);
        case colMarketValue: return v.HasMarketValue ? F2(v.MarketValue) : "-";
        case colDayProfit: return v.HasDayGain ? F2(v.DayProfit) : "-";
        case colDayYield: return v.HasDayGain ? F2(v.DayYield) + "%" : "-";
        case colTotalProfit: return F2(h.TotalProfit);
        case colTotalYield: return F2(h.TotalYield * 100) + "%";
        case colDividendMode: return QString();
        case colPurchase: return Q(PurchaseStatusText(Row.Status));
        case colRedeem: return Q(RedeemStatusText(Row.Status));
        case colInvested: return F0(h.Invested);
        case colCashDividends: return F0(h.CashDividends);
        case colRedeemed: return F0(h.Redeemed);
        case colSwitchedOut: return F0(h.SwitchedOut);
        default: return QString();
    }
}

// The summary row's expand column stays empty, and data and RunHoldingsCellAction use that to tell
// this row apart. The yields stay empty when the totals cannot give them.
QString THoldingsModel::SummaryCellText(int Column) const {
    const TAccountTotals& t = FTotals;
    switch (Column) {
        case colName: return "所有基金汇总";
        case colCode:
        case colRadar:
        case colNav: return "-";
        case colShares: return F2(t.Shares);
        case colMarketValue: return F2(t.MarketValue);
        case colDayProfit: return F2(t.DayProfit);
        case colDayYield: return t.HasYields() ? F2(t.DayYield()) + "%" : QString();
        case colTotalProfit: return F2(t.TotalProfit);
        case colTotalYield: return t.HasYields() ? F2(t.TotalYield()) + "%" : QString();
        case colInvested: return F0(t.Invested);
        case colCashDividends: return F0(t.CashDividends);
        case colRedeemed: return F0(t.Redeemed);
        case colSwitchedOut: return F0(t.SwitchedOut);
        default: return QString();
    }
}

// Row may equal FRows.size(), which is the summary row. Anything outside 0..size or the column
// range gives an empty text.
QString THoldingsModel::CellText(int Row, int Column) const {
    if (Row < 0 || Row > static_cast<int>(FRows.size()) || Column < 0 || Column >= ColumnCount) return QString();
    return IsSummaryRow(Row) ? SummaryCellText(Column) : FundCellText(FRows[Row], Column);
}

// This has no bounds check; only data calls it, after its own check. The summary row gives only
// texts. Fund rows give unformatted doubles (total yield still a fraction), the status number for
// both status columns, and the text for other columns.
QVariant THoldingsModel::RawValue(int Row, int Column) const {
    if (IsSummaryRow(Row)) return CellText(Row, Column);
    const TRow& r = FRows[Row];
    switch (Column) {
        case colNav: return r.Holding.Nav;
        case colShares: return r.Holding.Shares;
        case colMarketValue: return r.Value.MarketValue;
        case colDayProfit: return r.Value.DayProfit;
        case colDayYield: return r.Value.DayYield;
        case colTotalProfit: return r.Holding.TotalProfit;
        case colTotalYield: return r.Holding.TotalYield;
        case colPurchase:
        case colRedeem: return r.Status;
        case colInvested: return r.Holding.Invested;
        case colCashDividends: return r.Holding.CashDividends;
        case colRedeemed: return r.Holding.Redeemed;
        case colSwitchedOut: return r.Holding.SwitchedOut;
        default: return CellText(Row, Column);
    }
}

QVariant THoldingsModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || Index.row() >= rowCount() || Index.column() >= ColumnCount) return {};
    const int row = Index.row();
    const int col = Index.column();
    switch (Role) {
        case Qt::DisplayRole: return CellText(row, col);
        case RawRole: return RawValue(row, col);
        case Qt::TextAlignmentRole:
            // The four columns up to the radar are left-aligned; the figures are right-aligned.
            return QVariant::fromValue(col <= colRadar ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
        case Qt::BackgroundRole:
            // The highlighted row comes first, then the summary row (found by its empty expand
            // cell), then stripes on odd rows.
            if (row == FHighlight) return QBrush(HighlightColor);
            if (CellText(row, colExpand).isEmpty()) return QBrush(SummaryColor);
            return row % 2 ? QBrush(StripeColor) : QBrush(Qt::white);
        case Qt::FontRole:
            // Non-empty cells of the first four columns are underlined and blue as links, on the
            // summary row too.
            if (col <= colRadar && !CellText(row, col).isEmpty()) {
                QFont f;
                f.setUnderline(true);
                return f;
            }
            return {};
        case Qt::ForegroundRole: {
            if (col <= colRadar && !CellText(row, col).isEmpty()) return QBrush(LinkColor);
            // A yield column takes its colour from the sign of its profit column, so the day yield
            // is red or green along with the day profit. "-" or empty keeps the default colour,
            // and zero counts as a gain.
            auto byProfit = [&](int ProfitColumn) -> QVariant {
                const QString t = CellText(row, ProfitColumn);
                if (t == "-" || t.isEmpty()) return {};
                double v = 0;
                ParseNumber(t.toStdString(), v);   // "-1,234.56": the sign decides
                return QBrush(v >= 0 ? RiseColor : FallColor);
            };
            if (col == colDayProfit || col == colDayYield) return byProfit(colDayProfit);
            if (col == colTotalProfit || col == colTotalYield) return byProfit(colTotalProfit);
            if (col == colPurchase || col == colRedeem) {
                const QString t = CellText(row, col);
                if (t == "暂停" || t == "封闭") return QBrush(RiseColor);
            }
            return {};
        }
        default: return {};
    }
}

QVariant THoldingsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 || Section >= ColumnCount) return {};
    return ColumnTitles().at(Section);
}

// Columns colName through colSwitchedOut, less colDividendMode, make 16 cells per line, one under
// each heading. Every cell, the last included, is followed by a tab. The loop runs to rowCount, so
// the summary row is the last line.
QStringList THoldingsModel::ExportLines() const {
    QStringList lines;
    lines << "Tirrowan基金帐户持仓明细数据Excel表\t";
    QString heading;
    for (const char* t : {"基金名称", "基金代码", "雷达", "基金净值", "持有份额", "持有市值", "日盈亏", "日收益率", "总盈亏",
                          "总收益率", "购买", "赎回", "累计投入", "累计分红", "累计赎回", "累计转投"})
        heading += QString::fromUtf8(t) + "\t";
    lines << heading;
    for (int row = 0; row < rowCount(); ++row) {
        QString line;
        for (int col = colName; col < ColumnCount; ++col) {
            if (col == colDividendMode) continue;
            line += CellText(row, col) + "\t";
        }
        lines << line;
    }
    return lines;
}

void THoldingsModel::FillExportSheet(TExcelSheet& Sheet) const {
    Sheet.Lines = ExportLines();
    // With three funds, rowCount is 4, so CentreLastRow is 5.
    Sheet.ColumnWidths = {14, 12, 8, 10, 18, 10, 12, 10, 10, 10, 10, 10, 10, 10};
    Sheet.CentreFirstRow = 2;
    Sheet.CentreLastRow = rowCount() + 1;
}

// Code and name are read before the switch, so every action gets the clicked row's own pair; on
// the summary row these are "-" and the summary title. Empty cells return at once: the summary's
// expand cell, the dividend-mode column and rows out of range.
void RunHoldingsCellAction(const THoldingsModel& Model, int Row, int Column, const THoldingsCellActions& Actions) {
    const QString cell = Model.CellText(Row, Column);
    if (cell.isEmpty()) return;
    const std::string code = Model.CellText(Row, THoldingsModel::colCode).toStdString();
    const std::string name = Model.CellText(Row, THoldingsModel::colName).toStdString();
    switch (Column) {
        case THoldingsModel::colExpand:
            // Only the trade list is guarded; an exception from any other action reaches the
            // caller.
            try {
                if (Actions.TradeList) Actions.TradeList(Model.CellText(Row, THoldingsModel::colName).trimmed());
            } catch (...) {
            }
            break;
        case THoldingsModel::colName:
            if (Actions.ShowNetValue) Actions.ShowNetValue(code, name);
            break;
        case THoldingsModel::colCode:
            if (Actions.ShowSales) Actions.ShowSales(code, name);
            break;
        case THoldingsModel::colRadar:
            if (Actions.SearchWeb) Actions.SearchWeb(code, name);
            break;
        default: break;
    }
}

namespace {
// Paints every cell as if unselected, so the selected row keeps the background and text colours
// its model gives (the style would paint its own selection colours over them).
class TModelColoursDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Both flags are cleared on a copy of the option. Without State_Selected, the model's
    // BackgroundRole and ForegroundRole stay visible on the selected row; without State_HasFocus,
    // no focus frame is drawn over them.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        QStyleOptionViewItem o(Option);
        o.state &= ~QStyle::State_Selected;
        o.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(Painter, o, Index);
    }
};
}  // namespace

// Everything needed to find the place again is read before Fill, because Fill resets the model:
// afterwards the current row may hold another fund, and FHighlight is -1.
void RefillKeepingPlace(QTreeView* View, THoldingsModel* Model, const std::function<void()>& Fill) {
    const QModelIndex current = View->currentIndex();
    const bool hadCurrent = current.isValid();
    const bool onSummary = hadCurrent && Model->IsSummaryRow(current.row());
    const QString code = hadCurrent && !onSummary ? Model->CellText(current.row(), THoldingsModel::colCode) : QString();
    const bool highlighted = hadCurrent && Model->HighlightRow() == current.row();
    ::RefillKeepingPlace(View, Fill, [&] {
        int row = -1;
        if (onSummary) {
            row = Model->rowCount() - 1;
        } else if (!code.isEmpty()) {
            for (int r = 0; r < Model->rowCount() && row < 0; ++r)
                if (!Model->IsSummaryRow(r) && Model->CellText(r, THoldingsModel::colCode) == code) row = r;
        }
        // The yellow is put back only if the selected row was also the highlighted one.
        if (row >= 0 && highlighted) Model->SetHighlightRow(row);
        return row;
    });
}

// The hint changes only for a positive date; a date that formats to an empty text shows "-".
int32_t ApplyLatestNavToHint(TArrCCMXRecord& Holdings, QLabel* Hint) {
    const int32_t date = ApplyLatestNav(Holdings);
    if (date > 0) {
        const std::string text = TTimeUtil::DateToText(TTimeUtil::IntToDate(date));
        Hint->setText(QString::fromStdString("最新净值的日期是：" + (text.empty() ? std::string("-") : text)));
    }
    return date;
}

// The status file is read once, before the reset. If loading throws, an empty status is used so
// the refill still happens.
void FillHoldingsView(QTreeView* View, THoldingsModel* Model, const TArrCCMXRecord& Holdings, bool ShowAll) {
    TFundSsgkData status;
    try {
        LoadFundSsgk(status);
    } catch (...) {
        status = TFundSsgkData{};
    }
    RefillKeepingPlace(View, Model, [&] { Model->Fill(Holdings, status, ShowAll); });
}

// The highlight is set first, so the row stays marked even if the action throws.
void RunClickedHoldingsCell(THoldingsModel& Model, const QModelIndex& Index, const THoldingsCellActions& Actions) {
    Model.SetHighlightRow(Index.row());
    RunHoldingsCellAction(Model, Index.row(), Index.column(), Actions);
}

void ExportHoldingsSheet(const THoldingsModel& Model, int CentreLastRow) {
    if (!MessageService::current().question("提示", "您确定要将基金帐户持仓明细数据导出至EXCEL表中？")) return;
    TExcelSheet sheet;
    Model.FillExportSheet(sheet);
    if (CentreLastRow > 0) sheet.CentreLastRow = CentreLastRow;
    ExportSheetOrReport(sheet);
}

QTreeView* AddHoldingsView(QWidget* Parent, QBoxLayout* Layout, THoldingsModel*& Model) {
    // Model is owned by Parent and the delegate by View, so both go with their Qt owners.
    Model = new THoldingsModel(Parent);
    auto* View = new QTreeView(Parent);
    View->setObjectName("TLInfo");
    View->setModel(Model);
    View->setRootIsDecorated(false);
    View->setItemsExpandable(false);
    View->setUniformRowHeights(true);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setItemDelegate(new TModelColoursDelegate(View));
    View->header()->setStretchLastSection(true);
    View->setColumnHidden(THoldingsModel::colDividendMode, true);
    // Auto width: each column as wide as its title and figures, the rest of the view shared among
    // them; fixed widths would hold the short ones (代码, 雷达, 购买, 赎回) too wide for a large
    // account's figures to fit a 1280 px screen.
    StartColumnsAtTheirFigures(View);
    KeepColumnsFitted(View);
    Layout->addWidget(View, 1);
    return View;
}

QLabel* MakeHoldingsHintBar(QWidget* Parent, const char* Name, const QString& Text, QCheckBox*& ShowZero,
                            QPushButton*& Export) {
    // The label's own text sits on the left, 8 px in. The stretch in the layout inside the label
    // pushes the check box and button to the right edge, also 8 px in. Plain text keeps Text from
    // being read as markup.
    auto* bar = new QLabel(Text, Parent);
    bar->setObjectName(Name);
    bar->setTextFormat(Qt::PlainText);
    bar->setContentsMargins(8, 0, 0, 0);
    bar->setMinimumHeight(28);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->addStretch(1);
    ShowZero = new QCheckBox("显示持有份额为零的基金", bar);
    ShowZero->setObjectName("CheckShowHide");
    layout->addWidget(ShowZero);
    Export = new QPushButton("导出数据至EXCEL", bar);
    Export->setObjectName("DataExport");
    layout->addWidget(Export);
    return bar;
}

QLabel* MakeAccountHelpLink(QWidget* Parent) {
    // The href only marks the link: any activation opens the help through OpenQuendalHelp. Since
    // the label is also the context object, the connection ends with the label.
    auto* link = new QLabel("<a href=\"help\">点击此处->如何使用基金帐户管理功能，照图操作熟练只须几分钟</a>", Parent);
    link->setObjectName("HelpLink");
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    link->setContentsMargins(8, 4, 0, 4);
    QObject::connect(link, &QLabel::linkActivated, link, [] { OpenQuendalHelp(); });
    return link;
}
