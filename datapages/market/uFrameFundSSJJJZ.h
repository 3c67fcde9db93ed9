#pragma once
// The latest net-value table (page 26, pseudo-code 101010): every open-end fund with its unit and
// accumulated net values of the latest day and the day before, the day's growth, its type and
// whether it can be bought and redeemed. The watched-funds table (page 30) shows the same record.
#include "records/uFundMarketFiles.h"
#include "items/uFundMarketDataItems.h"
#include "market/uMarketRecordFrame.h"

// Columns, bands and texts of the net-value tables (WithDelete: the watched-funds table's column 10).
TMarketDesign NetValueTableDesign(bool WithDelete);
// What the closed-end and money-market tables share: their width, the two hints, the row number,
// radar, code and name columns with their export headings and sheet widths, the two day bands
// captioned TodayBand and PrevBand, and a name that starts the web search.
TMarketDesign DailyFundTableDesign(const QString& TodayBand, const QString& PrevBand);

// The net-value tables of open-end and closed-end funds: the latest day's and the day before's
// dates head the bands; the value columns are the two days' unit and accumulated net values, the
// growth value ("%-.4n") and the growth rate ("%-.2n%"), "-" for zero.
template <class TItem, class TFund>
class TNetValueFrame : public TMarketRecordFrame<TItem, TFund> {
public:
    enum Column { colUnitValue = 4, colTotalValue, colPrevUnitValue, colPrevTotalValue, colGrowthValue, colGrowthRate };

protected:
    using TBase = TMarketRecordFrame<TItem, TFund>;
    using typename TBase::TRecord;
    using TMarketRecordFrame<TItem, TFund>::TMarketRecordFrame;

    void TakeDates(const TRecord& Record, TMarketFrame::THead& Head) const override {
        Head.Date1 = Record.TodayDate;
        Head.Date2 = Record.PrevDate;
    }
    QVariant ValueRaw(int Record, int Column) const override {
        const TFund& f = this->Fund(Record);
        switch (Column) {
        case colUnitValue: return double(f.UnitValue);
        case colTotalValue: return double(f.TotalValue);
        case colPrevUnitValue: return double(f.PrevUnitValue);
        case colPrevTotalValue: return double(f.PrevTotalValue);
        case colGrowthValue: return double(f.GrowthValue);
        case colGrowthRate: return double(f.GrowthRate);
        default: return {};
        }
    }
    QString ValueText(int Record, int Column) const override {
        if (Column == colGrowthRate) return TMarketFrame::RateOrDash(ValueRaw(Record, Column).toDouble());
        if (Column >= colUnitValue && Column <= colGrowthValue) return TMarketFrame::ValueOrDash(ValueRaw(Record, Column).toDouble(), 4);
        return {};
    }
};

class TFundSSJJJZFrame : public TNetValueFrame<TFundSSJJJZDataItem, TFundSSJJJZ_Fund> {
    Q_OBJECT
public:
    explicit TFundSSJJJZFrame(QWidget* Owner = nullptr);

protected:
    TFundSSJJJZFrame(QWidget* Owner, const TMarketDesign& Design, bool LoadWatched);
};
