/*
 * Builds the historical net-value dialog: a fixed-size window with a title strip and button above
 * the TLsjzView, whose control pointers are copied into the dialog's TLsjzControls base.
 * FormCreate, run from the constructor, makes the data item and turns its three events into posted
 * messages. event() answers those messages with FillYearList, FillValueTable and UpdateTrend on
 * the dialog's thread. InitForm must follow construction to start the loads. The destructor's
 * FormDestroy clears the view's source, detaches the item and hands it, with its download center,
 * to ReleaseDataItem.
 */
#include "frmLsjz.h"

#include "ProcessControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "base/uCommonFuncs.h"
#include "uDruvaineKit.h"
#include "items/uFundSeriesDataItems.h"

namespace {
void DefaultStartProgram(const std::string& Path, const std::vector<std::string>& Arguments) {
    // A program that is not there is simply not started.
    ProcessControl::current().startProgram(Path, Arguments);
}
}  // namespace

// Static, so a replacement applies to every dialog until it is assigned again.
std::function<void(const std::string&, const std::vector<std::string>&)> TLsjzForm::StartProgram = DefaultStartProgram;

TLsjzForm::TLsjzForm(QWidget* Owner) : QDialog(Owner) {
    setObjectName("LsjzForm");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(737, 596);
    setStyleSheet(QStringLiteral("QFrame#pnlTop1 { background-color: #e8eef8; border-bottom: 1px solid #c0c8d8; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Title bar.
    pnlTop1 = new QFrame(this);
    pnlTop1->setObjectName("pnlTop1");
    pnlTop1->setFixedHeight(25);
    auto* top = new QHBoxLayout(pnlTop1);
    top->setContentsMargins(2, 0, 2, 0);
    auto* title = new QLabel(QStringLiteral(" 基金历史净值 "), pnlTop1);
    title->setObjectName("lblTitle");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title);
    top->addStretch(1);
    RzBitBtn1 = new QPushButton(pnlTop1);
    RzBitBtn1->setObjectName("RzBitBtn1");
    RzBitBtn1->setFixedWidth(350);
    top->addWidget(RzBitBtn1);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    layout->addWidget(pnlTop1);

    View = new TLsjzView(this);
    // Must follow the view's creation: pnlTL, read just below, comes from this copy.
    static_cast<TLsjzControls&>(*this) = *View;
    layout->addWidget(View, 1);

    // The no-data picture is a child of pnlTL so that it lies over the table panel; it starts
    // hidden, and FillValueTable shows it.
    pnlNoData = new QLabel(pnlTL);
    pnlNoData->setObjectName("pnlNoData");
    pnlNoData->setPixmap(NoDataPicture());
    pnlNoData->setFixedSize(pnlNoData->pixmap().size());
    pnlNoData->hide();
    // Through this filter, the picture is placed again whenever pnlTL resizes.
    pnlTL->installEventFilter(this);

    // Centred on the desktop.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

    // Runs last, so that View exists when the item becomes its source and its values are reset.
    FormCreate();
}

TLsjzForm::~TLsjzForm() { FormDestroy(); }

void TLsjzForm::FormCreate() {
    FItem = TF10DataItem::Create<TDruvaineLSJJJZDataItem>();
    // Each event runs on the thread that completed the load (a download worker, or this thread
    // for a saved file) and only posts its message; the dialog reads the item when it arrives.
    FItem->OnDateListChanged = [this](TF10DataItem&) { PostDialogMessage(this, MsgDateListChanged); };
    FItem->OnDataChanged = [this](TF10DataItem&) { PostDialogMessage(this, MsgDataChanged); };
    FItem->OnTrendChanged = [this](TF10DataItem&) { PostDialogMessage(this, MsgTrendChanged); };
    TDruvaineLSJJJZDataItem* item = FItem.get();
    // The year callback lets the view ask the item for another year. It captures the raw pointer,
    // which stays valid while FItem holds the item; FormDestroy clears this source before letting
    // the item go.
    View->SetSource(item, [item](uint16_t Year) { item->SetYear(Year); });
    View->ResetValues();
}

void TLsjzForm::FormDestroy() {
    if (!FItem) return;
    // After Detach no event of the item fires; dropping the item ends the download center.
    View->SetSource(nullptr, nullptr);
    FItem->Detach();
    // Read before the move, since FItem is empty after it.
    TDownCenter* center = FItem->GetCenter();
    ReleaseDataItem(std::move(FItem), center);
}

void TLsjzForm::InitForm(const std::string& Code, const std::string& Name) {
    FCode = Code;
    FName = Name;
    setWindowTitle(QString::fromStdString(Name + "(" + Code + ")历史净值"));
    RzBitBtn1->setText(QString::fromStdString("搜索＜" + Name + "(" + Code + ")" + "＞最新资讯信息"));
    FItem->SetCodeText(Code);
}

bool TLsjzForm::event(QEvent* Event) {
    if (Event->type() == MsgDateListChanged) {
        FillYearList();
        return true;
    }
    if (Event->type() == MsgDataChanged) {
        FillValueTable();
        return true;
    }
    if (Event->type() == MsgTrendChanged) {
        UpdateTrend();
        return true;
    }
    return QDialog::event(Event);
}

bool TLsjzForm::eventFilter(QObject* Watched, QEvent* Event) {
    // Only while the picture shows; a hidden picture is placed by FillValueTable just before it is
    // shown.
    if (Event->type() == QEvent::Resize && Watched == pnlTL && pnlNoData->isVisible()) PlaceNoData();
    return QDialog::eventFilter(Watched, Event);
}

void TLsjzForm::FillValueTable() {
    if (View->FillValueTable()) {
        pnlNoData->hide();
    } else {
        // Placed before it is shown, and raised to stay above the table inside pnlTL.
        PlaceNoData();
        pnlNoData->show();
        pnlNoData->raise();
    }
}

// Centred horizontally in pnlTL, 100 pixels from its top. For example, a panel 500 wide and a
// picture 200 wide give x = 150.
void TLsjzForm::PlaceNoData() { pnlNoData->move((pnlTL->width() - pnlNoData->width()) / 2, 100); }

void TLsjzForm::RzBitBtn1Click() {
    // The fund's code and name travel inside one argument, unchanged; no shell sees them.
    StartProgram(ProgramFolder() + "Marrowick", {";qonexecute;1;" + FCode + ";" + FName});
}
