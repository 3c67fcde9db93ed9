/*
 * Registers page 28, a ranking of fund returns over seven periods. The design has four fixed
 * columns (search, code, name, net value), then a rank and rate pair for each period under bands 4
 * and up, then the status columns. The three value methods map a column to its period as (Column -
 * colFirstPeriod) / 2, with even offsets giving the rank and odd offsets the rate. A net value
 * equal to kNoNetValue is shown as missing.
 */
#include "market/uFrameFundSSJJCP.h"

#include "kit/uPageFormat.h"
#include "kit/uBandedHeader.h"
#include "kit/uPageRegistry.h"

namespace {
TPageRegistrar reg(28, MakePageEntry<TFundSSJJCPFrame>());

const Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment C = Qt::AlignCenter;
// The array is sized by cpPeriodCount, and the same index p picks a period's caption, band and
// data.
const char* const kPeriods[cpPeriodCount] = {"最近一周", "最近一月", "最近一季度", "最近半年",
                                             "最近一年", "今年以来", "设立以来"};
constexpr float kNoNetValue = -10000.0f;

// Each period caption is followed by a tab, and a further tab goes between periods, so every
// caption covers its two columns. Two periods A and B give title, three tabs, then A, tab, tab, B,
// tab.
QString Line1(const QString& Title) {
    QString line = Title + QStringLiteral("\t\t\t");
    for (int p = 0; p < cpPeriodCount; ++p) {
        if (p > 0) line += QLatin1Char('\t');
        line += QString::fromUtf8(kPeriods[p]) + QLatin1Char('\t');
    }
    return line;
}

TMarketDesign CPDesign() {
    TMarketDesign d;
    d.ObjectName = QStringLiteral("FundSSJJCPFrame");
    d.Title = QStringLiteral(" 基金分时段收益率排名 ");
    d.FrameWidth = 1008;
    d.CategoryCaption = QStringLiteral(" 排名类别 ");
    d.SideWidth = 2;
    d.BottomHeight = 12;
    d.Label2 = QStringLiteral("双击光标所在行即可将此基金加入您在投资管理中所设定的\"我所关注的基金\"列表中");
    d.Label1 = QStringLiteral("提示：可根据排序类别选择查看不同时间段内基金的收益率排行，排序为从高到低。着色行为您所关注的基金信息。");
    d.Columns = {{QStringLiteral("雷达"), -1, 32, C},
                 {QStringLiteral("代码"), -1, 56, C},
                 {QStringLiteral("基金简称"), -1, 90, C},
                 {QStringLiteral("净值"), -1, 50, R}};
    // Entries 0 to 3 stay empty, since the fixed columns have no band.
    d.BandCaptions.resize(4 + cpPeriodCount);
    for (int p = 0; p < cpPeriodCount; ++p) {
        d.BandCaptions[size_t(4 + p)] = QString::fromUtf8(kPeriods[p]);
        // Each period adds its rank and rate columns; seven periods fill columns 4 to 17.
        d.Columns.push_back({QStringLiteral("排名"), 4 + p, 40, R});
        d.Columns.push_back({QStringLiteral("增长率"), 4 + p, 50, R});
    }
    d.AddStatusColumns(QStringLiteral("买状态"), QStringLiteral("赎状态"), 56, 36);
    // -1 leaves the table without a row-number column.
    d.RowNoColumn = -1;
    d.SearchColumn = 0;
    d.CodeColumn = 1;
    d.NameColumn = 2;
    d.BoardConfirm = QStringLiteral("您确定要将测评数据复制到剪贴板中？");
    d.BoardDone = QStringLiteral("基金测评数据已经复制到剪贴板中，你现在可以粘贴至其它地方！");
    d.ExcelConfirm = QStringLiteral("您确定要将测评数据导出至EXCEL表中？");
    d.BoardLine1 = Line1(QStringLiteral("Tirrowan基金测评数据表\t"));
    d.ExcelLine1 = Line1(QStringLiteral("Tirrowan基金测评数据Excel表\t"));
    d.Headers = {QStringLiteral("搜索"), QStringLiteral("基金代码"), QStringLiteral("基金简称"), QStringLiteral("基金净值")};
    for (int p = 0; p < cpPeriodCount; ++p) d.Headers << QStringLiteral("排名") << QStringLiteral("增长率");
    d.Headers << QStringLiteral("基金类型") << QStringLiteral("购买状态") << QStringLiteral("赎回状态");
    // Four fixed widths, two for each of the seven periods and three for the closing columns make
    // 21, matching the 21 headers.
    d.ExcelWidths = {4, 10, 14, 10};
    for (int p = 0; p < cpPeriodCount; ++p) d.ExcelWidths << 6 << 8;
    d.ExcelWidths << 12 << 8 << 8;
    // Index 20 is the 21st and last exported column.
    d.FilledLastColumn = 20;   // U
    d.CentreLastColumn = 20;
    return d;
}
}  // namespace

TFundSSJJCPFrame::TFundSSJJCPFrame(QWidget* Owner) : TMarketRecordFrame(Owner, CPDesign(), true) {
    TLInfo->Bands()->setSectionResizeMode(QHeaderView::Interactive);
}

void TFundSSJJCPFrame::TakeDates(const TRecord& Record, THead& Head) const {
    // Only the first date is taken, from the record's net-value date.
    Head.Date1 = Record.NetDate;
}

QString TFundSSJJCPFrame::TopText(const THead& Head) const {
    return QStringLiteral("最新净值日期是：") + PageText::Date(int32_t(Head.Date1)) + QStringLiteral("；数据最后更新时间为：") +
           QString::fromStdString(Head.UpdateTime);
}

QVariant TFundSSJJCPFrame::ValueRaw(int Record, int Column) const {
    const TFundSSJJCP_Fund& f = Fund(Record);
    if (Column == colUnitValue) return double(f.UnitValue);
    if (Column >= colFirstPeriod && Column < colEndPeriods) {
        // Column colFirstPeriod + 5, for example, gives p = 2 and an odd offset, so the result is
        // Rate[2].
        const int p = (Column - colFirstPeriod) / 2;
        return (Column - colFirstPeriod) % 2 == 0 ? QVariant(f.Place[p]) : QVariant(double(f.Rate[p]));
    }
    return {};
}

bool TFundSSJJCPFrame::ValueMissing(int Record, int Column) const {
    const TFundSSJJCP_Fund& f = Fund(Record);
    // The check is an exact match against the sentinel stored for a missing net value.
    if (Column == colUnitValue) return f.UnitValue == kNoNetValue;
    // A period without a value marks both its rank and its rate as missing.
    if (Column >= colFirstPeriod && Column < colEndPeriods) return !f.HasValue((Column - colFirstPeriod) / 2);
    return false;
}

QString TFundSSJJCPFrame::ValueText(int Record, int Column) const {
    const TFundSSJJCP_Fund& f = Fund(Record);
    if (Column == colUnitValue) return f.UnitValue == kNoNetValue ? QStringLiteral("-") : PageText::N(f.UnitValue, 4);
    if (Column >= colFirstPeriod && Column < colEndPeriods) {
        const int p = (Column - colFirstPeriod) / 2;
        if (!f.HasValue(p)) return QStringLiteral("-");
        // The rank is shown as a whole number and the rate as a percentage with two decimals.
        return (Column - colFirstPeriod) % 2 == 0 ? QString::number(f.Place[p]) : PageText::Percent(f.Rate[p], 2);
    }
    return {};
}
