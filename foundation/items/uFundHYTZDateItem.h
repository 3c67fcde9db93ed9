#pragma once
// The industry portfolio page item: the generic period item over the HYTZ record.
#include "items/uFundPeriodDataItem.h"
#include "records/uFundPeriodFiles.h"

class TFundHYTZDataItem : public TFundPeriodDataItem<TFundHYTZData> {
public:
    explicit TFundHYTZDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundPeriodDataItem("TFundHYTZDataItem", &TFundHYTZFile::ReadHYTZData, std::move(Center)) {}
};
