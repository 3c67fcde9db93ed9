#pragma once
// Records and readers of the three financial statement files: financial indicators (CWZB),
// balance sheet (ZCFZ) and profit and profit distribution (LRFP). Each period file holds one
// fixed-size record: the uint32 leading field at offset 0, the uint32 report date at 4, then
// doubles from offset 8. The tables below map every double's offset to its field name and the
// label under which the statement pages show it; the pages reuse them.
#include <array>
#include <cstddef>
#include <cstdint>

class TMemoryStream;
struct TF10DateListRec;

namespace F10Finance {
constexpr uint8_t CWZBGroup = 18, CWZBKind = 25;
constexpr uint8_t ZCFZGroup = 13, ZCFZKind = 20;
constexpr uint8_t LRFPGroup = 14, LRFPKind = 21;
constexpr size_t CWZBSize = 120;
constexpr size_t ZCFZSize = 320;
constexpr size_t LRFPSize = 728;
constexpr size_t FirstValueOffset = 8;
}

// A fixed-size statement record: Values[i] is the double at offset 8 + 8 i.
template <size_t RecordSize>
struct TF10Statement {
    static constexpr size_t ValueCount = (RecordSize - F10Finance::FirstValueOffset) / 8;
    uint32_t Lead = 0;
    uint32_t ReportDate = 0;
    std::array<double, ValueCount> Values{};
    // The double at a record offset (8, 16, ...); 0 for an offset outside the record.
    double ValueAt(size_t Offset) const {
        if (Offset < F10Finance::FirstValueOffset || (Offset - F10Finance::FirstValueOffset) % 8 != 0) return 0;
        size_t I = (Offset - F10Finance::FirstValueOffset) / 8;
        return I < ValueCount ? Values[I] : 0;
    }
    bool operator==(const TF10Statement&) const = default;
};

using TFundCWZBData = TF10Statement<F10Finance::CWZBSize>;
using TFundZCFZData = TF10Statement<F10Finance::ZCFZSize>;
using TFundLRFPData = TF10Statement<F10Finance::LRFPSize>;

// One double of a statement: its record offset, an identifier (f10dump prints it) and its label.
struct TF10StatementField {
    uint16_t Offset;
    const char* Name;
    const char* Label;
};

// Financial indicators: the 14 doubles in record order.
extern const std::array<TF10StatementField, 14> CWZBFields;
// Balance sheet: the 21 assets (offsets 8..168) then the 18 liabilities and owners' equity
// (offsets 176..312), each in the page's row order, which is record order.
extern const std::array<TF10StatementField, 39> ZCFZFields;
constexpr size_t ZCFZAssetCount = 21;

// Profit statement: 45 rows; row i has this year's amount (本年数) at 8 + 16 i and last year's
// (上年数) at 16 + 16 i. Labels carry the leading blanks with which the page shows their level.
constexpr size_t LRFPRowCount = 45;
extern const std::array<const char*, LRFPRowCount> LRFPRowLabels;
inline size_t LRFPThisYearOffset(size_t Row) { return 8 + 16 * Row; }
inline size_t LRFPLastYearOffset(size_t Row) { return 16 + 16 * Row; }

// Readers: test group and kind (false, record untouched, when they differ or no header byte
// came back), then read the whole record after the header; what the payload lacks stays zero.
class TFundCWZBFile {
public:
    TFundCWZBFile() = delete;
    static bool ReadCWZBData(TMemoryStream& Stream, TFundCWZBData& Rec);
    static void ClearCWZBData(TFundCWZBData& Rec);
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
};
class TFundZCFZFile {
public:
    TFundZCFZFile() = delete;
    static bool ReadZCFZData(TMemoryStream& Stream, TFundZCFZData& Rec);
    static void ClearZCFZData(TFundZCFZData& Rec);
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
};
class TFundLRFPFile {
public:
    TFundLRFPFile() = delete;
    static bool ReadLRFPData(TMemoryStream& Stream, TFundLRFPData& Rec);
    static void ClearLRFPData(TFundLRFPData& Rec);
    static void ReadDateList(TMemoryStream& Stream, TF10DateListRec& Rec);
};
