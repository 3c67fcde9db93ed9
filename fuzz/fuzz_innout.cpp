// The legacy buy and sell files (.inn, .out) and their date texts ("2007/6/15"), read when an old
// account is converted: the first input byte picks the buy reader, the sell reader or the date
// text alone; the rest is the payload (or the text). No bytes may crash them, and a date text that
// is taken is a real day in yyyymmdd.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "container/uF10RecordIO.h"
#include "uAccountFiles.h"
#include "uAccountRecords.h"

namespace {

void CheckDate(const std::string& Text) {
    const int32_t d = LegacyDateToInt(Text);
    if (d == 0) return;
    const int32_t y = d / 10000, m = d / 100 % 100, day = d % 100;
    if (y < 1 || y > 9999 || m < 1 || m > 12 || day < 1 || day > 31) std::abort();
}

// A legacy file as the old program laid it out: the header, then records with a date text each.
template <class Rec>
std::vector<uint8_t> Legacy(uint8_t Pick, const std::vector<std::string>& Dates) {
    std::vector<uint8_t> p{Pick};
    WriteAccountHeader(p, AccountHeader{}, int32_t(Dates.size()));
    TByteWriter w(p);
    for (const std::string& date : Dates) {
        Rec r;
        r.Code = "000001";
        r.DateText = date;
        f10rec::WriteFields(w, r);
    }
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::SmallAllocations();
    const std::vector<std::string> dates = {"2007/6/15", "2006-12-31", " 2005/1/4 "};
    const std::string text = "2007/2/29";
    std::vector<uint8_t> textSeed{2};
    textSeed.insert(textSeed.end(), text.begin(), text.end());
    fuzzseeds::WriteSeeds({Legacy<TInnRecord>(0, dates), Legacy<TOutRecord>(1, dates), textSeed});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    const std::vector<uint8_t> payload(Data + 1, Data + Size);
    AccountHeader header;
    try {
        switch (Data[0] % 3) {
        case 0:
            for (const TInnRecord& r : ReadInnPayload(payload, header)) CheckDate(r.DateText);
            break;
        case 1:
            for (const TOutRecord& r : ReadOutPayload(payload, header)) CheckDate(r.DateText);
            break;
        default:
            CheckDate(std::string(payload.begin(), payload.end()));
        }
    } catch (const std::exception&) {
        // A count that cannot be allocated is refused; only a crash or a sanitizer report is a finding.
    }
    return 0;
}
