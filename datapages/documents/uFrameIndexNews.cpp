/*
 * Shows page 10: the time sections of one category's articles, the titles of the chosen section
 * and the chosen article. Three item events are posted in a chain. A new file list (WM_F10_DATA)
 * refills the section box and asks for the latest titles. New titles (WM_F10_DATELIST) refill the
 * list and focus its first row, whose article TLListChangeNode requests by number. New content
 * (WM_F10_EXTRA) is written to a file and shown. SetNewsType picks the visible columns and must
 * run before SetCode, which sends the category to the item.
 */
#include "documents/uFrameIndexNews.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include <mutex>

#include "base/AtomicFile.h"
#include "base/GbkCodec.h"
#include "base/uCommonFuncs.h"
#include "documents/uDocumentPanel.h"
#include "kit/uF10Grid.h"
#include "items/uIndexNewsDataItem.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"
#include "kit/uProfilePageParts.h"
#include "base/uTimeUtils.h"

// Clicks on links neither navigate nor open an outside program, and no undo history is kept of the
// shown text.
TInertBrowser::TInertBrowser(QWidget* Parent) : QTextBrowser(Parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
}

// Every request gets a null variant, so images, style sheets and all other resources stay
// unloaded.
QVariant TInertBrowser::loadResource(int, const QUrl&) {
    return QVariant();
}

TIndexNewsFrame::TIndexNewsFrame(QWidget* Owner) : TChildBaseFrame(Owner) {
    setObjectName(QStringLiteral("IndexNewsFrame"));
    AlignClient = true;
    resize(590, 572);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(9, 0, 9, 20);
    outer->setSpacing(0);

    pnlType = ProfileParts::TitleStrip(this, "pnlType", 25, lblName, "lblName", QStringLiteral(" 栏目名称 "));
    auto* th = static_cast<QHBoxLayout*>(pnlType->layout());
    lblTimeList = new QLabel(QStringLiteral(" 时间分段 "), pnlType);
    lblTimeList->setObjectName(QStringLiteral("lblTimeList"));
    th->addWidget(lblTimeList);
    pnlTypeList = ProfileParts::Panel(pnlType, "pnlTypeList", 0);
    auto* tl = new QHBoxLayout(pnlTypeList);
    tl->setContentsMargins(0, 0, 0, 0);
    TimeListCombobox = new QComboBox(pnlTypeList);
    TimeListCombobox->setObjectName(QStringLiteral("TimeListCombobox"));
    TimeListCombobox->setMinimumWidth(140);
    tl->addWidget(TimeListCombobox);
    th->addWidget(pnlTypeList);
    th->addStretch(1);
    outer->addWidget(pnlType);

    const DocumentPanel::TListAndText split = DocumentPanel::MakeListAndText(
        this, {80, 200, 95, 120}, {QStringLiteral("作者"), QStringLiteral("题目"), QStringLiteral("备注"), QStringLiteral("日期")}, 1,
        [this](QWidget* Parent) {
            WebContent = new TInertBrowser(Parent);
            WebContent->setObjectName(QStringLiteral("WebContent"));
            return WebContent;
        },
        {196, 330});
    Splitter = split.Splitter;
    RzSizePanel1 = split.ListPanel;
    TLList = split.List;
    pnlContent = split.Content;
    pnlTitle = split.Title;
    TLList->SetColumnAlignment(3, Qt::AlignCenter);
    outer->addWidget(Splitter, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{TimeListCombobox, TLList}) WatchKeys(w);

    connect(TimeListCombobox, &QComboBox::activated, this, [this] { TimeListComboboxChange(); });
    connect(TLList, &TF10Grid::NodeChanged, this, [this] { TLListChangeNode(); });

    auto item = TF10DataItem::Create<TIndexNewsDataItem>();
    item->OnFileListChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATA); };
    item->OnTitlesChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATELIST); };
    item->OnContentChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_EXTRA); };
    FItem = item.get();
    AdoptDataItem(std::move(item));
    // Category 0 matches no column set, so only the date column's width is enforced until
    // AfterShow sets the real category.
    SetNewsType(0);
    Blank();
}

QString TIndexNewsFrame::SectionCaption(int32_t Kind, int32_t Key) {
    // A key packs year and number as year*100 + number. Kind 1 turns 201512 into "2015年 第12周", and
    // kind 3 turns 201503 into "2015年 第3季度". Kind 4 takes the whole key as the year and kind 0 as
    // a date. Any other kind reads it as a month, so 201507 gives "2015年7月".
    const QString y = QString::number(Key / 100), n = QString::number(Key % 100);
    switch (Kind) {
    case 0: return PageText::Date(Key);
    case 1: return y + QStringLiteral("年 第") + n + QStringLiteral("周");
    case 3: return y + QStringLiteral("年 第") + n + QStringLiteral("季度");
    case 4: return QString::number(Key) + QStringLiteral("年");
    default: return y + QStringLiteral("年") + n + QStringLiteral("月");
    }
}

void TIndexNewsFrame::SetNewsType(int32_t Category) {
    NewsType = Category;
    struct TColumn {
        bool Visible;
        const char* Caption;   // nullptr: keep
        int Width;
    };
    auto apply = [this](const TColumn (&c)[4]) {
        for (int i = 0; i < 4; ++i) {
            TLList->setColumnHidden(i, !c[i].Visible);
            if (c[i].Caption) TLList->headerItem()->setText(i, QString::fromUtf8(c[i].Caption));
            // Column 1 is never resized here; it keeps whatever width the table gives it.
            if (c[i].Visible && i != 1) TLList->header()->resizeSection(i, c[i].Width);
        }
    };
    // Categories outside these three sets leave the columns as they are, apart from the date width
    // below.
    if ((Category >= 1 && Category <= 50) || (Category >= 53 && Category <= 61)) {
        const TColumn c[4] = {{false, nullptr, 0}, {true, "题目", 200}, {false, nullptr, 0}, {true, nullptr, 50}};
        apply(c);
    } else if (Category == 51) {
        const TColumn c[4] = {{true, "专家名称", 50}, {true, "最近观点", 150}, {false, nullptr, 0}, {true, nullptr, 50}};
        apply(c);
    } else if (Category == 52) {
        const TColumn c[4] = {{true, "机构名称", 50}, {true, "机构观点", 130}, {true, "趋势", 20}, {true, nullptr, 50}};
        apply(c);
    }
    // The date column is kept wide enough for its text.
    TLList->header()->resizeSection(3, std::max(TLList->header()->sectionSize(3), 120));
}

void TIndexNewsFrame::SetCode(int32_t ACode) {
    TChildBaseFrame::SetCode(ACode);
    // NewsType must already hold the category, which is why AfterShow calls SetNewsType first.
    FItem->SetCodeAndCategory(NewsType, ACode);
}

void TIndexNewsFrame::Blank() {
    WebContent->clear();
    // Cleared together with the browser, so ShownFile is empty whenever no article is shown.
    ShownFile.clear();
}

void TIndexNewsFrame::WMF10Data() {
    TLList->blockSignals(true);
    TLList->clear();
    TLList->blockSignals(false);
    TimeListCombobox->clear();
    pnlTitle->clear();
    Blank();
    bool sections;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TNewsFileListData& list = FItem->FileList;
        sections = !list.Entries.empty();
        // The "latest" entry carries key 1, which is above 0, so TimeListComboboxChange asks for
        // it like any other section. With no sections the box stays empty.
        if (sections) TimeListCombobox->addItem(QStringLiteral("最新"), 1);
        for (const TNewsFileList& e : list.Entries) TimeListCombobox->addItem(SectionCaption(list.TimeKind, e.Key), e.Key);
    }
    if (sections) {
        TimeListCombobox->setCurrentIndex(0);
        // setCurrentIndex emits no activated signal, so the handler is called directly.
        TimeListComboboxChange();
        HideNoData();
    } else {
        ShowNoData(-1, -1);
    }
}

void TIndexNewsFrame::TimeListComboboxChange() {
    const int key = TimeListCombobox->currentData().toInt();
    // Keys of 0 or less ask for nothing. The titles arrive later, through WM_F10_DATELIST.
    if (key > 0) FItem->SetTitlesKey(key);
}

void TIndexNewsFrame::WMF10DateList() {
    pnlTitle->clear();
    // Blocked so that clearing emits no NodeChanged. Blank then drops the article that belonged to
    // the old list.
    TLList->blockSignals(true);
    TLList->clear();
    TLList->blockSignals(false);
    Blank();
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        for (const TTitles& t : FItem->Titles.Titles)
            TLList->AddRow({PageText::Text(t.Author).trimmed(), PageText::Text(t.Title), PageText::Text(t.Note),
                            QString::fromStdString(TTimeUtil::DateToText(t.Date))});
    }
    // The list's first row is the focused one: its article is shown.
    if (TLList->topLevelItemCount() > 0) TLList->setCurrentItem(TLList->topLevelItem(0));
}

void TIndexNewsFrame::TLListChangeNode() {
    QTreeWidgetItem* row = TLList->currentItem();
    if (!row) return;
    // This list is never filtered, so a row's position is its index in Titles.
    const int index = TLList->indexOfTopLevelItem(row);
    int32_t id;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        // The titles may have changed since the rows were built. An index outside them asks for
        // nothing.
        if (index < 0 || index >= int(FItem->Titles.Titles.size())) return;
        id = int32_t(FItem->Titles.Titles[size_t(index)].Number);
    }
    FItem->SetContentId(id);
}

void TIndexNewsFrame::WMF10Extra() {
    Blank();
    pnlTitle->clear();
    const std::string folder = FItem->GetFolder();
    // Each of these leaves the browser blank and ShownFile empty: no folder, a folder that cannot
    // be made, empty content, a failed GBK conversion or a failed write.
    if (folder.empty()) return;
    try {
        EnsureDirectory(folder);
    } catch (...) {
        return;
    }
    std::string text;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        text = FItem->Content.Text;
    }
    if (text.empty()) return;
    // The article as the server sent it (GBK), written whole under a temporary name and renamed.
    const std::string name = folder + "TempContent.html";
    std::string bytes;
    // Converted to GBK for the file only; the browser gets the UTF-8 text.
    if (!TryUtf8ToGbk(text, bytes)) return;
    if (!WriteFileAtomic(name, bytes.data(), bytes.size())) return;
    // Set only after the write has succeeded.
    ShownFile = QString::fromStdString(name);
    WebContent->setHtml(QString::fromStdString(text));
    if (QTreeWidgetItem* row = TLList->currentItem()) pnlTitle->setText(row->text(1));
}

namespace {
TPageEntry NewsPage() {
    TPageEntry e = MakePageEntry<TIndexNewsFrame>(true);
    e.AfterShow = [](TChildBaseFrame* Shown, int32_t Code) {
        auto* f = qobject_cast<TIndexNewsFrame*>(Shown);
        if (!f) return;
        // Category 56 falls in the first column set, so only the title and date columns show.
        f->SetNewsType(56);
        f->SetCode(Code);
        f->lblName->setText(QStringLiteral(" 资讯与评论 "));
    };
    return e;
}
}  // namespace

[[maybe_unused]] static TPageRegistrar regNews(uint8_t(10), NewsPage());
