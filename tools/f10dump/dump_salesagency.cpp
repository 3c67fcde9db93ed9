// f10dump family: the sales-agency file of one fund (XSZG, header group '#' and kind '.').
#include "RecordJson.h"
#include "records/uFundXszgFile.h"

namespace {

F10DumpRegistrar reg(RecordDumper<TFundBasicInfo>("sales agencies"));

}  // namespace
