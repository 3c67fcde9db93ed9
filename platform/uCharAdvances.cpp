/*
 * Looks up each character's advance in one font at most once, keeping Latin-1 in a fixed table and
 * other characters in a hash, and sums them into a width bound for texts whose characters all lie
 * in the ranges laid out one after another.
 */
#include "uCharAdvances.h"

#include <algorithm>
#include <cmath>
#include <iterator>

TCharAdvances::TCharAdvances(const QFont& Font) : FFont(Font), FFm(Font) {
    // -1 marks a Latin-1 advance not yet measured.
    std::fill(std::begin(FLatin1), std::end(FLatin1), qreal(-1));
}

bool TCharAdvances::LaidOutAlone(char16_t u) {
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x300) || (u >= 0x2010 && u < 0x2028) ||
           (u >= 0x2030 && u < 0x205F) || (u >= 0x2100 && u < 0x2C00) || (u >= 0x2E80 && u < 0xA000) ||
           (u >= 0xF900 && u < 0xFB00) || (u >= 0xFF01 && u < 0xFFEF);
}

bool TCharAdvances::WithoutKerning(char16_t u) {
    return (u >= '0' && u <= '9') || (u >= 0x3400 && u < 0xA000) || (u >= 0xFF10 && u <= 0xFF19);
}

qreal TCharAdvances::Advance(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x100) {
        if (FLatin1[u] < 0) FLatin1[u] = FFm.horizontalAdvance(c);
        return FLatin1[u];
    }
    auto it = FOther.constFind(u);
    if (it == FOther.cend()) it = FOther.insert(u, FFm.horizontalAdvance(c));
    return it.value();
}

qreal TCharAdvances::Sum(const QString& Text, bool& Plain) {
    qreal sum = 0;
    for (QChar c : Text) {
        const char16_t u = c.unicode();
        if (!LaidOutAlone(u)) return -1;
        Plain = Plain && WithoutKerning(u);
        sum += Advance(c);
    }
    return sum;
}

int TCharAdvances::Bound(const QString& Text) {
    bool plain = true;
    const qreal sum = Sum(Text, plain);
    // A sum of 37.2 gives ceil 38 plus one pixel, 39; a text with any character outside the ranges
    // gives -1.
    return sum < 0 ? -1 : int(std::ceil(sum)) + 1;
}
