// The legacy .rec of 99-byte trade records: a payload is told by its length (51 + count x 99) and
// read into trade records. Neither the check nor the reader may crash on any bytes, and what the
// check accepts reads to exactly its stored count of records.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzSeeds.h"
#include "uAccountRecords.h"

namespace {

// A payload as the legacy program laid it out: the 51-byte header, then Count records.
std::vector<uint8_t> OldTrades(int32_t Count) {
    std::vector<uint8_t> p(HeaderLayout::Size + size_t(Count) * OldTradeLayout::Size, 0);
    std::memcpy(p.data() + HeaderLayout::RecordCount, &Count, 4);
    for (int32_t i = 0; i < Count; ++i) {
        uint8_t* r = p.data() + HeaderLayout::Size + size_t(i) * OldTradeLayout::Size;
        std::memcpy(r + OldTradeLayout::Seq, &i, 4);
        r[OldTradeLayout::Code] = 6;
        std::memcpy(r + OldTradeLayout::Code + 1, "000001", 6);
        const int32_t date = 20070615 - i, type = 1 + i % 3;
        std::memcpy(r + OldTradeLayout::TradeType, &type, 4);
        std::memcpy(r + OldTradeLayout::TradeDate, &date, 4);
        const double nav = 1.0234 + i, shares = 1000.5;
        std::memcpy(r + OldTradeLayout::Nav, &nav, 8);
        std::memcpy(r + OldTradeLayout::Shares, &shares, 8);
        r[OldTradeLayout::Mark] = 1;
    }
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::SmallAllocations();
    fuzzseeds::WriteSeeds({OldTrades(0), OldTrades(1), OldTrades(3)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::vector<uint8_t> payload(Data, Data + Size);
    if (!IsOldTradesPayload(payload)) return 0;
    AccountHeader header;
    const TArrAllRecord trades = ReadOldTradesPayload(payload, header);
    if (trades.size() != size_t(header.RecordCount)) std::abort();
    return 0;
}
