#pragma once
// The returns ranking table (page 28, pseudo-code 101030): every fund's latest net value and, for
// seven periods, its ranking place and growth in percent, with its type and purchase and
// redemption status. Only the stored markers (-10000) show "-"; a value of 0 shows as a number.
#include "records/uFundMarketFiles.h"
#include "items/uFundMarketDataItems.h"
#include "market/uMarketRecordFrame.h"

class TFundSSJJCPFrame : public TMarketRecordFrame<TFundSSJJCPDataItem, TFundSSJJCP_Fund> {
    Q_OBJECT
public:
    // The net value, then per period its place and growth rate (colFirstPeriod + 2 p and + 1).
    enum Column { colUnitValue = 3, colFirstPeriod, colEndPeriods = colFirstPeriod + 2 * cpPeriodCount };

    explicit TFundSSJJCPFrame(QWidget* Owner = nullptr);

protected:
    void TakeDates(const TRecord& Record, THead& Head) const override;
    QString ValueText(int Record, int Column) const override;
    bool ValueMissing(int Record, int Column) const override;
    QVariant ValueRaw(int Record, int Column) const override;
    QString TopText(const THead& Head) const override;
};
