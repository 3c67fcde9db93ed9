/*
 * Shows a fund's brokerage seats for one report date: a table with an amount and a share for each
 * of five kinds of trading, and a pie of the seats' shares for the chosen kind. FillDateList
 * resets the table, the pie and the kind before refilling the period list. FillData fills the
 * table under the data item's lock, sizes the table panel and draws the pie of kind 0. The kind
 * comes from the combo or from a band caption, and both routes end in DrawPie, which also records
 * which seat each slice shows. A hint panel opens from the "绘图说明" label and closes through its
 * button, its close label or any fill.
 */
#include "series/uFrameFundCPTJ.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/uF10Grid.h"
#include "kit/uFloatPanel.h"
#include "items/uFundSeriesDataItems.h"
#include "kit/uPageColors.h"
#include "kit/uPageFormat.h"
#include "kit/uSliceColors.h"
#include "kit/uPageRegistry.h"

namespace {
constexpr int PageWidth = 900;
// This is the table panel's height when there are no seats, before the first fill and whenever
// FillData finds none.
constexpr int InfoEmptyHeight = 86;
// The caption and bottom strip heights are added to the rows' bottom in LayoutPage.
constexpr int InfoCaptionHeight = 20;
constexpr int InfoBottomHeight = 8;
// The legend beside the pie has about 300 px for a line: a seat name takes at most this much,
// its share the rest.
constexpr int LegendNameWidth = 220;

// The index order here is the kind number used by ShareOf, the combo's items and the table bands 1
// to 5.
const char* const kKinds[] = {"股票国债成交", "股票成交", "国债成交", "回购成交", "佣金"};

const char* const kHintLines[] = {
    "    本图显示的是本基金在不同席位上交易的情况，用户可",
    "以通过点击图表左上方的下拉菜单或者点击下方表格的蓝色",
    "字体的表头可以分别查看基金在指定报告期内在不同券商席",
    "位上交易各类证券的分类统计。",
};

// Any kind other than 0 to 3 falls through to the commission share; DrawPie only passes 0 to 4.
float ShareOf(const TFundCPTJ& Seat, int Kind) {
    switch (Kind) {
    case 0: return Seat.TotalRatio;
    case 1: return Seat.StockRatio;
    case 2: return Seat.BondRatio;
    case 3: return Seat.RepoRatio;
    default: return Seat.CommissionRatio;
    }
}
}  // namespace

TFundCPTJFrame::TFundCPTJFrame(QWidget* Owner) : TReportPeriodFrame(Owner) {
    setObjectName(QStringLiteral("FundCPTJFrame"));
    setFixedWidth(PageWidth);
    EmptyListText = QStringLiteral("时间列表为空");
    pnlTitle = AddStrip(QStringLiteral("pnlTitle"), QStringLiteral(" 基金操盘统计 "), false);
    pnlTitle->setFixedHeight(33);
    AddPeriodCombo(pnlTitle, QStringLiteral(" 报告日期 "));

    // The pie of one kind, its legend (each seat with its share of the pie) on the right.
    pnlChart = AddPanel(QStringLiteral("pnlChart"), false);
    pnlChart->setFixedHeight(224);
    chrPercent = new QChartView(pnlChart);
    chrPercent->setObjectName(QStringLiteral("chrPercent"));
    chrPercent->setRenderHint(QPainter::Antialiasing);
    chrPercent->chart()->setAnimationOptions(QChart::NoAnimation);
    chrPercent->chart()->setBackgroundRoundness(0);
    chrPercent->chart()->setMargins(QMargins(2, 24, 2, 2));
    chrPercent->chart()->legend()->setAlignment(Qt::AlignRight);
    QFont lf = font();
    lf.setPixelSize(12);
    chrPercent->chart()->legend()->setFont(lf);
    auto* cl = new QVBoxLayout(pnlChart);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(chrPercent);
    auto* chooser = new QWidget(pnlChart);
    chooser->setObjectName(QStringLiteral("pnlChooser"));
    auto* ch = new QHBoxLayout(chooser);
    ch->setContentsMargins(0, 0, 0, 0);
    auto* typeLabel = new QLabel(QStringLiteral(" 分类查看 "), chooser);
    typeLabel->setObjectName(QStringLiteral("lblType"));
    ComboTypeList = new QComboBox(chooser);
    ComboTypeList->setObjectName(QStringLiteral("ComboTypeList"));
    for (const char* k : kKinds) ComboTypeList->addItem(QString::fromUtf8(k));
    ComboTypeList->setCurrentIndex(0);
    ComboTypeList->setFixedWidth(120);
    ch->addWidget(typeLabel);
    ch->addWidget(ComboTypeList);
    chooser->adjustSize();
    chooser->move(8, 2);
    WatchKeys(ComboTypeList);
    // activated fires only on a user's choice, not on setCurrentIndex. Code that sets the index
    // itself must therefore call ComboTypeListChange, as FillData and TLInfoBandClick do.
    connect(ComboTypeList, &QComboBox::activated, this, [this](int) { ComboTypeListChange(); });
    Label2 = new QLabel(QStringLiteral("绘图说明"), pnlChart);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->adjustSize();
    // adjustSize has to run first so that the label's width is known for right-aligning it 10 px
    // from the page edge.
    Label2->move(PageWidth - Label2->width() - 10, 6);
    // A release on the label is caught in eventFilter and opens the hint.
    Label2->installEventFilter(this);

    pnlTop2 = AddPanel(QStringLiteral("pnlTop2"), false);
    pnlTop2->setFixedHeight(40);
    auto* t2 = new QHBoxLayout(pnlTop2);
    t2->setContentsMargins(2, 0, 2, 0);
    t2->addWidget(MakeTitleMark(pnlTop2));
    t2->addStretch(1);
    pnlTop1 = AddPanel(QStringLiteral("pnlTop1"), false);
    pnlTop1->setFixedHeight(10);

    pnlInfo = AddPanel(QStringLiteral("pnlInfo"));
    auto* iv = new QVBoxLayout(pnlInfo);
    iv->setContentsMargins(0, 0, 0, 0);
    iv->setSpacing(0);
    lblInfoCaption = new QLabel(QStringLiteral("  点击下方表头的链接可以切换上方的图例"), pnlInfo);
    lblInfoCaption->setObjectName(QStringLiteral("lblInfoCaption"));
    lblInfoCaption->setFixedHeight(InfoCaptionHeight);
    iv->addWidget(lblInfoCaption);
    TLInfo = new TF10Grid(pnlInfo, QStringLiteral("TLInfo"));
    // The seat's name wraps: its column gives way first when the window narrows, so the ten
    // figure columns keep their room (a Latin font's wider digits included) without a sideways
    // scroll bar.
    QList<int> widths{150};
    QStringList titles{QStringLiteral("操盘场所")};
    QVector<TBand> bands{TBand{QString(), 0, 1}};
    // Captions that switch the pie: blue and underlined, two of them in a lighter blue.
    const uint32_t bandColours[] = {16711680, 16612439, 16612439, 16711680, 16711680};
    // Band k + 1 spans columns 1 + 2k and 2 + 2k. For example, k = 2 covers columns 5 and 6, the
    // treasury amount and share, so band number minus one is the kind.
    for (int k = 0; k < 5; ++k) {
        widths << 80 << 60;
        titles << QStringLiteral("金额(万元)") << QStringLiteral("比例");
        bands << TBand{QString::fromUtf8(kKinds[k]), 1 + 2 * k, 2, WinColor(bandColours[k]), true};
    }
    TLInfo->SetColumns(widths, titles);
    TLInfo->SetBands(bands, true);
    TLInfo->SetColumnAlignment(0, Qt::AlignCenter);
    for (int c = 1; c < 11; ++c) TLInfo->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    TLInfo->Rules.DashZero = false;
    TLInfo->Rules.DashEmpty = false;
    TLInfo->SetNoScrollBars();
    WatchTable(TLInfo);
    connect(TLInfo->Bands(), &TBandedHeader::BandClicked, this, [this](int Band) { TLInfoBandClick(Band); });
    iv->addWidget(TLInfo, 1);
    pnlInfoBottom = new QWidget(pnlInfo);
    pnlInfoBottom->setObjectName(QStringLiteral("pnlInfoBottom"));
    pnlInfoBottom->setFixedHeight(InfoBottomHeight);
    iv->addWidget(pnlInfoBottom);
    // The starting height is the empty one; LayoutPage replaces it once rows exist.
    pnlInfo->setFixedHeight(InfoEmptyHeight);
    pnlFrameBottom = AddBottom(QString(), 109);

    TFloatPanel fp = MakeFloatPanel(this, QStringLiteral("绘图说明："), QStringLiteral("HintHideBtn"), QStringLiteral("pnlHintClose"));
    pnlHint = fp.Panel;
    pnlHint->setObjectName(QStringLiteral("pnlHint"));
    HintHideBtn = fp.CloseButton;
    HintMemo = new QPlainTextEdit(pnlHint);
    HintMemo->setObjectName(QStringLiteral("HintMemo"));
    HintMemo->setReadOnly(true);
    QStringList lines;
    for (const char* l : kHintLines) lines << QString::fromUtf8(l);
    HintMemo->setPlainText(lines.join('\n'));
    fp.Body->addWidget(HintMemo);
    pnlHint->setGeometry(PageWidth - 440, 50, 420, 170);
    // The close label is matched by its object name, "pnlHintClose", in eventFilter.
    fp.CloseLabel->installEventFilter(this);
    connect(HintHideBtn, &QToolButton::clicked, this, [this] { HintHideBtnClick(); });
    pnlHint->hide();

    FItem = CreatePeriodItem<TFundCPTJDataItem>();
    // A kind of -1 only clears the chart, so the page starts with an empty pie.
    DrawPie(-1);
    LayoutFrame();
}

bool TFundCPTJFrame::eventFilter(QObject* Watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease && Watched == Label2) {
        Label2Click();
        // Returning true consumes the release, so the base filter never sees it.
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease && Watched->objectName() == QStringLiteral("pnlHintClose")) {
        HintHideBtnClick();
        return true;
    }
    return TReportPeriodFrame::eventFilter(Watched, e);
}

void TFundCPTJFrame::Label2Click() {
    pnlHint->show();
    pnlHint->raise();
}

void TFundCPTJFrame::HintHideBtnClick() { pnlHint->hide(); }

void TFundCPTJFrame::FillDateList() {
    pnlHint->hide();
    TLInfo->clear();
    ClearPie();
    // The kind goes back to the first, without a signal, for the next FillData.
    ComboTypeList->setCurrentIndex(0);
    FillCombo();
}

void TFundCPTJFrame::FillData() {
    pnlHint->hide();
    TLInfo->clear();
    ClearPie();
    ComboTypeList->setCurrentIndex(0);
    bool hasSeats;
    uint32_t lead;
    {
        std::lock_guard<std::recursive_mutex> g(FItem->Lock());
        const TFundCPTJData& d = FItem->Data;
        // Repaints stay off while the rows are added one by one. They come back on before the lock
        // is released.
        TLInfo->setUpdatesEnabled(false);
        for (const TFundCPTJ& s : d.Seats)
            TLInfo->AddRow({PageText::Text(s.Seat), PageText::N(s.TotalAmount), PageText::Percent(s.TotalRatio),
                            PageText::N(s.StockAmount), PageText::Percent(s.StockRatio), PageText::N(s.BondAmount),
                            PageText::Percent(s.BondRatio), PageText::N(s.RepoAmount), PageText::Percent(s.RepoRatio),
                            PageText::N(s.Commission), PageText::Percent(s.CommissionRatio)});
        TLInfo->setUpdatesEnabled(true);
        // Both values are copied out so that the layout and no-data steps below run without the
        // lock.
        hasSeats = !d.Seats.empty();
        lead = d.Lead;
    }
    // Without seats, the pie stays cleared and the panel keeps its empty height. Otherwise the
    // panel is fitted to the rows, and the pie of the current kind, 0 after the reset, is drawn.
    if (!hasSeats) {
        pnlInfo->setFixedHeight(InfoEmptyHeight);
    } else {
        LayoutPage();
        ComboTypeListChange();
    }
    ApplyNoDataRule(hasSeats, lead, pnlInfo);
}

void TFundCPTJFrame::LayoutPage() {
    // Without rows there is nothing to measure, so the panel keeps its height.
    if (TLInfo->topLevelItemCount() == 0) return;
    TLInfo->doItemsLayout();
    // For example, rows ending at 200 px give 200 + 15 + 20 + 8 = 243 px.
    pnlInfo->setFixedHeight(TLInfo->RowsBottom() + 15 + InfoCaptionHeight + InfoBottomHeight);
    LayoutFrame();
}

void TFundCPTJFrame::ComboTypeListChange() {
    const int i = ComboTypeList->currentIndex();
    // The index is -1 only when the combo has no items; then the chart keeps its current contents.
    if (i >= 0) DrawPie(i);
}

void TFundCPTJFrame::TLInfoBandClick(int Band) {
    // Band 0 is the seat-name column and switches nothing.
    if (Band < 1 || Band > 5) return;
    ComboTypeList->setCurrentIndex(Band - 1);
    ComboTypeListChange();
}

void TFundCPTJFrame::ClearPie() {
    QChart* chart = chrPercent->chart();
    // removeAllSeries deletes the series objects, so PercentPie is nulled here to avoid keeping a
    // deleted pointer.
    chart->removeAllSeries();
    PercentPie = nullptr;
    FSliceSeats.clear();
}

void TFundCPTJFrame::DrawPie(int Kind) {
    ClearPie();
    // The chart is cleared first, so a kind outside 0 to 4 leaves it empty rather than stale.
    if (Kind < 0 || Kind > 4) return;
    struct TSlice {
        int Seat;
        double Share;
        QString Label;
    };
    QList<TSlice> slices;
    {
        std::lock_guard<std::recursive_mutex> g(FItem->Lock());
        const std::vector<TFundCPTJ>& seats = FItem->Data.Seats;
        for (size_t j = 0; j < seats.size(); ++j) {
            const float share = ShareOf(seats[j], Kind);
            // Only a positive share gets a slice; NaN and negatives get none.
            if (share > 0) slices.append({int(j), double(share), PageText::Text(seats[j].Seat) + QStringLiteral("  ")});
        }
    }
    double total = 0;
    // The total counts only the positive shares, so the legend gives each seat's part of the drawn
    // pie. For example, shares 30 and 10 give a total of 40, shown as 75% and 25%.
    for (const TSlice& s : slices) total += s.Share;
    // A new series each time: the chart's theme colours every slice as the series joins the
    // chart; the table's colours then replace those of the first thirty seats.
    auto* pie = new QPieSeries();
    pie->setObjectName(QStringLiteral("PercentPie"));
    pie->setPieSize(0.8);
    for (const TSlice& s : slices) pie->append(s.Label, s.Share);
    chrPercent->chart()->addSeries(pie);
    PercentPie = pie;
    // The markers come in the order the slices were appended, so marker i belongs to slices[i].
    const QList<QLegendMarker*> markers = chrPercent->chart()->legend()->markers(pie);
    const QFontMetrics legendMetrics(chrPercent->chart()->legend()->font());
    for (int i = 0; i < int(slices.size()); ++i) {
        QPieSlice* slice = pie->slices().at(i);
        const QColor c = PieSliceColor(slices[i].Seat);
        // An invalid colour from PieSliceColor leaves the theme's colour on that slice.
        if (c.isValid()) slice->setBrush(c);
        slice->setBorderColor(Qt::white);
        FSliceSeats.append(slices[i].Seat);
        // The legend shows each seat's part of the pie; without slices there is no sum to divide by.
        // A long seat name is shortened in the middle so that the legend never cuts the share.
        if (i < markers.size() && total > 0)
            markers[i]->setLabel(legendMetrics.elidedText(slices[i].Label.trimmed(), Qt::ElideMiddle, LegendNameWidth) +
                                 QStringLiteral("  ") + PageText::Percent(slices[i].Share / total * 100.0));
    }
    // Forces a repaint, since the legend labels were changed after the series was added.
    chrPercent->chart()->update();
}

// Registered by class name, not by a page number.
[[maybe_unused]] static TPageRegistrar regCPTJ("TFundCPTJFrame", MakePageEntry<TFundCPTJFrame>());
