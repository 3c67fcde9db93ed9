#pragma once
// Page 23, the balance sheet of the chosen report period: one fixed form (assets on the left,
// liabilities and holders' equity on the right) whose values are divided by the chosen amount
// unit (yuan, 10,000, a million or 100 million yuan; 10,000 at first, kept for the frame's life).
#include "kit/uReportPeriodFrame.h"

class QToolButton;
class TF10Grid;
class TFundZCFZDataItem;

class TFundZCFZFrame : public TReportPeriodFrame {
    Q_OBJECT
public:
    explicit TFundZCFZFrame(QWidget* Owner = nullptr);
    TFundZCFZDataItem* Item() const { return FItem; }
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
    void LayoutPage() override;

private:
    TFundZCFZDataItem* FItem;
};
