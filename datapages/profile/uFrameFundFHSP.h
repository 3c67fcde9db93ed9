#pragma once
// Page 11: the fund's dividends and splits, one row per dividend (TFundFHSPDataItem).
#include "kit/FrmChildBase.h"

class QLabel;
class TF10Grid;
class TFundFHSPDataItem;

class TFundFHSPFrame : public TChildBaseFrame {
    Q_OBJECT
public:
    explicit TFundFHSPFrame(QWidget* Owner = nullptr);
    TFundFHSPDataItem* Item() const { return FItem; }

    QFrame* pnlTop1;
    QLabel* lblTitle;
    QFrame* pnlInfo;
    TF10Grid* TLInfo;
    QLabel* pnlBottom;
    QFrame* pnlFrameBottom;

protected:
    void WMF10DateList() override;

private:
    void LayoutFrame();
    TFundFHSPDataItem* FItem;
};
