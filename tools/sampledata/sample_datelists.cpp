// Date lists of the period pages for every sample fund, on the server
// (F10DATA/XFile/Fund/<page>/<code>/<code>_DateList.F10) and, for the first sample fund, saved in
// the program folder as a download would have left them.
#include <string>

#include "base/ByteReader.h"
#include "SampleData.h"
#include "container/uF10DataTypes.h"

namespace {

struct Page {
    const char* Folder;
    uint8_t Group;
    std::vector<uint32_t> Dates;  // newest first
};

const std::vector<uint32_t> Quarters = {20061231, 20060930, 20060630, 20060331};
const std::vector<uint32_t> HalfYears = {20061231, 20060630, 20051231};
const std::vector<uint32_t> Years = {2006, 2005, 2004};

std::vector<uint8_t> DateList(uint8_t Group, const std::vector<uint32_t>& Dates) {
    std::vector<uint8_t> out;
    WriteF10Header(out, 1, 7, Group, F10KindDateList);
    TByteWriter w(out);
    w.U32(0);
    w.U16(static_cast<uint16_t>(Dates.size()));
    for (uint32_t d : Dates) w.U32(d);
    return out;
}

}  // namespace

static SampleRegistrar reg("date lists", 10, [](SampleContext& ctx) {
    const std::vector<Page> pages = {
        {"FQR", 19, Quarters},  {"TZMX", 9, Quarters},   {"CCTZ", 23, Quarters}, {"HYTZ", 12, Quarters},
        {"ZCTZ", 24, Quarters}, {"GSCC", 29, Quarters},  {"CWZB", 18, HalfYears}, {"ZCFZ", 13, HalfYears},
        {"LRFP", 14, HalfYears}, {"CPTJ", 15, HalfYears}, {"STSL", 11, Years},    {"LSJJJZ", 32, Years},
    };
    bool first = true;
    for (const auto& f : SampleFunds()) {
        std::string code = f.CodeText;
        for (const auto& p : pages) {
            std::string rel = std::string(p.Folder) + "/" + code + "/" + code + "_DateList.F10";
            auto payload = DateList(p.Group, p.Dates);
            WriteServerFile(ctx, "F10DATA/XFile/Fund/" + rel, payload);
            if (first) WriteProgramFile(ctx, "Data/F10/Fund/" + rel, payload);
        }
        first = false;
    }
});
