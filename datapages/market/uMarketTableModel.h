#pragma once
// The market tables' binding of the large-table model: their cells come from two functions the
// frame supplies (display text, raw value), over a row count given at each reset; the texts are
// kept once made (formatting a figure costs more than reading it), and only the rows shown are
// formatted: the column fit asks the frame for the few texts that may widen a column.
#include <functional>

#include "uColumnFit.h"
#include "uRecordTableModel.h"

class TMarketTableModel : public TRecordTableModel, public IColumnFitTexts {
    Q_OBJECT
public:
    using TTextFn = std::function<QString(int Row, int Column)>;
    using TRawFn = std::function<QVariant(int Row, int Column)>;
    using TFitFn = std::function<bool(int Column, int Rows, QStringList& Texts)>;

    explicit TMarketTableModel(std::vector<TRecordColumn> Columns, QObject* Parent = nullptr);

    // The cells' sources; called on the window thread only.
    void SetSource(TTextFn Text, TRawFn Raw);
    // A new set of rows (one model reset): the functions are asked again for every cell shown.
    void Reset(int Rows);
    // The texts that may widen a column, for the column fit (see IColumnFitTexts).
    void SetFitTexts(TFitFn Fit) { FFit = std::move(Fit); }
    bool ColumnFitTexts(int Column, int Rows, QStringList& Texts) const override {
        return FFit && FFit(Column, Rows, Texts);
    }

protected:
    int RecordCount() const override { return FRows; }
    QString CellText(int Row, int Column) const override { return FText ? FText(Row, Column) : QString(); }
    QVariant CellRaw(int Row, int Column) const override;

private:
    TTextFn FText;
    TRawFn FRaw;
    TFitFn FFit;
    int FRows = 0;
};
