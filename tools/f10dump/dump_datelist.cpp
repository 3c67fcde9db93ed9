// Date lists: kind 13 in every group.
#include "F10Dump.h"
#include "container/uF10DiskFiles.h"

static void DumpDateList(DumpInput& in, Json& record) {
    TF10DateListRec rec;
    // The group from the file's own F10 header goes to the reader with the payload.
    TF10File::ReadDateList(in.Header.Group, in.Payload, rec);
    record.set("first", rec.First);
    record.set("count", unsigned(rec.Count));
    record.set("dates", Json::arrayOf(rec.Dates));
}

// No Group is given, so kind 13 matches whatever group the header holds.
static F10DumpRegistrar reg({.Name = "date list", .Kind = 13, .Dump = &DumpDateList});
