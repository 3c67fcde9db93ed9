#pragma once
// Page 1, a fund's holdings for the chosen report date: two pies of the ten largest holdings
// (relative to each other, and to the whole fund with a remainder slice "其它"), the list of those
// ten, a bar chart of the selected holding over up to eight report dates (in 10,000 shares or as
// a share of the tradable A shares), and the table of all holdings, whose name, code and "搜索"
// cells search the web on a mouse click.
#include "kit/uReportPeriodFrame.h"

class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TF10Chart;
class TF10Grid;
class TFundTZMXDataItem;
struct TChartSeries;

class TFundTZMXFrame : public TReportPeriodFrame {
    Q_OBJECT
public:
    explicit TFundTZMXFrame(QWidget* Owner = nullptr);
    TFundTZMXDataItem* Item() const { return FItem; }

    void SetHistoryView(bool Proportion);
    void StockTVChange();
    void BtnPreviewClick();
    void BtnNextClick();
    void TLStocksChangeNode(int OldRow, int NewRow);
    void TLStocksClick();

    bool ProportionView = false;
    QFrame* pnlTop1;
    QFrame* RzPanel1;
    QWidget* RzPanel11;
    QFrame* pnlFunds;
    TF10Chart* chrStockRate;
    TF10Chart* chrInvestRate;
    TChartSeries* StockPie;
    TChartSeries* InvestPie;
    QTreeWidget* StockTV;
    QToolButton* BtnPreview;
    QToolButton* BtnNext;
    QLabel* lblStockName;
    TF10Chart* chrTotalHistory;
    TChartSeries* seriesHistoryTotalCountBar24;
    TChartSeries* seriesHistoryTotalCountBar13;
    TChartSeries* seriesHistoryTotalPercentBar24;
    TChartSeries* seriesHistoryTotalPercentBar13;
    QToolButton* btnViewProportion;
    QToolButton* btnViewCount;
    TF10Grid* TLStocks;

protected:
    void FillDateList() override;
    void FillData() override;

private:
    void SelectNode(int Index);
    TFundTZMXDataItem* FItem;

private:
    // The series and captions of the history view, without drawing the chart.
    void ApplyHistoryView(bool Proportion);
};
