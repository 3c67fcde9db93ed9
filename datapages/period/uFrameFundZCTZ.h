#pragma once
// Page 4, a fund's asset allocation for the chosen report date: the relative change of its net
// assets against the Shanghai composite index, two pies of the asset classes, the table of asset
// items, and, from a click on the name of row 0 or 1, a floating panel with that item's history.
#include "kit/uHistoryPanel.h"
#include "kit/uReportPeriodFrame.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;
class TF10Chart;
class TF10Grid;
class TFundZCTZDataItem;
struct TChartSeries;

class TFundZCTZFrame : public TReportPeriodFrame, public THistoryPanel {
    Q_OBJECT
public:
    explicit TFundZCTZFrame(QWidget* Owner = nullptr);
    TFundZCTZDataItem* Item() const { return FItem; }

    void TLInfoChangeNode(int OldRow, int NewRow);
    void TLInfoClick();
    void ShowItemHistory(int Index);
    void Label3Click();
    void HintHideBtnClick();

    QFrame* pnlTop11;
    QFrame* pnlTop1;
    QFrame* pnlTop3;
    QFrame* pnlTop2;
    QFrame* pnlTL;
    TF10Chart* ChartGGX;
    TF10Chart* ChartGXZ;
    TChartSeries* PieGGX;
    TChartSeries* PieGXZ;
    TF10Chart* LineChart;
    TChartSeries* LineZCZZ;
    TChartSeries* LineSZZZ;
    QLabel* Label3;
    QLabel* lblZCJZ;
    QLabel* lblSZBD;
    TF10Grid* TLInfo;
    TChartSeries* LineJZTrend;
    TChartSeries* LineSZTrend;
    QFrame* pnlHint;
    QToolButton* HintHideBtn;
    QPlainTextEdit* HintMemo;
    QLabel* RzPanel13;

protected:
    void FillDateList() override;
    void FillData() override;
    // The chart area and the table share the visible page again (a new size of the window).
    void LayoutPage() override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    void ClearAll();
    TFundZCTZDataItem* FItem;
};
