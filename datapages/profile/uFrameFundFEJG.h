#pragma once
// Page 17: the changes of the fund's unit structure (TFundFEJGDataItem), one column per change
// beside the fixed row titles; the table scrolls sideways when there are more than three.
#include "kit/FrmChildBase.h"

class QLabel;
class TF10Grid;
class TFundFEJGDataItem;

class TFundFEJGFrame : public TChildBaseFrame {
    Q_OBJECT
public:
    explicit TFundFEJGFrame(QWidget* Owner = nullptr);
    TFundFEJGDataItem* Item() const { return FItem; }

    QFrame* pnlTitle;
    QLabel* lblTitle;
    QFrame* pnlDetail;
    TF10Grid* TLDetail;
    QFrame* pnlFrameBottom;

protected:
    void WMF10DateList() override;
    // The panel fills the visible page and the change columns share the table's width again.
    void LayoutPage() override;

private:
    void LayoutFrame();
    // Up to three change columns share the width the row titles leave; more scroll sideways.
    void ShareChangeColumns();
    TFundFEJGDataItem* FItem;
};
