#pragma once
// The closed-end fund table (page 31, pseudo-code 202020): every closed-end fund with the net
// values of the latest day and the day before, the day's growth and the premium rate.
#include "records/uFundMarketFiles.h"
#include "market/uFrameFundSSJJJZ.h"

class TFundFBSSJJJZFrame : public TNetValueFrame<TFundFBSSJJJZDataItem, TFundFBSSJJJZ_Fund> {
    Q_OBJECT
public:
    enum { colPremiumRate = colGrowthRate + 1 };

    explicit TFundFBSSJJJZFrame(QWidget* Owner = nullptr);

protected:
    QString ValueText(int Record, int Column) const override;
    QVariant ValueRaw(int Record, int Column) const override;
};
