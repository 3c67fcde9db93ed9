#include "kit/uFloatPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/uPageColors.h"

TFloatPanel MakeFloatPanel(QWidget* Parent, const QString& Caption, const QString& CloseName, const QString& CloseLabelName,
                           bool Horizontal) {
    TFloatPanel p{};
    p.Panel = new QFrame(Parent);
    p.Panel->setObjectName(QStringLiteral("pnlFloat"));
    p.Panel->setFrameShape(QFrame::Box);
    p.Panel->setAutoFillBackground(true);
    QPalette pal = p.Panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    p.Panel->setPalette(pal);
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
    p.Body->setContentsMargins(2, 2, 2, 2);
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
    p.Panel->hide();
    return p;
}
