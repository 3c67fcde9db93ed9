// Purchase-status file: Data/Account/FundSsgk.F10 (no container, no header, 21-byte records).
#include "RecordJson.h"
#include "records/uFundSsgk.h"

// The bytes are decoded as they are, with no container to unpack and no header to skip; the count
// is shown beside the funds decoded.
static void DumpFundSsgk(DumpInput& in, Json& record) {
    TFundSsgkData d;
    ReadFundSsgkBytes(in.Payload.Bytes(), d);
    record.set("count", d.Count).set("funds", ValueJson(d.Funds));
}

// Matched by name, as the file has neither container nor header.
static F10DumpRegistrar reg({.Name = "purchase status",
                             .MatchName = [](const std::string& n) { return NameIs(n, "FundSsgk.F10"); },
                             .Packed = false,
                             .HasHeader = false,
                             .Dump = &DumpFundSsgk});
