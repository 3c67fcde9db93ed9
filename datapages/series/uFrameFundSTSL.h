#pragma once
// The premium and discount page of a closed-end fund (no page number; the F10 window's premium
// action shows it): a line chart of the fund's net value and market price over weeks or months,
// and per year a table of dates with net value, market price, premium or discount rate and value,
// beside horizontal bars of the premium or discount value (red for a premium, green for a
// discount).
#include "kit/uReportPeriodFrame.h"

class QCategoryAxis;
class QChartView;
class QLabel;
class QLineSeries;
class QScrollArea;
class QToolButton;
class QValueAxis;
class TRowBarAxis;
class TRowBarChart;
class TRowBarSet;
class TFundSTSLDataItem;

class TFundSTSLFrame : public TReportPeriodFrame {
    Q_OBJECT
public:
    explicit TFundSTSLFrame(QWidget* Owner = nullptr);
    TFundSTSLDataItem* Item() const { return FItem; }

    // 1 week, 2 month; any other value counts as week.
    void SetTrendKind(int Kind);
    void WeekBtnClick() { SetTrendKind(1); }
    void MonthBtnClick() { SetTrendKind(2); }
    int TrendKind() const { return FTrendKind; }
    // The bar of a table row in the bar set (the last row's bar comes first).
    int BarIndexOfRow(int Row) const;

    QFrame* pnlTop1;
    QFrame* pnlChart;
    QChartView* LineChart;
    QLabel* LineTitle;
    QLineSeries* SeriesLJJZ;
    QLineSeries* SeriesSZZZ;
    QCategoryAxis* LineAxisX;
    QValueAxis* LineAxisY;
    QToolButton* WeekBtn;
    QToolButton* MonthBtn;
    QFrame* RzPanel1;
    QFrame* pnlTL;
    QScrollArea* sbSize;
    QWidget* pnlSize;
    TF10Grid* TLNetValue;
    TRowBarChart* chrHistory;
    TRowBarSet* SeriesHistorySTS;   // the one set of bars, under the form's two names
    TRowBarSet* SetHistorySTS;
    TRowBarAxis* HistoryValueAxis;
    QFrame* pnlFrameBottom;

protected:
    void FillDateList() override;
    void FillData() override;
    void WMF10Extra() override { SetTrendKind(FTrendKind); }
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    void LayoutSizePanel();
    TFundSTSLDataItem* FItem;
    int FTrendKind = 0;
};
