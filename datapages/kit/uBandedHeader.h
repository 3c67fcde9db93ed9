#pragma once
// A table header with bands: a row of band captions, each spanning one or more columns, above
// the row of column titles (which a table may leave out). Bands and titles are painted in the
// page's header colour; a click on a band caption is reported.
#include "uCellTextCache.h"
#include <QColor>
#include <QHeaderView>
#include <QVector>

struct TBand {
    QString Caption;
    int FirstColumn = 0;
    int ColumnCount = 1;
    QColor Color = Qt::black;   // caption colour
    bool Underline = false;     // captions that act on a click are underlined
};

class TBandedHeader : public QHeaderView {
    Q_OBJECT
public:
    // A band or title row is this much higher than its text.
    int RowPadding = 5;
    explicit TBandedHeader(QWidget* parent = nullptr);
    void SetBands(const QVector<TBand>& Bands);
    const QVector<TBand>& Bands() const { return FBands; }
    void SetBandCaption(int Band, const QString& Caption);
    void SetShowColumnTitles(bool Show);
    bool ShowColumnTitles() const { return FShowTitles; }
    int RowHeight() const;
    QSize sizeHint() const override;
    // The band under a point of the header (-1 outside the band row).
    int BandAt(const QPoint& Pos) const;

signals:
    // A mouse click on a band caption.
    void BandClicked(int Band);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    mutable TCellTextCache FTexts;   // titles and captions shaped once per font and width
    QVector<TBand> FBands;
    bool FShowTitles = true;
};
