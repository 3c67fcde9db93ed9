#include "kit/uFloatPanel.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "kit/uPageColors.h"

namespace {
// Hides the panel when the watched "关闭该窗口" label is clicked (on the button's release).
class TCloseOnRelease : public QObject {
public:
    TCloseOnRelease(QWidget* Panel, QObject* Parent) : QObject(Parent), FPanel(Panel) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonRelease) return false;
        FPanel->hide();
        return true;
    }

private:
    QWidget* FPanel;
};

// Keeps a floating panel inside the part of its page that the window shows: a panel placed lower
// than the visible page moves up, and one taller than it is cut to its height (its list or text
// scrolls inside), so its header's close button and its "关闭该窗口" label are always in view. The
// page's own placing (its geometry, set before or while the panel shows) is what is fitted, and it
// is fitted again whenever the window's view of the page changes size.
class TFitInView : public QObject {
public:
    explicit TFitInView(QWidget* Panel) : QObject(Panel), FPanel(Panel), FWanted(Panel->geometry()) {
        Panel->installEventFilter(this);
    }
    bool eventFilter(QObject* Watched, QEvent* e) override {
        if (Watched == FPanel) {
            if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && !FFitting) FWanted = FPanel->geometry();
            if (e->type() == QEvent::Show) Fit();
        } else if (Watched == FView && e->type() == QEvent::Resize && FPanel->isVisible()) {
            Fit();
        }
        return false;
    }

private:
    // The visible page: the viewport of the scroll area that shows the panel's page, in the page's
    // coordinates (the page itself where no scroll area holds it).
    QRect VisibleArea() {
        QWidget* page = FPanel->parentWidget();
        if (!page) return QRect();
        if (!FView) {
            for (QWidget* w = page; w; w = w->parentWidget())
                if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w) {
                    FView = w;
                    FView->installEventFilter(this);
                    break;
                }
        }
        if (!FView) return page->rect();
        return QRect(page->mapFrom(FView, QPoint(0, 0)), FView->size()) & page->rect();
    }
    void Fit() {
        const QRect area = VisibleArea();
        if (area.isEmpty()) return;
        QRect r = FWanted;
        r.setHeight(std::min(r.height(), area.height()));
        if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
        if (r.top() < area.top()) r.moveTop(area.top());
        if (r == FPanel->geometry()) return;
        FFitting = true;
        FPanel->setGeometry(r);
        FFitting = false;
    }

    QWidget* FPanel;
    QPointer<QWidget> FView;
    QRect FWanted;
    bool FFitting = false;
};
}  // namespace

TFloatPanel MakeFloatPanel(QWidget* Parent, const QString& Caption, const QString& CloseName, const QString& CloseLabelName,
                           bool Horizontal, bool White, int BodyMargin) {
    TFloatPanel p{};
    p.Panel = new QFrame(Parent);
    p.Panel->setObjectName(QStringLiteral("pnlFloat"));
    p.Panel->setFrameShape(QFrame::Box);
    p.Panel->setAutoFillBackground(true);
    if (White) {
        QPalette pal = p.Panel->palette();
        pal.setColor(QPalette::Window, Qt::white);
        p.Panel->setPalette(pal);
    }
    auto* fv = new QVBoxLayout(p.Panel);
    fv->setContentsMargins(1, 1, 1, 1);
    fv->setSpacing(0);
    p.Header = new QFrame(p.Panel);
    p.Header->setObjectName(QStringLiteral("pnlHeader"));
    p.Header->setFixedHeight(21);
    p.Header->setAutoFillBackground(true);
    QPalette hp = p.Header->palette();
    hp.setColor(QPalette::Window, WinColor(PageColor::Label));
    p.Header->setPalette(hp);
    auto* hh = new QHBoxLayout(p.Header);
    hh->setContentsMargins(4, 0, 2, 0);
    p.Caption = new QLabel(Caption, p.Header);
    p.Caption->setObjectName(QStringLiteral("lblHeader"));
    p.Caption->setTextFormat(Qt::PlainText);
    p.CloseButton = new QToolButton(p.Header);
    p.CloseButton->setObjectName(CloseName);
    p.CloseButton->setFixedSize(18, 18);
    p.CloseButton->setText(QStringLiteral("×"));
    p.CloseButton->setAutoRaise(true);
    hh->addWidget(p.Caption, 1);
    hh->addWidget(p.CloseButton);
    fv->addWidget(p.Header);
    if (Horizontal) p.Body = new QHBoxLayout;
    else p.Body = new QVBoxLayout;
    p.Body->setContentsMargins(BodyMargin, BodyMargin, BodyMargin, BodyMargin);
    fv->addLayout(p.Body, 1);
    p.Bottom = new QFrame(p.Panel);
    p.Bottom->setObjectName(QStringLiteral("pnlFloatBottom"));
    p.Bottom->setFixedHeight(26);
    auto* bh = new QHBoxLayout(p.Bottom);
    bh->setContentsMargins(0, 2, 0, 2);
    p.CloseLabel = new QLabel(QStringLiteral("关闭该窗口"), p.Bottom);
    p.CloseLabel->setObjectName(CloseLabelName);
    p.CloseLabel->setAlignment(Qt::AlignCenter);
    p.CloseLabel->setFrameShape(QFrame::Panel);
    p.CloseLabel->setFixedWidth(100);
    p.CloseLabel->setCursor(Qt::PointingHandCursor);
    bh->addStretch(1);
    bh->addWidget(p.CloseLabel);
    bh->addStretch(1);
    fv->addWidget(p.Bottom);
    // Both the header's button and the bottom label close the panel.
    QFrame* panel = p.Panel;
    QObject::connect(p.CloseButton, &QToolButton::clicked, panel, [panel] { panel->hide(); });
    p.CloseLabel->installEventFilter(new TCloseOnRelease(panel, p.CloseLabel));
    p.Panel->hide();
    new TFitInView(p.Panel);
    return p;
}

void TFloatParts::btnHideFloatClick() {
    pnlFloat->hide();
}

TFloatPanel TFloatParts::MakeFloat(QWidget* Parent, const QString& Caption, const QRect& Geometry, bool White, int BodyMargin) {
    TFloatPanel fp = MakeFloatPanel(Parent, Caption, QStringLiteral("btnHideFloat"), QStringLiteral("RzPanel4"), false, White, BodyMargin);
    pnlFloat = fp.Panel;
    pnlFloat->setGeometry(Geometry);
    pnlHeader = fp.Header;
    lblHeader = fp.Caption;
    btnHideFloat = fp.CloseButton;
    pnlFloatBottom = fp.Bottom;
    RzPanel4 = fp.CloseLabel;
    return fp;
}
