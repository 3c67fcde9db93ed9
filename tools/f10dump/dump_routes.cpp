// The last (code, page) of the F10 window: System/Routes.dat, stored without container or header,
// 8-byte elements: int32 code at 0, uint8 page at 4, 3 zero bytes.
#include "base/ByteReader.h"
#include "F10Dump.h"

static void DumpRoutes(DumpInput& in, Json& record) {
    const std::vector<uint8_t>& bytes = in.Payload.Bytes();
    TByteReader r(bytes);
    const size_t count = bytes.size() / 8;
    record.set("count", static_cast<unsigned long long>(count));
    Json routes = Json::array();
    for (size_t i = 0; i < count; ++i) {
        r.Seek(i * 8);
        Json o = Json::object();
        const int32_t code = r.I32();
        o.set("code", static_cast<long long>(code));
        o.set("page", unsigned(r.U8()));
        routes.push(std::move(o));
    }
    record.set("routes", std::move(routes));
}

static F10DumpRegistrar reg({.Name = "F10 window route",
                             .MatchName = [](const std::string& n) { return NameIs(n, "Routes.dat"); },
                             .Packed = false,
                             .HasHeader = false,
                             .Dump = &DumpRoutes});
