/*
 * Builds the column designs of the daily net-value tables and registers the open-end table as page
 * 26. NetValueTableDesign lays out four single columns: row number, radar, code and name. Then
 * come the two days' unit and accumulated values under bands 4 and 5, the growth value and rate,
 * an optional delete column and the three status columns. SSJJJZDesign adds this page's title,
 * hints, export lines and sheet widths. The protected constructor takes any design and
 * watched-list flag; the public one passes this page's design with true.
 */
#include "market/uFrameFundSSJJJZ.h"

#include "kit/uPageRegistry.h"

namespace {
TPageRegistrar reg(26, MakePageEntry<TFundSSJJJZFrame>());

const Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment C = Qt::AlignCenter;
}  // namespace

TMarketDesign NetValueTableDesign(bool WithDelete) {
    TMarketDesign d;
    d.Label2 = WatchHintText();
    // Columns 4–5 carry band index 4 and 6–7 band index 5; the form joins adjacent columns of one
    // band under one caption, so the four value columns show as two bands of two.
    d.Columns = {
        {QStringLiteral("序号"), -1, 32, C},        {QStringLiteral("雷达"), -1, 32, C},
        {QStringLiteral("基金代码"), -1, 57, C},    {QStringLiteral("基金简称"), -1, WithDelete ? 110 : 100, C},
        {QStringLiteral("单位净值"), 4, 57, R},     {QStringLiteral("累计净值"), 4, 57, R},
        {QStringLiteral("单位净值"), 5, 57, R},     {QStringLiteral("累计净值"), 5, 57, R},
        {QStringLiteral("增长值"), -1, 58, R},      {QStringLiteral("增长率"), -1, 55, R},
    };
    // Appended as column 10, right after colGrowthRate (9), so DeleteColumn below points at it and
    // the status columns move to 11–13.
    if (WithDelete) d.Columns.push_back({QString(), -1, 30, C});
    d.AddStatusColumns(QStringLiteral("购买状态"), QStringLiteral("赎回状态"), 70, 57, Qt::AlignLeft | Qt::AlignVCenter);
    d.BandCaptions = {QString(), QString(), QString(), QString(), QStringLiteral("当日净值"), QStringLiteral("前一日净值")};
    d.DateBand1 = 4;   // the header bands: 0..3 single columns, then the two date bands
    d.DateBand2 = 5;
    // PaintCell colours both of these columns red for a growth value at or above zero and green
    // below it, unless either shows "-".
    d.GrowthValueColumn = TFundSSJJJZFrame::colGrowthValue;
    d.GrowthRateColumn = TFundSSJJJZFrame::colGrowthRate;
    if (WithDelete) d.DeleteColumn = TFundSSJJJZFrame::colGrowthRate + 1;
    d.Headers = {QStringLiteral("序号"),         QStringLiteral("搜索"),         QStringLiteral("基金代码"),
                 QStringLiteral("基金简称"),     QStringLiteral("基金单位净值"), QStringLiteral("基金累计净值"),
                 QStringLiteral("基金单位净值"), QStringLiteral("基金累计净值"), QStringLiteral("增长值"),
                 QStringLiteral("增长率")};
    // The empty heading keeps the headings in step with the delete column, since an export takes
    // every table column when ExportColumns is empty.
    if (WithDelete) d.Headers << QString();
    d.Headers << QStringLiteral("基金类型") << QStringLiteral("购买状态") << QStringLiteral("赎回状态");
    return d;
}

TMarketDesign DailyFundTableDesign(const QString& TodayBand, const QString& PrevBand) {
    TMarketDesign d;
    d.FrameWidth = 797;
    d.Label2 = WatchHintText();
    d.Label1 = ZeroNavNoteText();
    d.Columns = {{QStringLiteral("序号"), -1, 30, C},
                 {QStringLiteral("雷达"), -1, 30, C},
                 {QStringLiteral("基金代码"), -1, 55, C},
                 {QStringLiteral("基金简称"), -1, 100, C}};
    d.BandCaptions = {QString(), QString(), QString(), QString(), TodayBand, PrevBand};
    d.NameOpensNetValue = false;
    d.Headers = {QStringLiteral("序号"), QStringLiteral("搜索"), QStringLiteral("基金代码"), QStringLiteral("基金简称")};
    d.ExcelWidths = {4, 4, 10, 16};
    return d;
}

namespace {
// The first line of the exports: title (ending in a tab), three tabs, band text, two tabs, band text, tab.
QString FirstLine(const QString& Title, const QString& Band1, const QString& Band2) {
    // The title's own tab and these three put Band1 in field 4, the first unit-value column. The
    // next two tabs put Band2 in field 6, over the day before's values.
    return Title + QStringLiteral("\t\t\t") + Band1 + QStringLiteral("\t\t") + Band2 + QStringLiteral("\t");
}

TMarketDesign SSJJJZDesign() {
    TMarketDesign d = NetValueTableDesign(false);
    d.ObjectName = QStringLiteral("FundSSJJJZFrame");
    d.Title = QStringLiteral(" 基金每日净值排序 ");
    d.FrameWidth = 817;
    d.Label1 = ZeroNavNoteText();
    const QString band1 = QStringLiteral("       当日净值  "), band2 = QStringLiteral("      前一日净值");
    d.BoardConfirm = QStringLiteral("您确定要将基金净值排名数据复制到剪贴板中？");
    d.BoardDone = QStringLiteral("实时净值排名数据已经复制到剪贴板中，你现在可以粘贴至其它地方！");
    d.ExcelConfirm = QStringLiteral("您确定要将基金净值排名数据导出至EXCEL表中？");
    d.BoardLine1 = FirstLine(QStringLiteral("Tirrowan基金净值数据表\t"), band1, band2);
    d.ExcelLine1 = FirstLine(QStringLiteral("Tirrowan基金净值数据Excel表\t"), band1, band2);
    // One width per exported column: the ten table columns and the three status columns, as this
    // design adds no delete column.
    d.ExcelWidths = {4, 4, 10, 16, 12, 12, 12, 12, 8, 8, 12, 8, 8};
    return d;
}
}  // namespace

// The true flag goes to the data item as its LoadWatched setting.
TFundSSJJJZFrame::TFundSSJJJZFrame(QWidget* Owner) : TFundSSJJJZFrame(Owner, SSJJJZDesign(), true) {}

TFundSSJJJZFrame::TFundSSJJJZFrame(QWidget* Owner, const TMarketDesign& Design, bool LoadWatched)
    : TNetValueFrame(Owner, Design, LoadWatched) {}
