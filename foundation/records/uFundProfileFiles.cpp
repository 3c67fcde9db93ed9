/*
 * Implements the seven profile readers as thin forwarders; unlike the period readers, none has a
 * date list. Each Read*Data returns ReadF10Record's result for its record type, and each
 * Clear*Data resets the record.
 */
#include "records/uFundProfileFiles.h"

#include "container/uF10RecordIO.h"

using f10rec::ReadF10Record;

// Rec's type selects the layout, so the nested Info and Detail blocks are read along with the
// rest.
bool TFundJJGKFile::ReadJJGKData(TMemoryStream& Stream, TFundJJGKData& Rec) { return ReadF10Record(Stream, Rec); }
// Assigning {} restores the defaults, including the nested Info and Detail members and the zeroed
// Reserved bytes.
void TFundJJGKFile::ClearJJGKData(TFundJJGKData& Rec) { Rec = {}; }

bool TFundGLRFile::ReadGLRData(TMemoryStream& Stream, TFundGLRData& Rec) { return ReadF10Record(Stream, Rec); }
void TFundGLRFile::ClearGLRData(TFundGLRData& Rec) { Rec = {}; }

bool TFundGSYJFile::ReadGSYJData(TMemoryStream& Stream, TFundGSYJData& Rec) { return ReadF10Record(Stream, Rec); }
void TFundGSYJFile::ClearGSYJData(TFundGSYJData& Rec) { Rec = {}; }

bool TFundTGRFile::ReadTGRData(TMemoryStream& Stream, TFundTGRData& Rec) { return ReadF10Record(Stream, Rec); }
void TFundTGRFile::ClearTGRData(TFundTGRData& Rec) { Rec = {}; }

bool TFundJJJLFile::ReadJJJLData(TMemoryStream& Stream, TFundJJJLData& Rec) { return ReadF10Record(Stream, Rec); }
void TFundJJJLFile::ClearJJJLData(TFundJJJLData& Rec) { Rec = {}; }

bool TFundFEJGFile::ReadFEJGData(TMemoryStream& Stream, TFundFEJGData& Rec) { return ReadF10Record(Stream, Rec); }
void TFundFEJGFile::ClearFEJGData(TFundFEJGData& Rec) { Rec = {}; }

bool TFundFHSPFile::ReadFHSPData(TMemoryStream& Stream, TFundFHSPData& Rec) { return ReadF10Record(Stream, Rec); }
void TFundFHSPFile::ClearFHSPData(TFundFHSPData& Rec) { Rec = {}; }
