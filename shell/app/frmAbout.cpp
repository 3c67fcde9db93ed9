/*
 * Builds a fixed-size about dialog: a logo painted in code, four plain-text labels and a close
 * button laid out in a grid. The last label shows the site URL given to the constructor, or a
 * fixed name when that URL is empty, and acts as a link. An event filter installed on it turns a
 * left-button release into LinkClick, which opens the URL through the URL opener only when one was
 * given. The close button's click closes the dialog.
 */
#include "frmAbout.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

#include "UrlOpener.h"

namespace {
// Every caption here is a UTF-8 literal; this turns each into a QString.
QString Q(const char* Utf8) { return QString::fromUtf8(Utf8); }

// The product logo, drawn here: a blue rounded square with a rising line.
QPixmap Logo() {
    QPixmap pix(64, 64);
    // A transparent fill keeps the corners outside the rounded square showing the dialog's own
    // background.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(30, 90, 170));
    p.setPen(Qt::NoPen);
    // The square is inset by 2 pixels on each side so its antialiased edge is not cut off at the
    // pixmap border.
    p.drawRoundedRect(2, 2, 60, 60, 10, 10);
    p.setPen(QPen(QColor(255, 210, 60), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Pixmap y grows downward, so the line running from y 48 to y 16 rises from left to right.
    const QPointF line[] = {{12, 48}, {26, 34}, {36, 40}, {52, 16}};
    p.drawPolyline(line, 4);
    return pix;
}
}  // namespace

TAboutFrm::TAboutFrm(const std::string& SiteUrl, QWidget* Owner) : QDialog(Owner), FSiteUrl(SiteUrl) {
    setObjectName("AboutFrm");
    setWindowTitle(Q("关于本软件"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(394, 149);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(64, 64);
    Image1->setScaledContents(true);
    Image1->setPixmap(Logo());
    LabelTitle = new QLabel(Q("Tirrowan基金投资分析系统BETA版"), this);
    LabelTitle->setObjectName("LabelTitle");
    QFont titleFont = LabelTitle->font();
    titleFont.setBold(true);
    LabelTitle->setFont(titleFont);
    LabelCompany = new QLabel(Q("Tirrowan软件工作室"), this);
    LabelCompany->setObjectName("LabelCompany");
    LabelNotice = new QLabel(Q("版权所有 2006-2008"), this);
    LabelNotice->setObjectName("LabelNotice");
    // With an empty URL the label still reads as a link, but LinkClick does nothing for it.
    LabelLink = new QLabel(QString::fromStdString(FSiteUrl.empty() ? std::string("Tirrowan") : FSiteUrl), this);
    LabelLink->setObjectName("LabelLink");
    // Plain text keeps a URL or caption containing angle brackets from being read as rich text.
    for (QLabel* l : {LabelTitle, LabelCompany, LabelNotice, LabelLink}) l->setTextFormat(Qt::PlainText);
    QFont linkFont = LabelLink->font();
    linkFont.setUnderline(true);
    LabelLink->setFont(linkFont);
    QPalette pal = LabelLink->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    LabelLink->setPalette(pal);
    LabelLink->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the dialog's eventFilter watches this label's mouse
    // releases.
    LabelLink->installEventFilter(this);
    ButtonClose = new QPushButton(Q("关闭"), this);
    ButtonClose->setObjectName("ButtonClose");
    ButtonClose->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 12);
    // The logo spans rows 0 to 3, so the four labels stack beside it; the button sits alone in row
    // 4.
    grid->addWidget(Image1, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(LabelTitle, 0, 1);
    grid->addWidget(LabelCompany, 1, 1);
    grid->addWidget(LabelNotice, 2, 1);
    grid->addWidget(LabelLink, 3, 1);
    grid->addWidget(ButtonClose, 4, 1, Qt::AlignRight);
    // Column 1 takes all spare width, which keeps the logo column at its fixed 64 pixels.
    grid->setColumnStretch(1, 1);

    connect(ButtonClose, &QPushButton::clicked, this, &TAboutFrm::ButtonCloseClick);
}

void TAboutFrm::ButtonCloseClick() { close(); }

void TAboutFrm::LinkClick() {
    if (!FSiteUrl.empty()) UrlOpener::current().open(QUrl(QString::fromStdString(FSiteUrl)));
}

bool TAboutFrm::eventFilter(QObject* Watched, QEvent* Event) {
    // Only a left-button release on the link counts; every other event and watched object goes to
    // the base filter.
    if (Watched == LabelLink && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        LinkClick();
        // Returning true consumes the release, so the label does nothing further with it.
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}
