/*
 * Works out how one table cell looks from the model's roles and the table's rules, then paints
 * that look. ListCellLook applies its rules in a fixed order, and a later rule overrides an
 * earlier one: link colour beats rise/fall colour, and selection beats the row mark, which beats
 * the stripe. The paint method and sizeHint use the same font choice and the same side margins, so
 * a column sized from sizeHint fits the painted text.
 */
#include "uListCellDelegate.h"

#include <QPainter>

#include "uRecordTableModel.h"

namespace {

// Only the numeric variant types count as numbers, so a string "0" or an invalid variant gets no
// dash and no rise/fall colour.
bool RawNumber(const QVariant& Raw, double& Value) {
    switch (Raw.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong:
        Value = Raw.toDouble();
        return true;
    default:
        return false;
    }
}

}  // namespace

TListCellLook ListCellLook(const TListCellRules& Rules, const QModelIndex& Index, bool Selected) {
    TListCellLook look;
    const int col = Index.column();
    look.Text = Index.data(Qt::DisplayRole).toString();
    const QVariant align = Index.data(Qt::TextAlignmentRole);
    if (align.isValid()) look.Align = Qt::Alignment(align.toInt());
    double raw = 0;
    const bool isNumber = RawNumber(Index.data(TRecordTableModel::RawRole), raw);
    // The dash replaces the display text before the link check runs, so a zero in a link column
    // still shows "-" in blue and underlined.
    if (isNumber && raw == 0 && Rules.DashZeroColumns.count(col)) look.Text = QStringLiteral("-");
    if (isNumber && Rules.RiseFallColumns.count(col)) {
        // With ZeroIsRise false, a raw value of 0 matches neither branch and keeps the default
        // black.
        if (raw > 0 || (raw == 0 && Rules.ZeroIsRise)) look.Foreground = QColor(255, 0, 0);
        else if (raw < 0) look.Foreground = QColor(0, 128, 0);
    }
    if (Rules.LinkColumns.count(col) && !look.Text.isEmpty()) {
        look.Foreground = QColor(0, 0, 255);
        look.Underline = true;
    }
    // Rows are numbered from zero, so rows 1, 3, 5 and so on take the stripe.
    if (Rules.Stripes && Index.row() % 2 == 1) look.Background = Rules.StripeColor;
    if (Index.data(TRecordTableModel::RowMarkRole).toBool()) look.Background = Rules.MarkColor;
    if (Selected && Rules.ShowSelection) look.Background = Rules.SelectionColor;
    return look;
}

void TListCellDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    const TListCellLook look = ListCellLook(FRules, Index, Option.state.testFlag(QStyle::State_Selected));
    Painter->save();
    const QRect r = Option.rect;
    Painter->fillRect(r, look.Background);
    QFont f = FHasRowFont ? FRowFont : Option.font;
    f.setUnderline(look.Underline);
    Painter->setFont(f);
    Painter->setPen(look.Foreground);
    // The text is inset by kTextMargin (3 px) on each side, which is the 6 px that TextMargins
    // adds in sizeHint.
    FTexts.Draw(Painter, r.adjusted(kTextMargin, 0, -kTextMargin, 0), int(look.Align), look.Text);
    Painter->setPen(FRules.GridColor);
    // Only the bottom and right edges are drawn; the cells above and to the left supply the other
    // two lines.
    Painter->drawLine(r.bottomLeft(), r.bottomRight());
    Painter->drawLine(r.topRight(), r.bottomRight());
    Painter->restore();
}

QSize TListCellDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    const QFontMetrics fm(FHasRowFont ? FRowFont : Option.font);
    const QString text = Index.data(Qt::DisplayRole).toString();
    // The text and the margins it is painted with: the width the column fit gives it.
    return QSize(fm.horizontalAdvance(text) + TextMargins(), fm.height() + 4);
}
