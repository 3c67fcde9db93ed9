#pragma once
// The trading statistics page (no page number; the F10 window's trading statistics action shows
// it): per report date, the brokerage seats through which the fund traded, with the amounts and
// shares of five kinds of trading (stock and treasury, stock, treasury, repurchase, commission),
// and a pie of the seats' shares for one kind. The kind is chosen in the list above the pie or by
// a click on a band caption of the table.
#include "kit/uReportPeriodFrame.h"

class QChartView;
class QLabel;
class QPieSeries;
class QPlainTextEdit;
class QToolButton;
class TFundCPTJDataItem;

class TFundCPTJFrame : public TReportPeriodFrame {
    Q_OBJECT
public:
    explicit TFundCPTJFrame(QWidget* Owner = nullptr);
    TFundCPTJDataItem* Item() const { return FItem; }

    void ComboTypeListChange();
    // The pie of kind 0 to 4 (another kind draws nothing).
    void DrawPie(int Kind);
    void TLInfoBandClick(int Band);
    void Label2Click();
    void HintHideBtnClick();
    // The seat index (in file order) of each slice of the pie, slice by slice.
    const QList<int>& SliceSeats() const { return FSliceSeats; }

    QFrame* pnlTitle;
    QFrame* pnlChart;
    QChartView* chrPercent;
    QPieSeries* PercentPie = nullptr;
    QLabel* Label2;
    QComboBox* ComboTypeList;
    QFrame* pnlTop2;
    QFrame* pnlTop1;
    QFrame* pnlInfo;
    QLabel* lblInfoCaption;
    TF10Grid* TLInfo;
    QWidget* pnlInfoBottom;
    QFrame* pnlFrameBottom;
    QFrame* pnlHint;
    QToolButton* HintHideBtn;
    QPlainTextEdit* HintMemo;

protected:
    void FillDateList() override;
    void FillData() override;
    // The table's panel follows its rows' heights again (a seat's name rewrapped at a new width).
    void LayoutPage() override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    void ClearPie();
    TFundCPTJDataItem* FItem;
    QList<int> FSliceSeats;
};
