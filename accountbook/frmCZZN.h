#pragma once
// TCZZN: the trade list of an account. It lists the trades that pass a filter by fund, by trade
// type and by period, with each trade's amount, fee, cost and break-even net value and its value
// at the latest net value; a trade is modified through its trade dialog or deleted, and the list
// can be exported to a spreadsheet.
//
// The trades are held in file order; the rows are indexes into them (newest first when the list
// opens, in file order after a change). A change is one read-modify-write of the trade file under
// the account's lock, applied to the file as it is now; a failed write says so and changes
// neither the file nor the list.
//
// Every write of the account's files, by this process or another, reloads the list: the filter
// stays (a period that spanned every trade widens to span the new ones), the row order keeps its
// kind, and the selected trade stays selected with the scroll position unchanged.
#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "uDefTypes.h"
#include "uRowsModel.h"
#include "uTradeEdit.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class TListCellDelegate;
class TRecordTreeView;

// A row of the trade list: the trade, the fund's latest unit net value (0: none), the trade's
// position in the file, and its figures.
struct TTradeListRow {
    TAllRecord Trade;
    double Latest = 0;
    size_t Index = 0;
    TTradeFigures Figures;
};

class TTradeListModel : public TRowsModel<TTradeListRow> {
    Q_OBJECT
public:
    enum Column {
        colType = 0, colName, colCode, colRadar, colDate, colNav, colAmount, colShares, colRate, colFee,
        colDividendMode, colCost, colBreakEven, colLatest, colLatestValue, colModify, colDelete, colSeq,
        ColumnCount
    };
    explicit TTradeListModel(QObject* Parent = nullptr);

protected:
    QString CellText(int Row, int Column) const override;
    QVariant CellRaw(int Row, int Column) const override;
};

class TCZZN : public QDialog {
    Q_OBJECT
public:
    explicit TCZZN(QWidget* Owner = nullptr);

    std::string AccountPrefix;
    AccountHeader Header;
    TArrAllRecord Trades;             // file order
    std::vector<size_t> Order;        // the order the rows follow (indexes into Trades)
    TTradeFilter Filter;
    bool RowClicked = false;
    bool SelectionShown = false;

    QComboBox* RzFundName;
    QComboBox* RzTradeKind;
    QDateEdit* RzSDate;
    QDateEdit* RzEDate;
    QPushButton* RzQuery;
    QPushButton* DataExport;
    TRecordTreeView* TLInfo;
    TTradeListModel* Model;
    TListCellDelegate* Delegate;
    QLabel* NoteLabel;

    // Opens the list of the account for a fund name ("所有基金": all funds; "": the box's text).
    // False when the trade file cannot be read (the error is shown).
    bool Entry(const std::string& Prefix, const QString& FundName);
    void FillList();
    // Reads the trade file again and shows it, keeping the user's place.
    void Reload();
    void RzQueryClick();
    void DataExportClick();
    void TLInfoClick(int Row, int Column);
    // Modify and delete of the row's trade, each after its question.
    void ModifyRow(int Row);
    void DeleteRow(int Row);
    QStringList ExportLines() const;

    // Replaceable in tests.
    std::function<int(QDialog& Dialog)> ExecDialog;
    std::function<void(const std::string& Code, const std::string& Name)> ShowNetValue;
    std::function<void(const std::string& Code, const std::string& Name)> ShowSales;
    std::function<void(const std::string& Name)> SearchWeb;

private:
    bool LoadFile();
    // Order as the list opens: newest first, trades of one date in file order.
    void SortNewestFirst();
    // Fund-name box: "所有基金" and the names of the trades in row order, keeping the text shown.
    void FillFundNames();
    bool NewestFirst = true;            // the row order's kind (else file order)
    std::pair<int32_t, int32_t> Span;   // oldest and newest trade date when the file was last read
    // Applies Change to the trade file as it is now (read-modify-write under the account's lock), at
    // the position of the trade this list shows at Index, and shows the file afterwards; a failure
    // is shown and writes nothing.
    bool Store(size_t Index, const std::function<bool(TArrAllRecord& File, size_t At)>& Change);
    void ResetOrderToFile();
    // The file position of Row's trade, once the user agreed to Verb it (修改 / 删除) and all
    // that goes with it; false when the row shows no trade of the file or the user said no.
    bool ConfirmRowChange(int Row, const QString& Verb, size_t& Index) const;
};
