/*
 * Shows page 24, a fixed-row profit statement. Its label rows are made once from LRFPRowLabels,
 * and its two amount columns are refilled for each chosen report period. FillData clears both
 * columns, reads each row's this-year and last-year values through the LRFP offset functions under
 * the item's lock, and divides them by AmountUnit. The unit button stores its unit and posts
 * WM_F10_DATA. LayoutPage gives the table panel all the height below the two strips.
 */
#include "period/uFrameFundLRFP.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/uF10Grid.h"
#include "items/uFundPeriodDataItems.h"
#include "kit/uPageFormat.h"
#include "window/uPageRegistry.h"

namespace {
// Only exact matches of these five, after trimming, are bold, so a label that merely begins with a
// heading stays normal.
bool IsHeading(const QString& Text) {
    static const QStringList headings{QStringLiteral("一、收入"), QStringLiteral("二、费用"), QStringLiteral("三、净收益"),
                                      QStringLiteral("四、基金经营业绩"), QStringLiteral("期末基金未分配净收益")};
    return headings.contains(Text.trimmed());
}
}  // namespace

TFundLRFPFrame::TFundLRFPFrame(QWidget* Owner) : TReportPeriodFrame(Owner) {
    setObjectName(QStringLiteral("FundLRFPFrame"));
    setFixedWidth(581);
    pnlTop3 = AddStrip(QStringLiteral("pnlTop3"), QStringLiteral(" 基金利润分配表 "), true);
    pnlDate = AddStrip(QStringLiteral("pnlDate"), QStringLiteral(" 基金利润及利润分配表 "), false);
    // The cast requires AddStrip to give the strip a box layout; index 0 puts the label ahead of
    // the strip's other widgets.
    static_cast<QBoxLayout*>(pnlDate->layout())->insertWidget(0, new QLabel(QStringLiteral(" 报告期 "), pnlDate));
    AddPeriodCombo(pnlDate, QString(), QStringLiteral("comboDateList"));
    pnlInfo = AddPanel(QStringLiteral("pnlInfo"));
    auto* v = new QVBoxLayout(pnlInfo);
    v->setContentsMargins(12, 4, 12, 12);
    v->setSpacing(2);
    pnlTop = new QFrame(pnlInfo);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* th = new QHBoxLayout(pnlTop);
    th->setContentsMargins(0, 0, 0, 0);
    // The callback keeps only the unit number and ignores the button's text.
    btnUnit = MakeUnitButton(pnlTop, [this](const QString&, int32_t Unit) {
        AmountUnit = Unit;
        PostF10Message(WM_F10_DATA);
    });
    th->addStretch(1);
    th->addWidget(btnUnit);
    WatchKeys(btnUnit);
    v->addWidget(pnlTop);
    TLInfo = new TF10Grid(pnlInfo, QStringLiteral("TLInfo"));
    TLInfo->SetColumns({230, 150, 150}, {QStringLiteral("项目"), QStringLiteral("本年数"), QStringLiteral("上年数")});
    TLInfo->Bands()->SetShowColumnTitles(true);
    TLInfo->Bands()->setFixedHeight(TLInfo->Bands()->sizeHint().height());
    TLInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TLInfo->Rules.LabelColumns = {0};
    TLInfo->Rules.DashEmpty = false;
    TLInfo->Rules.ValueAlign = Qt::AlignRight | Qt::AlignVCenter;
    // Grid row r is label r, and FillData relies on this order when it writes cells by row index.
    for (const char* label : LRFPRowLabels) TLInfo->AddRow({QString::fromUtf8(label), QString(), QString()});
    TLInfo->OnCustomDrawCell = [this](int Row, int, bool, TCellLook& Look) {
        MarkFocus(TLInfo, Row, Look);
        // Boldness is judged from the cell's text, so a whole row turns bold only through its
        // label cell.
        if (IsHeading(Look.Text)) Look.Bold = true;
    };
    connect(TLInfo, &TF10Grid::NodeChanged, this, [this](int, int) { NodeChanged = true; });
    WatchTable(TLInfo);
    v->addWidget(TLInfo, 1);
    pnlInfo->setFixedHeight(500);
    AddBottom();
    FItem = CreatePeriodItem<TFundLRFPDataItem>();
    LayoutFrame();
}

// Only the value columns are cleared; the constructor's labels stay.
void TFundLRFPFrame::ClearValues() {
    TLInfo->ClearColumn(1);
    TLInfo->ClearColumn(2);
}

void TFundLRFPFrame::FillDateList() {
    FillCombo();
}

void TFundLRFPFrame::FillData() {
    ClearValues();
    // A zero unit would divide every value by zero, so it falls back to 10,000 and the button text
    // is set to match.
    if (AmountUnit == 0) {
        btnUnit->setText(QStringLiteral("单位：万元"));
        AmountUnit = 10000;
    }
    uint32_t lead;
    TLInfo->setUpdatesEnabled(false);
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundLRFPData& d = FItem->Data;
        for (size_t r = 0; r < LRFPRowCount; ++r) {
            // For example, 1,234,567 with a unit of 10,000 is formatted from 123.4567.
            TLInfo->SetCell(int(r), 1, PageText::N(d.ValueAt(LRFPThisYearOffset(r)) / AmountUnit));
            TLInfo->SetCell(int(r), 2, PageText::N(d.ValueAt(LRFPLastYearOffset(r)) / AmountUnit));
        }
        lead = d.Lead;
    }
    TLInfo->setUpdatesEnabled(true);
    LayoutPage();
    // true because the fixed rows exist even when every value is empty.
    ApplyNoDataRule(true, lead, pnlInfo);
}

void TFundLRFPFrame::LayoutPage() {
    pnlInfo->setFixedHeight(std::max(60, PageHeight() - pnlDate->height() - pnlTop3->height()));
    LayoutFrame();
}

// Registers this frame as page 1… 24 during static initialisation.
[[maybe_unused]] static TPageRegistrar regLRFP(uint8_t(24), MakePageEntry<TFundLRFPFrame>());
