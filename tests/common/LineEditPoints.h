#pragma once
// Points of a line edit where a click puts the caret, found through the edit's own caret
// positions, and the parts of a date text such as "2026-12-14".
#include <QLineEdit>
#include <QPoint>
#include <QString>

#include <utility>

// The middle of character Index: a click there puts the caret next to that character.
inline QPoint CharacterPoint(QLineEdit* Edit, int Index) {
    const int y = Edit->height() / 2;
    for (int x = 0; x < Edit->width(); ++x)
        if (Edit->cursorPositionAt(QPoint(x, y)) > Index) return QPoint(x, y);
    return QPoint(Edit->width() / 2, y);
}

// The characters of the year, month or day (0, 1, 2) of a date text with "-" between its
// parts: the first one and their count.
inline std::pair<int, int> DatePart(const QString& Text, int Part) {
    int first = 0;
    for (int p = 0; p < Part; ++p) first = int(Text.indexOf(QLatin1Char('-'), first)) + 1;
    const int end = int(Text.indexOf(QLatin1Char('-'), first));
    return {first, (end < 0 ? int(Text.size()) : end) - first};
}

// The point in the middle of that part, where a person aims a click.
inline QPoint DatePartPoint(QLineEdit* Edit, int Part) {
    const auto [first, count] = DatePart(Edit->text(), Part);
    return CharacterPoint(Edit, first + (count - 1) / 2);
}
