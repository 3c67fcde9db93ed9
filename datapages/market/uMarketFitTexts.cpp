// The texts that may widen a market table's column, found from the records' raw values: a table of
// ten thousand funds formats only the rows it shows, not every row for the column fit.
#include <QSet>
#include <QStringList>

#include <cmath>
#include <map>
#include <tuple>

#include "market/uMarketFrame.h"

namespace {

// Cells whose texts come out of one format with the same sign and the same number of whole
// digits: their texts differ only in digits, except that rounding may carry one digit more. The
// smallest and the largest magnitude of a class stand for it: the largest has the most digits,
// the smallest the fewest (so both figure kinds, with and without thousands separators, are seen).
struct TClassRange {
    double Least = 0, Most = 0;
    int LeastRow = -1, MostRow = -1;
    void Add(double Magnitude, int Row) {
        if (LeastRow < 0 || Magnitude < Least) Least = Magnitude, LeastRow = Row;
        if (MostRow < 0 || Magnitude > Most) Most = Magnitude, MostRow = Row;
    }
};

int WholeDigits(double Magnitude) {
    int digits = 1;
    for (double v = Magnitude; v >= 10 && digits < 400; v /= 10) ++digits;
    return digits;
}

}  // namespace

bool TMarketFrame::FitTexts(int Column, int Rows, QStringList& Texts) const {
    const TMarketDesign& d = FDesign;
    Rows = std::min(Rows, int(FRows.size()));
    if (Rows <= 0) return true;
    // Texts that do not depend on the row, or the row's number (the last is the longest).
    if (Column == d.SearchColumn || Column == d.DeleteColumn) {
        Texts << CellText(0, Column);
        return true;
    }
    if (Column == d.RowNoColumn) {
        Texts << CellText(Rows - 1, Column);
        return true;
    }
    // Codes and names are read as they are (no formatting).
    if (Column == d.CodeColumn || Column == d.NameColumn) {
        Texts.reserve(Rows);
        for (int r = 0; r < Rows; ++r) Texts << CellText(r, Column);
        return true;
    }
    // The status columns: one text per fund type or status met.
    if (Column == d.TypeColumn || Column == d.PurchaseColumn || Column == d.RedeemColumn) {
        std::map<int32_t, int> firstRow;
        for (int r = 0; r < Rows; ++r) {
            const TRowInfo info = RowInfo(FRows[size_t(r)]);
            firstRow.emplace(Column == d.TypeColumn ? info.Type : info.Status, r);
        }
        for (const auto& [value, row] : firstRow) Texts << CellText(row, Column);
        return true;
    }
    // Value cells, sorted into classes by their raw values: a mark of no value, a small whole
    // number (each its own class: ratings show as stars), a number by sign and whole digits;
    // anything else by its text.
    using TKey = std::tuple<int, int64_t, int>;
    std::map<TKey, TClassRange> classes;
    QSet<QString> texts;
    for (int r = 0; r < Rows; ++r) {
        const int rec = FRows[size_t(r)];
        if (ValueMissing(rec, Column)) {
            classes[{0, 0, 0}].Add(0, r);
            continue;
        }
        const QVariant raw = ValueRaw(rec, Column);
        switch (raw.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong: {
            const int64_t v = raw.toLongLong();
            if (v >= -64 && v <= 64)
                classes[{1, v, 0}].Add(0, r);
            else
                classes[{2, v < 0, WholeDigits(std::abs(double(v)))}].Add(std::abs(double(v)), r);
            break;
        }
        case QMetaType::Double: case QMetaType::Float: {
            const double v = raw.toDouble();
            if (v == 0 || !std::isfinite(v))
                classes[{3, v == 0 ? (std::signbit(v) ? 4 : 0) : std::isnan(v) ? 1 : v < 0 ? 2 : 3, 0}].Add(0, r);   // -0 may show its sign
            else
                classes[{4, std::signbit(v), WholeDigits(std::abs(v))}].Add(std::abs(v), r);
            break;
        }
        default:
            // No raw number: the text itself is the class.
            texts.insert(CellText(r, Column));
            break;
        }
    }
    for (const auto& [key, range] : classes) {
        Texts << CellText(range.MostRow, Column);
        if (range.LeastRow != range.MostRow) Texts << CellText(range.LeastRow, Column);
    }
    for (const QString& t : std::as_const(texts)) Texts << t;
    return true;
}
