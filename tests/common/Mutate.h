#pragma once
// Deterministic mutation loop standing in for a fuzzer in CI: every prefix of each seed, then
// Iterations random mutations (bit flips, byte sets, inserted and deleted runs, 0xFF/0x00 words)
// from a fixed seed. The callback must never crash; sanitizers catch what it gets wrong.
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

inline void ForEachMutation(const std::vector<std::vector<uint8_t>>& seeds, int iterations,
                            const std::function<void(const std::vector<uint8_t>&)>& fn,
                            uint32_t rngSeed = 20261213) {
    for (const auto& s : seeds) {
        for (size_t n = 0; n <= s.size(); ++n) fn(std::vector<uint8_t>(s.begin(), s.begin() + n));
    }
    std::mt19937 rng(rngSeed);
    for (int i = 0; i < iterations && !seeds.empty(); ++i) {
        std::vector<uint8_t> d = seeds[rng() % seeds.size()];
        int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            if (d.empty()) { d.push_back(uint8_t(rng())); continue; }
            size_t at = rng() % d.size();
            switch (rng() % 6) {
            case 0: d[at] ^= uint8_t(1u << (rng() % 8)); break;
            case 1: d[at] = uint8_t(rng()); break;
            case 2: for (size_t k = at; k < d.size() && k < at + 4; ++k) d[k] = 0xFF; break;
            case 3: for (size_t k = at; k < d.size() && k < at + 4; ++k) d[k] = 0x00; break;
            case 4: d.erase(d.begin() + at, d.begin() + std::min(d.size(), at + 1 + rng() % 16)); break;
            case 5: d.insert(d.begin() + at, 1 + rng() % 16, uint8_t(rng())); break;
            }
        }
        fn(d);
    }
}
