#pragma once
// The page data items of the fund pages, built from the item table (uFundItemTable):
//  - TFundPeriodDataItem: a page with report periods. It keeps the fund's date list and the
//    record of the chosen period; SetCode loads the date list, SetPeriod loads a period, Refresh
//    reloads the current period with force. A downloaded period file is saved under the period
//    read out of that same download, and it is parsed only while the item still shows that
//    code and period.
//  - TFundProfileDataItem: a page without periods: one file per fund, rule B, priority 1; its
//    only event (OnDateListChanged) carries the page's data.
// Both read a file into a zeroed scratch record that then replaces the item's record, under the
// item's lock, and fire their events under that lock on the thread that completed the load.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "items/uF10DataItem.h"
#include "container/uF10DataTypes.h"
#include "container/uF10DiskFiles.h"
#include "items/uFundItemTable.h"

template <typename TData>
class TFundPeriodDataItem : public TF10DataItem {
public:
    // Reads the page's record from an unpacked payload; false when group or kind differ.
    using TReader = bool (*)(TMemoryStream& Stream, TData& Rec);

    TFundPeriodDataItem(const std::string& ItemClass, TReader Reader,
                        std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TF10DataItem(std::move(Center)), FDesc(F10ItemDesc(ItemClass)), FReader(Reader),
          FDateListFile(*FDesc.File(TF10FileRole::DateList)), FPeriodFile(*FDesc.File(TF10FileRole::Period)) {}

    TNotifyEvent OnDateListChanged;
    TNotifyEvent OnDataChanged;
    TF10DateListRec DateList;
    TData Data{};
    int32_t Period = 0;       // the period last chosen
    int32_t FilePeriod = 0;   // the period read from the last parsed period file

    const TF10ItemDesc& Desc() const { return FDesc; }

    void Clear() override {
        std::lock_guard<std::recursive_mutex> g(Lock());
        TF10File::ClearDateList(DateList);
        Fire(OnDateListChanged);
        Data = TData{};
        Fire(OnDataChanged);
    }

    void SetCode(int32_t ACode) override {
        std::lock_guard<std::recursive_mutex> g(Lock());
        TF10DataItem::SetCode(ACode);
        BuildPaths(F10FundGroupFolder, FDesc.Folder);
        LoadDateList(ACode);
    }

    void ParseData(TMemoryStream& Stream) override {
        std::lock_guard<std::recursive_mutex> g(Lock());
        TF10Header H;
        Stream.Seek(0);
        if (ReadF10Header(Stream, H) < 1 || H.Group != FDesc.Group) return;
        if (H.Kind == F10KindDateList) {
            TF10DateListRec Scratch;
            TF10File::ReadDateList(FDesc.Group, Stream, Scratch);
            DateList = std::move(Scratch);
            Fire(OnDateListChanged);
        } else if (H.Kind == FPeriodFile.Kind) {
            TByteReader R(Stream, F10HeaderSize);
            R.U32();
            FilePeriod = R.I32();
            TData Scratch{};
            try {
                FReader(Stream, Scratch);
            } catch (...) {
                // The record stays as far as it was read; the loader swallows the error.
                Data = std::move(Scratch);
                Fire(OnDataChanged);
                throw;
            }
            Data = std::move(Scratch);
            Fire(OnDataChanged);
        }
    }

    void LoadDateList(int32_t /*ACode*/) {
        std::lock_guard<std::recursive_mutex> g(Lock());
        TF10File::ClearDateList(DateList);
        Fire(OnDateListChanged);
        LoadByRule(DateListLoad(CodeText));
    }

    void LoadPeriod(int32_t /*ACode*/, int32_t APeriod, bool Force) {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Data = TData{};
        Fire(OnDataChanged);
        LoadByRule(PeriodLoad(CodeText, APeriod, Force));
    }

    void SetPeriod(int32_t APeriod) {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Period = APeriod;
        LoadPeriod(Code, APeriod, false);
    }

    void Refresh() override {
        std::lock_guard<std::recursive_mutex> g(Lock());
        LoadPeriod(Code, Period, true);
    }

    // Download completions: parse (when still current) and save under the request's key; a
    // period file is saved under the period its own payload holds, else the requested one.
    void SaveDateList(const std::string& Key, TMemoryStream& Stream) {
        CompleteDownload(DateListLoad(Key), GetPagePath(), Key, Stream);
    }
    void SavePeriod(const std::string& Key, TMemoryStream& Stream, int32_t RequestedPeriod) {
        CompleteDownload(PeriodLoad(Key, RequestedPeriod, false), GetPagePath(), Key, Stream);
    }

protected:
    // The loads name their files after the code text they are made for (the request's key).
    TF10Load DateListLoad(const std::string& ForCode) { return F10FileLoad(FDesc, FDateListFile, ForCode); }

    TF10Load PeriodLoad(const std::string& ForCode, int32_t APeriod, bool Force) {
        TF10Load L = F10FileLoad(FDesc, FPeriodFile, ForCode, APeriod);
        L.Force = Force;
        std::lock_guard<std::recursive_mutex> g(Lock());
        L.Newest = DateList.Count > 0 && !DateList.Dates.empty() && int32_t(DateList.Dates[0]) == APeriod;
        L.SaveName = PeriodSaveName(FDesc.Group, FPeriodFile.Kind);
        // A download of a period the page no longer shows is saved but not parsed.
        L.StillWanted = [this, APeriod] { return Period == APeriod; };
        return L;
    }

private:
    const TF10ItemDesc& FDesc;
    TReader FReader;
    const TF10ItemFile& FDateListFile;
    const TF10ItemFile& FPeriodFile;
};

template <typename TData>
class TFundProfileDataItem : public TF10DataItem {
public:
    using TReader = bool (*)(TMemoryStream& Stream, TData& Rec);

    TFundProfileDataItem(const std::string& ItemClass, TReader Reader,
                         std::shared_ptr<TDownCenter> Center = GetDownCenter())
        : TF10DataItem(std::move(Center)), FDesc(F10ItemDesc(ItemClass)), FReader(Reader),
          FFile(*FDesc.File(TF10FileRole::Single)) {}

    // Fired after Data changed (the first event slot of the page items).
    TNotifyEvent OnDateListChanged;
    TData Data{};

    const TF10ItemDesc& Desc() const { return FDesc; }

    void Clear() override {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Data = TData{};
        Fire(OnDateListChanged);
    }

    void SetCode(int32_t ACode) override {
        std::lock_guard<std::recursive_mutex> g(Lock());
        TF10DataItem::SetCode(ACode);
        BuildPaths(F10FundGroupFolder, FDesc.Folder);
        LoadData();
    }

    void ParseData(TMemoryStream& Stream) override {
        std::lock_guard<std::recursive_mutex> g(Lock());
        TData Scratch{};
        bool Read = false;
        try {
            Read = FReader(Stream, Scratch);
        } catch (...) {
            Data = std::move(Scratch);
            Fire(OnDateListChanged);
            throw;
        }
        if (!Read) return;
        Data = std::move(Scratch);
        Fire(OnDateListChanged);
    }

    // Clears Data (firing the event), loads the saved file and, when logged in, downloads it.
    void LoadData() {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Data = TData{};
        Fire(OnDateListChanged);
        LoadByRule(DataLoad(CodeText));
    }

    void Refresh() override { LoadData(); }

    // Download completion: parse (when the item still shows the key's code) and save.
    void SaveData(const std::string& Key, TMemoryStream& Stream) { CompleteDownload(DataLoad(Key), GetPagePath(), Key, Stream); }

protected:
    TF10Load DataLoad(const std::string& ForCode) { return F10FileLoad(FDesc, FFile, ForCode); }

private:
    const TF10ItemDesc& FDesc;
    TReader FReader;
    const TF10ItemFile& FFile;
};
