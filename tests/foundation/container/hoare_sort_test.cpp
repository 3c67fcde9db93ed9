// The shared Hoare quicksort: the order it leaves equal keys in is the order the account book and
// the screening have always shown, so it is checked against the plain recursive form of the same
// steps (left part, then right part) on inputs full of equal keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/uHoareSort.h"

namespace {

struct TRec {
    int Key = 0;
    int Id = 0;   // the record's place in the input: tells equal keys apart
};

// The steps written the plain way: partition, then sort the left part and the right part.
template <class Before>
void ReferenceSort(std::vector<TRec>& A, int L, int R, Before Less) {
    int i = L, j = R;
    const int p = A[size_t((L + R) / 2)].Key;
    do {
        while (Less(A[size_t(i)].Key, p)) ++i;
        while (Less(p, A[size_t(j)].Key)) --j;
        if (i <= j) {
            if (i != j) std::swap(A[size_t(i)], A[size_t(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (L < j) ReferenceSort(A, L, j, Less);
    if (i < R) ReferenceSort(A, i, R, Less);
}

std::vector<TRec> Records(const std::vector<int>& Keys) {
    std::vector<TRec> v;
    for (size_t k = 0; k < Keys.size(); ++k) v.push_back({Keys[k], int(k)});
    return v;
}

std::vector<int> Ids(const std::vector<TRec>& A) {
    std::vector<int> ids;
    for (const TRec& r : A) ids.push_back(r.Id);
    return ids;
}

std::vector<int> Shape(int Kind, int Count) {
    std::vector<int> keys;
    unsigned seed = 12345u + unsigned(Count);
    for (int i = 0; i < Count; ++i) {
        seed = seed * 1103515245u + 12345u;
        switch (Kind) {
        case 0: keys.push_back(7); break;                          // all equal
        case 1: keys.push_back(i / 3); break;                      // ascending runs of equals
        case 2: keys.push_back((Count - i) / 4); break;            // descending runs of equals
        default: keys.push_back(int((seed >> 16) % 5)); break;    // few values, shuffled
        }
    }
    return keys;
}

TEST(HoareSort, LeavesEqualKeysInTheOrderOfThePlainSteps) {
    auto descending = [](int a, int b) { return a > b; };
    auto ascending = [](int a, int b) { return a < b; };
    for (int kind = 0; kind < 4; ++kind)
        for (int count : {2, 3, 7, 16, 101, 1000}) {
            SCOPED_TRACE(testing::Message() << "shape " << kind << ", " << count << " records");
            std::vector<TRec> got = Records(Shape(kind, count));
            std::vector<TRec> want = got;
            HoareSort(got, 0, count - 1, [](const TRec& r) { return r.Key; }, descending);
            ReferenceSort(want, 0, count - 1, descending);
            ASSERT_EQ(Ids(got), Ids(want));

            // The whole record as its key: the same steps.
            std::vector<TRec> whole = Records(Shape(kind, count));
            want = whole;
            HoareSort(whole, 0, count - 1, [](const TRec& a, const TRec& b) { return a.Key < b.Key; });
            ReferenceSort(want, 0, count - 1, ascending);
            ASSERT_EQ(Ids(whole), Ids(want));
        }
}

TEST(HoareSort, StaysInsideItsRangeWhateverBeforeSays) {
    // A Before that is no order (always true, always false) must not run the scans past L..R:
    // the records outside the range stay as they were, and the range keeps its own records.
    for (bool answer : {true, false}) {
        std::vector<TRec> v = Records(Shape(3, 40));
        const std::vector<TRec> before = v;
        const int L = 10, R = 29;
        HoareSort(v, L, R, [](const TRec& r) { return r.Key; }, [answer](int, int) { return answer; });
        for (int k = 0; k < 40; ++k) {
            if (k >= L && k <= R) continue;
            EXPECT_EQ(v[size_t(k)].Id, before[size_t(k)].Id) << answer << " at " << k;
        }
        std::vector<int> inside;
        for (int k = L; k <= R; ++k) inside.push_back(v[size_t(k)].Id);
        std::sort(inside.begin(), inside.end());
        for (int k = L; k <= R; ++k) EXPECT_EQ(inside[size_t(k - L)], k) << answer;
    }
}

}  // namespace
