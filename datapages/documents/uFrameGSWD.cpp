/*
 * Shows one fund's document list, optionally filtered by category, and the chosen document's text,
 * for pages 8 and 9. The data item's events are posted to the frame and handled on its thread. New
 * titles post WM_F10_DATA, which refills the category box and, through WDTypeListChange, the list.
 * Focusing a row lets TLListChangeNode ask the item for that document by number. New content posts
 * WM_F10_DATELIST, which shows the text. Every read of the item's titles or content holds its
 * recursive lock.
 */
#include "documents/uFrameGSWD.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>

#include <mutex>

#include "documents/uDocumentPanel.h"
#include "kit/uF10Grid.h"
#include "items/uGSWDF10DataItem.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"
#include "kit/uProfilePageParts.h"

namespace {
// This data role on column 0 holds the row's index in TitleData.Titles. Under a category filter
// the row's position differs from that index: row 0 may be titles[3].
constexpr int TitleIndexRole = Qt::UserRole + 1;
}

TGSWDFrame::TGSWDFrame(QWidget* Owner) : TChildBaseFrame(Owner) {
    setObjectName(QStringLiteral("GSWDFrame"));
    AlignClient = true;
    resize(803, 572);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(9, 0, 9, 20);
    outer->setSpacing(0);

    pnlType = ProfileParts::TitleStrip(this, "pnlType", 25, lblName, "lblName", QStringLiteral(" 公司文档 "));
    auto* th = static_cast<QHBoxLayout*>(pnlType->layout());
    pnlTypeList = ProfileParts::Panel(pnlType, "pnlTypeList", 0);
    pnlTypeList->setFixedWidth(176);
    auto* tl = new QHBoxLayout(pnlTypeList);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(2);
    lblType = new QLabel(QStringLiteral(" 文章分类 "), pnlTypeList);
    lblType->setObjectName(QStringLiteral("lblType"));
    WDTypeList = new QComboBox(pnlTypeList);
    WDTypeList->setObjectName(QStringLiteral("WDTypeList"));
    tl->addWidget(lblType);
    tl->addWidget(WDTypeList, 1);
    th->addWidget(pnlTypeList);
    AddCodeField(th);
    outer->addWidget(pnlType);

    // The document text is plain text: nothing in it is read as markup, links or resources.
    const DocumentPanel::TListAndText split = DocumentPanel::MakeListAndText(
        this, {271, 69, 95}, {QStringLiteral("标题"), QStringLiteral("类型"), QStringLiteral("日期")}, 0,
        [this](QWidget* Parent) {
            reditContent = new QPlainTextEdit(Parent);
            reditContent->setObjectName(QStringLiteral("reditContent"));
            reditContent->setReadOnly(true);
            reditContent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            return reditContent;
        },
        {173, 350});
    Splitter = split.Splitter;
    RzSizePanel1 = split.ListPanel;
    TLList = split.List;
    pnlContent = split.Content;
    pnlTitle = split.Title;
    // The title takes the free width; category and date keep their texts whole.
    TLList->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    TLList->header()->setSectionResizeMode(2, QHeaderView::Fixed);
    TLList->header()->resizeSection(1, 80);
    TLList->header()->resizeSection(2, 120);
    TLList->SetColumnAlignment(1, Qt::AlignCenter);
    TLList->SetColumnAlignment(2, Qt::AlignCenter);
    outer->addWidget(Splitter, 1);
    // The filter sends their key presses to PageKeyDown, so digits and letters typed in any of
    // them reach the code wizard.
    for (QWidget* w : std::initializer_list<QWidget*>{WDTypeList, TLList, reditContent}) WatchKeys(w);

    connect(WDTypeList, &QComboBox::activated, this, [this] { WDTypeListChange(); });
    connect(TLList, &TF10Grid::NodeChanged, this, [this] { TLListChangeNode(); });

    auto item = TF10DataItem::Create<TStockGSWDDataItem>();
    // The handlers run later on the frame's thread. PostF10Message drops a repeat of a kind that
    // is still waiting, so a burst of changes is handled once.
    item->OnTitlesChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATA); };
    item->OnContentChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATELIST); };
    FItem = item.get();
    AdoptDataItem(std::move(item));
}

void TGSWDFrame::SetDocType(int32_t Type) {
    DocType = Type;
    bool show;
    // Types outside these sets still set DocType, but leave the box and the column as they were.
    if ((Type >= 1 && Type <= 3) || Type == 6) show = true;
    else if (Type == 4 || Type == 5) show = false;
    else return;
    pnlTypeList->setVisible(show);
    TLList->setColumnHidden(1, !show);
}

void TGSWDFrame::SetCode(int32_t ACode) {
    TChildBaseFrame::SetCode(ACode);
    // The base call passes the code to the item, and the type goes with it here. So SetDocType
    // must run first, as AfterShow does.
    FItem->SetCodeAndType(DocType, ACode);
}

void TGSWDFrame::WMF10Data() {
    reditContent->clear();
    TLList->clear();
    WDTypeList->clear();
    pnlTitle->clear();
    bool hasData;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        // Entry 0 carries category 0, which WDTypeListChange reads as no filter. Each catalog
        // entry carries its own category number.
        WDTypeList->addItem(QStringLiteral("显示全部"), 0u);
        for (const TStockGSWDCatalog& c : FItem->TitleData.Catalogs)
            WDTypeList->addItem(PageText::Text(c.Name), c.Category);
        hasData = FItem->TitleData.Lead != 0;
    }
    WDTypeList->setCurrentIndex(0);
    // setCurrentIndex emits no activated signal, so the handler is called directly. It runs after
    // the lock is released and takes the lock itself.
    WDTypeListChange();
    if (hasData) HideNoData();
    else ShowNoData(-1, -1);
}

void TGSWDFrame::WDTypeListChange() {
    // Signals are blocked so that clearing the rows emits no NodeChanged for a row that no longer
    // exists.
    TLList->blockSignals(true);
    TLList->clear();
    TLList->blockSignals(false);
    reditContent->clear();
    const uint32_t category = WDTypeList->currentData().toUInt();
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const auto& titles = FItem->TitleData.Titles;
        for (size_t i = 0; i < titles.size(); ++i) {
            const TStockGSWDTitles& t = titles[i];
            if (category != 0 && t.Category != category) continue;
            auto* row = new QTreeWidgetItem(TLList);
            row->setText(0, PageText::Text(t.Title));
            row->setText(1, PageText::Text(FItem->GetCatalogName(t.Category)));
            row->setText(2, PageText::Date(t.Date));
            // Storing the position in the whole Titles array, not the row number, lets
            // TLListChangeNode find the title under any filter.
            row->setData(0, TitleIndexRole, qulonglong(i));
        }
    }
    // The list's first row is the focused one: its document is shown.
    if (TLList->topLevelItemCount() > 0) TLList->setCurrentItem(TLList->topLevelItem(0));
    else TLListChangeNode();
}

void TGSWDFrame::TLListChangeNode() {
    QTreeWidgetItem* row = TLList->currentItem();
    if (!row) return;
    const size_t index = size_t(row->data(0, TitleIndexRole).toULongLong());
    int32_t id;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const auto& titles = FItem->TitleData.Titles;
        // The titles may have been replaced since the row was built. An index past their end asks
        // for nothing.
        if (index >= titles.size()) return;
        id = int32_t(titles[index].Number);
    }
    FItem->SetDoc(id);
}

void TGSWDFrame::WMF10DateList() {
    reditContent->clear();
    pnlTitle->clear();
    QString text;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        text = PageText::Text(FItem->Content.Text);
    }
    // Leading lines that hold only blanks are dropped.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty()) lines.removeFirst();
    reditContent->setPlainText(lines.join(QLatin1Char('\n')));
    if (QTreeWidgetItem* row = TLList->currentItem()) pnlTitle->setText(row->text(0));
}

namespace {
TPageEntry DocumentPage(int32_t Type, const QString& Caption) {
    TPageEntry e = MakePageEntry<TGSWDFrame>(true);
    e.AfterShow = [Type, Caption](TChildBaseFrame* Shown, int32_t Code) {
        auto* f = qobject_cast<TGSWDFrame*>(Shown);
        if (!f) return;
        f->SetDocType(Type);
        f->SetCode(Code);
        f->lblName->setText(Caption);
    };
    return e;
}
}  // namespace

// Page 8 shows type 5, which hides the category box and column. Page 9 shows type 6, which shows
// both.
[[maybe_unused]] static TPageRegistrar regGSWD8(uint8_t(8), DocumentPage(5, QStringLiteral(" 基金公告 ")));
[[maybe_unused]] static TPageRegistrar regGSWD9(uint8_t(9), DocumentPage(6, QStringLiteral(" 业绩报告 ")));
