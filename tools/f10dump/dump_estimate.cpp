// The valuation program's files: Estimate.F10 (container, F10 header '+' '6'), EstimateInfo.F10
// (unpacked information block) and ForeCast.dat (container, followed funds).
#include "RecordJson.h"
#include "records/uEstimateFiles.h"

static void DumpEstimateInfo(DumpInput& in, Json& record) { FieldsInto(record, ReadEstimateInfo(in.Payload.Bytes())); }

// The count as stored, beside the funds the file holds.
static void DumpForeCast(DumpInput& in, Json& record) {
    TFundSSJJGSData d;
    ReadForeCastPayload(in.Payload.Bytes(), d, true);
    FieldsInto(record, d);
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
