#pragma once
// Page 3, a fund's industry portfolio for the chosen report date: a pie of the ten largest
// industries (with a grey remainder "其它  "), the table of all industries, and, from a click on
// an industry's name, a floating panel with its share over the report dates (bars) and the
// relative change of the fund's net value and the industry's share (lines).
#include "kit/uReportPeriodFrame.h"

#include <vector>

class QLabel;
class QToolButton;
class TF10Chart;
class TF10Grid;
class TFundHYTZDataItem;
struct TChartSeries;

// Relative change of dated values: the base is the last entry's value; no points when it is 0;
// point k is (value k - base) / base x 100, labelled year.month.
struct TDatedValue {
    int32_t Date;
    double Value;
};
void AddRelativeChange(TChartSeries& Series, const std::vector<TDatedValue>& Values, bool Single = false);

class TFundHYTZFrame : public TReportPeriodFrame {
    Q_OBJECT
public:
    explicit TFundHYTZFrame(QWidget* Owner = nullptr);
    TFundHYTZDataItem* Item() const { return FItem; }

    void TLIndustryChangeNode(int OldRow, int NewRow);
    void TLIndustryClick();
    void ShowIndustryHistory(int Index);
    void btnHideHistoryClick();

    QFrame* pnlTop3;
    QFrame* pnlTop1;
    QFrame* pnlChart;
    QFrame* pnlTop2;
    QFrame* pnlTL;
    TF10Chart* chrJZZB;
    TChartSeries* StockPie;
    TF10Grid* TLIndustry;
    QFrame* pnlFloat;
    QToolButton* btnHideHistory;
    QLabel* RzPanel15;
    TF10Chart* chrProportion;
    TF10Chart* chrTrend;
    TChartSeries* BarProportion;
    TChartSeries* LineJJTrend;
    TChartSeries* LineHYTrend;
    QLabel* pnlFloatNoData;

protected:
    void FillDateList() override;
    void FillData() override;
    // The panels' heights by the page's rule, again at every new size of the window.
    void LayoutPage() override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    void ClearAll();
    TFundHYTZDataItem* FItem;
};

// The floating history panel of the industry and asset pages: bar chart and line chart side by
// side, with the no-data picture over the line chart.
struct THistoryPanel {
    QFrame* Panel;
    QToolButton* CloseButton;
    QLabel* CloseLabel;
    TF10Chart* Proportion;
    TF10Chart* Trend;
    TChartSeries* Bars;
    TChartSeries* Line1;
    TChartSeries* Line2;
    QLabel* NoData;
};
THistoryPanel MakeHistoryPanel(QWidget* Parent, const QString& BarTitle, const QString& TrendTitle, const QString& Line1Name,
                               const QString& Line1Title, const QString& Line2Name, const QString& Line2Title);
