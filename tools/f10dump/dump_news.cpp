// f10dump families: company documents, news, initial issue (SCFX) and expansions (JJKM).
#include "RecordJson.h"
#include "records/uFundNewsFiles.h"

namespace {

// Each dumper here takes its group and kind from the record type's own description.
F10DumpRegistrar regGSWDTitles(RecordDumper<TStockGSWDTitleData>("company documents"));
F10DumpRegistrar regGSWDContent(RecordDumper<TStockGSWDContent>("company document text"));
F10DumpRegistrar regNewsList(RecordDumper<TNewsFileListData>("news periods"));
F10DumpRegistrar regNewsTitles(RecordDumper<TTitlesData>("news titles"));
F10DumpRegistrar regNewsContent(RecordDumper<TNewsContent>("news text"));
F10DumpRegistrar regSCFX(RecordDumper<TFundSCFXData>("SCFX titles"));
// The record type of company document text is registered again here, under the SCFX group and its
// content kind.
F10DumpRegistrar regSCFXContent(RecordDumper<TStockGSWDContent, SCFXGroup, SCFXKindContent>("SCFX content"));
F10DumpRegistrar regJJKM(RecordDumper<TFundJJKMData>("JJKM titles"));
// The same for JJKM content, under its group and content kind.
F10DumpRegistrar regJJKMContent(RecordDumper<TStockGSWDContent, JJKMGroup, JJKMKindContent>("JJKM content"));

}  // namespace
