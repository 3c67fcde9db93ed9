#include "market/uMarketCellDelegate.h"

#include <QPainter>

#include "kit/uPageColors.h"
#include "uCharAdvances.h"

QString ShownCellText(const QFontMetrics& Metrics, const QString& Text, int Width) {
    if (Metrics.horizontalAdvance(Text) <= Width) return Text;
    return Metrics.elidedText(Text, Qt::ElideRight, Width);
}

TMarketCellDelegate::TMarketCellDelegate(QObject* Parent) : QStyledItemDelegate(Parent) {}

TMarketCellDelegate::~TMarketCellDelegate() = default;

TCellLook TMarketCellDelegate::LookOf(const QModelIndex& index, bool Selected) const {
    TCellLook look;
    look.Text = index.data(Qt::DisplayRole).toString();
    const QVariant a = index.data(Qt::TextAlignmentRole);
    look.Align = a.isValid() ? Qt::Alignment(a.toInt()) : (Qt::AlignLeft | Qt::AlignVCenter);
    look.Align |= Qt::AlignVCenter;
    look.Background = WinColor(Selected ? PageColor::Selected : (index.row() % 2 ? PageColor::OddRow : PageColor::EvenRow));
    if (OnCustomDrawCell) OnCustomDrawCell(index.row(), index.column(), Selected, look);
    return look;
}

void TMarketCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const TCellLook look = LookOf(index, selected);
    const QFont f = BeginCellPaint(painter, option, look);
    const QRect textRect = option.rect.adjusted(2, 0, -2, 0);
    // A whole text may pass its whole-pixel width by a fraction of a pixel: it is drawn unclipped
    // into the cell's margin rather than losing its last digit.
    // A text whose bound (the sum of its characters' advances) fits is whole without measuring
    // it, as the column fit found it: most cells, their column fitted to its widest figure.
    const int bound = AdvancesOf(f).Bound(look.Text);
    const bool whole = bound >= 0 && bound <= textRect.width();
    FTexts.Draw(painter, textRect, int(look.Align) | Qt::TextDontClip,
                whole ? look.Text : FTexts.Shown(f, textRect.width(), look.Text, &ShownCellText));
    // The grid lines: the cell's right column and bottom row of pixels.
    const QRect& r = option.rect;
    const QColor grid = WinColor(PageColor::GridLine);
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), grid);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), grid);
    painter->restore();
}

TCharAdvances& TMarketCellDelegate::AdvancesOf(const QFont& Font) const {
    // A link's underline does not change its advances; the few fonts of a table are kept.
    for (const auto& a : FAdvances)
        if (a->Font() == Font) return *a;
    if (FAdvances.size() >= 8) FAdvances.clear();
    return *FAdvances.emplace_back(std::make_unique<TCharAdvances>(Font));
}

QSize TMarketCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The text's whole-pixel width and the margins it is painted with.
    const QString text = index.data(Qt::DisplayRole).toString();
    return QSize(QFontMetrics(option.font).horizontalAdvance(text) + TextMargins(), RowHeight);
}
