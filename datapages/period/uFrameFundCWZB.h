#pragma once
// Page 22, the financial indicators of the chosen report period: three fixed forms (收益分析,
// 净值分析, 资产结构分析) whose labels are part of the page; only the value cells are written, as
// stored (no unit).
#include "kit/uReportPeriodFrame.h"

class TF10Grid;
class TFundCWZBDataItem;

class TFundCWZBFrame : public TReportPeriodFrame {
    Q_OBJECT
public:
    explicit TFundCWZBFrame(QWidget* Owner = nullptr);
    TFundCWZBDataItem* Item() const { return FItem; }
    void ClearValues();

    QFrame* pnlTop3;
    QFrame* pnlTitle;
    QFrame* pnlTL;
    TF10Grid* TLsyfx;
    TF10Grid* TLjzfx;
    TF10Grid* TLzcjg;

protected:
    void FillDateList() override;
    void FillData() override;
    // The panels' heights by the page's rule, again at every new size of the window.
    void LayoutPage() override;

private:
    TFundCWZBDataItem* FItem;
};
