#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

// The advances of one font's characters, each looked up once, for estimates of many texts' widths.
// A text made only of characters laid out one after the other (Latin, digits, punctuation,
// Chinese, full-width forms, symbols) is at most its bound wide: the sum of its characters'
// advances rounded up, plus one pixel for kerning. Other texts have no bound (-1).
class TCharAdvances {
public:
    explicit TCharAdvances(const QFont& Font);
    const QFont& Font() const { return FFont; }
    int Bound(const QString& Text);
    // The sum of the advances, or -1 where only a real measure will do; Plain stays true while
    // every character is one laid out without kerning (digits, Chinese).
    qreal Sum(const QString& Text, bool& Plain);

private:
    static bool LaidOutAlone(char16_t u);
    static bool WithoutKerning(char16_t u);
    qreal Advance(QChar c);
    QFont FFont;
    QFontMetricsF FFm;
    qreal FLatin1[0x100];
    QHash<char16_t, qreal> FOther;
};
