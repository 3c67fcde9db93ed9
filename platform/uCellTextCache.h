#pragma once
// Cell texts shaped once. QPainter::drawText lays a text out (shapes it) at every paint, and a
// table repaints all its visible cells at every scroll, selection change and expose. The cache
// keeps the laid-out text of each (text, font, width, flags) as a QStaticText and draws that, so a
// cell's text is shaped when it is first painted and only placed afterwards; likewise the height
// of a wrapped text is measured once. Texts are plain text, never interpreted. Everything is
// forgotten when the cache passes its limit (a table far larger than a screen scrolled through).
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

class QFontMetrics;
class QPainter;
class QRect;

class TCellTextCache {
public:
    // Draws Text inside Rect as QPainter::drawText(Rect, Flags, Text) does, in the painter's font
    // and pen. Flags: the alignment, Qt::TextWordWrap, Qt::TextDontClip.
    void Draw(QPainter* Painter, const QRect& Rect, int Flags, const QString& Text);
    // The height of the text's bounding rectangle at Width pixels (QFontMetrics::boundingRect with
    // Flags), measured once per text, font, width and flags.
    int TextHeight(const QFont& Font, int Width, int Flags, const QString& Text);
    // The text a cell of Width pixels shows, Make(metrics, Text, Width) worked out once per text,
    // font and width (an elided text, say).
    using TShownText = QString (*)(const QFontMetrics& Metrics, const QString& Text, int Width);
    QString Shown(const QFont& Font, int Width, const QString& Text, TShownText Make);
    void Clear();
    int Count() const { return int(FTexts.size() + FDecorated.size() + FHeights.size() + FShown.size()); }
    static constexpr int kLimit = 20000;

    struct TKey {
        QString Text;
        QFont Font;
        int Width;
        int Flags;
        bool operator==(const TKey& O) const {
            return Width == O.Width && Flags == O.Flags && Text == O.Text && Font == O.Font;
        }
    };

private:
    // Where an underlined line of text puts its underline, measured once from the text laid out
    // as drawText lays it out.
    struct TDecorated {
        qreal Ascent = 0, Height = 0, Width = 0, Advance = 0;
        qreal UnderlineOffset = 0, Thickness = 1;   // below the baseline
        bool Valid = false;
    };
    const TDecorated& Decorated(QPainter* Painter, const QString& Text);
    // The text shaped for the painter's font (and, wrapped, for Rect's width and the alignment).
    const QStaticText& StaticText(QPainter* Painter, const QRect& Rect, int Flags, const QString& Text);
    QHash<TKey, TDecorated> FDecorated;
    QHash<TKey, QStaticText> FTexts;
    QHash<TKey, int> FHeights;
    QHash<TKey, QString> FShown;
};

size_t qHash(const TCellTextCache::TKey& Key, size_t Seed = 0) noexcept;
