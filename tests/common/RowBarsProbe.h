#pragma once
// Reads the bars beside a table the way a user sees them, and names what is wrong:
//   - a bar not centred on its table row, or not half the row high;
//   - a value mark over its bar, outside the chart, or not "#0.####" of the bar's value;
//   - an axis label outside the chart;
//   - a bar or its mark past the part of the chart the widgets around it show sideways (a scroll
//     box without a horizontal scroll bar, the page, the window).
// One line in a test:   EXPECT_BARS_READ_RIGHT(chart, table);
// The chart and the table must be laid out (shown, offscreen is fine).
#include <QApplication>
#include <QWidget>
#include <QRegularExpression>
#include <QStringList>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "uSeriesCharts.h"

// The columns of Widget (left, right edge) that the widgets around it up to its window leave in
// sight: each parent cuts what lies beyond its own width.
inline std::pair<qreal, qreal> ShownColumns(const QWidget* Widget) {
    qreal left = 0, right = Widget->width(), offset = 0;
    for (const QWidget* w = Widget; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        offset += w->x();
        left = std::max(left, -offset);
        right = std::min(right, w->parentWidget()->width() - offset);
    }
    return {left, right};
}

inline QStringList RowBarFaults(const TRowBarChart* Chart, const QTreeView* Table) {
    QApplication::processEvents();
    QStringList faults;
    const TRowBarSet* set = Chart->ShownSet();
    if (!set) return {QStringLiteral("no set of bars shown")};
    const int rows = Table->model()->rowCount();
    if (set->count() != rows) faults << QStringLiteral("%1 bars beside %2 rows").arg(set->count()).arg(rows);
    const QRectF area(Chart->rect());
    const auto [shownLeft, shownRight] = ShownColumns(Chart);
    static const QRegularExpression mark(QStringLiteral("^-?\\d+(\\.\\d{1,4})?$"));
    for (int r = 0; r < std::min(rows, set->count()); ++r) {
        const QRect row = Table->visualRect(Table->model()->index(r, 0));
        const QPointF centre = Chart->mapFromGlobal(Table->viewport()->mapToGlobal(QPointF(row.center()) + QPointF(0, 0.5)));
        const QRectF bar = Chart->BarRect(r);
        const QRectF label = Chart->LabelRect(r);
        const QString text = Chart->LabelText(r);
        if (std::abs(bar.center().y() - centre.y()) > 1.0)
            faults << QStringLiteral("bar %1 centred at %2, its row at %3").arg(r).arg(bar.center().y()).arg(centre.y());
        if (std::abs(bar.height() - row.height() / 2.0) > 1.0)
            faults << QStringLiteral("bar %1 %2 px high beside a row of %3").arg(r).arg(bar.height()).arg(row.height());
        if (label.intersects(bar)) faults << QStringLiteral("mark \"%1\" over its bar").arg(text);
        if (!area.contains(label)) faults << QStringLiteral("mark \"%1\" outside the chart").arg(text);
        if (bar.left() < shownLeft - 0.5 || bar.right() > shownRight + 0.5)
            faults << QStringLiteral("bar %1 from %2 to %3 px, the chart shows %4 to %5")
                          .arg(r).arg(bar.left()).arg(bar.right()).arg(shownLeft).arg(shownRight);
        if (label.left() < shownLeft - 0.5 || label.right() > shownRight + 0.5)
            faults << QStringLiteral("mark \"%1\" from %2 to %3 px, the chart shows %4 to %5")
                          .arg(text).arg(label.left()).arg(label.right()).arg(shownLeft).arg(shownRight);
        if (!mark.match(text).hasMatch() || text != MarkNumber(set->at(r)))
            faults << QStringLiteral("mark \"%1\" for the value %2").arg(text).arg(set->at(r), 0, 'g', 10);
    }
    return faults;
}

#define EXPECT_BARS_READ_RIGHT(chart, table)                                                   \
    do {                                                                                       \
        const QStringList faults_ = RowBarFaults((chart), (table));                            \
        EXPECT_TRUE(faults_.isEmpty()) << faults_.join(QLatin1Char('\n')).toStdString();       \
    } while (0)
