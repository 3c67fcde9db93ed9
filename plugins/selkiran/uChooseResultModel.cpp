/*
 * Presents the screening's result rows as a flat table: code, name, the six growth rates, the
 * stars, then the Lipper levels. Display text shows growth with two decimals and a percent sign.
 * RawRole gives the same cells as numbers, except that code and name stay text. setRows replaces
 * all rows inside a model reset. Only the first two column titles are set at construction, and the
 * rest stay empty until setColumnTitle gives them text.
 */
#include "uChooseResultModel.h"

#include "uCellAlignment.h"
#include "base/uFormat.h"

TChooseResultModel::TChooseResultModel(QObject* parent) : QAbstractTableModel(parent) {
    for (int c = 0; c < ColumnCount; ++c) FTitles << QString();
    FTitles[0] = QStringLiteral("基金代码");
    FTitles[1] = QStringLiteral("基金名称");
}

int TChooseResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TChooseResultModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// With GrowthCount 6, columns 2..7 are growth, column 8 is the stars and column 9 onward are
// Lipper levels. Example: column 9 reads LipperLevels[0], the level of condition 8.
QString TChooseResultModel::cellText(const TFundResult_Fund& fund, int column) {
    if (column == 0) return QString::fromStdString(fund.Code);
    if (column == 1) return QString::fromStdString(fund.Name);
    if (column >= 2 && column < 2 + GrowthCount)
        return QString::fromStdString(FormatN(fund.Growth[column - 2], 2)) + QLatin1Char('%');
    if (column == 2 + GrowthCount) return QString::number(fund.Stars);
    if (column > 2 + GrowthCount && column < ColumnCount) return QString::number(fund.LipperLevels[column - 3 - GrowthCount]);
    return {};
}

QVariant TChooseResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(FRows.size()) || index.column() >= ColumnCount) return {};
    const TFundResult_Fund& f = FRows[static_cast<size_t>(index.row())];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(f, c);
    case Qt::TextAlignmentRole:
        return AlignmentData(Qt::AlignCenter);
    case RawRole:
        if (c < 2) return cellText(f, c);
        // Growth goes out as double so that sorting on RawRole compares numbers, not the formatted
        // percent text.
        if (c < 2 + GrowthCount) return static_cast<double>(f.Growth[c - 2]);
        if (c == 2 + GrowthCount) return f.Stars;
        return f.LipperLevels[c - 3 - GrowthCount];
    default:
        return {};
    }
}

QVariant TChooseResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return FTitles[section];
    if (role == Qt::TextAlignmentRole) return AlignmentData(Qt::AlignCenter);
    return {};
}

// The rows are taken by value and moved in. The reset makes attached views drop every index they
// hold into the old rows.
void TChooseResultModel::setRows(std::vector<TFundResult_Fund> rows) {
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
}

void TChooseResultModel::clearRows() { setRows({}); }

// An out-of-range column or an unchanged title returns without emitting headerDataChanged.
void TChooseResultModel::setColumnTitle(int column, const QString& title) {
    if (column < 0 || column >= ColumnCount || FTitles[column] == title) return;
    FTitles[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}
