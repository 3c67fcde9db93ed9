/*
 * Builds the fund overview page: a title strip with the code field, a panel of two fixed-row
 * tables, a second title strip, a panel of three fixed-row tables, and a bottom spacer, all
 * stacked with no spacing. The constructor creates the page's data item. A change of the item's
 * date list posts WM_F10_DATELIST, and WMF10DateList then rewrites only the value columns while
 * the item's lock is held. LayoutPanels, also run through LayoutPage, sizes the two panels from
 * the window and from the rows their tables need, then fixes the frame's height to the sum of its
 * parts.
 */
#include "profile/uFrameFundJJGK.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <mutex>

#include "kit/uF10Grid.h"
#include "base/uFormat.h"
#include "items/uFundProfileDataItems.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"

namespace {

constexpr int FrameWidth = 681;

// Builds a fixed-height strip holding a title mark and then a caption label, handing the label
// back through label so the caller keeps the pointer. The strip's layout is a QHBoxLayout, which
// callers cast back to append a code field or a stretch.
QFrame* TitleStrip(QWidget* parent, const char* name, QLabel*& label, const char* labelName, const QString& caption) {
    auto* p = new QFrame(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setFixedHeight(23);
    auto* h = new QHBoxLayout(p);
    h->setContentsMargins(2, 0, 2, 0);
    h->setSpacing(2);
    h->addWidget(TChildBaseFrame::MakeTitleMark(p));
    label = TChildBaseFrame::MakeTitleLabel(p, QString::fromLatin1(labelName), caption);
    h->addWidget(label);
    return p;
}

// Creates a table with the given column widths, one band caption and fixed rows. The columns
// listed in labels hold the captions, and the empty strings beside them are the value cells that
// WMF10DateList fills.
TF10Grid* MakeTable(QWidget* parent, const char* name, const QList<int>& widths, const QString& band,
                    const std::set<int>& labels, const QList<QStringList>& rows) {
    auto* g = new TF10Grid(parent, QString::fromLatin1(name));
    g->SetColumns(widths);
    // Rows and bands 1 pixel higher than their text: with the tables' usual 5 the page's 24
    // rows and 5 bands, all shown at once, ended about 100 pixels below the window maximised on
    // a 1280 x 800 screen (116 pixels less now).
    g->Rules.RowPadding = 1;
    g->Bands()->RowPadding = 1;
    g->SetBand(band, false);
    g->Rules.LabelColumns = labels;
    g->SetNoScrollBars();
    g->SetFixedRows(rows);
    return g;
}

}  // namespace

TFundJJGKFrame::TFundJJGKFrame(QWidget* Owner) : TChildBaseFrame(Owner) {
    setObjectName(QStringLiteral("FundJJGKFrame"));
    setFixedWidth(FrameWidth);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    RzPanel2 = TitleStrip(this, "RzPanel2", lblStock, "lblStock", QStringLiteral(" 基金概况 "));
    // The cast holds because TitleStrip gives its strip a QHBoxLayout.
    AddCodeField(static_cast<QHBoxLayout*>(RzPanel2->layout()));
    v->addWidget(RzPanel2);

    const QString profile = QStringLiteral("简明证券概况");
    const QString company = QStringLiteral("公司基本信息");
    pnlFund = new QFrame(this);
    pnlFund->setObjectName(QStringLiteral("pnlFund"));
    auto* fv = new QVBoxLayout(pnlFund);
    fv->setContentsMargins(0, 0, 0, 0);
    fv->setSpacing(0);
    // The two value columns share what the frame width leaves after the other four columns and 2
    // pixels: (681 - 2 - 115 - 105 - 70 - 135) / 2 = 127.
    const int value6 = (FrameWidth - 2 - 115 - 105 - 70 - 135) / 2;
    TLFund1 = MakeTable(pnlFund, "TLFund1", {115, value6, 105, 70, 135, value6}, profile, {0, 2, 4},
                        {{"基金简称", "", "基金代码", "", "基金类型", ""},
                         {"投资风格", "", "最新净值(元)", "", "累计净值(元)", ""},
                         {"升贴水率", "", "累计分红(元)", "", "单笔赎回份额下限(份)", ""},
                         {"日常赎回起始日", "", "申购费率上限", "", "赎回费率上限", ""}});
    TLFund2 = MakeTable(pnlFund, "TLFund2", {115, 530}, profile, {0},
                        {{"最新分红", ""}, {"投资目标", ""}, {"投资范围", ""}});
    fv->addWidget(TLFund1);
    // Stretch factor 1 gives TLFund2 all of pnlFund's height beyond TLFund1; TLBase3 plays the
    // same part in pnlBase.
    fv->addWidget(TLFund2, 1);
    v->addWidget(pnlFund);

    pnlTop1 = TitleStrip(this, "pnlTop1", lblCompany, "lblCompany", QStringLiteral(" 基本信息 "));
    static_cast<QHBoxLayout*>(pnlTop1->layout())->addStretch(1);
    v->addWidget(pnlTop1);

    pnlBase = new QFrame(this);
    pnlBase->setObjectName(QStringLiteral("pnlBase"));
    auto* bv = new QVBoxLayout(pnlBase);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(0);
    TLBase1 = MakeTable(pnlBase, "TLBase1", {115, 530}, company, {0},
                        {{"基金名称", ""}, {"基金管理公司", ""}, {"地址", ""}});
    TLBase2 = MakeTable(pnlBase, "TLBase2", {115, 207, 115, 208}, profile, {0, 2},
                        {{"邮编", "", "上市交易所", ""},
                         {"联系人", "", "邮件", ""},
                         {"电话", "", "传真", ""},
                         {"管理费率", "", "托管费率", ""},
                         {"发行日期", "", "上市日期", ""},
                         {"发行方式", "", "发行对象", ""},
                         {"发行份额(亿)", "", "募集资金(亿)", ""},
                         {"发行费用(万)", "", "存续期", ""},
                         {"基金成立日", "", "基金到期日", ""},
                         {"基金发起人", "", "基金托管人", ""},
                         {"发行协调人", "", "经办律师", ""},
                         {"上市推荐人", "", "经办会计师", ""}});
    TLBase3 = MakeTable(pnlBase, "TLBase3", {115, 530}, company, {0}, {{"公司简介", ""}});
    bv->addWidget(TLBase1);
    bv->addWidget(TLBase2);
    bv->addWidget(TLBase3, 1);
    v->addWidget(pnlBase);

    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(66);
    v->addWidget(pnlBottom);

    for (TF10Grid* g : {TLFund1, TLFund2, TLBase1, TLBase2}) WatchKeys(g);

    auto item = TF10DataItem::Create<TFundJJGKDataItem>();
    // The callback only posts WM_F10_DATELIST, so the tables are refilled later in WMF10DateList
    // rather than inside the data item's callback.
    item->OnDateListChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATELIST); };
    // The raw pointer is taken before the move, since item is empty afterwards; AdoptDataItem
    // holds the item and FItem only points at it.
    FItem = item.get();
    AdoptDataItem(std::move(item));
    // Sizes the panels once every table exists, while the tables still hold only their captions.
    LayoutPanels();
}

void TFundJJGKFrame::LayoutPanels() {
    // These three keep their fitted heights, so their height() covers all their rows. TLFund2 and
    // TLBase3 stretch, so their needs are read with HeightOfRows instead.
    for (TF10Grid* g : {TLFund1, TLBase1, TLBase2}) g->FitHeightToRows();
    const int sbh = ScrollBoxHeight();
    const int available = sbh - RzPanel2->height() - pnlTop1->height();
    const int fund = int(RoundHalfEven(available * 0.35));
    // The panels share the visible page 35 to 65; a panel never becomes shorter than all the rows
    // of its tables (the two that fill the rest hold long texts), so no table needs a scroll bar
    // and no row is cut off: on a small window or with long texts the page scrolls in the window.
    // Where the lower panel's rows need more than its 65 %, the upper one gives up what its own
    // rows leave free, so that both fit the window when their rows together do.
    const int fundRows = TLFund1->height() + TLFund2->HeightOfRows();
    const int baseRows = TLBase1->height() + TLBase2->height() + TLBase3->HeightOfRows();
    // Example: with 600 pixels available, fund is 210. If the base rows need 300, pnlFund gets
    // max(fundRows, min(210, 300)) = 210 and pnlBase 390. If the base rows need 500 and the fund
    // rows 150, pnlFund gets max(150, min(210, 100)) = 150 and pnlBase 500, so the page is 50
    // pixels taller than available and scrolls.
    pnlFund->setFixedHeight(std::max(fundRows, std::min(fund, available - baseRows)));
    pnlBase->setFixedHeight(std::max(available - pnlFund->height(), baseRows));
    // The frame's height is the plain sum of its five stacked parts, because the layout has no
    // margins or spacing.
    setFixedHeight(RzPanel2->height() + pnlFund->height() + pnlTop1->height() + pnlBase->height() + pnlBottom->height());
}

void TFundJJGKFrame::WMF10DateList() {
    const QList<TF10Grid*> tables{TLFund1, TLFund2, TLBase1, TLBase2, TLBase3};
    for (TF10Grid* g : tables) {
        // Updates stay off while every cell is rewritten, so each table repaints once at the end.
        g->setUpdatesEnabled(false);
        // Only the value columns are cleared; the captions set by MakeTable stay.
        g->ClearValueColumns();
    }
    bool hasData;
    {
        // The item's data is read only under its lock, and the lock is released before the
        // relayout and the no-data label.
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundJJGKData& d = FItem->Data;
        const TFundJJGKInfo& i = d.Info;
        const TFundJJGKDetail& b = d.Detail;
        using namespace PageText;
        const QString dash = QStringLiteral("-");
        const QString f1[4][3] = {{Text(i.ShortName), Text(i.Code), Text(i.FundType)},
                                  {Text(i.Style), N(i.NetValue), N(i.TotalNetValue)},
                                  {Percent(i.Premium), N(i.TotalBonus), dash},
                                  {dash, dash, dash}};
        // Value c of row r goes to column 2c + 1, the cell right of its caption; for example, row
        // 1, c = 2 lands in column 5. The fourth row and the third row's last value are always a
        // dash.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) TLFund1->SetCell(r, 2 * c + 1, f1[r][c]);
        TLFund2->SetCell(0, 1, Text(i.LastBonus));
        TLFund2->SetCell(1, 1, Text(d.Objective));
        TLFund2->SetCell(2, 1, Text(d.Scope));
        TLBase1->SetCell(0, 1, Text(b.FundName));
        TLBase1->SetCell(1, 1, Text(b.Manager));
        TLBase1->SetCell(2, 1, Text(b.Address));
        // Each pair fills column 1 and column 3 of one row, in the caption order MakeTable gave.
        // The term is shown as its number with a year suffix, even when it is 0.
        const QString b2[12][2] = {{Text(b.PostCode), Text(b.Exchange)},
                                   {Text(b.Contact), Text(b.Email)},
                                   {Text(b.Phone), Text(b.Fax)},
                                   {Percent(b.ManageFeeRate), Percent(b.CustodyFeeRate)},
                                   {Date(b.IssueDate), Date(b.ListDate)},
                                   {Text(b.IssueMethod), Text(b.IssueTarget)},
                                   {N(b.IssueUnits), N(b.RaisedFunds)},
                                   {N(b.IssueCost), QString::number(b.Term) + QStringLiteral("年")},
                                   {Date(b.FoundDate), Date(b.MaturityDate)},
                                   {Text(b.Sponsors), Text(b.Custodian)},
                                   {Text(b.Coordinator), Text(b.Lawyers)},
                                   {Text(b.ListingSponsor), Text(b.Accountants)}};
        for (int r = 0; r < 12; ++r) {
            TLBase2->SetCell(r, 1, b2[r][0]);
            TLBase2->SetCell(r, 3, b2[r][1]);
        }
        TLBase3->SetCell(0, 1, Text(d.CompanyIntro));
        // The page counts as having data only when Lead is nonzero; the tables are filled either
        // way.
        hasData = d.Lead != 0;
    }
    for (TF10Grid* g : tables) {
        g->setUpdatesEnabled(true);
        // doItemsLayout recomputes the item geometry now, so LayoutPanels measures the new texts
        // rather than the old ones.
        g->doItemsLayout();
    }
    LayoutPanels();
    // The no-data label is centred across pnlFund: a 681-wide panel and a 201-wide label put it at
    // x = 240.
    if (!hasData) ShowNoData((pnlFund->width() - pnlNoData->width()) / 2, -1);
    else HideNoData();
}

// The static registrar enters the frame as page 12 when the program's statics are initialised; the
// variable itself is never read.
[[maybe_unused]] static TPageRegistrar regJJGK(uint8_t(12), MakePageEntry<TFundJJGKFrame>());
