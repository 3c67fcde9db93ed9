#pragma once
// The model of the large tables (the market tables of every fund): a flat table whose cells are
// read on demand through two functions the owner supplies (display text, raw value), so a table of
// many thousand rows creates no object per cell. Each column carries its title and alignment; the
// raw value (RawRole) is the number or text the display text was made from, for painting rules and
// tests. The rows are given as a count and never sorted here: the tables show their source's order.
// A display text is made once per reset: the model keeps the texts it has made (in blocks of rows,
// only those asked for), so painting, the column fit and the page's own rules read a formatted
// text again without formatting it again.
#include <QAbstractTableModel>
#include <QString>

#include <bitset>
#include <functional>
#include <memory>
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
    static constexpr int kBlockRows = 256;
    // The texts of kBlockRows rows of one column, and which of them were made.
    struct TTextBlock {
        QString Texts[kBlockRows];
        std::bitset<kBlockRows> Made;
    };
    void DropTexts();

    std::vector<TMarketColumn> FColumns;
    TTextFn FText;
    TRawFn FRaw;
    int FRows = 0;
    mutable std::vector<std::unique_ptr<TTextBlock>> FBlocks;   // by row block, then column
};
