// Watched funds: System/Attention.our (container, no F10 header).
#include "base/ByteReader.h"
#include "F10Dump.h"
#include "records/uAttention.h"

// Reads the whole payload, then shows the header as its bytes before the count field, the count
// itself and the header bytes after it, so the four count bytes appear once, as a number.
static void DumpAttention(DumpInput& in, Json& record) {
    TAttentionFile file;
    ReadAttentionPayload(in.Payload.Bytes(), file);
    Json head = Json::array(), tail = Json::array();
    for (size_t i = 0; i < AttentionLayout::CountOffset; ++i) head.push(unsigned(file.Header[i]));
    // Starts four bytes past CountOffset, skipping the 32-bit count shown under "count".
    for (size_t i = AttentionLayout::CountOffset + 4; i < AttentionLayout::HeaderSize; ++i) tail.push(unsigned(file.Header[i]));
    record.set("headerStart", std::move(head));
    record.set("count", file.StoredCount);
    record.set("headerRest", std::move(tail));
    Json recs = Json::array();
    for (const auto& r : file.Records) {
        Json values = Json::array();
        // Each record's ValueCount values, in index order.
        for (size_t i = 0; i < AttentionLayout::ValueCount; ++i) values.push(r.Value(i));
        Json o = Json::object();
        o.set("code", r.Code()).set("name", r.Name()).set("values", std::move(values));
        recs.push(std::move(o));
    }
    record.set("records", std::move(recs));
}

// Matched by name, as the file has no F10 header; the account book's .our dumper excludes this
// name, so only this dumper takes it.
static F10DumpRegistrar reg({.Name = "watched funds",
                             .MatchName = [](const std::string& n) { return NameIs(n, "Attention.our"); },
                             .Packed = true,
                             .HasHeader = false,
                             .Dump = &DumpAttention});
