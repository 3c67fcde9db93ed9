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

#include <memory>

class QFontMetrics;
class QPainter;
class QRect;
class QTextLayout;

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
    // An underlined (or struck out) text laid out once as drawText lays it out: a static text would
    // place the underline from each glyph's own font (lower under a tall Chinese font), drawText
    // from the font of each run of the line, as this layout's line draws it.
    struct TDecorated {
        std::shared_ptr<QTextLayout> Layout;
        qreal Height = 0, Width = 0, Advance = 0;
    };
    const TDecorated& Decorated(QPainter* Painter, const QString& Text);
    QHash<TKey, TDecorated> FDecorated;
    QHash<TKey, QStaticText> FTexts;
    QHash<TKey, int> FHeights;
    QHash<TKey, QString> FShown;
};

size_t qHash(const TCellTextCache::TKey& Key, size_t Seed = 0) noexcept;
