#include "uRecordTreeView.h"

#include <QPainter>

#include "uColumnFit.h"
#include "uRecordTableModel.h"

TBandedHeaderView::TBandedHeaderView(QWidget* Parent) : QHeaderView(Qt::Horizontal, Parent) {
    setSectionsClickable(false);
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignCenter);
}

bool TBandedHeaderView::HasBands() const {
    if (!model()) return false;
    for (int i = 0; i < model()->columnCount(); ++i)
        if (!model()->headerData(i, Qt::Horizontal, TRecordTableModel::BandRole).toString().isEmpty()) return true;
    return false;
}

QSize TBandedHeaderView::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    const int line = fontMetrics().height() + 6;
    s.setHeight(HasBands() ? 2 * line : line);
    return s;
}

void TBandedHeaderView::paintEvent(QPaintEvent* Event) {
    QHeaderView::paintEvent(Event);
    if (!HasBands() || !model()) return;
    // A band spans its neighbouring columns of the same band title: painted once over them all.
    QPainter p(viewport());
    p.setFont(font());
    const int half = height() / 2;
    const QColor bandColour = palette().color(QPalette::AlternateBase);
    const int n = model()->columnCount();
    for (int i = 0; i < n;) {
        const QString band = model()->headerData(logicalIndex(i), Qt::Horizontal, TRecordTableModel::BandRole).toString();
        int j = i + 1;
        while (j < n && model()->headerData(logicalIndex(j), Qt::Horizontal, TRecordTableModel::BandRole).toString() == band) ++j;
        if (!band.isEmpty()) {
            const int x0 = sectionViewportPosition(logicalIndex(i));
            const int x1 = sectionViewportPosition(logicalIndex(j - 1)) + sectionSize(logicalIndex(j - 1));
            const QRect r(x0, 0, x1 - x0, half);
            p.fillRect(r, bandColour);
            p.setPen(QColor(160, 160, 160));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignCenter, band);
        }
        i = j;
    }
}

void TBandedHeaderView::paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const {
    if (!model()) return;
    const QString title = model()->headerData(LogicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
    const QString band = model()->headerData(LogicalIndex, Qt::Horizontal, TRecordTableModel::BandRole).toString();
    // A column with a band keeps the lower half for its title; one without takes both halves.
    QRect r = Rect;
    if (HasBands() && !band.isEmpty()) r.setTop(Rect.top() + Rect.height() / 2);
    Painter->save();
    Painter->fillRect(Rect, palette().color(QPalette::Button));
    Painter->setPen(QColor(160, 160, 160));
    Painter->drawRect(r.adjusted(0, 0, -1, -1));
    Painter->setPen(Qt::black);
    Painter->drawText(r, Qt::AlignCenter, title);
    Painter->restore();
}

TRecordTreeView::TRecordTreeView(QWidget* Parent) : QTreeView(Parent), FHeader(new TBandedHeaderView(this)) {
    setHeader(FHeader);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& Index) {
        if (Index.isValid()) emit CellClicked(Index.row(), Index.column());
    });
}

void TRecordTreeView::setModel(QAbstractItemModel* Model) {
    QTreeView::setModel(Model);
    // Qt's default section size is nobody's design: a column the code does not size is as wide as
    // its title and figures. Fitting at Qt's 100 px a column would widen the window before its
    // code sets the widths, and a window does not narrow again.
    StartColumnsAtTheirFigures(this);
    KeepColumnsFitted(this);
}

void TRecordTreeView::SetHeaderColours(const QColor& Header, const QColor& Band) {
    QPalette pal = FHeader->palette();
    pal.setColor(QPalette::Button, Header);
    pal.setColor(QPalette::AlternateBase, Band);
    FHeader->setPalette(pal);
}
