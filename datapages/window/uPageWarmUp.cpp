#include "window/uPageWarmUp.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "base/GbkCodec.h"
#include "window/FrmChildBase.h"
#include "window/uPageRegistry.h"

namespace {

// One page of each kind of frame: the large market table, the net-value history (bars and
// trend chart), a report period page (bar charts and grid), the asset page (pie charts), a
// profile page (grid of texts).
constexpr unsigned char kPages[] = {26, 27, 1, 4, 12};

// Figures and Latin text as the cells show them.
QString Figures() {
    return QStringLiteral("0123456789.,-+%:/()[] ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

// Draws the figures once in every font the frame's widgets use, plain and bold: the font engines
// are loaded and the glyphs rendered into the shared glyph caches.
void WarmFonts(QWidget* Frame, QPainter& Painter) {
    QSet<QString> seen;
    QList<QWidget*> widgets = Frame->findChildren<QWidget*>();
    widgets.prepend(Frame);
    for (QWidget* w : widgets) {
        for (bool bold : {false, true}) {
            QFont f = w->font();
            f.setBold(bold);
            const QString key = f.key();
            if (seen.contains(key)) continue;
            seen.insert(key);
            Painter.setFont(f);
            Painter.drawText(QPointF(0, 20), Figures());
        }
    }
}

// Builds the frame of Page inside Window, lays it out and paints it into an image, then frees it:
// nothing of it reaches the screen (it is gone before the event loop paints again).
void WarmPage(QWidget* Window, unsigned char Page) {
    const TPageEntry* entry = FindPage(Page);
    if (!entry || !entry->Create) return;
    std::unique_ptr<TChildBaseFrame> frame(entry->Create());
    if (!frame) return;
    frame->setParent(Window);
    frame->setGeometry(QRect(QPoint(0, 0), Window->size()));
    frame->lower();
    frame->show();
    QImage image(frame->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    frame->render(&image);
    QPainter painter(&image);
    WarmFonts(frame.get(), painter);
    painter.end();
    frame->hide();
}

void Step(QPointer<QWidget> Window, int Index, std::function<void()> Done) {
    if (!Window) return;
    if (Index == 0) {
        PrepareGbkDecoding();
    } else if (Index <= int(std::size(kPages))) {
        WarmPage(Window, kPages[Index - 1]);
    } else {
        if (Done) Done();
        return;
    }
    QTimer::singleShot(0, Window, [Window, Index, Done] { Step(Window, Index + 1, Done); });
}

}  // namespace

void WarmUpPages(QWidget* Window, std::function<void()> Done) {
    if (!Window) return;
    QPointer<QWidget> window(Window);
    QTimer::singleShot(0, Window, [window, Done] { Step(window, 0, Done); });
}
