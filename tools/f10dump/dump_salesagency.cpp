// f10dump family: the sales-agency file of one fund (XSZG, header group '#' and kind '.').
#include "F10Dump.h"
#include "records/uFundXszgFile.h"

namespace {

void DumpSalesAgency(DumpInput& in, Json& rec) {
    TFundBasicInfo d;
    TFundXszgFile::ReadXszgData(in.Payload, d);
    Json list = Json::array();
    for (const auto& e : d.List)
        list.push(Json::object()
                      .set("agencyName", e.AgencyName)
                      .set("agencyType", e.AgencyType)
                      .set("contact", e.Contact)
                      .set("telephone", e.Telephone));
    rec = Json::object()
              .set("code", d.Code)
              .set("name", d.Name)
              .set("foundDate", d.FoundDate)
              .set("sharesDate", d.SharesDate)
              .set("shares", d.Shares)
              .set("count", d.Count)
              .set("list", std::move(list));
}

F10DumpRegistrar reg({.Name = "sales agencies", .Group = XszgGroup, .Kind = XszgKind, .Dump = &DumpSalesAgency});

}  // namespace
