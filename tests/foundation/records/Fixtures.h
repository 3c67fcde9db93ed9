#pragma once
// Helpers of the reader tests: payload streams from hand-laid bytes, GBK texts written out by
// hand, and the cut-and-mutate loop every reader family runs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ByteBuilder.h"
#include "Mutate.h"
#include "base/TMemoryStream.h"
#include "container/uZLibCompress.h"

namespace r2 {

inline TMemoryStream Stream(const std::vector<uint8_t>& bytes) { return TMemoryStream(bytes); }

// GBK bytes of fixture texts, independent of the codec.
inline const std::string kChengZhang = "\xB3\xC9\xB3\xA4";  // 成长
inline const std::string kJingZhi = "\xBE\xBB\xD6\xB5";     // 净值
inline const std::string kGongGao = "\xB9\xAB\xB8\xE6";     // 公告
inline const std::string kHunHe = "\xBB\xEC\xBA\xCF";       // 混合
inline const std::string kXinWen = "\xD0\xC2\xCE\xC5";      // 新闻

// Runs Read over every prefix of each seed and a bounded number of mutations; Read may throw
// EF10DataError (a damaged file) but nothing else, and must not crash.
inline void CutAndMutate(const std::vector<std::vector<uint8_t>>& seeds,
                         const std::function<void(TMemoryStream&)>& read, int iterations = 3000) {
    ForEachMutation(seeds, iterations, [&](const std::vector<uint8_t>& bytes) {
        TMemoryStream s(bytes);
        try {
            read(s);
        } catch (const EF10DataError&) {
        }
    });
}

}  // namespace r2
