/*
 * Shows a fund's expansions in three parts: a table with a row-title column and one column of 31
 * values per expansion, a list of prospectus titles, and the chosen prospectus's text in the
 * shared document panel. The data item's callbacks post WM_F10_DATELIST and WM_F10_EXTRA.
 * WMF10DateList rebuilds the table and the list from FItem->Data, and WMF10Extra puts
 * FItem->Content.Text in the memo. Picking a dated list row hands that title's number to the item
 * through SetPeriod. Every read of the item's data holds its recursive mutex, and every height
 * change ends in LayoutFrame.
 */
#include "documents/uFrameFundJJKM.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <mutex>

#include "documents/uDocumentPanel.h"
#include "kit/uF10Grid.h"
#include "uColumnFit.h"
#include "items/uFundNewsDataItems.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"
#include "kit/uProfilePageParts.h"

namespace {
constexpr int FrameWidth = 581;
constexpr int YearColumnWidth = 180;
constexpr int ExpansionRows = 31;
constexpr int NoDocumentsListHeight = 46;

// Row r of each expansion column shows Values()[r], so this order and Values' order go together.
// WMF10DateList reads ExpansionRows values per column.
const char* const RowTitles[ExpansionRows] = {
    "扩募配售总数(份)", "向持有人派送(份)", "配售价格(元)", "配售比例", "权益登记日期", "除权日期",
    "持有人缴款起始日期", "持有人缴款截止日期", "上市日期", "募集资金合计(元)", "配售费用(元)", "实际募集资金(元)",
    "主承销商", "持有人理论配售数量(份)", "持有人实际认购数量(份)", "发起人认购价格(元)", "发起人理论配售数量(份)",
    "发起人实际认购数量(份)", "发起人认购剩余数量(份)", "发起人缴款起始日期", "发起人缴款截止日期",
    "机构投资者认购数量(份)", "机构投资者认购价格(元)", "机构投资者缴款起始日期", "机构投资者缴款截止日期",
    "主承销商余额包销数量(份)", "主承销商余额认购缴款起始日期", "主承销商余额认购缴款截止日期", "份额基准日期",
    "基准份额(份)", "扩募说明书公告日期"};

QStringList Values(const TFundJJKMInfo& e) {
    using namespace PageText;
    return {N(e.PlacingTotal, 0), N(e.HolderBonus, 0), N(e.PlacingPrice), Percent(e.PlacingRatio),
            Date(e.RecordDate), Date(e.ExRightDate), Date(e.HolderPayStart), Date(e.HolderPayEnd), Date(e.ListDate),
            N(e.RaisedTotal), N(e.PlacingCost), N(e.RaisedNet), Text(e.Underwriter), N(e.HolderTheoretical),
            N(e.HolderSubscribed), N(e.SponsorPrice), N(e.SponsorTheoretical), N(e.SponsorSubscribed),
            N(e.SponsorRemaining), Date(e.SponsorPayStart), Date(e.SponsorPayEnd), N(e.InstitutionUnits),
            N(e.InstitutionPrice), Date(e.InstitutionPayStart), Date(e.InstitutionPayEnd), N(e.UnderwriterUnits),
            Date(e.UnderwriterPayStart), Date(e.UnderwriterPayEnd), Date(e.BaseDate), N(e.BaseUnits),
            Date(e.NoticeDate)};
}
}  // namespace

TFundJJKMFrame::TFundJJKMFrame(QWidget* Owner) : TChildBaseFrame(Owner) {
    setObjectName(QStringLiteral("FundJJKMFrame"));
    setFixedWidth(FrameWidth);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The stretch after the title label keeps the title at the strip's left.
    pnlTitle = ProfileParts::TitleStrip(this, "pnlTitle", 41, lblTitle, "lblTitle", QStringLiteral(" 基金扩募 "));
    static_cast<QHBoxLayout*>(pnlTitle->layout())->addStretch(1);
    v->addWidget(pnlTitle);

    pnlDetail = ProfileParts::Panel(this, "pnlDetail", 0);
    auto* dv = new QVBoxLayout(pnlDetail);
    dv->setContentsMargins(0, 0, 0, 0);
    dv->setSpacing(0);
    TLDetail = new TF10Grid(pnlDetail, QStringLiteral("TLDetail"));
    // Only the row-title column exists at first; WMF10DateList adds one column per expansion and
    // removes them again on the next rebuild.
    TLDetail->SetColumns({YearColumnWidth}, {QStringLiteral("年度")});
    TLDetail->header()->setStretchLastSection(false);
    TLDetail->SetBands({TBand{QStringLiteral("首次发行情况"), 0, 1}}, true);
    TLDetail->Rules.LabelColumns = {0};
    TLDetail->Rules.ValueAlign = Qt::AlignCenter;
    // One column per expansion: the table scrolls sideways to the later ones.
    AllowHorizontalScroll(TLDetail);
    TLDetail->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QList<QStringList> rows;
    for (const char* t : RowTitles) rows << QStringList{QString::fromUtf8(t)};
    TLDetail->SetFixedRows(rows);
    TLDetail->FitHeightToRows(3);
    dv->addWidget(TLDetail);
    pnlSep1 = ProfileParts::Panel(pnlDetail, "pnlSep1", 27);
    dv->addWidget(pnlSep1);
    TLList = new TF10Grid(pnlDetail, QStringLiteral("TLList"));
    TLList->SetColumns({271, 95}, {QStringLiteral("标题"), QStringLiteral("日期")});
    TLList->SetBand(QStringLiteral("基金扩募书列表"), true);
    TLList->Rules.DashEmpty = false;
    TLList->Rules.DashZero = false;
    TLList->setWordWrap(false);
    TLList->SetNoScrollBars();
    // The empty list's height. WMF10DateList sets it again whenever there are no titles.
    TLList->setFixedHeight(NoDocumentsListHeight);
    TLList->SetColumnAlignment(1, Qt::AlignCenter);
    dv->addWidget(TLList);
    pnlBottom = ProfileParts::Panel(pnlDetail, "pnlBottom", 12);
    dv->addWidget(pnlBottom);
    v->addWidget(pnlDetail);
    WatchKeys(TLDetail);
    WatchKeys(TLList);

    pnlSep = ProfileParts::Panel(this, "pnlSep", 41);
    v->addWidget(pnlSep);
    JJKMMemo = MakeDocumentPanel(this, "JJKMMemo", QStringLiteral("基金扩募书全文"));
    v->addWidget(pnlContent);
    WatchKeys(JJKMMemo);
    pnlFrameBottom = ProfileParts::Panel(this, "pnlFrameBottom", 25);
    v->addWidget(pnlFrameBottom);

    connect(btnHide, &QToolButton::clicked, this, [this] { btnHideClick(); });
    connect(TLList, &TF10Grid::NodeChanged, this, [this] { TLListChangeNode(); });
    connect(TLList, &TF10Grid::CellClicked, this, [this] { TLListClick(); });

    // The callbacks only post messages, so the item's changes are handled through WMF10DateList
    // and WMF10Extra. FItem keeps a plain pointer after AdoptDataItem takes the owning one.
    auto item = TF10DataItem::Create<TFundJJKMDataItem>();
    item->OnDateListChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATELIST); };
    item->OnDataChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_EXTRA); };
    FItem = item.get();
    AdoptDataItem(std::move(item));
    // pnlDetail's layout has no margins or spacing, so its fixed height is exactly the sum of its
    // four children.
    pnlDetail->setFixedHeight(TLDetail->height() + pnlSep1->height() + TLList->height() + pnlBottom->height());
    LayoutFrame();
}

// A hidden pnlContent adds nothing. With no document shown the height is 41 + pnlDetail + 41 + 25.
void TFundJJKMFrame::LayoutFrame() {
    setFixedHeight(pnlTitle->height() + pnlDetail->height() + pnlSep->height() +
                   (pnlContent->isHidden() ? 0 : pnlContent->height()) + pnlFrameBottom->height());
}

// n counts the expansion columns. In a table 581 wide, n = 2 gives (581 − 180) / 2 − 2 = 198 each
// and n = 1 gives 399. From three on each column is 150, so 180 + 450 is wider than the page.
void TFundJJKMFrame::FitExpansionColumns() {
    const int n = TLDetail->columnCount() - 1;
    if (n < 1) return;
    const int width = n < 3 ? (TLDetail->width() - YearColumnWidth) / n - 2 : 150;
    // Section 0, the row-title column, is left at YearColumnWidth.
    for (int k = 0; k < n; ++k) TLDetail->header()->resizeSection(k + 1, width);
}

void TFundJJKMFrame::resizeEvent(QResizeEvent* Event) {
    TChildBaseFrame::resizeEvent(Event);
    // A narrower window narrows the expansions' columns too (the fit only ever widens a column
    // beyond the width given here).
    FitExpansionColumns();
}

void TFundJJKMFrame::WMF10DateList() {
    // Updates stay off while both tables are rebuilt and come back on before their heights are
    // read.
    TLDetail->setUpdatesEnabled(false);
    TLList->setUpdatesEnabled(false);
    // 1. Only the row titles and their band remain.
    TLDetail->setColumnCount(1);
    TLDetail->setHeaderLabels({QStringLiteral("年度")});
    TLDetail->SetBands({TBand{QStringLiteral("首次发行情况"), 0, 1}}, true);
    // Any prospectus text shown belongs to the old list, so it is dropped with the list.
    JJKMMemo->clear();
    pnlContent->hide();
    TLList->clear();
    bool hasData;
    {
        // d is a reference into the item, so the lock is held for every read of it, including the
        // list fill below.
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundJJKMData& d = FItem->Data;
        const int n = int(d.Infos.size());
        if (n > 0) {
            // 2. One band over one column per expansion, captioned with its date.
            QStringList titles{QStringLiteral("年度")};
            for (const TFundJJKMInfo& e : d.Infos) titles << PageText::Date(e.Date);
            TLDetail->setColumnCount(1 + n);
            TLDetail->setHeaderLabels(titles);
            // The second band spans columns 1 to n and has no caption.
            TLDetail->SetBands({TBand{QStringLiteral("首次发行情况"), 0, 1}, TBand{QString(), 1, n}}, true);
            FitExpansionColumns();
            for (int k = 0; k < n; ++k) {
                const QStringList values = Values(d.Infos[size_t(k)]);
                for (int r = 0; r < ExpansionRows; ++r) TLDetail->SetCell(r, k + 1, values[r]);
            }
            // Up to three expansions fit the page; with more the table scrolls sideways and keeps
            // its rows whole above the scroll bar.
            TLDetail->doItemsLayout();
            TLDetail->FitHeightToRows(3);
            if (n > 3) TLDetail->setFixedHeight(TLDetail->height() + TLDetail->horizontalScrollBar()->sizeHint().height());
        }
        // 3. The prospectuses.
        for (const TFundJJKMTitle& t : d.Titles) TLList->AddRow({PageText::Text(t.Title), PageText::Date(t.Date)});
        // With no titles the list goes back to its fixed empty height; otherwise it is fitted to
        // its rows.
        if (d.Titles.empty()) TLList->setFixedHeight(NoDocumentsListHeight);
        else TLList->FitHeightToRows(13);
        hasData = n > 0;
    }
    TLDetail->setUpdatesEnabled(true);
    TLList->setUpdatesEnabled(true);
    // Both tables may have changed height, so pnlDetail is summed again before the frame is laid
    // out.
    pnlDetail->setFixedHeight(TLDetail->height() + pnlSep1->height() + TLList->height() + pnlBottom->height());
    LayoutFrame();
    // 4.
    if (hasData) HideNoData();
    else ShowNoData((pnlDetail->width() - pnlNoData->width()) / 2, -1);
}

void TFundJJKMFrame::TLListChangeNode() {
    // The panel is emptied first, so a row without a date or a stale row leaves no old text.
    pnlContent->hide();
    lblContentTitle->clear();
    JJKMMemo->clear();
    LayoutFrame();
    QTreeWidgetItem* item = TLList->currentItem();
    if (!item || item->text(1).isEmpty()) return;
    const int row = TLList->indexOfTopLevelItem(item);
    int32_t number;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        // List row k is Titles[k], because WMF10DateList adds the rows in that order. The bounds
        // check covers a list that no longer matches the data.
        if (row < 0 || row >= int(FItem->Data.Titles.size())) return;
        number = int32_t(FItem->Data.Titles[size_t(row)].Number);
    }
    // The title is set now, but the panel stays hidden until WMF10Extra fills the memo.
    lblContentTitle->setText(item->text(0));
    FItem->SetPeriod(number);
}

void TFundJJKMFrame::TLListClick() {
    // A click reruns the selection handling, so clicking the current row opens its document again.
    TLListChangeNode();
}

void TFundJJKMFrame::btnHideClick() {
    // HideDocument also empties the memo and the title; LayoutFrame then drops the panel's height
    // from the frame.
    HideDocument();
    LayoutFrame();
}

void TFundJJKMFrame::WMF10Extra() {
    JJKMMemo->clear();
    pnlContent->hide();
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        JJKMMemo->setPlainText(PageText::Text(FItem->Content.Text));
    }
    // The panel fits its text but stays within the visible page; a longer text scrolls in the memo.
    pnlContent->setFixedHeight(std::min(FittedDocumentHeight(), std::max(120, ScrollBoxHeight())));
    // An empty text leaves the panel hidden, although its height is still set.
    if (!JJKMMemo->toPlainText().isEmpty()) pnlContent->show();
    LayoutFrame();
}

// Registered by class name, not under a page number.
[[maybe_unused]] static TPageRegistrar regJJKM("TFundJJKMFrame", MakePageEntry<TFundJJKMFrame>());
