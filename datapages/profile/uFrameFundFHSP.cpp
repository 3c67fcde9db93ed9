/*
 * Page 11's frame: a title strip with the code field, a centre panel with 12-pixel margins holding
 * the dividend table and a footnote line, and a 64-high bottom strip. When the item's date list
 * changes, WMF10DateList clears the table and adds one row per dividend under the item's lock. It
 * then sizes the info panel and shows or hides the no-data panel. LayoutFrame adds the centre
 * panel's two 12-pixel margins, because that panel has no fixed height of its own.
 */
#include "profile/uFrameFundFHSP.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <mutex>

#include "kit/uF10Grid.h"
#include "items/uFundProfileDataItems.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"
#include "kit/uProfilePageParts.h"
#include "base/uTimeUtils.h"

namespace {
constexpr int FrameWidth = 739;
constexpr int Margin = 12;
constexpr int EmptyInfoHeight = 71;

// Turns a stored integer date into text with '-' between its parts.
QString SepDate(int32_t Value) {
    return QString::fromStdString(TTimeUtil::DateToSepText('-', TTimeUtil::IntToDate(Value)));
}
}

TFundFHSPFrame::TFundFHSPFrame(QWidget* Owner) : TChildBaseFrame(Owner) {
    setObjectName(QStringLiteral("FundFHSPFrame"));
    setFixedWidth(FrameWidth);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    pnlTop1 = ProfileParts::TitleStrip(this, "pnlTop1", 25, lblTitle, "lblTitle", QStringLiteral(" 基金分红 "));
    AddCodeField(static_cast<QHBoxLayout*>(pnlTop1->layout()));
    v->addWidget(pnlTop1);

    auto* center = ProfileParts::Panel(this, "pnlCenter", 0);
    auto* cv = new QVBoxLayout(center);
    cv->setContentsMargins(Margin, Margin, Margin, Margin);
    // The info panel is 71 high while the table has no rows.
    pnlInfo = ProfileParts::Panel(center, "pnlInfo", EmptyInfoHeight);
    auto* iv = new QVBoxLayout(pnlInfo);
    iv->setContentsMargins(0, 0, 0, 0);
    iv->setSpacing(0);
    TLInfo = new TF10Grid(pnlInfo, QStringLiteral("TLInfo"));
    // The seven widths (560 in all) match the seven titles and the seven texts of each AddRow.
    TLInfo->SetColumns({90, 75, 75, 80, 80, 80, 80},
                       {QStringLiteral("分红年度"), QStringLiteral("预派息数(元)*"), QStringLiteral("派息数(元)*"),
                        QStringLiteral("累计派息(元)"), QStringLiteral("权益登记日"), QStringLiteral("除息日"),
                        QStringLiteral("公告日")});
    TLInfo->Bands()->SetShowColumnTitles(true);
    // The band's height is fixed to its size hint so that the column titles show whole.
    TLInfo->Bands()->setFixedHeight(TLInfo->Bands()->sizeHint().height());
    TLInfo->Rules.ValueAlign = Qt::AlignCenter;
    TLInfo->setWordWrap(false);
    TLInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With stretch 1, the table takes the panel's height above the 30-high note.
    iv->addWidget(TLInfo, 1);
    pnlBottom = new QLabel(QStringLiteral("*数量为每10基金单位派送单位数量"), pnlInfo);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setTextFormat(Qt::PlainText);
    pnlBottom->setFixedHeight(30);
    iv->addWidget(pnlBottom);
    cv->addWidget(pnlInfo);
    v->addWidget(center);
    WatchKeys(TLInfo);

    pnlFrameBottom = ProfileParts::Panel(this, "pnlFrameBottom", 64);
    v->addWidget(pnlFrameBottom);

    auto item = TF10DataItem::Create<TFundFHSPDataItem>();
    item->OnDateListChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATELIST); };
    FItem = item.get();
    AdoptDataItem(std::move(item));
    LayoutFrame();
}

void TFundFHSPFrame::LayoutFrame() {
    // Before any data this is 25 + 71 + 24 + 64 = 184.
    setFixedHeight(pnlTop1->height() + pnlInfo->height() + 2 * Margin + pnlFrameBottom->height());
}

void TFundFHSPFrame::WMF10DateList() {
    TLInfo->setUpdatesEnabled(false);
    // Clearing first keeps a refill from appending to the previous rows.
    TLInfo->clear();
    bool hasData;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundFHSPData& d = FItem->Data;
        using namespace PageText;
        for (const TFundFHSP& f : d.Dividends)
            TLInfo->AddRow({Text(f.Year), N(f.Announced), N(f.Payout), N(f.TotalPayout), SepDate(f.RecordDate),
                            SepDate(f.ExDate), SepDate(f.AnnounceDate)});
        // The page counts as empty when there are no dividends or the record's leading field is
        // zero.
        hasData = !d.Dividends.empty() && d.Lead != 0;
    }
    TLInfo->setUpdatesEnabled(true);
    // With rows the table panel fills the visible page, its margins included, so the note
    // below the table stays on the page (the window's scroll box has no vertical bar).
    FillVisiblePage(pnlInfo, EmptyInfoHeight, TLInfo->topLevelItemCount() > 0);
    if (hasData) HideNoData();
    else ShowNoData((pnlInfo->width() - pnlNoData->width()) / 2, -1);
}

// Registers this frame as page 11.
[[maybe_unused]] static TPageRegistrar regFHSP(uint8_t(11), MakePageEntry<TFundFHSPFrame>());
