#pragma once
// The page table: a small fixed-row table (QTreeWidget used as a flat grid) with banded headers,
// the shared cell painter and the helpers every page frame uses to fill it: set a cell, empty the
// value cells before a fill, fit the table's height to its rows. Rows grow with their text when
// word wrap is on. Clicks on cells are reported only for mouse clicks, so links act only then.
#include <QTreeWidget>

#include "kit/uBandedHeader.h"
#include "kit/uF10CellDelegate.h"

class TF10Grid : public QTreeWidget {
    Q_OBJECT
public:
    explicit TF10Grid(QWidget* parent = nullptr, const QString& Name = QString());

    // Columns with their widths and titles (titles may be empty when the table shows bands only).
    void SetColumns(const QList<int>& Widths, const QStringList& Titles = {});
    void SetBands(const QVector<TBand>& Bands, bool ShowColumnTitles);
    void SetBand(const QString& Caption, bool ShowColumnTitles);
    TBandedHeader* Bands() const { return FHeader; }
    // Fixed rows: the row titles at their columns, the rest empty.
    void AddRow(const QStringList& Cells);
    void SetFixedRows(const QList<QStringList>& Rows);
    void SetCell(int Row, int Column, const QString& Text);
    QString CellText(int Row, int Column) const;
    // The text a cell shows (after the "-" rule and the table's hook).
    QString ShownText(int Row, int Column) const;
    // The lines a table puts on the clipboard: the column titles, then every row's shown texts,
    // each text followed by one tab.
    QString HeaderLine() const;
    QString RowLine(int Row) const;
    // Empties the value cells of every row: the columns 1, 3, ... (the titles stay).
    void ClearValueColumns();
    // Empties one column of every row.
    void ClearColumn(int Column);
    // The bottom of the last row in the table's own coordinates (0 without rows: the header's bottom).
    int RowsBottom() const;
    // The height that shows every row: bottom of the last row, the frame and Extra.
    int HeightOfRows(int Extra = 3) const;
    // Height := HeightOfRows(Extra).
    void FitHeightToRows(int Extra = 3);
    void SetNoScrollBars();
    void SetColumnAlignment(int Column, Qt::Alignment Align);
    Qt::Alignment ColumnAlignment(int Column, Qt::Alignment Default) const;

    TCellRules Rules;
    TCustomDrawCell OnCustomDrawCell;
    QMap<int, Qt::Alignment> ColumnAlign;

signals:
    // A mouse click on a cell (never a keyboard move).
    void CellClicked(int Row, int Column);
    // The focused row changed (by mouse, keyboard or program); -1 for none.
    void NodeChanged(int OldRow, int NewRow);

protected:
    void keyboardSearch(const QString&) override {}   // typed keys go to the code-lookup wizard
    // After every new layout of the rows (new width, texts or columns): a table without a vertical
    // scroll bar that its layout sizes never gets less height than its rows, and a change of the
    // rows' height asks the page to lay its panels out again.
    void updateGeometries() override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TBandedHeader* FHeader;
    int FRowsHeight = -1;
};
