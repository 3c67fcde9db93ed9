#include "items/uFundMarketDataItems.h"

#include <mutex>

#include "base/ByteReader.h"
#include "container/uF10DataTypes.h"
#include "base/TMemoryStream.h"
#include "container/uZLibCompress.h"

using Guard = std::lock_guard<std::recursive_mutex>;

TFundMarketDataItem::TFundMarketDataItem(TMarketTable Table, std::shared_ptr<TDownCenter> Center)
    : TPeriodChoice(TLoadRule::B, MarketTableInfo(Table).Group, std::move(Center)), FTable(Table) {}

void TFundMarketDataItem::Clear() {
    Guard g(Lock());
    TF10File::ClearDateList(DateList);
    Fire(OnDateListChanged);
    ClearTable();
    Fire(OnDataChanged);
}

void TFundMarketDataItem::SetCode(int32_t ACode) {
    Guard g(Lock());
    TF10DataItem::SetCode(ACode);
    BuildPaths("Fund", MarketTableInfo(FTable).Folder);
    LoadDateList(ACode);
}

void TFundMarketDataItem::ParseData(TMemoryStream& Stream) {
    Guard g(Lock());
    const TMarketTableInfo& info = MarketTableInfo(FTable);
    TF10Header h;
    if (ReadF10Header(Stream, h) < 1 || h.Group != info.Group) return;
    if (h.Kind == F10KindDateList) {
        TF10DateListRec rec;
        TF10File::ReadDateList(info.Group, Stream, rec);
        DateList = std::move(rec);
        Fire(OnDateListChanged);
    } else if (h.Kind == info.Kind) {
        TByteReader r(Stream, F10HeaderSize);
        r.U32();
        FilePeriod = r.I32();
        ReadTable(Stream);
        Fire(OnDataChanged);
    }
}

void TFundMarketDataItem::LoadPeriod(int32_t, int32_t ACategory, bool Force) {
    Guard g(Lock());
    ClearTable();
    Fire(OnDataChanged);
    const TMarketTableInfo& info = MarketTableInfo(FTable);
    TF10Load load;
    load.FileName = CodeText + "_" + std::to_string(uint32_t(ACategory)) + ".F10";
    load.Rule = TLoadRule::B;
    load.Priority = PriorityFile;
    load.Force = Force;
    load.SaveName = PeriodSaveName(info.Group, info.Kind);
    load.Group = info.Group;
    load.Kind = info.Kind;
    load.StillWanted = [this, ACategory] { return Period == ACategory; };
    LoadByRule(load);
}

void TFundMarketDataItem::LoadWatchedFunds() {
    // An Attention.our that cannot be read or unpacked is an empty list; the status file is still
    // loaded where the table wants it.
    AttentionFailure = nullptr;
    try {
        LoadAttentionListFrom(AttentionFileName(), Attention);
    } catch (const std::exception&) {
        AttentionFailure = std::current_exception();
        Attention = TFundHighLightData{};
    }
    try {
        LoadFundSsgk(Ssgk);
    } catch (const std::exception&) {
        Ssgk = TFundSsgkData{};
    }
}

void TFundMarketDataItem::Chosen(bool Again) {
    if (Again) return;
    switch (FTable) {
    case TMarketTable::SSJJJZ:
        if (LoadWatched) {
            LoadWatchedFunds();
        } else {
            try {
                LoadFundSsgk(Ssgk);
            } catch (const std::exception&) {
                Ssgk = TFundSsgkData{};
            }
        }
        break;
    case TMarketTable::FBSSJJJZ:
    case TMarketTable::HBSSJJJZ:
        if (LoadWatched) LoadWatchedFunds();
        break;
    case TMarketTable::SSJJCP:
    case TMarketTable::SSJJPJ:
        LoadWatchedFunds();
        break;
    }
}
