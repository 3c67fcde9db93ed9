#pragma once
// A table header with bands: a row of band captions, each spanning one or more columns, above
// the row of column titles (which a table may leave out). Bands and titles are painted in the
// page's header colour.
#include <QHeaderView>
#include <QVector>

struct TBand {
    QString Caption;
    int FirstColumn = 0;
    int ColumnCount = 1;
};

class TBandedHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TBandedHeader(QWidget* parent = nullptr);
    void SetBands(const QVector<TBand>& Bands);
    const QVector<TBand>& Bands() const { return FBands; }
    void SetBandCaption(int Band, const QString& Caption);
    void SetShowColumnTitles(bool Show);
    bool ShowColumnTitles() const { return FShowTitles; }
    int RowHeight() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QVector<TBand> FBands;
    bool FShowTitles = true;
};
