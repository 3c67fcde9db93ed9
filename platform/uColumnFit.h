#pragma once
// Columns that show every figure whole. A cell's text is sorted into a kind (row number, percent,
// amount, decimal, stars, fund name, plain text), each kind has its widest realistic figure (row
// 9999, growth -123.45%, amount 99,999,999.99, five stars, a fund name of ten Chinese characters),
// and a column is widened (never narrowed) until its title, its cells and the widest figure of its
// cells' kinds fit at the cell painter's font and margins. The columns then share the view's width
// (automatic widths: what is left over goes to every column in proportion to its width), and a view
// whose columns need more than its width asks for that much room (its minimum width), so the page
// or window around it widens; only a view that allows it (kHorizontalScrollAllowed) scrolls
// sideways instead. Plain text may wrap in a view that wraps words; figures never.
#include <QFont>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QHeaderView;
class QModelIndex;
class QTreeView;

enum class TFigureKind { Text, RowNumber, Percent, Amount, Decimal, Stars, Name };

// The kind of a cell's text; Column and Title (the column's title) tell row numbers and names.
TFigureKind FigureKind(const QString& Text, int Column, const QString& Title);
// The widest realistic text of the kind of Sample (Sample itself for plain text), with Sample's
// number of decimals.
QString WidestFigure(TFigureKind Kind, const QString& Sample);

// A cell painter tells how much room it needs around a text and which font it paints with.
// Painters that don't implement it are taken as Qt's item painter with the view's font.
class ICellTextSpace {
public:
    virtual ~ICellTextSpace() = default;
    virtual int TextMargins() const = 0;                    // left + right, in pixels
    virtual QFont TextFont(const QFont& ViewFont) const { return ViewFont; }
};

// A model that can tell, for a column, which texts of its first Rows rows may widen it: every
// other text of those rows is of a figure kind one of them has and no wider than one of them that
// differs from it only in its digits (the digits of a font being equally wide). The fit then
// measures those texts instead of reading every row. Its rows share one font (no font role).
class IColumnFitTexts {
public:
    virtual ~IColumnFitTexts() = default;
    // False: the model cannot tell for this column; the fit reads every row.
    virtual bool ColumnFitTexts(int Column, int Rows, QStringList& Texts) const = 0;
};

// The width a cell of View needs to show Text on one line.
int CellTextWidth(const QAbstractItemView* View, const QModelIndex& Index, const QString& Text);
// A view (or a scroll area around views) whose design has a horizontal scroll bar carries this
// property set to true; every other view shows all its columns inside its width.
inline constexpr const char* kHorizontalScrollAllowed = "horizontalScrollAllowed";
void AllowHorizontalScroll(QAbstractItemView* View);
// A view whose columns fit its width on the design screen and that a window narrower than that may
// narrow: it shares its width among its columns while there is room and scrolls sideways (its own
// horizontal scroll bar) where there is not; it never asks its page for more room.
inline constexpr const char* kScrollsSidewaysWhenNarrow = "scrollsSidewaysWhenNarrow";
// A view whose columns stand under another view's (a totals row under its list) takes its widths
// from that view's code: the fit leaves it alone, and it asks for no room of its own (the other
// view asks for the room both need). FollowColumnsOfAnotherView sets the property.
inline constexpr const char* kColumnsFollowAnotherView = "columnsFollowAnotherView";
void FollowColumnsOfAnotherView(QTreeView* View);
// A header that paints no column titles carries this property set to true.
inline constexpr const char* kTitlesHiddenProperty = "columnTitlesHidden";
// The width a header section needs to show its title (its longest line); 0 for none shown.
int HeaderTitleWidth(const QHeaderView* Header, int Section);

// Widens every shown column of View to its title, its first MaxRows rows and the widest figure of
// their kinds (never below the width the view's own code gave it), then shares the view's width
// among the columns; where they need more, the view's minimum width grows to hold them (or, where
// allowed, the view scrolls sideways).
void FitColumnsToFigures(QTreeView* View, int MaxRows = 1000);
// Gives every column of View the least width, so that the fit makes each as wide as its title and
// figures need and no design width holds it wider: the table's width is all its figures' (auto
// width), what the view has beyond that is shared in proportion.
void StartColumnsAtTheirFigures(QTreeView* View);
// Fits now and again whenever the view's current model resets or changes rows or cells, or the
// view's width changes (after the change, once per turn of the event loop).
void KeepColumnsFitted(QTreeView* View);
// Runs the fit that KeepColumnsFitted has scheduled for View's last change now, if one is due: a
// view refilled in a handler fits before its next paint, so its rows are painted once, at their
// widths, and not first at the widths they had.
void FitDueColumnsNow(QTreeView* View);
