#include "uCellTextCache.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

size_t qHash(const TCellTextCache::TKey& Key, size_t Seed) noexcept {
    return qHashMulti(Seed, Key.Text, Key.Width, Key.Flags, Key.Font);
}

void TCellTextCache::Draw(QPainter* Painter, const QRect& Rect, int Flags, const QString& Text) {
    if (Text.isEmpty() || Rect.width() <= 0) return;
    // An underlined text (the link cells) is drawn by drawText itself: a static text places its
    // underline from the glyphs, and with a tall font (the Chinese desktop's) it lands elsewhere.
    if (Painter->font().underline() || Painter->font().strikeOut()) {
        Painter->drawText(Rect, Flags, Text);
        return;
    }
    const bool wrap = Flags & Qt::TextWordWrap;
    const int hAlign = Flags & Qt::AlignHorizontal_Mask;
    // Only what changes the shaped lines is in the key; the placement is worked out at each draw.
    TKey key{Text, Painter->font(), wrap ? Rect.width() : -1, wrap ? (hAlign | Qt::TextWordWrap) : 0};
    auto it = FTexts.find(key);
    if (it == FTexts.end()) {
        if (FTexts.size() >= kLimit) FTexts.clear();
        QStaticText text(Text);
        text.setTextFormat(Qt::PlainText);
        QTextOption option;
        if (wrap) {
            option.setWrapMode(QTextOption::WordWrap);
            option.setAlignment(Qt::Alignment(hAlign));
            text.setTextWidth(Rect.width());
        } else {
            option.setWrapMode(QTextOption::NoWrap);
        }
        text.setTextOption(option);
        text.prepare(Painter->transform(), Painter->font());
        it = FTexts.insert(key, text);
    }
    const QSizeF size = it->size();
    // The static text counts the leading below every line; drawText counts it between lines only.
    const qreal leading = std::max<qreal>(0, QFontMetricsF(Painter->font()).leading());
    const qreal height = size.height() - leading;
    const qreal width = wrap ? Rect.width() : size.width();
    qreal x = Rect.left();
    if (hAlign & Qt::AlignRight) x = Rect.left() + Rect.width() - width;
    else if (hAlign & Qt::AlignHCenter) x = Rect.left() + (Rect.width() - width) / 2;
    qreal y = Rect.top();
    if (Flags & Qt::AlignBottom) y = Rect.top() + Rect.height() - height;
    else if (Flags & Qt::AlignVCenter) y = Rect.top() + (Rect.height() - height) / 2;
    const bool clip = !(Flags & Qt::TextDontClip) && (width > Rect.width() || height > Rect.height());
    if (clip) {
        Painter->save();
        Painter->setClipRect(Rect, Qt::IntersectClip);
    }
    Painter->drawStaticText(QPointF(x, y), *it);
    if (clip) Painter->restore();
}

int TCellTextCache::TextHeight(const QFont& Font, int Width, int Flags, const QString& Text) {
    TKey key{Text, Font, Width, Flags};
    auto it = FHeights.constFind(key);
    if (it != FHeights.constEnd()) return *it;
    if (FHeights.size() >= kLimit) FHeights.clear();
    const int h = QFontMetrics(Font).boundingRect(QRect(0, 0, Width, 1 << 20), Flags, Text).height();
    FHeights.insert(key, h);
    return h;
}

QString TCellTextCache::Shown(const QFont& Font, int Width, const QString& Text, TShownText Make) {
    TKey key{Text, Font, Width, 0};
    auto it = FShown.constFind(key);
    if (it != FShown.constEnd()) return *it;
    if (FShown.size() >= kLimit) FShown.clear();
    const QString shown = Make(QFontMetrics(Font), Text, Width);
    FShown.insert(key, shown);
    return shown;
}

void TCellTextCache::Clear() {
    FTexts.clear();
    FHeights.clear();
    FShown.clear();
}
