/*
 * TF10Grid is a flat list of rows painted by TF10CellDelegate under a TBandedHeader. Text goes in
 * through SetColumns, AddRow or SetFixedRows and SetCell, and comes out as raw text (CellText) or
 * as shown text (ShownText, RowLine). For tables of up to 200 rows, each geometry update measures
 * the rows' full height. It passes any change of that height to the enclosing TChildBaseFrame, so
 * the page lays itself out again around the table.
 */
#include "kit/uF10Grid.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "uColumnFit.h"
#include "kit/uPageColors.h"
#include "kit/FrmChildBase.h"

TF10Grid::TF10Grid(QWidget* parent, const QString& Name) : QTreeWidget(parent) {
    setObjectName(Name);
    FHeader = new TBandedHeader(this);
    setHeader(FHeader);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(false);
    setWordWrap(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::Box);
    setItemDelegate(new TF10CellDelegate(this));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, WinColor(PageColor::OddRow));
    pal.setColor(QPalette::WindowText, WinColor(PageColor::Border));
    setPalette(pal);
    // A resized column rewraps its cells, so the row heights must be measured again.
    connect(FHeader, &QHeaderView::sectionResized, this, [this] { scheduleDelayedItemsLayout(); });
    KeepColumnsFitted(this);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* old) {
        // Reports the change of current row as top-level indexes, with -1 for no row.
        emit NodeChanged(old ? indexOfTopLevelItem(old) : -1, now ? indexOfTopLevelItem(now) : -1);
    });
}

void TF10Grid::SetColumns(const QList<int>& Widths, const QStringList& Titles) {
    setColumnCount(int(Widths.size()));
    QStringList titles = Titles;
    while (titles.size() < Widths.size()) titles << QString();
    setHeaderLabels(titles);
    for (int c = 0; c < Widths.size(); ++c) FHeader->resizeSection(c, Widths[c]);
    // The last column takes whatever width the table has left.
    FHeader->setStretchLastSection(true);
    FitColumnsToFigures(this);
}

void TF10Grid::SetBands(const QVector<TBand>& Bands, bool ShowColumnTitles) {
    FHeader->SetBands(Bands);
    FHeader->SetShowColumnTitles(ShowColumnTitles);
    FHeader->setFixedHeight(FHeader->sizeHint().height());
}

void TF10Grid::SetBand(const QString& Caption, bool ShowColumnTitles) {
    // One band spans every column, at least one if no columns exist yet.
    SetBands({TBand{Caption, 0, std::max(1, columnCount())}}, ShowColumnTitles);
}

void TF10Grid::AddRow(const QStringList& Cells) {
    auto* item = new QTreeWidgetItem(this);
    for (int c = 0; c < Cells.size(); ++c) item->setText(c, Cells[c]);
}

// Replaces all rows, dropping any earlier ones.
void TF10Grid::SetFixedRows(const QList<QStringList>& Rows) {
    clear();
    for (const QStringList& r : Rows) AddRow(r);
}

void TF10Grid::SetCell(int Row, int Column, const QString& Text) {
    // A row that does not exist is ignored.
    if (QTreeWidgetItem* item = topLevelItem(Row)) item->setText(Column, Text);
}

QString TF10Grid::CellText(int Row, int Column) const {
    const QTreeWidgetItem* item = topLevelItem(Row);
    return item ? item->text(Column) : QString();
}

QString TF10Grid::ShownText(int Row, int Column) const {
    const QTreeWidgetItem* item = topLevelItem(Row);
    if (!item) return QString();
    auto* d = static_cast<TF10CellDelegate*>(itemDelegate());
    // The text after the "-" rule and the table's hook, so an empty cell may read "-".
    return d->LookOf(indexFromItem(item, Column), item->isSelected()).Text;
}

QString TF10Grid::HeaderLine() const {
    QString line;
    // Each title is followed by a tab, the last one included.
    for (int c = 0; c < columnCount(); ++c) line += headerItem()->text(c) + QLatin1Char('\t');
    return line;
}

QString TF10Grid::RowLine(int Row) const {
    QString line;
    for (int c = 0; c < columnCount(); ++c) line += ShownText(Row, c) + QLatin1Char('\t');
    return line;
}

void TF10Grid::ClearValueColumns() {
    // Clears columns 1, 3, 5 and so on; the titles in the even columns stay.
    for (int c = 1; c < columnCount(); c += 2) ClearColumn(c);
}

void TF10Grid::ClearColumn(int Column) {
    for (int r = 0; r < topLevelItemCount(); ++r) topLevelItem(r)->setText(Column, QString());
}

int TF10Grid::RowsBottom() const {
    // Starts below the header (if shown) and the top frame, then adds each row's height, which is
    // its tallest cell's size hint.
    int y = (header()->isHidden() ? 0 : header()->height()) + frameWidth();
    const QAbstractItemDelegate* d = itemDelegate();
    QStyleOptionViewItem opt;
    opt.initFrom(this);
    opt.font = font();
    for (int r = 0; r < topLevelItemCount(); ++r) {
        int h = 0;
        for (int c = 0; c < columnCount(); ++c)
            h = std::max(h, d->sizeHint(opt, indexFromItem(topLevelItem(r), c)).height());
        y += h;
    }
    return y;
}

// Adds the bottom frame and Extra to the rows' bottom, giving the height that shows every row
// without scrolling.
int TF10Grid::HeightOfRows(int Extra) const { return RowsBottom() + frameWidth() + Extra; }

void TF10Grid::FitHeightToRows(int Extra) { setFixedHeight(HeightOfRows(Extra)); }

void TF10Grid::SetNoScrollBars() {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TF10Grid::SetColumnAlignment(int Column, Qt::Alignment Align) {
    ColumnAlign[Column] = Align;
    viewport()->update();
}

Qt::Alignment TF10Grid::ColumnAlignment(int Column, Qt::Alignment Default) const {
    return ColumnAlign.value(Column, Default);
}

void TF10Grid::updateGeometries() {
    QTreeWidget::updateGeometries();
    // Long lists scroll; only the tables of a few fixed rows are laid out by their rows.
    if (topLevelItemCount() > 200) return;
    const int rows = HeightOfRows(0);
    // Nothing to do while the height of the rows is unchanged; this also stops the page layout
    // from being asked again and again.
    if (rows == FRowsHeight) return;
    FRowsHeight = rows;
    // The minimum height grows only for a table without a vertical scroll bar whose height is not
    // capped; the others keep their own sizes.
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && maximumHeight() == QWIDGETSIZE_MAX) setMinimumHeight(rows);
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* page = qobject_cast<TChildBaseFrame*>(w)) {
            // Only the nearest page ancestor is asked, and it lays out once per turn of the event
            // loop.
            page->RequestLayoutPage();
            break;
        }
}

void TF10Grid::mouseReleaseEvent(QMouseEvent* e) {
    QTreeWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton) return;
    const QModelIndex idx = indexAt(e->position().toPoint());
    // Only a left-button release over a cell is reported; a release on empty space below the rows
    // is not.
    if (idx.isValid()) emit CellClicked(idx.row(), idx.column());
}
