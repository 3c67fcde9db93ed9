// The legacy .rec of 99-byte trade records: a payload is told by its length (51 + count x 99) and
// read into trade records. Neither the check nor the reader may crash on any bytes, and what the
// check accepts reads to exactly its stored count of records.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSeeds.h"
#include "container/uF10RecordIO.h"
#include "uAccountRecords.h"

namespace {

// A payload as the legacy program laid it out: the 51-byte header, then Count records.
std::vector<uint8_t> OldTrades(int32_t Count) {
    std::vector<uint8_t> p;
    WriteAccountHeader(p, AccountHeader{}, Count);
    TByteWriter w(p);
    for (int32_t i = 0; i < Count; ++i) {
        TOldTradeRecord r;
        r.Seq = i;
        r.Code = "000001";
        r.TradeType = 1 + i % 3;
        r.TradeDate = 20070615 - i;
        r.Nav = 1.0234 + i;
        r.Shares = 1000.5;
        r.Mark = 1;
        f10rec::WriteFields(w, r);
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
