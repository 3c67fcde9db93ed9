#include "window/uPageWarmUp.h"

#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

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

// The warm-up's steps, each short enough for one frame of the screen: a key typed into the login
// window waits for one step at most. A page frame is built in one step, shown, laid out and
// painted into an image in the next, its fonts drawn in a third, freed in a fourth; between steps
// it stays hidden, so nothing of it ever reaches the screen.
struct TWarmUp {
    QPointer<QWidget> Window;
    std::function<void()> Done;
    QPointer<TChildBaseFrame> Frame;
    size_t Next = 0;
    std::vector<std::pair<QString, std::function<void(TWarmUp&)>>> Steps;

    ~TWarmUp() { delete Frame.data(); }
};

std::function<void(const QString&, double)>& Observer() {
    static std::function<void(const QString&, double)> observer;
    return observer;
}

void Build(TWarmUp& W, unsigned char Page) {
    const TPageEntry* entry = FindPage(Page);
    if (!entry || !entry->Create) return;
    TChildBaseFrame* frame = entry->Create();
    if (!frame) return;
    frame->hide();
    frame->setParent(W.Window);
    frame->setGeometry(QRect(QPoint(0, 0), W.Window->size()));
    frame->lower();
    W.Frame = frame;
}

void Paint(TWarmUp& W) {
    if (!W.Frame) return;
    W.Frame->show();
    QImage image(W.Frame->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    W.Frame->render(&image);
    W.Frame->hide();
}

void Fonts(TWarmUp& W) {
    if (!W.Frame) return;
    QImage image(QSize(600, 30), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    WarmFonts(W.Frame, painter);
}

void Free(TWarmUp& W) {
    delete W.Frame.data();
}

void Step(std::shared_ptr<TWarmUp> W) {
    if (!W->Window) return;
    if (W->Next >= W->Steps.size()) {
        if (Observer()) Observer()(QString(), 0);
        if (W->Done) W->Done();
        return;
    }
    auto& step = W->Steps[W->Next++];
    if (!Observer()) {
        step.second(*W);
    } else {
        QElapsedTimer timer;
        timer.start();
        step.second(*W);
        Observer()(step.first, double(timer.nsecsElapsed()) / 1e6);
    }
    QTimer::singleShot(0, W->Window, [W] { Step(W); });
}

}  // namespace

void WarmUpPages(QWidget* Window, std::function<void()> Done) {
    if (!Window) return;
    auto w = std::make_shared<TWarmUp>();
    w->Window = Window;
    w->Done = std::move(Done);
    w->Steps.push_back({QStringLiteral("decode table"), [](TWarmUp&) { PrepareGbkDecoding(); }});
    for (unsigned char page : kPages) {
        const QString n = QString::number(page);
        w->Steps.push_back({"build " + n, [page](TWarmUp& W) { Build(W, page); }});
        w->Steps.push_back({"paint " + n, Paint});
        w->Steps.push_back({"fonts " + n, Fonts});
        w->Steps.push_back({"free " + n, Free});
    }
    QTimer::singleShot(0, Window, [w] { Step(w); });
}

void SetWarmUpStepObserver(std::function<void(const QString& Step, double Ms)> Observer) { ::Observer() = std::move(Observer); }
