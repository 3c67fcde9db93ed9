#include "kit/uBandedHeader.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

#include "uColumnFit.h"
#include "kit/uPageColors.h"

namespace {
// The right column and the bottom row of pixels of R in the grid colour.
void FillGridLines(QPainter* Painter, const QRect& R) {
    const QColor grid = WinColor(PageColor::GridLine);
    Painter->fillRect(QRect(R.right(), R.top(), 1, R.height()), grid);
    Painter->fillRect(QRect(R.left(), R.bottom(), R.width(), 1), grid);
}
}  // namespace

TBandedHeader::TBandedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsMovable(false);
    setSectionsClickable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setDefaultAlignment(Qt::AlignCenter);
}

void TBandedHeader::SetBands(const QVector<TBand>& Bands) {
    FBands = Bands;
    updateGeometry();
    viewport()->update();
}

void TBandedHeader::SetBandCaption(int Band, const QString& Caption) {
    if (Band < 0 || Band >= FBands.size()) return;
    FBands[Band].Caption = Caption;
    viewport()->update();
}

void TBandedHeader::SetShowColumnTitles(bool Show) {
    FShowTitles = Show;
    // Column fitting measures only titles that are painted.
    setProperty(kTitlesHiddenProperty, !Show);
    updateGeometry();
    viewport()->update();
}

int TBandedHeader::RowHeight() const {
    return fontMetrics().height() + RowPadding;
}

QSize TBandedHeader::sectionSizeFromContents(int logicalIndex) const {
    // A section's size from its title is a full text layout in the style, and the header asks it of
    // every section again whenever its sections change (each fill of the table). Titles measured
    // once per style, font and text serve every header of the process; a section with a size, font
    // or icon of its own is measured as it comes.
    const QAbstractItemModel* m = model();
    if (!m) return QHeaderView::sectionSizeFromContents(logicalIndex);
    const auto data = [&](int Role) { return m->headerData(logicalIndex, orientation(), Role); };
    if (data(Qt::SizeHintRole).isValid() || data(Qt::FontRole).isValid() || data(Qt::DecorationRole).isValid())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    const int sort = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex ? 1 + int(sortIndicatorOrder()) : 0;
    const std::pair<const QStyle*, TCellTextCache::TKey> key{style(), {data(Qt::DisplayRole).toString(), font(), sort, 0}};
    static QHash<std::pair<const QStyle*, TCellTextCache::TKey>, QSize> sizes;   // the window thread's
    const auto it = sizes.constFind(key);
    if (it != sizes.constEnd()) return *it;
    if (sizes.size() >= TCellTextCache::kLimit) sizes.clear();
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    sizes.insert(key, size);
    return size;
}

QSize TBandedHeader::sizeHint() const {
    // The rows' height depends on the font alone, and the header is as wide as its sections. (The
    // base class measures every title in a bold font, which this header never paints in: a font
    // of its own to load and shape the titles in, only for a width the table does not use.)
    const int rows = (FBands.isEmpty() ? 0 : 1) + (FShowTitles ? 1 : 0);
    return QSize(length(), RowHeight() * std::max(rows, 1));
}

void TBandedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const int top = FBands.isEmpty() ? 0 : RowHeight();
    QRect r = rect.adjusted(0, top, 0, 0);
    painter->save();
    painter->fillRect(r, WinColor(PageColor::Label));
    FillGridLines(painter, r);
    if (FShowTitles && model()) {
        painter->setPen(Qt::black);
        const QString title = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        // A title of one line is shaped once; one of several lines is laid out as drawText does.
        if (title.contains(QLatin1Char('\n')))
            painter->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, title);
        else
            FTexts.Draw(painter, r.adjusted(2, 0, -2, 0), Qt::AlignCenter, title);
    }
    painter->restore();
}

void TBandedHeader::paintEvent(QPaintEvent* e) {
    QHeaderView::paintEvent(e);
    if (FBands.isEmpty()) return;
    QPainter painter(viewport());
    const int h = RowHeight();
    for (const TBand& band : FBands) {
        if (band.FirstColumn >= count()) continue;
        const int x = sectionViewportPosition(band.FirstColumn);
        int w = 0;
        for (int c = band.FirstColumn; c < std::min(count(), band.FirstColumn + band.ColumnCount); ++c)
            w += sectionSize(c);
        if (band.FirstColumn + band.ColumnCount >= count()) w = std::max(w, viewport()->width() - x);
        const QRect r(x, 0, w, FShowTitles ? h : viewport()->height());
        painter.fillRect(r, WinColor(PageColor::Label));
        FillGridLines(&painter, r);
        painter.setPen(band.Color);
        QFont f = font();
        f.setUnderline(band.Underline);
        painter.setFont(f);
        if (band.Caption.contains(QLatin1Char('\n')))
            painter.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, band.Caption);
        else
            FTexts.Draw(&painter, r.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, band.Caption);
    }
}

int TBandedHeader::BandAt(const QPoint& Pos) const {
    if (FBands.isEmpty() || Pos.y() < 0 || (FShowTitles && Pos.y() >= RowHeight())) return -1;
    const int column = logicalIndexAt(Pos.x());
    if (column < 0) return -1;
    for (int b = 0; b < FBands.size(); ++b)
        if (column >= FBands[b].FirstColumn && column < FBands[b].FirstColumn + FBands[b].ColumnCount) return b;
    return -1;
}

void TBandedHeader::mouseReleaseEvent(QMouseEvent* e) {
    QHeaderView::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton) return;
    const int band = BandAt(e->position().toPoint());
    if (band >= 0) emit BandClicked(band);
}
