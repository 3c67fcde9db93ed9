#pragma once
// Page 16: the fund's custodian, one table of fixed rows filled from the custodian file
// (TFundTGRDataItem), and a floating list of every fund the custodian holds, grouped by
// management company, opened by a click on the custodian's name.
#include "kit/uFloatPanel.h"
#include "profile/uCompanyProfileFrame.h"

class QLabel;
class QToolButton;
class TFundTGRDataItem;
struct TFundTGR_Fund;

class TFundTGRFrame : public TCompanyProfileFrame, public TFloatParts {
    Q_OBJECT
public:
    explicit TFundTGRFrame(QWidget* Owner = nullptr);
    TFundTGRDataItem* Item() const { return FItem; }

    void TLDetailChangeNode(int OldRow, int NewRow);
    void TLDetailClick();
    // Fills and shows the floating list from the record's funds in custody.
    void OpenFloatList();

    TF10Grid* TLFloat;
    QFrame* RzPanel2;

protected:
    void WMF10DateList() override;

private:
    TFundTGRDataItem* FItem;
};
