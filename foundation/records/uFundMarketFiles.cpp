#include "records/uFundMarketFiles.h"

#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "container/uFundReadHelpers.h"

using fundread::HeaderIs;
using fundread::ReadArray;

// ---- Tables and category texts ----

static std::vector<TMarketCategory> NetValueCategories(bool ClosedEnd) {
    std::vector<TMarketCategory> c = {
        {1000, "按基金的增长率排序"}, {2000, "按基金的增长值排序"}, {3000, "按前日累计净值排序"},
        {4000, "按前日单位净值排序"}, {5000, "按当日累计净值排序"}, {6000, "按当日单位净值排序"},
        {7000, "按基金代码大小排序"},
    };
    if (ClosedEnd) c.push_back({8000, "按基金溢价大小排序"});
    return c;
}

static std::vector<TMarketCategory> RatingCategories() {
    // The texts are kept in static storage: the category table hands out const char*.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        const char* spans[] = {"整体", "一年", "二年", "三年"};
        // The inner blanks line the four grade names up in the original list; kept as they are.
        const char* grades[] = {"总 回 报", "稳定回报", "回报能力", "费    用"};
        for (const char* s : spans)
            for (const char* g : grades) t.push_back(std::string("按理柏(") + s + ")" + g + "排名");
        return t;
    }();
    std::vector<TMarketCategory> c = {{1000, "按照最近一周的增长率排名"}, {2000, "按晨星(国际)基金星级排名"}};
    uint32_t category = 3000;
    for (const std::string& t : texts) {
        c.push_back({category, t.c_str()});
        category += 1000;
    }
    return c;
}

const TMarketTableInfo& MarketTableInfo(TMarketTable Table) {
    static const TMarketTableInfo infos[] = {
        {TMarketTable::SSJJJZ, 101010, "SSJJJZ", SSJJJZGroup, SSJJJZKind, NetValueCategories(false)},
        {TMarketTable::FBSSJJJZ, 202020, "SSJJJZ", FBSSJJJZGroup, FBSSJJJZKind, NetValueCategories(true)},
        {TMarketTable::HBSSJJJZ, 303030, "SSJJJZ", HBSSJJJZGroup, HBSSJJJZKind,
         {{1000, "按前日年化收益率排序"}, {2000, "按前日基金净收益排序"}, {3000, "按当日年化收益率排序"},
          {4000, "按当日基金净收益排序"}, {5000, "按照基金代码大小排序"}}},
        {TMarketTable::SSJJCP, 101030, "SSJJCP", SSJJCPGroup, SSJJCPKind,
         {{1000, "按最近一周的增长率排名"}, {2000, "按最近一月的增长率排名"}, {3000, "按最近一季度增长率排名"},
          {4000, "按最近半年的增长率排名"}, {5000, "按最近一年的增长率排名"}, {6000, "按今年以来的增长率排名"},
          {7000, "按设立以来的增长率排名"}}},
        {TMarketTable::SSJJPJ, 101040, "SSJJPJ", SSJJPJGroup, SSJJPJKind, RatingCategories()},
    };
    return infos[static_cast<int>(Table)];
}

std::string MarketCategoryText(TMarketTable Table, uint32_t Category) {
    for (const TMarketCategory& c : MarketTableInfo(Table).Categories)
        if (c.Category == Category) return c.Text;
    return {};
}

// ---- Readers ----

// Head of the three net-value tables; leaves the reader at the first entry.
static void ReadNetHead(TByteReader& r, TFundNetTableHead& h) {
    h.Lead = r.U32();
    h.Category = r.U32();
    h.TodayDate = r.U32();
    h.PrevDate = r.U32();
    h.UpdateTime = r.Text(20);
    h.Count = r.U16();
}

// Code, name and the six values shared by the open-end and closed-end entries, field by field.
static void ReadNetFund(TByteReader& e, TFundSSJJJZ_Fund& v) {
    e.Text(10, v.Code);
    e.Text(30, v.Name);
    v.UnitValue = e.F32();
    v.TotalValue = e.F32();
    v.PrevUnitValue = e.F32();
    v.PrevTotalValue = e.F32();
    v.GrowthValue = e.F32();
    v.GrowthRate = e.F32();
}

void TFundSSJJJZFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(SSJJJZGroup, Stream, Rec);
}

bool TFundSSJJJZFile::ReadSSJJJZData(TMemoryStream& Stream, TFundSSJJJZData& Rec) {
    if (!HeaderIs(Stream, SSJJJZGroup, SSJJJZKind)) return false;
    TByteReader r(Stream, F10HeaderSize);
    ReadNetHead(r, Rec);
    ReadArray(r, Rec.Count, SSJJJZEntrySize, Rec.Funds, [](TByteReader& e, TFundSSJJJZ_Fund& v) { ReadNetFund(e, v); });
    return true;
}

void TFundSSJJJZFile::ClearSSJJJZData(TFundSSJJJZData& Rec) { Rec = TFundSSJJJZData{}; }

void TFundFBSSJJJZFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(FBSSJJJZGroup, Stream, Rec);
}

bool TFundFBSSJJJZFile::ReadFBSSJJJZData(TMemoryStream& Stream, TFundFBSSJJJZData& Rec) {
    if (!HeaderIs(Stream, FBSSJJJZGroup, FBSSJJJZKind)) return false;
    TByteReader r(Stream, F10HeaderSize);
    ReadNetHead(r, Rec);
    ReadArray(r, Rec.Count, FBSSJJJZEntrySize, Rec.Funds, [](TByteReader& e, TFundFBSSJJJZ_Fund& v) {
        ReadNetFund(e, v);
        v.PremiumRate = e.F32();
    });
    return true;
}

void TFundFBSSJJJZFile::ClearFBSSJJJZData(TFundFBSSJJJZData& Rec) { Rec = TFundFBSSJJJZData{}; }

void TFundHBSSJJJZFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(HBSSJJJZGroup, Stream, Rec);
}

bool TFundHBSSJJJZFile::ReadHBSSJJJZData(TMemoryStream& Stream, TFundHBSSJJJZData& Rec) {
    if (!HeaderIs(Stream, HBSSJJJZGroup, HBSSJJJZKind)) return false;
    TByteReader r(Stream, F10HeaderSize);
    ReadNetHead(r, Rec);
    ReadArray(r, Rec.Count, HBSSJJJZEntrySize, Rec.Funds, [](TByteReader& e, TFundHBSSJJJZ_Fund& v) {
        e.Text(10, v.Code);
        e.Text(30, v.Name);
        v.Income = e.F32();
        v.Yield7 = e.F32();
        v.PrevIncome = e.F32();
        v.PrevYield7 = e.F32();
    });
    return true;
}

void TFundHBSSJJJZFile::ClearHBSSJJJZData(TFundHBSSJJJZData& Rec) { Rec = TFundHBSSJJJZData{}; }

void TFundSSJJCPFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(SSJJCPGroup, Stream, Rec);
}

bool TFundSSJJCPFile::ReadSSJJCPData(TMemoryStream& Stream, TFundSSJJCPData& Rec) {
    if (!HeaderIs(Stream, SSJJCPGroup, SSJJCPKind)) return false;
    ReadSSJJCPBody(Stream, Rec);
    return true;
}

void TFundSSJJCPFile::ReadSSJJCPBody(TMemoryStream& Stream, TFundSSJJCPData& Rec) {
    TByteReader r(Stream, F10HeaderSize);
    Rec.Lead = r.U32();
    Rec.Category = r.U32();
    Rec.NetDate = r.U32();
    for (uint32_t& w : Rec.Reserved) w = r.U32();
    Rec.UpdateTime = r.Text(20);
    Rec.Count = r.U16();
    ReadArray(r, Rec.Count, SSJJCPLayout::Size, Rec.Funds, [](TByteReader& e, TFundSSJJCP_Fund& v) {
        // Field by field, contiguous from offset 0 to 150.
        v.Code = e.Text(10);
        v.Name = e.Text(30);
        v.Reserved1 = e.U32();
        v.UnitValue = e.F32();
        v.Reserved2 = e.U32();
        for (int p = 0; p < cpPeriodCount; ++p) {
            v.Place[p] = e.I32();
            v.Rate[p] = e.F32();
        }
        for (uint32_t& w : v.Tail) w = e.U32();
    });
}

void TFundSSJJCPFile::ClearSSJJCPData(TFundSSJJCPData& Rec) { Rec = TFundSSJJCPData{}; }

void TFundSSJJPJFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(SSJJPJGroup, Stream, Rec);
}

bool TFundSSJJPJFile::ReadSSJJPJData(TMemoryStream& Stream, TFundSSJJPJData& Rec) {
    if (!HeaderIs(Stream, SSJJPJGroup, SSJJPJKind)) return false;
    ReadSSJJPJBody(Stream, Rec);
    return true;
}

void TFundSSJJPJFile::ReadSSJJPJBody(TMemoryStream& Stream, TFundSSJJPJData& Rec) {
    TByteReader r(Stream, F10HeaderSize);
    Rec.Lead = r.U32();
    Rec.Category = r.U32();
    Rec.Reserved = r.U32();
    Rec.StarDate = r.U32();
    Rec.LipperDate = r.U32();
    Rec.Note = r.Text(20);
    Rec.Count = r.U16();
    ReadArray(r, Rec.Count, SSJJPJLayout::Size, Rec.Funds, [](TByteReader& e, TFundSSJJPJ_Fund& v) {
        // Packed without padding: 42 bytes of texts, then 23 int32.
        v.Code = e.Text(10);
        v.Name = e.Text(30);
        v.Reserved = e.I32();
        v.Star = e.I32();
        for (auto& span : v.Grade)
            for (int32_t& g : span) g = e.I32();
        for (int32_t& w : v.Tail) w = e.I32();
    });
}

void TFundSSJJPJFile::ClearSSJJPJData(TFundSSJJPJData& Rec) { Rec = TFundSSJJPJData{}; }
