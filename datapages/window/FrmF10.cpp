#include "window/FrmF10.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

#include "kit/FrmChildBase.h"
#include "KeyWizard.h"
#include "MessageService.h"
#include "window/uFundNavigateFrame.h"
#include "kit/uPageColors.h"
#include "kit/uPageLook.h"
#include "kit/uPagePictures.h"
#include "uVirtualKey.h"

namespace {

QToolButton* MakeTitleButton(QWidget* parent, const char* name, QSize size, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(size);
    b->setIcon(QIcon(PagePictures::TitleButton(size, caption)));
    b->setIconSize(size);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(caption);
    b->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    return b;
}

// A strip of the title bar that holds title buttons left to right, 6 pixels apart: Width wide
// where the bar has the room, down to its shown buttons where it has not (the free room after
// them goes before the hint line is cut).
class TButtonStrip : public QFrame {
public:
    TButtonStrip(QWidget* parent, int Width) : QFrame(parent), FWidth(Width) { setMaximumWidth(Width); }
    QSize sizeHint() const override { return {FWidth, QFrame::sizeHint().height()}; }

private:
    int FWidth;
};

QFrame* MakeButtonStrip(QWidget* parent, const char* name, int width) {
    auto* strip = new TButtonStrip(parent, width);
    strip->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    return strip;
}

// Lays the strip's buttons out in their order, the free room after them.
void AddToButtonStrip(QFrame* strip, std::initializer_list<QWidget*> buttons) {
    auto* row = static_cast<QHBoxLayout*>(strip->layout());
    for (QWidget* b : buttons) row->addWidget(b);
    row->addStretch(1);
}

QLabel* MakeCodeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(19);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: red;"));
    l->setMinimumWidth(90);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Titles of the pseudo-codes in the code label.
const struct {
    const char* Code;
    const char* Title;
} PseudoTitles[] = {
    {"101010", "实时净值排名"}, {"101030", "基金收益率排名"}, {"101040", "基金评级排名"},
    {"202020", "封闭式基金净值"}, {"303030", "货币式基金净值"},
};

bool IsOneToSixDigits(const QString& s) {
    if (s.isEmpty() || s.size() > 6) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

TF10Frm::TF10Frm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("F10Frm"));
    resize(800, 480);
    ApplyPageLook(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The host decides the window's size; the title bar may be cut at the right, never the host.
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    PanelRight = new QFrame(this);
    PanelRight->setObjectName(QStringLiteral("PanelRight"));
    outer->addWidget(PanelRight);
    auto* right = new QVBoxLayout(PanelRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);

    RzPanelTitl = new QFrame(PanelRight);
    RzPanelTitl->setObjectName(QStringLiteral("RzPanelTitl"));
    RzPanelTitl->setFixedHeight(40);
    right->addWidget(RzPanelTitl);
    auto* title = new QHBoxLayout(RzPanelTitl);
    title->setContentsMargins(6, 0, 6, 0);
    title->setSpacing(6);

    RzLabelCodeName = MakeCodeLabel(RzPanelTitl, "RzLabelCodeName", QStringLiteral("基金名称"));
    RzLabelCodeNum = MakeCodeLabel(RzPanelTitl, "RzLabelCodeNum", QStringLiteral("基金代码"));
    pnlBtn = MakeButtonStrip(RzPanelTitl, "pnlBtn", 253);
    btnNav = MakeTitleButton(pnlBtn, "btnNav", QSize(97, 25), QStringLiteral("基金导航页"));
    RzBmpButton1 = MakeTitleButton(pnlBtn, "RzBmpButton1", QSize(56, 25), QStringLiteral("刷新"));
    btnPrev = MakeTitleButton(pnlBtn, "btnPrev", QSize(50, 17), QStringLiteral("后退"));
    AddToButtonStrip(pnlBtn, {btnNav, RzBmpButton1, btnPrev});
    btnPrev->hide();
    RzPanel1 = MakeButtonStrip(RzPanelTitl, "RzPanel1", 170);
    btnLastFund = MakeTitleButton(RzPanel1, "btnLastFund", QSize(74, 25), QStringLiteral("上一只基金"));
    btnNextFund = MakeTitleButton(RzPanel1, "btnNextFund", QSize(74, 25), QStringLiteral("下一只基金"));
    AddToButtonStrip(RzPanel1, {btnLastFund, btnNextFund});
    btnLastFund->hide();
    btnNextFund->hide();
    rzLabel10 = new QLabel(QStringLiteral("按数字键即弹出键盘精灵可查其它基金资料"), RzPanelTitl);
    rzLabel10->setObjectName(QStringLiteral("rzLabel10"));
    QFont hf = rzLabel10->font();
    hf.setPixelSize(15);
    rzLabel10->setFont(hf);
    rzLabel10->setStyleSheet(QStringLiteral("color: red;"));
    rzLabel10->setTextFormat(Qt::PlainText);
    title->addWidget(RzLabelCodeName);
    title->addWidget(RzLabelCodeNum);
    title->addWidget(pnlBtn);
    title->addWidget(RzPanel1);
    title->addWidget(rzLabel10);
    title->addStretch(1);

    RzPanelTitl->installEventFilter(this);

    Bevel1 = new QFrame(PanelRight);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    right->addWidget(Bevel1);

    ScrollBox = new QScrollArea(PanelRight);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(false);
    ScrollContents = new QWidget;
    ScrollContents->setObjectName(QStringLiteral("ScrollContents"));
    ScrollBox->setWidget(ScrollContents);
    ScrollBox->viewport()->setAutoFillBackground(false);
    ScrollContents->setAutoFillBackground(false);
    right->addWidget(ScrollBox, 1);
    ScrollBox->viewport()->installEventFilter(this);
    ScrollContents->installEventFilter(this);

    RzLabelCodeNum->setText(QString());
    RzLabelCodeName->setText(QString());

    setFocusPolicy(Qt::ClickFocus);
    connect(btnNav, &QToolButton::clicked, this, [this] { btnNavClick(); });
    connect(btnPrev, &QToolButton::clicked, this, [this] { btnPrevClick(); });
    connect(RzBmpButton1, &QToolButton::clicked, this, [this] { RzBmpButton1Click(); });
    connect(btnLastFund, &QToolButton::clicked, this, [this] { btnLastFundClick(); });
    connect(btnNextFund, &QToolButton::clicked, this, [this] { btnNextFundClick(); });
    FWizard = new TKeptKeyWizard(this, [this] { return CodeTable.get(); });
}

TF10Frm::~TF10Frm() {
    OnBack = nullptr;
    OnNavigate = nullptr;
    delete PrevFrame;
    PrevFrame = nullptr;
    delete Frame;
    Frame = nullptr;
}

void TF10Frm::closeEvent(QCloseEvent* e) {
    // The window is freed when it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget::closeEvent(e);
}

void TF10Frm::keyPressEvent(QKeyEvent* e) {
    uint16_t key = VirtualKeyOf(*e);
    if (key == 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    TVModulesKeyDown(this, key, e->modifiers());
}

void TF10Frm::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    FocusPage();
}

void TF10Frm::SetCode(int32_t ACode) {
    Code = ACode;
    if (CodeTable) {
        QString codeText = QString::fromUtf8(CodeTable->GetCodeText(ACode));
        TCodeTableEntry entry;
        QString name;
        if (CodeTable->GetEntry(CodeTable->IndexOfCode(ACode), &entry)) {
            entry.Name[sizeof(entry.Name) - 1] = 0;
            name = QString::fromUtf8(entry.Name);
        }
        for (const auto& p : PseudoTitles)
            if (codeText == QLatin1String(p.Code)) {
                codeText = QString::fromUtf8(p.Title);
                break;
            }
        RzLabelCodeNum->setText(codeText);
        RzLabelCodeName->setText(name);
        // The name and the code are never cut: at least their design's 90 pixels and their text,
        // measured anew (a label's size hint keeps the least width a longer name gave it).
        for (QLabel* l : {RzLabelCodeNum, RzLabelCodeName}) {
            const QMargins m = l->contentsMargins();
            const int text = l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin() + m.left() + m.right() + 1;
            l->setMinimumWidth(std::max(90, text));
        }
        FitTitleHint();
    }
    if (Frame) Frame->SetCode(ACode);
}

void TF10Frm::SetPage(uint8_t APage) {
    Page = APage;
}

void TF10Frm::SetFrame(TChildBaseFrame* NewFrame) {
    if (!NewFrame) return;
    if (Frame && typeid(*Frame) == typeid(*NewFrame)) {
        delete NewFrame;
        return;
    }
    if (Frame) {
        if (PrevFrame) {
            PrevFrame->hide();
            PrevFrame->deleteLater();
        }
        PrevFrame = Frame;
        PrevFrame->hide();
    }
    Frame = NewFrame;
    Frame->setParent(ScrollContents);
    Frame->installEventFilter(this);
    Frame->show();
    PlaceFrame();
    Frame->SetCodeTable(CodeTable.get());
    Frame->SetConfigCenter(ConfigCenter.get());
    Frame->SetCode(Code);
    FocusPage();
}

void TF10Frm::FocusPage() {
    if (!Frame || isHidden() || Frame->isHidden()) return;
    // A table or field of the page that has the focus keeps it.
    const QWidget* focus = window()->focusWidget();
    if (focus && (focus == Frame || Frame->isAncestorOf(focus))) return;
    Frame->setFocus(Qt::OtherFocusReason);
}

void TF10Frm::PlaceFrame() {
    if (!Frame) return;
    const int vw = ScrollBox->viewport()->width();
    const int vh = ScrollBox->viewport()->height();
    int left = 0, top = 0;
    if (qobject_cast<TFundNavigateFrame*>(Frame)) {
        left = vw >= Frame->width() ? (vw - Frame->width()) / 2 : 0;
        top = vh >= Frame->height() ? (vh - Frame->height()) / 2 : 0;
    } else {
        // A page takes the width of the window, never less than the room its parts need (its
        // tables' columns whole, its strips' fields): a page laid out by its layout may become
        // narrower than its design width when the window does; one placed by hand keeps it.
        if (Frame->maximumWidth() < QWIDGETSIZE_MAX) Frame->setMaximumWidth(QWIDGETSIZE_MAX);
        if (Frame->layout() && Frame->property("designWidth").isNull()) {
            Frame->setProperty("designWidth", Frame->minimumWidth());
            Frame->setMinimumWidth(0);
        }
        const int need = Frame->layout() ? Frame->layout()->minimumSize().width() : Frame->minimumWidth();
        const int width = std::max(vw, need);
        if (Frame->AlignClient) Frame->setGeometry(0, 0, width, vh);
        else if (Frame->width() != width) Frame->resize(width, Frame->height());
        // The figures win over the window's designed size: a window of its own widens to show
        // the page whole, up to the width of its screen.
        if (need > vw && isWindow()) {
            int target = this->width() + need - vw;
            if (const QScreen* s = screen(); s && s->availableGeometry().width() >= this->width())
                target = std::min(target, s->availableGeometry().width());
            if (target > this->width()) resize(target, height());
        }
    }
    Frame->move(left, top);
    // The scroll box scrolls over what the page shows, not over the empty strip that closes it.
    const int content = qobject_cast<TFundNavigateFrame*>(Frame) ? Frame->height() : Frame->ContentHeight();
    ScrollContents->resize(std::max(vw, left + Frame->width()), std::max(vh, top + content));
    // The page's panels follow a new size of the window (narrower as well as wider).
    if (QSize(vw, vh) != FPlacedIn || Frame != FPlaced) {
        FPlacedIn = QSize(vw, vh);
        FPlaced = Frame;
        Frame->RequestLayoutPage();
    }
}

void TF10Frm::FitTitleHint() {
    // The room left of the bar's width by the name, the code and the button strips at their least.
    const auto* row = static_cast<QHBoxLayout*>(RzPanelTitl->layout());
    const QMargins m = row->contentsMargins();
    int others = m.left() + m.right(), items = 0;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        if (item->isEmpty()) continue;   // hidden, or the stretch: no spacing either
        ++items;
        if (item->widget() != rzLabel10) others += item->minimumSize().width();
    }
    const int room = RzPanelTitl->width() - others - row->spacing() * (items - 1);
    const QFontMetrics fm(rzLabel10->font());
    const QString text = rzLabel10->text();
    const int oneLine = fm.horizontalAdvance(text) + 1;
    const bool wrap = room < oneLine;
    if (wrap != rzLabel10->wordWrap()) rzLabel10->setWordWrap(wrap);
    // Wrapped, the line breaks in the middle: two lines, never a third.
    const int least = wrap ? fm.horizontalAdvance(text.left((text.size() + 1) / 2)) + 1 : oneLine;
    if (rzLabel10->minimumWidth() != least) rzLabel10->setMinimumWidth(least);
    const int height = wrap ? std::max(40, rzLabel10->heightForWidth(std::max(least, room))) : 40;
    if (RzPanelTitl->height() != height || RzPanelTitl->minimumHeight() != height) RzPanelTitl->setFixedHeight(height);
}

void TF10Frm::SetCodeTable(IIstravel* Table) {
    KeepAndPass(CodeTable, Table, Frame, &TChildBaseFrame::SetCodeTable);
}

void TF10Frm::SetConfigCenter(ICorvaneCenter* Center) {
    KeepAndPass(ConfigCenter, Center, Frame, &TChildBaseFrame::SetConfigCenter);
}

void TF10Frm::RefreshFrame() {
    if (Frame) Frame->Refresh();
}

void TF10Frm::GotoNavigate() {
    if (OnNavigate && Frame) {
        OnNavigate(1, 0);
        OnNavigate(1, 0);
    }
    if (OnBack) OnBack();
}

void TF10Frm::btnPrevClick() {
    if (OnBack) OnBack();
}

QWidget* TF10Frm::ScrollViewport() const { return ScrollBox->viewport(); }

QString TF10Frm::TitleFundName() const { return RzLabelCodeName->text(); }

QString TF10Frm::TitleFundCode() const { return RzLabelCodeNum->text(); }

int TF10Frm::ScrollBoxHeight() const {
    return ScrollBox->viewport()->height();
}

int TF10Frm::ScrollBoxWidth() const {
    return ScrollBox->viewport()->width();
}

bool TF10Frm::RunWizard(uint16_t Key, QString& ChosenCode, QString& ChosenName) {
    // The kept wizard; a new one only when the kept one runs already.
    std::unique_ptr<TKeyBoardFrm> own;
    QPointer<TKeyBoardFrm> wizard = FWizard->Take();
    if (!wizard) {
        own = std::make_unique<TKeyBoardFrm>(this);
        wizard = own.get();
    }
    wizard->move(mapToGlobal(QPoint(width() - wizard->width(), height() - wizard->height())));
    wizard->SetCodeTableValue(CodeTable.get());
    wizard->LoadCodeTable();
    TKeyMap map;
    map.SetKey(Key);
    wizard->StartWith(TKeyMap::KeyText(map.Map(0)));
    wizard->exec();
    ChosenCode.clear();
    if (wizard) ChosenCode = wizard->GetSelectedCode();
    // Only a code of one to six digits is a choice; anything else the list line left over is not.
    if (!IsOneToSixDigits(ChosenCode)) {
        ChosenCode.clear();
        return false;
    }
    ChosenName = wizard->GetSelectedName();
    return true;
}

void TF10Frm::ShowInputMethodMessage() {
    MessageService::current().message(QStringLiteral("提示"),
                                      QStringLiteral("您现在可能是在中文输入法状态下，请先退出中文输入法状态再输入！"),
                                      MessageService::Icon::Information);
}

void TF10Frm::TVModulesKeyDown(QObject*, uint16_t& Key, Qt::KeyboardModifiers) {
    if (!CodeTable) return;
    if (IsWizardKey(Key)) {
        QString code, name;
        if (RunWizard(Key, code, name)) {
            SetCode(code.toInt());
            if (OnNavigate && Frame) OnNavigate(Code, Frame->Page);
        }
    } else if (Key == VK::ProcessKey) {
        ShowInputMethodMessage();
    }
}

void TF10Frm::TVModulesQuickSeek(QObject*, uint16_t& Key, Qt::KeyboardModifiers, QString& Text) {
    Text.clear();
    if (!CodeTable) return;
    if (IsWizardKey(Key)) {
        QString code, name;
        if (RunWizard(Key, code, name)) Text = code + QLatin1Char(',') + name;
    } else if (Key == VK::ProcessKey) {
        ShowInputMethodMessage();
    }
}

void TF10Frm::btnLastFundClick() {
    if (!CodeTable) return;
    const int32_t i = CodeTable->IndexOfCode(Code) - 1;
    TCodeTableEntry entry;
    if (i < 0 || !CodeTable->GetEntry(i, &entry)) return;
    SetCode(entry.Code);
    if (OnNavigate && Frame) OnNavigate(Code, Frame->Page);
}

void TF10Frm::btnNextFundClick() {
    if (!CodeTable) return;
    const int32_t i = CodeTable->IndexOfCode(Code) + 1;
    TCodeTableEntry entry;
    // Past the last entry of the table there is no next fund: nothing changes.
    if (!CodeTable->GetEntry(i, &entry)) return;
    SetCode(entry.Code);
    if (OnNavigate && Frame) OnNavigate(Code, Frame->Page);
}

void TF10Frm::ScrollBoxClick() {
    if (Frame) Frame->FrameClicked();
}

void TF10Frm::ScrollBoxResize() {
    PlaceFrame();
}

void TF10Frm::ScrollBoxMouseWheel(int Delta) {
    ScrollBox->verticalScrollBar()->triggerAction(Delta >= 0 ? QAbstractSlider::SliderSingleStepSub
                                                             : QAbstractSlider::SliderSingleStepAdd);
}

bool TF10Frm::eventFilter(QObject* Watched, QEvent* e) {
    if (Watched == ScrollBox->viewport()) {
        if (e->type() == QEvent::Resize) ScrollBoxResize();
        if (e->type() == QEvent::Wheel) {
            ScrollBoxMouseWheel(static_cast<QWheelEvent*>(e)->angleDelta().y());
            return true;
        }
    } else if (Watched == ScrollContents) {
        if (e->type() == QEvent::MouseButtonPress) {
            // A click beside the page gives the page the focus (through the window), as a click on
            // its empty part does.
            setFocus(Qt::MouseFocusReason);
            ScrollBoxClick();
        }
    } else if (Watched == RzPanelTitl) {
        // A new width of the bar, or buttons of its strips shown or hidden.
        if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) FitTitleHint();
    } else if (Watched == Frame && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest)) {
        // A new size of the page, or new room asked by its tables.
        PlaceFrame();
    }
    return QWidget::eventFilter(Watched, e);
}
