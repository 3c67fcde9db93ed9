#pragma once
// Shared by the sample writers of the fund page files: where a fund's page file lives on the
// sample server, and the writing of a period page's files.
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "SampleData.h"
#include "SampleWorld.h"
#include "container/uF10DataTypes.h"

namespace samplefund {

// Server path of a fund page file: F10DATA/XFile/Fund/<folder>/<code>/<file>.
inline std::string PagePath(const char* Folder, const SampleFund& F, const std::string& FileName) {
    return std::string("F10DATA/XFile/Fund/") + Folder + "/" + F.CodeText + "/" + FileName;
}

// Writes a page file on the server.
inline void WritePage(SampleContext& Ctx, const char* Folder, const SampleFund& F, const std::string& FileName,
                      const std::vector<uint8_t>& Payload) {
    WriteServerFile(Ctx, PagePath(Folder, F, FileName), Payload);
}

// Writes one file per date of the page's date list (SamplePageDates; the list itself is written
// by the date-list writer) for each sample fund; Body appends the record after the header for one
// fund and period (Index 0 for the newest).
template <typename TBody>
void WritePeriodPage(SampleContext& Ctx, const char* Folder, uint8_t Group, uint8_t Kind, TBody Body) {
    for (const auto& f : SamplePageFunds()) {
        int index = 0;
        for (uint32_t period : SamplePageDates(Folder)) {
            std::vector<uint8_t> out;
            WriteF10Header(out, 1, 8, Group, Kind);
            TByteWriter w(out);
            Body(w, f, period, index++);
            WritePage(Ctx, Folder, f, std::string(f.CodeText) + "_" + std::to_string(period) + ".F10", out);
        }
    }
}

}  // namespace samplefund
