#pragma once
// The rows of the screening's result grid as a table model over the result records: 25 columns
// (code, name, then one column per condition), texts made on demand, no item per cell. Column
// titles are set as the conditions are first used. RawRole gives the unformatted value.
#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

#include "uChooseFundLogic.h"

class TChooseResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 2 + ChooseConditionCount;
    static constexpr int RawRole = Qt::UserRole + 1;

    explicit TChooseResultModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setRows(std::vector<TFundResult_Fund> rows);
    void clearRows();
    void setColumnTitle(int column, const QString& title);
    const TFundResult_Fund& row(int r) const { return FRows[static_cast<size_t>(r)]; }

    // Text of a cell as the grid shows it: growth "%-.2n" with "%", ratings "%-.0d".
    static QString cellText(const TFundResult_Fund& fund, int column);

private:
    std::vector<TFundResult_Fund> FRows;
    QStringList FTitles;
};
