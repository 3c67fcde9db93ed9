#pragma once
// The model of a table of the account book whose rows are records of one type, held in a vector
// in the order shown: SetRows replaces them all inside one reset; the subclass gives the cells.
#include <vector>

#include "uRecordTableModel.h"

template <typename TRowType>
class TRowsModel : public TRecordTableModel {
public:
    using TRow = TRowType;
    using TRecordTableModel::TRecordTableModel;

    void SetRows(std::vector<TRow> Rows) {
        Rebuild([&] { FRows = std::move(Rows); });
    }
    const std::vector<TRow>& Rows() const { return FRows; }
    QString Text(int Row, int Column) const { return CellText(Row, Column); }

protected:
    int RecordCount() const override { return static_cast<int>(FRows.size()); }

    std::vector<TRow> FRows;
};
