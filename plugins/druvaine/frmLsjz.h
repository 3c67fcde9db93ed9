#pragma once
// TLsjzForm: the historical net-value dialog of one fund. A line chart of the accumulated net
// value against the Shanghai composite index (daily, weekly or monthly points, as percentage
// changes from the oldest point), a year selector, the year's net values in a table beside
// horizontal bars of the same values, export to a spreadsheet and to the clipboard, and a button
// that starts Marrowick, the maker's news program, for the fund.
//
// The data item's events run on download workers and only post messages 1124, 1125 and 1126 to
// the dialog; every read of the item happens in the message methods on the dialog's thread.
#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QBarSet;
class QButtonGroup;
class QCategoryAxis;
class QChart;
class QChartView;
class QComboBox;
class QFrame;
class QHorizontalBarSeries;
class QLabel;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QTreeWidget;
class QValueAxis;
class QBarCategoryAxis;
class TDruvaineLSJJJZDataItem;

class TLsjzForm : public QDialog {
    Q_OBJECT
public:
    explicit TLsjzForm(QWidget* Owner = nullptr);
    ~TLsjzForm() override;

    // Stores code and name, sets the captions and hands the code to the data item, which loads
    // the saved date list and trend and downloads fresh ones.
    void InitForm(const std::string& Code, const std::string& Name);

    // Message methods (window thread).
    void FillYearList();      // 1125
    void FillValueTable();    // 1124
    void UpdateTrend();       // 1126

    void ComboDateListChange();
    void SelectYear(int Year);
    void SetTrendKind(int Kind);
    void ShowNavBars(bool Unit);
    void DataExportToExcelClick();
    void DataExportToBoardClick();
    void RzBitBtn1Click();
    void Label2Click();
    void HintHideBtnClick();

    // The bar of a table row in the bar sets (the last row's bar comes first).
    int BarIndexOfRow(int Row) const;

    // The lines the clipboard and the spreadsheet receive, Title first.
    QStringList ExportLines(const QString& Title) const;

    // Starts a program of the suite: absolute path and argument list, never a shell. Replaced by
    // tests; the default starts it detached when the file exists.
    static std::function<void(const std::string& Path, const std::vector<std::string>& Arguments)> StartProgram;

    int TrendKind() const { return FTrendKind; }
    int SelectedYear() const { return FYear; }
    float MaxUnitValue() const { return FMaxJZ; }
    float MaxTotalValue() const { return FMaxLJJZ; }
    std::shared_ptr<TDruvaineLSJJJZDataItem> DataItem() const { return FItem; }

    // Controls named as in the form.
    QFrame* pnlTop1 = nullptr;
    QPushButton* RzBitBtn1 = nullptr;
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
    QChartView* chrHistory = nullptr;
    QHorizontalBarSeries* SeriesHistoryJZ = nullptr;
    QHorizontalBarSeries* SeriesHistoryLJJZ = nullptr;
    QBarSet* SetHistoryJZ = nullptr;
    QBarSet* SetHistoryLJJZ = nullptr;
    QCategoryAxis* HistoryValueAxis = nullptr;
    QBarCategoryAxis* HistoryCategoryAxis = nullptr;
    QFrame* pnlHint = nullptr;
    QPlainTextEdit* HintMemo = nullptr;
    QLabel* pnlNoData = nullptr;

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FormCreate();
    void FormDestroy();
    void BuildChart();
    void BuildTable();
    void BuildHint();
    void ClearValues();
    void LayoutSizePanel();
    void PlaceNoData();

    std::shared_ptr<TDruvaineLSJJJZDataItem> FItem;
    std::string FCode;
    std::string FName;
    int FYear = 0;
    float FMaxJZ = 0;
    float FMaxLJJZ = 0;
    int FTrendKind = 0;
    bool FShowUnit = true;
    QButtonGroup* FTrendGroup = nullptr;
};
