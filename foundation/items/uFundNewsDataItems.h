#pragma once
// Data items of the initial-issue page (SCFX) and the expansions page (JJKM): a titles file
// "<code>_Open.F10" with the documents of the fund, and for the chosen document its text
// "<code>_<number>_Content.F10". The titles fire OnDateListChanged (the first event), the text
// OnDataChanged (the second). The texts come from the server and are shown as plain text.
#include <cstdint>

#include "items/uF10DataItem.h"
#include "records/uFundNewsFiles.h"

// What the two items share; they differ in group, folder, titles record and loading rules.
class TFundOpenContentDataItem : public TF10DataItem {
public:
    TNotifyEvent OnDateListChanged;
    TNotifyEvent OnDataChanged;

    TStockGSWDContent Content;
    int32_t Period = 0;      // number of the chosen document
    int32_t FilePeriod = 0;  // number read from the last parsed content file

    void Clear() override;
    void SetCode(int32_t ACode) override;
    void ParseData(TMemoryStream& Stream) override;
    void Refresh() override;

    void LoadOpen(int32_t ACode, bool Force = false);
    void LoadContent(int32_t ACode, int32_t ANumber, bool Force);
    void SetPeriod(int32_t ANumber);

protected:
    struct TPageCodes {
        const char* Folder;
        uint8_t Group, TitlesKind, ContentKind;
        TLoadRule TitlesRule, ContentRule;
        bool RefreshForcesTitles;
    };
    TFundOpenContentDataItem(const TPageCodes& Codes, std::shared_ptr<TDownCenter> Center);
    virtual void ClearTitles() = 0;
    virtual void ReadTitles(TMemoryStream& Stream) = 0;
    virtual void ReadContent(TMemoryStream& Stream, TStockGSWDContent& Rec) = 0;

private:
    TPageCodes FCodes;
};

// An item whose titles record is TData, cleared and read (and its texts read) by the page's
// file functions; the titles are read into a scratch record that then replaces Data.
template <class TData>
class TFundTitledContentDataItem : public TFundOpenContentDataItem {
public:
    TData Data;

protected:
    struct TReaders {
        void (*ClearTitles)(TData& Rec);
        bool (*ReadTitles)(TMemoryStream& Stream, TData& Rec);
        bool (*ReadContent)(TMemoryStream& Stream, TStockGSWDContent& Rec);
    };
    TFundTitledContentDataItem(const TPageCodes& Codes, const TReaders& Readers, std::shared_ptr<TDownCenter> Center)
        : TFundOpenContentDataItem(Codes, std::move(Center)), FReaders(Readers) {}

    void ClearTitles() override { FReaders.ClearTitles(Data); }
    void ReadTitles(TMemoryStream& Stream) override {
        TData rec;
        FReaders.ReadTitles(Stream, rec);
        Data = std::move(rec);
    }
    void ReadContent(TMemoryStream& Stream, TStockGSWDContent& Rec) override { FReaders.ReadContent(Stream, Rec); }

private:
    TReaders FReaders;
};

class TFundSCFXDataItem : public TFundTitledContentDataItem<TFundSCFXData> {
public:
    explicit TFundSCFXDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter());
};

class TFundJJKMDataItem : public TFundTitledContentDataItem<TFundJJKMData> {
public:
    explicit TFundJJKMDataItem(std::shared_ptr<TDownCenter> Center = GetDownCenter());
};
