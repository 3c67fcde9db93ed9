// The data-file container: unpacking (every reader's first step) and the probe that decides
// whether a download may replace a saved file must agree, and neither may crash on any bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSeeds.h"
#include "base/TMemoryStream.h"
#include "container/uZLibCompress.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::SmallAllocations();
    fuzzseeds::MakeSeeds([](const std::string&, const std::vector<uint8_t>& Bytes) {
        try {
            UnpackContainer(Bytes.data(), Bytes.size());
            return Bytes;
        } catch (const EF10DataError&) {
            return std::vector<uint8_t>();
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    bool unpacked = false;
    std::vector<uint8_t> payload;
    try {
        payload = UnpackContainer(Data, Size);
        unpacked = true;
    } catch (const EF10DataError&) {
    }
    uint8_t header[11];
    size_t headerBytes = 0;
    const bool probed = ProbeContainer(Data, Size, header, headerBytes);
    // The probe accepts exactly what unpacks, and sees the same first bytes.
    if (probed != unpacked) std::abort();
    if (unpacked) {
        if (headerBytes != std::min<size_t>(11, payload.size())) std::abort();
        for (size_t i = 0; i < headerBytes; ++i)
            if (header[i] != payload[i]) std::abort();
        // Packing what came out and unpacking it again gives the same payload.
        std::vector<uint8_t> again = PackContainer(payload.data(), payload.size());
        if (UnpackContainer(again.data(), again.size()) != payload) std::abort();
    }
    return 0;
}
