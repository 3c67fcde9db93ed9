/*
 * Runs the fund screening without widgets. Each active condition first sorts the shared returns or
 * ratings records in place by its own key. It then takes the leading funds that pass its grade,
 * capped at its top N, and intersects that list by fund code with what the earlier conditions
 * left. Slots are walked in increasing number, and the first active one seeds the selection.
 * Activate must fill a slot before Run. The text helpers turn combo box strings into ranks and
 * grades and fall back to the defaults on unknown text.
 */
#include "uChooseFundLogic.h"

#include <algorithm>
#include <utility>

#include "base/IniFile.h"
#include "base/uHoareSort.h"

namespace {

// Indexed by N-1 through ChooseCondition. Entries 1 to 6 have an empty grade combo name because
// returns conditions take no grade.
const TChooseConditionInfo kConditions[ChooseConditionCount] = {
    {"ProfitCheck1", "最近一周增长率", "", "ProfitRank1", "最近一周增长率"},
    {"ProfitCheck2", "最近一月增长率", "", "ProfitRank2", "最近一月增长率"},
    {"ProfitCheck3", "最近一季度增长率", "", "ProfitRank3", "最近一季度增长率"},
    {"ProfitCheck4", "最近半年增长率", "", "ProfitRank4", "最近半年增长率"},
    {"ProfitCheck5", "最近一年增长率", "", "ProfitRank5", "最近一年增长率"},
    {"ProfitCheck6", "自设立以来增长率", "", "ProfitRank6", "设立以来增长率"},
    {"MorningCheck", "晨星(国际)标准评级", "MorningGrade", "MorningRank", "晨星(国际)标准评级"},
    {"LipperCheck1", "理柏(整体)总  回  报", "LipperGrade1", "LipperRank1", "理柏(整体)总  回  报"},
    {"LipperCheck2", "理柏(整体)稳定回报", "LipperGrade2", "LipperRank2", "理柏(整体)稳定回报"},
    {"LipperCheck3", "理柏(整体)保本能力", "LipperGrade3", "LipperRank3", "理柏(整体)保本能力"},
    {"LipperCheck4", "理柏(整体)费        用", "LipperGrade4", "LipperRank4", "理柏(整体)费        用"},
    {"LipperCheck5", "理柏(一年)总  回  报", "LipperGrade5", "LipperRank5", "理柏(一年)总  回  报"},
    {"LipperCheck6", "理柏(一年)稳定回报", "LipperGrade6", "LipperRank6", "理柏(一年)稳定回报"},
    {"LipperCheck7", "理柏(一年)保本能力", "LipperGrade7", "LipperRank7", "理柏(一年)保本能力"},
    {"LipperCheck8", "理柏(一年)费        用", "LipperGrade8", "LipperRank8", "理柏(一年)费        用"},
    {"LipperCheck9", "理柏(二年)总  回  报", "LipperGrade9", "LipperRank9", "理柏(二年)总  回  报"},
    {"LipperCheck10", "理柏(二年)稳定回报", "LipperGrade10", "LipperRank10", "理柏(二年)稳定回报"},
    {"LipperCheck11", "理柏(二年)保本能力", "LipperGrade11", "LipperRank11", "理柏(二年)保本能力"},
    {"LipperCheck12", "理柏(二年)费        用", "LipperGrade12", "LipperRank12", "理柏(二年)费        用"},
    {"LipperCheck13", "理柏(三年)总  回  报", "LipperGrade13", "LipperRank13", "理柏(三年)总  回  报"},
    {"LipperCheck14", "理柏(三年)稳定回报", "LipperGrade14", "LipperRank14", "理柏(三年)稳定回报"},
    {"LipperCheck15", "理柏(三年)保本能力", "LipperGrade15", "LipperRank15", "理柏(三年)保本能力"},
    {"LipperCheck16", "理柏(三年)费        用", "LipperGrade16", "LipperRank16", "理柏(三年)费        用"},
};

// The growth rate of each returns condition: week .. year, then since the launch ("this year"
// is not a condition).
const int kReturnsPeriod[GrowthCount] = {cpWeek, cpMonth, cpQuarter, cpHalfYear, cpYear, cpSinceLaunch};

// Flattens the two-dimensional Grade table row by row. With pjGradeCount as the row width, k =
// pjGradeCount + 1 reads Grade[1][1]. Conditions 8..23 use the same mapping in RatingsKey.
void FillRatings(TFundResult_Fund& Out, const TFundSSJJPJ_Fund& In) {
    Out.Stars = In.Star;
    for (int k = 0; k < LipperLevelCount; ++k) Out.LipperLevels[k] = In.Grade[k / pjGradeCount][k % pjGradeCount];
}

}  // namespace

// Out-of-range N is clamped rather than refused: 0 or less gives condition 1, and 24 or more gives
// condition 23.
const TChooseConditionInfo& ChooseCondition(int N) {
    return kConditions[std::clamp(N, 1, ChooseConditionCount) - 1];
}

// The returns texts carry leading blanks and spaced digits. RankOf and IsRankText trim the blanks
// and accept both digit spellings.
const std::vector<std::string>& ReturnsRankTexts() {
    static const std::vector<std::string> t = {"   前 10 名", "   前 50 名", "   前100名", "   前150名", "   前200名"};
    return t;
}
const std::vector<std::string>& RatingRankTexts() {
    static const std::vector<std::string> t = {"前10名", "前50名", "前100名", "前150名", "前200名"};
    return t;
}
const std::vector<std::string>& MorningGradeTexts() {
    static const std::vector<std::string> t = {"五星", "四星", "三星", "二星", "一星"};
    return t;
}
const std::vector<std::string>& LipperGradeTexts() {
    static const std::vector<std::string> t = {"一级", "二级", "三级", "四级", "五级"};
    return t;
}
const char* const DefaultReturnsRank = "   前 50 名";
const char* const DefaultRatingRank = "前50名";
const char* const DefaultMorningGrade = "三星";
const char* const DefaultLipperGrade = "三级";

// Example: "   前 10 名" trims to "前 10 名" and gives 10. Unknown text gives 50, the same rank as the
// default combo entry.
int RankOf(const std::string& Text) {
    const std::string t = TrimText(Text);
    if (t == "前 10 名" || t == "前10名") return 10;
    if (t == "前 50 名" || t == "前50名") return 50;
    if (t == "前100名") return 100;
    if (t == "前150名") return 150;
    if (t == "前200名") return 200;
    return 50;
}

bool IsRankText(const std::string& Text) {
    const std::string t = TrimText(Text);
    return t == "前 10 名" || t == "前10名" || t == "前 50 名" || t == "前50名" || t == "前100名" || t == "前150名" ||
           t == "前200名";
}

namespace {
const char* const kDigitWords[5] = {"一", "二", "三", "四", "五"};
}

// Any of the five digit words followed by 星 or 级 passes, so a star text is accepted for a Lipper
// combo and the other way round.
bool IsGradeText(const std::string& Text) {
    const std::string t = TrimText(Text);
    for (const char* d : kDigitWords)
        if (t == std::string(d) + "星" || t == std::string(d) + "级") return true;
    return false;
}

// The grade is the position of the leading digit word: "五星" gives 5 and "一级" gives 1. For
// Morningstar a higher number is better, and for Lipper a lower one.
int GradeOf(const std::string& Text) {
    const std::string t = TrimText(Text);
    if (!IsGradeText(t)) return 3;
    // rfind with position 0 only matches at the start, so this is a prefix test.
    for (int k = 0; k < 5; ++k)
        if (t.rfind(kDigitWords[k], 0) == 0) return k + 1;
    return 3;
}

// kReturnsPeriod maps conditions 1..6 to their rate index. Any other N gives 0.
float ReturnsKey(const TFundSSJJCP_Fund& Fund, int N) {
    return IsReturnsCondition(N) ? Fund.Rate[kReturnsPeriod[N - 1]] : 0.f;
}

// Condition 7 reads the stars. Conditions 8..23 read the flat index N-8 through the same
// row-by-row mapping as FillRatings. Any other N gives 0.
int32_t RatingsKey(const TFundSSJJPJ_Fund& Fund, int N) {
    if (N == FirstRatingCondition) return Fund.Star;
    if (!IsLipperCondition(N)) return 0;
    const int k = N - FirstLipperCondition;
    return Fund.Grade[k / pjGradeCount][k % pjGradeCount];
}

// Fewer than two records leave the vector as it is. The comparator a > b puts the highest rate
// first.
void QuickSortReturns(std::vector<TFundSSJJCP_Fund>& Funds, int N) {
    if (Funds.size() < 2) return;
    HoareSort(
        Funds, 0, static_cast<int>(Funds.size()) - 1, [N](const TFundSSJJCP_Fund& f) { return ReturnsKey(f, N); },
        [](float a, float b) { return a > b; });
}

// Stars sort from 5 down. Lipper levels sort upward, so unrated funds (level 0) come before level
// 1.
void QuickSortRatings(std::vector<TFundSSJJPJ_Fund>& Funds, int N) {
    if (Funds.size() < 2) return;
    auto key = [N](const TFundSSJJPJ_Fund& f) { return RatingsKey(f, N); };
    if (N == FirstRatingCondition)
        HoareSort(Funds, 0, static_cast<int>(Funds.size()) - 1, key, [](int32_t a, int32_t b) { return a > b; });
    else
        HoareSort(Funds, 0, static_cast<int>(Funds.size()) - 1, key, [](int32_t a, int32_t b) { return a < b; });
}

void BuildReturnsList(TFundChooseData& Cond, const std::vector<TFundSSJJCP_Fund>& Sorted) {
    // A negative TopN counts as 0. Example: TopN 50 over 30 records gives 30 entries.
    const size_t count = std::min<size_t>(static_cast<size_t>(std::max(Cond.TopN, 0)), Sorted.size());
    Cond.Funds.assign(count, TFundResult_Fund{});
    for (size_t j = 0; j < count; ++j) {
        TFundResult_Fund& e = Cond.Funds[j];
        e.Code = Sorted[j].Code;
        e.Name = Sorted[j].Name;
        // All six growth rates are copied, whichever period sorted the list. Later conditions take
        // their growth from here.
        for (int g = 0; g < GrowthCount; ++g) e.Growth[g] = Sorted[j].Rate[kReturnsPeriod[g]];
    }
    Cond.FundCount = static_cast<uint16_t>(count);
}

void BuildRatingsList(TFundChooseData& Cond, int N, const std::vector<TFundSSJJPJ_Fund>& Sorted) {
    // The cut: the first record that no longer passes the grade. The Lipper lists begin with their
    // unrated funds (level 0 sorts first); they are counted so that the top N still holds N rated
    // funds, and the intersection drops them again.
    size_t cut = Sorted.size(), unrated = 0;
    for (size_t j = 0; j < Sorted.size(); ++j) {
        const int32_t key = RatingsKey(Sorted[j], N);
        if (N == FirstRatingCondition) {
            // Stars are sorted descending, so the first key below the grade ends the passing run.
            // Example: Grade 3 and keys 5,5,4,3,2 give cut 4.
            if (key < Cond.Grade) { cut = j; break; }
        } else {
            // Levels are sorted ascending, so the first key above the grade ends the run. Example:
            // Grade 3 and keys 0,0,1,2,3,4 give unrated 2 and cut 5. With TopN 10, wanted is 12
            // and count is 5.
            if (key > Cond.Grade) { cut = j; break; }
            if (key == 0) ++unrated;
        }
    }
    const size_t wanted = static_cast<size_t>(std::max(Cond.TopN, 0)) + (N == FirstRatingCondition ? 0 : unrated);
    const size_t count = std::min(wanted, cut);
    Cond.Funds.assign(count, TFundResult_Fund{});
    for (size_t j = 0; j < count; ++j) {
        TFundResult_Fund& e = Cond.Funds[j];
        e.Code = Sorted[j].Code;
        e.Name = Sorted[j].Name;
        FillRatings(e, Sorted[j]);
    }
    // The stored count is 16 bits wide; a list never holds more than a file's uint16 records.
    Cond.FundCount = static_cast<uint16_t>(std::min<size_t>(count, UINT16_MAX));
}

// An N outside 1..23 is ignored. The slot index equals N because slot 0 is unused. Example: N 7
// gets code "107". Returns conditions always store grade 0.
void TChooseFundScreening::Activate(int N, int Grade, int TopN) {
    if (N < 1 || N > ChooseConditionCount) return;
    TFundChooseData& c = Conditions[static_cast<size_t>(N)];
    c.Active = 1;
    c.CondCode = std::to_string(100 + N);
    c.CondName = ChooseCondition(N).ColumnTitle;
    c.Grade = IsReturnsCondition(N) ? 0 : Grade;
    c.TopN = TopN;
}

// Clears every slot, including slot 0 and the unused slots above 23.
void TChooseFundScreening::Deactivate() {
    for (TFundChooseData& c : Conditions) c.Active = 0;
}

// Starts at 1, so slot 0 never counts as active.
bool TChooseFundScreening::AnyActive() const {
    for (size_t n = 1; n < Conditions.size(); ++n)
        if (Conditions[n].Active == 1) return true;
    return false;
}

// Results is rebuilt in the order of the current condition's list. The stars and levels come from
// that list's entry, and the growth rates from the matching selection entry. This is why returns
// conditions, which come first, pass their rates through to the later ratings rows.
void TChooseFundScreening::Intersect(int N, const TFundChooseData& Cond, const std::vector<TFundResult_Fund>& Selection) {
    Results.clear();
    const bool lipper = IsLipperCondition(N);
    for (size_t k = 0; k < Cond.FundCount && k < Cond.Funds.size(); ++k) {
        TFundResult_Fund e = Cond.Funds[k];
        // An entry passes with the first entry of the selection that has its code. A Lipper entry
        // that is not rated never passes (searching on for a later match of the same code finds
        // the same level again), so it is dropped at its first match.
        for (const TFundResult_Fund& s : Selection) {
            if (s.Code != e.Code) continue;
            std::copy(std::begin(s.Growth), std::end(s.Growth), std::begin(e.Growth));
            // Only the level of condition N itself decides. An entry rated under other Lipper
            // conditions but 0 under N is still dropped.
            if (lipper && e.LipperLevels[N - FirstLipperCondition] <= 0) continue;
            Results.push_back(std::move(e));
            break;
        }
    }
}

bool TChooseFundScreening::Run(TFundSSJJCPData& Returns, TFundSSJJPJData& Ratings) {
    if (!AnyActive()) return false;
    bool first = true;
    std::vector<TFundResult_Fund> selection;
    // Slots run in increasing number, so every active returns condition comes before every ratings
    // condition.
    for (int n = 1; n <= ChooseSlotCount; ++n) {
        TFundChooseData& cond = Conditions[static_cast<size_t>(n)];
        if (cond.Active != 1) continue;
        if (IsReturnsCondition(n))
            QuickSortReturns(Returns.Funds, n);
        else if (n <= ChooseConditionCount)
            QuickSortRatings(Ratings.Funds, n);
        // The hook runs after the sort and before the list is built, so a callback sees the
        // records already in this condition's order.
        if (OnConditionBegin) OnConditionBegin(n);
        if (IsReturnsCondition(n))
            BuildReturnsList(cond, Returns.Funds);
        else if (n <= ChooseConditionCount)
            BuildRatingsList(cond, n, Ratings.Funds);
        else
            cond.Funds.clear(), cond.FundCount = 0;   // slots past 23 never take part
        if (OnConditionEnd) OnConditionEnd(n);
        // The first active condition seeds the selection with its own list. The following
        // Intersect therefore keeps all of its entries, except unrated Lipper ones.
        if (first) {
            selection.assign(cond.Funds.begin(), cond.Funds.begin() + std::min<size_t>(cond.FundCount, cond.Funds.size()));
            first = false;
        }
        Intersect(n, cond, selection);
        // Each condition's survivors become the selection for the next, so after the last active
        // slot Results holds the funds found in every list.
        selection = Results;
    }
    return true;
}
