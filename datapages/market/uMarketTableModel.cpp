/*
 * Feeds the model from the frame's text and raw functions and its row count, each swapped inside
 * Rebuild; a negative count becomes 0, and a missing raw function falls back to the cell's text.
 */
#include "market/uMarketTableModel.h"

TMarketTableModel::TMarketTableModel(std::vector<TRecordColumn> Columns, QObject* Parent)
    : TRecordTableModel(std::move(Columns), Parent) {
    KeepTexts();
}

void TMarketTableModel::SetSource(TTextFn TextFn, TRawFn RawFn) {
    Rebuild([&] {
        FText = std::move(TextFn);
        FRaw = std::move(RawFn);
    });
}

void TMarketTableModel::Reset(int Rows) {
    Rebuild([&] { FRows = Rows < 0 ? 0 : Rows; });
}

QVariant TMarketTableModel::CellRaw(int Row, int Column) const {
    return FRaw ? FRaw(Row, Column) : QVariant(Text(Row, Column));
}
