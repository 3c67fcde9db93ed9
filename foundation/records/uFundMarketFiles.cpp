/*
 * Builds the description of each market table: its pseudo-code, page folder, header group and
 * kind, and its sort categories with the texts the pages list. MarketTableInfo keeps them in a
 * function-local static array built on the first call and indexed by the TMarketTable value.
 * MarketCategoryText searches that table's category list.
 */
#include "records/uFundMarketFiles.h"

// ---- Tables and category texts ----

static std::vector<TMarketCategory> NetValueCategories(bool ClosedEnd) {
    std::vector<TMarketCategory> c = {
        {1000, "按基金的增长率排序"}, {2000, "按基金的增长值排序"}, {3000, "按前日累计净值排序"},
        {4000, "按前日单位净值排序"}, {5000, "按当日累计净值排序"}, {6000, "按当日单位净值排序"},
        {7000, "按基金代码大小排序"},
    };
    // Only the closed-end table sorts by premium, so it gets an eighth category, 8000.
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
    // Numbering continues after the two fixed categories, so the 16 Lipper texts take 3000 to
    // 18000 in steps of 1000.
    uint32_t category = 3000;
    for (const std::string& t : texts) {
        c.push_back({category, t.c_str()});
        category += 1000;
    }
    return c;
}

const TMarketTableInfo& MarketTableInfo(TMarketTable Table) {
    // The rows must stay in the order of TMarketTable, since the enum value is the index.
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
    // An unknown category returns an empty string, not an error.
    return {};
}
