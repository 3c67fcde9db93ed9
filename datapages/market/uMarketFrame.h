#pragma once
// TMarketFrame: what the market tables share (every fund of one kind, one row per fund, in the
// order the server sorted the chosen category's file). The frame owns its market data item, lists
// the item's categories in ComboDateList, fills TLInfo (a QTreeView over TMarketTableModel painted
// by TMarketCellDelegate) from a copy of the item's record taken under the item's lock, and offers
// the common actions: cell links acting only after a mouse click (web search, sales agencies, net
// values), adding a fund to the watched funds by double-click, the code search, the clipboard text
// and the spreadsheet export. Each table describes its columns, texts and rules in a TMarketDesign
// and supplies its value cells; the pages of the six tables derive from this class.
#include <QTreeView>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/FrmChildBase.h"
#include "market/uMarketCellDelegate.h"
#include "market/uMarketTableModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBandedHeader;
class TFundMarketDataItem;
enum class TMarketTable;

// The table view of the market pages: row selection, no sorting, uniform rows, typed keys left
// to the page's key path.
class TMarketTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TMarketTreeView(QWidget* Parent = nullptr);
    TBandedHeader* Bands() const { return FHeader; }
    // Columns widen to their figures whenever the model's rows change.
    void setModel(QAbstractItemModel* Model) override;
    // The scroll range and bars for the columns' new widths now, where a resize left them due.
    void SettleGeometries();
signals:
    void CurrentRowChanged(int OldRow, int NewRow);

protected:
    void keyboardSearch(const QString&) override {}
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;

protected slots:
    // A column's new width: the rows are repainted with the next paint, and the scroll range
    // follows at the next turn. (Takes the place of the tree view's own slot of this name, which
    // the header is connected to by name and which repaints the columns only at a timer of its
    // own, after the next paint: a table whose columns were fitted before its first paint would
    // paint its rows twice.)
    void columnResized(int Column, int OldSize, int NewSize);

private:
    TBandedHeader* FHeader;
    bool FGeometriesDue = false;
};

struct TMarketColumnDesign {
    QString Title;
    int Band = -1;   // -1: a band of its own without caption
    int Width = 60;
    Qt::Alignment Align = Qt::AlignCenter;
    Qt::Alignment HeaderAlign = Qt::AlignCenter;
};

// The hint under the tables whose rows a double click adds to the watched funds, indented as the
// tables show it.
QString WatchHintText();
// The note under the daily net-value tables: a net value of zero is one not yet published.
QString ZeroNavNoteText();

struct TMarketDesign {
    QString ObjectName;
    QString Title;
    int FrameWidth = 817;
    bool CodeSearch = true;       // pnlRzCode with GetFund
    bool AddButton = false;       // AddToAtt in place of GetFund (watched-funds table)
    QString CategoryCaption = QStringLiteral(" 排序类别 ");
    QString Label1, Label2;
    bool Label2Centred = false;
    bool Label2WindowText = false;      // drawn in the window text colour, not blue
    int SideWidth = 12;
    int BottomHeight = 26;
    std::vector<TMarketColumnDesign> Columns;
    std::vector<QString> BandCaptions;   // by band index (bands of several columns)
    int DateBand1 = -1, DateBand2 = -1;  // bands that take the record's two dates

    // Columns by role; -1 where a table has none.
    int RowNoColumn = 0, SearchColumn = 1, CodeColumn = 2, NameColumn = 3;
    bool NameOpensNetValue = true;       // else the name starts the web search
    int GrowthValueColumn = -1, GrowthRateColumn = -1;
    int TypeColumn = -1, PurchaseColumn = -1, RedeemColumn = -1, DeleteColumn = -1;
    bool PaintWatched = true;
    bool AddOnDblClick = true;
    // The designed height of the table's panel without rows: the least it takes (it grows where
    // its parts need more to show whole at the fonts in use).
    int EmptyHeight = 103;

    QString BoardConfirm, BoardDone, ExcelConfirm;
    QString BoardLine1, ExcelLine1;      // the first line of each, tabs included
    QStringList Headers;                 // second line, each text followed by a tab
    std::vector<int> ExportColumns;      // columns of a row line; empty: every column
    QList<double> ExcelWidths;
    bool FillWatchedRows = true;
    int FilledLastColumn = 12;           // M
    int CentreLastColumn = 18;           // S

    // Appends the fund type column and the purchase and redemption status columns (centred, with
    // the captions given) and makes them TypeColumn, PurchaseColumn and RedeemColumn.
    void AddStatusColumns(const QString& Purchase, const QString& Redeem, int TypeWidth, int StatusWidth,
                          Qt::Alignment RedeemHeaderAlign = Qt::AlignCenter);
};

class TMarketFrame : public TChildBaseFrame {
    Q_OBJECT
public:
    TMarketFrame(QWidget* Owner, const TMarketDesign& Design, std::shared_ptr<TFundMarketDataItem> Item,
                 bool LoadWatched);
    ~TMarketFrame() override;

    void SetCode(int32_t ACode) override;
    void SelectCategory(int32_t Value);
    // The table's name of a category; a value the table does not know leaves Text as it was.
    void CategoryName(int32_t Value, QString& Text) const;

    void FillDateList();
    void FillData();

    void ComboDateListChange();
    void TLInfoClick();
    void TLInfoChangeNode(int OldRow, int NewRow);
    void TLInfoDblClick();
    void GetFundClick();
    void pnlRzCodeKeyDown(uint16_t Key);
    void pnlRzCodeMouseDown();
    void pnlFrameBottomClick();
    void DataExportToBoardClick();
    void DataExportToExcelClick();

    // The shown text of a cell and the lines of the clipboard text (row lines included).
    QString CellText(int Row, int Column) const;
    QStringList ExportLines(bool Excel) const;
    int RowCount() const { return int(FRows.size()); }
    bool RowWatched(int Row) const;
    int FocusedRow() const;
    int FocusedColumn() const;
    TFundMarketDataItem* MarketItem() const { return FItem; }
    const TMarketDesign& Design() const { return FDesign; }

    // The three row actions; the plug-in dialogs and the web search unless a test replaces them.
    std::function<void(const std::string& Code, const std::string& Name)> SalesForm;
    std::function<void(const std::string& Code, const std::string& Name)> NetValueForm;
    std::function<void(const std::string& Name)> WebSearch;

    int32_t Category = 0;
    std::string SeekCode;
    std::string SeekName;
    bool NodeChanged = false;
    bool ClickPending = false;

    QFrame* pnlTitle;
    QLabel* lblTitle;
    QLabel* Label4;
    QComboBox* ComboDateList;
    QPushButton* DataExportToExcel;
    QPushButton* DataExportToBoard;
    QLineEdit* edtSeek = nullptr;        // objectName pnlRzCode
    QPushButton* GetFund = nullptr;
    QPushButton* AddToAtt = nullptr;
    QFrame* pnlInfo;
    QLabel* pnlTop;
    QLabel* Label2;
    TMarketTreeView* TLInfo;
    QFrame* pnlBottom;
    QLabel* Label1;
    QFrame* pnlFrameBottom;
    TMarketTableModel* Model;
    TMarketCellDelegate* Delegate;

protected:
    void WMF10Data() override { FillData(); }
    void WMF10DateList() override { FillDateList(); }
    bool eventFilter(QObject* Watched, QEvent* e) override;
    void LayoutPage() override;

    // Takes the table record of the item (called under the item's lock), kept until the next
    // fill; returns the record's first 32-bit value and fills the shared head fields.
    struct THead {
        uint32_t Lead = 0;
        uint32_t Date1 = 0, Date2 = 0;
        std::string UpdateTime;
    };
    virtual uint32_t TakeRecord(THead& Head) = 0;
    virtual int RecordCount() const = 0;
    virtual const std::string& RecordCode(int Record) const = 0;
    virtual std::string_view RecordName(int Record) const = 0;
    // Value cells (the columns without a shared role).
    virtual QString ValueText(int Record, int Column) const = 0;
    virtual QVariant ValueRaw(int Record, int Column) const = 0;
    virtual QString TopText(const THead& Head) const;
    // The records shown, in record order (the watched-funds table keeps only watched funds);
    // nothing when they cannot be had (the frame has said why): the table is then left empty.
    virtual std::optional<std::vector<int>> ShownRecords();
    // True where a value cell shows a mark of no value ("-") whatever its raw value holds.
    virtual bool ValueMissing(int, int) const { return false; }
    // The action of the delete column (watched-funds table).
    virtual void DeleteRow(int) {}
    // Texts "%-.4n" / "%-.2n%" with "-" for zero (the net-value tables).
    static QString ValueOrDash(double Value, int Decimals);
    static QString RateOrDash(double Value);

    TMarketTable Table() const;

private:
    void BuildForm();
    void PaintCell(int Row, int Column, bool Selected, TCellLook& Look) const;
    QVariant CellRaw(int Row, int Column) const;
    // The texts of the first Rows rows that may widen Column, for the column fit.
    bool FitTexts(int Column, int Rows, QStringList& Texts) const;
    void ActOnRow(int Row, int Column);
    // The table's panel at its height for the visible page and the rows it has.
    void FitInfoPanel();
    // The height of the panel of a table without rows (see FitInfoPanel).
    int EmptyInfoHeight() const;
    // Where the no-data panel's top lies in the page (see FillData).
    int NoticeTop() const;

    TMarketDesign FDesign;
    TFundMarketDataItem* FItem;
    std::vector<int> FRows;              // record index of each shown row
    struct TRowInfo {
        int32_t Type = 0;
        int32_t Status = 0;
        bool Watched = false;
    };
    // A record's fund type, status and watch mark, found by its code in the lists the last fill
    // copied: a record is looked up only where its row is shown, fitted or exported, not every
    // record of a table of tens of thousands at each fill.
    TRowInfo RowInfo(int Record) const;
    struct TRowLookups;
    std::unique_ptr<TRowLookups> FLookups;
};
