#pragma once
// The money-market fund table (page 32, pseudo-code 303030): every money-market fund with its
// income per 10,000 units and seven-day annualised yield of the latest day and the day before.
// No code search and no date captions in the bands.
#include "records/uFundMarketFiles.h"
#include "market/uMarketFrame.h"

class TFundHBSSJJJZDataItem;

class TFundHBSSJJJZFrame : public TMarketFrame {
    Q_OBJECT
public:
    explicit TFundHBSSJJJZFrame(QWidget* Owner = nullptr);
    TFundHBSSJJJZDataItem* Item() const { return FHB; }

protected:
    uint32_t TakeRecord(THead& Head) override;
    int RecordCount() const override { return int(FFunds.size()); }
    const std::string& RecordCode(int Record) const override { return FFunds[size_t(Record)].Code; }
    const std::string& RecordName(int Record) const override { return FFunds[size_t(Record)].Name; }
    QString ValueText(int Record, int Column) const override;
    QVariant ValueRaw(int Record, int Column) const override;

private:
    TFundHBSSJJJZDataItem* FHB;
    std::vector<TFundHBSSJJJZ_Fund> FFunds;
};
