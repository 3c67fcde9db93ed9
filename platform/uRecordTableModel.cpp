/*
 * Serves a flat table to Qt's views. Every index lies under the invalid root, and each cell's
 * roles are answered by the subclass's RecordCount, CellText, CellRaw and RowMarked. Column
 * titles, bands and alignments come from the column list given at construction. When texts are
 * kept, Text caches each made display text in blocks of kBlockRows rows per column, allocated on
 * first read; Rebuild and CellsChanged drop that cache before views read again.
 */
#include "uRecordTableModel.h"

#include "uCellAlignment.h"

TRecordTableModel::TRecordTableModel(std::vector<TRecordColumn> Columns, QObject* Parent)
    : QAbstractItemModel(Parent), FColumns(std::move(Columns)) {}

QModelIndex TRecordTableModel::index(int Row, int Column, const QModelIndex& Parent) const {
    // Any valid parent is refused because the table is flat; a row or column outside the table
    // yields the invalid index.
    if (Parent.isValid() || Row < 0 || Column < 0 || Row >= RecordCount() || Column >= int(FColumns.size()))
        return {};
    return createIndex(Row, Column);
}

QModelIndex TRecordTableModel::parent(const QModelIndex&) const { return {}; }

int TRecordTableModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : RecordCount(); }

int TRecordTableModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : int(FColumns.size());
}

bool TRecordTableModel::hasChildren(const QModelIndex& Parent) const {
    return !Parent.isValid() && RecordCount() > 0;
}

QVariant TRecordTableModel::data(const QModelIndex& Index, int Role) const {
    // Indexes of another model are rejected, and the row is checked against the current
    // RecordCount, so an index from before a shrink returns no data.
    if (!Index.isValid() || Index.model() != this || Index.row() >= RecordCount() ||
        Index.column() >= int(FColumns.size()))
        return {};
    switch (Role) {
    case Qt::DisplayRole:
        return Text(Index.row(), Index.column());
    case RawRole:
        return CellRaw(Index.row(), Index.column());
    case RowMarkRole:
        return RowMarked(Index.row());
    case Qt::TextAlignmentRole:
        // Cells take their column's horizontal alignment and are always centred vertically; the
        // header uses HeaderAlign alone.
        return AlignmentData(FColumns[size_t(Index.column())].Align | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TRecordTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    // The vertical header has nothing to show: rows carry no titles.
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= int(FColumns.size())) return {};
    const TRecordColumn& c = FColumns[size_t(Section)];
    switch (Role) {
    case Qt::DisplayRole:
        return c.Title;
    case BandRole:
        return c.Band;
    case Qt::TextAlignmentRole:
        return AlignmentData(c.HeaderAlign);
    default:
        return {};
    }
}

Qt::ItemFlags TRecordTableModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TRecordTableModel::CellsChanged() {
    DropTexts();
    // An empty table emits nothing, since index(RecordCount() - 1, ...) would then be invalid.
    if (RecordCount() == 0 || FColumns.empty()) return;
    emit dataChanged(index(0, 0), index(RecordCount() - 1, int(FColumns.size()) - 1));
}

QString TRecordTableModel::Text(int Row, int Column) const {
    const int rows = RecordCount();
    if (Row < 0 || Row >= rows || Column < 0 || Column >= int(FColumns.size())) return {};
    // Without KeepTexts every read formats the text anew.
    if (!FKeepTexts) return CellText(Row, Column);
    const size_t columns = FColumns.size();
    // Slots are ordered by row block first, then column. Example: with 5 columns, row 600 column 2
    // lies in block 600/256 = 2, so its slot is 2*5+2 = 12, at position 600%256 = 88 within that
    // block.
    const size_t slot = size_t(Row / kBlockRows) * columns + size_t(Column);
    // The slot vector is sized from the row count at first use after a drop. For example, 600 rows
    // give ceil(600/256) = 3 blocks times 5 columns = 15 slots, which is why the row count may
    // change only inside Rebuild.
    if (FBlocks.empty()) FBlocks.resize((size_t(rows) + kBlockRows - 1) / kBlockRows * columns);
    std::unique_ptr<TTextBlock>& block = FBlocks[slot];
    // A block is allocated only when one of its cells is first asked for, so unseen parts of a
    // large table cost one null pointer per slot.
    if (!block) block = std::make_unique<TTextBlock>();
    const int i = Row % kBlockRows;
    // Made tells an empty text that was made from one not made yet.
    if (!block->Made[size_t(i)]) {
        block->Texts[i] = CellText(Row, Column);
        block->Made[size_t(i)] = true;
    }
    return block->Texts[i];
}

void TRecordTableModel::DropTexts() {
    // shrink_to_fit also frees the slot vector itself, and the empty vector makes Text size it
    // anew for the current row count.
    FBlocks.clear();
    FBlocks.shrink_to_fit();
}
