#pragma once
// Page 2, the changes of a fund's stock and bond holdings since the previous report: stocks
// first (purple), then bonds (black). A mouse click on a security's "搜索", name or code cell
// searches the web for its name; moving with the keys does not.
#include "kit/uReportPeriodFrame.h"

class TF10Grid;
class TFundCCTZDataItem;

class TFundCCTZFrame : public TReportPeriodFrame {
    Q_OBJECT
public:
    explicit TFundCCTZFrame(QWidget* Owner = nullptr);
    TFundCCTZDataItem* Item() const { return FItem; }

    void TLInfoChangeNode(int OldRow, int NewRow);
    void TLInfoClick();

    int32_t StockRowCount = 0;
    QFrame* pnlTop3;
    QFrame* pnlTop1;
    QFrame* pnlInfo;
    TF10Grid* TLInfo;

protected:
    void FillDateList() override;
    void FillData() override;
    // The panels' heights by the page's rule, again at every new size of the window.
    void LayoutPage() override;

private:
    TFundCCTZDataItem* FItem;
};
