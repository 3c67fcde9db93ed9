// Damaged screening files: whatever bytes the saved copies hold, loading them and screening with
// every condition in force must neither crash nor leave a count whose records are missing.
#include <gtest/gtest.h>

#include "Mutate.h"
#include "SelkiranFixture.h"
#include "uChooseFundDown.h"
#include "uChooseFundLogic.h"

TEST(ChooseMutation, DamagedFilesLoadAndScreenSafely) {
    std::vector<TestFund> funds(4);
    for (int i = 0; i < 4; ++i) {
        funds[size_t(i)].Code = "30000" + std::to_string(i);
        for (int p = 0; p < 6; ++p) funds[size_t(i)].Growth[p] = float(i * 3 - p);
        funds[size_t(i)].Stars = i + 1;
        for (int k = 0; k < 16; ++k) funds[size_t(i)].Levels[k] = (i + k) % 6;
    }
    const auto returns = ReturnsPayload(funds);
    const auto ratings = RatingsPayload(funds);
    // Mutate the payload (then pack it, so the readers see the damage) and, less often, the
    // container itself.
    ForEachMutation({returns, ratings}, 800, [&](const std::vector<uint8_t>& payload) {
        const std::vector<uint8_t> bytes = payload.size() % 5 == 0 ? payload : Packed(payload);
        TFundSSJJCPData r;
        TFundSSJJPJData p;
        const bool haveR = ReadReturnsBytes(bytes, r);
        const bool haveP = ReadRatingsBytes(bytes, p);
        if (haveR) {
            ASSERT_EQ(r.Funds.size(), r.Count);
        }
        if (haveP) {
            ASSERT_EQ(p.Funds.size(), p.Count);
        }
        // A mutated count can claim 65535 records; whole-market sizes are covered by the sort
        // tests, so the screening runs here only over small tables to keep the loop short.
        if (!haveR || !haveP || r.Count > 300 || p.Count > 300) return;
        TChooseFundScreening s;
        for (int n = 1; n <= ChooseConditionCount; ++n) s.Activate(n, 1 + n % 5, n % 2 ? 10 : 200);
        ASSERT_TRUE(s.Run(r, p));
        EXPECT_LE(s.Results.size(), 200u);
    });
}
