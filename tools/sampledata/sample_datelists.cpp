// Date lists of the fund pages for every sample fund on the server
// (F10DATA/XFile/Fund/<page>/<code>/<code>_DateList.F10), and of the net-value history for every
// fund of the market. The dates are the world's (SamplePages):
// the writers of the pages write one file for each, so a list never offers a file that is missing.
// The program folder holds the net-value history of the sample funds as a download would have
// left it (the year files, written by the series writer) with the same date list beside them.
#include <map>
#include <string>

#include "base/ByteReader.h"
#include "SampleData.h"
#include "SampleWorld.h"
#include "container/uF10DataTypes.h"
#include "container/uZLibCompress.h"

std::vector<uint8_t> SampleDateList(uint8_t Group, const std::vector<uint32_t>& Dates) {
    std::vector<uint8_t> out;
    WriteF10Header(out, 1, 8, Group, F10KindDateList);
    TByteWriter w(out);
    w.U32(1);
    w.U16(static_cast<uint16_t>(Dates.size()));
    for (uint32_t d : Dates) w.U32(d);
    return out;
}

static SampleRegistrar reg("date lists", 10, [](SampleContext& ctx) {
    for (const auto& f : SamplePageFunds()) {
        std::string code = f.CodeText;
        for (const SamplePage& p : SamplePages()) {
            if (p.ClosedEndOnly && f.Kind != 2) continue;
            // A fund of the market has the net-value list of its own years (below).
            if (std::string(p.Folder) == "LSJJJZ" && !IsSampleFund(code)) continue;
            std::string rel = std::string(p.Folder) + "/" + code + "/" + code + "_DateList.F10";
            auto payload = SampleDateList(p.Group, *p.Dates);
            WriteServerFile(ctx, "F10DATA/XFile/Fund/" + rel, payload);
            if (std::string(p.Folder) == "LSJJJZ") WriteProgramFile(ctx, "Data/F10/Fund/" + rel, payload);
        }
    }
    // Every other fund of the market has its net-value history too: each list packed once for
    // the funds whose history has the same years.
    for (const SamplePage& p : SamplePages()) {
        if (std::string(p.Folder) != "LSJJJZ") continue;
        std::map<std::vector<uint32_t>, std::vector<uint8_t>> packedByYears;
        for (const SampleMarketFund& f : SampleWorldFunds()) {
            if (IsSampleFund(f.Code)) continue;
            const std::vector<uint32_t>& years = SampleHistoryYearsOf(f.Code);
            auto it = packedByYears.find(years);
            if (it == packedByYears.end()) {
                const auto payload = SampleDateList(p.Group, years);
                it = packedByYears.emplace(years, PackContainer(payload.data(), payload.size())).first;
            }
            WriteServerFile(ctx, "F10DATA/XFile/Fund/LSJJJZ/" + f.Code + "/" + f.Code + "_DateList.F10", it->second, false);
        }
    }
});
