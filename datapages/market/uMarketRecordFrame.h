#pragma once
// TMarketRecordFrame: the record plumbing of a market table whose data item TItem holds one record
// (Data) with the leading field, the list of funds (Funds, each with Code and Name) and, where the
// table has one, the update time. The frame owns the item, keeps a copy of the funds taken under
// the item's lock and answers code and name by record; the table adds its dates and value cells.
#include <vector>

#include "items/uF10DataItem.h"
#include "market/uMarketFrame.h"

template <class TItem, class TFund>
class TMarketRecordFrame : public TMarketFrame {
public:
    TItem* Item() const { return FTableItem; }

protected:
    using TRecord = decltype(TItem::Data);

    TMarketRecordFrame(QWidget* Owner, const TMarketDesign& Design, bool LoadWatched)
        : TMarketFrame(Owner, Design, TF10DataItem::Create<TItem>(), LoadWatched),
          FTableItem(static_cast<TItem*>(MarketItem())) {}

    uint32_t TakeRecord(THead& Head) override {
        const TRecord& d = FTableItem->Data;
        FFunds = d.Funds;
        if constexpr (requires { d.UpdateTime; }) Head.UpdateTime = d.UpdateTime;
        TakeDates(d, Head);
        return d.Lead;
    }
    // The record's dates into the head (Date1, Date2); none by default.
    virtual void TakeDates(const TRecord&, THead&) const {}
    int RecordCount() const override { return int(FFunds.size()); }
    const std::string& RecordCode(int Record) const override { return FFunds[size_t(Record)].Code; }
    std::string_view RecordName(int Record) const override { return FFunds[size_t(Record)].Name; }
    const TFund& Fund(int Record) const { return FFunds[size_t(Record)]; }

    std::vector<TFund> FFunds;

private:
    TItem* FTableItem;
};
