#pragma once
// The ratings table (page 29, pseudo-code 101040): every fund's Morningstar stars and its sixteen
// Lipper levels (total return, consistent return, preservation, expense; overall and over one,
// two and three years), with its type and purchase and redemption status.
#include "records/uFundMarketFiles.h"
#include "market/uMarketFrame.h"

class TFundSSJJPJDataItem;

// "★" repeated Stars times for 1..5; "-" for 0; any other value as its number.
QString StarText(int32_t Stars);

class TFundSSJJPJFrame : public TMarketFrame {
    Q_OBJECT
public:
    explicit TFundSSJJPJFrame(QWidget* Owner = nullptr);
    TFundSSJJPJDataItem* Item() const { return FPJ; }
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
    TFundSSJJPJDataItem* FPJ;
    std::vector<TFundSSJJPJ_Fund> FFunds;
};
