/*
 * Draws the toolbar pictures and the extension-button chevron with QPainter instead of loading
 * image files. Each Draw function paints on a 32-unit grid, and DrawnPixmap scales a painter so
 * that grid fills a transparent pixmap. ToolbarIcon picks the function by index; ExtensionIcon
 * builds the chevron at three sizes.
 */
#include "uToolIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace {

// Each picture is drawn on a 32-unit grid and scaled by the painter to the wanted size.

// The outline (Edge, Width units wide) and the fill of the shapes drawn next.
void SetColours(QPainter& p, const QColor& Edge, double Width, const QColor& Fill) {
    // Width is in grid units, so the painter's scale makes the outline thinner or thicker along
    // with the picture.
    p.setPen(QPen(Edge, Width));
    p.setBrush(Fill);
}

void DrawStar(QPainter& p) {
    QPainterPath path;
    // Ten points 36 degrees apart from the top, alternating radius 14 and 6: i=0 gives (16, 3),
    // i=1 about (19.5, 12.1); the centre sits at y 17.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 6.0 : 14.0;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(16 + r * std::cos(a), 17 + r * std::sin(a));
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    SetColours(p, QColor(176, 112, 0), 1.2, QColor(255, 196, 32));
    p.drawPath(path);
}

void DrawBook(QPainter& p) {
    SetColours(p, QColor(32, 64, 128), 1.2, QColor(64, 112, 200));
    p.drawRoundedRect(QRectF(6, 4, 20, 24), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10, 8, 12, 5));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawLine(QPointF(10, 18), QPointF(22, 18));
    p.drawLine(QPointF(10, 22), QPointF(22, 22));
}

void DrawFunnel(QPainter& p) {
    QPainterPath path;
    path.moveTo(4, 6);
    path.lineTo(28, 6);
    path.lineTo(19, 17);
    path.lineTo(19, 27);
    path.lineTo(13, 24);
    path.lineTo(13, 17);
    path.closeSubpath();
    SetColours(p, QColor(0, 96, 64), 1.2, QColor(48, 176, 112));
    p.drawPath(path);
}

void DrawClock(QPainter& p) {
    SetColours(p, QColor(128, 32, 32), 1.5, QColor(255, 240, 224));
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.setPen(QPen(QColor(200, 32, 32), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(16, 8));
    p.drawLine(QPointF(16, 16), QPointF(22, 19));
}

void DrawBars(QPainter& p) {
    p.setPen(Qt::NoPen);
    const QColor colours[] = {QColor(220, 48, 48), QColor(32, 144, 64), QColor(220, 48, 48), QColor(48, 96, 200)};
    const double heights[] = {10, 16, 22, 14};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        // Bars are 5 wide on a 6-unit pitch and stand on y 28: i=2 with height 22 gives the rect
        // (17, 6, 5, 22).
        p.drawRect(QRectF(5 + i * 6, 28 - heights[i], 5, heights[i]));
    }
    p.setPen(QPen(QColor(64, 64, 64), 1.2));
    p.drawLine(QPointF(3, 28.5), QPointF(29, 28.5));
}

void DrawLine(QPainter& p) {
    p.setPen(QPen(QColor(64, 64, 64), 1.2));
    p.drawLine(QPointF(4, 4), QPointF(4, 28));
    p.drawLine(QPointF(4, 28), QPointF(29, 28));
    p.setPen(QPen(QColor(200, 32, 32), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF pts[] = {{6, 22}, {11, 16}, {16, 19}, {21, 10}, {27, 6}};
    p.drawPolyline(pts, 5);
}

void DrawBubble(QPainter& p) {
    QPainterPath path;
    path.addRoundedRect(QRectF(3, 5, 26, 17), 5, 5);
    QPainterPath tail;
    tail.moveTo(9, 20);
    tail.lineTo(8, 28);
    tail.lineTo(16, 21);
    tail.closeSubpath();
    SetColours(p, QColor(32, 80, 160), 1.2, QColor(200, 224, 255));
    // Uniting the tail with the rounded body draws one outline, with no edge across the place
    // where they meet.
    p.drawPath(path.united(tail));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(32, 80, 160));
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(10 + i * 6, 13.5), 1.8, 1.8);
}

}  // namespace

namespace {

// A transparent picture Size pixels square at the screen's pixel ratio, drawn by Draw on the
// 32-unit grid.
template <class F>
QPixmap DrawnPixmap(int Size, F&& Draw) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap holds Size times the ratio in device pixels but reports Size logical pixels, so
    // it stays sharp on a scaled screen; without an application the ratio is 1.
    QPixmap pm(QSize(Size, Size) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit grid onto Size logical pixels; Size 24 gives a factor of 0.75.
    p.scale(Size / 32.0, Size / 32.0);
    Draw(p);
    p.end();
    return pm;
}

}  // namespace

QIcon ToolbarIcon(int Index, int Size) {
    return QIcon(DrawnPixmap(Size, [Index](QPainter& p) {
        switch (Index) {
        case 0: DrawStar(p); break;
        case 1: DrawBook(p); break;
        case 2: DrawFunnel(p); break;
        case 3: DrawClock(p); break;
        case 4: DrawBars(p); break;
        case 5: DrawLine(p); break;
        // Any index other than 0 to 5, including 6, draws the speech bubble.
        default: DrawBubble(p); break;
        }
    }));
}

QIcon ExtensionIcon(Qt::Orientation Orientation, bool RightToLeft) {
    QIcon icon;
    for (int size : {8, 16, 32})
        icon.addPixmap(DrawnPixmap(size, [&](QPainter& p) {
            // Two chevrons pointing right, turned to point down or left.
            p.translate(16, 16);
            // The translate makes rotation turn about the centre: 90 degrees points the chevrons
            // down on the y-down grid, 180 points them left.
            if (Orientation == Qt::Vertical) p.rotate(90);
            else if (RightToLeft) p.rotate(180);
            p.setPen(QPen(QColor(64, 64, 64), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            for (double x : {-9.0, 1.0}) {
                // The chevrons span x -9 to 9 around the centre: lines run from (-9, ±8) to (-1,
                // 0) and from (1, ±8) to (9, 0).
                const QPointF tip(x + 8, 0);
                p.drawLine(QPointF(x, -8), tip);
                p.drawLine(QPointF(x, 8), tip);
            }
        }));
    return icon;
}
