#pragma once
// Data items of the five market tables. Each is addressed by its pseudo-code (SetCode) and its
// categories (SetPeriod), one server-sorted file per category. Choosing a category also loads the
// watched-fund list and the purchase and redemption status that the pages colour and show:
//   SSJJJZ: the watched list (which loads the status too) when LoadWatched, else the status only;
//   FBSSJJJZ, HBSSJJJZ: the watched list when LoadWatched, nothing else;
//   SSJJCP, SSJJPJ: always the watched list.
// A watched-funds file that cannot be read or unpacked counts as an empty list: it never stops
// the table.
#include <cstdint>

#include "records/uAttention.h"
#include "items/uDatedF10DataItem.h"
#include "container/uF10DataTypes.h"
#include "records/uFundMarketFiles.h"
#include "records/uFundSsgk.h"

// Date list by rule B, of the table's own group.
class TFundMarketDataItem : public TDatedF10DataItem<int32_t> {
public:
    explicit TFundMarketDataItem(TMarketTable Table, std::shared_ptr<TDownCenter> Center = GetDownCenter());

    int32_t Period = 0;      // the category last chosen
    // The page frames of the three net-value tables set it; the watched-funds page clears it.
    bool LoadWatched = false;
    TFundHighLightData Attention;
    TFundSsgkData Ssgk;

    TMarketTable Table() const { return FTable; }

    void Clear() override;
    void SetCode(int32_t ACode) override;
    void ParseData(TMemoryStream& Stream) override;
    void Refresh() override;

    void LoadPeriod(int32_t ACode, int32_t ACategory, bool Force);
    void SetPeriod(int32_t ACategory);

protected:
    // The table record of the concrete item.
    virtual void ClearTable() = 0;
    virtual void ReadTable(TMemoryStream& Stream) = 0;

private:
    void LoadWatchedFunds();
    TMarketTable FTable;
};

class TFundSSJJJZDataItem : public TFundMarketDataItem {
public:
    explicit TFundSSJJJZDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundMarketDataItem(TMarketTable::SSJJJZ, std::move(Center)) {}
    TFundSSJJJZData Data;

protected:
    void ClearTable() override;
    void ReadTable(TMemoryStream& Stream) override;
};

class TFundFBSSJJJZDataItem : public TFundMarketDataItem {
public:
    explicit TFundFBSSJJJZDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundMarketDataItem(TMarketTable::FBSSJJJZ, std::move(Center)) {}
    TFundFBSSJJJZData Data;

protected:
    void ClearTable() override;
    void ReadTable(TMemoryStream& Stream) override;
};

class TFundHBSSJJJZDataItem : public TFundMarketDataItem {
public:
    explicit TFundHBSSJJJZDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundMarketDataItem(TMarketTable::HBSSJJJZ, std::move(Center)) {}
    TFundHBSSJJJZData Data;

protected:
    void ClearTable() override;
    void ReadTable(TMemoryStream& Stream) override;
};

class TFundSSJJCPDataItem : public TFundMarketDataItem {
public:
    explicit TFundSSJJCPDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundMarketDataItem(TMarketTable::SSJJCP, std::move(Center)) {}
    TFundSSJJCPData Data;

protected:
    void ClearTable() override;
    void ReadTable(TMemoryStream& Stream) override;
};

class TFundSSJJPJDataItem : public TFundMarketDataItem {
public:
    explicit TFundSSJJPJDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundMarketDataItem(TMarketTable::SSJJPJ, std::move(Center)) {}
    TFundSSJJPJData Data;

protected:
    void ClearTable() override;
    void ReadTable(TMemoryStream& Stream) override;
};
