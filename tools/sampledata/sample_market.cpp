// Sample market tables: the five tables over a generated market of a few thousand funds each,
// one file per category sorted the way the category names (the server delivers tables sorted),
// plus their date lists. The sample funds appear in the tables of their kind. The open-end table
// sorted by code (101010_7000.F10) is also copied into the program folder, where the account
// book reads it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "SampleData.h"
#include "SampleWorld.h"
#include "container/uF10DataTypes.h"
#include "records/uFundMarketFiles.h"

namespace {

constexpr uint8_t kVerMajor = 1, kVerMinor = 8;
constexpr int kFundsPerTable = 3000;
constexpr uint32_t kToday = kSampleLatestDate, kPrevDay = kSamplePrevDate;
const char* const kUpdateTime = "2007-06-15 20:30:00";

struct Fund {
    std::string Code, Name;
    int Kind = 1;
    float v[8] = {};          // table-specific values
    int32_t place[7] = {};
    int32_t grade[4][4] = {};
    int32_t star = 0;
};

// The funds of one kind in the market, from the one sample world.
std::vector<Fund> MakeFunds(int kind) {
    std::vector<Fund> funds;
    for (const SampleMarketFund& m : SampleMarket(kind)) funds.push_back({m.Code, m.Name, m.Kind});
    return funds;
}

float Uniform(std::mt19937& rng, double lo, double hi) {
    return float(lo + (hi - lo) * (double(rng() % 1000000) / 1000000.0));
}

std::vector<uint8_t> DateList(uint8_t group, const std::vector<TMarketCategory>& cats) {
    std::vector<uint8_t> out;
    WriteF10Header(out, kVerMajor, kVerMinor, group, F10KindDateList);
    TByteWriter w(out);
    w.U32(1);
    w.U16(uint16_t(cats.size()));
    for (const auto& c : cats) w.U32(c.Category);
    return out;
}

using Less = std::function<bool(const Fund&, const Fund&)>;
Less ByValueDesc(int i) { return [i](const Fund& a, const Fund& b) { return a.v[i] > b.v[i]; }; }
bool ByCode(const Fund& a, const Fund& b) { return a.Code < b.Code; }

// Writes the date list and one table file per category of the table.
void WriteTable(SampleContext& ctx, TMarketTable table, std::vector<Fund> funds, const std::function<Less(uint32_t)>& order,
                const std::function<void(TByteWriter&, uint32_t)>& head, const std::function<void(TByteWriter&, const Fund&)>& entry) {
    const TMarketTableInfo& info = MarketTableInfo(table);
    const std::string code = std::to_string(info.PseudoCode);
    const std::string dir = std::string("F10DATA/XFile/Fund/") + info.Folder + "/" + code + "/";
    WriteServerFile(ctx, dir + code + "_DateList.F10", DateList(info.Group, info.Categories));
    for (const TMarketCategory& c : info.Categories) {
        std::stable_sort(funds.begin(), funds.end(), order(c.Category));
        std::vector<uint8_t> out;
        WriteF10Header(out, kVerMajor, kVerMinor, info.Group, info.Kind);
        TByteWriter w(out);
        w.U32(1);
        w.U32(c.Category);
        head(w, c.Category);
        w.U16(uint16_t(funds.size()));
        for (const Fund& f : funds) entry(w, f);
        const std::string name = code + "_" + std::to_string(c.Category) + ".F10";
        WriteServerFile(ctx, dir + name, out);
        if (table == TMarketTable::SSJJJZ && c.Category == 7000)
            WriteProgramFile(ctx, std::string("Data/F10/Fund/") + info.Folder + "/" + code + "/" + name, out);
    }
}

void NetHead(TByteWriter& w, uint32_t) {
    w.U32(kToday);
    w.U32(kPrevDay);
    w.Text(kUpdateTime, 20);
}

// Six values: today's unit and accumulated value, the previous ones, growth value and rate; the
// closed-end table adds the premium of the market price over the net value.
void FillNetValues(std::vector<Fund>& funds) {
    for (size_t i = 0; i < funds.size(); ++i) {
        Fund& f = funds[i];
        const int kind = f.Kind;
        const float prev = float(SampleUnitNav(f.Code, kind, kPrevDay));
        const float prevAcc = float(SampleAccNav(f.Code, kind, kPrevDay));
        // A few generated funds have not published today's value yet: shown as "-".
        const bool pending = i % 97 == 13;
        const float today = pending ? 0.f : float(SampleUnitNav(f.Code, kind, kToday));
        f.v[0] = today;
        f.v[1] = pending ? 0.f : float(SampleAccNav(f.Code, kind, kToday));
        f.v[2] = prev;
        f.v[3] = prevAcc;
        f.v[4] = pending ? 0.f : today - prev;
        f.v[5] = pending ? 0.f : (today - prev) / prev * 100.f;
        if (kind == 2) {
            const double nav = SampleUnitNav(f.Code, kind, kToday);
            f.v[6] = float((SampleClosedPrice(f.Code, kToday) - nav) / nav * 100.0);
        }
    }
}

Less NetOrder(uint32_t c) {
    switch (c) {
    case 1000: return ByValueDesc(5);
    case 2000: return ByValueDesc(4);
    case 3000: return ByValueDesc(3);
    case 4000: return ByValueDesc(2);
    case 5000: return ByValueDesc(1);
    case 6000: return ByValueDesc(0);
    case 8000: return ByValueDesc(6);
    default: return ByCode;
    }
}

// A row of the three net-value tables: the code, the name and the table's Count figures.
std::function<void(TByteWriter&, const Fund&)> NetRow(int Count) {
    return [Count](TByteWriter& w, const Fund& f) {
        w.Text(f.Code, 10);
        w.Text(f.Name, 30);
        for (int i = 0; i < Count; ++i) w.F32(f.v[i]);
    };
}

void WriteNetTables(SampleContext& ctx) {
    std::mt19937 rng(101010);
    // The account book values every holding from this table ("the latest net values of all
    // funds"), so the sample closed-end and money-market funds are listed in it as well.
    auto open = MakeFunds(1);
    for (const SampleFund& s : SampleFunds())
        if (s.Kind != 1) open.push_back({s.CodeText, s.Name, s.Kind});
    FillNetValues(open);
    WriteTable(ctx, TMarketTable::SSJJJZ, open, NetOrder, NetHead, NetRow(6));

    auto closed = MakeFunds(2);
    FillNetValues(closed);
    WriteTable(ctx, TMarketTable::FBSSJJJZ, closed, NetOrder, NetHead, NetRow(7));

    auto money = MakeFunds(3);
    for (Fund& f : money) {
        f.v[0] = Uniform(rng, 0.3, 1.8);   // today's income per ten thousand units
        f.v[1] = Uniform(rng, 1.0, 6.0);   // today's seven-day yield
        f.v[2] = Uniform(rng, 0.3, 1.8);
        f.v[3] = Uniform(rng, 1.0, 6.0);
    }
    auto moneyOrder = [](uint32_t c) -> Less {
        switch (c) {
        case 1000: return ByValueDesc(3);
        case 2000: return ByValueDesc(2);
        case 3000: return ByValueDesc(1);
        case 4000: return ByValueDesc(0);
        default: return ByCode;
        }
    };
    WriteTable(ctx, TMarketTable::HBSSJJJZ, money, moneyOrder, NetHead, NetRow(4));
}

void WriteReturns(SampleContext& ctx) {
    std::mt19937 rng(101030);
    auto funds = MakeFunds(1);
    for (size_t i = 0; i < funds.size(); ++i) {
        Fund& f = funds[i];
        f.v[7] = float(SampleUnitNav(f.Code, 1, kToday));  // unit net value
        const double spread[7] = {3, 8, 15, 25, 40, 30, 200};
        for (int p = 0; p < 7; ++p) {
            // Young funds have no value for the longer periods.
            const bool none = (p >= 3 && i % 23 == 5) || (p == 4 && i % 11 == 3);
            f.place[p] = none ? SSJJCPNoValue : 0;
            f.v[p] = none ? 0.f : Uniform(rng, -spread[p] / 2, spread[p]);
        }
    }
    // Ranking places per period: 1 for the best growth; funds without a value keep the marker.
    for (int p = 0; p < 7; ++p) {
        std::vector<Fund*> ranked;
        for (Fund& f : funds)
            if (f.place[p] != SSJJCPNoValue) ranked.push_back(&f);
        std::stable_sort(ranked.begin(), ranked.end(), [p](const Fund* a, const Fund* b) { return a->v[p] > b->v[p]; });
        for (size_t k = 0; k < ranked.size(); ++k) ranked[k]->place[p] = int32_t(k + 1);
    }
    auto order = [](uint32_t c) -> Less {
        const int p = int(c / 1000) - 1;
        return [p](const Fund& a, const Fund& b) {
            const bool na = a.place[p] == SSJJCPNoValue, nb = b.place[p] == SSJJCPNoValue;
            if (na != nb) return nb;
            return a.place[p] < b.place[p];
        };
    };
    auto head = [](TByteWriter& w, uint32_t) {
        w.U32(kToday);
        for (int i = 0; i < 7; ++i) w.U32(0);
        w.Text(kUpdateTime, 20);
    };
    WriteTable(ctx, TMarketTable::SSJJCP, funds, order, head, [](TByteWriter& w, const Fund& f) {
        w.Text(f.Code, 10);
        w.Text(f.Name, 30);
        w.U32(0);
        w.F32(f.v[7]);
        w.U32(0);
        for (int p = 0; p < 7; ++p) {
            w.I32(f.place[p]);
            w.F32(f.v[p]);
        }
        w.Zeros(40);
    });
}

void WriteRatings(SampleContext& ctx) {
    std::mt19937 rng(101040);
    auto funds = MakeFunds(1);
    for (size_t i = 0; i < funds.size(); ++i) {
        Fund& f = funds[i];
        f.v[0] = Uniform(rng, -2.0, 4.0);  // last week's growth, only for the sort of category 1000
        // Funds younger than a span have no grade there (shown as "-").
        f.star = i % 7 == 0 ? 0 : int32_t(1 + rng() % 5);
        for (int s = 0; s < 4; ++s)
            for (int g = 0; g < 4; ++g) f.grade[s][g] = (s > 0 && i % (3 + s) == 0) ? 0 : int32_t(1 + rng() % 5);
    }
    auto order = [](uint32_t c) -> Less {
        if (c == 1000) return ByValueDesc(0);
        if (c == 2000) return [](const Fund& a, const Fund& b) { return a.star > b.star; };
        const int k = int(c / 1000) - 3, s = k / 4, g = k % 4;
        return [s, g](const Fund& a, const Fund& b) { return a.grade[s][g] > b.grade[s][g]; };
    };
    auto head = [](TByteWriter& w, uint32_t) {
        w.U32(0);
        w.U32(20070531);
        w.U32(20070430);
        w.Text("", 20);
    };
    WriteTable(ctx, TMarketTable::SSJJPJ, funds, order, head, [](TByteWriter& w, const Fund& f) {
        w.Text(f.Code, 10);
        w.Text(f.Name, 30);
        w.I32(0);
        w.I32(f.star);
        for (const auto& span : f.grade)
            for (int32_t g : span) w.I32(g);
        w.Zeros(20);
    });
}

SampleRegistrar reg("market tables", 50, [](SampleContext& ctx) {
    WriteNetTables(ctx);
    WriteReturns(ctx);
    WriteRatings(ctx);
});

}  // namespace
