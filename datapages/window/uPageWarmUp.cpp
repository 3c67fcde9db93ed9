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
#include <string>
#include <utility>
#include <vector>

#include "kit/FrmChildBase.h"
#include "kit/uPageRegistry.h"
#include "records/uFundSsgk.h"

namespace {

// One page of each kind of frame: the large market table, the net-value history (bars and
// trend chart), a report period page (bar charts and grid), the asset page (pie charts), a
// profile page (grid of texts).
constexpr unsigned char kPages[] = {26, 27, 1, 4, 12};

// Figures and Latin text as the cells show them.
QString Figures() {
    return QStringLiteral("0123456789.,-+%:/()[] ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

// The fonts the frame's widgets use, plain and bold, each once.
QList<QFont> FontsOf(QWidget* Frame) {
    QSet<QString> seen;
    QList<QFont> fonts;
    QList<QWidget*> widgets = Frame->findChildren<QWidget*>();
    widgets.prepend(Frame);
    for (QWidget* w : widgets) {
        for (bool bold : {false, true}) {
            QFont f = w->font();
            f.setBold(bold);
            const QString key = f.key();
            if (seen.contains(key)) continue;
            seen.insert(key);
            fonts << f;
        }
    }
    return fonts;
}

// The warm-up's steps, each short enough for one frame of the screen: a key typed into the login
// window waits for one step at most. A page frame is built in one step, shown and laid out in the
// next, painted into an image in the one after, has the figures drawn in each of its fonts (a font per step)
// and is freed in the last; between steps it stays hidden, so nothing of it reaches the screen.
// A step that has more to do returns false and runs again in the next turn (the fonts: one font
// per turn, the figures drawn in it load its font engine and render its glyphs).
struct TWarmUp {
    QPointer<QWidget> Window;
    std::function<void()> Done;
    QPointer<TChildBaseFrame> Frame;
    QList<QFont> Fonts;   // the frame's fonts still to draw
    bool FontsTaken = false;
    size_t Next = 0;
    std::vector<std::pair<QString, std::function<bool(TWarmUp&)>>> Steps;

    ~TWarmUp() { delete Frame.data(); }
};

std::function<void(const QString&, double)>& Observer() {
    static std::function<void(const QString&, double)> observer;
    return observer;
}

bool Build(TWarmUp& W, unsigned char Page) {
    const TPageEntry* entry = FindPage(Page);
    if (!entry || !entry->Create) return true;
    TChildBaseFrame* frame = entry->Create();
    if (!frame) return true;
    frame->hide();
    frame->setParent(W.Window);
    frame->setGeometry(QRect(QPoint(0, 0), W.Window->size()));
    frame->lower();
    W.Frame = frame;
    W.FontsTaken = false;
    return true;
}

// The frame shown and laid out: its widgets polished, their resize events (a table's column fit)
// handled and the fonts of their size hints looked up; only a corner of one pixel is painted.
bool LayOut(TWarmUp& W) {
    if (!W.Frame) return true;
    W.Frame->show();
    QImage corner(QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    W.Frame->render(&corner, QPoint(), QRegion(0, 0, 1, 1));
    W.Frame->hide();
    return true;
}

// The laid-out frame painted whole.
bool Paint(TWarmUp& W) {
    if (!W.Frame) return true;
    W.Frame->show();
    QImage image(W.Frame->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    W.Frame->render(&image);
    W.Frame->hide();
    return true;
}

bool Fonts(TWarmUp& W) {
    if (!W.Frame) return true;
    if (!W.FontsTaken) {
        W.Fonts = FontsOf(W.Frame);
        W.FontsTaken = true;
    }
    if (W.Fonts.isEmpty()) return true;
    QImage image(QSize(600, 30), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setFont(W.Fonts.takeFirst());
    painter.drawText(QPointF(0, 20), Figures());
    return W.Fonts.isEmpty();
}

bool Free(TWarmUp& W) {
    delete W.Frame.data();
    W.Fonts.clear();
    return true;
}

void Step(std::shared_ptr<TWarmUp> W) {
    if (!W->Window) return;
    if (W->Next >= W->Steps.size()) {
        if (Observer()) Observer()(QString(), 0);
        if (W->Done) W->Done();
        return;
    }
    auto& step = W->Steps[W->Next];
    bool finished = true;
    if (!Observer()) {
        finished = step.second(*W);
    } else {
        QElapsedTimer timer;
        timer.start();
        finished = step.second(*W);
        Observer()(step.first, double(timer.nsecsElapsed()) / 1e6);
    }
    if (finished) ++W->Next;
    QTimer::singleShot(0, W->Window, [W] { Step(W); });
}

}  // namespace

void WarmUpPages(QWidget* Window, std::function<void()> Done) {
    if (!Window) return;
    // The market tables' purchase and redemption status: a dividend table not yet converted into
    // the status file is converted now, on a worker, so the first market table finds it done.
    const std::string bonusFile = FundBonusFileName(), ssgkFile = FundSsgkFileName();
    if (FundBonusAwaitsConversion(bonusFile, ssgkFile)) ConvertFundBonusAside(bonusFile, ssgkFile);
    auto w = std::make_shared<TWarmUp>();
    w->Window = Window;
    w->Done = std::move(Done);
    for (unsigned char page : kPages) {
        const QString n = QString::number(page);
        w->Steps.push_back({"build " + n, [page](TWarmUp& W) { return Build(W, page); }});
        w->Steps.push_back({"lay out " + n, LayOut});
        w->Steps.push_back({"paint " + n, Paint});
        w->Steps.push_back({"fonts " + n, Fonts});
        w->Steps.push_back({"free " + n, Free});
    }
    QTimer::singleShot(0, Window, [w] { Step(w); });
}

void SetWarmUpStepObserver(std::function<void(const QString& Step, double Ms)> Observer) { ::Observer() = std::move(Observer); }
