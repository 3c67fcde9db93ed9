#pragma once
// The floating history panels of the report-period pages. THistoryFloat is the closable panel a
// page opens beside a table row (the panel, its close button and "关闭该窗口" label, which both
// hide it). THistoryPanel fills it with two charts side by side: an entry's share over the
// report dates (bars) and the relative change of two dated values (lines), with the no-data
// picture over the line chart when the entry has no trend. The industry and asset pages use it.
#include <QString>

#include <cstdint>
#include <vector>

class QFrame;
class QLabel;
class QToolButton;
class QWidget;
class TF10Chart;
struct TChartSeries;
struct TFloatPanel;

// Relative change of dated values: the base is the last entry's value; no points when it is 0;
// point k is (value k - base) / base x 100, labelled year.month. Single: base and points in
// single precision.
struct TDatedValue {
    int32_t Date;
    double Value;
};
void AddRelativeChange(TChartSeries& Series, const std::vector<TDatedValue>& Values, bool Single = false);

class THistoryFloat {
public:
    void btnHideHistoryClick();

    QFrame* pnlFloat = nullptr;
    QToolButton* btnHideHistory = nullptr;
    QLabel* RzPanel15 = nullptr;

protected:
    // The empty panel with its charts side by side in the body, Width x Height, hidden.
    TFloatPanel MakeHistoryFloat(QWidget* Parent, int Width, int Height);
};

class THistoryPanel : public THistoryFloat {
public:
    // Shows one entry's history: Shares as bars, the relative change of Line1 and Line2 (the
    // no-data picture when Line1 is empty), both charts redrawn.
    void ShowHistory(const std::vector<TDatedValue>& Shares, const std::vector<TDatedValue>& Line1,
                     const std::vector<TDatedValue>& Line2);
    // Hides the panel and empties its three series.
    void ClearHistory();

    TF10Chart* chrProportion = nullptr;
    TF10Chart* chrTrend = nullptr;
    TChartSeries* BarProportion = nullptr;
    QLabel* pnlFloatNoData = nullptr;

protected:
    // The panel over Parent: the bar chart BarTitle, the line chart TrendTitle with its two lines
    // (red Line1, blue Line2, named and titled).
    void MakeHistoryPanel(QWidget* Parent, const QString& BarTitle, const QString& TrendTitle, const QString& Line1Name,
                          const QString& Line1Title, const QString& Line2Name, const QString& Line2Title);
    TChartSeries* HistoryLine1 = nullptr;
    TChartSeries* HistoryLine2 = nullptr;
};
