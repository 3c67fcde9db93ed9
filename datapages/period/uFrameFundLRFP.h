#pragma once
// Page 24, the profit and profit-distribution statement of the chosen report period: 45 fixed
// rows with this year's and last year's amounts, divided by the chosen amount unit (10,000 yuan
// at first, kept for the frame's life).
#include "kit/uReportPeriodFrame.h"

class QToolButton;
class TF10Grid;
class TFundLRFPDataItem;

class TFundLRFPFrame : public TReportPeriodFrame {
    Q_OBJECT
public:
    explicit TFundLRFPFrame(QWidget* Owner = nullptr);
    TFundLRFPDataItem* Item() const { return FItem; }
    void ClearValues();

    int32_t AmountUnit = 10000;
    QFrame* pnlTop3;
    QFrame* pnlDate;
    QFrame* pnlInfo;
    QFrame* pnlTop;
    QToolButton* btnUnit;
    TF10Grid* TLInfo;

protected:
    void FillDateList() override;
    void FillData() override;
    // The panels' heights by the page's rule, again at every new size of the window.
    void LayoutPage() override;

private:
    TFundLRFPDataItem* FItem;
};
