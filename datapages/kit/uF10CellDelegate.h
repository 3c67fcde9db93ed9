#pragma once
// The one cell painter of the page tables. A cell's look is worked out by a pure function
// (DefaultCellLook: label colour, stripes, selection colour, "-" for empty or zero texts), then
// handed to the table's own custom-draw hook, which may add what its page needs (links, rise and
// fall colours, focus marks) before the delegate paints it. Tests call the function directly.
#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

#include <functional>
#include <set>

#include "uCellTextCache.h"
#include "uColumnFit.h"

struct TCellLook {
    QString Text;            // the text shown (after the "-" rule)
    QColor Background;
    QColor Foreground = Qt::black;
    bool Underline = false;
    bool Bold = false;
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
};

// Starts painting a cell of Look: saves the painter, fills the cell's background and sets the
// cell's font (the view's, underlined and bold as Look says; returned) and text colour. The
// caller draws the text and grid lines, then restores the painter.
class QPainter;
class QStyleOptionViewItem;
QFont BeginCellPaint(QPainter* Painter, const QStyleOptionViewItem& Option, const TCellLook& Look);

// Rules a table applies to all its cells; the defaults are those of the fund pages.
struct TCellRules {
    std::set<int> LabelColumns;        // row-title columns: label colour, no stripes, no "-"
    bool DashZero = true;              // "0", "0.00", "0.00%" show "-"
    bool DashEmpty = true;             // "" shows "-"
    bool Stripes = true;               // even rows EEFFFF, odd rows white
    Qt::Alignment ValueAlign = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment LabelAlign = Qt::AlignLeft | Qt::AlignVCenter;
    int RowPadding = 5;                // a row is this much higher than its text
};

TCellLook DefaultCellLook(const TCellRules& Rules, int Row, int Column, bool Selected, const QString& Text);

// Hook of a table: adjust the look of one cell (row, column, selected state given).
using TCustomDrawCell = std::function<void(int Row, int Column, bool Selected, TCellLook& Look)>;

class TF10Grid;

class TF10CellDelegate : public QStyledItemDelegate, public ICellTextSpace {
    Q_OBJECT
public:
    explicit TF10CellDelegate(TF10Grid* Grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The look a cell gets, with the table's hook applied.
    TCellLook LookOf(const QModelIndex& index, bool Selected) const;
    int TextMargins() const override { return 8; }

private:
    TF10Grid* FGrid;
    mutable TCellTextCache FTexts;   // texts shaped and row heights measured once per font and width
};
