#include "uBulletinPane.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

TBulletinPane::TBulletinPane(QWidget* Parent) : QWidget(Parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::blue);
    setPalette(pal);
    FTimer.setInterval(30);
    connect(&FTimer, &QTimer::timeout, this, &TBulletinPane::step);
}

void TBulletinPane::setText(const QString& Text) {
    FText = Text;
    FOffset = width();
    update();
}

QSize TBulletinPane::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(FText) + 8, fm.height() + 4};
}

QSize TBulletinPane::minimumSizeHint() const {
    const QFontMetrics fm(font());
    return {40, fm.height() + 4};
}

void TBulletinPane::step() {
    const int textWidth = QFontMetrics(font()).horizontalAdvance(FText);
    --FOffset;
    if (FOffset < -textWidth) FOffset = width();
    update();
}

void TBulletinPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    const QRect r(FOffset, 0, QFontMetrics(font()).horizontalAdvance(FText) + 2, height());
    p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, FText);
}

void TBulletinPane::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) emit clicked();
    QWidget::mouseReleaseEvent(Event);
}

void TBulletinPane::showEvent(QShowEvent* Event) {
    FTimer.start();
    QWidget::showEvent(Event);
}

void TBulletinPane::hideEvent(QHideEvent* Event) {
    FTimer.stop();
    QWidget::hideEvent(Event);
}
