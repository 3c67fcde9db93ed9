// Dividend and split table: Data/Account/FundBonus.F10 (group 36, kind 47).
#include "RecordJson.h"
#include "records/uFundSsgk.h"

// Read by the table's own reader (it keeps only the funds the file holds), dumped by the description.
static void DumpFundBonus(DumpInput& in, Json& record) {
    TFundBonus bonus;
    ReadFundBonus(in.Payload, bonus, true);
    FieldsInto(record, bonus);
}

static F10DumpRegistrar reg({.Name = "dividend and split table", .Group = FundBonusGroup, .Kind = FundBonusKind, .Dump = &DumpFundBonus});
