#pragma once
// TLsjzView: the net-value history view of one fund, shown by Druvaine's net-value dialog and by
// the data pages' net-value page. A line chart of the accumulated net value against the Shanghai
// composite index (daily, weekly or monthly points, as percentage changes from the oldest point),
// the year list, the year's net values in a table beside horizontal bars of the same values, the
// drawing notes, and the exports to a spreadsheet and to the clipboard.
//
// The view reads an LSJJJZ data item that its owner keeps (the dialog's or the page's) and asks
// the owner to load a chosen year. The owner turns the item's events into its own messages and
// calls FillYearList, FillValueTable and UpdateTrend when they arrive, on the window's thread;
// the title bar, the no-data picture and the layout around the view stay the owner's.
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QButtonGroup;
class QCategoryAxis;
class QChartView;
class QComboBox;
class QFrame;
class QLabel;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QTreeWidget;
class QValueAxis;
class TFundLSJJJZDataItem;
class TRowBarAxis;
class TRowBarChart;
class TRowBarSet;

// The view's controls, named as in the form; the dialog shows them under the same names.
struct TLsjzControls {
    QFrame* pnlChart = nullptr;
    QChartView* LineChart = nullptr;
    QLineSeries* SeriesLJJZ = nullptr;
    QLineSeries* SeriesSZZZ = nullptr;
    QCategoryAxis* LineAxisX = nullptr;
    QValueAxis* LineAxisY = nullptr;
    QLabel* Label2 = nullptr;
    QToolButton* DayBtn = nullptr;
    QFrame* DaySeparator = nullptr;
    QToolButton* WeekBtn = nullptr;
    QToolButton* MonthBtn = nullptr;
    QFrame* RzPanel1 = nullptr;
    QPushButton* DataExportToExcel = nullptr;
    QPushButton* DataExportToBoard = nullptr;
    QComboBox* ComboDateList = nullptr;
    QFrame* pnlTL = nullptr;
    QScrollArea* sbSize = nullptr;
    QWidget* pnlSize = nullptr;
    QTreeWidget* TLNetValue = nullptr;
    QToolButton* JJJZbtn = nullptr;
    QToolButton* LJJZbtn = nullptr;
    // The bars beside the table; each series is one set of bars (the series and its set are the
    // same object under the form's two names).
    TRowBarChart* chrHistory = nullptr;
    TRowBarSet* SeriesHistoryJZ = nullptr;
    TRowBarSet* SeriesHistoryLJJZ = nullptr;
    TRowBarSet* SetHistoryJZ = nullptr;
    TRowBarSet* SetHistoryLJJZ = nullptr;
    TRowBarAxis* HistoryValueAxis = nullptr;
    QFrame* pnlHint = nullptr;
    QPlainTextEdit* HintMemo = nullptr;
};

class TLsjzView : public QWidget, public TLsjzControls {
    Q_OBJECT
public:
    explicit TLsjzView(QWidget* Parent = nullptr);

    // The item the view reads (kept alive by the owner) and how a chosen year is loaded.
    void SetSource(TFundLSJJJZDataItem* Item, std::function<void(uint16_t Year)> LoadYear);

    // Message methods (window thread).
    void FillYearList();      // the date list arrived
    // The year's data arrived: table, bars, panel height. True when the year data holds values
    // and a year is selected (the owner then hides its no-data picture).
    bool FillValueTable();
    void UpdateTrend();       // the trend arrived

    void ComboDateListChange();
    void SelectYear(int Year);
    void SetTrendKind(int Kind);
    void ShowNavBars(bool Unit);
    // Largest values 0, unit bars shown: the state of a newly opened view.
    void ResetValues();
    void DataExportToExcelClick();
    void DataExportToBoardClick();
    void Label2Click();
    void HintHideBtnClick();

    // The bar of a table row in the bar sets (the row's own index: the bars keep the rows' order).
    int BarIndexOfRow(int Row) const;
    // The lines the clipboard and the spreadsheet receive, Title first.
    QStringList ExportLines(const QString& Title) const;

    int TrendKind() const { return FTrendKind; }
    int SelectedYear() const { return FYear; }
    float MaxUnitValue() const { return FMaxJZ; }
    float MaxTotalValue() const { return FMaxLJJZ; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildChart();
    void BuildBar();
    void BuildTable();
    void BuildHint();
    void ClearValues();
    void LayoutSizePanel();
    void PlaceTrendButtons();

    TFundLSJJJZDataItem* FItem = nullptr;
    std::function<void(uint16_t)> FLoadYear;
    int FYear = 0;
    float FMaxJZ = 0;
    float FMaxLJJZ = 0;
    int FTrendKind = 0;
    QButtonGroup* FTrendGroup = nullptr;
};
