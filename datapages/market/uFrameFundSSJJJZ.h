#pragma once
// The latest net-value table (page 26, pseudo-code 101010): every open-end fund with its unit and
// accumulated net values of the latest day and the day before, the day's growth, its type and
// whether it can be bought and redeemed. The watched-funds table (page 30) shows the same record.
#include "records/uFundMarketFiles.h"
#include "market/uMarketFrame.h"

class TFundSSJJJZDataItem;

// Columns, bands and texts of the net-value tables (WithDelete: the watched-funds table's column 10).
TMarketDesign NetValueTableDesign(bool WithDelete);

class TFundSSJJJZFrame : public TMarketFrame {
    Q_OBJECT
public:
    explicit TFundSSJJJZFrame(QWidget* Owner = nullptr);
    TFundSSJJJZDataItem* Item() const { return FSSJJJZ; }

protected:
    TFundSSJJJZFrame(QWidget* Owner, const TMarketDesign& Design, bool LoadWatched);
    uint32_t TakeRecord(THead& Head) override;
    int RecordCount() const override { return int(FFunds.size()); }
    const std::string& RecordCode(int Record) const override { return FFunds[size_t(Record)].Code; }
    const std::string& RecordName(int Record) const override { return FFunds[size_t(Record)].Name; }
    QString ValueText(int Record, int Column) const override;
    QVariant ValueRaw(int Record, int Column) const override;

    std::vector<TFundSSJJJZ_Fund> FFunds;

private:
    TFundSSJJJZDataItem* FSSJJJZ;
};
