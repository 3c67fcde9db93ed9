/*
 * Implements the shared market-table item. SetCode builds the page paths and loads the date list.
 * LoadPeriod requests one category file. ParseData sends a payload, by header kind, to the date
 * list or to the concrete table record. A newly chosen category loads the watched list and the
 * status as the table wants. State changes happen under the item's recursive lock. The conversion
 * callback takes that lock again on its worker and fires only when the statuses differ.
 */
#include "items/uFundMarketDataItems.h"

#include <algorithm>
#include <memory>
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
    // A header that cannot be read, or one of another group, is ignored without any event.
    if (ReadF10Header(Stream, h) < 1 || h.Group != info.Group) return;
    if (h.Kind == F10KindDateList) {
        TF10DateListRec rec;
        TF10File::ReadDateList(info.Group, Stream, rec);
        DateList = std::move(rec);
        Fire(OnDateListChanged);
    } else if (h.Kind == info.Kind) {
        // Reads just past the header: it skips a 32-bit field and takes the category the payload
        // holds, which may differ from the one now chosen.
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
    // The category is written unsigned, so category 3 for code text "X" gives "X_3.F10", and -1
    // gives "X_4294967295.F10".
    load.FileName = CodeText + "_" + std::to_string(uint32_t(ACategory)) + ".F10";
    load.Rule = TLoadRule::B;
    load.Priority = PriorityFile;
    load.Force = Force;
    load.SaveName = PeriodSaveName(info.Group, info.Kind);
    load.Group = info.Group;
    load.Kind = info.Kind;
    // A finished download is parsed only while the chosen period still equals this category; the
    // lambda captures this, not a copy.
    load.StillWanted = [this, ACategory] { return Period == ACategory; };
    LoadByRule(load);
}

void TFundMarketDataItem::LoadWatchedFunds() {
    // An Attention.our that cannot be read or unpacked is an empty list; the status file is still
    // loaded where the table wants it.
    AttentionFailure = nullptr;
    try {
        // Any std::exception from reading or unpacking is kept in AttentionFailure and the list
        // reset to empty, so the table still shows.
        LoadAttentionListFrom(AttentionFileName(), Attention);
    } catch (const std::exception&) {
        AttentionFailure = std::current_exception();
        Attention = TFundHighLightData{};
    }
    // The status is loaded whether or not the watched list succeeded.
    LoadStatus();
}

namespace {
bool SameStatus(const TFundSsgkData& A, const TFundSsgkData& B) {
    // The four-iterator std::equal also returns false when the fund lists differ in length.
    return A.Count == B.Count &&
           std::equal(A.Funds.begin(), A.Funds.end(), B.Funds.begin(), B.Funds.end(),
                      [](const TFundSsgk_Fund& a, const TFundSsgk_Fund& b) {
                          return a.Code == b.Code && a.FundType == b.FundType && a.Status == b.Status &&
                                 a.Extra == b.Extra;
                      });
}
}  // namespace

void TFundMarketDataItem::LoadStatus() {
    // The status file as it stands now. A dividend table this process has not yet converted is
    // converted on a worker: the table's first show never waits for the unpacking, and when the
    // conversion changed the statuses they are read again and the table told its data changed.
    const std::string bonusFile = FundBonusFileName(), ssgkFile = FundSsgkFileName();
    ReadFundSsgkFile(ssgkFile, Ssgk);
    if (!FundBonusAwaitsConversion(bonusFile, ssgkFile)) return;
    // A weak pointer keeps the worker from holding the item alive; if the item is gone, the
    // callback does nothing.
    std::weak_ptr<TLeanDataItem> self = weak_from_this();
    ConvertFundBonusAside(bonusFile, ssgkFile, [self, ssgkFile] {
        const std::shared_ptr<TLeanDataItem> alive = self.lock();
        if (!alive) return;
        auto& item = static_cast<TFundMarketDataItem&>(*alive);
        TFundSsgkData now;
        // The file is read before the lock is taken, so the item is not blocked during file
        // reading; only the compare and swap run locked.
        ReadFundSsgkFile(ssgkFile, now);
        Guard g(item.Lock());
        if (SameStatus(now, item.Ssgk)) return;
        item.Ssgk = std::move(now);
        item.Fire(item.OnDataChanged);
    });
}

void TFundMarketDataItem::Chosen(bool Again) {
    // Choosing the same category again reloads neither the list nor the status.
    if (Again) return;
    switch (FTable) {
    case TMarketTable::SSJJJZ:
        if (LoadWatched)
            LoadWatchedFunds();
        else
            LoadStatus();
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
