/*
 * Builds the sales-agency dialog: a hint line, a band label and a five-column list of a fund's
 * sales agencies, read from its saved F10 file. InitForm resets the selection colour and loads any
 * saved file at once; for a six-digit code it then asks the data item to download a fresh one. The
 * item's OnChanged only posts a message, and event() answers it by reloading the file from disk on
 * the dialog's thread. A resize filter on the list's viewport shares its width among the columns
 * in the form's proportions. The selected row takes SelectedColour once the user first changes the
 * current row.
 */
#include "frmXszg.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "uCellAlignment.h"
#include "uColumnFit.h"
#include "base/uCommonFuncs.h"
#include "uDruvaineKit.h"
#include "base/uFormat.h"
#include "uXszgDataItem.h"
#include "base/uTimeUtils.h"

namespace {
// Windows colour values, turned into QColor by WinColor.
constexpr uint32_t HeaderColour = 15663103;
constexpr uint32_t SelectedColour = 65535;   // yellow
const char* const kColumns[] = {"序号", "销售机构名称", "销售机构类型", "联系人", "联系电话"};
// Form widths, used both as the starting widths and as the weights of the resize filter's shares;
// they sum to 435.
const int kColumnWidths[] = {25, 150, 60, 100, 100};

// Draws the cell as usual, then its grid lines.
class TGridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        QStyledItemDelegate::paint(Painter, Option, Index);
        Painter->save();
        Painter->setPen(QColor(216, 216, 216));
        // Each cell draws only its right and bottom edges, so a line between two cells is drawn
        // once.
        Painter->drawLine(Option.rect.topRight(), Option.rect.bottomRight());
        Painter->drawLine(Option.rect.bottomLeft(), Option.rect.bottomRight());
        Painter->restore();
    }
};
}  // namespace

TXszgForm::TXszgForm(QWidget* Owner) : QDialog(Owner) {
    setObjectName("XszgForm");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(726, 509);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlRefreshHint = new QLabel(this);
    pnlRefreshHint->setObjectName("pnlRefreshHint");
    pnlRefreshHint->setTextFormat(Qt::PlainText);
    pnlRefreshHint->setFixedHeight(25);
    pnlRefreshHint->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(pnlRefreshHint);

    const QString headerStyle = QStringLiteral("background-color: %1; border: 1px solid #c0c0c0; padding: 2px;")
                                    .arg(WinColor(HeaderColour).name());
    // One band over all columns, made as a label outside the list and styled like the header
    // sections.
    bandFounder = new QLabel(QStringLiteral("基金发起人"), this);
    bandFounder->setObjectName("bandFounder");
    bandFounder->setAlignment(Qt::AlignCenter);
    bandFounder->setStyleSheet(headerStyle);
    layout->addWidget(bandFounder);

    TLInfo = new QTreeWidget(this);
    TLInfo->setObjectName("TLInfo");
    TLInfo->setRootIsDecorated(false);
    TLInfo->setUniformRowHeights(true);
    TLInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TLInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    TLInfo->setColumnCount(5);
    QStringList titles;
    for (const char* t : kColumns) titles << QString::fromUtf8(t);
    TLInfo->setHeaderLabels(titles);
    for (int c = 0; c < 5; ++c) {
        TLInfo->headerItem()->setData(c, Qt::TextAlignmentRole, AlignmentData(Qt::AlignCenter));
        TLInfo->setColumnWidth(c, kColumnWidths[c]);
    }
    TLInfo->header()->setStretchLastSection(true);
    KeepColumnsFitted(TLInfo);
    // Resize events of the viewport drive the proportional column widths in eventFilter.
    TLInfo->viewport()->installEventFilter(this);
    TLInfo->header()->setSectionsMovable(false);
    TLInfo->header()->setStyleSheet(QStringLiteral("QHeaderView::section { %1 }").arg(headerStyle));
    TLInfo->setItemDelegate(new TGridLineDelegate(TLInfo));
    layout->addWidget(TLInfo, 1);
    // Only the new current row matters; the previous item is ignored.
    connect(TLInfo, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Current, QTreeWidgetItem*) { TLInfoChangeNode(Current); });

    // Centred over the host's main form, or over the screen when there is none.
    const QWidget* over = Owner ? Owner->window() : QApplication::activeWindow();
    // Fallback order: the owner's window frame, then the active window, then the screen's
    // available area, then a fixed 1024 by 768 rectangle.
    QRect area = over ? over->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768));
    move(area.center() - rect().center());

    FormCreate();
}

TXszgForm::~TXszgForm() { FormDestroy(); }

void TXszgForm::FormCreate() {
    // Only one event is wired, and its message reuses MsgDateListChanged, which in this dialog
    // means reloading the file.
    FItem = std::make_shared<Druvaine::TFundF10DataItem>();
    // The event runs on a download worker: it only posts a message; the file is read here.
    FItem->OnChanged = [this](Druvaine::TF10DataItem&) { PostDialogMessage(this, MsgDateListChanged); };
}

void TXszgForm::FormDestroy() {
    if (!FItem) return;
    // After Detach no event of the item fires; dropping the item ends the download center.
    FItem->Detach();
    // Read before the move empties FItem.
    TDownCenter* center = FItem->Center();
    ReleaseDataItem(std::move(FItem), center);
}

void TXszgForm::InitForm(const std::string& Code, const std::string& Name) {
    // Reset before anything loads, so each InitForm starts with the usual highlight.
    FSelectionMark = false;
    ApplySelectionColour();
    FCode = Code;
    FName = Name;
    setWindowTitle(QString::fromStdString(Name + "(" + Code + ")销售机构"));
    // The saved file shows at once; the download's file replaces it when OnChanged posts its
    // message.
    LoadXszgFile();
    // Only a code of six digits reaches a URL or a file name.
    if (!IsSixDigitCode(Code)) return;
    FItem->SetCode(Code);
    const std::string host = DruvaineServerHost();
    // The second argument, Code plus ".F10", is the same file name that XszgFileName builds in the
    // local folder.
    FItem->Request(host + "/F10DATA/XFile/fund/XSZG/" + Code + "H.F10", Code + ".F10");
}

std::string TXszgForm::XszgFileName() const {
    // An empty name tells LoadXszgFile to load nothing.
    if (!IsSixDigitCode(FCode)) return "";
    return F10DataFolder() + "Fund/XSZG/" + FCode + ".F10";
}

QString TXszgForm::RefreshHintText(const TFundBasicInfo& Info) {
    // Either value being zero counts as no data for the fund.
    if (Info.FoundDate == 0 || Info.Shares == 0) return QStringLiteral("暂无本基金本类资料");
    return QString::fromStdString("本基金成立的日期是：" + DateToCnText(IntToDate(Info.FoundDate)) + "；最近总份额(" +
                                  DateToCnText(IntToDate(Info.SharesDate)) + ")是：" + FormatF(Info.Shares, 2) + "(亿份)");
}

void TXszgForm::LoadXszgFile() {
    const std::string fileName = XszgFileName();
    if (fileName.empty()) return;
    EnsureDirectory(F10DataFolder() + "Fund/XSZG/");
    TFundBasicInfo info;
    // Any result other than Loaded leaves the list and the hint as they were.
    if (LoadSalesAgencyFile(fileName, info) != TXszgLoadResult::Loaded) return;
    // Blocks currentItemChanged while the list is cleared and refilled, so the refill does not
    // count as the user's change and does not turn the row yellow.
    const QSignalBlocker block(TLInfo);
    TLInfo->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(info.List.size()));
    // Rows are numbered from 1 in the file's order.
    int number = 0;
    for (const TGroupDetail& d : info.List) {
        auto* row = new QTreeWidgetItem(QStringList{QString::number(++number), QString::fromStdString(d.AgencyName),
                                                    QString::fromStdString(d.AgencyType), QString::fromStdString(d.Contact),
                                                    QString::fromStdString(d.Telephone)});
        for (int c = 0; c < 5; ++c) row->setData(c, Qt::TextAlignmentRole, AlignmentData(Qt::AlignCenter));
        rows.append(row);
    }
    TLInfo->addTopLevelItems(rows);
    pnlRefreshHint->setText(RefreshHintText(info));
}

void TXszgForm::TLInfoChangeNode(QTreeWidgetItem* Current) {
    // Only the first change of the current row switches the colour; later changes leave it as it
    // is.
    if (!Current || FSelectionMark) return;
    FSelectionMark = true;
    ApplySelectionColour();
}

void TXszgForm::ApplySelectionColour() {
    // Until the user has moved the selection once, the list paints as usual; afterwards the
    // selected row is yellow.
    QPalette pal = TLInfo->palette();
    // The application palette for this widget gives back the usual colours while the mark is off.
    const QPalette base = QApplication::palette(TLInfo);
    const QColor highlight = FSelectionMark ? WinColor(SelectedColour) : base.color(QPalette::Highlight);
    const QColor text = FSelectionMark ? QColor(Qt::black) : base.color(QPalette::HighlightedText);
    // Both groups are set, so the selected row keeps its colour when the dialog loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, highlight);
        pal.setColor(group, QPalette::HighlightedText, text);
    }
    TLInfo->setPalette(pal);
}

bool TXszgForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == TLInfo->viewport() && Event->type() == QEvent::Resize) {
        // Automatic column widths: the columns share the list's width in the proportions of
        // their widths in the form.
        int total = 0;
        for (int w : kColumnWidths) total += w;
        const int width = TLInfo->viewport()->width();
        // Only the first four columns are set, because the last stretches to fill. Example: a
        // viewport 870 wide gives 50, 300, 120 and 200, and the fifth takes the rest.
        for (int c = 0; c < 4; ++c) TLInfo->setColumnWidth(c, width * kColumnWidths[c] / total);
        // A share too narrow for its figures widens; the list then scrolls sideways.
        FitColumnsToFigures(TLInfo);
    }
    return QDialog::eventFilter(Watched, Event);
}

bool TXszgForm::event(QEvent* Event) {
    // Reloads the file from disk rather than reading the item.
    if (Event->type() == MsgDateListChanged) {
        LoadXszgFile();
        return true;
    }
    return QDialog::event(Event);
}
