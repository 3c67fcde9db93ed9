// Sales-agency files (XSZG) of the sample funds on the server, with the founding date, the latest
// total shares and a few selling institutions; the money-market fund has none listed.
#include <string>
#include <vector>

#include "SampleData.h"
#include "SampleRecord.h"
#include "SampleWorld.h"
#include "records/uFundXszgFile.h"

namespace {

// Name, type, contact and telephone of each institution; the stored number before them counts
// the entries from 1.
const TGroupDetail kAgencies[] = {
    {0, "中国工商银行股份有限公司", "银行", "王晓明", "010-66107900"},
    {0, "中国建设银行股份有限公司", "银行", "李华", "010-67597114"},
    {0, "招商银行股份有限公司", "银行", "刘丽", "0755-83198888"},
    {0, "国泰君安证券股份有限公司", "证券公司", "陈刚", "021-38676666"},
    {0, "中信证券股份有限公司", "证券公司", "赵敏", "010-84588888"},
    {0, "示例基金管理有限公司直销中心", "直销", "周强", "400-888-0001"},
};

std::vector<uint8_t> SalesPayload(const SampleFund& f, int32_t foundDate, int32_t sharesDate, double shares, size_t agencies) {
    TFundBasicInfo rec{.Code = f.CodeText, .Name = f.Name, .FoundDate = foundDate, .SharesDate = sharesDate,
                       .Shares = shares, .Count = uint32_t(agencies)};
    for (size_t i = 0; i < agencies; ++i) {
        rec.List.push_back(kAgencies[i % std::size(kAgencies)]);
        rec.List.back().Lead = uint32_t(i + 1);
    }
    return RecordFile(rec);
}

SampleRegistrar reg("sales agencies", 40, [](SampleContext& ctx) {
    for (const SampleFund& f : SamplePageFunds()) {
        // The founding date and the units of the latest report are the fund's facts.
        const SampleFundFacts& facts = SampleFacts(f.CodeText);
        const int32_t reported = int32_t(SampleHalfYearEnds().front());
        const size_t agencies = f.Kind == 1 ? std::size(kAgencies) : f.Kind == 2 ? 3 : 0;
        const std::vector<uint8_t> payload = SalesPayload(f, facts.Founded, reported, facts.Units, agencies);
        WriteServerFile(ctx, std::string("F10DATA/XFile/fund/XSZG/") + f.CodeText + "H.F10", payload);
    }
});

}  // namespace
