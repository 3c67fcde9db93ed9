#pragma once
// The report-period page items of the sponsors, holdings, holding changes, asset allocation,
// cross-holdings and financial statement pages (the industry portfolio item lives in
// uFundHYTZDateItem). Each is the generic period item over its page's record and reader; its
// folder, header codes, rules and priorities come from the item table.
#include "records/uFundFinanceFiles.h"
#include "items/uFundPeriodDataItem.h"
#include "records/uFundPeriodFiles.h"

class TfundFQRDataItem : public TFundPeriodDataItem<TFundFQRData> {
public:
    explicit TfundFQRDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundPeriodDataItem("TfundFQRDataItem", &TFundFQRFile::ReadFQRData, std::move(Center)) {}
};

class TFundTZMXDataItem : public TFundPeriodDataItem<TFundTZMXData> {
public:
    explicit TFundTZMXDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundPeriodDataItem("TFundTZMXDataItem", &TFundTZMXFile::ReadTZMXData, std::move(Center)) {}
};

class TFundCCTZDataItem : public TFundPeriodDataItem<TFundCCTZData> {
public:
    explicit TFundCCTZDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundPeriodDataItem("TFundCCTZDataItem", &TFundCCTZFile::ReadCCTZData, std::move(Center)) {}
};

class TFundZCTZDataItem : public TFundPeriodDataItem<TFundZCTZData> {
public:
    explicit TFundZCTZDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundPeriodDataItem("TFundZCTZDataItem", &TFundZCTZFile::ReadZCTZData, std::move(Center)) {}
};

class TFundGSCCDataItem : public TFundPeriodDataItem<TFundGSCCData> {
public:
    explicit TFundGSCCDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundPeriodDataItem("TFundGSCCDataItem", &TFundGSCCFile::ReadGSCCData, std::move(Center)) {}
};

class TFundCWZBDataItem : public TFundPeriodDataItem<TFundCWZBData> {
public:
    explicit TFundCWZBDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundPeriodDataItem("TFundCWZBDataItem", &TFundCWZBFile::ReadCWZBData, std::move(Center)) {}
};

class TFundZCFZDataItem : public TFundPeriodDataItem<TFundZCFZData> {
public:
    explicit TFundZCFZDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundPeriodDataItem("TFundZCFZDataItem", &TFundZCFZFile::ReadZCFZData, std::move(Center)) {}
};

class TFundLRFPDataItem : public TFundPeriodDataItem<TFundLRFPData> {
public:
    explicit TFundLRFPDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundPeriodDataItem("TFundLRFPDataItem", &TFundLRFPFile::ReadLRFPData, std::move(Center)) {}
};
