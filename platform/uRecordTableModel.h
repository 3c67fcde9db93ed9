#pragma once
// The one model of the large tables (the market tables of the data pages, the trade and report
// lists of the account book, the estimate list): a flat table whose cells are read on demand from
// the records a subclass holds, so a table of many thousand rows creates no object per cell. Each
// cell offers its display text, its raw value (RawRole: the number or text the display text was
// made from, for painting rules and tests; never the text itself unless the cell is text) and its
// alignment; a row may be marked (RowMarkRole) for the delegate to paint. Columns carry a title,
// its alignment and an optional band title (BandRole on the horizontal header) for tables whose
// headers are grouped. The rows keep their source's order (no sorting here). A table whose texts
// are costly to make keeps them (KeepTexts): each display text is then made once per reset, in
// blocks of rows and only where asked, so painting, the column fit and the page's own rules read a
// formatted text again without formatting it again.
#include <QAbstractItemModel>
#include <QString>

#include <bitset>
#include <memory>
#include <vector>

struct TRecordColumn {
    QString Title;
    QString Band;   // empty: the column has no band
    Qt::Alignment Align = Qt::AlignCenter;
    Qt::Alignment HeaderAlign = Qt::AlignCenter;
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
        DropTexts();
        endResetModel();
    }
    // The rows stay, their texts changed (a repaint of every cell).
    void CellsChanged();
    // The display text of a cell; empty outside the table.
    QString Text(int Row, int Column) const;

protected:
    virtual int RecordCount() const = 0;
    virtual QString CellText(int Row, int Column) const = 0;
    virtual QVariant CellRaw(int Row, int Column) const { return CellText(Row, Column); }
    virtual bool RowMarked(int Row) const { return false; }
    // Display texts are made once per reset and kept (Rebuild and CellsChanged drop them). Only
    // for tables whose cells change through those two alone.
    void KeepTexts() { FKeepTexts = true; }

private:
    static constexpr int kBlockRows = 256;
    // The texts of kBlockRows rows of one column, and which of them were made.
    struct TTextBlock {
        QString Texts[kBlockRows];
        std::bitset<kBlockRows> Made;
    };
    void DropTexts();

    std::vector<TRecordColumn> FColumns;
    bool FKeepTexts = false;
    mutable std::vector<std::unique_ptr<TTextBlock>> FBlocks;   // by row block, then column
};
