// The securities code table: System/FundCodeTable.F10 (container, no F10 header).
#include "base/ByteReader.h"
#include "F10Dump.h"
#include "records/uFundCodeTable.h"

// Decodes the records, then reads the payload's leading 32-bit value with a second reader and
// shows it as the stored count beside them.
static void DumpCodeTable(DumpInput& in, Json& record) {
    auto recs = ReadFundCodeTable(in.Payload.Bytes());
    TByteReader r(in.Payload.Bytes());
    record.set("count", unsigned(r.U32()));
    Json items = Json::array();
    for (const auto& rec : recs) {
        Json o = Json::object();
        // Code and Kind are widened to unsigned and int for the JSON values.
        o.set("code", unsigned(rec.Code)).set("name", rec.Name).set("kind", int(rec.Kind));
        items.push(std::move(o));
    }
    record.set("records", std::move(items));
}

// Matched by file name, as the file carries no F10 header.
static F10DumpRegistrar reg({.Name = "code table",
                             .MatchName = [](const std::string& n) { return NameIs(n, "FundCodeTable.F10"); },
                             .Packed = true,
                             .HasHeader = false,
                             .Dump = &DumpCodeTable});
