#pragma once
// The view of the large tables: a QTreeView set up as a flat grid (uniform row heights, no root
// lines, no sorting, read-only) over a TRecordTableModel, with a header that draws the band titles
// of the model's columns above their own titles, and a signal for cells that act only after a mouse
// click: moving the current cell with the keyboard changes the row but never acts.
#include <QHeaderView>
#include <QTreeView>

class TBandedHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit TBandedHeaderView(QWidget* Parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const override;
    void paintEvent(QPaintEvent* Event) override;

private:
    bool HasBands() const;
};

class TRecordTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TRecordTreeView(QWidget* Parent = nullptr);
    // Colours of the header row and of the band row.
    void SetHeaderColours(const QColor& Header, const QColor& Band);
    // Columns widen to their figures whenever the model's rows change.
    void setModel(QAbstractItemModel* Model) override;

signals:
    // A mouse click released on the cell (Row, Column) of the current row.
    void CellClicked(int Row, int Column);

private:
    TBandedHeaderView* FHeader;
};
