/*
 * Registers page 31, a net-value frame built from the shared daily-fund design. The design adds
 * unit and cumulative net-value columns under bands 4 and 5 (the two days), plus growth value,
 * growth rate and premium rate columns under no band. The frame handles only the premium-rate
 * column itself and hands every other column to TNetValueFrame.
 */
#include "market/uFrameFundFBSSJJJZ.h"

#include "kit/uPageRegistry.h"

namespace {
// The registrar is a namespace-scope object, so page 31 is entered during static initialisation.
TPageRegistrar reg(31, MakePageEntry<TFundFBSSJJJZFrame>());

const Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment C = Qt::AlignCenter;

TMarketDesign FBDesign() {
    TMarketDesign d = DailyFundTableDesign(QStringLiteral("当日净值"), QStringLiteral("前一日净值"));
    d.ObjectName = QStringLiteral("FundFBSSJJJZFrame");
    d.Title = QStringLiteral(" 封闭式基金净值 ");
    // Each entry gives a caption, the band it sits under (-1 for none), a width and an alignment;
    // the pairs under 4 and 5 repeat the same two captions for the two days.
    d.Columns.insert(d.Columns.end(), {{QStringLiteral("单位净值"), 4, 55, R},
                                       {QStringLiteral("累计净值"), 4, 55, R},
                                       {QStringLiteral("单位净值"), 5, 55, R},
                                       {QStringLiteral("累计净值"), 5, 55, R},
                                       {QStringLiteral("增长值"), -1, 56, R},
                                       {QStringLiteral("增长率"), -1, 55, R},
                                       {QStringLiteral("溢价率"), -1, 70, C}});
    // These band indices match the band numbers of the net-value columns above.
    d.DateBand1 = 4;
    d.DateBand2 = 5;
    // The growth columns are taken from the frame's enum, so the design and the frame agree on
    // their positions.
    d.GrowthValueColumn = TFundFBSSJJJZFrame::colGrowthValue;
    d.GrowthRateColumn = TFundFBSSJJJZFrame::colGrowthRate;
    // The band captions are appended after the title in the first line of both the clipboard and
    // the Excel output.
    const QString bands = QStringLiteral("\t\t\t       当日净值  \t\t      前一日净值\t");
    d.BoardConfirm = QStringLiteral("您确定要将封闭式基金净值排名数据复制到剪贴板中？");
    d.BoardDone = QStringLiteral("封闭式基金实时净值排名数据已经复制到剪贴板中，你现在可以粘贴至其它地方！");
    d.ExcelConfirm = QStringLiteral("您确定要将封闭式基金净值排名数据导出至EXCEL表中？");
    d.BoardLine1 = QStringLiteral("Tirrowan封闭式基金净值数据表\t") + bands;
    d.ExcelLine1 = QStringLiteral("Tirrowan封闭式基金净值数据Excel表\t") + bands;
    d.Headers << QStringLiteral("基金单位净值") << QStringLiteral("基金累计净值") << QStringLiteral("基金单位净值")
              << QStringLiteral("基金累计净值") << QStringLiteral("增长值") << QStringLiteral("增长率") << QStringLiteral("溢价率");
    d.ExcelWidths << 12 << 12 << 12 << 12 << 8 << 8 << 12 << 8 << 8;
    return d;
}
}  // namespace

TFundFBSSJJJZFrame::TFundFBSSJJJZFrame(QWidget* Owner) : TNetValueFrame(Owner, FBDesign(), true) {}

QVariant TFundFBSSJJJZFrame::ValueRaw(int Record, int Column) const {
    // Only the premium rate is read here; every other column comes from the base frame.
    if (Column == colPremiumRate) return double(Fund(Record).PremiumRate);
    return TNetValueFrame::ValueRaw(Record, Column);
}

QString TFundFBSSJJJZFrame::ValueText(int Record, int Column) const {
    // The raw value is reused, so the text and the sort value of the column come from the same
    // field.
    if (Column == colPremiumRate) return RateOrDash(ValueRaw(Record, Column).toDouble());
    return TNetValueFrame::ValueText(Record, Column);
}
