// The screening without widgets: combo texts, the quicksort's order of equal keys, each kind of
// condition and their intersection, and the texts of the result grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "SelkiranFixture.h"
#include "uChooseFundLogic.h"
#include "uChooseResultModel.h"

namespace {

// Builds a returns table from test funds: Growth[0] to Growth[5] fill the week, month, quarter,
// half-year, year and since-launch rates in that order, and Count is the fund count narrowed to
// uint16_t.
TFundSSJJCPData ReturnsOf(const std::vector<TestFund>& Funds) {
    TFundSSJJCPData d;
    d.Count = uint16_t(Funds.size());
    for (const TestFund& f : Funds) {
        TFundSSJJCP_Fund r;
        r.Code = f.Code;
        r.Name = f.Name;
        const int period[6] = {cpWeek, cpMonth, cpQuarter, cpHalfYear, cpYear, cpSinceLaunch};
        for (int p = 0; p < 6; ++p) r.Rate[period[p]] = f.Growth[p];
        // If a condition read this period instead of since launch, SmallMarket's order would turn
        // over: since launch gives fund 1 -1 and fund 8 -8, so fund 1 comes first, while this year
        // gives fund 1 1001 and fund 8 1008.
        r.Rate[cpThisYear] = 1000.f - f.Growth[5];   // the one period no condition uses
        d.Funds.push_back(r);
    }
    return d;
}

// Builds a ratings table: Stars become Star, and the sixteen Levels fill Grade row by row, so
// Levels[k] lands in Grade[k / 4][k % 4]; for example Levels[9] becomes Grade[2][1].
TFundSSJJPJData RatingsOf(const std::vector<TestFund>& Funds) {
    TFundSSJJPJData d;
    d.Count = uint16_t(Funds.size());
    for (const TestFund& f : Funds) {
        TFundSSJJPJ_Fund r;
        r.Code = f.Code;
        r.Name = f.Name;
        r.Star = f.Stars;
        r.Reserved = 5;
        for (int k = 0; k < 16; ++k) r.Grade[k / 4][k % 4] = f.Levels[k];
        d.Funds.push_back(r);
    }
    return d;
}

// Eight funds with distinct keys wherever a row's place depends on them.
std::vector<TestFund> SmallMarket() {
    // Sorted highest first, these week figures give funds 3, 5, 1, 4, 8, 6, 2, 7, the order the
    // week cases expect.
    const float week[8] = {5, -1, 9, 3, 7, 0.5f, -4, 2};
    // Three stars or more leaves funds 1, 3 and 4. One star or more adds funds 5 and 6. Funds 2, 7
    // and 8 are unrated.
    const int32_t stars[8] = {5, 0, 4, 3, 2, 1, 0, 0};
    // Level 0 means unrated, which applies to funds 2, 6 and 8. Rated funds ranked by ascending
    // level give 3 (1), 1 (2), 5 (3), 7 (4) and 4 (5).
    const int32_t lipper0[8] = {2, 0, 1, 5, 3, 0, 4, 0};   // overall total return (condition 8)
    std::vector<TestFund> v;
    for (int i = 0; i < 8; ++i) {
        TestFund f;
        f.Code = "00000" + std::to_string(i + 1);
        f.Name = "Fund " + std::to_string(i + 1);
        f.Growth[0] = week[i];
        f.Growth[1] = float(i + 1);       // month: 8 best
        f.Growth[5] = float(-(i + 1));    // since launch: 1 best
        f.Stars = stars[i];
        f.Levels[0] = lipper0[i];
        // The other fifteen levels cycle through 0..5, so every fund has some unrated levels; fund
        // 1 has one at k = 6.
        for (int k = 1; k < 16; ++k) f.Levels[k] = (i + k) % 6;   // 0..5, 0 unrated
        v.push_back(f);
    }
    return v;
}

// Keeps what follows the fifth character, so "000003" becomes "3"; the cases compare these short
// codes.
std::vector<std::string> Codes(const std::vector<TFundResult_Fund>& Rows) {
    std::vector<std::string> c;
    for (const auto& r : Rows) c.push_back(r.Code.substr(5));
    return c;
}

}  // namespace

TEST(ChooseTexts, RankAndGradeTexts) {
    // The four expected values are IsRankText, RankOf, IsGradeText and GradeOf. A text that is not
    // a rank yields 50, and one that is not a grade yields 3. Surrounding spaces are ignored,
    // while 30, empty, six-star, bare-numeral and star-plus-level texts are rejected.
    struct Case { const char* text; bool isRank; int rank; bool isGrade; int grade; };
    const Case cases[] = {
        {"   前 10 名", true, 10, false, 3}, {"前10名", true, 10, false, 3},   {"   前 50 名", true, 50, false, 3},
        {"前50名", true, 50, false, 3},     {"   前100名", true, 100, false, 3}, {"前150名 ", true, 150, false, 3},
        {"前200名", true, 200, false, 3},    {"前30名", false, 50, false, 3},   {"", false, 50, false, 3},
        {"五星", false, 50, true, 5},        {"一星", false, 50, true, 1},      {"三级", false, 50, true, 3},
        {" 二级 ", false, 50, true, 2},      {"四星", false, 50, true, 4},      {"六星", false, 50, false, 3},
        {"五", false, 50, false, 3},         {"三星级", false, 50, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsRankText(c.text), c.isRank);
        EXPECT_EQ(RankOf(c.text), c.rank);
        EXPECT_EQ(IsGradeText(c.text), c.isGrade);
        EXPECT_EQ(GradeOf(c.text), c.grade);
    }
    // Every text the combos offer reads as what it says.
    const int ranks[5] = {10, 50, 100, 150, 200};
    // The rank combos list 10 to 200. The Morningstar grade combo runs from 5 down to 1, and the
    // Lipper one from 1 up to 5.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(RankOf(ReturnsRankTexts()[size_t(i)]), ranks[i]);
        EXPECT_EQ(RankOf(RatingRankTexts()[size_t(i)]), ranks[i]);
        EXPECT_EQ(GradeOf(MorningGradeTexts()[size_t(i)]), 5 - i);
        EXPECT_EQ(GradeOf(LipperGradeTexts()[size_t(i)]), i + 1);
    }
}

namespace {
// The sort procedure exactly as stated, plain recursion: the reference for the order of ties.
template <class Rec, class Key, class Before>
void ReferenceSort(std::vector<Rec>& a, int l, int r, Key key, Before before) {
    // This is a Hoare-style partition around the middle record's key, with `before` choosing
    // descending or ascending order. Equal keys are swapped across the pivot, so the final order
    // of ties depends on this exact procedure.
    int i = l, j = r;
    // The pivot key is copied before any swap, so moving the middle record does not change what
    // the scans compare against.
    const auto p = key(a[size_t((l + r) / 2)]);
    do {
        while (before(key(a[size_t(i)]), p)) ++i;
        while (before(p, key(a[size_t(j)]))) --j;
        if (i <= j) {
            std::swap(a[size_t(i)], a[size_t(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    // Each side is recursed only when it holds two or more records.
    if (l < j) ReferenceSort(a, l, j, key, before);
    if (i < r) ReferenceSort(a, i, r, key, before);
}
}  // namespace

// Across 40 rounds of 1 to 300 funds with heavily tied keys, the production sorts must place every
// record exactly as the reference does, compared by code.
TEST(ChooseSort, EqualKeysEndAsTheProcedureLeavesThem) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        const int count = 1 + int(rng() % 300);
        std::vector<TestFund> funds(static_cast<size_t>(count), TestFund{});
        for (int i = 0; i < count; ++i) {
            funds[size_t(i)].Code = std::to_string(100000 + i);
            // Values (rng % 7 - 3) / 2 give only seven quarter figures, from -1.5 to 1.5 in
            // halves.
            funds[size_t(i)].Growth[2] = float(int(rng() % 7) - 3) / 2.f;   // many ties
            funds[size_t(i)].Stars = int32_t(rng() % 6);
            funds[size_t(i)].Levels[9] = int32_t(rng() % 6);
        }
        auto returns = ReturnsOf(funds);
        auto expected = returns.Funds;
        // Sort key 3 is checked against the quarter rate, highest first.
        QuickSortReturns(returns.Funds, 3);
        ReferenceSort(expected, 0, count - 1, [](const TFundSSJJCP_Fund& f) { return f.Rate[cpQuarter]; },
                      [](float a, float b) { return a > b; });
        for (int i = 0; i < count; ++i) ASSERT_EQ(returns.Funds[size_t(i)].Code, expected[size_t(i)].Code) << round;

        auto ratings = RatingsOf(funds);
        auto stars = ratings.Funds;
        // Key 7 is checked against Star, highest first.
        QuickSortRatings(ratings.Funds, 7);
        ReferenceSort(stars, 0, count - 1, [](const TFundSSJJPJ_Fund& f) { return f.Star; },
                      [](int a, int b) { return a > b; });
        for (int i = 0; i < count; ++i) ASSERT_EQ(ratings.Funds[size_t(i)].Code, stars[size_t(i)].Code) << round;

        // The copy starts from the order the star sort left, so both the reference and the
        // production sort break ties from the same input.
        auto levels = ratings.Funds;   // sorts on from the order the stars left, as runs do
        QuickSortRatings(ratings.Funds, 17);   // two-year consistent return: Grade[2][1]
        ReferenceSort(levels, 0, count - 1, [](const TFundSSJJPJ_Fund& f) { return f.Grade[2][1]; },
                      [](int a, int b) { return a < b; });
        for (int i = 0; i < count; ++i) ASSERT_EQ(ratings.Funds[size_t(i)].Code, levels[size_t(i)].Code) << round;
    }
}

// 65535 is the largest count that a uint16_t Count holds.
TEST(ChooseSort, LargeAndDegenerateInputsSortWithoutHarm) {
    // All keys equal, already sorted, reverse sorted, and not-a-number growth: a whole market of
    // 65535 records each time; the order must come out right and nothing may run off the array.
    const int count = 65535;
    for (int shape = 0; shape < 4; ++shape) {
        TFundSSJJCPData d;
        d.Funds.resize(count);
        for (int i = 0; i < count; ++i) {
            // Shape 0 is all 1, shape 1 already descending, shape 2 ascending, and shape 3 puts
            // NaN at every third index with i % 17 elsewhere.
            float v = shape == 0 ? 1.f : shape == 1 ? float(count - i) : shape == 2 ? float(i) : (i % 3 ? float(i % 17) : NAN);
            d.Funds[size_t(i)].Rate[cpWeek] = v;
        }
        QuickSortReturns(d.Funds, 1);
        // The NaN shape is only required not to crash, because comparisons with NaN are false and
        // admit no order.
        if (shape < 3) {
            for (int i = 1; i < count; ++i) ASSERT_GE(d.Funds[size_t(i - 1)].Rate[cpWeek], d.Funds[size_t(i)].Rate[cpWeek]);
        }
    }
}

TEST(ChooseScreening, ConditionsAndTheirIntersection) {
    struct Cond { int n, grade, topN; };
    struct Case { const char* what; std::vector<Cond> conds; std::vector<std::string> rows; };
    // Each condition applies its own top N before the rows are intersected: week top 3 keeps 3, 5,
    // 1. In every mixed case, rows follow the ratings condition's list, so one star orders them 1
    // (5 stars), 3 (4) and 5 (2). With two ratings conditions, condition 8's Lipper order wins.
    const Case cases[] = {
        {"week growth, highest first", {{1, 0, 10}}, {"3", "5", "1", "4", "8", "6", "2", "7"}},
        {"top N cuts the list", {{1, 0, 3}}, {"3", "5", "1"}},
        {"month growth", {{2, 0, 10}}, {"8", "7", "6", "5", "4", "3", "2", "1"}},
        {"since launch, not this year", {{6, 0, 10}}, {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"three stars and more, most first", {{7, 3, 50}}, {"1", "3", "4"}},
        {"one star: every rated fund, unrated never", {{7, 1, 50}}, {"1", "3", "4", "5", "6"}},
        {"Lipper level 3 or better, best first", {{8, 3, 50}}, {"3", "1", "5"}},
        {"Lipper level 5: every rated fund", {{8, 5, 50}}, {"3", "1", "5", "7", "4"}},
        {"Lipper top N counts rated funds only", {{8, 5, 3}}, {"3", "1", "5"}},
        {"week and four stars: Morningstar order", {{1, 0, 10}, {7, 4, 50}}, {"1", "3"}},
        {"week top 3 and one star", {{1, 0, 3}, {7, 1, 50}}, {"1", "3", "5"}},
        {"stars then Lipper: unrated dropped", {{7, 1, 10}, {8, 2, 10}}, {"3", "1"}},
        {"Lipper then week: week order", {{1, 0, 50}, {8, 5, 50}}, {"3", "1", "5", "7", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tables are rebuilt for each case so every case starts from the same record order, which
        // decides ties.
        auto returns = ReturnsOf(SmallMarket());
        auto ratings = RatingsOf(SmallMarket());
        TChooseFundScreening s;
        for (const Cond& k : c.conds) s.Activate(k.n, k.grade, k.topN);
        ASSERT_TRUE(s.Run(returns, ratings));
        EXPECT_EQ(Codes(s.Results), c.rows);
    }
}

// With week and four stars in force, funds 1 and 3 come out in star order. Each row takes its
// growth from the returns table and its stars and levels from the ratings table.
TEST(ChooseScreening, RowsCarryGrowthFromReturnsAndRatingsFromTheLastRatingList) {
    auto returns = ReturnsOf(SmallMarket());
    auto ratings = RatingsOf(SmallMarket());
    TChooseFundScreening s;
    s.Activate(1, 0, 50);
    s.Activate(7, 4, 50);
    ASSERT_TRUE(s.Run(returns, ratings));
    ASSERT_EQ(s.Results.size(), 2u);
    EXPECT_EQ(s.Results[0].Code, "000001");
    EXPECT_FLOAT_EQ(s.Results[0].Growth[0], 5.f);
    EXPECT_FLOAT_EQ(s.Results[0].Growth[1], 1.f);
    EXPECT_EQ(s.Results[0].Stars, 5);
    EXPECT_EQ(s.Results[0].LipperLevels[0], 2);
    EXPECT_FLOAT_EQ(s.Results[1].Growth[0], 9.f);
    EXPECT_EQ(s.Results[1].Stars, 4);

    // Only ratings in force: no growth; only returns in force: no ratings.
    TChooseFundScreening r;
    // With only a ratings condition in force, growth stays 0. With only a returns condition, Stars
    // stays 0.
    r.Activate(8, 3, 50);
    ASSERT_TRUE(r.Run(returns, ratings));
    for (const auto& row : r.Results) EXPECT_EQ(row.Growth[0], 0.f);
    TChooseFundScreening g;
    g.Activate(2, 0, 50);
    ASSERT_TRUE(g.Run(returns, ratings));
    for (const auto& row : g.Results) EXPECT_EQ(row.Stars, 0);
}

// Condition 8's list keeps its six entries: the three unrated funds 2, 6 and 8 sort first at level
// 0, followed by the top 3 rated funds. Only the rated ones become rows.
TEST(ChooseScreening, LipperListHoldsItsUnratedFundsFirst) {
    auto returns = ReturnsOf(SmallMarket());
    auto ratings = RatingsOf(SmallMarket());
    TChooseFundScreening s;
    s.Activate(8, 5, 3);
    ASSERT_TRUE(s.Run(returns, ratings));
    const TFundChooseData& c = s.Conditions[8];
    EXPECT_EQ(c.CondCode, "108");
    EXPECT_EQ(c.CondName, "理柏(整体)总  回  报");
    ASSERT_EQ(c.FundCount, 6);   // three unrated, then the top 3
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.Funds[size_t(i)].LipperLevels[0], 0);
    EXPECT_EQ(c.Funds[3].Code, "000003");
}

TEST(ChooseScreening, WholeMarketTopNAndGrades) {
    std::mt19937 rng(42);
    std::vector<TestFund> funds(150);
    for (size_t i = 0; i < funds.size(); ++i) {
        funds[i].Code = std::to_string(200000 + i);
        // The i * 1e-3 term makes equal quarter figures unlikely among the 150 funds, so the
        // comparison with std::sort does not hinge on ties.
        for (int p = 0; p < 6; ++p) funds[i].Growth[p] = float(int(rng() % 100000)) / 100.f + float(i) * 1e-3f;
        funds[i].Stars = int32_t(rng() % 6);
        for (int k = 0; k < 16; ++k) funds[i].Levels[k] = int32_t(rng() % 6);
    }
    auto returns = ReturnsOf(funds);
    auto ratings = RatingsOf(funds);
    {
        TChooseFundScreening s;
        s.Activate(3, 0, 10);
        ASSERT_TRUE(s.Run(returns, ratings));
        std::vector<float> q;
        for (const auto& f : funds) q.push_back(f.Growth[2]);
        std::sort(q.rbegin(), q.rend());
        ASSERT_EQ(s.Results.size(), 10u);
        for (size_t i = 0; i < 10; ++i) EXPECT_EQ(s.Results[i].Growth[2], q[i]);
    }
    {
        TChooseFundScreening s;
        // A top N of 200 is above 150, so all funds pass.
        s.Activate(4, 0, 200);
        ASSERT_TRUE(s.Run(returns, ratings));
        EXPECT_EQ(s.Results.size(), funds.size());
    }
    {
        TChooseFundScreening s;
        s.Activate(7, 3, 50);
        ASSERT_TRUE(s.Run(returns, ratings));
        EXPECT_EQ(s.Results.size(), 50u);
        for (size_t i = 0; i < s.Results.size(); ++i) {
            EXPECT_GE(s.Results[i].Stars, 3);
            if (i) {
                EXPECT_LE(s.Results[i].Stars, s.Results[i - 1].Stars);
            }
        }
    }
    for (int grade : {3, 5}) {
        TChooseFundScreening s;
        // Lipper condition n reads LipperLevels[n - 8] here, just as 8 reads level 0 and 17 reads
        // level 9. Passing means a level from 1 up to the grade.
        s.Activate(12, grade, 50);   // one-year total return: LipperLevels[4]
        ASSERT_TRUE(s.Run(returns, ratings));
        size_t passing = 0;
        for (const auto& f : funds) passing += f.Levels[4] >= 1 && f.Levels[4] <= grade;
        EXPECT_EQ(s.Results.size(), std::min<size_t>(50, passing));
        for (size_t i = 0; i < s.Results.size(); ++i) {
            EXPECT_GE(s.Results[i].LipperLevels[4], 1);
            EXPECT_LE(s.Results[i].LipperLevels[4], grade);
            if (i) {
                EXPECT_GE(s.Results[i].LipperLevels[4], s.Results[i - 1].LipperLevels[4]);
            }
        }
    }
}

TEST(ChooseScreening, NothingInForceChangesNothing) {
    auto returns = ReturnsOf(SmallMarket());
    auto ratings = RatingsOf(SmallMarket());
    TChooseFundScreening s;
    s.Activate(1, 0, 10);
    ASSERT_TRUE(s.Run(returns, ratings));
    // With nothing in force, Run returns false and leaves the last run's rows in place.
    s.Deactivate();
    EXPECT_FALSE(s.Run(returns, ratings));
    EXPECT_EQ(s.Results.size(), 8u);   // the rows of the last run stay
}

TEST(ChooseGrid, CellTexts) {
    TFundResult_Fund f;
    f.Code = "000001";
    f.Name = "华夏成长";
    f.Growth[0] = 1234.5f;
    f.Growth[1] = -3.2f;
    f.Stars = 0;
    f.LipperLevels[15] = 4;
    struct Case { int column; const char* text; };
    // Growth figures use thousands separators, two decimals and a %, and Growth[2] at 0 shows
    // "0.00%". Column 8 holds Stars, column 24 holds LipperLevels[15], and column 25 lies past the
    // last column and gives empty text.
    const Case cases[] = {{0, "000001"}, {1, "华夏成长"}, {2, "1,234.50%"}, {3, "-3.20%"}, {4, "0.00%"},
                          {8, "0"}, {24, "4"}, {25, ""}};
    for (const Case& c : cases) EXPECT_EQ(TChooseResultModel::cellText(f, c.column), QString::fromUtf8(c.text)) << c.column;
}
