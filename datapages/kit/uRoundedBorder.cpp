#include "kit/uRoundedBorder.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>

namespace {

// Paints its panel's line (and fill) before the panel's own paint, which has no frame to draw.
class TRoundedBorder : public QObject {
public:
    TRoundedBorder(QFrame* Panel, int Radius, const QColor& Line, const QColor& Fill)
        : QObject(Panel), FPanel(Panel), FRadius(Radius), FLine(Line), FFill(Fill) {
        Panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == FPanel && Event->type() == QEvent::Paint) {
            QPainter p(FPanel);
            // The fill covers the whole panel, its corners outside the line included.
            if (FFill.isValid()) p.fillRect(FPanel->rect(), FFill);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(FLine, 1));
            p.setBrush(Qt::NoBrush);
            // The line's middle half a pixel inside the edge (its pixels are the outermost ones),
            // its corners' outer edge of the radius given.
            const qreal r = FRadius - 0.5;
            p.drawRoundedRect(QRectF(FPanel->rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
        }
        return false;
    }

private:
    QFrame* FPanel;
    int FRadius;
    QColor FLine, FFill;
};

}  // namespace

void SetRoundedBorder(QFrame* Panel, int Radius, const QColor& Line, const QColor& Fill) {
    Panel->setFrameShape(QFrame::NoFrame);
    // The line's pixel on each side is not the contents'.
    Panel->setContentsMargins(1, 1, 1, 1);
    new TRoundedBorder(Panel, Radius, Line, Fill);
}
