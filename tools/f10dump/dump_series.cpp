// f10dump families: net-value history (LSJJJZ), premium and discount (STSL), trading statistics (CPTJ).
#include "RecordJson.h"
#include "records/uFundSeriesFiles.h"

namespace {

F10DumpRegistrar regLSJJJZYear(RecordDumper<TFundLSJJJZData>("LSJJJZ year"));
F10DumpRegistrar regLSJJJZTrend(RecordDumper<TFundLSJJJZ_TrendData>("LSJJJZ trend"));
F10DumpRegistrar regSTSLYear(RecordDumper<TFundSTSLData>("STSL year"));
F10DumpRegistrar regSTSLTrend(RecordDumper<TFundSTSL_TrendData>("STSL trend"));
F10DumpRegistrar regCPTJ(RecordDumper<TFundCPTJData>("CPTJ period"));

}  // namespace
