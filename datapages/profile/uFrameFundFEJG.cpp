/*
 * Page 17's frame: a title strip with the code field, a panel holding one table whose nine fixed
 * rows are the unit-structure items, and a 32-high bottom strip. When the data item's date list
 * changes, it posts WM_F10_DATELIST. WMF10DateList then rebuilds the table's columns from the
 * item's changes under the item's lock, one column per change after the row titles.
 * ShareChangeColumns sizes those columns after each fill and again from LayoutPage at each new
 * window size.
 */
#include "profile/uFrameFundFEJG.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <mutex>

#include "kit/uF10Grid.h"
#include "uColumnFit.h"
#include "items/uFundProfileDataItems.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"
#include "kit/uProfilePageParts.h"

namespace {
constexpr int FrameWidth = 652;
constexpr int TitleColumnWidth = 201;
// Side margins that leave the table 618 pixels of the frame's 652.
constexpr int SideMargin = 17;
constexpr int Margin = 12;
}

TFundFEJGFrame::TFundFEJGFrame(QWidget* Owner) : TChildBaseFrame(Owner) {
    setObjectName(QStringLiteral("FundFEJGFrame"));
    setFixedWidth(FrameWidth);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    pnlTitle = ProfileParts::TitleStrip(this, "pnlTitle", 25, lblTitle, "lblTitle", QStringLiteral(" 基金份额结构 "));
    AddCodeField(static_cast<QHBoxLayout*>(pnlTitle->layout()));
    v->addWidget(pnlTitle);

    pnlDetail = ProfileParts::Panel(this, "pnlDetail", 300);
    auto* dv = new QVBoxLayout(pnlDetail);
    dv->setContentsMargins(SideMargin, Margin, SideMargin, Margin);
    TLDetail = new TF10Grid(pnlDetail, QStringLiteral("TLDetail"));
    TLDetail->SetColumns({TitleColumnWidth}, {QStringLiteral("项目序号")});
    // With the last section not stretched, the change columns keep the widths ShareChangeColumns
    // gives them, and the last one does not take up the remainder.
    TLDetail->header()->setStretchLastSection(false);
    // Until a fill, the single band covers only the row-title column.
    TLDetail->SetBands({TBand{QStringLiteral("项目序号"), 0, 1}}, false);
    TLDetail->Rules.LabelColumns = {0};
    // One column per change: the table scrolls sideways to the later ones.
    AllowHorizontalScroll(TLDetail);
    TLDetail->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TLDetail->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    TLDetail->SetFixedRows({{QStringLiteral("变动日期")},
                            {QStringLiteral("份额变动原因")},
                            {QStringLiteral("总份额(万份)")},
                            {QStringLiteral("  流通份额(万份)")},
                            {QStringLiteral("    发起人持有(流通部分)(万份)")},
                            {QStringLiteral("    公众持有(万份)")},
                            {QStringLiteral("    保险公司持有(万份)")},
                            {QStringLiteral("  未流通份额(万份)")},
                            {QStringLiteral("    发起人持有(未流通部分)(万份)")}});
    // Rows 0 and 1, the date and the reason, are centred, and the unit counts from row 2 on are
    // right-aligned; column 0 keeps the label look.
    TLDetail->OnCustomDrawCell = [](int Row, int Column, bool, TCellLook& Look) {
        if (Column > 0) Look.Align = Row <= 1 ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignRight | Qt::AlignVCenter);
    };
    dv->addWidget(TLDetail);
    v->addWidget(pnlDetail);
    WatchKeys(TLDetail);

    pnlFrameBottom = ProfileParts::Panel(this, "pnlFrameBottom", 32);
    v->addWidget(pnlFrameBottom);

    auto item = TF10DataItem::Create<TFundFEJGDataItem>();
    item->OnDateListChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATELIST); };
    // The frame keeps a plain pointer to the item for its own reads; AdoptDataItem receives the
    // owning one.
    FItem = item.get();
    AdoptDataItem(std::move(item));
    LayoutFrame();
}

void TFundFEJGFrame::LayoutFrame() {
    setFixedHeight(pnlTitle->height() + pnlDetail->height() + pnlFrameBottom->height());
}

void TFundFEJGFrame::ShareChangeColumns() {
    const int n = TLDetail->columnCount() - 1;
    // Without change columns there is nothing to size, and the return also avoids a division by
    // zero.
    if (n <= 0) return;
    // The table's width now: a narrowed window narrows the columns with it, the first three
    // stay in view.
    const int rest = TLDetail->width() - TLDetail->header()->sectionSize(0);
    // For a 618-wide table, 618 - 201 = 417. Three or more changes give 417/3 - 1 = 138 each, so
    // three fill the view and any fourth scrolls. Two changes give 206 each and one gives 415.
    const int width = n >= 3 ? rest / 3 - 1 : rest / n - 2;
    for (int col = 1; col <= n; ++col) TLDetail->header()->resizeSection(col, width);
}

void TFundFEJGFrame::LayoutPage() {
    // The base layout runs first, so that the columns are shared out by the table's new width.
    TChildBaseFrame::LayoutPage();
    ShareChangeColumns();
}

void TFundFEJGFrame::WMF10DateList() {
    TLDetail->setUpdatesEnabled(false);
    // 1. Only the row titles and their band remain.
    TLDetail->setColumnCount(1);
    TLDetail->SetBands({TBand{QStringLiteral("项目序号"), 0, 1}}, false);
    bool hasData;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundFEJGData& d = FItem->Data;
        const int n = int(d.Changes.size());
        if (n > 0) {
            // 2. One band over one column per change.
            TLDetail->setColumnCount(1 + n);
            // The second band, with an empty caption, spans columns 1 to n.
            TLDetail->SetBands({TBand{QStringLiteral("项目序号"), 0, 1}, TBand{QString(), 1, n}}, false);
            using namespace PageText;
            for (int k = 0; k < n; ++k) {
                const TFundFEJG& c = d.Changes[size_t(k)];
                const int col = k + 1;
                // The nine texts are in the order of the fixed rows set in the constructor.
                const QString values[9] = {Date(c.Date), Text(c.Reason), N(c.TotalUnits), N(c.TradableUnits),
                                           N(c.SponsorTradable), N(c.PublicUnits), N(c.InsuranceUnits),
                                           N(c.NonTradableUnits), N(c.SponsorNonTradable)};
                for (int r = 0; r < 9; ++r) TLDetail->SetCell(r, col, values[r]);
            }
            ShareChangeColumns();
            // 3.
            FillVisiblePage(pnlDetail, 120);
        }
        // The page counts as empty when there are no changes or the record's leading field is
        // zero.
        hasData = n > 0 && d.Lead != 0;
    }
    TLDetail->setUpdatesEnabled(true);
    TLDetail->doItemsLayout();
    // The frame's height follows the detail panel's new height.
    LayoutFrame();
    // 4.
    if (hasData) HideNoData();
    else ShowNoData((pnlDetail->width() - pnlNoData->width()) / 2, -1);
}

// Registers this frame as page 17.
[[maybe_unused]] static TPageRegistrar regFEJG(uint8_t(17), MakePageEntry<TFundFEJGFrame>());
