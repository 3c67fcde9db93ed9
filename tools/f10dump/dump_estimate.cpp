// The valuation program's files: Estimate.F10 (container, F10 header '+' '6'), EstimateInfo.F10
// (unpacked information block) and ForeCast.dat (container, followed funds).
#include "base/ByteReader.h"
#include "F10Dump.h"
#include "records/uEstimateFiles.h"
#include "container/uZLibCompress.h"

static Json InfoJson(const TEstimateInfo& info) {
    Json o = Json::object();
    Json head = Json::array();
    for (size_t i = 0; i < EstimateLayout::UpdateTimeOffset; ++i) head.push(unsigned(info[i]));
    TByteReader r(info.data(), info.size(), EstimateLayout::UpdateTimeOffset);
    o.set("bytes", std::move(head)).set("updateTime", r.F64());
    return o;
}

static void DumpEstimate(DumpInput& in, Json& record) {
    TAFundEstimateData d;
    if (ReadEstimatePayload(in.Payload.Bytes(), d) != TEstimateRead::Ok) throw EF10DataError("not an estimate file");
    record.set("info", InfoJson(d.Info));
    record.set("reserved1", d.Reserved1).set("reserved2", d.Reserved2).set("count", d.Count);
    Json lists = Json::array();
    for (const auto& r : d.Lists) {
        Json minutes = Json::array();
        for (float v : r.MinuteNav) minutes.push(v);
        Json o = Json::object();
        o.set("code", r.Code).set("name", r.Name).set("prevNav", r.PrevNav).set("todayNav", r.TodayNav);
        o.set("todayGrowth", r.TodayGrowth).set("estNav", r.EstNav).set("estGrowth", r.EstGrowth);
        o.set("deviation", r.Deviation).set("lastMinute", r.LastMinute).set("minuteNav", std::move(minutes));
        lists.push(std::move(o));
    }
    record.set("lists", std::move(lists));
}

static void DumpEstimateInfo(DumpInput& in, Json& record) {
    const TEstimateInfo info = ReadEstimateInfo(in.Payload.Bytes());
    const Json o = InfoJson(info);
    record = o;
}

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
static F10DumpRegistrar regEstimate({.Name = "estimates", .Group = EstimateLayout::Group, .Kind = EstimateLayout::Kind, .Dump = &DumpEstimate});
