/*
 * Shows a fund's first issue as a twelve-row table of items and values. The last row's value cell
 * names the issue document, and choosing that cell loads the document's text into the shared panel
 * below. WMF10DateList fills column 1 from FItem->Data under the item's lock, and WMF10Extra puts
 * FItem->Content.Text in the memo. Both then call SetHeights, which splits the visible page
 * between the table and the text and ends in LayoutFrame. The data item's callbacks post the two
 * messages that trigger these handlers.
 */
#include "documents/uFrameFundSCFX.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <mutex>

#include "documents/uDocumentPanel.h"
#include "kit/uF10Grid.h"
#include "base/uFormat.h"
#include "items/uFundNewsDataItems.h"
#include "kit/uPageColors.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"
#include "kit/uProfilePageParts.h"

namespace {
constexpr int FrameWidth = 581;
// Index of the last of the twelve rows, the document row; the draw hook and the selection handler
// both test for it.
constexpr int DocumentRow = 11;
}

TFundSCFXFrame::TFundSCFXFrame(QWidget* Owner) : TChildBaseFrame(Owner) {
    setObjectName(QStringLiteral("FundSCFXFrame"));
    setFixedWidth(FrameWidth);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    pnlTitle = ProfileParts::TitleStrip(this, "pnlTitle", 25, lblTitle, "lblTitle", QStringLiteral(" 基金首次发行 "));
    AddCodeField(static_cast<QHBoxLayout*>(pnlTitle->layout()));
    v->addWidget(pnlTitle);

    // The 300 is only a start; SetHeights replaces it once data arrives.
    pnlDetail = ProfileParts::Panel(this, "pnlDetail", 300);
    auto* dv = new QVBoxLayout(pnlDetail);
    dv->setContentsMargins(0, 0, 0, 0);
    TLDetail = new TF10Grid(pnlDetail, QStringLiteral("TLDetail"));
    TLDetail->SetColumns({300, 400}, {QStringLiteral("项目"), QStringLiteral("内容")});
    TLDetail->SetBand(QStringLiteral("首次发行情况"), true);
    TLDetail->Rules.LabelColumns = {0};
    TLDetail->Rules.ValueAlign = Qt::AlignCenter;
    // The table is sized to its twelve rows (the link row last): it never scrolls.
    TLDetail->SetNoScrollBars();
    // The design's 300 + 400 are wider than the page: the columns keep their proportion.
    ProfileParts::FitColumnsProportionally(TLDetail, {300, 400});
    QList<QStringList> rows;
    for (const char* t : {"基金类型", "发行价格(元)", "发行数量(亿份)", "发行日期", "上市日期", "主承销商", "上市推荐人",
                          "发行方式", "中签率", "有效申购户数(户)", "有效申购份额(份)", "发行文档"})
        rows << QStringList{QString::fromUtf8(t), QString()};
    TLDetail->SetFixedRows(rows);
    // Only the document cell, and only when it holds a title, is drawn as a link, so an empty last
    // row looks like plain text.
    TLDetail->OnCustomDrawCell = [this](int Row, int Column, bool, TCellLook& Look) {
        if (Row == DocumentRow && Column == 1 && !TLDetail->CellText(Row, 1).isEmpty()) {
            Look.Foreground = WinColor(PageColor::Link);
            Look.Underline = true;
        }
    };
    dv->addWidget(TLDetail);
    v->addWidget(pnlDetail);
    WatchKeys(TLDetail);

    pnlSep = ProfileParts::Panel(this, "pnlSep", 5);
    v->addWidget(pnlSep);
    SCFXMemo = MakeDocumentPanel(this, "SCFXMemo", QStringLiteral("发行文档全文"));
    v->addWidget(pnlContent);
    WatchKeys(SCFXMemo);
    pnlFrameBottom = ProfileParts::Panel(this, "pnlFrameBottom", 32);
    v->addWidget(pnlFrameBottom);

    connect(btnHide, &QToolButton::clicked, this, [this] { btnHideClick(); });
    connect(TLDetail, &TF10Grid::NodeChanged, this, [this] { TLDetailChangeNode(); });
    connect(TLDetail, &TF10Grid::CellClicked, this, [this] { TLDetailClick(); });

    // The callbacks post messages rather than touching widgets; FItem keeps a plain pointer after
    // AdoptDataItem takes the owning one.
    auto item = TF10DataItem::Create<TFundSCFXDataItem>();
    item->OnDateListChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATELIST); };
    item->OnDataChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_EXTRA); };
    FItem = item.get();
    AdoptDataItem(std::move(item));
    LayoutFrame();
}

void TFundSCFXFrame::LayoutFrame() {
    setFixedHeight(pnlTitle->height() + pnlDetail->height() + pnlSep->height() +
                   (pnlContent->isHidden() ? 0 : pnlContent->height()) + pnlFrameBottom->height());
}

void TFundSCFXFrame::SetHeights() {
    // The visible page less the title and the separator. Example: ScrollBoxHeight 601, separator
    // 5, title 25 gives 571.
    const int available = ScrollBoxHeight() - pnlSep->height() - pnlTitle->height();
    // Half of the visible page, and never less than all the table's rows: the text below (or the
    // page, on a small window) gives way.
    pnlDetail->setFixedHeight(std::max(TLDetail->HeightOfRows(), int(RoundHalfEven(available * 0.5))));
    // The text gets what the table leaves, but at least 60 pixels: 571 − 320 = 251. This replaces
    // any height set before it.
    pnlContent->setFixedHeight(std::max(60, available - pnlDetail->height()));
    LayoutFrame();
}

void TFundSCFXFrame::WMF10DateList() {
    TLDetail->setUpdatesEnabled(false);
    // Only the values are cleared; the twelve row titles set in the constructor stay.
    TLDetail->ClearColumn(1);
    SCFXMemo->clear();
    pnlContent->hide();
    bool hasData;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundSCFXData& d = FItem->Data;
        using namespace PageText;
        // The values follow the constructor's row titles in order; the last is the first title's
        // name, or empty when there are no titles.
        const QString values[] = {Text(d.FundType), N(d.IssuePrice), N(d.IssueUnits, 0), Date(d.IssueDate),
                                  Date(d.ListDate), Text(d.Underwriter), Text(d.ListSponsor), Text(d.IssueMethod),
                                  Percent(d.AllotRate), N(d.Subscribers, 0), N(d.SubscribedUnits, 0),
                                  d.Titles.empty() ? QString() : Text(d.Titles.front().Title)};
        for (int r = 0; r < int(std::size(values)); ++r) TLDetail->SetCell(r, 1, values[r]);
        // A nonzero Lead and a non-empty fund type are both needed, or the no-data panel is shown.
        hasData = d.Lead != 0 && !d.FundType.empty();
    }
    TLDetail->setUpdatesEnabled(true);
    // The rows are laid out now, before SetHeights reads HeightOfRows.
    TLDetail->doItemsLayout();
    SetHeights();
    if (hasData) HideNoData();
    else ShowNoData((pnlDetail->width() - pnlNoData->width()) / 2, -1);
}

void TFundSCFXFrame::TLDetailChangeNode() {
    HideDocument();
    LayoutFrame();
    QTreeWidgetItem* item = TLDetail->currentItem();
    // Only the value cell of the document row, and only when it has text, opens a document; any
    // other selection just leaves the panel hidden.
    if (!item || TLDetail->indexOfTopLevelItem(item) != DocumentRow || TLDetail->currentColumn() != 1 ||
        item->text(1).isEmpty())
        return;
    int32_t number;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        // Titles is read again under the lock, where it may be empty.
        if (FItem->Data.Titles.empty()) return;
        number = int32_t(FItem->Data.Titles.front().Number);
    }
    // The panel's title is the cell's text, which is the first title's name.
    lblContentTitle->setText(item->text(1));
    FItem->SetPeriod(number);
}

void TFundSCFXFrame::TLDetailClick() {
    // A click reruns the selection handling, so clicking the same cell opens the document again.
    TLDetailChangeNode();
}

void TFundSCFXFrame::btnHideClick() {
    HideDocument();
    LayoutFrame();
}

void TFundSCFXFrame::WMF10Extra() {
    SCFXMemo->clear();
    pnlContent->hide();
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        SCFXMemo->setPlainText(PageText::Text(FItem->Content.Text));
    }
    pnlContent->setFixedHeight(FittedDocumentHeight());
    // An empty text leaves the panel hidden; SetHeights below still lays out the frame.
    if (!SCFXMemo->toPlainText().isEmpty()) pnlContent->show();
    // The table keeps half of the visible page and the text the other half.
    SetHeights();
}

// Registered as page 13.
[[maybe_unused]] static TPageRegistrar regSCFX(uint8_t(13), MakePageEntry<TFundSCFXFrame>());
