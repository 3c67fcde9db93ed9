/*
 * Works out how each table cell looks and paints it. DefaultCellLook turns the table's rules into
 * a look. LookOf adds the column's own alignment and the table's hook. paint and sizeHint both use
 * that look, so the text that is drawn and the text that is measured for the row height are the
 * same.
 */
#include "kit/uF10CellDelegate.h"

#include <QPainter>

#include "kit/uF10Grid.h"
#include "kit/uPageColors.h"
#include "kit/uPageFormat.h"

TCellLook DefaultCellLook(const TCellRules& Rules, int Row, int Column, bool Selected, const QString& Text) {
    TCellLook look;
    look.Text = Text;
    // Label columns return early: they skip the selection colour, the stripes and the "-" rule.
    if (Rules.LabelColumns.count(Column)) {
        look.Background = WinColor(PageColor::Label);
        look.Align = Rules.LabelAlign;
        return look;
    }
    look.Align = Rules.ValueAlign;
    if (Selected)
        look.Background = WinColor(PageColor::Selected);
    else if (Rules.Stripes)
        look.Background = WinColor(Row % 2 == 0 ? PageColor::EvenRow : PageColor::OddRow);
    else
        look.Background = WinColor(PageColor::OddRow);
    // Empty text follows DashEmpty. Non-empty text follows DashZero together with
    // PageText::IsDashText, so "0" can become "-" while a blank cell stays blank if DashEmpty is
    // off.
    if (Text.isEmpty() ? Rules.DashEmpty : (Rules.DashZero && PageText::IsDashText(Text, false)))
        look.Text = QStringLiteral("-");
    return look;
}

TF10CellDelegate::TF10CellDelegate(TF10Grid* Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

TCellLook TF10CellDelegate::LookOf(const QModelIndex& index, bool Selected) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    TCellRules rules = FGrid->Rules;
    // The column's own alignment replaces both the value and the label default, so a label column
    // set to centre is centred too.
    rules.ValueAlign = FGrid->ColumnAlignment(index.column(), rules.ValueAlign);
    rules.LabelAlign = FGrid->ColumnAlignment(index.column(), rules.LabelAlign);
    TCellLook look = DefaultCellLook(rules, index.row(), index.column(), Selected, text);
    // The hook runs last and sees the look after the "-" rule, so it may still change the text or
    // colours.
    if (FGrid->OnCustomDrawCell) FGrid->OnCustomDrawCell(index.row(), index.column(), Selected, look);
    return look;
}

QFont BeginCellPaint(QPainter* Painter, const QStyleOptionViewItem& Option, const TCellLook& Look) {
    Painter->save();
    Painter->fillRect(Option.rect, Look.Background);
    QFont f = Option.font;
    f.setUnderline(Look.Underline);
    f.setBold(Look.Bold);
    Painter->setFont(f);
    Painter->setPen(Look.Foreground);
    return f;
}

void TF10CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const TCellLook look = LookOf(index, selected);
    BeginCellPaint(painter, option, look);
    // The 4-pixel inset on each side gives the 8 pixels that TextMargins reports and that sizeHint
    // subtracts.
    const QRect textRect = option.rect.adjusted(4, 1, -4, -1);
    FTexts.Draw(painter, textRect, int(look.Align) | Qt::TextWordWrap, look.Text);
    painter->setPen(WinColor(PageColor::GridLine));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

QSize TF10CellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QFontMetrics fm(option.font);
    const int padding = FGrid->Rules.RowPadding;
    const int minHeight = fm.height() + padding;
    const int width = FGrid->header()->sectionSize(index.column());
    // With wrapping off, or a column of 8 pixels or less (no text width left after the margins),
    // the row is one line high: font height plus RowPadding, for example 12 + 5 = 17.
    if (!FGrid->wordWrap() || width <= 8) return QSize(width, minHeight);
    const TCellLook look = LookOf(index, false);
    // The text is wrapped at the column's width less 8. For example, three lines of 12 pixels give
    // 36 + 5 = 41, which is more than 17.
    const int textHeight = FTexts.TextHeight(option.font, width - 8, Qt::TextWordWrap | int(look.Align), look.Text);
    return QSize(width, std::max(minHeight, textHeight + padding));
}
