#pragma once
// TMarketRecordFrame: the record plumbing of a market table whose data item TItem holds one record
// (Data) with the leading field, the list of funds (Funds, each with Code and Name) and, where the
// table has one, the update time. The frame owns the item, keeps the record it took under the
// item's lock (shared with the item and never changed: a worker that reads a new file puts a new
// record in the item and leaves this one whole) and answers code and name by record; the table
// adds its dates and value cells.
#include <memory>
#include <vector>

#include "items/uF10DataItem.h"
#include "market/uMarketFrame.h"

template <class TItem, class TFund>
class TMarketRecordFrame : public TMarketFrame {
public:
    TItem* Item() const { return FTableItem; }

protected:
    using TRecord = typename decltype(TItem::Data)::element_type;

    TMarketRecordFrame(QWidget* Owner, const TMarketDesign& Design, bool LoadWatched)
        : TMarketFrame(Owner, Design, TF10DataItem::Create<TItem>(), LoadWatched),
          FTableItem(static_cast<TItem*>(MarketItem())) {}

    uint32_t TakeRecord(THead& Head) override {
        FRecord = FTableItem->Data;
        const TRecord& d = *FRecord;
        if constexpr (requires { d.UpdateTime; }) Head.UpdateTime = d.UpdateTime;
        TakeDates(d, Head);
        return d.Lead;
    }
    // The record's dates into the head (Date1, Date2); none by default.
    virtual void TakeDates(const TRecord&, THead&) const {}
    int RecordCount() const override { return int(Funds().size()); }
    const std::string& RecordCode(int Record) const override { return Funds()[size_t(Record)].Code; }
    std::string_view RecordName(int Record) const override { return Funds()[size_t(Record)].Name; }
    const TFund& Fund(int Record) const { return Funds()[size_t(Record)]; }
    const std::vector<TFund>& Funds() const { return FRecord->Funds; }

private:
    TItem* FTableItem;
    // The record of the last fill (an empty one before the first).
    std::shared_ptr<const TRecord> FRecord = std::make_shared<const TRecord>();
};
