/*
 * Describes three statement pages as data (TStatementPage, with TStatementTable forms made of
 * TStatementCell cells) and builds each of them with the one frame class TStatementFrame. The
 * constructor lays out the strips, an optional unit button, one grid per table description and an
 * optional note. It then picks the data item type from the page's family, and CreateStatementItem
 * wraps that item in FWithRecord, so later code reads values by offset without knowing the type.
 * FillData clears the value columns, writes each table under the item's lock and lays the page out
 * again. The three small subclasses only name the widgets and cast the item back.
 */
#include "period/uStatementFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "items/uFundPeriodDataItems.h"
#include "kit/uF10Grid.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"

namespace {

// A label cell has offset 0, so WriteTable never reads a value for it.
TStatementCell Label(const char* Text) {
    return {QString::fromUtf8(Text), 0, false};
}
// Value(0) marks an empty value cell. A Ratio cell is formatted as a percent and is never divided
// by the unit.
TStatementCell Value(int Offset, bool Ratio = false) {
    return {QString(), Offset, Ratio};
}

// What every description gives: names, width, titles and the main panel's margins and spacing.
TStatementPage Page(TStatementFamily Family, const char* ObjectName, int Width, const char* Title, const char* Heading,
                    const char* StripName, const char* PanelName, const QMargins& Margins, int Spacing) {
    // Fields not set here keep their defaults; each Make function sets the rest.
    TStatementPage p;
    p.Family = Family;
    p.ObjectName = QString::fromLatin1(ObjectName);
    p.Width = Width;
    p.Title = QString::fromUtf8(Title);
    p.Heading = QString::fromUtf8(Heading);
    p.StripName = QString::fromLatin1(StripName);
    p.PanelName = QString::fromLatin1(PanelName);
    p.Margins = Margins;
    p.Spacing = Spacing;
    return p;
}

// The financial indicators: three forms of label/value pairs, values as stored.
TStatementPage MakeIndicatorsPage() {
    TStatementPage p = Page(TStatementFamily::Indicators, "FundCWZBFrame", 581, " 基金财务指标 ", " 基金财务指标 ", "pnlTitle", "pnlTL",
                            QMargins(12, 12, 12, 12), 0);
    p.InitialHeight = 400;
    // All three forms share the same widths and label columns, and FitToRows gives each grid just
    // the height of its rows.
    auto form = [](const char* Name, const char* Band, bool DashEmpty, std::vector<std::vector<TStatementCell>> Rows) {
        TStatementTable t;
        t.Name = QString::fromLatin1(Name);
        t.Widths = {135, 138, 130, 138};
        t.Band = QString::fromUtf8(Band);
        t.LabelColumns = {0, 2};
        t.DashEmpty = DashEmpty;
        t.FitToRows = true;
        t.Rows = std::move(Rows);
        return t;
    };
    // For example, offset 48 is marked as a ratio and shows as a percent, while offset 40 in the
    // same row shows as a plain number. The Label("")/Value(0) pair leaves the right half of the
    // last row blank.
    p.Tables.push_back(form("TLsyfx", "收益分析", false,
                            {{Label("净收益(万元)"), Value(8), Label("折合净收益(元)"), Value(16)},
                             {Label("单位净收益(元)"), Value(24), Label("折合单位净收益(元)"), Value(32)},
                             {Label("可分配净收益(万元)"), Value(40), Label("可分配收益率"), Value(48, true)},
                             {Label("单位可分配净收益(元)"), Value(56), Label(""), Value(0)}}));
    p.Tables.push_back(form("TLjzfx", "净值分析", false,
                            {{Label("资产净值(万元)"), Value(64), Label("单位资产净值(元)"), Value(72)},
                             {Label("净资产收益率"), Value(80, true), Label("净值增长率"), Value(88, true)},
                             {Label("累计净值增长率"), Value(96, true), Label(""), Value(0)}}));
    // Only this form sets DashEmpty.
    p.Tables.push_back(form("TLzcjg", "资产结构分析", true,
                            {{Label("资产总值(万元)"), Value(104), Label("股东权益比例"), Value(112, true)}}));
    return p;
}

// The balance sheet: assets on the left, liabilities and holders' equity on the right.
TStatementPage MakeBalanceSheetPage() {
    TStatementPage p = Page(TStatementFamily::BalanceSheet, "FundZCFZFrame", 640, " 基金资产负债 ", " 基金资产负债表 ", "pnlDate", "pnlInfo",
                            QMargins(12, 4, 12, 4), 2);
    // With the unit button, WriteTable divides every non-ratio value by AmountUnit.
    // KeepRowsVisible makes LayoutPage keep all rows on screen.
    p.UnitButton = true;
    p.Note = QStringLiteral("说明：标注\"*\"的数据项日期为报表日期");
    p.KeepRowsVisible = true;
    TStatementTable t;
    t.Name = QStringLiteral("TLInfo");
    t.Widths = {140, 150, 140, 150};
    t.Titles = {QStringLiteral("资    产"), QString(), QStringLiteral("负债及持有人权益"), QString()};
    t.LabelColumns = {0, 2};
    t.Headings = {QStringLiteral("资产"),       QStringLiteral("负债"),           QStringLiteral("负债总计"),
                  QStringLiteral("持有人权益"), QStringLiteral("持有人权益合计"), QStringLiteral("负债及持有人权益合计"),
                  QStringLiteral("资产总计")};
    // Each row: the two labels and the record offsets of their values (0: no value).
    struct TRow {
        const char* Left;
        int LeftOffset;
        const char* Right;
        int RightOffset;
    };
    static const TRow rows[] = {
        {"资产", 0, "负债", 0},
        {"  银行存款", 8, "  应付账款", 176},
        {"  清算备付金", 16, "  应付交易清算款", 184},
        {"  交易保证金", 24, "  应付基金管理费", 192},
        {"  应收账款", 32, "  应付基金托管费", 200},
        {"  应收交易清算款", 40, "  应付佣金", 208},
        {"  应收股利", 48, "  应付利息", 216},
        {"  应收利息", 56, "  应付收益", 224},
        {"  证券清算款", 64, "  其他应付款项", 232},
        {"  应收申购款", 72, "  卖出回购证券", 240},
        {"  其他应收款项", 80, "  预提费用", 248},
        {"  股票投资市值", 88, "负债总计", 256},
        {"      股票投资成本", 96, "", 0},
        {"      股票投资估值增值", 104, "持有人权益", 0},
        {"  债券投资市值", 112, "  实收基金", 264},
        {"      债券投资成本", 120, "  未实现利得", 272},
        {"      买入返售债券", 128, "  未实现估值增值", 280},
        {"      债券投资估值增值", 136, "  未分配收益", 288},
        {"      可转换债券投资成本", 144, "", 0},
        {"      可转换债券投资估值增值", 152, "  持有人权益合计", 296},
        {"资产总计", 160, "负债及持有人权益合计", 304},
        {"  *基金资产净值", 168, "  *基金单位净值", 312},
    };
    // Each entry becomes four cells. Offset 0 turns into an empty value cell that WriteTable
    // skips.
    for (const TRow& r : rows) t.Rows.push_back({Label(r.Left), Value(r.LeftOffset), Label(r.Right), Value(r.RightOffset)});
    p.Tables.push_back(std::move(t));
    return p;
}

// The profit statement: 45 fixed rows with this year's and last year's amounts.
TStatementPage MakeProfitPage() {
    TStatementPage p = Page(TStatementFamily::Profit, "FundLRFPFrame", 581, " 基金利润分配表 ", " 基金利润及利润分配表 ", "pnlDate", "pnlInfo",
                            QMargins(12, 4, 12, 12), 2);
    p.UnitButton = true;
    TStatementTable t;
    t.Name = QStringLiteral("TLInfo");
    t.Widths = {230, 150, 150};
    t.Titles = {QStringLiteral("项目"), QStringLiteral("本年数"), QStringLiteral("上年数")};
    t.LabelColumns = {0};
    // This table scrolls, so this page does not set KeepRowsVisible.
    t.Scrolls = true;
    t.FocusMark = true;
    t.Headings = {QStringLiteral("一、收入"), QStringLiteral("二、费用"), QStringLiteral("三、净收益"),
                  QStringLiteral("四、基金经营业绩"), QStringLiteral("期末基金未分配净收益")};
    // Each row has three cells: a label, then this year's and last year's offsets.
    for (size_t r = 0; r < LRFPRowCount; ++r)
        t.Rows.push_back({Label(LRFPRowLabels[r]), Value(int(LRFPThisYearOffset(r))), Value(int(LRFPLastYearOffset(r)))});
    p.Tables.push_back(std::move(t));
    return p;
}

}  // namespace

// Each description is built once, on the first call, and then shared by every frame of that page.
const TStatementPage& IndicatorsPage() {
    static const TStatementPage page = MakeIndicatorsPage();
    return page;
}
const TStatementPage& BalanceSheetPage() {
    static const TStatementPage page = MakeBalanceSheetPage();
    return page;
}
const TStatementPage& ProfitPage() {
    static const TStatementPage page = MakeProfitPage();
    return page;
}

// FItem keeps the item through its base type. The lambda locks the item and hands Visit a reader
// bound to the record together with Lead. That reader refers to the record only for the length of
// the call.
template <class TItem>
void TStatementFrame::CreateStatementItem() {
    TItem* item = CreatePeriodItem<TItem>();
    FItem = item;
    FWithRecord = [item](const std::function<void(const TValueReader&, uint32_t)>& Visit) {
        std::lock_guard<std::recursive_mutex> lock(item->Lock());
        const auto& d = item->Data;
        Visit([&d](size_t Offset) { return d.ValueAt(Offset); }, d.Lead);
    };
}

TStatementFrame::TStatementFrame(const TStatementPage& Page, QWidget* Owner) : TReportPeriodFrame(Owner), FPage(Page) {
    setObjectName(Page.ObjectName);
    setFixedWidth(Page.Width);
    pnlTop3 = AddStrip(QStringLiteral("pnlTop3"), Page.Title, true);
    FStrip = AddStrip(Page.StripName, Page.Heading, false);
    // The " 报告期 " caption is put at index 0 so it stands before the period combo that
    // AddPeriodCombo adds next.
    static_cast<QBoxLayout*>(FStrip->layout())->insertWidget(0, new QLabel(QStringLiteral(" 报告期 "), FStrip));
    AddPeriodCombo(FStrip, QString(), QStringLiteral("comboDateList"));
    FPanel = AddPanel(Page.PanelName);
    auto* v = new QVBoxLayout(FPanel);
    v->setContentsMargins(Page.Margins);
    v->setSpacing(Page.Spacing);
    if (Page.UnitButton) {
        pnlTop = new QFrame(FPanel);
        pnlTop->setObjectName(QStringLiteral("pnlTop"));
        auto* th = new QHBoxLayout(pnlTop);
        th->setContentsMargins(0, 0, 0, 0);
        btnUnit = MakeUnitButton(pnlTop, [this](const QString&, int32_t Unit) {
            AmountUnit = Unit;
            // Redrawn from the record already loaded.
            PostF10Message(WM_F10_DATA);
        });
        th->addStretch(1);
        th->addWidget(btnUnit);
        WatchKeys(btnUnit);
        v->addWidget(pnlTop);
    }
    for (const TStatementTable& desc : Page.Tables) {
        // Gaps go only between forms; the three indicator forms get two 13-pixel gaps.
        if (!FTables.empty()) {
            // A 13-pixel gap between the forms.
            auto* gap = new QLabel(FPanel);
            gap->setFixedHeight(13);
            v->addWidget(gap);
        }
        TF10Grid* t = MakeTable(desc);
        FTables.push_back(t);
        // Fitted forms get stretch factor 0; any other table gets 1, so a scrolling table fills
        // the panel.
        v->addWidget(t, desc.FitToRows ? 0 : 1);
    }
    // A trailing stretch keeps fitted forms at the top instead of spreading them out.
    if (!Page.Tables.empty() && Page.Tables.back().FitToRows) v->addStretch(1);
    if (!Page.Note.isEmpty()) {
        auto* note = new QLabel(Page.Note, FPanel);
        note->setObjectName(QStringLiteral("Label1"));
        note->setTextFormat(Qt::PlainText);
        v->addWidget(note);
    }
    FPanel->setFixedHeight(Page.InitialHeight);
    AddBottom();
    // The table grids already exist here; only the item type differs between families.
    switch (Page.Family) {
    case TStatementFamily::Indicators: CreateStatementItem<TFundCWZBDataItem>(); break;
    case TStatementFamily::BalanceSheet: CreateStatementItem<TFundZCFZDataItem>(); break;
    case TStatementFamily::Profit: CreateStatementItem<TFundLRFPDataItem>(); break;
    }
    LayoutFrame();
}

TF10Grid* TStatementFrame::MakeTable(const TStatementTable& Desc) {
    auto* t = new TF10Grid(FPanel, Desc.Name);
    if (FPage.KeepRowsVisible) {
        // Rows 3 pixels higher than their text, not the tables' usual 5: the balance sheet's 22
        // rows, its titles and its note then lie whole in the window maximised on a 1280 x 800
        // screen (with 5 they ended 16 pixels below it, behind an outer scroll bar).
        t->Rules.RowPadding = 3;
        t->Bands()->RowPadding = 3;
    }
    // Forms without column titles show a band caption instead. Titled tables fix their header to
    // its size hint.
    if (Desc.Titles.isEmpty()) {
        t->SetColumns(Desc.Widths);
        t->SetBand(Desc.Band, false);
    } else {
        t->SetColumns(Desc.Widths, Desc.Titles);
        t->Bands()->SetShowColumnTitles(true);
        t->Bands()->setFixedHeight(t->Bands()->sizeHint().height());
    }
    if (Desc.Scrolls)
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    else
        t->SetNoScrollBars();
    t->Rules.LabelColumns = Desc.LabelColumns;
    t->Rules.DashEmpty = Desc.DashEmpty;
    t->Rules.ValueAlign = Qt::AlignRight | Qt::AlignVCenter;
    // Only labels are written here; value cells stay empty until FillData.
    for (const std::vector<TStatementCell>& row : Desc.Rows) {
        QStringList cells;
        for (const TStatementCell& c : row) cells << c.Label;
        t->AddRow(cells);
    }
    if (Desc.FitToRows) t->FitHeightToRows(1);
    if (Desc.FocusMark || !Desc.Headings.isEmpty()) {
        // Headings are bolded by their trimmed text, and the focus mark is drawn only for tables
        // that ask for it.
        t->OnCustomDrawCell = [this, t, &Desc](int Row, int, bool, TCellLook& Look) {
            if (Desc.FocusMark) MarkFocus(t, Row, Look);
            if (Desc.Headings.contains(Look.Text.trimmed())) Look.Bold = true;
        };
    }
    // The handler only raises the NodeChanged flag.
    if (Desc.FocusMark) connect(t, &TF10Grid::NodeChanged, this, [this](int, int) { NodeChanged = true; });
    WatchTable(t);
    return t;
}

void TStatementFrame::ClearValues() {
    // FTables[i] pairs with FPage.Tables[i] by index because the constructor builds them in the
    // same order.
    for (size_t i = 0; i < FTables.size(); ++i) {
        for (int c = 0; c < FTables[i]->columnCount(); ++c)
            if (!FPage.Tables[i].LabelColumns.count(c)) FTables[i]->ClearColumn(c);
    }
}

void TStatementFrame::FillDateList() {
    ClearValues();
    FillCombo();
}

void TStatementFrame::WriteTable(TF10Grid* Grid, const TStatementTable& Desc, const std::function<double(size_t)>& ValueAt) const {
    // Pages without a unit button divide by 1, so the indicators appear as stored. With a unit of
    // 10000, a stored 2,500,000 shows as 250.
    const double unit = FPage.UnitButton ? double(AmountUnit) : 1.0;
    Grid->setUpdatesEnabled(false);
    for (size_t r = 0; r < Desc.Rows.size(); ++r) {
        for (int c = 0; c < int(Desc.Rows[r].size()); ++c) {
            const TStatementCell& cell = Desc.Rows[r][size_t(c)];
            // Label columns and cells with offset 0 are skipped, so blank cells stay blank.
            if (Desc.LabelColumns.count(c) || cell.Offset == 0) continue;
            const double v = ValueAt(size_t(cell.Offset));
            Grid->SetCell(int(r), c, cell.Ratio ? PageText::Percent(v) : PageText::N(v / unit));
        }
    }
    Grid->setUpdatesEnabled(true);
}

void TStatementFrame::FillData() {
    ClearValues();
    // This step applies only to pages with a unit button; an unset unit becomes 10,000, with its
    // caption.
    if (btnUnit && AmountUnit == 0) {
        btnUnit->setText(QStringLiteral("单位：万元"));
        AmountUnit = 10000;
    }
    uint32_t lead = 0;
    // Lead is copied out while the lock is held, so layout and ApplyNoDataRule run unlocked.
    FWithRecord([&](const TValueReader& ValueAt, uint32_t Lead) {
        for (size_t i = 0; i < FTables.size(); ++i) WriteTable(FTables[i], FPage.Tables[i], ValueAt);
        lead = Lead;
    });
    LayoutPage();
    ApplyNoDataRule(true, lead, FPanel);
}

void TStatementFrame::LayoutPage() {
    // 60 is the floor for every page.
    int least = 60;
    if (FPage.KeepRowsVisible) {
        // Tables without a scroll bar: never less than their rows and what stands with them.
        QLayout* l = FPanel->layout();
        // One spacing is counted between each pair of layout items. The balance sheet has the unit
        // strip, the grid and the note, which gives two spacings of 2 plus margins of 4 and 4.
        int rows = l->contentsMargins().top() + l->contentsMargins().bottom() +
                   std::max(0, l->count() - 1) * static_cast<QBoxLayout*>(l)->spacing();
        if (pnlTop) rows += pnlTop->sizeHint().height();
        for (TF10Grid* t : FTables) {
            t->doItemsLayout();
            rows += t->HeightOfRows(0);
        }
        if (auto* note = FPanel->findChild<QLabel*>(QStringLiteral("Label1"))) rows += note->sizeHint().height();
        least = std::max(least, rows);
    }
    // The panel fills the page below the two strips, but never drops below least; when least is
    // larger, the frame grows.
    FPanel->setFixedHeight(std::max(least, PageHeight() - FStrip->height() - pnlTop3->height()));
    LayoutFrame();
}

// The widget names bind to the pieces built by the base in page order: TLsyfx is table 0, TLjzfx
// table 1 and TLzcjg table 2.
TFundCWZBFrame::TFundCWZBFrame(QWidget* Owner)
    : TStatementFrame(IndicatorsPage(), Owner), pnlTitle(FStrip), pnlTL(FPanel), TLsyfx(Table(0)), TLjzfx(Table(1)),
      TLzcjg(Table(2)) {}

// The cast matches the type that the constructor created for the Indicators family.
TFundCWZBDataItem* TFundCWZBFrame::Item() const {
    return static_cast<TFundCWZBDataItem*>(FItem);
}

TFundZCFZFrame::TFundZCFZFrame(QWidget* Owner)
    : TStatementFrame(BalanceSheetPage(), Owner), pnlDate(FStrip), pnlInfo(FPanel), TLInfo(Table(0)) {}

TFundZCFZDataItem* TFundZCFZFrame::Item() const {
    return static_cast<TFundZCFZDataItem*>(FItem);
}

TFundLRFPFrame::TFundLRFPFrame(QWidget* Owner)
    : TStatementFrame(ProfitPage(), Owner), pnlDate(FStrip), pnlInfo(FPanel), TLInfo(Table(0)) {}

TFundLRFPDataItem* TFundLRFPFrame::Item() const {
    return static_cast<TFundLRFPDataItem*>(FItem);
}

// Registers the three statement frames as pages 22, 23 and 24.
[[maybe_unused]] static TPageRegistrar regCWZB(uint8_t(22), MakePageEntry<TFundCWZBFrame>());
[[maybe_unused]] static TPageRegistrar regZCFZ(uint8_t(23), MakePageEntry<TFundZCFZFrame>());
[[maybe_unused]] static TPageRegistrar regLRFP(uint8_t(24), MakePageEntry<TFundLRFPFrame>());
