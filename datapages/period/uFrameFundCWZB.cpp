/*
 * Builds page 22's three fixed forms from static row tables and writes their value cells from the
 * period item. Each TRow holds two label and value pairs. MakeTable writes the labels into columns
 * 0 and 2 once, and WriteTable fills columns 1 and 3 from the record by offset, under the item's
 * lock. Every value is cleared before each fill, and a cell whose offset is 0 is never written.
 */
#include "period/uFrameFundCWZB.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "kit/uF10Grid.h"
#include "items/uFundPeriodDataItems.h"
#include "kit/uPageFormat.h"
#include "window/uPageRegistry.h"

namespace {
// A value cell: its record offset and whether it is a ratio ("%" appended); offset 0 is no value.
struct TCell {
    int Offset;
    bool Ratio;
};
struct TRow {
    const char* Label1;
    TCell Value1;
    const char* Label2;
    TCell Value2;
};
// The offsets are passed as they stand to TFundCWZBData::ValueAt; each row whose second label is
// empty has offset 0, so its column 3 stays blank.
const TRow SyfxRows[] = {{"净收益(万元)", {8, false}, "折合净收益(元)", {16, false}},
                         {"单位净收益(元)", {24, false}, "折合单位净收益(元)", {32, false}},
                         {"可分配净收益(万元)", {40, false}, "可分配收益率", {48, true}},
                         {"单位可分配净收益(元)", {56, false}, "", {0, false}}};
const TRow JzfxRows[] = {{"资产净值(万元)", {64, false}, "单位资产净值(元)", {72, false}},
                         {"净资产收益率", {80, true}, "净值增长率", {88, true}},
                         {"累计净值增长率", {96, true}, "", {0, false}}};
const TRow ZcjgRows[] = {{"资产总值(万元)", {104, false}, "股东权益比例", {112, true}}};

template <size_t N>
TF10Grid* MakeTable(QWidget* Parent, const QString& Name, const QString& Band, const TRow (&Rows)[N], bool DashEmpty) {
    auto* t = new TF10Grid(Parent, Name);
    t->SetColumns({135, 138, 130, 138});
    t->SetBand(Band, false);
    t->SetNoScrollBars();
    t->Rules.LabelColumns = {0, 2};
    t->Rules.DashEmpty = DashEmpty;
    t->Rules.ValueAlign = Qt::AlignRight | Qt::AlignVCenter;
    // One row is added per table entry, holding labels only; the value columns start empty.
    for (const TRow& r : Rows)
        t->AddRow({QString::fromUtf8(r.Label1), QString(), QString::fromUtf8(r.Label2), QString()});
    t->FitHeightToRows(1);
    return t;
}

template <size_t N>
void WriteTable(TF10Grid* T, const TRow (&Rows)[N], const TFundCWZBData& D) {
    T->setUpdatesEnabled(false);
    for (size_t r = 0; r < N; ++r) {
        // Pair k goes to column 1 + 2k, so the first value goes to column 1 and the second to
        // column 3.
        const TCell cells[2] = {Rows[r].Value1, Rows[r].Value2};
        for (int k = 0; k < 2; ++k) {
            if (cells[k].Offset == 0) continue;
            const double v = D.ValueAt(size_t(cells[k].Offset));
            T->SetCell(int(r), 1 + 2 * k, cells[k].Ratio ? PageText::Percent(v) : PageText::N(v));
        }
    }
    T->setUpdatesEnabled(true);
}

QLabel* Separator(QWidget* Parent) {
    auto* l = new QLabel(Parent);
    // A blank gap of 13 pixels between two forms.
    l->setFixedHeight(13);
    return l;
}
}  // namespace

TFundCWZBFrame::TFundCWZBFrame(QWidget* Owner) : TReportPeriodFrame(Owner) {
    setObjectName(QStringLiteral("FundCWZBFrame"));
    setFixedWidth(581);
    pnlTop3 = AddStrip(QStringLiteral("pnlTop3"), QStringLiteral(" 基金财务指标 "), true);
    pnlTitle = AddStrip(QStringLiteral("pnlTitle"), QStringLiteral(" 基金财务指标 "), false);
    // The period caption is a label placed first in the strip, so AddPeriodCombo gets no caption
    // of its own and names its combo comboDateList.
    static_cast<QBoxLayout*>(pnlTitle->layout())->insertWidget(0, new QLabel(QStringLiteral(" 报告期 "), pnlTitle));
    AddPeriodCombo(pnlTitle, QString(), QStringLiteral("comboDateList"));
    pnlTL = AddPanel(QStringLiteral("pnlTL"));
    auto* v = new QVBoxLayout(pnlTL);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(0);
    TLsyfx = MakeTable(pnlTL, QStringLiteral("TLsyfx"), QStringLiteral("收益分析"), SyfxRows, false);
    TLjzfx = MakeTable(pnlTL, QStringLiteral("TLjzfx"), QStringLiteral("净值分析"), JzfxRows, false);
    // Only this form is made with DashEmpty on; the other two are made with it off.
    TLzcjg = MakeTable(pnlTL, QStringLiteral("TLzcjg"), QStringLiteral("资产结构分析"), ZcjgRows, true);
    v->addWidget(TLsyfx);
    v->addWidget(Separator(pnlTL));
    v->addWidget(TLjzfx);
    v->addWidget(Separator(pnlTL));
    v->addWidget(TLzcjg);
    v->addStretch(1);
    for (TF10Grid* t : {TLsyfx, TLjzfx, TLzcjg}) WatchTable(t);
    pnlTL->setFixedHeight(400);
    AddBottom();
    FItem = CreatePeriodItem<TFundCWZBDataItem>();
    LayoutFrame();
}

void TFundCWZBFrame::ClearValues() {
    for (TF10Grid* t : {TLsyfx, TLjzfx, TLzcjg}) t->ClearValueColumns();
}

void TFundCWZBFrame::FillDateList() {
    ComboDateList->clear();
    ClearValues();
    FillCombo();
}

void TFundCWZBFrame::FillData() {
    ClearValues();
    uint32_t lead;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        WriteTable(TLsyfx, SyfxRows, FItem->Data);
        WriteTable(TLjzfx, JzfxRows, FItem->Data);
        WriteTable(TLzcjg, ZcjgRows, FItem->Data);
        lead = FItem->Data.Lead;
    }
    LayoutPage();
    // The forms always have rows, so true is passed as the list flag whatever the record holds.
    ApplyNoDataRule(true, lead, pnlTL);
}

void TFundCWZBFrame::LayoutPage() {
    // The panel fills the page below the two strips and is never under 60 pixels; for example,
    // PageHeight 420 with strips of 30 and 24 gives 366.
    pnlTL->setFixedHeight(std::max(60, PageHeight() - pnlTitle->height() - pnlTop3->height()));
    LayoutFrame();
}

// Registers the frame as page 22.
[[maybe_unused]] static TPageRegistrar regCWZB(uint8_t(22), MakePageEntry<TFundCWZBFrame>());
