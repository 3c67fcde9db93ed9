// f10dump families: the five market tables (SSJJJZ, FBSSJJJZ, HBSSJJJZ, SSJJCP, SSJJPJ).
#include "RecordJson.h"
#include "records/uFundMarketFiles.h"

namespace {

F10DumpRegistrar regSSJJJZ(RecordDumper<TFundSSJJJZData>("SSJJJZ table"));
F10DumpRegistrar regFBSSJJJZ(RecordDumper<TFundFBSSJJJZData>("FBSSJJJZ table"));
F10DumpRegistrar regHBSSJJJZ(RecordDumper<TFundHBSSJJJZData>("HBSSJJJZ table"));
F10DumpRegistrar regSSJJCP(RecordDumper<TFundSSJJCPData>("SSJJCP table"));
F10DumpRegistrar regSSJJPJ(RecordDumper<TFundSSJJPJData>("SSJJPJ table"));

}  // namespace
