#pragma once
// The one cell painter of the large tables. Every cell starts from the stripes (white for odd row
// indexes, RGB 255,255,238 for even ones) and the selected row's colour (RGB 255,242,230, also
// without focus), with the model's text and alignment; the table's hook then adds what its page
// needs (links, rise and fall, status colours, yellow watched and focused rows). Grid lines are
// drawn on the right and bottom edge of each cell. The look is a pure function of the cell, so
// tests ask LookOf without painting.
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

#include "kit/uF10CellDelegate.h"   // TCellLook

class QFontMetrics;
class TCharAdvances;

// The text a cell of Width pixels shows: the whole text when its advance (the whole-pixel measure
// the column fit uses) fits, else the text elided on the right. Eliding by the fractional width
// instead would cut figures the fit made exactly wide enough.
QString ShownCellText(const QFontMetrics& Metrics, const QString& Text, int Width);

using TMarketDrawCell = std::function<void(int Row, int Column, bool Selected, TCellLook& Look)>;

class TMarketCellDelegate : public QStyledItemDelegate, public ICellTextSpace {
    Q_OBJECT
public:
    explicit TMarketCellDelegate(QObject* Parent = nullptr);
    ~TMarketCellDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    TCellLook LookOf(const QModelIndex& index, bool Selected) const;
    int TextMargins() const override { return 4; }

    TMarketDrawCell OnCustomDrawCell;
    int RowHeight = 18;

private:
    TCharAdvances& AdvancesOf(const QFont& Font) const;
    mutable TCellTextCache FTexts;   // shown (elided) texts and their shapes, made once per font and width
    mutable std::vector<std::unique_ptr<TCharAdvances>> FAdvances;   // per font painted with
};
