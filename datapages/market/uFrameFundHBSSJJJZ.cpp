/*
 * Registers page 32, a record frame on the shared daily-fund design with four value columns:
 * income and seven-day yield for the two days, under bands 4 and 5. Code search is off. ValueRaw
 * maps each of the enum's columns 4 to 7 to its field, and ValueText formats those same columns to
 * four decimals.
 */
#include "market/uFrameFundHBSSJJJZ.h"

#include "market/uFrameFundSSJJJZ.h"
#include "kit/uPageRegistry.h"

namespace {
TPageRegistrar reg(32, MakePageEntry<TFundHBSSJJJZFrame>());

const Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;

TMarketDesign HBDesign() {
    TMarketDesign d = DailyFundTableDesign(QStringLiteral("当日"), QStringLiteral("前一日"));
    d.ObjectName = QStringLiteral("FundHBSSJJJZFrame");
    d.Title = QStringLiteral("货币式基金净值 ");
    d.CodeSearch = false;
    // These columns take indices 4 to 7 in the order of the enum, colIncome first.
    d.Columns.insert(d.Columns.end(), {{QStringLiteral("每万份基金净收益"), 4, 110, R},
                                       {QStringLiteral("7日年化收益率"), 4, 96, R},
                                       {QStringLiteral("每万份基金净收益"), 5, 110, R},
                                       {QStringLiteral("7日年化收益率"), 5, 96, R}});
    d.BoardConfirm = QStringLiteral("您确定要将货币基金收益排名数据复制到剪贴板中？");
    d.BoardDone = QStringLiteral("货币基金收益排名数据已经复制到剪贴板中，你现在可以粘贴至其它地方！");
    d.ExcelConfirm = QStringLiteral("您确定要将货币基金收益排名数据导出至EXCEL表中？");
    d.BoardLine1 = QStringLiteral("Tirrowan货币基金收益数据表\t\t\t\t       当    日  \t\t      前  一  日\t");
    d.ExcelLine1 = QStringLiteral("Tirrowan货币基金收益数据Excel表\t\t\t\t       当    日  \t\t      前  一  日  \t");
    d.Headers << QStringLiteral("每万份基金净收益") << QStringLiteral("7日年化收益率") << QStringLiteral("每万份基金净收益")
              << QStringLiteral("7日年化收益率");
    d.ExcelWidths << 16 << 16 << 16 << 16;
    return d;
}
}  // namespace

TFundHBSSJJJZFrame::TFundHBSSJJJZFrame(QWidget* Owner) : TMarketRecordFrame(Owner, HBDesign(), true) {}

QVariant TFundHBSSJJJZFrame::ValueRaw(int Record, int Column) const {
    const TFundHBSSJJJZ_Fund& f = Fund(Record);
    // Columns outside 4 to 7 give an empty QVariant here.
    switch (Column) {
    case colIncome: return double(f.Income);
    case colYield7: return double(f.Yield7);
    case colPrevIncome: return double(f.PrevIncome);
    case colPrevYield7: return double(f.PrevYield7);
    default: return {};
    }
}

QString TFundHBSSJJJZFrame::ValueText(int Record, int Column) const {
    // The range test relies on the enum's columns being consecutive. Column 6, for example, is
    // PrevIncome shown to four decimals; other columns give empty text from this override.
    if (Column >= colIncome && Column <= colPrevYield7) return ValueOrDash(ValueRaw(Record, Column).toDouble(), 4);
    return {};
}
