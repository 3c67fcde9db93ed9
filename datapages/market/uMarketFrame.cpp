#include "market/uMarketFrame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <mutex>
#include <optional>

#include "ExcelExport.h"
#include "kit/uF10Host.h"
#include "MessageService.h"
#include "records/uAttention.h"
#include "kit/uBandedHeader.h"
#include "uColumnFit.h"
#include "uLocalFileMessages.h"
#include "base/uCommonFuncs.h"
#include "items/uFundMarketDataItems.h"
#include "kit/uPageColors.h"
#include "kit/uPageFormat.h"
#include "kit/uRoundedBorder.h"
#include "uPluginLauncher.h"
#include "uVirtualKey.h"
#include "uWebSearch.h"

// ---- TMarketTreeView ----

QString WatchHintText() {
    return QString(19, QLatin1Char(' ')) + QStringLiteral("双击光标所在行即可将此基金加入您在投资管理中所设定的\"我所关注的基金\"列表中");
}

QString ZeroNavNoteText() {
    return QStringLiteral("提示：如果基金当日的净值显示为零表明尚未更新净值或者当日该基金没有公布净值而并非表明其净值为零。着色行为您所关注的基金信\r"
                          "息。点击“基金代码”列可查看该基金的销售机构信息。");
}

void TMarketDesign::AddStatusColumns(const QString& Purchase, const QString& Redeem, int TypeWidth, int StatusWidth,
                                     Qt::Alignment RedeemHeaderAlign) {
    TypeColumn = int(Columns.size());
    PurchaseColumn = TypeColumn + 1;
    RedeemColumn = TypeColumn + 2;
    Columns.push_back({QStringLiteral("基金类型"), -1, TypeWidth, Qt::AlignCenter});
    Columns.push_back({Purchase, -1, StatusWidth, Qt::AlignCenter});
    Columns.push_back({Redeem, -1, StatusWidth, Qt::AlignCenter, RedeemHeaderAlign});
}

TMarketTreeView::TMarketTreeView(QWidget* Parent) : QTreeView(Parent) {
    setObjectName(QStringLiteral("TLInfo"));
    FHeader = new TBandedHeader(this);
    setHeader(FHeader);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::Box);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(13);
    setFont(f);
    FHeader->setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, WinColor(PageColor::OddRow));
    pal.setColor(QPalette::WindowText, WinColor(PageColor::Border));
    setPalette(pal);
}

void TMarketTreeView::columnResized(int, int, int) {
    viewport()->update();
    if (FGeometriesDue) return;
    FGeometriesDue = true;
    QTimer::singleShot(0, this, [this] { SettleGeometries(); });
}

void TMarketTreeView::SettleGeometries() {
    if (!FGeometriesDue) return;
    FGeometriesDue = false;
    updateGeometries();
}

void TMarketTreeView::setModel(QAbstractItemModel* Model) {
    QTreeView::setModel(Model);
    KeepColumnsFitted(this);
}

void TMarketTreeView::currentChanged(const QModelIndex& Current, const QModelIndex& Previous) {
    QTreeView::currentChanged(Current, Previous);
    if (Current.row() != Previous.row() || Current.isValid() != Previous.isValid())
        emit CurrentRowChanged(Previous.isValid() ? Previous.row() : -1, Current.isValid() ? Current.row() : -1);
}

// ---- TMarketFrame ----

namespace {
const QString kNoCategory = QStringLiteral("排序类别为空");

// Values by fund code, for the codes of the status list (one per fund of the market, thousands)
// and of the watched list that every row of a table of ten thousand funds looks up: a code of up
// to seven bytes is found by one number (its bytes and its length) in one flat table, without an
// allocation per code; a longer code by its text.
template <class TValue>
class TCodeMap {
public:
    // Room for Expected codes without growing.
    explicit TCodeMap(size_t Expected) { Rebuild(SlotsFor(Expected)); }
    void Set(const std::string& Code, TValue Value) {
        const auto k = Key(Code);
        if (!k) {
            FLong[Code] = Value;
            return;
        }
        if (3 * (FCount + 1) > 2 * FSlots.size()) Rebuild(2 * FSlots.size());
        TSlot& slot = FSlots[SlotOf(*k)];
        if (slot.Key == kEmpty) {
            slot.Key = *k;
            ++FCount;
        }
        slot.Value = Value;
    }
    const TValue* Find(const std::string& Code) const {
        if (const auto k = Key(Code)) {
            const TSlot& slot = FSlots[SlotOf(*k)];
            return slot.Key != *k ? nullptr : &slot.Value;
        }
        const auto it = FLong.find(Code);
        return it == FLong.end() ? nullptr : &it->second;
    }

private:
    // No key of a code of up to seven bytes has its top byte set.
    static constexpr uint64_t kEmpty = ~uint64_t(0);
    struct TSlot {
        uint64_t Key = kEmpty;
        TValue Value{};
    };
    // The length above the bytes: no two codes of up to seven bytes share a key.
    static std::optional<uint64_t> Key(const std::string& Code) {
        if (Code.size() > 7) return std::nullopt;
        uint64_t k = Code.size();
        for (const char c : Code) k = k << 8 | uint8_t(c);
        return k;
    }
    // A power of two at least one and a half times the codes: the table stays at most two thirds
    // full, so a look-up passes few taken slots.
    static size_t SlotsFor(size_t Codes) {
        size_t n = 16;
        while (2 * n < 3 * Codes) n *= 2;
        return n;
    }
    // The slot that holds Key, or the empty slot where it would go (open addressing, the next
    // slot after a taken one).
    size_t SlotOf(uint64_t Key) const {
        const size_t mask = FSlots.size() - 1;
        size_t i = size_t((Key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (FSlots[i].Key != kEmpty && FSlots[i].Key != Key) i = (i + 1) & mask;
        return i;
    }
    void Rebuild(size_t Slots) {
        std::vector<TSlot> old = std::move(FSlots);
        FSlots.assign(Slots, TSlot{});
        for (const TSlot& s : old)
            if (s.Key != kEmpty) FSlots[SlotOf(s.Key)] = s;
    }
    std::vector<TSlot> FSlots;
    size_t FCount = 0;
    std::unordered_map<std::string, TValue> FLong;
};

}  // namespace

// The statuses and watch marks by fund code, as the last fill found them in its item.
struct TMarketFrame::TRowLookups {
    struct TStatus {
        int32_t Type = 0;
        int32_t Status = 0;
    };
    TRowLookups(size_t StatusCount, size_t WatchedCount) : Statuses(StatusCount), Watched(WatchedCount) {}
    TCodeMap<TStatus> Statuses;
    TCodeMap<bool> Watched;
};

TMarketFrame::TRowInfo TMarketFrame::RowInfo(int Record) const {
    TRowInfo info{DefaultFundType, DefaultFundStatus, false};
    if (!FLookups) return info;
    const std::string& code = RecordCode(Record);
    if (const TRowLookups::TStatus* s = FLookups->Statuses.Find(code)) {
        info.Type = s->Type;
        info.Status = s->Status;
    }
    info.Watched = FLookups->Watched.Find(code) != nullptr;
    return info;
}

namespace {

QLabel* HintLabel(QWidget* Parent, const QString& Name, const QString& Text) {
    auto* l = new QLabel(Text, Parent);
    l->setObjectName(Name);
    l->setTextFormat(Qt::PlainText);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    p.setColor(QPalette::Window, QColor(250, 250, 250));
    l->setPalette(p);
    return l;
}
}  // namespace

TMarketFrame::TMarketFrame(QWidget* Owner, const TMarketDesign& Design, std::shared_ptr<TFundMarketDataItem> Item,
                           bool LoadWatched)
    : TChildBaseFrame(Owner), FDesign(Design), FItem(Item.get()) {
    setObjectName(FDesign.ObjectName);
    SalesForm = [](const std::string& c, const std::string& n) { ShowFundSalesForm(c, n); };
    NetValueForm = [](const std::string& c, const std::string& n) { ShowFundNetValueForm(c, n); };
    WebSearch = [](const std::string& n) { SearchWebForFund(n); };
    BuildForm();
    // The item's events may fire on a download worker: they only post the frame's messages.
    Item->OnDateListChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATELIST); };
    Item->OnDataChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATA); };
    Item->LoadWatched = LoadWatched;
    AdoptDataItem(std::move(Item));
}

TMarketFrame::~TMarketFrame() = default;

TMarketTable TMarketFrame::Table() const { return FItem->Table(); }

void TMarketFrame::BuildForm() {
    const int titleHeight = 33;
    setFixedWidth(FDesign.FrameWidth);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    pnlTitle = new QFrame(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setFixedHeight(titleHeight);
    auto* th = new QHBoxLayout(pnlTitle);
    th->setContentsMargins(4, 2, 4, 2);
    th->setSpacing(4);
    auto* image3 = MakeTitleMark(pnlTitle);
    image3->setObjectName(QStringLiteral("Image3"));
    th->addWidget(image3);
    lblTitle = MakeTitleLabel(pnlTitle, QStringLiteral("lblTitle"), FDesign.Title);
    th->addWidget(lblTitle);
    auto* image2 = MakeTitleMark(pnlTitle);
    image2->setObjectName(QStringLiteral("Image2"));
    th->addWidget(image2);
    Label4 = MakeTitleLabel(pnlTitle, QStringLiteral("Label4"), FDesign.CategoryCaption);
    th->addWidget(Label4);
    ComboDateList = new QComboBox(pnlTitle);
    ComboDateList->setObjectName(QStringLiteral("ComboDateList"));
    ComboDateList->setMinimumWidth(170);
    // Long category names show whole: the box grows to its longest entry.
    ComboDateList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QFont cf(QStringLiteral("宋体"));
    cf.setPixelSize(13);
    ComboDateList->setFont(cf);
    th->addWidget(ComboDateList);
    DataExportToExcel = new QPushButton(QStringLiteral("输出到EXCEL"), pnlTitle);
    DataExportToExcel->setObjectName(QStringLiteral("DataExportToExcel"));
    th->addWidget(DataExportToExcel);
    DataExportToBoard = new QPushButton(QStringLiteral("输出到剪贴板"), pnlTitle);
    DataExportToBoard->setObjectName(QStringLiteral("DataExportToBoard"));
    th->addWidget(DataExportToBoard);
    th->addStretch(1);
    if (FDesign.CodeSearch || FDesign.AddButton) {
        edtSeek = new QLineEdit(pnlTitle);
        edtSeek->setObjectName(QStringLiteral("pnlRzCode"));
        edtSeek->setMaxLength(6);
        QFont ef = edtSeek->font();
        ef.setPixelSize(15);
        edtSeek->setFont(ef);
        // The hint may be longer than the six characters the field takes, so it is the placeholder;
        // the field is as wide as the hint, with the edit's own margins and frame.
        edtSeek->setPlaceholderText(QStringLiteral("输入代码或拼音"));
        edtSeek->setFixedWidth(std::max(110, QFontMetrics(ef).horizontalAdvance(edtSeek->placeholderText()) + 16));
        edtSeek->installEventFilter(this);
        th->addWidget(edtSeek);
        if (FDesign.AddButton) {
            AddToAtt = new QPushButton(QStringLiteral("加入关注中"), pnlTitle);
            AddToAtt->setObjectName(QStringLiteral("AddToAtt"));
            th->addWidget(AddToAtt);
        } else {
            GetFund = new QPushButton(QStringLiteral("快速查找"), pnlTitle);
            GetFund->setObjectName(QStringLiteral("GetFund"));
            th->addWidget(GetFund);
            connect(GetFund, &QPushButton::clicked, this, [this] { GetFundClick(); });
        }
    }
    v->addWidget(pnlTitle);

    pnlInfo = new QFrame(this);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    SetRoundedBorder(pnlInfo, 4);
    pnlInfo->setFixedHeight(FDesign.EmptyHeight);
    auto* ih = new QHBoxLayout(pnlInfo);
    ih->setContentsMargins(1, 1, 1, 1);
    ih->setSpacing(0);
    auto* pnlLeft = new QFrame(pnlInfo);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlLeft->setFixedWidth(FDesign.SideWidth);
    auto* pnlRight = new QFrame(pnlInfo);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    pnlRight->setFixedWidth(FDesign.SideWidth);
    auto* pnlCenter = new QFrame(pnlInfo);
    pnlCenter->setObjectName(QStringLiteral("pnlCenter"));
    auto* cv = new QVBoxLayout(pnlCenter);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(0);
    pnlTop = new QLabel(QStringLiteral("数据最后更新时间为："), pnlCenter);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setTextFormat(Qt::PlainText);
    pnlTop->setFixedHeight(23);
    QFont tf(QStringLiteral("宋体"));
    tf.setPixelSize(14);
    pnlTop->setFont(tf);
    cv->addWidget(pnlTop);
    Label2 = HintLabel(pnlCenter, QStringLiteral("Label2"), FDesign.Label2);
    if (FDesign.Label2Centred) Label2->setAlignment(Qt::AlignCenter);
    if (FDesign.Label2WindowText) {
        QPalette p = Label2->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        Label2->setPalette(p);
    }
    Label2->setText(QString(FDesign.Label2).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    cv->addWidget(Label2);

    TLInfo = new TMarketTreeView(pnlCenter);
    std::vector<TRecordColumn> cols;
    for (const TMarketColumnDesign& c : FDesign.Columns) cols.push_back({c.Title, QString(), c.Align, c.HeaderAlign});
    Model = new TMarketTableModel(std::move(cols), this);
    Model->SetSource([this](int r, int c) { return CellText(r, c); }, [this](int r, int c) { return CellRaw(r, c); });
    Model->SetFitTexts([this](int c, int rows, QStringList& texts) { return FitTexts(c, rows, texts); });
    TLInfo->setModel(Model);
    Delegate = new TMarketCellDelegate(TLInfo);
    Delegate->OnCustomDrawCell = [this](int r, int c, bool s, TCellLook& l) { PaintCell(r, c, s, l); };
    TLInfo->setItemDelegate(Delegate);
    // Bands: a column with a band index shares that band's caption; any other column has a
    // band of its own without caption.
    QVector<TBand> bands;
    for (int c = 0; c < int(FDesign.Columns.size()); ++c) {
        const int b = FDesign.Columns[size_t(c)].Band;
        if (b >= 0 && !bands.isEmpty() && c > 0 && FDesign.Columns[size_t(c - 1)].Band == b) {
            ++bands.back().ColumnCount;
            continue;
        }
        const QString caption = b >= 0 && b < int(FDesign.BandCaptions.size()) ? FDesign.BandCaptions[size_t(b)] : QString();
        bands.push_back(TBand{caption, c, 1});
    }
    TLInfo->Bands()->SetBands(bands);
    TLInfo->Bands()->SetShowColumnTitles(true);
    TLInfo->Bands()->setFixedHeight(TLInfo->Bands()->sizeHint().height());
    for (int c = 0; c < int(FDesign.Columns.size()); ++c) TLInfo->Bands()->resizeSection(c, FDesign.Columns[size_t(c)].Width);
    TLInfo->Bands()->setStretchLastSection(true);
    // The designed widths stay where the titles and figures fit; narrower columns widen. On the
    // design screen every column is inside the table (vertical scroll bar only); a window the user
    // narrows below that keeps the page, its strip and quick search inside the window, and the
    // table alone scrolls sideways.
    TLInfo->setProperty(kScrollsSidewaysWhenNarrow, true);
    FitColumnsToFigures(TLInfo);
    cv->addWidget(TLInfo, 1);
    pnlBottom = new QFrame(pnlCenter);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(FDesign.BottomHeight);
    auto* bh = new QHBoxLayout(pnlBottom);
    bh->setContentsMargins(0, 0, 0, 0);
    Label1 = HintLabel(pnlBottom, QStringLiteral("Label1"), FDesign.Label1);
    Label1->setAlignment(Qt::AlignCenter);
    bh->addWidget(Label1);
    // The strip is at least as high as the hint's lines (the label's own need, line spacing
    // included): a strip lower than its one line cuts the text at the top and bottom.
    const bool twoLines = FDesign.Label1.contains(QLatin1Char('\r')) || FDesign.Label1.contains(QLatin1Char('\n'));
    if (twoLines) Label1->setText(QString(FDesign.Label1).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    if (!FDesign.Label1.isEmpty())
        pnlBottom->setFixedHeight(std::max({FDesign.BottomHeight, Label1->sizeHint().height(),
                                            twoLines ? 2 * Label1->fontMetrics().height() + 4 : Label1->fontMetrics().height()}));
    cv->addWidget(pnlBottom);
    ih->addWidget(pnlLeft);
    ih->addWidget(pnlCenter, 1);
    ih->addWidget(pnlRight);
    v->addWidget(pnlInfo);

    pnlFrameBottom = new QFrame(this);
    pnlFrameBottom->setObjectName(QStringLiteral("pnlFrameBottom"));
    pnlFrameBottom->setFixedHeight(224);
    pnlFrameBottom->installEventFilter(this);
    v->addWidget(pnlFrameBottom);
    pnlInfo->setFixedHeight(EmptyInfoHeight());
    resize(FDesign.FrameWidth, titleHeight + pnlInfo->minimumHeight() + 224);

    WatchKeys(ComboDateList);
    WatchKeys(TLInfo);
    connect(ComboDateList, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { ComboDateListChange(); });
    connect(TLInfo, &TMarketTreeView::CurrentRowChanged, this, [this](int o, int n) { TLInfoChangeNode(o, n); });
    connect(TLInfo, &QAbstractItemView::clicked, this, [this] { TLInfoClick(); });
    if (FDesign.AddOnDblClick) connect(TLInfo, &QAbstractItemView::doubleClicked, this, [this] { TLInfoDblClick(); });
    connect(DataExportToBoard, &QPushButton::clicked, this, [this] { DataExportToBoardClick(); });
    connect(DataExportToExcel, &QPushButton::clicked, this, [this] { DataExportToExcelClick(); });
}

void TMarketFrame::SetCode(int32_t ACode) {
    // The base stores the code and hands it to the item, which loads the category list.
    TChildBaseFrame::SetCode(ACode);
}

void TMarketFrame::SelectCategory(int32_t Value) {
    Category = Value;
    FItem->SetPeriod(Value);
}

void TMarketFrame::CategoryName(int32_t Value, QString& Text) const {
    const std::string t = MarketCategoryText(Table(), uint32_t(Value));
    if (!t.empty()) Text = QString::fromStdString(t);
}

void TMarketFrame::FillDateList() {
    Model->Reset(0);
    FRows.clear();
    pnlTop->clear();
    std::vector<uint32_t> values;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        values = FItem->DateList.Dates;
    }
    {
        const QSignalBlocker block(ComboDateList);
        ComboDateList->clear();
        QString name;
        for (uint32_t v : values) {
            CategoryName(int32_t(v), name);
            ComboDateList->addItem(name, QVariant::fromValue(int32_t(v)));
        }
        if (ComboDateList->count() == 0) ComboDateList->addItem(kNoCategory, QVariant::fromValue(int32_t(0)));
        ComboDateList->setCurrentIndex(0);
    }
    ComboDateListChange();
}

void TMarketFrame::ComboDateListChange() {
    if (ComboDateList->currentIndex() < 0) return;
    const int32_t v = ComboDateList->currentData().toInt();
    if (v != 0) SelectCategory(v);
}

QString TMarketFrame::TopText(const THead& Head) const {
    return QStringLiteral("数据最后更新时间为：") + QString::fromStdString(Head.UpdateTime).left(20);
}

std::optional<std::vector<int>> TMarketFrame::ShownRecords() {
    std::vector<int> rows(static_cast<size_t>(RecordCount()));
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = int(i);
    return rows;
}

int TMarketFrame::EmptyInfoHeight() const {
    // The designed height, or more where the panel's parts need it to show whole at the fonts in
    // use: the update time, the double-click hint, the table's header with room for the sideways
    // scroll bar of a narrowed window, and the hint line that closes the panel.
    const QMargins m = pnlInfo->layout()->contentsMargins();
    const int table = TLInfo->Bands()->height() + 2 * TLInfo->frameWidth() + TLInfo->horizontalScrollBar()->sizeHint().height();
    const int parts = m.top() + m.bottom() + pnlTop->height() + Label2->sizeHint().height() + table + pnlBottom->height();
    return std::max(FDesign.EmptyHeight, parts);
}

int TMarketFrame::NoticeTop() const {
    // Room between the notice and what lies above it.
    constexpr int Gap = 12;
    // A table without rows: below the panel, which stays whole above it with its hint line. Rows
    // drawn while the record says there is no data: over the rows, below the table's header, well
    // above the hint line at the bottom of the panel that fills the page.
    if (FRows.empty()) return pnlTitle->height() + pnlInfo->minimumHeight() + Gap;
    return pnlTitle->height() + pnlInfo->layout()->contentsMargins().top() + pnlTop->height() + Label2->sizeHint().height() +
           TLInfo->frameWidth() + TLInfo->Bands()->height() + Gap;
}

void TMarketFrame::FitInfoPanel() {
    // A table with rows fills the visible page below the title (its rows scroll inside); without
    // rows the panel holds its parts whole, and the notice lies below it.
    const int empty = EmptyInfoHeight();
    const int infoHeight = FRows.empty() ? empty : std::max(empty, ScrollBoxHeight() - pnlTitle->height());
    pnlInfo->setFixedHeight(infoHeight);
    resize(width(), pnlTitle->height() + infoHeight + pnlFrameBottom->height());
}

void TMarketFrame::LayoutPage() {
    // The window changed its size: the table follows it now, not only at its next fill.
    if (!FRows.empty()) FitInfoPanel();
}

void TMarketFrame::FillData() {
    // The table is rebuilt from scratch; the focused cell, its mark and the scroll position stay
    // (a fresh copy of the same category arriving must not throw away the user's place).
    const int focusedRow = FocusedRow();
    const int focusedColumn = FocusedColumn();
    const bool marked = NodeChanged;
    const int scrolled = TLInfo->verticalScrollBar()->value();
    Model->Reset(0);
    FRows.clear();
    pnlTop->clear();
    THead head;
    int32_t period = 0;
    std::exception_ptr watchedFailure;
    {
        // The record as it stands (the item replaces it whole, never changes it, so the one taken
        // stays as it is) and a copy of the lookups it needs: the item may load new ones on a
        // worker at any time, the rows are painted later.
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        head.Lead = TakeRecord(head);
        period = FItem->Period;
        watchedFailure = FItem->AttentionFailure;
        FLookups = std::make_unique<TRowLookups>(FItem->Ssgk.Funds.size(), FDesign.PaintWatched ? FItem->Attention.Funds.size() : 0);
        for (const TFundSsgk_Fund& f : FItem->Ssgk.Funds)
            FLookups->Statuses.Set(f.Code, {f.FundType, f.Status});   // the last entry counts
        if (FDesign.PaintWatched)
            for (const TFundHighLight_Fund& f : FItem->Attention.Funds) FLookups->Watched.Set(f.Code, true);
    }
    if (FDesign.DateBand1 >= 0) {
        TLInfo->Bands()->SetBandCaption(FDesign.DateBand1, PageText::Date(int32_t(head.Date1)));
        TLInfo->Bands()->SetBandCaption(FDesign.DateBand2, PageText::Date(int32_t(head.Date2)));
    }
    pnlTop->setText(TopText(head));
    // The watched funds the item could not load: the rows show uncoloured, and the user learns why.
    if (watchedFailure) {
        try {
            std::rethrow_exception(watchedFailure);
        } catch (const std::exception& e) {
            SayLocalFileError(AttentionFileName(), e);
        }
    }
    std::optional<std::vector<int>> shown = ShownRecords();
    const bool failed = !shown;
    FRows = failed ? std::vector<int>() : std::move(*shown);
    Model->Reset(int(FRows.size()));
    // The rows laid out once, now: the scroll range of the new rows, before the position is put
    // back (the panel's new height below finds them laid out and does not lay them out again).
    TLInfo->doItemsLayout();
    if (focusedRow >= 0 && focusedRow < int(FRows.size())) {
        TLInfo->setCurrentIndex(Model->index(focusedRow, std::max(focusedColumn, 0)));
        NodeChanged = marked;
    }
    FitInfoPanel();
    TLInfo->verticalScrollBar()->setValue(scrolled);
    // The columns take the widths of the new rows, and the table its scroll bars for them, before
    // the rows are first painted.
    FitDueColumnsNow(TLInfo);
    TLInfo->SettleGeometries();
    if (failed) return;
    if (RecordCount() > 0 && head.Lead != 0 && period != 0)
        HideNoData();
    else
        ShowNoData((pnlInfo->width() - pnlNoData->width()) / 2, NoticeTop());
}

QString TMarketFrame::ValueOrDash(double Value, int Decimals) {
    return Value == 0 ? QStringLiteral("-") : PageText::N(Value, Decimals);
}

QString TMarketFrame::RateOrDash(double Value) {
    return Value == 0 ? QStringLiteral("-") : PageText::Percent(Value, 2);
}

QString TMarketFrame::CellText(int Row, int Column) const {
    if (Row < 0 || Row >= int(FRows.size())) return {};
    const int rec = FRows[size_t(Row)];
    const TMarketDesign& d = FDesign;
    if (Column == d.RowNoColumn) return QString::number(Row + 1);
    if (Column == d.SearchColumn) return QStringLiteral("搜索");
    if (Column == d.CodeColumn) return QString::fromStdString(RecordCode(rec));
    if (Column == d.NameColumn) return QString::fromUtf8(RecordName(rec));
    if (Column == d.DeleteColumn) return QStringLiteral("删除");
    const TRowInfo info = RowInfo(rec);
    if (Column == d.TypeColumn) return QString::fromStdString(FundTypeText(info.Type));
    if (Column == d.PurchaseColumn) return QString::fromStdString(PurchaseStatusText(info.Status));
    if (Column == d.RedeemColumn) return QString::fromStdString(RedeemStatusText(info.Status));
    return ValueText(rec, Column);
}

QVariant TMarketFrame::CellRaw(int Row, int Column) const {
    if (Row < 0 || Row >= int(FRows.size())) return {};
    const int rec = FRows[size_t(Row)];
    const TMarketDesign& d = FDesign;
    if (Column == d.RowNoColumn) return Row + 1;
    if (Column == d.TypeColumn) return RowInfo(rec).Type;
    if (Column == d.PurchaseColumn || Column == d.RedeemColumn) return RowInfo(rec).Status;
    if (Column == d.SearchColumn || Column == d.CodeColumn || Column == d.NameColumn || Column == d.DeleteColumn)
        return CellText(Row, Column);
    return ValueRaw(rec, Column);
}

bool TMarketFrame::RowWatched(int Row) const {
    if (Row < 0 || Row >= int(FRows.size())) return false;
    return RowInfo(FRows[size_t(Row)]).Watched;
}

int TMarketFrame::FocusedRow() const {
    const QModelIndex i = TLInfo->currentIndex();
    return i.isValid() ? i.row() : -1;
}

int TMarketFrame::FocusedColumn() const {
    const QModelIndex i = TLInfo->currentIndex();
    return i.isValid() ? i.column() : -1;
}

void TMarketFrame::PaintCell(int Row, int Column, bool, TCellLook& Look) const {
    const TMarketDesign& d = FDesign;
    const QString dash = QStringLiteral("-");
    if ((Column == d.GrowthValueColumn || Column == d.GrowthRateColumn) && Look.Text != dash &&
        Model->Text(Row, d.GrowthValueColumn) != dash) {
        const double g = CellRaw(Row, d.GrowthValueColumn).toDouble();
        Look.Foreground = WinColor(g >= 0 ? PageColor::Red : PageColor::Green);
    }
    if ((Column == d.SearchColumn || Column == d.CodeColumn || Column == d.NameColumn) && !Look.Text.isEmpty()) {
        Look.Foreground = WinColor(PageColor::Link);
        Look.Underline = true;
    }
    if (Column == d.DeleteColumn && !Look.Text.isEmpty()) {
        Look.Foreground = WinColor(PageColor::Red);
        Look.Underline = true;
    }
    if ((Column == d.PurchaseColumn || Column == d.RedeemColumn) &&
        (Look.Text == QStringLiteral("暂停") || Look.Text == QStringLiteral("封闭")))
        Look.Foreground = WinColor(PageColor::Red);
    if (d.PaintWatched && RowWatched(Row)) Look.Background = WinColor(PageColor::Yellow);
    if (NodeChanged && Row == FocusedRow()) Look.Background = WinColor(PageColor::Yellow);
}

void TMarketFrame::TLInfoClick() {
    ClickPending = true;
    TLInfoChangeNode(-1, FocusedRow());
}

void TMarketFrame::TLInfoChangeNode(int, int NewRow) {
    NodeChanged = true;
    if (!ClickPending) return;
    ClickPending = false;
    if (NewRow >= 0) ActOnRow(NewRow, FocusedColumn());
}

void TMarketFrame::ActOnRow(int Row, int Column) {
    const TMarketDesign& d = FDesign;
    const std::string code = CellText(Row, d.CodeColumn).toStdString();
    const std::string name = CellText(Row, d.NameColumn).toStdString();
    if (code.empty()) return;
    if (Column == d.SearchColumn) {
        WebSearch(name);
    } else if (Column == d.CodeColumn) {
        SalesForm(code, name);
    } else if (Column == d.NameColumn) {
        if (d.NameOpensNetValue)
            NetValueForm(code, name);
        else
            WebSearch(name);
    } else if (Column == d.DeleteColumn) {
        DeleteRow(Row);
    }
}

void TMarketFrame::TLInfoDblClick() {
    const int row = FocusedRow();
    if (row < 0) return;
    const QString code = CellText(row, FDesign.CodeColumn);
    const QString name = CellText(row, FDesign.NameColumn);
    if (!MessageService::current().question(QStringLiteral("提示"),
                                            QStringLiteral("您确定要将") + name + QStringLiteral("(") + code +
                                                QStringLiteral(")加入<我所关注基金>列表中？")))
        return;
    try {
        AddToAttentionList(code.toStdString(), name.toStdString(), MessageService::infoCallback());
    } catch (const std::exception& e) {
        SayLocalFileError(AttentionFileName(), e);
    }
}

void TMarketFrame::pnlRzCodeKeyDown(uint16_t Key) {
    IF10Host* w = F10Window();
    if (!w) return;
    QString text;
    w->TVModulesQuickSeek(edtSeek, Key, Qt::NoModifier, text);
    if (text.size() < 6) return;
    const int comma = text.indexOf(QLatin1Char(','));
    const QString code = comma < 0 ? text : text.left(comma);
    bool ok = false;
    const int value = code.trimmed().toInt(&ok);
    // Only a numeric code becomes the search code (the wizard gives back codes of digits).
    if (!ok || value < 0 || value > 999999) return;
    SeekCode = FormatFundCode(value);
    SeekName = comma < 0 ? std::string() : text.mid(comma + 1).toStdString();
    edtSeek->setText(QString::fromStdString(SeekCode));
}

void TMarketFrame::pnlRzCodeMouseDown() {
    if (edtSeek) edtSeek->clear();
    SeekCode.clear();
    SeekName.clear();
}

namespace {
// Keeps the row a search found in view when the window's size changes: while it is still the
// table's current row and it was whole in view before the table's viewport shrank below it, the
// table scrolls it back into view (once the view has taken its new size).
class TFoundRowKeeper : public QObject {
public:
    TFoundRowKeeper(QAbstractItemView* View) : QObject(View->viewport()), FView(View) {
        setObjectName(QStringLiteral("FoundRowKeeper"));
        View->viewport()->installEventFilter(this);
    }
    QPersistentModelIndex Found;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Resize || !Found.isValid() || FView->currentIndex().row() != Found.row()) return false;
        const auto* re = static_cast<QResizeEvent*>(e);
        const QRect r = FView->visualRect(Found);
        if (r.isValid() && r.top() >= 0 && r.bottom() < re->oldSize().height() && r.bottom() >= re->size().height()) {
            QPointer<QAbstractItemView> view = FView;
            const QPersistentModelIndex found = Found;
            QTimer::singleShot(0, FView, [view, found] {
                if (view && found.isValid()) view->scrollTo(found);
            });
        }
        return false;
    }

private:
    QAbstractItemView* FView;
};
}  // namespace

void TMarketFrame::GetFundClick() {
    const QString code = QString::fromStdString(SeekCode);
    for (int r = 0; r < RowCount(); ++r) {
        if (CellText(r, FDesign.CodeColumn) == code) {
            const int col = std::max(0, FocusedColumn());
            TLInfo->setCurrentIndex(Model->index(r, col));
            TLInfo->scrollTo(Model->index(r, col));
            auto* keeper = dynamic_cast<TFoundRowKeeper*>(
                TLInfo->viewport()->findChild<QObject*>(QStringLiteral("FoundRowKeeper"), Qt::FindDirectChildrenOnly));
            if (!keeper) keeper = new TFoundRowKeeper(TLInfo);
            keeper->Found = QPersistentModelIndex(Model->index(r, col));
            return;
        }
    }
}

void TMarketFrame::pnlFrameBottomClick() {
    TLInfo->setFocus();
}

bool TMarketFrame::eventFilter(QObject* Watched, QEvent* e) {
    if (edtSeek && Watched == edtSeek) {
        if (e->type() == QEvent::KeyPress) {
            const uint16_t key = VirtualKeyOf(*static_cast<QKeyEvent*>(e));
            if (IsWizardKey(key) || key == VK::ProcessKey) {
                pnlRzCodeKeyDown(key);
                return true;
            }
            return false;
        }
        if (e->type() == QEvent::MouseButtonPress) {
            pnlRzCodeMouseDown();
            return false;
        }
        return false;
    }
    if (Watched == pnlFrameBottom && e->type() == QEvent::MouseButtonPress) {
        pnlFrameBottomClick();
        return false;
    }
    return TChildBaseFrame::eventFilter(Watched, e);
}

QStringList TMarketFrame::ExportLines(bool Excel) const {
    QStringList lines;
    lines << (Excel ? FDesign.ExcelLine1 : FDesign.BoardLine1);
    QString header;
    for (const QString& h : FDesign.Headers) header += h + QLatin1Char('\t');
    lines << header;
    std::vector<int> cols = FDesign.ExportColumns;
    if (cols.empty())
        for (int c = 0; c < int(FDesign.Columns.size()); ++c) cols.push_back(c);
    for (int r = 0; r < RowCount(); ++r) {
        QString line;
        for (int c : cols) line += CellText(r, c) + QLatin1Char('\t');
        lines << line;
    }
    return lines;
}

void TMarketFrame::DataExportToBoardClick() {
    if (!MessageService::current().question(QStringLiteral("提示"), FDesign.BoardConfirm)) return;
    CopyTextToClipboard(TableClipboardText(ExportLines(false)));
    MessageService::current().message(QStringLiteral("提示"), FDesign.BoardDone, MessageService::Icon::Information);
}

void TMarketFrame::DataExportToExcelClick() {
    if (!MessageService::current().question(QStringLiteral("提示"), FDesign.ExcelConfirm)) return;
    TExcelSheet sheet;
    sheet.Lines = ExportLines(true);
    sheet.ColumnWidths = FDesign.ExcelWidths;
    sheet.CentreFirstRow = 2;
    sheet.CentreLastRow = RowCount() + 2;
    sheet.CentreLastColumn = FDesign.CentreLastColumn;
    sheet.FilledLastColumn = FDesign.FilledLastColumn;
    if (FDesign.FillWatchedRows)
        for (int r = 0; r < RowCount(); ++r)
            if (RowWatched(r)) sheet.FilledRows << r + 3;
    ExportSheetOrReport(sheet);
}
