#include "uProfitHistory.h"

#include <algorithm>

#include "base/AtomicFile.h"
#include "base/TMemoryStream.h"
#include "uAccountFiles.h"
#include "base/uCommonFuncs.h"
#include "container/uF10DataTypes.h"
#include "uHoldings.h"
#include "container/uZLibCompress.h"

std::vector<TProfitDay> ProfitHistory(const TArrAllRecord& Trades, const std::string& Code,
                                      const std::vector<TFundLSJJJZ_List>& Entries, int32_t Start, int32_t End) {
    // The fund's trades oldest first, in the order the account's own date sort gives them (the
    // order of trades of one day decides what a split on that day replaces). The records stay
    // where they are: pointers to them are ordered, stably, and a file in date order needs no sort.
    std::vector<const TAllRecord*> fund;
    for (const TAllRecord& t : Trades)
        if (t.Code == Code) fund.push_back(&t);
    if (!std::is_sorted(fund.begin(), fund.end(),
                        [](const TAllRecord* A, const TAllRecord* B) { return A->TradeDate < B->TradeDate; }))
        std::stable_sort(fund.begin(), fund.end(),
                         [](const TAllRecord* A, const TAllRecord* B) { return A->TradeDate < B->TradeDate; });

    // The holding changes only on trade days: one walk over the fund's trades keeps the running
    // totals, and a snapshot after the last trade of each date gives the holding of every day until
    // the next trade date. The totals add up in the order the holdings fold adds them, so each
    // snapshot is exactly the fold of the trades up to its date, and the whole is linear in the trades.
    struct TSnapshot {
        int32_t Date;
        bool Held;
        TCCMXRecord Holding;
    };
    std::vector<TSnapshot> snapshots;
    TGroupShares shares;
    TCCMXRecord running;
    for (size_t i = 0; i < fund.size();) {
        const int32_t date = fund[i]->TradeDate;
        for (; i < fund.size() && fund[i]->TradeDate == date; ++i) {
            const TAllRecord& t = *fund[i];
            ApplyShares(shares, t);
            AddTradeAmounts(running, t);
        }
        TSnapshot s{date, false, running};
        s.Holding.Shares = ZeroIfTiny(shares.Total());
        s.Held = s.Holding.Shares >= 0;
        snapshots.push_back(std::move(s));
    }

    std::vector<TProfitDay> rows;
    rows.reserve(Entries.size());
    for (const TFundLSJJJZ_List& e : Entries) {
        if (e.Date < Start || e.Date > End) continue;
        auto it = std::upper_bound(snapshots.begin(), snapshots.end(), e.Date,
                                   [](int32_t d, const TSnapshot& s) { return d < s.Date; });
        if (it == snapshots.begin()) continue;
        const TSnapshot& s = *(it - 1);
        if (!s.Held || !(s.Holding.Shares > 0)) continue;
        TProfitDay row;
        row.Date = e.Date;
        row.Nav = e.UnitValue;
        row.Change = e.Change;
        row.Growth = e.GrowthRate;
        row.Shares = s.Holding.Shares;
        row.Invested = s.Holding.Invested;
        row.Redeemed = s.Holding.Redeemed;
        row.SwitchedOut = s.Holding.SwitchedOut;
        row.CashDividends = s.Holding.CashDividends;
        rows.push_back(row);
    }
    return rows;
}

std::string NavDateListFileName(const std::string& Code) {
    if (!IsSixDigitCode(Code)) return std::string();
    return F10DataFolder() + "Fund/LSJJJZ/" + Code + "/" + Code + "_DateList.F10";
}

bool LoadNavDateList(const std::string& Code, TF10DateListRec& DateList) {
    DateList = TF10DateListRec{};
    const std::string fileName = NavDateListFileName(Code);
    if (fileName.empty() || !FileExists(fileName)) return false;
    const bool read = ReadCacheFile(fileName, [&DateList](std::vector<uint8_t>& Payload) {
        TMemoryStream stream(std::move(Payload));
        TF10Header header;
        if (ReadF10Header(stream, header) < F10HeaderSize || header.Kind != F10KindDateList) return false;
        stream.Seek(0);
        TFundLSJJJZFile::ReadDateList(stream, DateList);
        return true;
    });
    if (!read) DateList = TF10DateListRec{};
    return read;
}

bool LoadNavHistory(const std::string& Code, const std::vector<uint32_t>& Years, std::vector<TFundLSJJJZ_List>& Entries) {
    Entries.clear();
    for (uint32_t year : Years) {
        const std::string fileName = NavHistoryFileName(Code, static_cast<int>(year));
        if (fileName.empty() || !FileExists(fileName)) continue;
        TFundLSJJJZData data;
        try {
            std::vector<uint8_t> payload;
            if (!LoadPayload(fileName, payload)) continue;
            TMemoryStream stream(std::move(payload));
            if (!TFundLSJJJZFile::ReadLSJJJZData(stream, data)) continue;
        } catch (const EF10DataError&) {
            DeleteFileIfExists(fileName);
            Entries.clear();
            return false;
        } catch (const std::exception&) {
            // Could not be read, or no memory for it: the file stays; this year shows nothing now.
            continue;
        }
        Entries.insert(Entries.end(), data.List.begin(), data.List.end());
    }
    return true;
}
