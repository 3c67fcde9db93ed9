#pragma once
// The model of the large tables (the market tables of every fund): a flat table whose cells are
// read on demand through two functions the owner supplies (display text, raw value), so a table of
// many thousand rows creates no object per cell. Each column carries its title and alignment; the
// raw value (RawRole) is the number or text the display text was made from, for painting rules and
// tests. The rows are given as a count and never sorted here: the tables show their source's order.
#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <vector>

struct TMarketColumn {
    QString Title;
    Qt::Alignment Align = Qt::AlignCenter;
    Qt::Alignment HeaderAlign = Qt::AlignCenter;
};

class TMarketTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles { RawRole = Qt::UserRole + 1 };

    using TTextFn = std::function<QString(int Row, int Column)>;
    using TRawFn = std::function<QVariant(int Row, int Column)>;

    explicit TMarketTableModel(std::vector<TMarketColumn> Columns, QObject* Parent = nullptr);

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

    const std::vector<TMarketColumn>& Columns() const { return FColumns; }
    // The cells' sources; called on the window thread only.
    void SetSource(TTextFn Text, TRawFn Raw);
    // A new set of rows (one model reset): the functions are asked again for every cell shown.
    void Reset(int Rows);
    QString Text(int Row, int Column) const;

private:
    std::vector<TMarketColumn> FColumns;
    TTextFn FText;
    TRawFn FRaw;
    int FRows = 0;
};
