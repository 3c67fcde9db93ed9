/*
 * Builds and serves the rows of the estimate grid. Refresh rebuilds the whole row table inside
 * Rebuild from the loaded estimate data, the followed funds and the chart selection. Each row
 * keeps only an index into that data plus its followed, code-only and compare flags. CellText
 * formats a row's values for display, and CellRaw gives the numbers behind them. Record,
 * CompareMark, SetCompareMark and RowMarked check the row index first, so a row out of range
 * yields nothing instead of reading past the rows.
 */
#include "uEstimateListModel.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// One entry per Column value, in the same order. The net value and growth pairs share a second
// text, and only the estimated growth and the deviation are right-aligned.
std::vector<TRecordColumn> EstimateColumns() {
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    return {
        {QStringLiteral("序号"), {}, c},
        {QStringLiteral("基金代码"), {}, c},
        {QStringLiteral("基金名称"), {}, c},
        {QStringLiteral("前天净值"), {}, c},
        {QStringLiteral("单位净值"), QStringLiteral("当日净值"), c},
        {QStringLiteral("增长率"), QStringLiteral("当日净值"), c},
        {QStringLiteral("单位净值"), QStringLiteral("当日估算净值"), c},
        {QStringLiteral("增长率"), QStringLiteral("当日估算净值"), r},
        {QStringLiteral("偏差率"), {}, r},
        {QStringLiteral("分时图"), {}, c},
        {QStringLiteral("加入对比"), {}, c},
    };
}

// Values are printed as stored, and Pct does not multiply by 100: a net value of 1.23456 shows
// "1.2346", and a rate of 0.5 shows "0.50%".
QString Nav(float V) { return QString::asprintf("%.4f", double(V)); }
QString Pct(float V) { return QString::asprintf("%.2f", double(V)) + QLatin1Char('%'); }

}  // namespace

TEstimateListModel::TEstimateListModel(QObject* Parent) : TRecordTableModel(EstimateColumns(), Parent) {}

void TEstimateListModel::Refresh(const TAFundEstimateData* Data, const TFundSSJJGSData& Followed, bool OnlyFollowed,
                                 const TBFundEstimateData& Selection) {
    Rebuild([&] {
        FData = Data;
        FRows.clear();
        // Followed funds are shaded only in the full list, since in the followed-only view every
        // row would be shaded.
        FMarkFollowed = !OnlyFollowed;
        // With no data the model is left empty.
        if (!Data) return;
        std::unordered_set<std::string> followed, selected;
        for (const auto& f : Followed.Funds) followed.insert(f.Code);
        for (const auto& s : Selection.Lists) selected.insert(s.Est.Code);
        // Appends a row for record i. When mayEnd is set and the previous net value is negative,
        // the row is code-only, keeps the None compare mark, and add returns false so the full
        // list stops after it.
        auto add = [&](int i, bool mayEnd) {
            const TAEstimate_Lists& rec = Data->Lists[size_t(i)];
            TRow row;
            row.Record = i;
            row.Followed = followed.count(rec.Code) > 0;
            row.CodeOnly = mayEnd && rec.PrevNav < 0;
            if (!row.CodeOnly) row.Compare = selected.count(rec.Code) ? TCompareMark::On : TCompareMark::Off;
            FRows.push_back(row);
            return !row.CodeOnly;
        };
        if (!OnlyFollowed) {
            FRows.reserve(Data->Lists.size());
            // For example, previous net values of 1.0, 1.1, -1 and 1.2 give two full rows and one
            // code-only row, and the fourth record is never shown.
            for (size_t i = 0; i < Data->Lists.size(); ++i)
                if (!add(int(i), true)) break;
        } else {
            // The first record of each code, so that a long followed list costs one pass.
            std::unordered_map<std::string, int> first;
            first.reserve(Data->Lists.size());
            // emplace keeps the first index of a code that appears more than once in the data.
            for (size_t i = 0; i < Data->Lists.size(); ++i) first.emplace(Data->Lists[i].Code, int(i));
            // Rows follow the followed list's order. A code missing from the data is skipped, and
            // a code followed twice gives two rows. mayEnd is false here, so a negative previous
            // net value neither ends this list nor blanks the row.
            for (const auto& f : Followed.Funds) {
                const auto it = first.find(f.Code);
                if (it != first.end()) add(it->second, false);
            }
        }
    });
}

// Returns a pointer into the caller's data, valid only while that data lives, or nullptr when
// there is no data or the row is out of range.
const TAEstimate_Lists* TEstimateListModel::Record(int Row) const {
    if (!FData || Row < 0 || Row >= int(FRows.size())) return nullptr;
    return &FData->Lists[size_t(FRows[size_t(Row)].Record)];
}

TEstimateListModel::TCompareMark TEstimateListModel::CompareMark(int Row) const {
    return Row >= 0 && Row < int(FRows.size()) ? FRows[size_t(Row)].Compare : TCompareMark::None;
}

// Changes only this row's mark, not the chart selection, and announces just that one cell so views
// repaint it.
void TEstimateListModel::SetCompareMark(int Row, TCompareMark Mark) {
    if (Row < 0 || Row >= int(FRows.size())) return;
    FRows[size_t(Row)].Compare = Mark;
    emit dataChanged(index(Row, colCompare), index(Row, colCompare));
}

QString TEstimateListModel::CellText(int Row, int Column) const {
    const TAEstimate_Lists* rec = Record(Row);
    if (!rec) return {};
    const TRow& row = FRows[size_t(Row)];
    switch (Column) {
    // The number is the row's position in the view, not the record's index in the data.
    case colNo: return QString::number(Row + 1);
    case colCode: return QString::fromStdString(rec->Code);
    case colName: return QString::fromStdString(rec->Name);
    default: break;
    }
    // A code-only row shows only its compare mark. Since Refresh leaves that mark None, the cell
    // stays blank unless SetCompareMark has set one.
    if (row.CodeOnly) return Column == colCompare && row.Compare != TCompareMark::None
                                 ? (row.Compare == TCompareMark::On ? QStringLiteral("√") : QStringLiteral("×"))
                                 : QString();
    switch (Column) {
    case colPrevNav: return Nav(rec->PrevNav);
    case colTodayNav: return Nav(rec->TodayNav);
    case colTodayGrowth: return Pct(rec->TodayGrowth);
    case colEstNav: return Nav(rec->EstNav);
    case colEstGrowth: return Pct(rec->EstGrowth);
    case colDeviation: return Pct(rec->Deviation);
    case colChart: return QStringLiteral("查看");
    case colCompare:
        return row.Compare == TCompareMark::On ? QStringLiteral("√") : QStringLiteral("×");
    default: return {};
    }
}

QVariant TEstimateListModel::CellRaw(int Row, int Column) const {
    const TAEstimate_Lists* rec = Record(Row);
    if (!rec) return {};
    // For a code-only row the value columns give their mostly empty text instead of the record's
    // negative numbers.
    if (FRows[size_t(Row)].CodeOnly && Column >= colPrevNav) return CellText(Row, Column);
    switch (Column) {
    case colNo: return Row + 1;
    case colPrevNav: return double(rec->PrevNav);
    case colTodayNav: return double(rec->TodayNav);
    case colTodayGrowth: return double(rec->TodayGrowth);
    case colEstNav: return double(rec->EstNav);
    case colEstGrowth: return double(rec->EstGrowth);
    case colDeviation: return double(rec->Deviation);
    default: return CellText(Row, Column);
    }
}

bool TEstimateListModel::RowMarked(int Row) const {
    return FMarkFollowed && Row >= 0 && Row < int(FRows.size()) && FRows[size_t(Row)].Followed;
}
