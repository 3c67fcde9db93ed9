#pragma once
// The fund screening itself, without any widget: the 23 conditions (returns over six periods, the
// Morningstar stars and sixteen Lipper levels), the reading of the combo box texts, the in-place
// quicksort of the returns and ratings records, each condition's list of leading funds, and the
// intersection of those lists into the result rows. The dialog (frmChooseFund) only reads its
// controls into TFundChooseData slots and shows what TChooseFundScreening leaves in Results.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "records/uFundMarketFiles.h"

// Condition numbers: 1..6 returns, 7 Morningstar, 8..23 Lipper; slots up to 30 exist but stay unused.
constexpr int ChooseConditionCount = 23;
constexpr int ChooseSlotCount = 30;
constexpr int FirstRatingCondition = 7;
constexpr int FirstLipperCondition = 8;
constexpr int LipperLevelCount = 16;
constexpr int GrowthCount = 6;

inline bool IsReturnsCondition(int N) { return N >= 1 && N < FirstRatingCondition; }
inline bool IsLipperCondition(int N) { return N >= FirstLipperCondition && N <= ChooseConditionCount; }

// One fund as the screening carries it.
struct TFundResult_Fund {
    std::string Code;                      // at most 10 characters
    std::string Name;                      // at most 30 characters
    float Growth[GrowthCount] = {};        // week, month, quarter, half-year, year, since start
    int32_t Stars = 0;                     // Morningstar, key of condition 7
    int32_t LipperLevels[LipperLevelCount] = {};   // keys of conditions 8..23
};

// One condition.
struct TFundChooseData {
    int32_t Active = 0;          // 1 while it takes part in runs
    std::string CondCode;        // "101" .. "123"
    std::string CondName;        // its column title
    int32_t Grade = 0;           // lowest grade that passes, 1..5; 0 for a returns condition
    int32_t TopN = 0;            // 10, 50, 100, 150 or 200
    uint16_t FundCount = 0;      // entries of Funds in use
    std::vector<TFundResult_Fund> Funds;   // the condition's leading funds
};

// Texts of one condition as the dialog shows them.
struct TChooseConditionInfo {
    const char* CheckName;       // objectName of the check box
    const char* Caption;         // check box caption
    const char* GradeName;       // objectName of the grade combo ("" for returns)
    const char* RankName;        // objectName of the top-N combo
    const char* ColumnTitle;
};
// N = 1..23.
const TChooseConditionInfo& ChooseCondition(int N);

// The lists appended to the combo boxes, in order.
const std::vector<std::string>& ReturnsRankTexts();   // "   前 10 名" ...
const std::vector<std::string>& RatingRankTexts();    // "前10名" ...
const std::vector<std::string>& MorningGradeTexts();  // "五星" ...
const std::vector<std::string>& LipperGradeTexts();   // "一级" ...
extern const char* const DefaultReturnsRank;          // "   前 50 名"
extern const char* const DefaultRatingRank;           // "前50名"
extern const char* const DefaultMorningGrade;         // "三星"
extern const char* const DefaultLipperGrade;          // "三级"

// Combo texts, surrounding blanks ignored. RankOf gives 50 and GradeOf 3 for any other text.
bool IsRankText(const std::string& Text);
int RankOf(const std::string& Text);
bool IsGradeText(const std::string& Text);
int GradeOf(const std::string& Text);

// Sort keys of condition N.
float ReturnsKey(const TFundSSJJCP_Fund& Fund, int N);
int32_t RatingsKey(const TFundSSJJPJ_Fund& Fund, int N);

// The quicksort of the records L..R by condition N's key: descending for returns and the stars,
// ascending for the Lipper levels. Equal keys end in the order this exact procedure leaves them,
// which decides the top N among equally graded funds, so the procedure is kept as it is.
void QuickSortReturns(std::vector<TFundSSJJCP_Fund>& Funds, int N);
void QuickSortRatings(std::vector<TFundSSJJPJ_Fund>& Funds, int N);

// Builds condition N's list from records already sorted by its key (Funds and FundCount).
void BuildReturnsList(TFundChooseData& Cond, const std::vector<TFundSSJJCP_Fund>& Sorted);
void BuildRatingsList(TFundChooseData& Cond, int N, const std::vector<TFundSSJJPJ_Fund>& Sorted);

// The state a run works on and leaves behind.
class TChooseFundScreening {
public:
    TChooseFundScreening() : Conditions(ChooseSlotCount + 1) {}

    // Index 1..30; slot 0 is unused.
    std::vector<TFundChooseData> Conditions;
    std::vector<TFundResult_Fund> Results;   // the funds that met every condition so far

    // Called around each active condition's list, for the dialog's bold caption and progress.
    std::function<void(int N)> OnConditionBegin;
    std::function<void(int N)> OnConditionEnd;

    // Puts condition N in force with its grade and top N (the caller has read the combos).
    void Activate(int N, int Grade, int TopN);
    // Every slot out of force; data, lists and results stay.
    void Deactivate();
    bool AnyActive() const;

    // Steps 5.1 to 5.9 for every active slot in increasing order. The records are sorted in place
    // and keep that order for the next run. Returns false (and changes nothing) when no condition
    // is in force.
    bool Run(TFundSSJJCPData& Returns, TFundSSJJPJData& Ratings);

private:
    void Intersect(int N, const TFundChooseData& Cond, const std::vector<TFundResult_Fund>& Selection);
};
