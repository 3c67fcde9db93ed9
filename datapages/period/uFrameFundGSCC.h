#pragma once
// Page 7, the stocks that two or more funds of the shown fund's management company hold
// together: per stock the company's total and, below it, one line per holding fund. A click on a
// stock opens a floating panel (the funds' shares in a pie, the company's recent totals in bars);
// a click on a fund name searches the web for it.
#include "kit/uHistoryPanel.h"
#include "kit/uReportPeriodFrame.h"

class QLabel;
class TF10Chart;
class TF10Grid;
class TFundGSCCDataItem;
struct TChartSeries;

class TFundGSCCFrame : public TReportPeriodFrame, public THistoryFloat {
    Q_OBJECT
public:
    explicit TFundGSCCFrame(QWidget* Owner = nullptr);
    TFundGSCCDataItem* Item() const { return FItem; }

    void TLInfoChangeNode(int OldRow, int NewRow);
    void TLInfoClick();
    void ShowCrossHolding(int Index);
    int32_t StockIndexOfRow(int Row) const;

    QFrame* pnlTop3;
    QFrame* pnlTitle;
    QFrame* pnlInfo;
    QLabel* pnlTop;
    TF10Grid* TLInfo;
    QLabel* Label1;
    TF10Chart* chrNow;
    TF10Chart* chrHistory;
    TChartSeries* NowPie;
    TChartSeries* HistoryBar;

protected:
    void FillDateList() override;
    void FillData() override;
    // The panels' heights by the page's rule, again at every new size of the window.
    void LayoutPage() override;

private:
    TFundGSCCDataItem* FItem;
};
