/*
 * Builds the text panel the document pages share, sizes that panel to its text, and builds the
 * list-and-text splitter of the document and news pages. MakeDocumentPanel has to run first. It
 * creates pnlContent, the title strip, the memo and the bottom margin, stores them in the members,
 * and leaves the panel hidden. HideDocument and FittedDocumentHeight both work through those
 * pointers. The fitted height is the memo's current text wrapped at the panel's current width,
 * plus the fixed heights of the title and bottom strips.
 */
#include "documents/uDocumentPanel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/uF10Grid.h"
#include "kit/uPageColors.h"
#include "kit/uProfilePageParts.h"

// Every part is a child of pnlContent, so Qt deletes them with it; the caller adds pnlContent to
// its own layout. The title strip's palette colour only shows because autoFillBackground is on.
QPlainTextEdit* TDocumentParts::MakeDocumentPanel(QWidget* Parent, const char* MemoName, const QString& Caption) {
    pnlContent = new QFrame(Parent);
    pnlContent->setObjectName(QStringLiteral("pnlContent"));
    auto* v = new QVBoxLayout(pnlContent);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    pnlContentTitle = new QFrame(pnlContent);
    pnlContentTitle->setObjectName(QStringLiteral("pnlContentTitle"));
    pnlContentTitle->setFixedHeight(25);
    pnlContentTitle->setAutoFillBackground(true);
    QPalette tp = pnlContentTitle->palette();
    tp.setColor(QPalette::Window, WinColor(PageColor::Label));
    pnlContentTitle->setPalette(tp);
    auto* h = new QHBoxLayout(pnlContentTitle);
    h->setContentsMargins(6, 0, 2, 0);
    lblContentTitle = new QLabel(Caption, pnlContentTitle);
    lblContentTitle->setObjectName(QStringLiteral("lblContentTitle"));
    lblContentTitle->setTextFormat(Qt::PlainText);
    btnHide = new QToolButton(pnlContentTitle);
    btnHide->setObjectName(QStringLiteral("btnHide"));
    btnHide->setFixedSize(18, 18);
    btnHide->setText(QStringLiteral("×"));
    btnHide->setAutoRaise(true);
    // The label takes stretch 1, so the 18×18 hide button always sits at the strip's right end.
    h->addWidget(lblContentTitle, 1);
    h->addWidget(btnHide);
    v->addWidget(pnlContentTitle);
    FMemo = new QPlainTextEdit(pnlContent);
    FMemo->setObjectName(QString::fromLatin1(MemoName));
    FMemo->setReadOnly(true);
    // The vertical scroll bar is always shown, so its width is constant; FittedDocumentHeight
    // takes a fixed 20 pixels off for it.
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(FMemo, 1);
    pnlContentBottom = new QFrame(pnlContent);
    pnlContentBottom->setObjectName(QStringLiteral("pnlContentBottom"));
    pnlContentBottom->setFixedHeight(12);
    v->addWidget(pnlContentBottom);
    // Pages add pnlContent's height to their own only while it is visible, so a hidden panel takes
    // no space.
    pnlContent->hide();
    return FMemo;
}

void TDocumentParts::HideDocument() {
    pnlContent->hide();
    // Clearing the memo matters as well as hiding: FittedDocumentHeight and the pages' isEmpty
    // checks read the memo's text.
    FMemo->clear();
    lblContentTitle->clear();
}

int TDocumentParts::FittedDocumentHeight() const {
    const QString text = FMemo->toPlainText();
    const QFontMetrics fm(FMemo->font());
    int lines = 0;
    // An empty text counts zero lines, so its height is two font heights plus the two strips.
    if (!text.isEmpty()) {
        // The memo's text width: the panel's width less the scroll bar and the document margins.
        const int width = std::max(40, pnlContent->width() - 20 - 2 * int(FMemo->document()->documentMargin()) - 4);
        // A height of 1 << 24 leaves the wrap unbounded, so r holds the whole wrapped text.
        // Example: panel 581 wide, margin 4: 581 − 20 − 8 − 4 = 549 pixels of wrap width.
        const QRect r = fm.boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, text);
        // Text that wraps to about 170 pixels at a line spacing of 17 counts 10 lines; a text
        // shorter than one line still counts 1.
        lines = std::max(1, r.height() / std::max(1, fm.lineSpacing()));
    }
    // Example: font height 16, 10 lines, title 25, bottom 12: 16 × 12 + 25 + 12 = 229.
    return fm.height() * (lines + 2) + pnlContentTitle->height() + pnlContentBottom->height();
}

namespace DocumentPanel {

// All the parts are children of the returned Splitter, which the caller places. MakeText builds
// the text widget under p.Content, so the caller decides its kind.
TListAndText MakeListAndText(QWidget* Parent, const QList<int>& Widths, const QStringList& Titles, int Stretch,
                             const std::function<QWidget*(QWidget* Parent)>& MakeText, const QList<int>& Sizes) {
    TListAndText p;
    p.Splitter = new QSplitter(Qt::Vertical, Parent);
    p.Splitter->setObjectName(QStringLiteral("Splitter"));
    p.Splitter->setChildrenCollapsible(false);
    p.ListPanel = ProfileParts::Panel(p.Splitter, "RzSizePanel1", 0);
    auto* lv = new QVBoxLayout(p.ListPanel);
    lv->setContentsMargins(0, 0, 0, 0);
    p.List = new TF10Grid(p.ListPanel, QStringLiteral("TLList"));
    p.List->SetColumns(Widths, Titles);
    p.List->Bands()->SetShowColumnTitles(true);
    p.List->Bands()->setFixedHeight(p.List->Bands()->sizeHint().height());
    p.List->Rules.DashEmpty = false;
    p.List->Rules.DashZero = false;
    p.List->setWordWrap(false);
    p.List->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    p.List->header()->setStretchLastSection(false);
    // Stretch is a column index. With the last section not stretching, only that column takes the
    // free width.
    p.List->header()->setSectionResizeMode(Stretch, QHeaderView::Stretch);
    lv->addWidget(p.List);
    p.Content = ProfileParts::Panel(p.Splitter, "pnlContent", 0);
    auto* cv = new QVBoxLayout(p.Content);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(0);
    p.Title = new QLabel(p.Content);
    p.Title->setObjectName(QStringLiteral("pnlTitle"));
    p.Title->setTextFormat(Qt::PlainText);
    p.Title->setAlignment(Qt::AlignCenter);
    p.Title->setFixedHeight(31);
    QFont tf = p.Title->font();
    tf.setBold(true);
    p.Title->setFont(tf);
    cv->addWidget(p.Title);
    p.Text = MakeText(p.Content);
    cv->addWidget(p.Text, 1);
    // Adding the panels in this order makes the list index 0 and the text index 1, the indices
    // that Sizes and the stretch factors use. With factors 0 and 1, window resizes go to the text.
    p.Splitter->addWidget(p.ListPanel);
    p.Splitter->addWidget(p.Content);
    p.Splitter->setSizes(Sizes);
    p.Splitter->setStretchFactor(0, 0);
    p.Splitter->setStretchFactor(1, 1);
    return p;
}

}  // namespace DocumentPanel
