#include "uCellTextCache.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

size_t qHash(const TCellTextCache::TKey& Key, size_t Seed) noexcept {
    return qHashMulti(Seed, Key.Text, Key.Width, Key.Flags, Key.Font);
}

void TCellTextCache::Draw(QPainter* Painter, const QRect& Rect, int Flags, const QString& Text) {
    if (Text.isEmpty() || Rect.width() <= 0) return;
    // An underlined text (the link cells) is drawn as drawText draws it: a static text places its
    // underline from the glyphs, and with a tall font (the Chinese desktop's) it lands elsewhere.
    // One line of plain text is laid out once and placed as drawText places it; anything else
    // (wrapped, several lines, tabs, leading spaces) goes to drawText itself.
    if (Painter->font().underline() || Painter->font().strikeOut()) {
        const bool plainLine = !(Flags & (Qt::TextWordWrap | Qt::TextShowMnemonic | Qt::TextExpandTabs | Qt::AlignJustify)) &&
                               !Text.contains(QLatin1Char('\n')) && !Text.contains(QLatin1Char('\t')) &&
                               !Text.contains(QChar::LineSeparator) && !Text.front().isSpace() &&
                               Painter->layoutDirection() != Qt::RightToLeft;
        if (!plainLine) {
            Painter->drawText(Rect, Flags, Text);
            return;
        }
        const TDecorated& d = Decorated(Painter, Text);
        if (!d.Layout) {
            Painter->drawText(Rect, Flags, Text);
            return;
        }
        qreal yoff = 0, xoff = 0;
        if (Flags & Qt::AlignBottom) yoff = Rect.height() - d.Height;
        else if (Flags & Qt::AlignVCenter) yoff = (Rect.height() - d.Height) / 2;
        if (Flags & Qt::AlignRight) xoff = Rect.width() - d.Width;
        else if (Flags & Qt::AlignHCenter) xoff = (Rect.width() - d.Width) / 2;
        const QRectF bounds(Rect.x() + xoff, Rect.y() + yoff, d.Width, d.Height);
        const bool clip = !(Flags & Qt::TextDontClip) && !QRectF(Rect).contains(bounds);
        if (clip) {
            Painter->save();
            Painter->setClipRect(Rect, Qt::IntersectClip);
        }
        // The line's own placement: its advance decides the horizontal offset.
        xoff = 0;
        if (Flags & Qt::AlignRight) xoff = Rect.width() - d.Advance;
        else if (Flags & Qt::AlignHCenter) xoff = (Rect.width() - d.Advance) / 2;
        d.Layout->lineAt(0).draw(Painter, QPointF(Rect.x() + xoff, Rect.y() + yoff));
        if (clip) Painter->restore();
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

const TCellTextCache::TDecorated& TCellTextCache::Decorated(QPainter* Painter, const QString& Text) {
    TKey key{Text, Painter->font(), -1, 0};
    auto it = FDecorated.constFind(key);
    if (it != FDecorated.constEnd()) return *it;
    if (FDecorated.size() >= kLimit) FDecorated.clear();
    TDecorated d;
    // As drawText lays out one unwrapped line: at the painter's device, width unbounded, at the
    // top; its height is the line's.
    auto layout = std::make_shared<QTextLayout>(Text, Painter->font(), Painter->device());
    layout->setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Painter->layoutDirection());
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        d.Height = line.ascent() + line.descent();
        d.Width = line.naturalTextWidth();
        d.Advance = line.horizontalAdvance();
    }
    const bool more = layout->createLine().isValid();
    layout->endLayout();
    if (line.isValid() && !more) d.Layout = std::move(layout);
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
