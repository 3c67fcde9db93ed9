#pragma once
// Page 5: the fund's management company, one table of fixed rows filled from the management
// company file of the fund (TFundGLRDataItem).
#include "profile/uCompanyProfileFrame.h"

class TFundGLRDataItem;

class TFundGLRFrame : public TCompanyProfileFrame {
    Q_OBJECT
public:
    explicit TFundGLRFrame(QWidget* Owner = nullptr);
    TFundGLRDataItem* Item() const { return FItem; }

protected:
    void WMF10DateList() override;

private:
    TFundGLRDataItem* FItem;
};
