#include "uCellTextCache.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

size_t qHash(const TCellTextCache::TKey& Key, size_t Seed) noexcept {
    return qHashMulti(Seed, Key.Text, Key.Width, Key.Flags, Key.Font);
}

void TCellTextCache::Draw(QPainter* Painter, const QRect& Rect, int Flags, const QString& Text) {
    if (Text.isEmpty() || Rect.width() <= 0) return;
    // An underlined text (the link cells) is drawn as drawText draws it: its glyphs as any other
    // cell's (shaped once), its underline as drawText's line draws it. A static text would place
    // the underline under each glyph's own font (lower under a tall Chinese font); drawText puts one
    // line under the whole text, as low and as thick as its fonts' lowest and thickest. One line of
    // plain text is measured once; anything else (struck out, wrapped, several lines, tabs, leading
    // spaces) goes to drawText itself.
    const QFont font = Painter->font();
    if (font.underline() || font.strikeOut() || font.overline()) {
        const bool plainLine = !font.strikeOut() && !font.overline() &&
                               !(Flags & (Qt::TextWordWrap | Qt::TextShowMnemonic | Qt::TextExpandTabs | Qt::AlignJustify)) &&
                               !Text.contains(QLatin1Char('\n')) && !Text.contains(QLatin1Char('\t')) &&
                               !Text.contains(QChar::LineSeparator) && !Text.front().isSpace() &&
                               Painter->layoutDirection() != Qt::RightToLeft;
        const TDecorated* d = plainLine ? &Decorated(Painter, Text) : nullptr;
        if (!d || !d->Valid) {
            Painter->drawText(Rect, Flags, Text);
            return;
        }
        // The line placed as drawText places it: its height and advance decide.
        qreal yoff = 0, xoff = 0;
        if (Flags & Qt::AlignBottom) yoff = Rect.height() - d->Height;
        else if (Flags & Qt::AlignVCenter) yoff = (Rect.height() - d->Height) / 2;
        if (Flags & Qt::AlignRight) xoff = Rect.width() - d->Advance;
        else if (Flags & Qt::AlignHCenter) xoff = (Rect.width() - d->Advance) / 2;
        const qreal x = Rect.x() + xoff, top = Rect.y() + yoff;
        const bool clip = !(Flags & Qt::TextDontClip) && !QRectF(Rect).contains(QRectF(x, top, d->Width, d->Height));
        Painter->save();
        if (clip) Painter->setClipRect(Rect, Qt::IntersectClip);
        // The glyphs: the plain text's, shaped once, at the line's place.
        QFont glyphs = font;
        glyphs.setUnderline(false);
        Painter->setFont(glyphs);
        Painter->drawStaticText(QPointF(x, top), StaticText(Painter, Rect, 0, Text));
        // The line drawText's layout draws: from the text's start to its advance, whole pixels,
        // below the baseline.
        const qreal y = top + d->Ascent + d->UnderlineOffset;
        QPen pen = Painter->pen();
        pen.setStyle(Qt::SolidLine);
        pen.setWidthF(d->Thickness);
        pen.setCapStyle(Qt::FlatCap);
        Painter->setPen(pen);
        Painter->setBrush(Qt::NoBrush);
        Painter->drawLine(QLineF(std::floor(x), y, std::floor(x + d->Advance), y));
        Painter->restore();
        return;
    }
    const bool wrap = Flags & Qt::TextWordWrap;
    const int hAlign = Flags & Qt::AlignHorizontal_Mask;
    const QStaticText& text = StaticText(Painter, Rect, Flags, Text);
    const QSizeF size = text.size();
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
    Painter->drawStaticText(QPointF(x, y), text);
    if (clip) Painter->restore();
}

const QStaticText& TCellTextCache::StaticText(QPainter* Painter, const QRect& Rect, int Flags, const QString& Text) {
    const bool wrap = Flags & Qt::TextWordWrap;
    const int hAlign = Flags & Qt::AlignHorizontal_Mask;
    // Only what changes the shaped lines is in the key; the placement is worked out at each draw.
    TKey key{Text, Painter->font(), wrap ? Rect.width() : -1, wrap ? (hAlign | Qt::TextWordWrap) : 0};
    auto it = FTexts.constFind(key);
    if (it != FTexts.constEnd()) return *it;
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
    return *FTexts.insert(key, text);
}

const TCellTextCache::TDecorated& TCellTextCache::Decorated(QPainter* Painter, const QString& Text) {
    TKey key{Text, Painter->font(), -1, 0};
    auto it = FDecorated.constFind(key);
    if (it != FDecorated.constEnd()) return *it;
    if (FDecorated.size() >= kLimit) FDecorated.clear();
    TDecorated d;
    // As drawText lays out one unwrapped line: at the painter's device, width unbounded, at the
    // top; its height is the line's.
    QTextLayout layout(Text, Painter->font(), Painter->device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Painter->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        d.Ascent = line.ascent();
        d.Height = line.ascent() + line.descent();
        d.Width = line.naturalTextWidth();
        d.Advance = line.horizontalAdvance();
    }
    const bool more = layout.createLine().isValid();
    layout.endLayout();
    if (line.isValid() && !more) {
        // Each run of glyphs under one font asks for its underline: its offset rounded up half a
        // pixel below, kept within its descent, and its thickness. The runs touch, so the line
        // takes the lowest offset and the greatest thickness of them.
        bool any = false;
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            if (!raw.isValid()) continue;
            const qreal offset = raw.underlinePosition();
            qreal adjusted = std::ceil(offset) + 0.5;
            if (offset <= raw.descent()) adjusted = std::min(adjusted, raw.descent() - 0.5);
            d.UnderlineOffset = any ? std::max(d.UnderlineOffset, adjusted) : adjusted;
            d.Thickness = any ? std::max(d.Thickness, raw.lineThickness()) : raw.lineThickness();
            any = true;
        }
        d.Valid = any;
    }
    return *FDecorated.insert(key, d);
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
    FDecorated.clear();
    FHeights.clear();
    FShown.clear();
}
