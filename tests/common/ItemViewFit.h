#pragma once
// Every figure of every table whole, checked in one call:
//
//     #include "ItemViewFit.h"
//     ExpectFiguresWhole(&window);          // inside a TEST, after the window is filled and shown
//
// walks every item view below the window (tree views, tree widgets, table views) and fails, naming
// the view, column and text, where
//   - a header title is wider than its column;
//   - a cell, measured by the view's own painter, does not fit its column: the painter's size hint
//     is wider than the column, or the text it paints (caught as it is drawn) runs past the cell,
//     is cut with "…", or a figure is broken over two lines;
//   - the widest realistic figure of a cell's kind (row 9999, -999.99%, -99,999,999.99, five stars,
//     a fund name of ten characters: WidestFigure in uColumnFit.h) would not fit where the cell's
//     text is painted, so ordinary sample data is enough;
//   - a column lies past the view's viewport, or the view itself is cut by the window around it,
//     unless the view (or a scroll area around it) allows a horizontal scroll bar
//     (kHorizontalScrollAllowed in uColumnFit.h);
//   - a row of a table without a vertical scroll bar is hidden, wholly or in part, by anything:
//     its own viewport, a sibling table or panel laid over it, the page's edge or the window's
//     scroll box (unless that shows a vertical scroll bar); a table that scrolls, where its
//     viewport is hidden so (HiddenBy);
//   - the window with a window manager's frame is wider or taller than its screen (the design
//     screen of 1280 x 800 at least:
//     run the fit tests on a screen of that size, see tests/common/Screen1280x800.json).
// Plain text may wrap in a view that wraps words; figures never.
//
// With TIRROWAN_WIDTHS_FILE set it also notes the set and shown width of every column (ColumnWidthLog.h).
//
//     ShowExtremeFigures(&window);          // for pictures: puts those widest figures into the cells
//
// Link the test with platform (for uColumnFit) and Qt Widgets.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStringList>
#include <QTableView>
#include <QTextItem>
#include <QTreeView>
#include <QTreeWidget>

#include "ColumnWidthLog.h"
#include "uColumnFit.h"

namespace itemviewfit {

// The smallest screen the windows are designed for: each holds its tables whole at its default size.
inline constexpr int kDesignScreenWidth = 1280;
inline constexpr int kDesignScreenHeight = 800;
// The frame a window manager puts around a window: openbox's default theme, as the X11 tests
// measure it (_NET_FRAME_EXTENTS): a normal window has a border of 1 pixel at the sides, a title
// bar of 20 and a bottom handle of 5; a maximised one only a title bar of 19. The fit tests'
// offscreen screen draws no frame (Screen1280x800.json), so the checks add this one.
inline constexpr int kFrameSide = 1, kFrameTitle = 20, kFrameBottom = 5;
inline constexpr int kMaximisedTitleBar = 19;
// A window that stands for one the window manager maximised (UserWindow.h) carries this property.
inline constexpr const char* kMaximisedByWindowManager = "maximisedByWindowManager";

inline QHeaderView* HeaderOf(QAbstractItemView* View) {
    if (auto* t = qobject_cast<QTreeView*>(View)) return t->header();
    if (auto* t = qobject_cast<QTableView*>(View)) return t->horizontalHeader();
    return nullptr;
}

inline bool ColumnHidden(QAbstractItemView* View, int Column) {
    if (auto* t = qobject_cast<QTreeView*>(View)) return t->isColumnHidden(Column);
    if (auto* t = qobject_cast<QTableView*>(View)) return t->isColumnHidden(Column);
    return false;
}

inline bool WrapsWords(QAbstractItemView* View) {
    if (auto* t = qobject_cast<QTreeView*>(View)) return t->wordWrap();
    if (auto* t = qobject_cast<QTableView*>(View)) return t->wordWrap();
    return false;
}

inline QString Describe(QWidget* View) {
    QStringList path;
    for (QObject* o = View; o; o = o->parent())
        if (!o->objectName().isEmpty()) path.prepend(o->objectName());
    return path.join(QLatin1Char('/')) + QStringLiteral(" (") + QString::fromLatin1(View->metaObject()->className()) + QLatin1Char(')');
}

// The views of a window, the window itself included when it is one.
inline QList<QAbstractItemView*> ViewsOf(QWidget* Window) {
    QList<QAbstractItemView*> views = Window->findChildren<QAbstractItemView*>();
    if (auto* self = qobject_cast<QAbstractItemView*>(Window)) views.prepend(self);
    QList<QAbstractItemView*> tables;
    for (QAbstractItemView* v : views)
        if (HeaderOf(v) && v->model()) tables << v;
    return tables;
}

// True where the view, or a scroll area around it inside Window, may scroll sideways; a view that
// scrolls only when narrowed (kScrollsSidewaysWhenNarrow), where its window with a window manager's
// frame is narrower than the design screen.
inline bool ScrollsSideways(QAbstractItemView* View, QWidget* Window) {
    if (View->property(kScrollsSidewaysWhenNarrow).toBool() &&
        View->window()->frameGeometry().width() + 2 * kFrameSide < kDesignScreenWidth)
        return true;
    for (QWidget* w = View; w; w = w->parentWidget()) {
        if (w->property(kHorizontalScrollAllowed).toBool()) return true;
        if (w == Window) break;
    }
    return false;
}

// The width of View that the widgets around it (up to its window) leave visible. Only the sideways
// extent counts: a page may scroll a view out of sight vertically, and that cuts no column.
inline int ShownWidth(QWidget* View) {
    int left = 0;
    int right = View->width();
    int offset = 0;
    for (QWidget* w = View; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        offset += w->x();
        left = std::max(left, -offset);
        right = std::min(right, w->parentWidget()->width() - offset);
    }
    return std::max(0, right - left);
}

// What hides part of Rect (in Widget's coordinates) on its way up to Window's window, or an empty
// text: a widget on the way that does not reach over all of its height (a parent clips its
// children: the view's own viewport, a panel, the page, the window's scroll box), or a shown
// sibling stacked above a widget on the way that overlaps it (a table laid over another, a panel,
// the next strip of the page). A scroll area's viewport whose vertical scroll bar shows lets the
// user scroll to the rest: above it the rectangle counts as scrolled into view. Only the height
// counts against the widgets around: columns are checked on their own (ShownWidth).
inline QString HiddenBy(QWidget* Widget, QRect Rect, QWidget* Window) {
    QWidget* top = Window->window();
    for (QWidget* w = Widget;;) {
        const QRect own = w->rect();
        if (Rect.top() < own.top() || Rect.bottom() > own.bottom())
            return QStringLiteral("cut by %1 (%2 to %3 px of its %4)")
                .arg(Describe(w)).arg(Rect.top()).arg(Rect.bottom() + 1).arg(own.height());
        if (w == top || w->isWindow() || !w->parentWidget()) break;
        QWidget* parent = w->parentWidget();
        const QRect inParent = Rect.translated(w->pos());
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            auto* s = qobject_cast<QWidget*>(siblings[i]);
            if (!s || s->isWindow() || !s->isVisibleTo(top)) continue;
            const QRect over = s->geometry() & inParent;
            if (over.height() > 0 && over.width() > 0)
                return QStringLiteral("covered by %1 (%2 px of its height)").arg(Describe(s)).arg(over.height());
        }
        Rect = inParent;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
            area && area->viewport() == parent && area->verticalScrollBar()->isVisible()) {
            Rect.moveTop(0);
            Rect.setHeight(std::min(Rect.height(), parent->height()));
        }
        w = parent;
    }
    return QString();
}

// The view's item option, as the view itself prepares it for its painter.
struct TViewAccess : QAbstractItemView {
    using QAbstractItemView::initViewItemOption;
};
inline QStyleOptionViewItem ItemOption(const QAbstractItemView* View) {
    QStyleOptionViewItem opt;
    (View->*(&TViewAccess::initViewItemOption))(&opt);
    return opt;
}

// A paint device that keeps the texts painted on it, where they were painted and at which width.
class TTextCatcher : public QPaintDevice {
public:
    struct TText {
        QString Text;
        qreal Left = 0;
        qreal Width = 0;
        qreal Baseline = 0;
        QFont Font;
    };
    TTextCatcher(int Width, int Height, int Dpi) : FEngine(this), FWidth(Width), FHeight(Height), FDpi(Dpi) {}
    QPaintEngine* paintEngine() const override { return const_cast<TEngine*>(&FEngine); }
    QList<TText> Texts;

protected:
    int metric(PaintDeviceMetric M) const override {
        switch (M) {
        case PdmWidth: return FWidth;
        case PdmHeight: return FHeight;
        case PdmWidthMM: return FWidth * 254 / (10 * FDpi);
        case PdmHeightMM: return FHeight * 254 / (10 * FDpi);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return FDpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class TEngine : public QPaintEngine {
    public:
        explicit TEngine(TTextCatcher* Owner) : QPaintEngine(QPaintEngine::AllFeatures), FOwner(Owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawTextItem(const QPointF& At, const QTextItem& Item) override {
            const QPointF p = painter() ? painter()->combinedTransform().map(At) : At;
            FOwner->Texts.append(TText{Item.text(), p.x(), Item.width(), p.y(), Item.font()});
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        TTextCatcher* FOwner;
    };
    TEngine FEngine;
    int FWidth, FHeight, FDpi;
};

// Shows the widest figure of each cell's kind in place of the cell's text.
class TExtremeProxy : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& Index, int Role) const override {
        const QVariant v = QIdentityProxyModel::data(Index, Role);
        if (Role != Qt::DisplayRole) return v;
        const QString text = v.toString();
        const QString title = headerData(Index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
        return WidestFigure(FigureKind(text, Index.column(), title), text);
    }
};

// The faults of one cell: measured by the view's painter, and with the widest figure of its kind.
inline void CellFaults(QAbstractItemView* View, const QString& Name, const QModelIndex& Index, int Width, int Height,
                       const QString& Title, QSet<QString>& WidestSeen, QStringList& Faults) {
    const int r = Index.row(), c = Index.column();
    const QString text = Index.data(Qt::DisplayRole).toString();
    const TFigureKind kind = FigureKind(text, c, Title);
    const bool mayWrap = kind == TFigureKind::Text && WrapsWords(View);
    if (kind == TFigureKind::Text && text.contains(QChar(0x2026))) {
        const QString rest = QString(text).remove(QChar(0x2026));
        if (FigureKind(rest, c, Title) != TFigureKind::Text || (!rest.isEmpty() && rest.at(0).isDigit()))
            Faults << QStringLiteral("%1: number \"%2\" elided in row %3 column %4").arg(Name, text).arg(r).arg(c);
    }
    QAbstractItemDelegate* painter = View->itemDelegateForIndex(Index);
    if (!painter) return;
    QStyleOptionViewItem opt = ItemOption(View);
    if (!mayWrap) {
        const int hint = painter->sizeHint(opt, Index).width();
        if (hint > Width)
            Faults << QStringLiteral("%1: \"%2\" needs %3 px by its painter's size, column %4 (\"%5\") has %6 (row %7)")
                          .arg(Name, text).arg(hint).arg(c).arg(Title).arg(Width).arg(r);
    }
    // Paint the cell where the view would and catch the texts it draws.
    opt.rect = QRect(0, 0, Width, std::max(Height, 1));
    opt.index = Index;
    if (auto* tree = qobject_cast<QTreeView*>(View); tree && c == 0 && tree->rootIsDecorated())
        opt.rect.setLeft(tree->indentation());
    TTextCatcher catcher(opt.rect.right() + 1, opt.rect.height(), View->logicalDpiX());
    {
        QPainter p(&catcher);
        p.setFont(opt.font);
        painter->paint(&p, opt, Index);
    }
    if (catcher.Texts.isEmpty()) return;
    // A line may be drawn in several runs (Chinese and digits in their own fonts): the runs of
    // one baseline make one line.
    qreal left = 1e9, right = -1e9;
    QString painted;
    QSet<int> baselines;
    for (const TTextCatcher::TText& t : catcher.Texts) {
        left = std::min(left, t.Left);
        right = std::max(right, t.Left + t.Width);
        painted += t.Text;
        baselines.insert(qRound(t.Baseline));
    }
    const int lines = int(baselines.size());
    if (painted.contains(QChar(0x2026)) && !text.contains(QChar(0x2026)))
        Faults << QStringLiteral("%1: \"%2\" painted cut as \"%3\", column %4 (\"%5\") has %6 px (row %7)")
                      .arg(Name, text, painted).arg(c).arg(Title).arg(Width).arg(r);
    if (!mayWrap && lines > 1 && kind != TFigureKind::Text)
        Faults << QStringLiteral("%1: figure \"%2\" painted on %3 lines, column %4 (\"%5\") has %6 px (row %7)")
                      .arg(Name, text).arg(lines).arg(c).arg(Title).arg(Width).arg(r);
    if (left < opt.rect.left() - 0.5 || right > opt.rect.right() + 1.5)
        Faults << QStringLiteral("%1: \"%2\" painted from %3 to %4 px, past its cell (column %5 \"%6\", %7 px, row %8)")
                      .arg(Name, painted).arg(left, 0, 'f', 1).arg(right, 0, 'f', 1).arg(c).arg(Title).arg(Width).arg(r);
    // The widest figure of the kind, painted the same way: the painted text's width, the widest
    // figure's extra width at the painted font, and the painter's margins.
    if (kind == TFigureKind::Text || lines != 1) return;
    const QString widest = WidestFigure(kind, text);
    if (WidestSeen.contains(widest)) return;
    const QFontMetricsF fm(catcher.Texts.front().Font, &catcher);
    const qreal extra = fm.horizontalAdvance(widest) - fm.horizontalAdvance(painted);
    const auto* space = dynamic_cast<const ICellTextSpace*>(painter);
    const int margins = space ? space->TextMargins()
                              : 2 * (View->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, View) + 1);
    const qreal need = (right - left) + extra + margins;
    if (need > opt.rect.width() + 0.5)
        Faults << QStringLiteral("%1: \"%2\" needs %3 px as its painter draws it, column %4 (\"%5\") has %6 (row %7)")
                      .arg(Name, widest).arg(std::ceil(need)).arg(c).arg(Title).arg(opt.rect.width()).arg(r);
    else
        WidestSeen.insert(widest);
}

}  // namespace itemviewfit

// The faults of every view of Window (empty: every figure whole). MaxRows rows of each view.
inline QStringList FigureFaults(QWidget* Window, int MaxRows = 500) {
    using namespace itemviewfit;
    // Pending refits, the layouts they ask for and the windows that grow with them.
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    QStringList faults;
    for (QAbstractItemView* view : ViewsOf(Window)) {
        QHeaderView* header = HeaderOf(view);
        QAbstractItemModel* m = view->model();
        const QModelIndex root = view->rootIndex();
        const int columns = m->columnCount(root);
        const int allRows = m->rowCount(root);
        const int rows = std::min(allRows, MaxRows);
        const QString name = Describe(view);
        int total = 0;
        int firstShown = -1;
        for (int c = 0; c < columns; ++c) {
            if (ColumnHidden(view, c) || header->isSectionHidden(c)) continue;
            if (firstShown < 0) firstShown = c;
            const int width = header->sectionSize(c);
            total += width;
            const QString title = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (!header->isHidden() && HeaderTitleWidth(header, c) > width)
                faults << QStringLiteral("%1: title \"%2\" of column %3 wider than %4 px").arg(name, title).arg(c).arg(width);
            QSet<QString> widestSeen;
            for (int r = 0; r < rows; ++r) {
                const QModelIndex idx = m->index(r, c, root);
                int height = view->visualRect(idx).height();
                if (height <= 0) height = view->sizeHintForRow(r);
                CellFaults(view, name, idx, width, height, title, widestSeen, faults);
            }
        }
        if (!view->isVisible()) continue;
        const bool sideways = ScrollsSideways(view, Window);
        const int viewport = view->viewport()->width();
        if (total > viewport && !sideways)
            faults << QStringLiteral("%1: columns %2 px wide in a viewport of %3 px, past it without a horizontal scroll bar in the window's design")
                          .arg(name).arg(total).arg(viewport);
        const int shown = ShownWidth(view);
        if (shown < view->width() && !sideways)
            faults << QStringLiteral("%1: %2 of its %3 px shown in its window").arg(name).arg(shown).arg(view->width());
        // Every row of a table without a vertical scroll bar shown whole, by its own viewport and
        // by everything around it up to the window; a table that scrolls: its viewport whole.
        QWidget* vp = view->viewport();
        const int rowsWidth = std::max(1, std::min(vp->width(), total));
        if (view->verticalScrollBar()->isVisible() || firstShown < 0) {
            if (const QString hidden = HiddenBy(vp, vp->rect(), Window); !hidden.isEmpty())
                faults << QStringLiteral("%1: its rows %2").arg(name, hidden);
        } else {
            for (int r = 0; r < rows; ++r) {
                const QRect row = view->visualRect(m->index(r, firstShown, root));
                if (!row.isValid() || row.height() <= 0) continue;
                const QString hidden = HiddenBy(vp, QRect(0, row.top(), rowsWidth, row.height()), Window);
                if (hidden.isEmpty()) continue;
                faults << QStringLiteral("%1: row %2 of %3 (\"%4\") %5")
                              .arg(name).arg(r).arg(allRows)
                              .arg(m->index(r, firstShown, root).data(Qt::DisplayRole).toString(), hidden);
                break;
            }
        }
    }
    // The window with its frame on its screen: the design screen of 1280 x 800, or a larger one.
    if (QWidget* top = Window->window(); top->isVisible()) {
        QSize room(kDesignScreenWidth, kDesignScreenHeight);
        if (const QScreen* s = top->screen()) room = room.expandedTo(s->availableGeometry().size());
        QRect frame = top->frameGeometry();
        if (frame == top->geometry() && !top->windowFlags().testFlag(Qt::FramelessWindowHint))
            frame = top->property(kMaximisedByWindowManager).toBool()
                        ? frame.adjusted(0, -kMaximisedTitleBar, 0, 0)
                        : frame.adjusted(-kFrameSide, -kFrameTitle, kFrameSide, kFrameBottom);
        if (frame.width() > room.width() || frame.height() > room.height())
            faults << QStringLiteral("%1: window %2 x %3 px with its frame, its screen has %4 x %5")
                          .arg(Describe(top))
                          .arg(frame.width()).arg(frame.height()).arg(room.width()).arg(room.height());
    }
    faults.removeDuplicates();
    return faults;
}

// Fails the running test with every fault of Window; true when there was none.
inline bool ExpectFiguresWhole(QWidget* Window, int MaxRows = 500) {
    const QStringList faults = FigureFaults(Window, MaxRows);
    LogColumnWidths(Window);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " cut figures:\n" << faults.mid(0, 40).join(QLatin1Char('\n')).toStdString();
    return faults.isEmpty();
}

// Fails the running test where a row of View is hidden, even one its own scroll bar would reach:
// for a table of fixed rows that its page sizes to them. True when every row shows.
inline bool ExpectEveryRowShown(QAbstractItemView* View) {
    QStringList faults;
    QAbstractItemModel* m = View->model();
    QWidget* vp = View->viewport();
    const int rows = m ? m->rowCount(View->rootIndex()) : 0;
    for (int r = 0; r < rows; ++r) {
        const QRect row = View->visualRect(m->index(r, 0, View->rootIndex()));
        const QString hidden = itemviewfit::HiddenBy(vp, QRect(0, row.top(), std::max(1, vp->width()), std::max(1, row.height())), View);
        if (!hidden.isEmpty()) faults << QStringLiteral("row %1 of %2 %3").arg(r).arg(rows).arg(hidden);
    }
    if (View->verticalScrollBar()->isVisible()) faults << QStringLiteral("a vertical scroll bar shows");
    EXPECT_TRUE(faults.isEmpty()) << itemviewfit::Describe(View).toStdString() << ": " << faults.join(QStringLiteral("; ")).toStdString();
    return faults.isEmpty();
}

// Puts the widest realistic figure of each cell's kind into every view of Window (tree widgets in
// place, other views through a proxy model), for pictures of the worst case.
inline void ShowExtremeFigures(QWidget* Window) {
    using namespace itemviewfit;
    for (QAbstractItemView* view : ViewsOf(Window)) {
        if (auto* tw = qobject_cast<QTreeWidget*>(view)) {
            const int columns = tw->columnCount();
            for (int r = 0; r < tw->topLevelItemCount(); ++r)
                for (int c = 0; c < columns; ++c) {
                    QTreeWidgetItem* item = tw->topLevelItem(r);
                    const QString title = tw->headerItem()->text(c);
                    item->setText(c, WidestFigure(FigureKind(item->text(c), c, title), item->text(c)));
                }
            continue;
        }
        // Item-based views own their model; only model views take a proxy.
        if (view->inherits("QTableWidget") || view->inherits("QListWidget")) continue;
        auto* proxy = new TExtremeProxy(view);
        proxy->setSourceModel(view->model());
        view->setModel(proxy);
    }
    QApplication::processEvents();
}
