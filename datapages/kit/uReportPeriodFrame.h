#pragma once
// TReportPeriodFrame: what the report-period pages share. Each such page owns one period data
// item; the item's date-list event becomes WM_F10_DATELIST and its period-data event
// WM_F10_DATA. The date list fills the period combo (display dates, each item carrying its
// yyyymmdd value; a placeholder carrying 0 when the list is empty), and choosing an item loads
// that period. The page's FillData then draws the period and applies the no-data rule: data only
// when the main list is not empty, the record's leading field is not 0 and a period is chosen.
// Also here: the title strips, the focus mark of the main tables and the frame's height rule.
#include <QStringList>

#include <functional>
#include <mutex>

#include "kit/FrmChildBase.h"
#include "items/uF10DataItem.h"
#include "container/uF10DataTypes.h"
#include "kit/uF10CellDelegate.h"

class QBoxLayout;
class QComboBox;
class QVBoxLayout;
class TF10Grid;

class TReportPeriodFrame : public TChildBaseFrame {
    Q_OBJECT
public:
    explicit TReportPeriodFrame(QWidget* Owner = nullptr);

    // Loads the period through the data item (which clears its record, signals, then loads).
    void SelectPeriod(int32_t Value);
    // The combo's change: an item whose value is not 0 selects that period.
    void ComboDateListChange();
    // The data item's current period (0 until one is chosen).
    int32_t ItemPeriod() const;

    QComboBox* ComboDateList = nullptr;
    int32_t Period = 0;
    bool NodeChanged = false;
    bool ClickPending = false;

protected:
    void WMF10DateList() override { FillDateList(); }
    void WMF10Data() override { FillData(); }
    virtual void FillDateList() = 0;
    virtual void FillData() = 0;

    // Creates the page's data item and binds its two events to the two messages.
    template <class TItem>
    TItem* CreatePeriodItem() {
        auto item = TF10DataItem::Create<TItem>();
        item->OnDateListChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATELIST); };
        item->OnDataChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATA); };
        TItem* raw = item.get();
        FSetPeriod = [raw](int32_t v) { raw->SetPeriod(v); };
        FDateList = [raw] {
            std::lock_guard<std::recursive_mutex> g(raw->Lock());
            return raw->DateList.Dates;
        };
        FItemPeriod = [raw] {
            std::lock_guard<std::recursive_mutex> g(raw->Lock());
            return raw->Period;
        };
        AdoptDataItem(std::move(item));
        return raw;
    }

    // Empties the combo, adds the date list's entries (or the placeholder), selects item 0 and
    // runs the change at once, so a new date list always loads its first period.
    void FillCombo();
    // Shows or hides the no-data panel, centred over MainPanel.
    void ApplyNoDataRule(bool HasList, uint32_t Lead, QWidget* MainPanel);
    // The focused row of Grid painted yellow once NodeChanged is set.
    void MarkFocus(const TF10Grid* Grid, int Row, TCellLook& Look) const;
    // Links: blue and underlined.
    static void MarkLink(TCellLook& Look);

    // A title strip of the page (mark, red title, mark), 25 pixels, added to the page column.
    QFrame* AddStrip(const QString& Name, const QString& Title, bool CodeField);
    // The period caption and combo at the end of Strip.
    void AddPeriodCombo(QFrame* Strip, const QString& Caption, const QString& ComboName = QStringLiteral("ComboDateList"));
    // A framed panel of the page column (the pages' main panels).
    QFrame* AddPanel(const QString& Name, bool Framed = true);
    // The closing strip, with an optional note.
    QFrame* AddBottom(const QString& Note = QString(), int Height = 32, bool Blue = false);
    // The frame's height follows its fixed-height strips and panels.
    void LayoutFrame();
    // Keys typed in a table go through the page key path.
    void WatchTable(TF10Grid* Grid);
    // Moves a floating panel to (X, Y), kept inside the frame's width so it is never cut off.
    void PlaceFloat(QWidget* Panel, int X, int Y) const;
    // Moves a floating panel beside the first cell of Row of Grid (inside Box, a panel of the
    // page): its left edge at the cell's right edge, its bottom at the row's bottom edge.
    void PlaceFloatAtRow(QWidget* Panel, const QWidget* Box, const TF10Grid* Grid, int Row) const;
    // The bottom of the visible part of the page, in the frame's coordinates.
    int VisibleBottom() const;
    // Height the page's panels may fill: the window's scroll box less the note that closes the
    // page (AddBottom with a text), which stays in view below them.
    int PageHeight() const { return ScrollBoxHeight() - (FNote ? FNote->maximumHeight() : 0); }

    QVBoxLayout* Column = nullptr;
    QString EmptyListText = QStringLiteral("报告期列表为空");

private:
    std::function<void(int32_t)> FSetPeriod;
    std::function<std::vector<uint32_t>()> FDateList;
    std::function<int32_t()> FItemPeriod;
    // The closing strip when it carries a note (nullptr otherwise).
    QFrame* FNote = nullptr;
};

// The amount-unit button of the two statements: caption "单位：万元" at first, and a menu of
// N1..N4 ("元", "万元", "百万元", "亿元"); Chosen gets the new caption and divisor.
class QToolButton;
QToolButton* MakeUnitButton(QWidget* Parent, std::function<void(const QString& Caption, int32_t Unit)> Chosen);

// The eleven pie colours shared by the holdings, industry and asset pages, and the remainder grey.
QColor PieColor(int Index);
QColor PieRestColor();
