#pragma once
// Page 6: how the funds of the shown fund's management company perform. Two line charts of the
// average unit net value of the company's closed-end and open-end funds (relative to the oldest
// point), and two lists of those funds, each with a one-row table of totals and averages. A mouse
// click on a fund's name or code searches the web for that fund.
#include <QStringList>

#include "kit/FrmChildBase.h"

class QChart;
class QChartView;
class QLineSeries;
class QLabel;
class TF10Grid;
class TFundGSYJDataItem;

class TFundGSYJFrame : public TChildBaseFrame {
    Q_OBJECT
public:
    explicit TFundGSYJFrame(QWidget* Owner = nullptr);
    TFundGSYJDataItem* Item() const { return FItem; }

    void TLFBDetailClick();
    void TLKFDetailClick();
    void TLFBDetailChangeNode();
    void TLKFDetailChangeNode();

    QFrame* pnlTitle;
    QLabel* lblTitle;
    QFrame* RzPanel2;
    QLabel* pnlLineTitle;
    QChartView* ChartFB;
    QLineSeries* LineFB;
    QChartView* ChartKF;
    QLineSeries* LineKF;
    QFrame* RzPanel4;
    QLabel* lblRzPanel4;
    QFrame* pnlDetail;
    QLabel* pnlTop;
    TF10Grid* TLFBDetail;
    TF10Grid* TLFBTotal;
    QFrame* pnlSep;
    TF10Grid* TLKFDetail;
    TF10Grid* TLKFTotal;
    QFrame* pnlBottom;
    QFrame* pnlFrameBottom;
    // The date labels of the points of each line, in the order the points were added.
    QStringList LabelsFB;
    QStringList LabelsKF;

    bool FocusFB = false, ClickFB = false;
    bool FocusKF = false, ClickKF = false;

protected:
    void WMF10DateList() override;
    void LayoutPage() override { LayoutLists(); }

private:
    void ChangeNode(TF10Grid* Grid, bool& Focus, bool& Click);
    void SetPanelHeights();
    // The heights of the charts, the two lists and their panel by the page's rules, for the
    // window's size now and the rows the lists hold.
    void LayoutLists();
    void LayoutFrame();
    TFundGSYJDataItem* FItem;
};
