#pragma once
// Shared by the sample writers of the fund page files: where a fund's page file lives on the
// sample server, the report periods every period page offers, and the date list of a page.
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "SampleData.h"
#include "container/uF10DataTypes.h"

namespace samplefund {

// Server path of a fund page file: F10DATA/XFile/Fund/<folder>/<code>/<file>.
inline std::string PagePath(const char* Folder, const SampleFund& F, const std::string& FileName) {
    return std::string("F10DATA/XFile/Fund/") + Folder + "/" + F.CodeText + "/" + FileName;
}

// The report periods of every period page, newest first.
inline const std::vector<uint32_t>& Periods() {
    static const std::vector<uint32_t> p = {20071231, 20070930, 20070630};
    return p;
}

// The payload of a page's date list.
inline std::vector<uint8_t> DateListPayload(uint8_t Group) {
    std::vector<uint8_t> out;
    WriteF10Header(out, 1, 8, Group, F10KindDateList);
    TByteWriter w(out);
    w.U32(1);
    w.U16(uint16_t(Periods().size()));
    for (uint32_t p : Periods()) w.U32(p);
    return out;
}

// Writes the date list and one file per period for each sample fund; Body appends the record
// after the header for one fund and period.
template <typename TBody>
void WritePeriodPage(SampleContext& Ctx, const char* Folder, uint8_t Group, uint8_t Kind, TBody Body) {
    for (const auto& f : SampleFunds()) {
        WriteServerFile(Ctx, PagePath(Folder, f, std::string(f.CodeText) + "_DateList.F10"), DateListPayload(Group));
        int index = 0;
        for (uint32_t period : Periods()) {
            std::vector<uint8_t> out;
            WriteF10Header(out, 1, 8, Group, Kind);
            TByteWriter w(out);
            Body(w, f, period, index++);
            WriteServerFile(Ctx, PagePath(Folder, f, std::string(f.CodeText) + "_" + std::to_string(period) + ".F10"), out);
        }
    }
}

}  // namespace samplefund
