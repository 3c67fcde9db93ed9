// Financial statement files: indicators, balance sheet, profit and profit distribution. Every
// double is printed under the field name of the statement's offset table.
#include "F10Dump.h"
#include "records/uFundFinanceFiles.h"

namespace {

// Writes the lead and report date, then one field per entry of the statement's table, each value
// read from the record at that entry's offset, in table order.
template <typename TRec, size_t N>
void SetFields(Json& rec, const TRec& r, const std::array<TF10StatementField, N>& Fields) {
    rec.set("lead", r.Lead).set("reportDate", r.ReportDate);
    for (const auto& f : Fields) rec.set(f.Name, r.ValueAt(f.Offset));
}

void DumpCWZB(DumpInput& in, Json& rec) {
    TFundCWZBData r;
    TFundCWZBFile::ReadCWZBData(in.Payload, r);
    SetFields(rec, r, CWZBFields);
}

void DumpZCFZ(DumpInput& in, Json& rec) {
    TFundZCFZData r;
    TFundZCFZFile::ReadZCFZData(in.Payload, r);
    SetFields(rec, r, ZCFZFields);
}

// Unlike the other two statements, these values come out as labelled rows, each with a this-year
// and a last-year value.
void DumpLRFP(DumpInput& in, Json& rec) {
    TFundLRFPData r;
    TFundLRFPFile::ReadLRFPData(in.Payload, r);
    rec.set("lead", r.Lead).set("reportDate", r.ReportDate);
    Json rows = Json::array();
    for (size_t i = 0; i < LRFPRowCount; ++i) {
        std::string label = LRFPRowLabels[i];
        // Drops leading spaces; a label of spaces alone becomes empty, as find_first_not_of then
        // gives npos.
        label.erase(0, label.find_first_not_of(' '));
        Json row = Json::object();
        // Both columns come from the row's own offsets, taken from its index.
        row.set("label", label).set("thisYear", r.ValueAt(LRFPThisYearOffset(i)))
            .set("lastYear", r.ValueAt(LRFPLastYearOffset(i)));
        rows.push(std::move(row));
    }
    rec.set("rows", std::move(rows));
}

using namespace F10Finance;
// Each statement is matched by its header group and kind pair.
F10DumpRegistrar regCWZB({.Name = "financial indicators (CWZB)", .Group = CWZBGroup, .Kind = CWZBKind, .Dump = &DumpCWZB});
F10DumpRegistrar regZCFZ({.Name = "balance sheet (ZCFZ)", .Group = ZCFZGroup, .Kind = ZCFZKind, .Dump = &DumpZCFZ});
F10DumpRegistrar regLRFP({.Name = "profit distribution (LRFP)", .Group = LRFPGroup, .Kind = LRFPKind, .Dump = &DumpLRFP});

}  // namespace
