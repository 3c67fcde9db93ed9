#pragma once
// The closed-end fund table (page 31, pseudo-code 202020): every closed-end fund with the net
// values of the latest day and the day before, the day's growth and the premium rate.
#include "records/uFundMarketFiles.h"
#include "market/uMarketFrame.h"

class TFundFBSSJJJZDataItem;

class TFundFBSSJJJZFrame : public TMarketFrame {
    Q_OBJECT
public:
    explicit TFundFBSSJJJZFrame(QWidget* Owner = nullptr);
    TFundFBSSJJJZDataItem* Item() const { return FFB; }

protected:
    uint32_t TakeRecord(THead& Head) override;
    int RecordCount() const override { return int(FFunds.size()); }
    const std::string& RecordCode(int Record) const override { return FFunds[size_t(Record)].Code; }
    const std::string& RecordName(int Record) const override { return FFunds[size_t(Record)].Name; }
    QString ValueText(int Record, int Column) const override;
    QVariant ValueRaw(int Record, int Column) const override;

private:
    TFundFBSSJJJZDataItem* FFB;
    std::vector<TFundFBSSJJJZ_Fund> FFunds;
};
