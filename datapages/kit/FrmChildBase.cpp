#include "kit/FrmChildBase.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>

#include "kit/uF10Host.h"
#include "base/uCommonFuncs.h"
#include "download/HttpClient.h"
#include "items/uF10DataItem.h"
#include "kit/uPageColors.h"
#include "kit/uPageLook.h"
#include "kit/uPagePictures.h"
#include "kit/uRoundedBorder.h"
#include "uVirtualKey.h"

TChildBaseFrame::TChildBaseFrame(QWidget* Owner) : QFrame(Owner) {
    resize(421, 318);
    ApplyPageLook(this);
    // The page itself takes the keys where none of its controls has the focus: the F10 window
    // gives it the focus when it shows it, and a click on its empty part (or on a part of it that
    // takes no focus of its own) gives it the focus again.
    setFocusPolicy(Qt::ClickFocus);

    pnlNoData = new QFrame(this);
    pnlNoData->setObjectName(QStringLiteral("pnlNoData"));
    pnlNoData->setGeometry(80, 104, 293, 96);
    SetRoundedBorder(pnlNoData, 6, QColor(0xCC, 0xCC, 0xCC), QColor(0xFA, 0xFA, 0xFA));
    imgNoData = new QLabel(pnlNoData);
    imgNoData->setObjectName(QStringLiteral("imgNoData"));
    imgNoData->setGeometry(8, 8, 277, 78);
    imgNoData->setPixmap(PagePictures::NoData());
    pnlNoData->hide();
}

TChildBaseFrame::~TChildBaseFrame() {
    // After Detach no event of the item fires any more, so nothing is posted to a dying frame.
    if (FItem) FItem->Detach();
    FItem.reset();
    DataItem = nullptr;
}

void TChildBaseFrame::AdoptDataItem(std::shared_ptr<TF10DataItem> Item) {
    FItem = std::move(Item);
    DataItem = FItem.get();
    if (DataItem) {
        DataItem->SetCodeTable(CodeTable.get());
        DataItem->SetConfigCenter(ConfigCenter.get());
        // The item detaches before the frame dies, so no event is posted to a dead frame.
        DataItem->OnTransferEnded = [this](TF10DataItem&) {
            if (!FTransferPending.exchange(true))
                QCoreApplication::postEvent(this, new QEvent(QEvent::Type(WM_F10_TRANSFER)));
        };
    }
}

void TChildBaseFrame::SetCode(int32_t ACode) {
    Code = ACode;
    // Every page frame loads the code's data through its item (the navigation page has none).
    if (DataItem) DataItem->SetCode(ACode);
}

void TChildBaseFrame::Refresh() {
    if (DataItem) DataItem->Refresh();
}

void TChildBaseFrame::SetCodeTable(IIstravel* Table) {
    KeepAndPass(CodeTable, Table, DataItem, &TF10DataItem::SetCodeTable);
}

void TChildBaseFrame::SetConfigCenter(ICorvaneCenter* Center) {
    KeepAndPass(ConfigCenter, Center, DataItem, &TF10DataItem::SetConfigCenter);
}

void TChildBaseFrame::UpdateNoDataNotice() {
    // Where the last download from the data server could not reach it, the panel says so instead.
    const char* base = ConfigCenter ? ConfigCenter->GetBaseURL() : nullptr;
    const bool unreachable = base && ServerUnreachable(base);
    if (unreachable != FShowsUnreachable || imgNoData->accessibleName().isEmpty()) {
        FShowsUnreachable = unreachable;
        imgNoData->setPixmap(PagePictures::NoData(unreachable));
        imgNoData->setAccessibleName(PagePictures::NoDataTitle(unreachable));
    }
}

namespace {
// Room kept below the no-data panel inside the page.
constexpr int NoDataMargin = 8;
}

void TChildBaseFrame::ShowNoData(int /*X: always centred in what the page shows*/, int Y) {
    UpdateNoDataNotice();
    if (Y >= 0) FNoDataTop = Y;
    pnlNoData->show();
    PlaceNoData();
}

void TChildBaseFrame::HideNoData() {
    pnlNoData->hide();
    GiveBackNoDataRoom();
}

void TChildBaseFrame::PlaceNoData() {
    if (pnlNoData->isHidden()) return;
    MakeRoomForNoData();
    // What the page shows: the page, inside its parent (the window's scrolled contents) and inside
    // the window's viewport.
    QRect shown = rect();
    if (QWidget* parent = parentWidget()) {
        shown &= QRect(-pos(), parent->size());
        if (FPlaceParent != parent) {
            FPlaceParent = parent;
            parent->installEventFilter(this);
        }
    }
    if (IF10Host* host = F10Window()) {
        QWidget* viewport = host->ScrollViewport();
        shown &= QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size());
        if (FPlaceViewport != viewport) {
            FPlaceViewport = viewport;
            viewport->installEventFilter(this);
        }
    }
    const QSize size = pnlNoData->size();
    const int x = shown.left() + std::max(0, (shown.width() - size.width()) / 2);
    const int y = std::max(shown.top(), std::min(FNoDataTop, shown.bottom() + 1 - size.height()));
    pnlNoData->move(x, y);
    pnlNoData->raise();
}

void TChildBaseFrame::RequestPlaceNoData() {
    if (FPlacePending || pnlNoData->isHidden()) return;
    FPlacePending = true;
    QTimer::singleShot(0, this, [this] {
        FPlacePending = false;
        PlaceNoData();
    });
}

void TChildBaseFrame::MakeRoomForNoData() {
    const int need = FNoDataTop + pnlNoData->height() + NoDataMargin;
    const bool raised = FRaisedTo >= 0 && minimumHeight() == FRaisedTo && maximumHeight() == FRaisedTo;
    if (raised && FRaisedTo == need) return;
    // Not raised any more (the page set a height of its own since), or raised for another top.
    GiveBackNoDataRoom();
    if (height() >= need) return;
    FOwnMinHeight = minimumHeight();
    FOwnMaxHeight = maximumHeight();
    // The page's parts keep their places at the top; the room opens below them.
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) {
        FNoDataRoom = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
        column->addItem(FNoDataRoom);
    }
    FRaisedTo = need;
    setFixedHeight(need);
}

void TChildBaseFrame::GiveBackNoDataRoom() {
    if (FRaisedTo >= 0 && minimumHeight() == FRaisedTo && maximumHeight() == FRaisedTo) {
        setMinimumHeight(FOwnMinHeight);
        setMaximumHeight(FOwnMaxHeight);
    }
    FRaisedTo = -1;
    if (FNoDataRoom) {
        if (QLayout* column = layout()) column->removeItem(FNoDataRoom);
        delete FNoDataRoom;
        FNoDataRoom = nullptr;
    }
}

void TChildBaseFrame::PostF10Message(int Message) {
    const int kind = Message - WM_F10_DATA;
    if (kind >= 0 && kind < 3 && FPending[kind].exchange(true)) return;
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(Message)));
}

IF10Host* TChildBaseFrame::F10Window() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = dynamic_cast<IF10Host*>(w)) return f;
    return nullptr;
}

int TChildBaseFrame::ScrollBoxHeight() const {
    const IF10Host* w = F10Window();
    return w ? w->ScrollBoxHeight() : height();
}

void TChildBaseFrame::RequestLayoutPage() {
    if (FLayoutPending) return;
    FLayoutPending = true;
    QTimer::singleShot(0, this, [this] {
        FLayoutPending = false;
        LayoutPage();
    });
}

QWidget* TChildBaseFrame::ClosingStrip() const {
    // The last shown widget of the page's column, when it is an empty strip (no shown child).
    const QLayout* column = layout();
    if (!column) return nullptr;
    for (int i = column->count() - 1; i >= 0; --i) {
        QWidget* w = column->itemAt(i)->widget();
        if (!w || w->isHidden()) continue;
        if (w->objectName() != QLatin1String("pnlFrameBottom") && w->objectName() != QLatin1String("pnlBottom")) return nullptr;
        for (const QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isHidden()) return nullptr;
        return w;
    }
    return nullptr;
}

int TChildBaseFrame::ContentHeight() const {
    // The no-data panel is content: the window scrolls to it.
    const int notice = pnlNoData->isHidden() ? 0 : std::min(height(), FNoDataTop + pnlNoData->height() + NoDataMargin);
    const QWidget* strip = ClosingStrip();
    if (!strip) return height();
    // A strip of fixed height closes the page whatever the layout has placed yet: the window asks
    // while a new height of the page is still to be laid out, and must not keep the old place.
    if (strip->minimumHeight() == strip->maximumHeight()) return std::max(notice, height() - strip->minimumHeight());
    return std::max(notice, strip->y() > 0 ? std::min(height(), strip->y()) : height());
}

int TChildBaseFrame::LeastColumnHeight(QWidget* Panel) {
    // The widgets that hold the panel pass its new height up at once (their layouts would only do
    // so when they next run).
    for (QWidget* w = Panel->parentWidget(); w && w != this; w = w->parentWidget()) w->updateGeometry();
    return layout()->minimumSize().height();
}

void TChildBaseFrame::FillVisiblePage(QWidget* Panel, int Least, bool Fill) {
    FFillPanel = Fill ? Panel : nullptr;
    FFillLeast = Least;
    if (Fill) FitFillPanel();
    else if (layout()) {
        Panel->setFixedHeight(Least);
        setFixedHeight(LeastColumnHeight(Panel));
    }
}

void TChildBaseFrame::FitFillPanel() {
    if (!FFillPanel || !layout()) return;
    // The column's least height holds the panel at its fixed height and the closing strip; the
    // rest is what the page's other parts need above and around the panel.
    const QWidget* strip = ClosingStrip();
    const int others = LeastColumnHeight(FFillPanel) - FFillPanel->minimumHeight() - (strip ? strip->minimumHeight() : 0);
    const int panel = std::max(FFillLeast, ScrollBoxHeight() - others);
    if (FFillPanel->minimumHeight() != panel || FFillPanel->maximumHeight() != panel) FFillPanel->setFixedHeight(panel);
    const int page = LeastColumnHeight(FFillPanel);
    if (minimumHeight() != page || maximumHeight() != page) setFixedHeight(page);
}

bool TChildBaseFrame::event(QEvent* e) {
    // The no-data panel follows the page's size and place.
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move) RequestPlaceNoData();
    const int kind = int(e->type()) - WM_F10_DATA;
    // Cleared before the handler reads the record: a change made while it runs posts anew.
    if (kind >= 0 && kind < 3) FPending[kind].store(false);
    switch (int(e->type())) {
    case WM_F10_TRANSFER:
        // A transfer of the page ended: the panel it shows (if any) says what holds now, at once,
        // not only after the next attempt.
        FTransferPending.store(false);
        if (!pnlNoData->isHidden()) UpdateNoDataNotice();
        return true;
    case WM_F10_DATA: WMF10Data(); return true;
    case WM_F10_DATELIST: WMF10DateList(); return true;
    case WM_F10_EXTRA: WMF10Extra(); return true;
    default: return QFrame::event(e);
    }
}

void TChildBaseFrame::mousePressEvent(QMouseEvent* e) {
    FrameClick();
    // The click was the page's: the scroll box behind it does not take it as its own as well.
    e->accept();
}

void TChildBaseFrame::keyPressEvent(QKeyEvent* e) {
    // Keys that the page's key path does not take (arrows, page keys) go on to the scroll box.
    if (!PageKeyDown(this, *e)) e->ignore();
}

bool TChildBaseFrame::PageKeyDown(QObject* Sender, const QKeyEvent& e) {
    uint16_t key = VirtualKeyOf(e);
    bool handled = false;
    if (IF10Host* w = F10Window()) {
        // Digits and letters belong to the wizard; the table or the edit does not see them.
        handled = IsWizardKey(key) && w->HasCodeTable();
        w->TVModulesKeyDown(Sender, key, e.modifiers());
    }
    if (pnlRzCode) pnlRzCode->setText(QString::fromStdString(FormatFundCode(Code)));
    return handled;
}

void TChildBaseFrame::AddCodeField(QBoxLayout* Layout) {
    codelHint = new QLabel(QStringLiteral("请在此输入要查询的基金代码或拼音简称"), this);
    codelHint->setObjectName(QStringLiteral("codelHint"));
    codelHint->setStyleSheet(QStringLiteral("color: red;"));
    pnlRzCode = new QLineEdit(this);
    pnlRzCode->setObjectName(QStringLiteral("pnlRzCode"));
    pnlRzCode->setFixedWidth(68);
    pnlRzCode->setMaxLength(6);
    QFont f = pnlRzCode->font();
    f.setPixelSize(15);
    pnlRzCode->setFont(f);
    Layout->addStretch(1);
    Layout->addWidget(codelHint);
    Layout->addWidget(pnlRzCode);
    WatchKeys(pnlRzCode);
}

void TChildBaseFrame::WatchKeys(QWidget* Widget) {
    Widget->installEventFilter(this);
}

bool TChildBaseFrame::eventFilter(QObject* Watched, QEvent* e) {
    if (Watched == FPlaceParent || Watched == FPlaceViewport) {
        // A scroll, or a new size of the window: what the page shows has moved.
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize) RequestPlaceNoData();
        return QFrame::eventFilter(Watched, e);
    }
    if (e->type() == QEvent::KeyPress) return PageKeyDown(Watched, *static_cast<QKeyEvent*>(e));
    if (e->type() == QEvent::InputMethod && Watched == pnlRzCode) {
        auto* ie = static_cast<QInputMethodEvent*>(e);
        if (!ie->commitString().isEmpty() || !ie->preeditString().isEmpty()) {
            uint16_t key = VK::ProcessKey;
            if (IF10Host* w = F10Window()) w->TVModulesKeyDown(Watched, key, Qt::NoModifier);
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonPress && Watched == pnlRzCode) pnlRzCode->clear();
    return QFrame::eventFilter(Watched, e);
}

QLabel* TChildBaseFrame::MakeTitleLabel(QWidget* Parent, const QString& Name, const QString& Caption) {
    auto* l = new QLabel(Caption, Parent);
    l->setObjectName(Name);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(15);
    f.setBold(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, WinColor(PageColor::TitleRed));
    l->setPalette(pal);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLabel* TChildBaseFrame::MakeTitleMark(QWidget* Parent) {
    auto* l = new QLabel(Parent);
    l->setPixmap(PagePictures::TitleMark());
    l->setFixedSize(16, 16);
    return l;
}
