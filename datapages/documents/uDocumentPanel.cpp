#include "documents/uDocumentPanel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/uPageColors.h"

namespace DocumentPanel {

TParts Make(QWidget* Parent, const char* MemoName, const QString& Caption) {
    TParts p;
    p.Panel = new QFrame(Parent);
    p.Panel->setObjectName(QStringLiteral("pnlContent"));
    auto* v = new QVBoxLayout(p.Panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    p.Title = new QFrame(p.Panel);
    p.Title->setObjectName(QStringLiteral("pnlContentTitle"));
    p.Title->setFixedHeight(25);
    p.Title->setAutoFillBackground(true);
    QPalette tp = p.Title->palette();
    tp.setColor(QPalette::Window, WinColor(PageColor::Label));
    p.Title->setPalette(tp);
    auto* h = new QHBoxLayout(p.Title);
    h->setContentsMargins(6, 0, 2, 0);
    p.TitleLabel = new QLabel(Caption, p.Title);
    p.TitleLabel->setObjectName(QStringLiteral("lblContentTitle"));
    p.TitleLabel->setTextFormat(Qt::PlainText);
    p.Hide = new QToolButton(p.Title);
    p.Hide->setObjectName(QStringLiteral("btnHide"));
    p.Hide->setFixedSize(18, 18);
    p.Hide->setText(QStringLiteral("×"));
    p.Hide->setAutoRaise(true);
    h->addWidget(p.TitleLabel, 1);
    h->addWidget(p.Hide);
    v->addWidget(p.Title);
    p.Memo = new QPlainTextEdit(p.Panel);
    p.Memo->setObjectName(QString::fromLatin1(MemoName));
    p.Memo->setReadOnly(true);
    p.Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(p.Memo, 1);
    p.Bottom = new QFrame(p.Panel);
    p.Bottom->setObjectName(QStringLiteral("pnlContentBottom"));
    p.Bottom->setFixedHeight(12);
    v->addWidget(p.Bottom);
    p.Panel->hide();
    return p;
}

int FittedHeight(const TParts& Parts) {
    const QString text = Parts.Memo->toPlainText();
    const QFontMetrics fm(Parts.Memo->font());
    int lines = 0;
    if (!text.isEmpty()) {
        // The memo's text width: the panel's width less the scroll bar and the document margins.
        const int width = std::max(40, Parts.Panel->width() - 20 - 2 * int(Parts.Memo->document()->documentMargin()) - 4);
        const QRect r = fm.boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, text);
        lines = std::max(1, r.height() / std::max(1, fm.lineSpacing()));
    }
    return fm.height() * (lines + 2) + Parts.Title->height() + Parts.Bottom->height();
}

}  // namespace DocumentPanel
