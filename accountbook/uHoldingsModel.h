#pragma once
// THoldingsModel: the holdings table of the account main window as a flat item model over the
// folded holding records. It keeps the records, the indexes of the rows shown and their figures
// at the latest net values, and formats a cell only when the view asks for it; the last row is
// the summary of all rows shown. The texts, colours and link marks of the cells are the table's
// look (links blue and underlined, day and total profit red or green, paused or closed status red,
// the summary row orange, the clicked row yellow).
#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

#include "uDefTypes.h"
#include "uFundSsgk.h"
#include "uHoldings.h"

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
