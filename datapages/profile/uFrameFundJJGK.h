#pragma once
// Page 12: the fund overview, five read-only tables of fixed rows filled from the overview file
// of the fund (TFundJJGKDataItem): the short profile, the latest dividend with the investment
// objective and scope, and the basic information with the company profile.
#include "kit/FrmChildBase.h"

class QLabel;
class TF10Grid;
class TFundJJGKDataItem;

class TFundJJGKFrame : public TChildBaseFrame {
    Q_OBJECT
public:
    explicit TFundJJGKFrame(QWidget* Owner = nullptr);
    TFundJJGKDataItem* Item() const { return FItem; }

    QFrame* RzPanel2;
    QLabel* lblStock;
    QFrame* pnlFund;
    TF10Grid* TLFund1;
    TF10Grid* TLFund2;
    QFrame* pnlTop1;
    QLabel* lblCompany;
    QFrame* pnlBase;
    TF10Grid* TLBase1;
    TF10Grid* TLBase2;
    TF10Grid* TLBase3;
    QFrame* pnlBottom;

protected:
    void WMF10DateList() override;
    void LayoutPage() override { LayoutPanels(); }

private:
    void LayoutPanels();
    TFundJJGKDataItem* FItem;
};
