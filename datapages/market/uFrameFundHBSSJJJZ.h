#pragma once
// The money-market fund table (page 32, pseudo-code 303030): every money-market fund with its
// income per 10,000 units and seven-day annualised yield of the latest day and the day before.
// No code search and no date captions in the bands.
#include "records/uFundMarketFiles.h"
#include "items/uFundMarketDataItems.h"
#include "market/uMarketRecordFrame.h"

class TFundHBSSJJJZFrame : public TMarketRecordFrame<TFundHBSSJJJZDataItem, TFundHBSSJJJZ_Fund> {
    Q_OBJECT
public:
    enum Column { colIncome = 4, colYield7, colPrevIncome, colPrevYield7 };

    explicit TFundHBSSJJJZFrame(QWidget* Owner = nullptr);

protected:
    QString ValueText(int Record, int Column) const override;
    QVariant ValueRaw(int Record, int Column) const override;
};
