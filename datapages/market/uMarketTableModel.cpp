#include "market/uMarketTableModel.h"

TMarketTableModel::TMarketTableModel(std::vector<TMarketColumn> Columns, QObject* Parent)
    : QAbstractTableModel(Parent), FColumns(std::move(Columns)) {}

int TMarketTableModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : FRows;
}

int TMarketTableModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TMarketTableModel::data(const QModelIndex& Index, int Role) const {
    if (!checkIndex(Index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    switch (Role) {
    case Qt::DisplayRole: return Text(Index.row(), Index.column());
    case RawRole: return FRaw ? FRaw(Index.row(), Index.column()) : QVariant(Text(Index.row(), Index.column()));
    case Qt::TextAlignmentRole: return QVariant::fromValue(FColumns[size_t(Index.column())].Align);
    default: return {};
    }
}

QVariant TMarketTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= int(FColumns.size())) return {};
    if (Role == Qt::DisplayRole) return FColumns[size_t(Section)].Title;
    if (Role == Qt::TextAlignmentRole) return QVariant::fromValue(FColumns[size_t(Section)].HeaderAlign);
    return {};
}

Qt::ItemFlags TMarketTableModel::flags(const QModelIndex& Index) const {
    // Read-only cells; never a child row.
    if (!Index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TMarketTableModel::SetSource(TTextFn TextFn, TRawFn RawFn) {
    beginResetModel();
    FText = std::move(TextFn);
    FRaw = std::move(RawFn);
    DropTexts();
    endResetModel();
}

void TMarketTableModel::Reset(int Rows) {
    beginResetModel();
    FRows = Rows < 0 ? 0 : Rows;
    DropTexts();
    endResetModel();
}

QString TMarketTableModel::Text(int Row, int Column) const {
    if (Row < 0 || Row >= FRows || Column < 0 || Column >= int(FColumns.size()) || !FText) return {};
    const size_t columns = FColumns.size();
    const size_t slot = size_t(Row / kBlockRows) * columns + size_t(Column);
    if (FBlocks.empty()) FBlocks.resize((size_t(FRows) + kBlockRows - 1) / kBlockRows * columns);
    std::unique_ptr<TTextBlock>& block = FBlocks[slot];
    if (!block) block = std::make_unique<TTextBlock>();
    const int i = Row % kBlockRows;
    if (!block->Made[size_t(i)]) {
        block->Texts[i] = FText(Row, Column);
        block->Made[size_t(i)] = true;
    }
    return block->Texts[i];
}

void TMarketTableModel::DropTexts() {
    FBlocks.clear();
    FBlocks.shrink_to_fit();
}
