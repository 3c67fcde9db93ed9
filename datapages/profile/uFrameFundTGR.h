#pragma once
// Page 16: the fund's custodian, one table of fixed rows filled from the custodian file
// (TFundTGRDataItem), and a floating list of every fund the custodian holds, grouped by
// management company, opened by a click on the custodian's name.
#include "profile/uCompanyProfileFrame.h"

class QLabel;
class QToolButton;
class TFundTGRDataItem;
struct TFundTGR_Fund;

class TFundTGRFrame : public TCompanyProfileFrame {
    Q_OBJECT
public:
    explicit TFundTGRFrame(QWidget* Owner = nullptr);
    TFundTGRDataItem* Item() const { return FItem; }

    void TLDetailChangeNode(int OldRow, int NewRow);
    void TLDetailClick();
    void btnHideFloatClick();
    // Fills and shows the floating list from the record's funds in custody.
    void OpenFloatList();

    QFrame* pnlFloat;
    QFrame* pnlHeader;
    QLabel* lblHeader;
    QToolButton* btnHideFloat;
    TF10Grid* TLFloat;
    QFrame* RzPanel2;
    QLabel* RzPanel4;

protected:
    void WMF10DateList() override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    TFundTGRDataItem* FItem;
};
