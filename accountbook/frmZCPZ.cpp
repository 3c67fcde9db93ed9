/*
 * Shows the account's asset allocation: a pie of the ten largest holdings plus an "other" slice,
 * above a table of every holding, with two radio buttons that switch the percentages between
 * market value and shares. Entry stores the account prefix and draws by market value. Each draw
 * reloads the holdings through FoldHoldings, applies the newest net values, turns each holding's
 * measure into a percent in AccNav and sorts, then fills the table and the pie. Clicks on the
 * name, code and radar columns call three replaceable callbacks. The radio buttons sit at
 * hand-placed positions recomputed on each resize.
 */
#include "frmZCPZ.h"

#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

#include "MessageService.h"
#include "uColumnFit.h"
#include "base/uFormat.h"
#include "uHoldings.h"
#include "uPluginLauncher.h"
#include "base/uTimeUtils.h"
#include "uWebSearch.h"
#include "uQuendalServices.h"

namespace {
QString Q(const std::string& Text) { return QString::fromStdString(Text); }

// Colours by rank 0..9; Slices takes at most ten holdings, so the index stays in range.
const QColor SliceColours[10] = {{244, 164, 96}, {162, 205, 90}, {191, 205, 221}, {255, 193, 37}, {255, 165, 0},
                                 {255, 140, 105}, {80, 150, 226}, {255, 97, 51},  {250, 128, 114}, {255, 218, 185}};
const QColor OtherColour(221, 221, 221);
// Shown in place of a zero net value or zero shares, and of a market value when either is not
// positive.
const QString NoValue = QStringLiteral("―");
}  // namespace

TZCPZ::TZCPZ(QWidget* Owner) : QDialog(Owner) {
    setObjectName("ZCPZ");
    setWindowTitle("资产配置");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* split = new QSplitter(Qt::Vertical, this);
    auto* chart = new QChart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignRight);
    StockPie = new QPieSeries();
    StockPie->setObjectName("StockPie");
    StockPie->setPieSize(0.8);
    chart->addSeries(StockPie);
    chrJZZB = new QChartView(chart, split);
    chrJZZB->setObjectName("chrJZZB");
    chrJZZB->setRenderHint(QPainter::Antialiasing);
    chrJZZB->setMinimumHeight(220);

    auto* lower = new QWidget(split);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    pnlHint = new QLabel(lower);
    pnlHint->setObjectName("pnlHint");
    pnlHint->setTextFormat(Qt::PlainText);
    pnlHint->setContentsMargins(8, 4, 0, 4);
    lowerLayout->addWidget(pnlHint);
    TLInfo = new QTreeWidget(lower);
    TLInfo->setObjectName("TLInfo");
    TLInfo->setRootIsDecorated(false);
    TLInfo->setUniformRowHeights(true);
    TLInfo->setColumnCount(ColumnCount);
    TLInfo->setHeaderLabels({"基金名称", "基金代码", "雷达", "单位净值", "持有份额", "持有市值", "比例(按市值)"});
    TLInfo->setColumnWidth(colName, 140);
    for (int c = colCode; c < ColumnCount; ++c) TLInfo->setColumnWidth(c, 100);
    KeepColumnsFitted(TLInfo);
    TLInfo->setStyleSheet("QTreeView::item:selected { background: #ffff00; color: black; }");
    lowerLayout->addWidget(TLInfo, 1);
    pnlRadio = new QWidget(lower);
    pnlRadio->setObjectName("pnlRadio");
    pnlRadio->setFixedHeight(32);
    RadioShiZhi = new QRadioButton("显示比例(按市值)", pnlRadio);
    RadioShiZhi->setObjectName("RadioShiZhi");
    RadioShiZhi->setChecked(true);
    RadioShiZhi->adjustSize();
    RadioFenEr = new QRadioButton("显示比例(按份额)", pnlRadio);
    RadioFenEr->setObjectName("RadioFenEr");
    RadioFenEr->adjustSize();
    lowerLayout->addWidget(pnlRadio);
    split->addWidget(chrJZZB);
    split->addWidget(lower);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    // TLInfoClick checks each callback before calling it, so an empty callback makes its column
    // inert.
    ShowSales = [](const std::string& Code, const std::string& Name) { ShowFundSalesForm(Code, Name); };
    ShowNetValue = [](const std::string& Code, const std::string& Name) { ShowFundNetValueForm(Code, Name); };
    SearchWeb = [](const std::string&, const std::string& Name) { SearchWebForFund(Name); };

    connect(RadioShiZhi, &QRadioButton::clicked, this, &TZCPZ::RadioShiZhiClick);
    connect(RadioFenEr, &QRadioButton::clicked, this, &TZCPZ::RadioFenErClick);
    connect(TLInfo, &QTreeWidget::itemClicked, this, &TZCPZ::TLInfoClick);

    // A screen wider than 800 or taller than 600 gives three quarters of it, e.g. 1920x1080 gives
    // 1440x810; otherwise the dialog is 760x560.
    const QScreen* screen = this->screen();
    if (screen && (screen->size().width() > 800 || screen->size().height() > 600))
        resize(screen->size().width() * 3 / 4, screen->size().height() * 3 / 4);
    else
        resize(760, 560);
    // The radio buttons are placed by hand, not by a layout, so they are positioned once here
    // before any resize event.
    FormResize();
}

void TZCPZ::resizeEvent(QResizeEvent* Event) {
    QDialog::resizeEvent(Event);
    FormResize();
}

void TZCPZ::FormResize() {
    const int w = width();
    // With width 800 and a radio 120 wide, the first sits at x 170 and a second of equal width at
    // x 453.
    RadioShiZhi->move((w - RadioShiZhi->width()) / 4, 6);
    RadioFenEr->move((w - RadioFenEr->width()) * 2 / 3, 6);
}

void TZCPZ::Entry(const std::string& Prefix) {
    AccountPrefix = Prefix;
    RadioShiZhi->setChecked(true);
    RadioShiZhiClick();
}

void TZCPZ::RadioShiZhiClick() { Show(false); }
void TZCPZ::RadioFenErClick() { Show(true); }

bool TZCPZ::Allocate(TArrCCMXRecord& Holdings, bool ByShares) {
    // By shares the measure is the share count; by market value it is net value times shares.
    auto measure = [ByShares](const TCCMXRecord& h) { return ByShares ? h.Shares : h.Nav * h.Shares; };
    double total = 0;
    for (const TCCMXRecord& h : Holdings) total += measure(h);
    // A total that is zero, negative or NaN makes Show return before it fills the table and the
    // pie.
    if (!(total > 0)) return false;
    // AccNav is overwritten with the percent: 300 of a 1200 total gives 25.
    for (TCCMXRecord& h : Holdings) h.AccNav = measure(h) * 100 / total;
    // Slices takes the first ten holdings in the order left here.
    SortHoldings(Holdings, static_cast<int>(Holdings.size()) - 1, 12);
    return true;
}

std::vector<TZCPZ::TSlice> TZCPZ::Slices(const TArrCCMXRecord& Holdings) {
    std::vector<TSlice> slices;
    double sum = 0;
    // Ten holdings summing to 95.5 leave an "other" slice of 4.5. A sum of 99.999 leaves 0.001,
    // which rounds to 0.00 and adds no slice.
    for (size_t i = 0; i < Holdings.size() && i < 10; ++i) {
        slices.push_back({Q(Holdings[i].Name) + "  ", Holdings[i].AccNav, SliceColours[i]});
        sum += Holdings[i].AccNav;
    }
    // The rest of the pie, unless it shows as 0.00% (shares that add up to 100 but for rounding).
    if (sum < 100 && !RoundsToZero(100 - sum, 2)) slices.push_back({"其它  ", 100 - sum, OtherColour});
    return slices;
}

void TZCPZ::Show(bool ByShares) {
    TLInfo->clear();
    try {
        // On a load error the message is shown and the holdings are emptied, so Allocate fails and
        // nothing is drawn.
        Holdings = FoldHoldings(AccountPrefix);
    } catch (const std::exception& e) {
        Holdings.clear();
        MessageService::current().error(AccountFileErrorText(e));
    }
    // A result of 0 or less leaves the hint's previous text.
    const int32_t date = ::ApplyLatestNav(Holdings);
    if (date > 0) {
        const std::string text = TTimeUtil::DateToText(TTimeUtil::IntToDate(date));
        pnlHint->setText(Q("最新净值的日期是：" + (text.empty() ? std::string("-") : text)));
    }
    if (!Allocate(Holdings, ByShares)) return;
    TLInfo->headerItem()->setText(colPercent, ByShares ? "比例(按份额)" : "比例(按市值)");
    QFont link = TLInfo->font();
    link.setUnderline(true);
    for (const TCCMXRecord& h : Holdings) {
        auto* item = new QTreeWidgetItem(TLInfo);
        item->setText(colName, Q(h.Name));
        item->setText(colCode, Q(h.Code));
        item->setText(colRadar, "搜索");
        item->setText(colNav, h.Nav == 0 ? NoValue : Q(FormatF(h.Nav, 4)));
        item->setText(colShares, h.Shares == 0 ? NoValue : Q(FormatF(h.Shares, 2)));
        item->setText(colMarketValue, h.Shares > 0 && h.Nav > 0 ? Q(FormatF(h.Shares * h.Nav, 2)) : NoValue);
        item->setText(colPercent, Q(FormatF(h.AccNav, 2)) + "%");
        // The name, code and radar columns look like links because TLInfoClick acts on clicks in
        // them.
        for (int c = colName; c <= colRadar; ++c) {
            item->setForeground(c, QColor(0, 0, 255));
            item->setFont(c, link);
        }
        for (int c = colNav; c < ColumnCount; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    StockPie->clear();
    for (const TSlice& s : Slices(Holdings)) {
        // The legend shows each slice's share beside its name.
        QPieSlice* slice = StockPie->append(s.Label + Q(FormatF(s.Percent, 2)) + "%", s.Percent);
        slice->setColor(s.Colour);
        slice->setLabelVisible(false);
    }
    chrJZZB->chart()->setTitle(ByShares ? "持仓基金组合中前十大基金份额占总份额比例(按份额)"
                                        : "持仓基金组合中前十大基金市值占总市值比例(按市值)");
}

void TZCPZ::TLInfoClick(QTreeWidgetItem* Item, int Column) {
    // A click on an empty cell does nothing.
    if (!Item || Item->text(Column).isEmpty()) return;
    const std::string code = Item->text(colCode).toStdString();
    const std::string name = Item->text(colName).toStdString();
    switch (Column) {
        case colName:
            if (ShowSales) ShowSales(code, name);
            break;
        case colCode:
            if (ShowNetValue) ShowNetValue(code, name);
            break;
        case colRadar:
            if (SearchWeb) SearchWeb(code, name);
            break;
        default: break;
    }
}
