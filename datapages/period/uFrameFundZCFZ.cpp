/*
 * Shows the fund balance sheet as one four-column grid. The constructor fills the label columns
 * once from Rows, and FillData writes only the value columns from the locked data item's record,
 * dividing each value by AmountUnit. The unit button stores the new unit and posts WM_F10_DATA, so
 * FillData runs again on the record already loaded. LayoutPage then sizes the info panel so the
 * grid, which has no scroll bar, stays whole together with its unit strip and note, and
 * ApplyNoDataRule uses the record's Lead to decide how the panel is shown.
 */
#include "period/uFrameFundZCFZ.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/uF10Grid.h"
#include "items/uFundPeriodDataItems.h"
#include "kit/uPageFormat.h"
#include "window/uPageRegistry.h"

namespace {
// One row of the form: the two labels and the record offsets of their values (0: no value).
struct TRow {
    const char* Left;
    int LeftOffset;
    const char* Right;
    int RightOffset;
};
// An entry's position in this array is its grid row. FillData writes entry r's values into row r,
// columns 1 and 3, so inserting or moving an entry moves its labels and values together. A zero
// offset leaves that cell empty, as in the heading rows and the blank right-hand cells.
const TRow Rows[] = {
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

// The text is trimmed before it is compared, so indented items such as "  银行存款" become "银行存款",
// which is not in the list. The list is built once, on the first call.
bool IsHeading(const QString& Text) {
    static const QStringList headings{QStringLiteral("资产"), QStringLiteral("负债"), QStringLiteral("负债总计"),
                                      QStringLiteral("持有人权益"), QStringLiteral("持有人权益合计"),
                                      QStringLiteral("负债及持有人权益合计"), QStringLiteral("资产总计")};
    return headings.contains(Text.trimmed());
}
}  // namespace

TFundZCFZFrame::TFundZCFZFrame(QWidget* Owner) : TReportPeriodFrame(Owner) {
    setObjectName(QStringLiteral("FundZCFZFrame"));
    setFixedWidth(640);
    pnlTop3 = AddStrip(QStringLiteral("pnlTop3"), QStringLiteral(" 基金资产负债 "), true);
    pnlDate = AddStrip(QStringLiteral("pnlDate"), QStringLiteral(" 基金资产负债表 "), false);
    static_cast<QBoxLayout*>(pnlDate->layout())->insertWidget(0, new QLabel(QStringLiteral(" 报告期 "), pnlDate));
    AddPeriodCombo(pnlDate, QString(), QStringLiteral("comboDateList"));
    pnlInfo = AddPanel(QStringLiteral("pnlInfo"));
    auto* v = new QVBoxLayout(pnlInfo);
    v->setContentsMargins(12, 4, 12, 4);
    v->setSpacing(2);
    pnlTop = new QFrame(pnlInfo);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* th = new QHBoxLayout(pnlTop);
    th->setContentsMargins(0, 0, 0, 0);
    // Only the numeric unit from the button is used; its caption argument is ignored.
    btnUnit = MakeUnitButton(pnlTop, [this](const QString&, int32_t Unit) {
        AmountUnit = Unit;
        // Redrawn from the record already loaded.
        PostF10Message(WM_F10_DATA);
    });
    th->addStretch(1);
    th->addWidget(btnUnit);
    WatchKeys(btnUnit);
    v->addWidget(pnlTop);
    TLInfo = new TF10Grid(pnlInfo, QStringLiteral("TLInfo"));
    // Columns 1 and 3 have no title, so their values sit under the title of the label column
    // beside them.
    TLInfo->SetColumns({140, 150, 140, 150}, {QStringLiteral("资    产"), QString(), QStringLiteral("负债及持有人权益"), QString()});
    TLInfo->Bands()->SetShowColumnTitles(true);
    TLInfo->Bands()->setFixedHeight(TLInfo->Bands()->sizeHint().height());
    TLInfo->SetNoScrollBars();
    TLInfo->Rules.LabelColumns = {0, 2};
    TLInfo->Rules.DashEmpty = false;
    TLInfo->Rules.ValueAlign = Qt::AlignRight | Qt::AlignVCenter;
    for (const TRow& r : Rows) TLInfo->AddRow({QString::fromUtf8(r.Left), QString(), QString::fromUtf8(r.Right), QString()});
    // Bolding is decided by the drawn text, so it applies to heading labels in either label
    // column, and value cells never match.
    TLInfo->OnCustomDrawCell = [](int, int, bool, TCellLook& Look) {
        if (IsHeading(Look.Text)) Look.Bold = true;
    };
    WatchTable(TLInfo);
    v->addWidget(TLInfo, 1);
    auto* note = new QLabel(QStringLiteral("说明：标注\"*\"的数据项日期为报表日期"), pnlInfo);
    note->setObjectName(QStringLiteral("Label1"));
    note->setTextFormat(Qt::PlainText);
    v->addWidget(note);
    // This is only a starting height; LayoutPage replaces it after the first FillData.
    pnlInfo->setFixedHeight(500);
    AddBottom();
    FItem = CreatePeriodItem<TFundZCFZDataItem>();
    LayoutFrame();
}

void TFundZCFZFrame::ClearValues() {
    TLInfo->ClearValueColumns();
}

void TFundZCFZFrame::FillDateList() {
    FillCombo();
}

void TFundZCFZFrame::FillData() {
    ClearValues();
    // A unit of 0 means none has been chosen yet. The page falls back to 10,000 and sets the
    // button caption to match, so the divisions below never use 0.
    if (AmountUnit == 0) {
        btnUnit->setText(QStringLiteral("单位：万元"));
        AmountUnit = 10000;
    }
    uint32_t lead;
    // Cell writes are batched without repainting until the loop ends.
    TLInfo->setUpdatesEnabled(false);
    {
        // The lock is held only while the record is read; Lead is copied out so that layout and
        // ApplyNoDataRule run unlocked.
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundZCFZData& d = FItem->Data;
        for (int r = 0; r < int(std::size(Rows)); ++r) {
            // For example, with the unit at 10000, a stored 2,500,000 is shown as 250 before
            // PageText::N formats it.
            if (Rows[r].LeftOffset) TLInfo->SetCell(r, 1, PageText::N(d.ValueAt(size_t(Rows[r].LeftOffset)) / AmountUnit));
            if (Rows[r].RightOffset) TLInfo->SetCell(r, 3, PageText::N(d.ValueAt(size_t(Rows[r].RightOffset)) / AmountUnit));
        }
        lead = d.Lead;
    }
    TLInfo->setUpdatesEnabled(true);
    LayoutPage();
    // The first argument is always true here, so only Lead decides how the panel is shown.
    ApplyNoDataRule(true, lead, pnlInfo);
}

void TFundZCFZFrame::LayoutPage() {
    // The visible page below the two strips, and never less than the statement's rows and the
    // note below them (the table has no scroll bar).
    TLInfo->doItemsLayout();
    // The sum is the top margin (4), the unit strip, the height of every row, the note, two
    // spacings of 2 between the three widgets, and the bottom margin (4).
    const int rows = pnlInfo->layout()->contentsMargins().top() + pnlTop->sizeHint().height() + TLInfo->HeightOfRows(0) +
                     pnlInfo->findChild<QLabel*>(QStringLiteral("Label1"))->sizeHint().height() +
                     2 * static_cast<QBoxLayout*>(pnlInfo->layout())->spacing() + pnlInfo->layout()->contentsMargins().bottom();
    // For example, a page height of 700 with strips of 30 and 25 leaves 645, which beats a
    // 560-pixel sum. A page height of 500 leaves 445, so the panel takes 560 and the frame grows
    // past the page.
    pnlInfo->setFixedHeight(std::max({60, PageHeight() - pnlDate->height() - pnlTop3->height(), rows}));
    LayoutFrame();
}

// Registers this frame as page 23.
[[maybe_unused]] static TPageRegistrar regZCFZ(uint8_t(23), MakePageEntry<TFundZCFZFrame>());
