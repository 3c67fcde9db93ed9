// The web panel's server file (System/ZelvarNews.F10, fetched from the data server) and the check
// page the panel fetches after it: neither the configuration's reader nor the page check may crash
// on any bytes. The first input byte picks which one reads the rest.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "uWebPanel.h"
#include "container/uZLibCompress.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::SmallAllocations();
    std::vector<std::vector<uint8_t>> seeds;
    const TWebPanelConfig configs[] = {{480, 320, "http://127.0.0.1:8610/fund/index.html"}, {0, 0, ""}};
    for (const TWebPanelConfig& c : configs) {
        const std::vector<uint8_t> payload = BuildWebPanelConfigPayload(c);
        std::vector<uint8_t> seed{0};
        const std::vector<uint8_t> packed = PackContainer(payload.data(), payload.size());
        seed.insert(seed.end(), packed.begin(), packed.end());
        seeds.push_back(seed);
    }
    const std::string page = "<html><body>\r\n<p>check</p>\n<script src=x></script></body></html>";
    std::vector<uint8_t> pageSeed{1};
    pageSeed.insert(pageSeed.end(), page.begin(), page.end());
    seeds.push_back(pageSeed);
    fuzzseeds::WriteSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    if (Data[0] % 2 == 1) {
        (void)IsAdPageSafe(std::string(reinterpret_cast<const char*>(Data + 1), Size - 1));
        return 0;
    }
    try {
        TWebPanelConfig config;
        (void)ParseWebPanelConfig(UnpackContainer(Data + 1, Size - 1), config);
    } catch (const EF10DataError&) {
        // Bytes that do not unpack are refused; only a crash or a sanitizer report is a finding.
    }
    return 0;
}
