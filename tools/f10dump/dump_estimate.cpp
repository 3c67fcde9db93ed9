// The valuation program's files: Estimate.F10 (container, F10 header '+' '6'), EstimateInfo.F10
// (unpacked information block) and ForeCast.dat (container, followed funds).
#include "base/ByteReader.h"
#include "RecordJson.h"
#include "records/uEstimateFiles.h"
#include "container/uZLibCompress.h"

static void DumpEstimateInfo(DumpInput& in, Json& record) { FieldsInto(record, ReadEstimateInfo(in.Payload.Bytes())); }

static void DumpForeCast(DumpInput& in, Json& record) {
    TFundSSJJGSData d;
    ReadForeCastPayload(in.Payload.Bytes(), d);
    TByteReader r(in.Payload.Bytes());
    r.Seek(ForeCastLayout::CountOffset);
    record.set("onlyFollowed", unsigned(d.OnlyFollowed)).set("reserved", d.Reserved).set("count", unsigned(r.U16()));
    Json funds = Json::array();
    for (const auto& f : d.Funds) {
        Json o = Json::object();
        o.set("code", f.Code).set("name", f.Name);
        funds.push(std::move(o));
    }
    record.set("funds", std::move(funds));
}

static F10DumpRegistrar regInfo({.Name = "estimate information",
                                 .MatchName = [](const std::string& n) { return NameIs(n, "EstimateInfo.F10") || NameIs(n, "tmpEstimateInfo.F10"); },
                                 .Packed = false,
                                 .HasHeader = false,
                                 .Dump = &DumpEstimateInfo});
static F10DumpRegistrar regForeCast({.Name = "followed estimates",
                                     .MatchName = [](const std::string& n) { return NameIs(n, "ForeCast.dat"); },
                                     .Packed = true,
                                     .HasHeader = false,
                                     .Dump = &DumpForeCast});
static F10DumpRegistrar regEstimate(RecordDumper<TAFundEstimateData>("estimates"));
