#pragma once
// The estimate list's model: one row per estimate record shown, read straight from the loaded
// estimate data (no item per cell). Rows are rebuilt as a whole at each refresh: every record in
// file order (the list ends after a record with a negative previous net value, which keeps only
// its number, code and name), or only the followed funds in the order they were followed. The
// "加入对比" mark of each row is taken from the chart selection at the refresh and toggled by a
// click, as the cell of the grid would be.
#include <string>
#include <vector>

#include "records/uEstimateFiles.h"
#include "uRecordTableModel.h"

class TEstimateListModel : public TRecordTableModel {
    Q_OBJECT
public:
    enum Column { colNo, colCode, colName, colPrevNav, colTodayNav, colTodayGrowth, colEstNav, colEstGrowth,
                  colDeviation, colChart, colCompare, ColumnCount };
    enum class TCompareMark { None, Off, On };   // "", "×", "√"

    explicit TEstimateListModel(QObject* Parent = nullptr);

    // Data must outlive the model's use of it (the window owns both).
    void Refresh(const TAFundEstimateData* Data, const TFundSSJJGSData& Followed, bool OnlyFollowed,
                 const TBFundEstimateData& Selection);

    int RowCount() const { return int(FRows.size()); }
    // The record shown in a row (nullptr for none).
    const TAEstimate_Lists* Record(int Row) const;
    TCompareMark CompareMark(int Row) const;
    void SetCompareMark(int Row, TCompareMark Mark);
    QString Text(int Row, int Column) const { return CellText(Row, Column); }

protected:
    int RecordCount() const override { return int(FRows.size()); }
    QString CellText(int Row, int Column) const override;
    QVariant CellRaw(int Row, int Column) const override;
    bool RowMarked(int Row) const override;

private:
    struct TRow {
        int Record = -1;
        bool CodeOnly = false;   // the record with a negative previous net value that ends the list
        bool Followed = false;
        TCompareMark Compare = TCompareMark::None;
    };
    const TAFundEstimateData* FData = nullptr;
    std::vector<TRow> FRows;
    bool FMarkFollowed = false;
};
