#pragma once
// The one cell painter of the large tables. A cell's look is worked out by a pure function
// (ListCellLook) from the model's roles (display text, raw value, row mark, alignment) and the
// table's rules: stripes, the colour of marked rows and of the selected row, red rises and green
// falls, "-" for a raw value of exactly zero, blue underlined link cells. The delegate paints it
// with a thin grid line. Tests call the function directly.
#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <set>

#include "uCellTextCache.h"
#include "uColumnFit.h"

struct TListCellRules {
    std::set<int> LinkColumns;       // non-empty text: blue, underlined (cells that act on a click)
    std::set<int> DashZeroColumns;   // a raw value of exactly 0 shows "-"
    std::set<int> RiseFallColumns;   // raw value > 0 red, < 0 green
    bool ZeroIsRise = false;         // in RiseFallColumns a raw value of exactly 0 is red too
    bool Stripes = false;            // odd rows in StripeColor
    QColor StripeColor = QColor(238, 255, 255);
    QColor MarkColor = QColor(255, 255, 0);        // rows whose RowMarkRole is true
    bool ShowSelection = true;                      // paint the selected row in SelectionColor
    QColor SelectionColor = QColor(255, 255, 0);
    QColor GridColor = QColor(192, 192, 192);
};

struct TListCellLook {
    QString Text;
    QColor Background = Qt::white;
    QColor Foreground = Qt::black;
    bool Underline = false;
    Qt::Alignment Align = Qt::AlignCenter;
};

TListCellLook ListCellLook(const TListCellRules& Rules, const QModelIndex& Index, bool Selected);

class TListCellDelegate : public QStyledItemDelegate, public ICellTextSpace {
    Q_OBJECT
public:
    explicit TListCellDelegate(QObject* Parent = nullptr) : QStyledItemDelegate(Parent) {}
    TListCellRules& Rules() { return FRules; }
    const TListCellRules& Rules() const { return FRules; }
    // The font of every row (e.g. a 15-pixel Song face); unset: the view's font.
    void SetRowFont(const QFont& Font) { FRowFont = Font; FHasRowFont = true; }

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    int TextMargins() const override { return 2 * kTextMargin; }
    QFont TextFont(const QFont& ViewFont) const override { return FHasRowFont ? FRowFont : ViewFont; }
    static constexpr int kTextMargin = 3;

private:
    TListCellRules FRules;
    QFont FRowFont;
    bool FHasRowFont = false;
    mutable TCellTextCache FTexts;   // shaped once, drawn at every paint
};
