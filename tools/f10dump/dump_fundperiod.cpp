// Report-period holdings files: sponsors, holdings, holding changes, industry portfolio, asset
// allocation and a management company's cross-holdings.
#include "RecordJson.h"
#include "records/uFundPeriodFiles.h"

namespace {

F10DumpRegistrar regFQR(RecordDumper<TFundFQRData>("sponsors (FQR)"));
F10DumpRegistrar regTZMX(RecordDumper<TFundTZMXData>("holdings (TZMX)"));
F10DumpRegistrar regCCTZ(RecordDumper<TFundCCTZData>("holding changes (CCTZ)"));
F10DumpRegistrar regHYTZ(RecordDumper<TFundHYTZData>("industry portfolio (HYTZ)"));
F10DumpRegistrar regZCTZ(RecordDumper<TFundZCTZData>("asset allocation (ZCTZ)"));
F10DumpRegistrar regGSCC(RecordDumper<TFundGSCCData>("company cross-holdings (GSCC)"));

}  // namespace
