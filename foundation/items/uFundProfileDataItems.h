#pragma once
// The page items of the fund profile pages (overview, management company, company results,
// custodian, fund managers, unit structure, dividends): one file per fund, loaded by rule B with
// priority 1; the first event carries the page's data. Folders and codes come from the item table.
#include "items/uFundPeriodDataItem.h"
#include "records/uFundProfileFiles.h"

class TFundJJGKDataItem : public TFundProfileDataItem<TFundJJGKData> {
public:
    explicit TFundJJGKDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundProfileDataItem("TFundJJGKDataItem", &TFundJJGKFile::ReadJJGKData, std::move(Center)) {}
};

class TFundGLRDataItem : public TFundProfileDataItem<TFundGLRData> {
public:
    explicit TFundGLRDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundProfileDataItem("TFundGLRDataItem", &TFundGLRFile::ReadGLRData, std::move(Center)) {}
};

class TFundGSYJDataItem : public TFundProfileDataItem<TFundGSYJData> {
public:
    explicit TFundGSYJDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundProfileDataItem("TFundGSYJDataItem", &TFundGSYJFile::ReadGSYJData, std::move(Center)) {}
};

class TFundTGRDataItem : public TFundProfileDataItem<TFundTGRData> {
public:
    explicit TFundTGRDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundProfileDataItem("TFundTGRDataItem", &TFundTGRFile::ReadTGRData, std::move(Center)) {}
};

class TFundJJJLDataItem : public TFundProfileDataItem<TFundJJJLData> {
public:
    explicit TFundJJJLDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundProfileDataItem("TFundJJJLDataItem", &TFundJJJLFile::ReadJJJLData, std::move(Center)) {}
};

class TFundFEJGDataItem : public TFundProfileDataItem<TFundFEJGData> {
public:
    explicit TFundFEJGDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundProfileDataItem("TFundFEJGDataItem", &TFundFEJGFile::ReadFEJGData, std::move(Center)) {}
};

class TFundFHSPDataItem : public TFundProfileDataItem<TFundFHSPData> {
public:
    explicit TFundFHSPDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TFundProfileDataItem("TFundFHSPDataItem", &TFundFHSPFile::ReadFHSPData, std::move(Center)) {}
};
