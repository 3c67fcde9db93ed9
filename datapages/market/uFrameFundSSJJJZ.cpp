#include "market/uFrameFundSSJJJZ.h"

#include "window/uPageRegistry.h"

namespace {
TPageRegistrar reg(26, MakePageEntry<TFundSSJJJZFrame>());

const Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment C = Qt::AlignCenter;
}  // namespace

TMarketDesign NetValueTableDesign(bool WithDelete) {
    TMarketDesign d;
    d.Label2 = QString(19, QLatin1Char(' ')) + QStringLiteral("双击光标所在行即可将此基金加入您在投资管理中所设定的\"我所关注的基金\"列表中");
    d.Columns = {
        {QStringLiteral("序号"), -1, 32, C},        {QStringLiteral("雷达"), -1, 32, C},
        {QStringLiteral("基金代码"), -1, 57, C},    {QStringLiteral("基金简称"), -1, WithDelete ? 110 : 100, C},
        {QStringLiteral("单位净值"), 4, 57, R},     {QStringLiteral("累计净值"), 4, 57, R},
        {QStringLiteral("单位净值"), 5, 57, R},     {QStringLiteral("累计净值"), 5, 57, R},
        {QStringLiteral("增长值"), -1, 58, R},      {QStringLiteral("增长率"), -1, 55, R},
    };
    if (WithDelete) d.Columns.push_back({QString(), -1, 30, C});
    d.Columns.push_back({QStringLiteral("基金类型"), -1, 70, C});
    d.Columns.push_back({QStringLiteral("购买状态"), -1, 57, C});
    d.Columns.push_back({QStringLiteral("赎回状态"), -1, 57, C, Qt::AlignLeft | Qt::AlignVCenter});
    d.BandCaptions = {QString(), QString(), QString(), QString(), QStringLiteral("当日净值"), QStringLiteral("前一日净值")};
    d.DateBand1 = 4;   // the header bands: 0..3 single columns, then the two date bands
    d.DateBand2 = 5;
    d.GrowthValueColumn = TFundSSJJJZFrame::colGrowthValue;
    d.GrowthRateColumn = TFundSSJJJZFrame::colGrowthRate;
    const int first = WithDelete ? TFundSSJJJZFrame::colGrowthRate + 2 : TFundSSJJJZFrame::colGrowthRate + 1;
    if (WithDelete) d.DeleteColumn = TFundSSJJJZFrame::colGrowthRate + 1;
    d.TypeColumn = first;
    d.PurchaseColumn = first + 1;
    d.RedeemColumn = first + 2;
    d.Headers = {QStringLiteral("序号"),         QStringLiteral("搜索"),         QStringLiteral("基金代码"),
                 QStringLiteral("基金简称"),     QStringLiteral("基金单位净值"), QStringLiteral("基金累计净值"),
                 QStringLiteral("基金单位净值"), QStringLiteral("基金累计净值"), QStringLiteral("增长值"),
                 QStringLiteral("增长率")};
    if (WithDelete) d.Headers << QString();
    d.Headers << QStringLiteral("基金类型") << QStringLiteral("购买状态") << QStringLiteral("赎回状态");
    return d;
}

namespace {
// The first line of the exports: title (ending in a tab), three tabs, band text, two tabs, band text, tab.
QString FirstLine(const QString& Title, const QString& Band1, const QString& Band2) {
    return Title + QStringLiteral("\t\t\t") + Band1 + QStringLiteral("\t\t") + Band2 + QStringLiteral("\t");
}

TMarketDesign SSJJJZDesign() {
    TMarketDesign d = NetValueTableDesign(false);
    d.ObjectName = QStringLiteral("FundSSJJJZFrame");
    d.Title = QStringLiteral(" 基金每日净值排序 ");
    d.FrameWidth = 817;
    d.Label1 = QStringLiteral("提示：如果基金当日的净值显示为零表明尚未更新净值或者当日该基金没有公布净值而并非表明其净值为零。着色行为您所关注的基金信\r"
                              "息。点击“基金代码”列可查看该基金的销售机构信息。");
    const QString band1 = QStringLiteral("       当日净值  "), band2 = QStringLiteral("      前一日净值");
    d.BoardConfirm = QStringLiteral("您确定要将基金净值排名数据复制到剪贴板中？");
    d.BoardDone = QStringLiteral("实时净值排名数据已经复制到剪贴板中，你现在可以粘贴至其它地方！");
    d.ExcelConfirm = QStringLiteral("您确定要将基金净值排名数据导出至EXCEL表中？");
    d.BoardLine1 = FirstLine(QStringLiteral("Tirrowan基金净值数据表\t"), band1, band2);
    d.ExcelLine1 = FirstLine(QStringLiteral("Tirrowan基金净值数据Excel表\t"), band1, band2);
    d.ExcelWidths = {4, 4, 10, 16, 12, 12, 12, 12, 8, 8, 12, 8, 8};
    return d;
}
}  // namespace

TFundSSJJJZFrame::TFundSSJJJZFrame(QWidget* Owner) : TFundSSJJJZFrame(Owner, SSJJJZDesign(), true) {}

TFundSSJJJZFrame::TFundSSJJJZFrame(QWidget* Owner, const TMarketDesign& Design, bool LoadWatched)
    : TNetValueFrame(Owner, Design, LoadWatched) {}
