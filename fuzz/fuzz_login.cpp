// The login answer from the server: the login stand-in takes a response as a login result only
// when it unpacks and carries the login result's header, and the shell reads the saved file the
// same way. Neither may crash on any bytes.
#include <cstdint>
#include <vector>

#include "FuzzSeeds.h"
#include "records/uLoginResult.h"
#include "container/uZLibCompress.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::SmallAllocations();
    std::vector<std::vector<uint8_t>> seeds;
    const TLoginResultRec recs[] = {{"欢迎使用", "http://127.0.0.1:8610/bbs/", "示例用户"}, {"", "", ""}};
    for (const TLoginResultRec& r : recs) {
        const std::vector<uint8_t> payload = BuildLoginResultPayload(r);
        seeds.push_back(PackContainer(payload.data(), payload.size()));
    }
    fuzzseeds::WriteSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::vector<uint8_t> payload;
    try {
        payload = UnpackContainer(Data, Size);
    } catch (const EF10DataError&) {
        return 0;
    }
    TLoginResultRec rec;
    (void)ParseLoginResult(payload, rec);
    return 0;
}
