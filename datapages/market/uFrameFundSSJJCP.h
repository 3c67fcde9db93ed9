#pragma once
// The returns ranking table (page 28, pseudo-code 101030): every fund's latest net value and, for
// seven periods, its ranking place and growth in percent, with its type and purchase and
// redemption status. Only the stored markers (-10000) show "-"; a value of 0 shows as a number.
#include "records/uFundMarketFiles.h"
#include "market/uMarketFrame.h"

class TFundSSJJCPDataItem;

class TFundSSJJCPFrame : public TMarketFrame {
    Q_OBJECT
public:
    explicit TFundSSJJCPFrame(QWidget* Owner = nullptr);
    TFundSSJJCPDataItem* Item() const { return FCP; }
    void btnHideHistoryClick() {}

protected:
    uint32_t TakeRecord(THead& Head) override;
    int RecordCount() const override { return int(FFunds.size()); }
    const std::string& RecordCode(int Record) const override { return FFunds[size_t(Record)].Code; }
    const std::string& RecordName(int Record) const override { return FFunds[size_t(Record)].Name; }
    QString ValueText(int Record, int Column) const override;
    QVariant ValueRaw(int Record, int Column) const override;
    QString TopText(const THead& Head) const override;

private:
    TFundSSJJCPDataItem* FCP;
    std::vector<TFundSSJJCP_Fund> FFunds;
};
