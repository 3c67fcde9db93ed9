/*
 * Implements the six report-period readers as thin forwarders. Each Read*Data hands the stream and
 * record to ReadF10Record, whose template argument is deduced from the record type, so that type's
 * layout description drives the decoding. Each Clear*Data resets a record, and each ReadDateList
 * passes the page's group code to TF10File::ReadDateList. Nothing is kept between calls.
 */
#include "records/uFundPeriodFiles.h"

#include "container/uF10DiskFiles.h"
#include "container/uF10RecordIO.h"

using namespace F10Period;
using f10rec::ReadF10Record;

// The bool comes straight from ReadF10Record; the stream is neither positioned nor checked here.
bool TFundFQRFile::ReadFQRData(TMemoryStream& Stream, TFundFQRData& Rec) { return ReadF10Record(Stream, Rec); }
// Assigning {} rebuilds the record from its default member initializers: Lead and ReportDate
// become 0 and Sponsors empties.
void TFundFQRFile::ClearFQRData(TFundFQRData& Rec) { Rec = {}; }
void TFundFQRFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    // The group code (19 here) alone selects which page's date list is read; each reader below
    // passes its own.
    TF10File::ReadDateList(FQRGroup, Stream, Rec);
}

bool TFundTZMXFile::ReadTZMXData(TMemoryStream& Stream, TFundTZMXData& Rec) { return ReadF10Record(Stream, Rec); }
void TFundTZMXFile::ClearTZMXData(TFundTZMXData& Rec) { Rec = {}; }
void TFundTZMXFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(TZMXGroup, Stream, Rec);
}

bool TFundCCTZFile::ReadCCTZData(TMemoryStream& Stream, TFundCCTZData& Rec) { return ReadF10Record(Stream, Rec); }
void TFundCCTZFile::ClearCCTZData(TFundCCTZData& Rec) { Rec = {}; }
void TFundCCTZFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(CCTZGroup, Stream, Rec);
}

bool TFundHYTZFile::ReadHYTZData(TMemoryStream& Stream, TFundHYTZData& Rec) { return ReadF10Record(Stream, Rec); }
void TFundHYTZFile::ClearHYTZData(TFundHYTZData& Rec) { Rec = {}; }
void TFundHYTZFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(HYTZGroup, Stream, Rec);
}

bool TFundZCTZFile::ReadZCTZData(TMemoryStream& Stream, TFundZCTZData& Rec) { return ReadF10Record(Stream, Rec); }
void TFundZCTZFile::ClearZCTZData(TFundZCTZData& Rec) { Rec = {}; }
void TFundZCTZFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(ZCTZGroup, Stream, Rec);
}

bool TFundGSCCFile::ReadGSCCData(TMemoryStream& Stream, TFundGSCCData& Rec) { return ReadF10Record(Stream, Rec); }
void TFundGSCCFile::ClearGSCCData(TFundGSCCData& Rec) { Rec = {}; }
void TFundGSCCFile::ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec) {
    TF10File::ReadDateList(GSCCGroup, Stream, Rec);
}
