#pragma once
// The Hoare quicksort of the account book's lists and of the fund screening: partitioning around a
// copy of the middle record's key. It is not stable, and the final order of records with equal keys
// follows these exact steps; the orders both have always shown depend on them, so neither may
// switch to another sort.
#include <cstddef>
#include <utility>
#include <vector>

// Sorts A[L..R] (L and R inside A) so that a record whose key is Before another's comes first.
// The two partitions are disjoint, so sorting the smaller one by recursion and the larger one in
// the loop gives the same order as sorting them left then right, with a recursion depth of at most
// log2(count) whatever order the records come in. The scans always meet a stopper inside L..R (the
// pivot's own record, or one a swap just left behind); the bounds only guard against a Before that
// is not an order.
template <class Rec, class KeyFn, class BeforeFn>
void HoareSort(std::vector<Rec>& A, int L, int R, KeyFn Key, BeforeFn Before) {
    while (L < R) {
        int i = L, j = R;
        const auto p = Key(A[static_cast<size_t>(L + (R - L) / 2)]);
        do {
            while (i < R && Before(Key(A[static_cast<size_t>(i)]), p)) ++i;
            while (j > L && Before(p, Key(A[static_cast<size_t>(j)]))) --j;
            if (i <= j) {
                if (i != j) std::swap(A[static_cast<size_t>(i)], A[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - L < R - i) {
            if (L < j) HoareSort(A, L, j, Key, Before);
            L = i;
        } else {
            if (i < R) HoareSort(A, i, R, Key, Before);
            R = j;
        }
    }
}

// The same with the whole record as its key (the pivot is a copy of the middle record).
template <class Rec, class BeforeFn>
void HoareSort(std::vector<Rec>& A, int L, int R, BeforeFn Before) {
    HoareSort(A, L, R, [](const Rec& r) -> const Rec& { return r; }, Before);
}
