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

#include "SampleData.h"
#include "SampleRecord.h"
#include "SampleWorld.h"
#include "records/uFundMarketFiles.h"

namespace {

constexpr int kFundsPerTable = 3000;
constexpr uint32_t kToday = kSampleLatestDate, kPrevDay = kSamplePrevDate;
const char* const kUpdateTime = kSampleUpdateTime;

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

using Less = std::function<bool(const Fund&, const Fund&)>;
Less ByValueDesc(int i) { return [i](const Fund& a, const Fund& b) { return a.v[i] > b.v[i]; }; }
bool ByCode(const Fund& a, const Fund& b) { return a.Code < b.Code; }

// Writes the date list and one table file per category of the table: Rec holds the table's head,
// Row makes the table's entry of a fund.
template <class TData, class TRow>
void WriteTable(SampleContext& ctx, TMarketTable table, std::vector<Fund> funds, const std::function<Less(uint32_t)>& order,
                TData Rec, TRow Row) {
    const TMarketTableInfo& info = MarketTableInfo(table);
    const std::string code = std::to_string(info.PseudoCode);
    const std::string dir = std::string("F10DATA/XFile/Fund/") + info.Folder + "/" + code + "/";
    std::vector<uint32_t> categories;
    for (const TMarketCategory& c : info.Categories) categories.push_back(c.Category);
    WriteServerFile(ctx, dir + code + "_DateList.F10", SampleDateList(info.Group, categories));
    for (const TMarketCategory& c : info.Categories) {
        std::stable_sort(funds.begin(), funds.end(), order(c.Category));
        Rec.Lead = 1;
        Rec.Category = c.Category;
        Rec.Count = uint16_t(funds.size());
        Rec.Funds.clear();
        for (const Fund& f : funds) Rec.Funds.push_back(Row(f));
        const std::vector<uint8_t> out = RecordFile(Rec);
        const std::string name = code + "_" + std::to_string(c.Category) + ".F10";
        WriteServerFile(ctx, dir + name, out);
        if (table == TMarketTable::SSJJJZ && c.Category == 7000)
            WriteProgramFile(ctx, std::string("Data/F10/Fund/") + info.Folder + "/" + code + "/" + name, out);
    }
}

// The head of a net-value table.
template <class TData>
TData NetTable() {
    TData rec;
    rec.TodayDate = kToday;
    rec.PrevDate = kPrevDay;
    rec.UpdateTime = kUpdateTime;
    return rec;
}

// Six values: today's unit and accumulated value, the previous ones, growth value and rate; the
// closed-end table adds the premium of the market price over the net value.
void FillNetValues(std::vector<Fund>& funds) {
    for (Fund& f : funds) {
        const int kind = f.Kind;
        const float prev = float(SampleUnitNav(f.Code, kind, kPrevDay));
        const float prevAcc = float(SampleAccNav(f.Code, kind, kPrevDay));
        // A few generated funds have not published today's value yet: shown as "-".
        const bool pending = SampleFacts(f.Code).LastPublished < int32_t(kToday);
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

// The rows of the three net-value tables: the code, the name and the table's figures.
TFundSSJJJZ_Fund OpenRow(const Fund& f) {
    return {f.Code, f.Name, f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5]};
}
TFundFBSSJJJZ_Fund ClosedRow(const Fund& f) {
    TFundFBSSJJJZ_Fund row;
    static_cast<TFundSSJJJZ_Fund&>(row) = OpenRow(f);
    row.PremiumRate = f.v[6];
    return row;
}
TFundHBSSJJJZ_Fund MoneyRow(const Fund& f) { return {f.Code, f.Name, f.v[0], f.v[1], f.v[2], f.v[3]}; }

void WriteNetTables(SampleContext& ctx) {
    std::mt19937 rng(101010);
    // The account book values every holding from this table ("the latest net values of all
    // funds"), so the sample closed-end and money-market funds are listed in it as well.
    auto open = MakeFunds(1);
    for (const SampleFund& s : SampleFunds())
        if (s.Kind != 1) open.push_back({s.CodeText, s.Name, s.Kind});
    FillNetValues(open);
    WriteTable(ctx, TMarketTable::SSJJJZ, open, NetOrder, NetTable<TFundSSJJJZData>(), OpenRow);

    auto closed = MakeFunds(2);
    FillNetValues(closed);
    WriteTable(ctx, TMarketTable::FBSSJJJZ, closed, NetOrder, NetTable<TFundFBSSJJJZData>(), ClosedRow);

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
    WriteTable(ctx, TMarketTable::HBSSJJJZ, money, moneyOrder, NetTable<TFundHBSSJJJZData>(), MoneyRow);
}

// Each fund's growth over the seven periods, from its own history up to the table's date; a
// period its history does not reach back to has no value (shown as "-").
void FillReturns(std::vector<Fund>& funds) {
    static constexpr SamplePeriod periods[cpPeriodCount] = {SamplePeriod::Week,     SamplePeriod::Month, SamplePeriod::Quarter,
                                                            SamplePeriod::HalfYear, SamplePeriod::Year,  SamplePeriod::ThisYear,
                                                            SamplePeriod::SinceStart};
    for (Fund& f : funds) {
        f.v[7] = float(SampleUnitNav(f.Code, f.Kind, SampleFacts(f.Code).LastPublished));  // latest unit net value
        for (int p = 0; p < cpPeriodCount; ++p) {
            double growth = 0;
            const bool known = SampleGrowth(f.Code, f.Kind, periods[p], int32_t(kToday), growth);
            f.place[p] = known ? 0 : SSJJCPNoValue;
            f.v[p] = known ? float(growth) : 0.f;
        }
    }
}

void WriteReturns(SampleContext& ctx) {
    auto funds = MakeFunds(1);
    FillReturns(funds);
    // Ranking places per period: 1 for the best growth, equal growth in the order of the codes;
    // funds without a value keep the marker.
    for (int p = 0; p < 7; ++p) {
        std::vector<Fund*> ranked;
        for (Fund& f : funds)
            if (f.place[p] != SSJJCPNoValue) ranked.push_back(&f);
        std::stable_sort(ranked.begin(), ranked.end(),
                         [p](const Fund* a, const Fund* b) { return a->v[p] != b->v[p] ? a->v[p] > b->v[p] : a->Code < b->Code; });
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
    TFundSSJJCPData head;
    head.NetDate = kToday;
    head.UpdateTime = kUpdateTime;
    WriteTable(ctx, TMarketTable::SSJJCP, funds, order, head, [](const Fund& f) {
        TFundSSJJCP_Fund row;
        row.Code = f.Code;
        row.Name = f.Name;
        row.UnitValue = f.v[7];
        std::copy_n(f.place, cpPeriodCount, row.Place);
        std::copy_n(f.v, cpPeriodCount, row.Rate);
        return row;
    });
}

void WriteRatings(SampleContext& ctx) {
    std::mt19937 rng(101040);
    auto funds = MakeFunds(1);
    // Category 1000 sorts by last week's growth, the ranking's (a fund without one comes last).
    FillReturns(funds);
    for (size_t i = 0; i < funds.size(); ++i) {
        Fund& f = funds[i];
        f.v[0] = f.place[0] == SSJJCPNoValue ? -1e9f : f.v[0];
        // Funds younger than a span have no grade there (shown as "-").
        f.star = i % 7 == 0 ? 0 : int32_t(1 + rng() % 5);
        for (int s = 0; s < 4; ++s)
            for (int g = 0; g < 4; ++g) f.grade[s][g] = (s > 0 && i % (3 + s) == 0) ? 0 : int32_t(1 + rng() % 5);
    }
    // Best first: the most stars; a Lipper level of 1 is the best and 5 the worst; a fund without
    // a rating comes after every rated one. Equal ratings in the order of the codes.
    auto order = [](uint32_t c) -> Less {
        if (c == 1000)
            return [](const Fund& a, const Fund& b) { return a.v[0] != b.v[0] ? a.v[0] > b.v[0] : a.Code < b.Code; };
        if (c == 2000) return [](const Fund& a, const Fund& b) { return a.star != b.star ? a.star > b.star : a.Code < b.Code; };
        const int k = int(c / 1000) - 3, s = k / 4, g = k % 4;
        return [s, g](const Fund& a, const Fund& b) {
            const int ka = a.grade[s][g] == 0 ? 6 : a.grade[s][g], kb = b.grade[s][g] == 0 ? 6 : b.grade[s][g];
            return ka != kb ? ka < kb : a.Code < b.Code;
        };
    };
    TFundSSJJPJData head;
    head.StarDate = 20070531;
    head.LipperDate = 20070430;
    WriteTable(ctx, TMarketTable::SSJJPJ, funds, order, head, [](const Fund& f) {
        TFundSSJJPJ_Fund row;
        row.Code = f.Code;
        row.Name = f.Name;
        row.Star = f.star;
        std::copy_n(&f.grade[0][0], pjSpanCount * pjGradeCount, &row.Grade[0][0]);
        return row;
    });
}

SampleRegistrar reg("market tables", 50, [](SampleContext& ctx) {
    WriteNetTables(ctx);
    WriteReturns(ctx);
    WriteRatings(ctx);
});

}  // namespace
