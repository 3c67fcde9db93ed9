#pragma once
// Data items of the five market tables. Each is addressed by its pseudo-code (SetCode) and its
// categories (SetPeriod), one server-sorted file per category. Choosing a category also loads the
// watched-fund list and the purchase and redemption status that the pages colour and show:
//   SSJJJZ: the watched list (which loads the status too) when LoadWatched, else the status only;
//   FBSSJJJZ, HBSSJJJZ: the watched list when LoadWatched, nothing else;
//   SSJJCP, SSJJPJ: always the watched list.
// A watched-funds file that cannot be read or unpacked counts as an empty list: it never stops
// the table; AttentionFailure keeps why, for the page to say. The status is read from the status
// file as it stands; a dividend table not yet converted into it is converted on a worker, and the
// item fires OnDataChanged (on that worker) once the statuses it read changed.
#include <cstdint>
#include <exception>
#include <memory>

#include "records/uAttention.h"
#include "items/uDatedF10DataItem.h"
#include "container/uF10DataTypes.h"
#include "records/uFundMarketFiles.h"
#include "records/uFundSsgk.h"

// Date list by rule B, of the table's own group; the chosen period is a category.
class TFundMarketDataItem : public TPeriodChoice<TDatedF10DataItem<int32_t>, int32_t> {
public:
    explicit TFundMarketDataItem(TMarketTable Table, std::shared_ptr<TDownCenter> Center = GetDownCenter());

    // The page frames of the three net-value tables set it; the watched-funds page clears it.
    bool LoadWatched = false;
    TFundHighLightData Attention;
    // Why the last load of the watched list failed (nothing when it did not, or did not run).
    std::exception_ptr AttentionFailure;
    TFundSsgkData Ssgk;

    TMarketTable Table() const { return FTable; }

    void Clear() override;
    void SetCode(int32_t ACode) override;
    void ParseData(TMemoryStream& Stream) override;
    void LoadPeriod(int32_t ACode, int32_t ACategory, bool Force) override;

protected:
    // A new category loads the watched list and status the table wants.
    void Chosen(bool Again) override;
    // The table record of the concrete item.
    virtual void ClearTable() = 0;
    virtual void ReadTable(TMemoryStream& Stream) = 0;

private:
    void LoadWatchedFunds();
    // The purchase and redemption status: read now, converted from the dividend table aside.
    void LoadStatus();
    TMarketTable FTable;
};

// The item of one table: its record, read whole into a fresh record that then replaces it, so a
// partly read file never leaves rows of the previous one. The record is shared and never changed
// once in place: a reader takes the pointer under the item's lock and keeps reading the record it
// took, without a copy, however often a worker replaces it meanwhile (a clear or a new read puts
// a new record in place; the one taken lives on for as long as someone holds it).
template <class TData, TMarketTable Of>
class TFundMarketTableItem : public TFundMarketDataItem {
public:
    explicit TFundMarketTableItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundMarketDataItem(Of, std::move(Center)) {}
    // Never null; replaced whole, under the item's lock.
    std::shared_ptr<const TData> Data = std::make_shared<const TData>();

protected:
    void ClearTable() override { Data = std::make_shared<const TData>(); }
    void ReadTable(TMemoryStream& Stream) override {
        auto rec = std::make_shared<TData>();
        f10rec::ReadF10RecordOver(Stream, *rec);
        Data = std::move(rec);
    }
};

class TFundSSJJJZDataItem : public TFundMarketTableItem<TFundSSJJJZData, TMarketTable::SSJJJZ> {
public:
    using TFundMarketTableItem::TFundMarketTableItem;
};
class TFundFBSSJJJZDataItem : public TFundMarketTableItem<TFundFBSSJJJZData, TMarketTable::FBSSJJJZ> {
public:
    using TFundMarketTableItem::TFundMarketTableItem;
};
class TFundHBSSJJJZDataItem : public TFundMarketTableItem<TFundHBSSJJJZData, TMarketTable::HBSSJJJZ> {
public:
    using TFundMarketTableItem::TFundMarketTableItem;
};
class TFundSSJJCPDataItem : public TFundMarketTableItem<TFundSSJJCPData, TMarketTable::SSJJCP> {
public:
    using TFundMarketTableItem::TFundMarketTableItem;
};
class TFundSSJJPJDataItem : public TFundMarketTableItem<TFundSSJJPJData, TMarketTable::SSJJPJ> {
public:
    using TFundMarketTableItem::TFundMarketTableItem;
};
