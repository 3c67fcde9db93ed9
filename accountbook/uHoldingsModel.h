#pragma once
// THoldingsModel: the holdings table of the account main window as a flat item model over the
// folded holding records. It keeps the records, the indexes of the rows shown and their figures
// at the latest net values, and formats a cell only when the view asks for it; the last row is
// the summary of all rows shown. The texts, colours and link marks of the cells are the table's
// look (links blue and underlined, day and total profit red or green, paused or closed status red,
// the summary row orange, the clicked row yellow).
#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include "uDefTypes.h"
#include "records/uFundSsgk.h"
#include "uHoldings.h"

struct TExcelSheet;

class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeView;

class THoldingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        colExpand = 0, colName, colCode, colRadar, colNav, colShares, colMarketValue, colDayProfit, colDayYield,
        colTotalProfit, colTotalYield, colDividendMode, colPurchase, colRedeem, colInvested, colCashDividends,
        colRedeemed, colSwitchedOut, ColumnCount
    };
    // The raw value of a cell (a double for the figures), apart from its display text.
    static constexpr int RawRole = Qt::UserRole + 1;

    explicit THoldingsModel(QObject* Parent = nullptr);

    // Rebuilds the rows: every holding with more than 0.9 shares, or every holding when ShowAll;
    // Status gives the purchase and redemption status of each fund (1 when it has no entry).
    void Fill(const TArrCCMXRecord& Holdings, const TFundSsgkData& Status, bool ShowAll);
    void Clear();

    // Row whose background is yellow (-1: none).
    void SetHighlightRow(int Row);
    int HighlightRow() const { return FHighlight; }
    bool IsSummaryRow(int Row) const { return Row == static_cast<int>(FRows.size()); }

    QString CellText(int Row, int Column) const;
    const TAccountTotals& Totals() const { return FTotals; }

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

    static QStringList ColumnTitles();

    // The export sheet's lines: the title, the headings, then every row (the summary included)
    // without the link column and the hidden dividend-mode column.
    QStringList ExportLines() const;
    // The whole sheet: those lines, the column widths and the centred rows.
    void FillExportSheet(TExcelSheet& Sheet) const;

private:
    struct TRow {
        TCCMXRecord Holding;
        THoldingValue Value;
        int32_t Status = DefaultFundStatus;
    };
    QString FundCellText(const TRow& Row, int Column) const;
    QString SummaryCellText(int Column) const;
    QVariant RawValue(int Row, int Column) const;

    std::vector<TRow> FRows;
    TAccountTotals FTotals;
    int FHighlight = -1;
};

// What a click on a cell of a holdings table opens. The trade list gets the row's trimmed fund
// name; the others the row's code and name.
struct THoldingsCellActions {
    std::function<void(const QString& FundName)> TradeList;
    std::function<void(const std::string& Code, const std::string& Name)> ShowNetValue;
    std::function<void(const std::string& Code, const std::string& Name)> ShowSales;
    std::function<void(const std::string& Code, const std::string& Name)> SearchWeb;
};
// Runs the action of the clicked cell: the link column (not on the summary row) the trade list,
// the name the net-value dialog, the code the sales-agency dialog, the radar the web search; an
// empty cell does nothing. An exception of the trade list is swallowed.
void RunHoldingsCellAction(const THoldingsModel& Model, int Row, int Column, const THoldingsCellActions& Actions);

// Makes a holdings list (its model in Model, the view named "TLInfo") as the main window and the
// holdings detail show it, and adds it to Layout, stretching: read-only rows selected whole, the
// model's row colours kept on the selected row, the hidden dividend-mode column, and columns as
// wide as their titles and widest figures that share the view's width.
QTreeView* AddHoldingsView(QWidget* Parent, QBoxLayout* Layout, THoldingsModel*& Model);
// Refills a holdings list through Fill (a reload after a change of the account's files) and keeps
// the user's place: the fund that was selected is selected again, found by its code (the summary
// row stays selected), the yellow highlight follows it, and both scroll positions stay.
void RefillKeepingPlace(QTreeView* View, THoldingsModel* Model, const std::function<void()>& Fill);

// Values Holdings at the saved latest net values; when there are any, Hint says their date
// ("最新净值的日期是：..."). Returns that date, 0 when none is saved (the hint then stays).
int32_t ApplyLatestNavToHint(TArrCCMXRecord& Holdings, QLabel* Hint);
// Refills a holdings list with Holdings and each fund's purchase and redemption status (no status
// when its file cannot be read), keeping the user's place; ShowAll also shows the funds of no shares.
void FillHoldingsView(QTreeView* View, THoldingsModel* Model, const TArrCCMXRecord& Holdings, bool ShowAll);
// A click on a cell of a holdings list: its row turns yellow and the cell's action runs.
void RunClickedHoldingsCell(THoldingsModel& Model, const QModelIndex& Index, const THoldingsCellActions& Actions);
// "导出数据至EXCEL" of a holdings list: asks "您确定要将基金帐户持仓明细数据导出至EXCEL表中？", then
// exports the model's sheet (an error is shown); CentreLastRow, when above 0, replaces the sheet's
// last centred row.
void ExportHoldingsSheet(const THoldingsModel& Model, int CentreLastRow = 0);

// The link under the account book's title bar that opens the data server's help on the account book.
QLabel* MakeAccountHelpLink(QWidget* Parent);
// The bar above a holdings list: its text on the left (plain text), "显示持有份额为零的基金" and
// "导出数据至EXCEL" on the right.
QLabel* MakeHoldingsHintBar(QWidget* Parent, const char* Name, const QString& Text, QCheckBox*& ShowZero,
                            QPushButton*& Export);
