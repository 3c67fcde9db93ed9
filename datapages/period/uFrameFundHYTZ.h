#pragma once
// Page 3, a fund's industry portfolio for the chosen report date: a pie of the ten largest
// industries (with a grey remainder "其它  "), the table of all industries, and, from a click on
// an industry's name, a floating panel with its share over the report dates (bars) and the
// relative change of the fund's net value and the industry's share (lines).
#include "kit/uHistoryPanel.h"
#include "kit/uReportPeriodFrame.h"

class TF10Chart;
class TF10Grid;
class TFundHYTZDataItem;
struct TChartSeries;

class TFundHYTZFrame : public TReportPeriodFrame, public THistoryPanel {
    Q_OBJECT
public:
    explicit TFundHYTZFrame(QWidget* Owner = nullptr);
    TFundHYTZDataItem* Item() const { return FItem; }

    void TLIndustryChangeNode(int OldRow, int NewRow);
    void TLIndustryClick();
    void ShowIndustryHistory(int Index);

    QFrame* pnlTop3;
    QFrame* pnlTop1;
    QFrame* pnlChart;
    QFrame* pnlTop2;
    QFrame* pnlTL;
    TF10Chart* chrJZZB;
    TChartSeries* StockPie;
    TF10Grid* TLIndustry;
    TChartSeries* LineJJTrend;
    TChartSeries* LineHYTrend;

protected:
    void FillDateList() override;
    void FillData() override;
    // The panels' heights by the page's rule, again at every new size of the window.
    void LayoutPage() override;

private:
    void ClearAll();
    TFundHYTZDataItem* FItem;
};
