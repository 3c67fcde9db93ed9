#pragma once
// TStatementFrame: the fixed-form statement pages of a report period. A page is a description
// (title, period strip, tables with their columns, rows and headings, the amount-unit button,
// a note, which record family) drawn by one frame class: the labels are part of the page, only
// the value cells are written from the period's record, and every value is read by its record
// offset. Three descriptions use it: the financial indicators (page 22: three small forms,
// values as stored, ratios with "%"), the balance sheet (page 23) and the profit and
// profit-distribution statement (page 24), both divided by the chosen amount unit (10,000 yuan
// at first, kept for the frame's life).
#include <QMargins>
#include <QStringList>

#include <functional>
#include <set>
#include <vector>

#include "kit/uReportPeriodFrame.h"

class QToolButton;
class TF10Grid;
class TFundCWZBDataItem;
class TFundLRFPDataItem;
class TFundZCFZDataItem;

// One cell of a statement row: a label (at the table's label columns) or the record offset of a
// value (0: the cell stays empty) and whether that value is a ratio shown with "%".
struct TStatementCell {
    QString Label;
    int Offset = 0;
    bool Ratio = false;
};

struct TStatementTable {
    QString Name;                 // the table's object name
    QList<int> Widths;
    QStringList Titles;           // column titles shown above the rows (none: Band instead)
    QString Band;                 // a band caption above the rows
    std::set<int> LabelColumns;
    bool DashEmpty = false;       // empty value cells show "-"
    bool Scrolls = false;         // a vertical scroll bar when the rows do not fit
    bool FitToRows = false;       // the table is exactly as high as its rows
    bool FocusMark = false;       // the focused row is painted yellow once it moved
    QStringList Headings;         // labels painted bold (compared without their leading blanks)
    std::vector<std::vector<TStatementCell>> Rows;
};

enum class TStatementFamily { Indicators, BalanceSheet, Profit };

struct TStatementPage {
    QString ObjectName;
    int Width = 581;
    QString Title;                // the first strip's title
    QString Heading;              // the period strip's title
    QString StripName;            // the period strip's object name
    QString PanelName;            // the main panel's object name
    QMargins Margins;             // the main panel's inner margins
    int Spacing = 0;
    int InitialHeight = 500;      // the main panel's height before the first layout
    bool UnitButton = false;      // the amount-unit button above the tables; amounts divided by it
    QString Note;                 // a line below the tables ("Label1")
    bool KeepRowsVisible = false; // the panel never shorter than its rows (tables without scroll bar)
    TStatementFamily Family = TStatementFamily::Indicators;
    std::vector<TStatementTable> Tables;
};

// The three pages' descriptions.
const TStatementPage& IndicatorsPage();
const TStatementPage& BalanceSheetPage();
const TStatementPage& ProfitPage();

class TStatementFrame : public TReportPeriodFrame {
    Q_OBJECT
public:
    TStatementFrame(const TStatementPage& Page, QWidget* Owner);
    void ClearValues();
    TF10Grid* Table(int Index) const { return FTables.at(size_t(Index)); }

    int32_t AmountUnit = 10000;
    QFrame* pnlTop3 = nullptr;
    QFrame* pnlTop = nullptr;        // the strip of the unit button (nullptr without one)
    QToolButton* btnUnit = nullptr;

protected:
    void FillDateList() override;
    void FillData() override;
    // The panels' heights by the page's rule, again at every new size of the window.
    void LayoutPage() override;

    QFrame* FStrip = nullptr;
    QFrame* FPanel = nullptr;

private:
    TF10Grid* MakeTable(const TStatementTable& Desc);
    void WriteTable(TF10Grid* Grid, const TStatementTable& Desc, const std::function<double(size_t)>& ValueAt) const;

    // Creates the page's data item of the record family and the reader of its record.
    template <class TItem>
    void CreateStatementItem();

    using TValueReader = std::function<double(size_t Offset)>;
    const TStatementPage& FPage;
    std::vector<TF10Grid*> FTables;
    // Runs Visit with the record's value reader and leading field, under the item's lock.
    std::function<void(const std::function<void(const TValueReader&, uint32_t Lead)>& Visit)> FWithRecord;

protected:
    TF10DataItem* FItem = nullptr;
};

class TFundCWZBFrame : public TStatementFrame {
    Q_OBJECT
public:
    explicit TFundCWZBFrame(QWidget* Owner = nullptr);
    TFundCWZBDataItem* Item() const;

    QFrame* pnlTitle;
    QFrame* pnlTL;
    TF10Grid* TLsyfx;
    TF10Grid* TLjzfx;
    TF10Grid* TLzcjg;
};

class TFundZCFZFrame : public TStatementFrame {
    Q_OBJECT
public:
    explicit TFundZCFZFrame(QWidget* Owner = nullptr);
    TFundZCFZDataItem* Item() const;

    QFrame* pnlDate;
    QFrame* pnlInfo;
    TF10Grid* TLInfo;
};

class TFundLRFPFrame : public TStatementFrame {
    Q_OBJECT
public:
    explicit TFundLRFPFrame(QWidget* Owner = nullptr);
    TFundLRFPDataItem* Item() const;

    QFrame* pnlDate;
    QFrame* pnlInfo;
    TF10Grid* TLInfo;
};
