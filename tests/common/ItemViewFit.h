#pragma once
// Every figure of every table whole, checked in one call:
//
//     #include "ItemViewFit.h"
//     ExpectFiguresWhole(&window);          // inside a TEST, after the window is filled and shown
//
// walks every item view below the window (tree views, tree widgets, table views) and fails, naming
// the view, column and text, where a header title or a cell's text is wider than its column at the
// cell painter's font and margins, where a number was cut short with "…", or where the columns
// pass the view's width with no horizontal scroll bar to reach them. Each cell is measured with
// its own text and with the widest realistic figure of its kind (row 9999, -999.99%,
// -99,999,999.99, five stars, a fund name of ten characters: WidestFigure in uColumnFit.h), so
// ordinary sample data is enough. Plain text may wrap in a view that wraps words; figures never.
//
// With TIRROWAN_WIDTHS_FILE set it also notes the set and shown width of every column (ColumnWidthLog.h).
//
//     ShowExtremeFigures(&window);          // for pictures: puts those widest figures into the cells
//
// Link the test with platform (for uColumnFit) and Qt Widgets.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>

#include "ColumnWidthLog.h"
#include "uColumnFit.h"

namespace itemviewfit {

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

inline QString Describe(QAbstractItemView* View) {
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

}  // namespace itemviewfit

// The faults of every view of Window (empty: every figure whole). MaxRows rows of each view.
inline QStringList FigureFaults(QWidget* Window, int MaxRows = 500) {
    using namespace itemviewfit;
    QApplication::processEvents();   // pending refits and layouts
    QStringList faults;
    for (QAbstractItemView* view : ViewsOf(Window)) {
        QHeaderView* header = HeaderOf(view);
        QAbstractItemModel* m = view->model();
        const QModelIndex root = view->rootIndex();
        const int columns = m->columnCount(root);
        const int rows = std::min(m->rowCount(root), MaxRows);
        const QString name = Describe(view);
        int total = 0;
        for (int c = 0; c < columns; ++c) {
            if (ColumnHidden(view, c) || header->isSectionHidden(c)) continue;
            const int width = header->sectionSize(c);
            total += width;
            const QString title = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (!header->isHidden() && HeaderTitleWidth(header, c) > width)
                faults << QStringLiteral("%1: title \"%2\" of column %3 wider than %4 px").arg(name, title).arg(c).arg(width);
            for (int r = 0; r < rows; ++r) {
                const QModelIndex idx = m->index(r, c, root);
                const QString text = idx.data(Qt::DisplayRole).toString();
                const TFigureKind kind = FigureKind(text, c, title);
                if (kind == TFigureKind::Text && text.contains(QChar(0x2026))) {
                    const QString rest = QString(text).remove(QChar(0x2026));
                    if (FigureKind(rest, c, title) != TFigureKind::Text || (!rest.isEmpty() && rest.at(0).isDigit()))
                        faults << QStringLiteral("%1: number \"%2\" elided in row %3 column %4").arg(name, text).arg(r).arg(c);
                }
                if (kind == TFigureKind::Text && WrapsWords(view)) continue;
                for (const QString& t : {text, WidestFigure(kind, text)}) {
                    const int need = CellTextWidth(view, idx, t);
                    if (need > width) {
                        faults << QStringLiteral("%1: \"%2\" needs %3 px, column %4 (\"%5\") has %6 (row %7)")
                                      .arg(name, t).arg(need).arg(c).arg(title).arg(width).arg(r);
                        break;
                    }
                }
            }
        }
        if (view->isVisible() && total > view->viewport()->width() && view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            faults << QStringLiteral("%1: columns %2 px wide in %3 px without a horizontal scroll bar")
                          .arg(name).arg(total).arg(view->viewport()->width());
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
