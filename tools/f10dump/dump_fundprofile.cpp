// Fund profile files: overview, management company, company results, custodian, fund
// managers, unit structure and dividends.
#include "RecordJson.h"
#include "records/uFundProfileFiles.h"

namespace {

F10DumpRegistrar regJJGK(RecordDumper<TFundJJGKData>("fund overview (JJGK)"));
F10DumpRegistrar regGLR(RecordDumper<TFundGLRData>("management company (GLR)"));
F10DumpRegistrar regGSYJ(RecordDumper<TFundGSYJData>("company results (GSYJ)"));
F10DumpRegistrar regTGR(RecordDumper<TFundTGRData>("custodian (TGR)"));
F10DumpRegistrar regJJJL(RecordDumper<TFundJJJLData>("fund managers (JJJL)"));
F10DumpRegistrar regFEJG(RecordDumper<TFundFEJGData>("unit structure (FEJG)"));
F10DumpRegistrar regFHSP(RecordDumper<TFundFHSPData>("dividends (FHSP)"));

}  // namespace
