#pragma once
// The model of the large tables (market tables, trade lists, estimates): a flat table whose cells
// are read straight from the records a subclass holds, so a table of many thousand rows creates no
// object per cell. Each cell offers its display text, its raw value (RawRole: the number or text the
// display text was made from, for painting rules and tests) and its alignment; a row may be marked
// (RowMarkRole) for the delegate to paint. Columns carry a title and an optional band title
// (BandRole on the horizontal header) for tables whose headers are grouped.
#include <QAbstractItemModel>
#include <QString>
#include <vector>

struct TRecordColumn {
    QString Title;
    QString Band;   // empty: the column has no band
    Qt::Alignment Align = Qt::AlignCenter;
};

class TRecordTableModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Roles {
        RawRole = Qt::UserRole + 1,   // cells: the raw value; header: -
        RowMarkRole,                  // cells: true when the row is marked
        BandRole,                     // horizontal header: the band title
    };

    explicit TRecordTableModel(std::vector<TRecordColumn> Columns, QObject* Parent = nullptr);

    QModelIndex index(int Row, int Column, const QModelIndex& Parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& Child) const override;
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    bool hasChildren(const QModelIndex& Parent = QModelIndex()) const override;

    const std::vector<TRecordColumn>& Columns() const { return FColumns; }

    // Rebuilds the rows inside one reset (the begin/end update of a whole refresh).
    template <typename Fn>
    void Rebuild(Fn&& Change) {
        beginResetModel();
        Change();
        endResetModel();
    }
    // The rows stay, their texts changed (a repaint of every cell).
    void CellsChanged();

protected:
    virtual int RecordCount() const = 0;
    virtual QString CellText(int Row, int Column) const = 0;
    virtual QVariant CellRaw(int Row, int Column) const { return CellText(Row, Column); }
    virtual bool RowMarked(int Row) const { return false; }

private:
    std::vector<TRecordColumn> FColumns;
};
