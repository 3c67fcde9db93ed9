/*
 * Draws every picture with QPainter into fresh pixmaps, so no image files are loaded. Button and
 * mark pixmaps start transparent; the no-data picture is filled with the frames' background.
 * NavButton frames a DrawGlyph glyph above its caption, and DrawGlyph places each shape by
 * fractions of the rectangle it gets, so glyphs scale with it.
 */
#include "kit/uPagePictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "kit/uPageColors.h"

namespace PagePictures {
namespace {

QFont CaptionFont(int px, bool bold) {
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Each of the nine NavGlyph values has a case; paired glyphs share a drawing and differ only in
// colour or start angle.
void DrawGlyph(QPainter& p, NavGlyph g, const QRectF& r) {
    const QColor red(210, 40, 40), blue(40, 90, 180), green(40, 150, 80), orange(230, 140, 30);
    p.setRenderHint(QPainter::Antialiasing);
    switch (g) {
    case NavGlyph::Overview: {  // a document with lines
        p.setPen(QPen(blue, 2));
        p.setBrush(Qt::white);
        // The page outline is narrowed by a fifth of the width on each side; its four text lines
        // sit at the fifths of the height.
        p.drawRoundedRect(r.adjusted(r.width() * 0.2, 0, -r.width() * 0.2, 0), 3, 3);
        for (int i = 1; i <= 4; ++i) {
            const qreal y = r.top() + r.height() * i / 5.0;
            p.drawLine(QPointF(r.left() + r.width() * 0.32, y), QPointF(r.right() - r.width() * 0.32, y));
        }
        break;
    }
    case NavGlyph::NetValue:
    case NavGlyph::Results: {  // a rising line over axes
        p.setPen(QPen(Qt::darkGray, 2));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.topLeft());
        p.setPen(QPen(g == NavGlyph::NetValue ? red : green, 3));
        QPolygonF line;
        // Five points as fractions of the box; y grows downward, so falling ys draw a rising line.
        const qreal xs[] = {0.05, 0.25, 0.45, 0.65, 0.95};
        const qreal ys[] = {0.8, 0.55, 0.65, 0.3, 0.1};
        for (int i = 0; i < 5; ++i) line << QPointF(r.left() + r.width() * xs[i], r.top() + r.height() * ys[i]);
        p.drawPolyline(line);
        break;
    }
    case NavGlyph::Dividend: {  // coins
        p.setPen(QPen(orange.darker(130), 2));
        p.setBrush(orange);
        for (int i = 0; i < 3; ++i) {
            // Each coin steps 22% right and 20% up, so the three overlap.
            const QRectF c(r.left() + r.width() * (0.15 + 0.22 * i), r.top() + r.height() * (0.55 - 0.2 * i), r.width() * 0.4, r.height() * 0.4);
            p.drawEllipse(c);
        }
        break;
    }
    case NavGlyph::Holdings:
    case NavGlyph::CompanyHoldings: {  // bars
        p.setPen(Qt::NoPen);
        const qreal hs[] = {0.5, 0.8, 0.35, 0.65};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(i % 2 ? blue : (g == NavGlyph::Holdings ? red : green));
            // Four bars of width w = width / 5.5 start at w x (0.3 + 1.3 i); the last ends at 5.2
            // w, inside the box. Odd bars are blue, even ones red or green by glyph.
            const qreal w = r.width() / 5.5;
            p.drawRect(QRectF(r.left() + w * (0.3 + 1.3 * i), r.bottom() - r.height() * hs[i], w, r.height() * hs[i]));
        }
        break;
    }
    case NavGlyph::Changes: {  // up and down arrows
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        QPolygonF up;
        // The red up arrow's head touches the top and its stem runs down from the centre; the
        // green down arrow mirrors it on the right.
        up << QPointF(r.left() + r.width() * 0.3, r.top()) << QPointF(r.left() + r.width() * 0.05, r.center().y())
           << QPointF(r.left() + r.width() * 0.55, r.center().y());
        p.drawPolygon(up);
        p.drawRect(QRectF(r.left() + r.width() * 0.22, r.center().y(), r.width() * 0.16, r.height() * 0.45));
        p.setBrush(green);
        QPolygonF down;
        down << QPointF(r.left() + r.width() * 0.7, r.bottom()) << QPointF(r.left() + r.width() * 0.45, r.center().y())
             << QPointF(r.left() + r.width() * 0.95, r.center().y());
        p.drawPolygon(down);
        p.drawRect(QRectF(r.left() + r.width() * 0.62, r.top() + r.height() * 0.05, r.width() * 0.16, r.height() * 0.45));
        break;
    }
    case NavGlyph::Allocation:
    case NavGlyph::Industry: {  // a pie
        const QColor cs[] = {red, blue, green, orange};
        // QPainter angles are in sixteenths of a degree; the spans add to 360, so the four slices
        // close the circle, and only the start angle, 90 or 30, tells Allocation from Industry.
        const int spans[] = {130, 90, 80, 60};
        int start = g == NavGlyph::Allocation ? 90 : 30;
        p.setPen(QPen(Qt::white, 1));
        // A square of the shorter side keeps the pie round in a non-square box.
        const qreal side = std::min(r.width(), r.height());
        const QRectF pie(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(cs[i]);
            p.drawPie(pie, start * 16, spans[i] * 16);
            start += spans[i];
        }
        break;
    }
    }
}

}  // namespace

QPixmap NavButton(NavGlyph Glyph, const QString& Caption, bool Hot) {
    QPixmap pm(165, 125);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, 0, 125);
    grad.setColorAt(0, Hot ? QColor(255, 250, 235) : QColor(255, 255, 255));
    // Hot only warms the gradient; size and layout stay the same.
    grad.setColorAt(1, Hot ? QColor(250, 225, 200) : QColor(232, 238, 246));
    p.setBrush(grad);
    p.setPen(QPen(QColor(180, 190, 205), 1.5));
    p.drawRoundedRect(QRectF(2, 2, 161, 121), 10, 10);
    // 52 + 61 / 2 is half of 165, so the glyph box is centred above the caption band.
    DrawGlyph(p, Glyph, QRectF(52, 14, 61, 56));
    p.setPen(QColor(200, 20, 20));
    p.setFont(CaptionFont(16, true));
    p.drawText(QRectF(4, 80, 157, 34), Qt::AlignCenter, Caption);
    return pm;
}

QPixmap TitleButton(const QSize& Size, const QString& Caption) {
    QPixmap pm(Size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, 0, Size.height());
    grad.setColorAt(0, QColor(255, 255, 255));
    grad.setColorAt(1, QColor(220, 228, 240));
    p.setBrush(grad);
    p.setPen(QColor(150, 165, 190));
    // The half-pixel offset puts the one-pixel border on whole pixels.
    p.drawRoundedRect(QRectF(0.5, 0.5, Size.width() - 1, Size.height() - 1), 3, 3);
    p.setPen(QColor(30, 60, 120));
    // Buttons 22 pixels or taller get the 12-pixel face, smaller ones 11.
    p.setFont(CaptionFont(Size.height() >= 22 ? 12 : 11, false));
    p.drawText(QRect(QPoint(0, 0), Size), Qt::AlignCenter, Caption);
    return pm;
}

QString NoDataTitle(bool Unreachable) {
    return Unreachable ? QStringLiteral("无法连接数据服务器") : QStringLiteral("暂无相关数据");
}

QString NoDataHint(bool Unreachable) {
    return Unreachable ? QStringLiteral("请检查网络或服务器设置后刷新") : QStringLiteral("请稍后刷新或选择其它基金");
}

QPixmap NoData(bool Unreachable) {
    QPixmap pm(277, 78);
    // Filled rather than transparent, so the picture matches the frames' background wherever it is
    // placed.
    pm.fill(WinColor(PageColor::FrameBack));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(190, 190, 190), 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(18, 14, 50, 50));
    p.setPen(QPen(QColor(200, 60, 60), 4));
    p.drawLine(QPointF(30, 26), QPointF(56, 52));
    p.drawLine(QPointF(56, 26), QPointF(30, 52));
    p.setPen(QColor(90, 90, 90));
    p.setFont(CaptionFont(16, true));
    // The texts come from NoDataTitle and NoDataHint, so other callers can show the same words.
    p.drawText(QRectF(82, 12, 190, 30), Qt::AlignLeft | Qt::AlignVCenter, NoDataTitle(Unreachable));
    p.setFont(CaptionFont(12, false));
    p.drawText(QRectF(82, 42, 190, 24), Qt::AlignLeft | Qt::AlignVCenter, NoDataHint(Unreachable));
    return pm;
}

QPixmap TitleMark() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(WinColor(PageColor::TitleRed));
    // A 10 x 10 rounded square centred in the 16 x 16 pixmap.
    p.drawRoundedRect(QRectF(3, 3, 10, 10), 2, 2);
    return pm;
}

}  // namespace PagePictures
