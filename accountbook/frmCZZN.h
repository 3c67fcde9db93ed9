#pragma once
// TCZZN: the trade list of an account. It lists the trades that pass a filter by fund, by trade
// type and by period, with each trade's amount, fee, cost and break-even net value and its value
// at the latest net value; a trade is modified through its trade dialog or deleted, and the list
// can be exported to a spreadsheet.
//
// The trades are held in file order; the rows are indexes into them, newest first (trades of one
// date in file order), after a change and a reload as when the list opens.
//
// Modify and delete act on the trade the user chose, known by its content, never by its row or
// file position: the question and the trade dialog run event loops, and a write heard meanwhile
// (another process, a plan purchase run, any insert, which re-sorts the file) reloads the list and
// moves every position. The change is one read-modify-write of the trade file under the account's
// lock that finds the chosen trade afresh in the file as it is now; when it is no longer there
// unchanged, the user is told and nothing is written. A failed write says so and changes neither
// the file nor the list.
//
// Every write of the account's files, by this process or another, reloads the list: the filter
// stays (a period that spanned every trade widens to span the new ones), and the selected trade
// stays selected with the scroll position unchanged.
#include <QDialog>

#include <functional>
#include <optional>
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

signals:
    // The list shows the trade file again after a write of the account's files was heard (one
    // reload for a burst of writes, by this process or another).
    void ReloadedAfterWrite();

private:
    bool LoadFile();
    // Order of the rows: newest first, trades of one date in file order.
    void SortNewestFirst();
    // Fund-name box: "所有基金" and the names of the trades in row order, keeping the text shown.
    void FillFundNames();
    std::pair<int32_t, int32_t> Span;   // oldest and newest trade date when the file was last read
    // The trade of the current row, if any.
    std::optional<TAllRecord> SelectedTrade() const;
    // Shows Trades (just read or written) in the list's order, with Select (by content) as the
    // current row and the scroll position kept.
    void ShowTrades(const std::optional<TAllRecord>& Select);
    // Applies Change to the trade file as it is now (read-modify-write under the account's lock), at
    // the position the chosen trade has there now, and shows the file afterwards with Select as the
    // current row. When the file no longer holds the chosen trade as it was, nothing is written
    // and the user is told; a failure is shown and writes nothing.
    bool Store(const TAllRecord& Chosen, const std::function<bool(TArrAllRecord& File, size_t At)>& Change,
               const std::optional<TAllRecord>& Select);
    // Row's trade (Chosen), once the user agreed to Verb it (修改 / 删除) and all that goes with
    // it; false when the row shows no trade, the user said no, or the trade went meanwhile.
    bool ConfirmRowChange(int Row, const QString& Verb, TAllRecord& Chosen);
    // Lists the dividend and split records that Change (applied to a copy of the trades at the
    // chosen trade's position) would touch and asks before anything is written; false when the
    // user declines or the chosen trade is no longer in the list.
    bool ConfirmAffected(const TAllRecord& Chosen, const QString& Verb,
                         const std::function<void(TArrAllRecord&, size_t, std::vector<TAffectedRecord>&)>& Change);
};
